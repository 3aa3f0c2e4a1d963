// The radar: geometry from the map and its image, and the per-frame drawing of the map, the units and the text.
#include "interface/Radar.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

Radar radar;
Radar* Radar::radar = &::radar;

namespace {

// Fills an axis-aligned quad in the current colour with immediate-mode GL; callers set blending
// and texturing first.
void Rectangle(double left, double bottom, double right, double top)
{
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

// Adds the marks to the icon batch in the order they are visited, later ones over earlier ones: point icons spin,
// circles do not. Each in white and the sheet's standard blending, as SpriteImage::Draw draws a frame.
class RadarPainter final : public MapMarks {
public:
    RadarPainter(const Radar& owner, SpriteQuadBatch& icons) : radar(owner), batch(icons)
    {
        // Alpha and luminance sheets blend additively (source alpha, one). Other sheets use one
        // and one-minus-source-alpha, with colours taken as already multiplied by alpha.
        const bool light = radar.iconSheet->format == GL_ALPHA || radar.iconSheet->format == GL_LUMINANCE;
        source = light ? GL_SRC_ALPHA : GL_ONE;
        destination = light ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
    }
    void Point(uint32_t frame, double x, double y) override
    {
        double px = 0.0, py = 0.0;
        // A mark outside the map rectangle adds nothing. Every point icon turns by the shared
        // turnAngle, so all of them spin in step.
        if (radar.DisplayPoint(x, y, &px, &py))
            batch.Add(*radar.iconSheet, px, py, static_cast<uint16_t>(frame), radar.turnAngle, 1.0, 1.0, kWhite,
                source, destination);
    }
    void Circle(uint32_t base, double x, double y, double radius) override
    {
        double px = 0.0, py = 0.0;
        if (radar.DisplayPoint(x, y, &px, &py))
            batch.Add(*radar.iconSheet, px, py, static_cast<uint16_t>(radar.CircleFrame(base, radius)), 0.0, 1.0,
                1.0, kWhite, source, destination);
    }

private:
    static constexpr float kWhite[4] = {1.0F, 1.0F, 1.0F, 1.0F};
    const Radar& radar;
    SpriteQuadBatch& batch;
    uint32_t source = 0;
    uint32_t destination = 0;
};

} // namespace

Radar::Radar() = default;

bool Radar::Initialize(uint32_t iconSheetID, double W, double H, double newPanelWidth, double newPanelValue,
    double newLeft, double newRight, double newBottom, double newTop, uint32_t newMapImageID)
{
    initialized = false;
    spriteManager = SpriteManager::spriteManager;
    videoTimer = VideoTimer::videoTimer;
    textRenderer = TextRenderer::textRenderer;
    if (spriteManager == nullptr || videoTimer == nullptr || textRenderer == nullptr)
        return false;
    iconSheet = spriteManager->GetSpriteFromResourceID(iconSheetID);
    if (iconSheet == nullptr)
        return false;
    displayWidth = W;
    displayHeight = H;
    panelWidth = newPanelWidth;
    panelValue = newPanelValue;
    mapLeft = newLeft;
    mapRight = newRight;
    mapBottom = newBottom;
    mapTop = newTop;
    mapWidth = mapRight - mapLeft;
    mapHeight = mapTop - mapBottom;
    turnAngle = 0.0;
    // A map without area would divide by zero below; such a level shows no radar.
    if (!(mapWidth > 0.0) || !(mapHeight > 0.0))
        return false;
    mapImageID = newMapImageID;
    mapImage = spriteManager->GetSpriteFromResourceID(mapImageID);
    // Never above 1: a display 1280 wide gives 0.8, one 1920 wide gives 1.
    const double s = std::min(W / 1600.0, 1.0);
    imageScale = s;
    if (mapImage != nullptr) {
        const double sw = mapImage->sheetWidth;
        const double sh = mapImage->sheetHeight;
        const double hw = mapImage->drawnWidth / 2.0;
        const double hh = mapImage->drawnHeight / 2.0;
        double bandX = 0.0, bandY = 0.0;
        // The band is the margin along the map's short side. Trace a 2000 × 1000 map, a picture
        // 256 across in sheet and drawn size, and s = 1: bandY = 0.5 · 128 = 64. The rectangle is
        // then 256 wide and 256 − 128 = 128 high. Scale 256 / 2000 = 0.128 fits 1000 map units
        // into exactly 128.
        if (mapWidth > mapHeight)
            bandY = (1.0 - mapHeight / mapWidth) * hw;
        else
            bandX = (1.0 - mapWidth / mapHeight) * hh;
        bandX *= s;
        bandY *= s;
        right = W - 4.0;
        top = H - 4.0;
        left = W - s * sw + 2.0 * bandX - 4.0;
        bottom = H - s * sh + 2.0 * bandY - 4.0;
        scale = (s * sw - 2.0 * bandX) / mapWidth;
        imageCentreX = W - s * sw / 2.0 + bandX - 4.0;
        imageCentreY = H - s * sh / 2.0 + bandY - 4.0;
    } else {
        // The longer side gets 256·s units. The same map at s = 1 gets scale 0.128 and a 256 × 128
        // rectangle, 4 units in from the top-right corner.
        scale = std::min(256.0 * s / mapWidth, 256.0 * s / mapHeight);
        right = W - 4.0;
        top = H - 4.0;
        left = right - scale * mapWidth;
        bottom = top - scale * mapHeight;
    }
    initialized = true;
    return true;
}

void Radar::DrawnCorner(double* drawnLeft, double* drawnBottom) const
{
    *drawnLeft = left;
    *drawnBottom = bottom;
    // The picture is centred at imageCentre and reaches past left and bottom by the bands. The
    // traced map's picture ends 64 units below the rectangle.
    if (mapImage != nullptr && imageScale > 0.0) {
        *drawnLeft = std::min(left, imageCentreX - imageScale * mapImage->drawnWidth / 2.0);
        *drawnBottom = std::min(bottom, imageCentreY - imageScale * mapImage->drawnHeight / 2.0);
    }
}

void Radar::SetLevelText(uint32_t levelIndex, const char* levelName)
{
    // Index 0 reads "Level 1 - ". A null name leaves nothing after the dash, and anything past 299
    // characters is cut.
    std::snprintf(levelText, sizeof levelText, "Level %u - %s", levelIndex + 1, levelName != nullptr ? levelName : "");
}

bool Radar::DisplayPoint(double x, double y, double* px, double* py) const
{
    *px = left + scale * (x - mapLeft);
    *py = bottom + scale * (y - mapBottom);
    // Edges count as inside; a NaN coordinate fails every comparison and is dropped.
    return *px >= left && *px <= right && *py >= bottom && *py <= top;
}

uint32_t Radar::CircleFrame(uint32_t base, double radius) const
{
    // The size is the circle's diameter in display units. A negative or NaN size takes the base
    // frame, and each whole unit adds a frame up to base + 11, the twelfth. Scale 0.128 and radius
    // 20 give 5.12, so base + 5.
    const double size = 2.0 * scale * radius;
    if (!(size >= 0.0))
        return base;
    return base + static_cast<uint32_t>(std::min(size, static_cast<double>(kCircleFrames)));
}

void Radar::Draw()
{
    if (!initialized)
        return;
    // A quarter turn a second, one full turn every four seconds.
    turnAngle += videoTimer->GetTimeStep() * std::numbers::pi / 2.0;
    if (turnAngle >= 2.0 * std::numbers::pi)
        turnAngle -= 2.0 * std::numbers::pi;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With a picture, a half-transparent black rectangle lies under it; without one, a faint
    // dark-blue tint stands in.
    if (mapImage != nullptr) {
        glColor4d(0.0, 0.0, 0.0, 0.5);
        Rectangle(left, bottom, right, top);
        glEnable(GL_TEXTURE_2D);
        mapImage->Draw(imageCentreX, imageCentreY, 0.0, imageScale, PlayFieldTransform::FadeOut, 0.5);
    } else {
        glColor4d(0.0, 0.0, 0.2, 0.3);
        Rectangle(left, bottom, right, top);
    }
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Every mark the gatherer visits lands in icons and reaches the screen only at the Flush
    // below.
    RadarPainter painter(*this, icons);
    if (gatherer != nullptr)
        gatherer(painter);
    // Added after every family's marks, so the warp point lies over them.
    if (warpPointShown)
        painter.Point(MapMarks::kWarpPointIcon, warpPointX, warpPointY);
    icons.Flush();
    // Drawn after the flush, so the level name lies over the icons, right-aligned 8 units from the
    // right edge and 12 below the top.
    textRenderer->DrawTextString(levelText, kMicroFont, displayWidth - 8.0, displayHeight - 12.0, kScreenCoordinates,
        kJustifyRight, 1.0, 1.0, 1.0, 0.0, 1.0);
}
