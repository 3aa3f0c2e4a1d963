// The credits screen: a page of section titles and names that spring into place, with a cursor walking the
// section lines.
#pragma once

#include <cstdint>

// Mode 18. The names come from the program's own texts; a missing name leaves its place empty. Main thread only.
void CreditsScreenStart();
void CreditsScreenStartText();
void CreditsScreen();
void CreditsScreenEnd();

// The cursor that walks the section lines: blinking before its sweep, sweeping, blinking after it, then the next
// line. Kept apart from drawing so the walk can be followed step by step.
struct CreditsCursor {
    static constexpr double kSpacing = 34.0;
    static constexpr double kBlinkRate = 6.0;
    static constexpr int32_t kInitialBlinks = 2;
    static constexpr int32_t kFinalBlinks = 4;
    static constexpr double kMoveTime = 0.4;
    static constexpr double kBarFadeTime = 1.0;
    // The last line the cursor visits; the thanks below it are never highlighted.
    static constexpr uint32_t kLastLine = 10;
    // The line with two rows of names.
    static constexpr uint32_t kTallLine = 9;

    double startX = 0.0;
    double endX = 0.0;
    double firstY = 0.0;
    double x = 0.0;
    double y = 0.0;
    uint32_t line = 0;
    uint32_t phase = 0; // 0 blinking at the start, 1 sweeping, 2 blinking at the end
    double blinkPhase = 0.0;
    int32_t remainingBlinks = 0;
    double lastTime = 0.0;
    double transparency = 0.0;
    bool barFading = false;
    double barFadeStart = 0.0;
    double barAmount = 0.0;
    double upSize = kSpacing / 2.0;
    double downSize = kSpacing / 2.0;

    // The state on entering the screen at time `now`: the first line waits twelve blinks.
    void Start(double left, double right, double top, double now);
    // One frame at time `now`, `step` seconds after the last.
    void Advance(double now, double step);
};

// The cursor of the screen shown.
[[nodiscard]] const CreditsCursor& GetCreditsCursor();
