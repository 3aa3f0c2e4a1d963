// Head-and-shoulders portraits for the talking-head placards, the briefing portrait and the companion's picture.
#pragma once

#include "Canvas.h"

#include <cstdint>

class PortraitPainter {
public:
    enum Species : uint32_t { kHuman = 0, kSerpent, kFeline, kSwine, kRobot, kReptileBird, kBrainJar, kAlien };
    enum Headwear : uint32_t { kNoHeadwear = 0, kFlightHelmet, kPeakedCap, kCrown, kBeret, kGoggles, kTiara };
    enum Hair : uint32_t { kBald = 0, kShortHair, kLongHair, kBobHair, kSpikyHair, kSlickedHair };

    struct Character {
        Species species = kHuman;
        Colour skin = Rgb(0xE0AC88);
        Colour hair = Rgb(0x3A2A1E);
        Colour eyes = Rgb(0x3A6EA5);
        Colour clothes = Rgb(0x4A5A3A);
        Colour trim = Rgb(0xC8A040);
        Colour backdrop = Rgb(0x20304A);
        Hair hairStyle = kShortHair;
        Headwear headwear = kNoHeadwear;
        double faceWidth = 1.0; // relative
        double jaw = 1.0;       // relative chin width
        bool moustache = false;
        bool beard = false;
        bool monocle = false;
        bool eyePatch = false;
        bool scar = false;
        bool feminine = false;
        bool medals = false;
    };

    struct Expression {
        double mouthOpen = 0.0; // 0 closed to 1 wide open
        bool eyesClosed = false;
        double anger = 0.0;     // 0 calm, 1 furious (brows down, teeth)
        double worry = 0.0;     // 0 calm, 1 worried (brows up)
        double smile = 0.2;
    };

    // The player's companion, who briefs and advises the player.
    [[nodiscard]] static Character Companion();
    // Four expressions of one line of speech: the mouth closed, a little, half and wide open.
    [[nodiscard]] static Expression Talking(const Expression& base, uint32_t frame);

    // Paints the character's head and shoulders into the square (x, y, size) of the canvas: the head's centre at
    // (x + size / 2, y + 0.42 size).
    static void Paint(Canvas& canvas, const Character& character, const Expression& expression, double x, double y,
                      double size);
    // A placard: the portrait over a lit backdrop inside a thin frame, `size` pixels square.
    static void PaintPlacard(Canvas& canvas, const Character& character, const Expression& expression);
};
