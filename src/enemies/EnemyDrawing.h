// Drawing helpers every enemy family shares: the screen position with the visibility test and the additive glow.
#pragma once

class SpriteImage;

// Play-field positions to the screen through the view-transform statics; main thread, inside a frame's drawing.
namespace enemydrawing {

// The screen position of a play-field point; false when a circle of that radius around it is not on screen.
[[nodiscard]] bool OnScreen(double x, double y, double radius, double* screenX, double* screenY);
// The sheet's frame 0, unrotated and unscaled, added onto the frame in the colour (red, green, blue, alpha).
void DrawGlow(const SpriteImage& glow, double screenX, double screenY, double red, double green, double blue,
    double alpha);

} // namespace enemydrawing
