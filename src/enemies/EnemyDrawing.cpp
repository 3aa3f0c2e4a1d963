// Drawing helpers every enemy family shares.
#include "enemies/EnemyDrawing.h"

#include "display/SpriteImage.h"
#include "foundation/Transformation.h"

#include <GL/gl.h>

namespace enemydrawing {

// The screen coordinates are written even when the circle is off screen and false is returned.
bool OnScreen(double x, double y, double radius, double* screenX, double* screenY)
{
    *screenX = Transformation::DisplayX(x);
    *screenY = Transformation::DisplayY(y);
    return Transformation::IsVisible(*screenX, *screenY, radius);
}

void DrawGlow(const SpriteImage& glow, double screenX, double screenY, double red, double green, double blue,
    double alpha)
{
    // Modulate multiplies the glow texture by the colour set next, and a GL_ONE destination factor
    // adds it onto what is drawn already; blending stays enabled afterwards.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(red, green, blue, alpha);
    glEnable(GL_BLEND);
    glow.RenderImage(screenX, screenY, 0, 0.0, 1.0, 1.0);
}

} // namespace enemydrawing
