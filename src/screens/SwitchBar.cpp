// The switch bar's slide, its sprite choice and its drawing.
#include "screens/SwitchBar.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Trigonometry.h"
#include "interface/Interface.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The backing shape behind each bar sprite: six points as offsets from the bar's place.
constexpr double kEraseX[SwitchBar::kSpriteCount][6] = {{-28, -28, -28, 28, 28, 28}, {-16, -28, -28, 28, 28, 16},
    {-15, -28, -28, 28, 28, 15}, {-14, -28, -28, 28, 28, 14}, {-14, -28, -28, 28, 28, 14}};
// The Y offsets are negated when the bar is turned. The shape's height grows from 14 for sprite 0
// to 27 for sprite 4.
constexpr double kEraseY[SwitchBar::kSpriteCount][6] = {{-7, 0, 7, 7, 0, -7}, {-9, -4, 9, 9, -4, -9},
    {-11, -1, 11, 11, -1, -11}, {-13, 1, 13, 13, 1, -13}, {-13, 2, 14, 14, 2, -13}};
constexpr double kPi = 3.14159265358979323846;

} // namespace

void SwitchBar::SetUp(double left, double bottom, double right, double top, double newTitleX, double newTitleY,
    uint32_t newLevels)
{
    // Keeping at least 2 levels keeps the division by levels - 1 nonzero. For example, bottom 100,
    // top 300 and 5 levels give positions at 100, 150, 200, 250 and 300.
    levels = newLevels < 2 ? 2 : newLevels;
    x = (left + right) / 2.0;
    // Bottom and top are sorted, so a rectangle given upside down gives the same track.
    minY = bottom < top ? bottom : top;
    maxY = bottom < top ? top : bottom;
    midY = (minY + maxY) / 2.0;
    deltaY = (maxY - minY) / (levels - 1);
    target = 0;
    startTime = endTime = 0.0;
    startY = endY = currentY = minY;
    imageIndex = 0;
    turned = false;
    titleX = newTitleX;
    titleY = newTitleY;
}

void SwitchBar::Update(uint32_t position, double now)
{
    if (position >= levels)
        position = levels - 1;
    // A new target starts its slide from currentY, so a reversal in mid-slide does not jump.
    // currentY itself is left unchanged on this call.
    if (position != target) {
        startTime = now;
        endTime = now + kSlideTime;
        startY = currentY;
        endY = PositionY(position);
        target = position;
    } else if (now > startTime && now < endTime) {
        // Cosine easing: halfway through the time, the angle is pi/2, the cosine is 0, and the bar
        // is halfway between startY and endY.
        const double angle = kPi * (now - startTime) / (endTime - startTime);
        const double cosine = Trigonometry::initialized ? Trigonometry::Cos(angle) : std::cos(angle);
        currentY = startY + (1.0 - cosine) / 2.0 * (endY - startY);
    } else if (now >= endTime) {
        currentY = endY;
    }
    // The sprite comes from ninths of the track counted from the middle, with truncation toward
    // zero. On a 0 to 90 track, y = 47 gives sprite 0, y = 90 gives 5 (capped to 4), and y = 30
    // gives -1, which is sprite 1 turned.
    const double step = (maxY - minY) / 9.0;
    int32_t k = 0;
    if (step > 0.0) {
        if (currentY >= midY)
            k = static_cast<int32_t>((currentY - (midY - step / 2.0)) / step);
        else
            k = static_cast<int32_t>((currentY - midY) / step);
    }
    turned = k < 0;
    imageIndex = static_cast<uint32_t>(k > 4 ? 4 : (k < 0 ? (-k > 4 ? 4 : -k) : k));
}

void SwitchBar::Draw(SpriteImage* const sprites[kSpriteCount]) const
{
    // The backing hexagon is drawn as two quads split along the line from point 1 to point 4,
    // untextured and in a fixed blue. Texturing is switched back on afterwards.
    const double sign = turned ? -1.0 : 1.0;
    const auto point = [&](int32_t n) {
        glVertex2d(x + kEraseX[imageIndex][n], currentY + sign * kEraseY[imageIndex][n]);
    };
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.0, 0.4, 0.8, 1.0);
    glBegin(GL_QUADS);
    point(0);
    point(1);
    point(4);
    point(5);
    point(1);
    point(2);
    point(3);
    point(4);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    SpriteImage* sprite = sprites[imageIndex];
    if (sprite != nullptr)
        sprite->Draw(x, currentY, turned ? kPi : 0.0, 1.0);
}

void SwitchBar::SetUpFromControls(int16_t track, int16_t title, uint32_t newLevels)
{
    ControlRectangle trackRectangle;
    ControlRectangle titleRectangle;
    GetDialogControlRectangle(track, &trackRectangle);
    GetDialogControlRectangle(title, &titleRectangle);
    SetUp(trackRectangle.left, trackRectangle.bottom, trackRectangle.right, trackRectangle.top,
        (titleRectangle.left + titleRectangle.right) / 2.0, (titleRectangle.bottom + titleRectangle.top) / 2.0,
        newLevels);
}

// The group's first control is the highest position, so a control at index i maps to count - 1 -
// i. For example, with 5 controls and first + 1 on, the result is 3. When several are on, the
// first one found wins.
uint32_t SwitchBar::ChosenPosition(int16_t first, uint32_t count, uint32_t fallback)
{
    for (uint32_t level = 0; level < count; ++level) {
        if (controls[first + static_cast<int16_t>(level)].state == kControlOn)
            return count - 1 - level;
    }
    return fallback;
}

void SwitchBar::ShowPosition(int16_t first, uint32_t count, uint32_t position)
{
    for (uint32_t level = 0; level < count; ++level) {
        const auto control = static_cast<int16_t>(first + static_cast<int16_t>(level));
        // A position outside the group matches no control, so every control is switched off.
        if (position < count && level == count - 1 - position)
            DialogControlOn(control);
        else
            DialogControlOff(control);
    }
}

void SwitchBar::FindSprites(SpriteImage* sprites[kSpriteCount])
{
    for (uint32_t k = 0; k < kSpriteCount; ++k) {
        // Only empty slots are filled, from resource IDs 55006 + k. Without a sprite manager they
        // stay null.
        if (sprites[k] == nullptr && SpriteManager::spriteManager != nullptr)
            sprites[k] = SpriteManager::spriteManager->GetSpriteFromResourceID(55006 + k);
    }
}

void SwitchBar::DrawTitle(const char* text) const
{
    if (TextRenderer::textRenderer != nullptr)
        TextRenderer::textRenderer->DrawTextString(text, kMediumFont, titleX, titleY, kScreenCoordinates,
            kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
}
