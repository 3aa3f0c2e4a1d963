// One switch bar of the preferences and audio screens: a column of level controls beside a track on which a
// tilted bar slides to the chosen level.
#pragma once

#include <cstdint>

class SpriteImage;

// Position 0 is the lower end of the track and position levels - 1 its upper end, so that each column's highest
// level (the first control of its group) sits at the top. A new position starts a 0.5 s slide from wherever the
// bar is; while it slides the bar tilts through the five bar sprites. Main thread only.
class SwitchBar {
public:
    static constexpr uint32_t kSpriteCount = 5;
    static constexpr double kSlideTime = 0.5;

    // The track's rectangle in drawing coordinates (y upward), the title's centre and the number of levels (2 or
    // more). The bar rests at position 0 with no slide running.
    void SetUp(double left, double bottom, double right, double top, double titleX, double titleY, uint32_t levels);
    // Step 1: starts a slide when `position` is new, else advances the running one to `now`. Step 2: the sprite.
    void Update(uint32_t position, double now);
    // The backing shape, then the sprite (when there is one) at the bar's place.
    void Draw(SpriteImage* const sprites[kSpriteCount]) const;

    // The track and title controls of a dialog, laid out as SetUp takes them.
    void SetUpFromControls(int16_t track, int16_t title, uint32_t levels);
    // The group of level controls first .. first + levels - 1, whose first control is the highest level: the
    // position of the first one on, or `fallback` when none is.
    [[nodiscard]] static uint32_t ChosenPosition(int16_t first, uint32_t levels, uint32_t fallback);
    // Turns on the control of `position` in that group (all off for a position outside it).
    static void ShowPosition(int16_t first, uint32_t levels, uint32_t position);
    // The sprites 55006 to 55010, looked up once (null where one is missing).
    static void FindSprites(SpriteImage* sprites[kSpriteCount]);
    // The title text centred on the title's place (medium font, white).
    void DrawTitle(const char* text) const;

    [[nodiscard]] double PositionY(uint32_t position) const { return minY + position * deltaY; }

    double x = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double midY = 0.0;
    double deltaY = 0.0;
    uint32_t levels = 2;
    uint32_t target = 0;
    double startTime = 0.0;
    double endTime = 0.0;
    double startY = 0.0;
    double endY = 0.0;
    double currentY = 0.0;
    uint32_t imageIndex = 0;
    bool turned = false;
    double titleX = 0.0;
    double titleY = 0.0;
};
