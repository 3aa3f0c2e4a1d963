// The menu background's set-up, themes, moving shapes, grid effects and flight, all advanced by the game clock.
#include "interface/BackgroundDisplay.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "platform/SDLEventTranslator.h"

// Defining this before glext.h is included makes that header declare glGenBuffers, glBufferData
// and glDeleteBuffers as prototypes, which the mesh upload below calls directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

BackgroundDisplay backgroundDisplay;
// The leading :: names the global object declared above, not the static member of the same name,
// so the static pointer hands out that one instance.
BackgroundDisplay* BackgroundDisplay::backgroundDisplay = &::backgroundDisplay;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Every row of the colour table: base red, green, blue, alpha, then the pulse's.
constexpr double kBaseColors[BackgroundDisplay::kColorThemeCount][8] = {
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
    {0.1, 0.2, 0.8, 0.0, 0.0, 0.0, 0.1, 0.0},
};
// The drawn height of one height-map byte.
constexpr double kHeightStep = 0.29296875;
// Items in use never exceed this, one less than the records held.
constexpr uint32_t kMaxItemsInUse = 149;
// Each of an item's three timed stages (fade in, fully shown, fade out) lasts this long, so an
// item lives nine seconds after its wait ends.
constexpr double kItemFadeTime = 3.0;

// fmod keeps the sign of its argument, so a negative remainder is lifted by one turn and the
// result lies in [0, 2π); for example -1.0 becomes about 5.283.
double Wrap(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// A drawn channel kept to one decimal.
double OneDecimal(double value)
{
    // Truncation goes toward zero: 0.57 gives trunc(5.7) = 5 and then 0.5, and -0.57 gives -0.5.
    return std::trunc(10.0 * value) * 0.1;
}

} // namespace

BackgroundDisplay::BackgroundDisplay() = default;

BackgroundDisplay::~BackgroundDisplay() = default;

// Clearing initialized and running first means a failed call leaves Start and Update doing
// nothing. Shape sprites come from kShapeCount consecutive resource IDs starting at firstShapeID,
// and the first missing one ends the call.
bool BackgroundDisplay::Initialize(uint32_t firstShapeID, uint32_t whiteSquareID, uint32_t terrainTextureID,
    uint32_t heightMapID, uint32_t skyFrontID, uint32_t skyLeftID, uint32_t skyBackID, uint32_t skyRightID,
    uint32_t skyTopID, uint32_t waterID)
{
    LOG_FUNCTION();
    initialized = false;
    running = 0;
    displayListBuilt = false;
    shapeTheme = kBackgroundTurningShapes;
    colorTheme = 1;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // The cell limit starts at 64 by 64 and grows to the largest scaled frame among the shapes, so
    // item cells are no smaller than 64 units and no smaller than any shape.
    cellLimitWidth = 64.0;
    cellLimitHeight = 64.0;
    for (uint32_t shape = 0; shape < kShapeCount; ++shape) {
        shapeImages[shape] = spriteManager->GetSpriteFromResourceID(firstShapeID + shape);
        if (shapeImages[shape] == nullptr) {
            LOG_VALUE("Could not access background sprite with ID %d.", firstShapeID + shape);
            return LOG_FAILURE(false);
        }
        if (shapeImages[shape]->scaledFrameWidth > cellLimitWidth)
            cellLimitWidth = shapeImages[shape]->scaledFrameWidth;
        if (shapeImages[shape]->scaledFrameHeight > cellLimitHeight)
            cellLimitHeight = shapeImages[shape]->scaledFrameHeight;
    }
    whiteSquare = spriteManager->GetSpriteFromResourceID(whiteSquareID);
    if (whiteSquare == nullptr) {
        LOG_VALUE("Could not access white square sprite with ID %d.", whiteSquareID);
        return LOG_FAILURE(false);
    }
    terrainTexture = spriteManager->GetSpriteFromResourceID(terrainTextureID);
    heightMap = spriteManager->GetSpriteFromResourceID(heightMapID);
    // The order of this array fixes the order of skyImages: front, left, back, right, top.
    const uint32_t skyIDs[5] = {skyFrontID, skyLeftID, skyBackID, skyRightID, skyTopID};
    for (uint32_t face = 0; face < 5; ++face)
        skyImages[face] = spriteManager->GetSpriteFromResourceID(skyIDs[face]);
    waterImage = spriteManager->GetSpriteFromResourceID(waterID);
    // Unlike the shapes, all seven flyover images are fetched before any is checked, so the log
    // names no single missing image.
    bool flyoverFound = terrainTexture != nullptr && heightMap != nullptr && waterImage != nullptr;
    for (const SpriteImage* sky : skyImages)
        flyoverFound = flyoverFound && sky != nullptr;
    if (!flyoverFound) {
        LOG_MESSAGE("Could not set up flyover images.");
        return LOG_FAILURE(false);
    }
    (void)ConstructDisplayList();
    initialized = true;
    LOG_RETURN(true);
}

// Frees any earlier mesh, resets every flight variable, then builds the mesh and uploads its
// vertices into the buffer named by displayList and its indices into terrainIndexBuffer.
// displayListBuilt becomes true only after both uploads have been issued.
bool BackgroundDisplay::ConstructDisplayList()
{
    LOG_FUNCTION();
    ReleaseTerrainMesh();

    // The flight's state starts afresh with the mesh.
    skyDistance = 1600.0;
    skyScale = 2.0;
    tileSizeS = 3200.0;
    terrainHeightScale = 1.0;
    cameraX = 0.0;
    cameraY = -100.0;
    cameraZ = 0.0;
    speed = 250.0;
    // Heading is in degrees, and the camera's z advances by cos(heading), so a heading of 180
    // starts the flight moving toward negative z.
    heading = 180.0;
    bank = targetBank = bankRate = 0.0;
    bankSpring = 10.0;
    bankDamping = 15.0;
    // A zero time lets the first UpdateFlight choose a maneuver as soon as game time exceeds zero.
    nextManeuverTime = 0.0;
    inRoll = 0;
    rollStartBank = rollStartTime = 0.0;
    rollDuration = 2.0;
    rollAmount = 0.0;
    altitude = 100.0;
    // Altitude starts at 100 and the target at 0, so until a maneuver sets a target of 75 to 100,
    // the climb spring pulls the plane downward.
    targetAltitude = 0.0;
    climbRate = 0.0;
    climbDamping = 1.5;
    climbSpring = 0.5;
    pitch = 0.0;

    // The mesh needs a one-byte sample per pixel and at least two samples along each side to form
    // a single quad.
    if (heightMap == nullptr || terrainTexture == nullptr || heightMap->pixels == nullptr
        || heightMap->BytesPerPixel() != 1 || heightMap->sheetWidth < 2 || heightMap->sheetHeight < 2) {
        LOG_MESSAGE("The height map has no usable pixels; the flight shows no terrain.");
        return LOG_FAILURE(false);
    }
    // A height map larger than the mesh's cell limit is sampled every few pixels: the mesh is drawn up to 25
    // times a frame, and the software renderer pays for every triangle.
    if (!terrainMesh.Build(heightMap->pixels, heightMap->sheetWidth, heightMap->sheetHeight, kHeightStep))
        return LOG_FAILURE(false);
    const std::vector<TerrainMesh::Vertex>& vertices = terrainMesh.vertices;
    const std::vector<uint32_t>& indices = terrainMesh.indices;
    glGenBuffers(1, &displayList);
    glGenBuffers(1, &terrainIndexBuffer);
    // ReleaseTerrainMesh has just zeroed both names, so a zero here means a buffer was not
    // created; both are then released together rather than leaving half a mesh.
    if (displayList == 0 || terrainIndexBuffer == 0) {
        ReleaseTerrainMesh();
        return LOG_FAILURE(false);
    }
    glBindBuffer(GL_ARRAY_BUFFER, displayList);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TerrainMesh::Vertex)), vertices.data(),
        GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, terrainIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
        GL_STATIC_DRAW);
    // Unbinding both targets keeps later GL calls that read from bound buffers from picking up the
    // terrain data by accident.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    displayListBuilt = true;
    LOG_RETURN(true);
}

// Only nonzero names are deleted, and both are zeroed afterwards, so calling this twice, or before
// any mesh exists, deletes nothing twice. It also empties the CPU-side mesh.
void BackgroundDisplay::ReleaseTerrainMesh()
{
    if (displayList != 0)
        glDeleteBuffers(1, &displayList);
    if (terrainIndexBuffer != 0)
        glDeleteBuffers(1, &terrainIndexBuffer);
    displayList = 0;
    terrainIndexBuffer = 0;
    terrainMesh.Clear();
    displayListBuilt = false;
}

// The slot order here is the command index KeyDown takes: 0 turn left, 1 turn right, 2 descend, 3
// climb.
void BackgroundDisplay::InstallFlightKeys(uint32_t turnLeftKey, uint32_t turnRightKey, uint32_t descendKey,
    uint32_t climbKey)
{
    flightKeys[0] = turnLeftKey;
    flightKeys[1] = turnRightKey;
    flightKeys[2] = descendKey;
    flightKeys[3] = climbKey;
}

void BackgroundDisplay::StartBackgroundDisplay()
{
    // The no-argument form picks only between sliding and turning shapes, by coin flip, so grid
    // and flyover start only when asked for by name.
    const BackgroundDisplayShapeTheme shape = RandomNumber::CoinFlip() ? kBackgroundSlidingShapes : kBackgroundTurningShapes;
    const BackgroundDisplayColorTheme color = RandomNumber::IntegerBelow(kColorThemeCount);
    StartBackgroundDisplay(shape, color);
}

// This does nothing until Initialize has succeeded. The view's size in cells is rounded to the
// nearest whole number, with at least one cell each way, and every cell gets an item.
void BackgroundDisplay::StartBackgroundDisplay(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color)
{
    if (!initialized)
        return;
    shapeTheme = shape;
    colorTheme = color;
    running = 1;
    pulsePhase = 0.0;
    viewLeft = Transformation::visibleAreaLeft;
    viewBottom = Transformation::visibleAreaBottom;
    viewRight = Transformation::visibleAreaRight;
    viewTop = Transformation::visibleAreaTop;

    const double viewWidth = viewRight - viewLeft;
    const double viewHeight = viewTop - viewBottom;
    double realColumns = std::trunc(viewWidth / cellLimitWidth + 0.5);
    double realRows = std::trunc(viewHeight / cellLimitHeight + 0.5);
    columns = realColumns > 1.0 ? static_cast<uint32_t>(realColumns) : 1;
    rows = realRows > 1.0 ? static_cast<uint32_t>(realRows) : 1;
    // Both counts shrink by 1% per pass until the product fits. For a 1920 by 1080 view with
    // 64-unit cells, 30 by 17 makes 510 items; after 57 passes the factor is about 0.564, giving
    // trunc(16.92) = 16 by trunc(9.59) = 9, or 144 items.
    while (columns * rows > kMaxItemsInUse) {
        realColumns *= 0.99;
        realRows *= 0.99;
        columns = realColumns > 1.0 ? static_cast<uint32_t>(realColumns) : 1;
        rows = realRows > 1.0 ? static_cast<uint32_t>(realRows) : 1;
    }
    itemCount = columns * rows;
    // The cells divide the view exactly, so after shrinking they can be far larger than the limit:
    // 1920 / 16 gives 120 units in the example above.
    cellWidth = viewWidth / columns;
    cellHeight = viewHeight / rows;
    halfCellWidth = cellWidth / 2.0;
    halfCellHeight = cellHeight / 2.0;
    for (uint32_t column = 0; column < columns; ++column) {
        for (uint32_t row = 0; row < rows; ++row)
            SetUpMovingItem(static_cast<int32_t>(column), static_cast<int32_t>(row), false);
    }
    // Only the grid theme lays out tiles. Every other theme resets manual control and the last key
    // time, so a flyover begins on automatic maneuvers.
    if (shapeTheme == kBackgroundGrid) {
        LayOutGrid();
    } else {
        manualControl = false;
        lastKeyTime = 0.0;
    }
}

// The index is row-major on the current column count, the same one UpdateItems derives, so a
// recycled item reuses its own slot. A negative cell, or an index at or past kMaxItems, is
// ignored.
void BackgroundDisplay::SetUpMovingItem(int32_t column, int32_t row, bool recycled)
{
    const uint32_t index = static_cast<uint32_t>(row) * columns + static_cast<uint32_t>(column);
    if (column < 0 || row < 0 || index >= kMaxItems)
        return;
    MovingItem& item = items[index];
    const double now = videoTimer->gameTime;
    item.active = 1;
    item.phase = 0;
    item.column = static_cast<uint32_t>(column);
    item.row = static_cast<uint32_t>(row);
    item.x = column * cellWidth + halfCellWidth;
    item.y = row * cellHeight + halfCellHeight;
    item.scale = 1.0;
    item.velocityX = 0.0;
    item.velocityY = 0.0;
    item.mirrored = 0;
    double boundsFactor = 1.0;

    // In the sliding theme, one item in ten is a double-size spinning shape from the first eight.
    // Half of the rest take shapes 8 to 15 drifting sideways, mirrored when moving right; the
    // others take a first-eight shape tilted to 135 degrees when falling or -45 degrees when
    // rising.
    if (shapeTheme == kBackgroundSlidingShapes) {
        const uint32_t kind = RandomNumber::IntegerBelow(10);
        if (kind == 0) {
            item.image = shapeImages[RandomNumber::IntegerBelow(8)];
            item.scale = 2.0;
            // The margin doubles along with the drawn size, so a double-size item is recycled only
            // once it is wholly outside the view.
            boundsFactor = 2.0;
            item.angle = RandomNumber::Angle();
            // For a Fraction from 0 to 1, the spin runs from -π/32 to +π/32 radians per second.
            item.angularVelocity = kPi / 16.0 * RandomNumber::Fraction() - kPi / 32.0;
        } else if (RandomNumber::CoinFlip()) {
            item.image = shapeImages[8 + RandomNumber::IntegerBelow(8)];
            item.angle = 0.0;
            item.angularVelocity = 0.0;
            if (RandomNumber::CoinFlip()) {
                item.mirrored = 1;
                item.velocityX = 10.0 + 20.0 * RandomNumber::Fraction();
            } else {
                item.mirrored = 0;
                item.velocityX = -(10.0 + 20.0 * RandomNumber::Fraction());
            }
        } else {
            item.image = shapeImages[RandomNumber::IntegerBelow(8)];
            item.angularVelocity = 0.0;
            if (RandomNumber::CoinFlip()) {
                item.angle = 3.0 * kPi / 4.0;
                item.velocityY = -(10.0 + 20.0 * RandomNumber::Fraction());
            } else {
                item.angle = -kPi / 4.0;
                item.velocityY = 10.0 + 20.0 * RandomNumber::Fraction();
            }
        }
        // For a Fraction from 0 to 1, each offset lies within a quarter cell on either side of the
        // centre.
        item.x += cellWidth * (RandomNumber::Fraction() / 2.0 - 0.25);
        item.y += cellHeight * (RandomNumber::Fraction() / 2.0 - 0.25);
    } else {
        item.image = shapeImages[RandomNumber::IntegerBelow(kShapeCount)];
        item.angle = RandomNumber::Angle();
        item.angularVelocity = kPi / 16.0 * RandomNumber::Fraction() - kPi / 32.0;
    }

    // The radius is half the scaled frame's diagonal, and a null image gives a radius of zero, so
    // the bounds fall on the view's edges. For example, a 64 by 48 frame has halves 32 and 24 and
    // a radius of 40.
    const double halfWidth = item.image != nullptr ? item.image->halfScaledFrameWidth : 0.0;
    const double halfHeight = item.image != nullptr ? item.image->halfScaledFrameHeight : 0.0;
    item.radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    const double margin = boundsFactor * item.radius;
    item.minimumX = viewLeft - margin;
    item.maximumX = viewRight + margin;
    item.minimumY = viewBottom - margin;
    item.maximumY = viewTop + margin;

    item.tintRed = 0.2 + 0.05 * RandomNumber::Fraction();
    item.tintGreen = 0.2 + 0.05 * RandomNumber::Fraction();
    item.tintBlue = 0.2 + 0.05 * RandomNumber::Fraction();
    item.fade = 0.0;
    // A recycled item waits up to one second before fading in. A first-time item's wait ended up
    // to three seconds ago, so it starts part of the way through its fade-in. For example, waitEnd
    // = now + 0.5 gives fade-in until +3.5, shown until +6.5, and fade-out until +9.5.
    const double waitFraction = RandomNumber::Fraction();
    item.waitEnd = recycled ? now + waitFraction : now - 3.0 * waitFraction;
    item.fadeInEnd = item.waitEnd + kItemFadeTime;
    item.shownEnd = item.fadeInEnd + kItemFadeTime;
    item.fadeOutEnd = item.shownEnd + kItemFadeTime;
    item.fadeInDuration = kItemFadeTime;
    item.fadeOutDuration = kItemFadeTime;
}

// This restores the base colour and an identity transform, then schedules a one-second effect of
// kind 0 to 3 to start 60 × Fraction seconds from now.
void BackgroundDisplay::ArmTile(GridTile& tile, double now)
{
    tile.drawnRed = tile.baseRed;
    tile.drawnGreen = tile.baseGreen;
    tile.drawnBlue = tile.baseBlue;
    tile.effectStart = now + 60.0 * RandomNumber::Fraction();
    tile.effectEnd = tile.effectStart + 1.0;
    tile.flashAmplitude = 0.2;
    tile.effectProgress = 0.0;
    tile.effectKind = RandomNumber::IntegerBelow(4);
    tile.rotation = 0.0;
    tile.scaleX = 1.0;
    tile.scaleY = 1.0;
}

// The tile size is the larger of width/19 and height/19, cut to an even number, at least 2. For
// 1920 by 1080 that gives 2·trunc(50.5) = 100, with trunc(20.2) = 20 columns and trunc(11.8) = 11
// rows before the kGridSize cap. The negative offsets, -40 and -10, centre the grid so that it
// spills evenly past the edges.
void BackgroundDisplay::LayOutGrid()
{
    const double now = videoTimer->gameTime;
    const double viewWidth = viewRight - viewLeft;
    const double viewHeight = viewTop - viewBottom;
    const double larger = std::fmax(viewWidth / 19.0, viewHeight / 19.0);
    tileSize = 2.0 * std::trunc(0.5 * larger);
    if (tileSize < 2.0)
        tileSize = 2.0;
    // A view narrower than 760 units or taller than wide would ask for more tiles than the grid holds.
    gridColumns = static_cast<uint32_t>(std::fmin(std::trunc(viewWidth / tileSize + 1.0), kGridSize));
    gridRows = static_cast<uint32_t>(std::fmin(std::trunc(viewHeight / tileSize + 1.0), kGridSize));
    gridOffsetX = (viewWidth - gridColumns * tileSize) / 2.0;
    gridOffsetY = (viewHeight - gridRows * tileSize) / 2.0;
    // The white square is scaled to the tile size less 2, matching the one-unit inset on each side
    // of the tile edges below, so neighbouring tiles show a 2-unit gap.
    whiteSquareScale = whiteSquare->scaledFrameWidth > 0.0 ? (tileSize - 2.0) / whiteSquare->scaledFrameWidth : 1.0;
    nextWaveTime = now + 10.0 + 10.0 * RandomNumber::Fraction();
    const double totalRows = gridRows;
    const double totalColumns = gridColumns;
    for (uint32_t r = 0; r < gridRows; ++r) {
        for (uint32_t c = 0; c < gridColumns; ++c) {
            GridTile& tile = grid[r * kGridSize + c];
            tile.active = 1;
            tile.column = c;
            tile.row = r;
            tile.left = c * tileSize + gridOffsetX + 1.0;
            tile.bottom = r * tileSize + gridOffsetY + 1.0;
            tile.right = (c + 1) * tileSize + gridOffsetX - 1.0;
            tile.top = (r + 1) * tileSize + gridOffsetY - 1.0;
            tile.diagonal = static_cast<double>(r) - static_cast<double>(c);
            // t grows as the row falls and the column rises. The top-left tile gets
            // 1/(rows+columns), and the bottom-right tile gets (rows+columns-1)/(rows+columns). At
            // t = 0.5 the channels are 0.25, 0.55 and 0.8125, which OneDecimal turns into 0.2, 0.5
            // and 0.8.
            const double t = (totalRows - tile.diagonal) / (totalRows + totalColumns);
            tile.gradient = t;
            double red = t * t;
            double green = 0.1 + 0.9 * (1.0 - std::cos(kPi * t)) / 2.0;
            double blue = 0.25 + 0.75 * (2.0 - t) * t;
            // One tile in five is shifted by up to 0.05 in the ratio 1:2:3 across its channels.
            // The shift is made only when each channel is far enough from 0 and 1 that the shift
            // keeps it in range; blue, for instance, moves by at most 0.15 and is required to lie
            // between 0.15 and 0.85.
            if (RandomNumber::IntegerBelow(5) == 0) {
                const double delta = 0.1 * RandomNumber::Fraction() - 0.05;
                if (red >= 0.05 && red <= 0.95 && green >= 0.1 && green <= 0.9 && blue >= 0.15 && blue <= 0.85) {
                    red += delta;
                    green += 2.0 * delta;
                    blue += 3.0 * delta;
                }
            }
            tile.baseRed = OneDecimal(red);
            tile.baseGreen = OneDecimal(green);
            tile.baseBlue = OneDecimal(blue);
            ArmTile(tile, now);
        }
    }
}

// This does nothing unless the display is initialized and started. Sliding and turning shapes both
// go through UpdateItems.
void BackgroundDisplay::Update()
{
    if (!initialized || running == 0)
        return;
    const double now = videoTimer->gameTime;
    const double dt = videoTimer->GetTimeStep();
    // The phase advances π/8 per second, so the pulse repeats every 16 seconds; an out-of-range
    // theme falls back to row 0.
    pulsePhase += dt * kPi / 8.0;
    const double s = std::sin(pulsePhase);
    const double* row = kBaseColors[colorTheme < kColorThemeCount ? colorTheme : 0];
    currentRed = row[0] * 0.49 + s * row[4];
    currentGreen = row[1] * 0.49 + s * row[5];
    currentBlue = row[2] * 0.49 + s * row[6];
    currentAlpha = row[3] * 0.49 + s * row[7];
    if (shapeTheme == kBackgroundGrid)
        UpdateGrid(now);
    else if (shapeTheme == kBackgroundFlyover)
        UpdateFlight(now, dt);
    else
        UpdateItems(now, dt);
}

void BackgroundDisplay::UpdateItems(double now, double dt)
{
    for (uint32_t index = 0; index < itemCount && index < kMaxItems; ++index) {
        MovingItem& item = items[index];
        const int32_t column = static_cast<int32_t>(index % columns);
        const int32_t row = static_cast<int32_t>(index / columns);
        if (item.phase == 0) {
            if (now >= item.waitEnd)
                item.phase = 1;
            continue;
        }
        item.x += item.velocityX * dt;
        item.y += item.velocityY * dt;
        // An item past its bounds is set up afresh right away. The new item has phase 0, so the
        // switch below leaves it alone, and only its angle moves once this frame.
        if (item.x < item.minimumX || item.x > item.maximumX || item.y < item.minimumY || item.y > item.maximumY)
            SetUpMovingItem(column, row, true);
        item.angle = Wrap(item.angle + item.angularVelocity * dt);
        switch (item.phase) {
        case 1:
            if (now >= item.fadeInEnd)
                item.phase = 2;
            else
                item.fade = (now - item.waitEnd) / item.fadeInDuration;
            break;
        case 2:
            if (now >= item.shownEnd)
                item.phase = 3;
            else
                item.fade = 1.0;
            break;
        case 3:
            if (now >= item.fadeOutEnd)
                SetUpMovingItem(column, row, true);
            else
                item.fade = 1.0 - (now - item.shownEnd) / item.fadeOutDuration;
            break;
        default:
            break;
        }
    }
}

// p runs from 0 to 1 over the effect. Kind 0 brightens by up to 0.2, peaking at p = 0.5. Kind 1
// makes one full turn while shrinking to nothing at the midpoint and back. Kinds 2 and 3 take
// width or height through zero to -1, flipping the tile.
void BackgroundDisplay::UpdateGrid(double now)
{
    for (uint32_t r = 0; r < gridRows; ++r) {
        for (uint32_t c = 0; c < gridColumns; ++c) {
            GridTile& tile = grid[r * kGridSize + c];
            if (now > tile.effectEnd) {
                ArmTile(tile, now);
            } else if (now > tile.effectStart) {
                const double p = (now - tile.effectStart) / (tile.effectEnd - tile.effectStart);
                tile.effectProgress = p;
                switch (tile.effectKind) {
                case 0: {
                    const double flash = std::sin(kPi * p) * tile.flashAmplitude;
                    tile.drawnRed = tile.baseRed + flash;
                    tile.drawnGreen = tile.baseGreen + flash;
                    tile.drawnBlue = tile.baseBlue + flash;
                    break;
                }
                case 1:
                    tile.rotation = (1.0 - std::cos(kPi * p)) * kPi;
                    tile.scaleX = tile.scaleY = (std::cos(2.0 * kPi * p) + 1.0) / 2.0;
                    break;
                case 2:
                    tile.scaleX = std::cos(kPi * p);
                    break;
                default:
                    tile.scaleY = std::cos(kPi * p);
                    break;
                }
            }
        }
    }
    // Every 10 to 20 seconds, a wave gives every tile whose effect has not started the same kind,
    // staggered 0.05 seconds per step. With 11 rows, column 0 row 10 starts after 0.05 seconds and
    // column 19 row 0 after 1.5 seconds, so the wave crosses from the top-left to the
    // bottom-right.
    if (now > nextWaveTime) {
        nextWaveTime = now + 10.0 + 10.0 * RandomNumber::Fraction();
        const uint32_t kind = RandomNumber::IntegerBelow(4);
        for (uint32_t r = 0; r < gridRows; ++r) {
            for (uint32_t c = 0; c < gridColumns; ++c) {
                GridTile& tile = grid[r * kGridSize + c];
                // Tiles already in an effect are skipped, so a running effect is not cut short.
                if (tile.effectStart <= now)
                    continue;
                tile.drawnRed = tile.baseRed;
                tile.drawnGreen = tile.baseGreen;
                tile.drawnBlue = tile.baseBlue;
                tile.effectStart = now + 0.05 * (static_cast<double>(c) + gridRows - r);
                tile.effectEnd = tile.effectStart + 1.0;
                tile.flashAmplitude = 0.2;
                tile.effectProgress = 0.0;
                tile.effectKind = kind;
                tile.rotation = 0.0;
                tile.scaleX = 1.0;
                tile.scaleY = 1.0;
            }
        }
    }
}

bool BackgroundDisplay::KeyDown(uint32_t command) const
{
    const SDLEventTranslator* keys = SDLEventTranslator::eventTranslator;
    // Without an event translator, every key reads as up, which leaves the flight on its automatic
    // maneuvers.
    return keys != nullptr && keys->IsKeyDown(flightKeys[command]);
}

void BackgroundDisplay::UpdateFlight(double now, double dt)
{
    // An automatic maneuver is, one time in fifteen, a roll of 2 to 4 seconds; otherwise it is a
    // bank target within ±60 degrees and an altitude target of 75 to 100, held for 2 to 5 seconds.
    if (now > nextManeuverTime && !manualControl) {
        const uint32_t kind = RandomNumber::IntegerBelow(15);
        if (kind == 0) {
            inRoll = 1;
            rollStartTime = now;
            rollDuration = 2.0 + 2.0 * RandomNumber::Fraction();
            nextManeuverTime = rollStartTime + rollDuration;
            targetBank = bank;
            bankRate = 0.0;
            if (RandomNumber::CoinFlip()) {
                // The roll starts one full turn away from the current bank and eases back to it,
                // so the bank ends where it began. For bank 10 the roll starts at 370 and reaches
                // 190 halfway.
                rollStartBank = bank + 360.0;
                rollAmount = -360.0;
            } else {
                rollStartBank = bank - 360.0;
                rollAmount = 360.0;
            }
        } else {
            inRoll = 0;
            targetBank = 120.0 * RandomNumber::Fraction() - 60.0;
            targetAltitude = 75.0 + 25.0 * RandomNumber::Fraction();
            nextManeuverTime = now + 2.0 + 3.0 * RandomNumber::Fraction();
        }
    }

    const bool turnLeft = KeyDown(0);
    const bool turnRight = KeyDown(1);
    const bool descend = KeyDown(2);
    const bool climb = KeyDown(3);
    // If both turn keys are held, right wins because it is assigned second. Climbing or descending
    // alone holds the current bank, and the altitude target moves 75 units per second, staying
    // between 5 and 100.
    if (turnLeft)
        targetBank = 60.0;
    if (turnRight)
        targetBank = -60.0;
    if (climb) {
        if (!turnLeft && !turnRight)
            targetBank = bank;
        targetAltitude = std::fmin(targetAltitude + 75.0 * dt, 100.0);
    }
    if (descend) {
        if (!turnLeft && !turnRight)
            targetBank = bank;
        targetAltitude = std::fmax(targetAltitude - 75.0 * dt, 5.0);
    }
    // Any key takes manual control and cancels a roll, and ten seconds without keys hands control
    // back. In between, the target follows the bank, so the bank settles where the player left it.
    if (turnLeft || turnRight || descend || climb) {
        manualControl = true;
        inRoll = 0;
        lastKeyTime = now;
    } else if (now > lastKeyTime + 10.0) {
        manualControl = false;
    } else if (manualControl) {
        targetBank = bank;
    }

    // During a roll, only the bank moves; heading, altitude and pitch stay frozen until the roll
    // ends.
    if (inRoll != 0) {
        bank = rollStartBank + 0.5 * rollAmount * (1.0 - std::cos(kPi * (now - rollStartTime) / rollDuration));
    } else {
        // The bank is a damped spring, and the rate is updated before the bank, which then uses
        // the new rate. Under automatic control, with bank 0, target 60 and dt 0.02, the rate
        // gains 0.02·600/60 = 0.2. The heading turns by bank/e degrees per second: a bank of 30
        // turns 10 degrees per second automatically, or 30 degrees per second under manual
        // control.
        const double d = manualControl ? 3.0 : 60.0;
        const double e = manualControl ? 1.0 : 3.0;
        bankRate += dt * ((targetBank - bank) * bankSpring - bankRate * bankDamping) / d;
        bank += dt * bankRate;
        heading = std::fmod(heading + dt * bank / e, 360.0);
        if (heading < 0.0)
            heading += 360.0;
        // Altitude follows the same kind of spring without a divisor, and pitch simply mirrors the
        // climb rate.
        climbRate += dt * ((targetAltitude - altitude) * climbSpring - climbRate * climbDamping);
        altitude += dt * climbRate;
        pitch = climbRate;
    }
    const double headingRadians = heading * kPi / 180.0;
    // The camera moves at speed units per second along the heading in the x–z plane; y is the
    // negated altitude.
    cameraX += dt * speed * std::sin(headingRadians);
    cameraY = -altitude;
    cameraZ += dt * speed * std::cos(headingRadians);
}
