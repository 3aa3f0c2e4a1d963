// Sprite sheets: drawing one frame as a textured quad with the standard blending or a play-field transform.
#include "display/SpriteImage.h"

#include <GL/gl.h>

// Gives the texture coordinates of one frame from the per-frame tables. A single-frame sheet
// returns a default FrameRect without reading the tables. A frame number past the last falls back
// to frame 0, so on an 8-frame sheet frame 9 draws frame 0.
SpriteImage::FrameRect SpriteImage::FrameTextureRect(uint16_t frame) const
{
    if (frameCount == 1)
        return {};
    const uint16_t drawn = frame < frameCount ? frame : 0;
    return {frameLeft[drawn], frameRight[drawn], frameTop[drawn], frameBottom[drawn]};
}

// The rect's members bind in order as s0, s1, t0, t1, which FrameTextureRect fills as left, right,
// top and bottom. Reordering either side would flip the texture on the quad.
void SpriteImage::DrawFrameQuad(uint16_t frame) const
{
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto [s0, s1, t0, t1] = FrameTextureRect(frame);
    // Each corner pairs s0 with left, s1 with right, t0 with top and t1 with bottom, so the frame
    // maps upright onto the sprite's corners.
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t0);
    glVertex2d(left, top);
    glTexCoord2d(s0, t1);
    glVertex2d(left, bottom);
    glTexCoord2d(s1, t1);
    glVertex2d(right, bottom);
    glTexCoord2d(s1, t0);
    glVertex2d(right, top);
    glEnd();
}

// Draws one frame with whatever colour and blend state the caller set beforehand. The matrix is
// pushed and popped so this transform does not leak into later drawing.
void SpriteImage::RenderImage(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY) const
{
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL applies these to vertices in reverse order: each corner is scaled first, then rotated
    // about the sprite's own origin, then moved to x, y. The z factor has no effect, because
    // glVertex2d gives every vertex z = 0.
    glTranslated(x, y, 0.0);
    glRotated(angle * kRadiansToNegativeDegrees, 0.0, 0.0, 1.0);
    glScaled(scaleX * horizontalScale, scaleY * verticalScale, scaleX);
    DrawFrameQuad(frame);
    glPopMatrix();
}

// Here the stretch axes are turned by scaleAngle, apart from the sprite's own angle. Corners
// rotate by angle, are then scaled, and the result is rotated by scaleAngle and moved to x, y.
void SpriteImage::RenderImageRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                                     double scaleY) const
{
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(x, y, 0.0);
    glRotated(scaleAngle * kRadiansToNegativeDegrees, 0.0, 0.0, 1.0);
    glScaled(scaleX * horizontalScale, scaleY * verticalScale, scaleX);
    glRotated(angle * kRadiansToNegativeDegrees, 0.0, 0.0, 1.0);
    DrawFrameQuad(frame);
    glPopMatrix();
}

// With GL_MODULATE and a white colour, each texel passes unchanged. Other formats blend as src +
// dst × (1 − src alpha), which treats texel colour as already multiplied by its alpha.
void SpriteImage::ApplyStandardBlending() const
{
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    // Alpha and luminance sheets are lights and glows that add to what lies beneath.
    if (format == GL_ALPHA || format == GL_LUMINANCE)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Depends on the enumerators from WhiteFlash to MagentaFlash being contiguous. Any enumerator
// placed between them counts as a flash and gets the second pass.
bool SpriteImage::IsFlash(PlayFieldTransform transform)
{
    return transform >= PlayFieldTransform::WhiteFlash && transform <= PlayFieldTransform::MagentaFlash;
}

// Sets the texture mode, blend function and colour for one transform. It starts from the standard
// modulate blend and a white colour; strength s enters either through fade = 1 − s or directly as
// alpha.
void SpriteImage::ApplyTransform(PlayFieldTransform transform, double strength) const
{
    glEnable(GL_BLEND);
    const double s = strength;
    const double fade = 1.0 - s;
    GLenum environment = GL_MODULATE;
    GLenum source = GL_ONE;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double alpha = 1.0;
    switch (transform) {
    case PlayFieldTransform::Plain:
        break;
    // For example, s = 0.5 over an opaque texel leaves the background at half brightness, since
    // the result is dst × (1 − 0.5).
    case PlayFieldTransform::Shadow:
        // GL_BLEND multiplies the colour by zero; only alpha = s x texel alpha reaches the blend.
        environment = GL_BLEND;
        source = GL_ZERO;
        alpha = s;
        break;
    // At strength 0.25, each texel colour is multiplied by 0.75.
    case PlayFieldTransform::Darken:
        red = green = blue = fade;
        break;
    // The white flash keeps the untinted first pass; the brightening comes entirely from
    // ApplyFlashSecondPass.
    case PlayFieldTransform::WhiteFlash:
        break;
    case PlayFieldTransform::RedFlash:
        green = blue = 0.0;
        break;
    case PlayFieldTransform::GreenFlash:
        red = blue = 0.0;
        break;
    case PlayFieldTransform::BlueFlash:
        red = green = 0.0;
        break;
    case PlayFieldTransform::YellowFlash:
        blue = 0.0;
        break;
    case PlayFieldTransform::CyanFlash:
        red = 0.0;
        break;
    case PlayFieldTransform::MagentaFlash:
        green = 0.0;
        break;
    // Scaling alpha as well lets the background show through. At strength 1 the texel adds nothing
    // and hides nothing.
    case PlayFieldTransform::FadeOut:
        red = green = blue = alpha = fade;
        break;
    // At full strength the other channels go to 0 and only red is left; at strength 0.5 they are
    // halved.
    case PlayFieldTransform::TowardRed:
        green = blue = fade;
        break;
    case PlayFieldTransform::TowardGreen:
        red = blue = fade;
        break;
    case PlayFieldTransform::TowardBlue:
        red = green = fade;
        break;
    case PlayFieldTransform::TowardYellow:
        blue = fade;
        break;
    case PlayFieldTransform::TowardCyan:
        red = fade;
        break;
    case PlayFieldTransform::TowardMagenta:
        green = fade;
        break;
    // The Fading variants also apply the fade to alpha, so the tint and the see-through grow
    // together.
    case PlayFieldTransform::TowardRedFading:
        green = blue = alpha = fade;
        break;
    case PlayFieldTransform::TowardGreenFading:
        red = blue = alpha = fade;
        break;
    case PlayFieldTransform::TowardBlueFading:
        red = green = alpha = fade;
        break;
    case PlayFieldTransform::TowardYellowFading:
        blue = alpha = fade;
        break;
    case PlayFieldTransform::TowardCyanFading:
        red = alpha = fade;
        break;
    case PlayFieldTransform::TowardMagentaFading:
        green = alpha = fade;
        break;
    // Adds the texel times s times its alpha onto what lies beneath, and darkens nothing.
    case PlayFieldTransform::AdditiveGlow:
        source = GL_SRC_ALPHA;
        destination = GL_ONE;
        alpha = s;
        break;
    // Each channel is the draw colour minus s, so drawRed 0.8 with s = 0.3 gives red 0.5, while
    // alpha is 1 − s.
    case PlayFieldTransform::DrawColorFading:
        red = drawRed - s;
        green = drawGreen - s;
        blue = drawBlue - s;
        alpha = fade;
        break;
    case PlayFieldTransform::AdditiveDrawColor:
        source = GL_SRC_ALPHA;
        destination = GL_ONE;
        red = drawRed;
        green = drawGreen;
        blue = drawBlue;
        alpha = s;
        break;
    default:
        // An unknown mode keeps the state of the previous draw.
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(environment));
    glBlendFunc(source, destination);
    glColor4d(red, green, blue, alpha);
}

// Adds the texel times 1 − strength on top of the first pass, so strength 0 adds the full texel
// and strength 1 adds nothing.
void SpriteImage::ApplyFlashSecondPass(double strength)
{
    const double flash = 1.0 - strength;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4d(flash, flash, flash, 1.0);
}

// These overloads draw with the standard blending, using frame 0 and scale 1 where none is given.
void SpriteImage::Draw(double x, double y, double angle) const
{
    ApplyStandardBlending();
    RenderImage(x, y, 0, angle, 1.0, 1.0);
}

void SpriteImage::Draw(double x, double y, double angle, double scale) const
{
    ApplyStandardBlending();
    RenderImage(x, y, 0, angle, scale, scale);
}

void SpriteImage::Draw(double x, double y, uint16_t frame, double angle, double scale) const
{
    ApplyStandardBlending();
    RenderImage(x, y, frame, angle, scale, scale);
}

// The transform overloads all end in DrawScaled or DrawScaledRotated, using frame 0 where none is
// given and equal scales on both axes.
void SpriteImage::Draw(double x, double y, double angle, double scale, PlayFieldTransform transform,
                       double strength) const
{
    Draw(x, y, 0, angle, scale, transform, strength);
}

void SpriteImage::Draw(double x, double y, uint16_t frame, double angle, double scale, PlayFieldTransform transform,
                       double strength) const
{
    DrawScaled(x, y, frame, angle, scale, scale, transform, strength);
}

void SpriteImage::DrawScaled(double x, double y, double angle, double scaleX, double scaleY) const
{
    ApplyStandardBlending();
    RenderImage(x, y, 0, angle, scaleX, scaleY);
}

void SpriteImage::DrawScaled(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY) const
{
    ApplyStandardBlending();
    RenderImage(x, y, frame, angle, scaleX, scaleY);
}

void SpriteImage::DrawScaled(double x, double y, double angle, double scaleX, double scaleY,
                             PlayFieldTransform transform, double strength) const
{
    DrawScaled(x, y, 0, angle, scaleX, scaleY, transform, strength);
}

// ApplyTransform must run before the first render. For a flash, the state changes between the two
// renders, so the same frame is first drawn tinted and then added again.
void SpriteImage::DrawScaled(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY,
                             PlayFieldTransform transform, double strength) const
{
    glEnable(GL_BLEND);
    ApplyTransform(transform, strength);
    if (IsFlash(transform)) {
        RenderImage(x, y, frame, angle, scaleX, scaleY);
        ApplyFlashSecondPass(strength);
    }
    RenderImage(x, y, frame, angle, scaleX, scaleY);
}

void SpriteImage::DrawScaledRotated(double x, double y, double angle, double scaleAngle, double scaleX,
                                    double scaleY) const
{
    ApplyStandardBlending();
    RenderImageRotated(x, y, 0, angle, scaleAngle, scaleX, scaleY);
}

void SpriteImage::DrawScaledRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                                    double scaleY) const
{
    ApplyStandardBlending();
    RenderImageRotated(x, y, frame, angle, scaleAngle, scaleX, scaleY);
}

void SpriteImage::DrawScaledRotated(double x, double y, double angle, double scaleAngle, double scaleX, double scaleY,
                                    PlayFieldTransform transform, double strength) const
{
    DrawScaledRotated(x, y, 0, angle, scaleAngle, scaleX, scaleY, transform, strength);
}

// Uses the same two-pass order as DrawScaled, with the rotated stretch.
void SpriteImage::DrawScaledRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                                    double scaleY, PlayFieldTransform transform, double strength) const
{
    glEnable(GL_BLEND);
    ApplyTransform(transform, strength);
    if (IsFlash(transform)) {
        RenderImageRotated(x, y, frame, angle, scaleAngle, scaleX, scaleY);
        ApplyFlashSecondPass(strength);
    }
    RenderImageRotated(x, y, frame, angle, scaleAngle, scaleX, scaleY);
}

// Draws frame 0 clipped to a box in window pixels measured from the lower-left corner, as
// glScissor takes it.
void SpriteImage::Draw(double x, double y, double angle, int32_t clipLeft, int32_t clipBottom, int32_t clipWidth,
                       int32_t clipHeight) const
{
    // The display may be clipping to its game area already; that clip must survive this draw.
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    GLint previousBox[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, previousBox);

    glEnable(GL_SCISSOR_TEST);
    glScissor(clipLeft, clipBottom, clipWidth, clipHeight);
    Draw(x, y, angle);

    // The box is restored in every case, but the test is switched off only if it was off before.
    glScissor(previousBox[0], previousBox[1], previousBox[2], previousBox[3]);
    if (scissorWasOn == GL_FALSE)
        glDisable(GL_SCISSOR_TEST);
}
