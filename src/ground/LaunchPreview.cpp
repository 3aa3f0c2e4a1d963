// The take-off preview drawn.
#include "ground/LaunchPreview.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyDrawing.h"

void DrawLaunchPreview(const SpriteImage* image, double x, double y, double heading, double fade, double altitude)
{
    if (image == nullptr || !(fade < 1.0))
        return;
    double sx = 0.0;
    double sy = 0.0;
    if (!enemydrawing::OnScreen(x, y, image->radius, &sx, &sy))
        return;
    // With altitude 32 and fade 0.5: shown is 0.5, the shadow is offset by +16 in x and -16 in y
    // at strength 0.25, and the aircraft is drawn at scale 0.875.
    const double shown = 1.0 - fade;
    const double offset = altitude * shown;
    image->Draw(sx + offset, sy - offset, heading, 0.75, PlayFieldTransform::Shadow, 0.5 * shown);
    image->Draw(sx, sy, heading, 1.0 + (offset - altitude) / 128.0, PlayFieldTransform::FadeOut, fade);
}
