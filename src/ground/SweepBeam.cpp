// The sweeping beam drawn.
#include "ground/SweepBeam.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyDrawing.h"
#include "foundation/Trigonometry.h"

void DrawSweepBeam(const SpriteImage* image, double x, double y, double length, double angle, double imageScale,
    double strength)
{
    if (image == nullptr)
        return;
    // From (0, 0) with length 200 and angle 0 the centre is (0, 100); the on-screen test then uses
    // the whole length as its margin.
    const double centreX = x + 0.5 * length * Trigonometry::Sin(angle);
    const double centreY = y + 0.5 * length * Trigonometry::Cos(angle);
    double sx = 0.0;
    double sy = 0.0;
    if (!enemydrawing::OnScreen(centreX, centreY, length, &sx, &sy))
        return;
    const double scale = length * imageScale;
    image->DrawScaled(sx, sy, angle, scale, scale, PlayFieldTransform::AdditiveGlow, strength);
}
