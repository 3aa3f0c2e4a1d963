// The take-off preview of an aircraft a ground unit or air barrier is about to launch.
#pragma once

class SpriteImage;

// In the last tenth of the launch interval the aircraft fades in at its launch point (fade falling from 1 to 0),
// grows from three quarters to full size, and its shadow slides out to the offset of the launch altitude. Nothing
// for a null image, a fade of 1 or more, or a point off screen.
void DrawLaunchPreview(const SpriteImage* image, double x, double y, double heading, double fade, double altitude);
