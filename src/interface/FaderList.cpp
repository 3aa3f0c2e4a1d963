// The fade-tile pool: the grid from the game area, the eight sweep patterns, and the done test.
#include "interface/FaderList.h"

#include "audio/AudioManager.h"
#include "audio/SoundEffects.h"
#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "interface/Interface.h"

#include <GL/gl.h>

#include <cmath>

FaderList faderList;
FaderList* FaderList::faderList = &::faderList;

namespace {

constexpr double kPi = 3.141592653589793;
// Each tile's wait: 0.25 x its delay key plus up to 0.1 s; its motion 0.5 to 0.75 s.
constexpr double kDelayStep = 0.25;
constexpr double kDelaySpread = 0.1;
constexpr double kMinDuration = 0.5;
constexpr double kMaxDuration = 0.75;

} // namespace

FaderList::FaderList() = default;

// Clears initialised first, so after any failed attempt every public operation stays a no-op; the
// steps run singletons, images, pool, list, tiles and grid, and the first failure returns false
// with the rest undone.
bool FaderList::FaderInitialize(uint32_t firstImageID, uint32_t tileImageID)
{
    LOG_FUNCTION();
    initialised = false;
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
    audioManager = AudioManager::audioManager;
    if (audioManager == nullptr) {
        LOG_MESSAGE("The AudioManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    soundEffects = SoundEffects::soundEffects;
    if (soundEffects == nullptr) {
        LOG_MESSAGE("The SoundEffects singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    displayControl = DisplayControl::displayControl;
    if (displayControl == nullptr) {
        LOG_MESSAGE("The DisplayControl singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    firstImage = spriteManager->GetSpriteFromResourceID(firstImageID);
    tileImage = spriteManager->GetSpriteFromResourceID(tileImageID);
    if (firstImage == nullptr) {
        LOG_VALUE("Could not get sprite image for resource ID %d.", firstImageID);
        return LOG_FAILURE(false);
    }
    if (tileImage == nullptr) {
        LOG_VALUE("Could not get sprite image for resource ID %d.", tileImageID);
        return LOG_FAILURE(false);
    }
    if (!Allocate(kCapacity)) {
        LOG_VALUE("Could not allocate space for %d faders.", kCapacity);
        return LOG_FAILURE(false);
    }
    if (!Initialize()) {
        LOG_MESSAGE("Could not initialize the linked object list.");
        return LOG_FAILURE(false);
    }
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        if (!GetObject(slot)->Initialize(tileImage)) {
            LOG_VALUE("Could not initialize fader object number %d.", slot);
            return LOG_FAILURE(false);
        }
    }

    // The grid: 25 columns over the game area's width, as many rows of nearly square cells as fit its height.
    const double width = displayControl->gameWidth;
    const double height = displayControl->gameHeight;
    imageWidth = tileImage->drawnWidth;
    imageHeight = tileImage->drawnHeight;
    columns = kColumns;
    cellWidth = width / kColumns;
    // Rows are the height divided by the cell width, rounded to nearest, so cells come out nearly
    // square: a game area of 800 by 600 gives cells 32 wide, 600 / 32 = 18.75, rounded to 19 rows
    // of 600 / 19 ≈ 31.6 high.
    rows = cellWidth > 0.0 ? static_cast<uint32_t>(height / cellWidth + 0.5) : 1;
    if (rows == 0)
        rows = 1;
    cellHeight = height / rows;
    halfCellWidth = cellWidth / 2.0;
    halfCellHeight = cellHeight / 2.0;
    // The scales stretch the tile image to exactly one cell; an image reported with zero size
    // keeps scale 1 instead of dividing by zero.
    scaleX = imageWidth > 0.0 ? cellWidth / imageWidth : 1.0;
    scaleY = imageHeight > 0.0 ? cellHeight / imageHeight : 1.0;
    initialised = true;
    LOG_RETURN(true);
}

void FaderList::StartMassFadeIn()
{
    if (!initialised)
        return;
    StartMassFade(true);
    PlayInterfaceSound(kFadeInSound);
}

void FaderList::StartMassFadeOut()
{
    if (!initialised)
        return;
    StartMassFade(false);
}

void FaderList::StartMassFade(bool fadeIn)
{
    // Every earlier tile, including those still covering the screen, is deactivated before the new
    // grid is laid, so the pool never mixes two fades.
    DeactivateAll();

    // One draw picks the pattern for the whole grid; patterns 0 to 6 differ in delay key and exit
    // side, and 7 sends every tile radially outward.
    const uint32_t pattern = RandomNumber::IntegerBelow(kPatternCount);
    lastPattern = pattern;
    const double c = columns;
    const double r = rows;
    const int32_t halfColumns = static_cast<int32_t>(columns / 2);
    const int32_t halfRows = static_cast<int32_t>(rows / 2);
    // The squared distance, in cells, from the grid centre to a corner, which scales the radial
    // keys to 0 at the centre and 1 at the corner: with 25 columns and 19 rows it is 12.5² + 9.5²
    // = 246.5.
    const double farthest = (c / 2.0) * (c / 2.0) + (r / 2.0) * (r / 2.0);
    // For the 25-by-19 example the inclusive loops lay 26 × 20 = 520 tiles, within the 1000-tile
    // pool.
    for (uint32_t j = 0; j <= rows; ++j) {
        for (uint32_t i = 0; i <= columns; ++i) {
            const double x = i;
            const double y = j;
            const double dx = x - c / 2.0;
            const double dy = y - r / 2.0;
            double key = 0.0;
            double offX = x;
            double offY = y;
            if (pattern < 7) {
                // Drawn once per tile and applied across the direction of travel, so tiles leaving
                // the same way spread out instead of moving in lockstep.
                const double jitter = 4.0 * RandomNumber::Fraction() - 2.0;
                switch (pattern) {
                case 0:
                    key = y / r;
                    offX = x + jitter;
                    // With y upward, pattern 0 brings tiles in from one grid height above and
                    // sends them out one grid height below, row by row from the bottom.
                    offY = fadeIn ? y + r : y - r;
                    break;
                case 1:
                    key = y / r;
                    offX = x - c;
                    offY = y + jitter;
                    break;
                case 2:
                    key = y / r;
                    offX = x + c;
                    offY = y + jitter;
                    break;
                case 3:
                    key = (x - halfColumns) / halfColumns;
                    offX = x + jitter;
                    offY = static_cast<int32_t>(j) < halfRows ? y - r : y + r;
                    break;
                case 4:
                    key = halfRows > 0 ? (y - halfRows) / halfRows : 0.0;
                    offX = static_cast<int32_t>(i) < halfColumns ? x - c : x + c;
                    offY = y + jitter;
                    break;
                case 5:
                    // Patterns 5 and 6 start at the centre and reach the corners last; 5 sends the
                    // lower rows down and the upper rows up, 6 the left columns left and the right
                    // columns right.
                    key = (dx * dx + dy * dy) / farthest;
                    offX = x + jitter;
                    offY = static_cast<int32_t>(j) < halfRows ? y - r : y + r;
                    break;
                default:
                    key = (dx * dx + dy * dy) / farthest;
                    offX = static_cast<int32_t>(i) < halfColumns ? x - c : x + c;
                    offY = y + jitter;
                    break;
                }
            } else {
                key = (dx * dx + dy * dy) / farthest;
                // The angle is measured from the +y axis, so sin gives dx / distance and cos gives
                // dy / distance: the exit lies on an ellipse of half-axes c and r about the
                // centre, in the tile's own direction. A tile exactly at the centre takes angle 0
                // and leaves straight up.
                const double angle = dx == 0.0 && dy == 0.0 ? 0.0 : kPi / 2.0 - std::atan2(dy, dx);
                offX = c / 2.0 + c * std::sin(angle);
                offY = r / 2.0 + r * std::cos(angle);
            }
            // Delays are 0.25 s times the key plus a spread of 0.1 s: in pattern 0 the top row of
            // the example (key 19 / 19 = 1) waits 0.25 to 0.35 s.
            const double base = kDelayStep * key;
            Fader* tile = AppendNewObject();
            // A full pool yields no tile; every remaining cell is skipped the same way.
            if (tile == nullptr)
                continue;
            // Fade-in travels from the off-grid point to the cell as a covering tile going white
            // to black; fade-out reverses both path and colours and marks the tile as uncovering.
            if (fadeIn)
                tile->StartFader(CellX(offX), CellY(offY), CellX(x), CellY(y), scaleX, scaleY, false, kMinDuration,
                    kMaxDuration, base, base + kDelaySpread, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0);
            else
                tile->StartFader(CellX(x), CellY(y), CellX(offX), CellY(offY), scaleX, scaleY, true, kMinDuration,
                    kMaxDuration, base, base + kDelaySpread, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0);
        }
    }
}

bool FaderList::IsDoneFading() const
{
    // An empty pool counts as done; covering tiles that have arrived keep the answer true for as
    // long as they stay on screen.
    return !AnyActiveSlot([](const Fader& element) { return element.state != Fader::kArrived; });
}

bool FaderList::IsInactive() const
{
    return !AnyActiveSlot();
}

bool FaderList::StartFader(double startX, double startY, double endX, double endY, bool uncover, double minDuration,
    double maxDuration, double minDelay, double maxDelay, double startRed, double startGreen, double startBlue,
    double endRed, double endGreen, double endBlue)
{
    if (!initialised)
        return false;
    Fader* tile = AppendNewObject();
    if (tile == nullptr)
        return false;
    tile->StartFader(startX, startY, endX, endY, scaleX, scaleY, uncover, minDuration, maxDuration, minDelay, maxDelay,
        startRed, startGreen, startBlue, endRed, endGreen, endBlue);
    return true;
}

void FaderList::DrawFaders()
{
    if (!initialised)
        return;
    // The GL state is set just once, before the first tile that would draw; if no tile would draw,
    // it is left untouched.
    bool stateSet = false;
    for (Node* node = Head(); node != nullptr; node = node->Next()) {
        if (!stateSet && node->element.IsDrawn(nullptr)) {
            // The state each tile's own draw set, once a tile is drawn: blending on, the texture modulated by the
            // tile's colour.
            glEnable(GL_BLEND);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glMatrixMode(GL_MODELVIEW);
            stateSet = true;
        }
        node->element.Draw(batch);
    }
    // The quads collected above reach the screen only here, after every node has been added.
    batch.Flush();
}
