// A fade of the whole picture to black and back, drawn over each frame instead of changing the display's gamma.
#pragma once

// The opacity of a black veil, moving linearly from where it is to a target over a duration. Times are seconds
// of the platform clock. A new fade starts from the opacity reached so far, so a fade-in that interrupts a
// fade-out does not jump.
class ScreenFade {
public:
    void Start(double targetOpacity, double seconds, double now);
    // Where the fade stands at `now`, 0 (clear) to 1 (black).
    [[nodiscard]] double Opacity(double now) const;
    [[nodiscard]] bool IsVisible(double now) const { return Opacity(now) > 0.0; }
    void Reset() { *this = ScreenFade(); }

private:
    double from = 0.0;
    double to = 0.0;
    double startTime = 0.0;
    double duration = 0.0;
};
