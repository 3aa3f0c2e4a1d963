// The specials' draws: the mega bomb's and mega ball's discs, rings and beams, the timers and the remainder pie.
#include "game/FrameUpdate.h"
#include "game/GoodyPowers.h"

#include "display/SpriteImage.h"
#include "display/TextRenderer.h"
#include "foundation/Transformation.h"
#include "shell/GameGlobals.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Full turn in radians; each circular loop here steps k from 0 to its count inclusive, so the last
// rim vertex lands back on angle 0 and closes the shape.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Rim segments per glow disc: 32 gives a fan of 34 vertices (centre plus 33 rim points) and a ring
// strip of 66.
constexpr uint32_t kDiscSegments = 32;
constexpr double kChartRadius = 48.0;
// Timer rows as fractions of the game area's height; the remainder pie at 0.15 sits between the
// low row (0.08) and the high row (0.22).
constexpr double kLowRow = 0.08;
constexpr double kHighRow = 0.22;
constexpr double kChartRow = 0.15;
// Distance of each beam joint from its end, used only once a beam is at least twice this long.
constexpr double kJointDistance = 64.0;

// A disc of radius ri in the colour (times the opacity) fading to nothing at the outer radius.
void DrawGlowDisc(double cx, double cy, double outer, double opacity, const float (&colour)[4])
{
    // Solid core radius: an outer radius of 200 gives a core of 64, an outer radius of 100 gives
    // 50; the rest out to the outer radius is the fading ring.
    const double inner = specialgeometry::InnerRadius(outer);
    const float o = static_cast<float>(opacity);
    // Colour premultiplied by opacity, which matches the GL_ONE / GL_ONE_MINUS_SRC_ALPHA blend set
    // below; an opacity of 0 adds nothing to the frame.
    const float r = colour[0] * o, g = colour[1] * o, b = colour[2] * o, a = colour[3] * o;
    // Texturing is switched off for the flat geometry and left off; the callers switch it back on
    // before drawing their images.
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(r, g, b, a);
    glVertex2d(cx, cy);
    for (uint32_t k = 0; k <= kDiscSegments; ++k) {
        const double angle = k * kTwoPi / kDiscSegments;
        glVertex2d(cx + inner * std::cos(angle), cy + inner * std::sin(angle));
    }
    glEnd();
    // The ring runs from full colour at the core's rim to all-zero at the outer rim, so colour
    // interpolation fades it out; with premultiplied blending the zero vertices leave the
    // background untouched.
    glBegin(GL_QUAD_STRIP);
    for (uint32_t k = 0; k <= kDiscSegments; ++k) {
        const double angle = k * kTwoPi / kDiscSegments;
        glColor4f(r, g, b, a);
        glVertex2d(cx + inner * std::cos(angle), cy + inner * std::sin(angle));
        glColor4f(0.0F, 0.0F, 0.0F, 0.0F);
        glVertex2d(cx + outer * std::cos(angle), cy + outer * std::sin(angle));
    }
    glEnd();
}

// The remaining seconds in the mega font, centred over the game area on the display's row.
void DrawTimerText(specialgeometry::TimerDisplay display, double remaining)
{
    // With no text renderer the timer text is skipped silently, while the pie in DrawTimer is
    // still drawn.
    if (TextRenderer::textRenderer == nullptr)
        return;
    char text[32];
    // One decimal place, so 4.96 seconds shows as "5.0"; the buffer holds 32 bytes and snprintf
    // truncates anything longer.
    std::snprintf(text, sizeof(text), "%0.1f", remaining);
    TextRenderer::textRenderer->DrawTextString(text, kMegaFont, gameAreaWidth * 0.5,
                                               gameAreaHeight * specialgeometry::TimerRow(display),
                                               kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 0.0, 0.8, 1.0);
}

void DrawTimer(specialgeometry::TimerDisplay display, double remaining, double total)
{
    // Text goes on the display's own row from TimerRow, but the pie always sits on the fixed chart
    // row whatever the display.
    DrawTimerText(display, remaining);
    DrawSpecialRemainderChart(remaining, total);
}

void DrawBeam(const MegaBallState& ball, uint32_t beam, double cx, double cy)
{
    const specialgeometry::BeamShape shape = specialgeometry::Beam(ball, beam);
    if (!shape.drawn)
        return;
    // Beam only returns drawn shapes for a length above zero, so this division cannot be by zero.
    const double length = std::sqrt(shape.vx * shape.vx + shape.vy * shape.vy);
    const double ux = shape.vx / length;
    const double uy = shape.vy / length;
    // Left offset is the unit vector turned a quarter turn and scaled by the half width; the right
    // offset is its mirror.
    const double leftX = -uy * shape.halfWidth, leftY = ux * shape.halfWidth;
    const double rightX = -leftX, rightY = -leftY;
    const double tipX = cx + shape.vx, tipY = cy + shape.vy;
    const double m1X = cx + shape.joint1X, m1Y = cy + shape.joint1Y;
    const double m2X = cx + shape.joint2X, m2Y = cy + shape.joint2Y;
    // Lit vertices take the beam's teal at partial alpha; unlit ones are all-zero, so the beam
    // fades to nothing at the centre end and at the tip.
    const auto vertex = [](bool lit, double s, double t, double x, double y) {
        if (lit)
            glColor4f(0.0F, 0.5F, 0.5F, 0.3F);
        else
            glColor4f(0.0F, 0.0F, 0.0F, 0.0F);
        glTexCoord2d(s, t);
        glVertex2d(x, y);
    };
    // Three textured quads: centre to joint 1 fading in, joint 1 to joint 2 lit throughout, joint
    // 2 to tip fading out; t runs 0 to 1 along each quad and s across it. On a short beam both
    // joints coincide and the middle quad has no area.
    glBegin(GL_QUADS);
    vertex(false, 1, 0, cx + rightX, cy + rightY);
    vertex(true, 1, 1, m1X + rightX, m1Y + rightY);
    vertex(true, 0, 1, m1X + leftX, m1Y + leftY);
    vertex(false, 0, 0, cx + leftX, cy + leftY);
    vertex(true, 1, 0, m1X + rightX, m1Y + rightY);
    vertex(true, 1, 1, m2X + rightX, m2Y + rightY);
    vertex(true, 0, 1, m2X + leftX, m2Y + leftY);
    vertex(true, 0, 0, m1X + leftX, m1Y + leftY);
    vertex(true, 1, 0, m2X + rightX, m2Y + rightY);
    vertex(false, 1, 1, tipX + rightX, tipY + rightY);
    vertex(false, 0, 1, tipX + leftX, tipY + leftY);
    vertex(true, 0, 0, m2X + leftX, m2Y + leftY);
    glEnd();
}

// A display with one of the listed specials running sits on the other row.
bool AnyActive(bool a, bool b, bool c)
{
    return a || b || c;
}

} // namespace

namespace specialgeometry {

double TimerRow(TimerDisplay display)
{
    // The time stop sits low alone and moves up once any other timer runs; the other three sit
    // high alone and drop low once any other runs. For example, with a time stop and a mega weapon
    // running, the time stop's timer shows at 0.22 and the mega weapon's at 0.08.
    switch (display) {
    case TimerDisplay::timeStop:
        return AnyActive(goodyMegaWeaponActive, goodyMegaBallActive, goodyMegaEscortActive) ? kHighRow : kLowRow;
    case TimerDisplay::megaWeapon:
        return AnyActive(goodyTimeStopActive, goodyMegaBallActive, goodyMegaEscortActive) ? kLowRow : kHighRow;
    case TimerDisplay::megaEscort:
        return AnyActive(goodyTimeStopActive, goodyMegaWeaponActive, goodyMegaBallActive) ? kLowRow : kHighRow;
    case TimerDisplay::megaBall:
    default:
        return AnyActive(goodyTimeStopActive, goodyMegaWeaponActive, goodyMegaEscortActive) ? kLowRow : kHighRow;
    }
}

uint32_t RemainderRimPoints(double remaining, double total, double* step)
{
    *step = 0.0;
    if (remaining < 0.0)
        return 0;
    // A zero or broken total draws a full pie rather than dividing by it.
    const double p = total > 0.0 ? remaining / total : 1.0;
    // Rim points are trunc(32 x share) clamped to 4..1024. For 5 of 10 seconds left, the share is
    // 0.5, giving 16 points and a step of pi/15, so the rim spans (n - 1) x step = pi. A share of
    // 0 gives 4 points all at angle 0.
    const double whole = std::trunc(32.0 * p);
    const uint32_t n = whole > 4.0 ? (whole < 1024.0 ? static_cast<uint32_t>(whole) : 1024U) : 4U;
    *step = kTwoPi * p / (n - 1);
    return n;
}

double BombRadius(double fraction, double maximumRadius)
{
    // Eases out as f(2 - f) times the maximum: half the life gives 0.75 of the maximum radius, and
    // the full life gives the maximum.
    return fraction * maximumRadius * (2.0 - fraction);
}

double BombOpacity(double fraction)
{
    // Stays nearly opaque early and drops late: half the life gives 0.875, the full life gives 0.
    return 1.0 - fraction * fraction * fraction;
}

double InnerRadius(double radius)
{
    return radius >= 128.0 ? 64.0 : radius * 0.5;
}

BeamShape Beam(const MegaBallState& ball, uint32_t beam)
{
    BeamShape shape;
    // An out-of-range beam or an inactive beam returns the default shape, which is not drawn.
    if (beam >= MegaBallState::kBeams || !ball.beamActive[beam])
        return shape;
    const double f = ball.fraction[beam];
    // Retracting shrinks the vector from the last recorded strike point back toward the centre as
    // f goes to 1, while the half width grows from 8 to 16. Every other phase reaches toward the
    // target's live position, narrowing from 16 to 8.
    if (ball.phase[beam] == MegaBallState::kRetracting) {
        shape.vx = (ball.lastX[beam] - ball.x) * (1.0 - f);
        shape.vy = (ball.lastY[beam] - ball.y) * (1.0 - f);
        shape.halfWidth = 8.0 * (1.0 + f);
    } else {
        // Without both target pointers there is nothing to aim at, so the beam is not drawn.
        if (ball.targetX[beam] == nullptr || ball.targetY[beam] == nullptr)
            return shape;
        shape.vx = (*ball.targetX[beam] - ball.x) * f;
        shape.vy = (*ball.targetY[beam] - ball.y) * f;
        shape.halfWidth = 8.0 * (2.0 - f);
    }
    const double length = std::sqrt(shape.vx * shape.vx + shape.vy * shape.vy);
    // The negated test also rejects a NaN length.
    if (!(length > 0.0))
        return shape;
    shape.drawn = true;
    // For a vector of (300, 0), the joints are at (64, 0) and (236, 0); a vector of (100, 0) puts
    // both joints at (50, 0).
    if (length >= 2.0 * kJointDistance) {
        const double ux = shape.vx / length;
        const double uy = shape.vy / length;
        shape.joint1X = kJointDistance * ux;
        shape.joint1Y = kJointDistance * uy;
        shape.joint2X = shape.vx - kJointDistance * ux;
        shape.joint2Y = shape.vy - kJointDistance * uy;
    } else {
        shape.joint1X = shape.joint2X = shape.vx * 0.5;
        shape.joint1Y = shape.joint2Y = shape.vy * 0.5;
    }
    return shape;
}

} // namespace specialgeometry

void DrawSpecialRemainderChart(double remaining, double total)
{
    double step = 0.0;
    // RemainderRimPoints returns 0 only for a negative remainder, so an ended timer draws no pie.
    const uint32_t n = specialgeometry::RemainderRimPoints(remaining, total, &step);
    if (n == 0)
        return;
    const double cx = gameAreaWidth * 0.5;
    const double cy = gameAreaHeight * kChartRow;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Fan from a brighter green centre to a dimmer rim; the wedge covers the remaining share of
    // the circle.
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.0F, 0.25F, 0.0F, 0.25F);
    glVertex2d(cx, cy);
    glColor4f(0.0F, 0.15F, 0.0F, 0.15F);
    for (uint32_t k = 0; k < n; ++k) {
        const double angle = k * step;
        // Sine feeds x and cosine feeds y, so angle 0 points along +y and the wedge sweeps toward
        // +x.
        glVertex2d(cx + kChartRadius * std::sin(angle), cy + kChartRadius * std::cos(angle));
    }
    glEnd();
    // Texturing is restored for the text and images drawn after the pie.
    glEnable(GL_TEXTURE_2D);
}

void DrawSpecialMegaBomb()
{
    const MegaBombState& bomb = goodyMegaBomb;
    // Bomb position is in world coordinates and is mapped to display coordinates for the disc and
    // the image.
    const double cx = Transformation::DisplayX(bomb.x);
    const double cy = Transformation::DisplayY(bomb.y);
    static constexpr float kColour[4] = {0.6F, 0.2F, 0.1F, 0.2F};
    DrawGlowDisc(cx, cy, bomb.currentRadius, bomb.opacity, kColour);
    // Texturing comes back on because DrawGlowDisc switched it off.
    glEnable(GL_TEXTURE_2D);
    // The image is sized by the growing radius times imageScale, and fades with the disc at the
    // same opacity.
    if (bomb.hasImage && bomb.image != nullptr)
        bomb.image->Draw(cx, cy, 0.0, bomb.currentRadius * bomb.imageScale, PlayFieldTransform::AdditiveGlow,
                         bomb.opacity);
}

void DrawSpecialMegaBall()
{
    const MegaBallState& ball = goodyMegaBall;
    const double cx = Transformation::DisplayX(ball.x);
    const double cy = Transformation::DisplayY(ball.y);
    // The ball draws its own timer text and pie in the play-field pass; the screen pass of
    // DrawSpecialPowerEffects draws only the other three timers.
    DrawTimerText(specialgeometry::TimerDisplay::megaBall, ball.timeRemaining);
    static constexpr float kColour[4] = {0.1F, 0.3F, 0.4F, 0.2F};
    DrawGlowDisc(cx, cy, ball.currentRadius, ball.opacity, kColour);
    glEnable(GL_TEXTURE_2D);
    // All four beams share the swoosh texture bound once here; without that sprite no beam is
    // drawn.
    if (ball.swooshImage != nullptr) {
        glBindTexture(GL_TEXTURE_2D, ball.swooshImage->texture);
        for (uint32_t beam = 0; beam < MegaBallState::kBeams; ++beam)
            DrawBeam(ball, beam, cx, cy);
    }
    DrawSpecialRemainderChart(ball.timeRemaining, ball.activeTime);
    // The pulse factor 0.25 + 0.325(1 + cos) swings the image's opacity between 0.25 and 0.9 of
    // the ball's opacity as pulsePhase advances.
    if (ball.hasImage && ball.image != nullptr)
        ball.image->Draw(cx, cy, 0.0, ball.currentRadius * ball.imageScale, PlayFieldTransform::AdditiveGlow,
                         ball.opacity * (0.25 + 0.325 * (1.0 + std::cos(ball.pulsePhase))));
}

void DrawSpecialTimeStop()
{
    DrawTimer(specialgeometry::TimerDisplay::timeStop, goodyTimeStop.timeRemaining, goodyTimeStop.activeTime);
}

void DrawSpecialMegaWeapon()
{
    DrawTimer(specialgeometry::TimerDisplay::megaWeapon, goodyMegaWeapon.timeRemaining, goodyMegaWeapon.activeTime);
}

void DrawSpecialMegaEscort()
{
    DrawTimer(specialgeometry::TimerDisplay::megaEscort, goodyMegaEscort.timeRemaining, goodyMegaEscort.activeTime);
}

void DrawSpecialPowerEffects(bool screen)
{
    // The play-field pass draws the bomb and then the ball; the screen pass draws the time stop,
    // mega weapon and mega escort timers. Each is drawn only while its active flag is set.
    if (!screen) {
        if (goodyMegaBombActive)
            DrawSpecialMegaBomb();
        if (goodyMegaBallActive)
            DrawSpecialMegaBall();
        return;
    }
    if (goodyTimeStopActive)
        DrawSpecialTimeStop();
    if (goodyMegaWeaponActive)
        DrawSpecialMegaWeapon();
    if (goodyMegaEscortActive)
        DrawSpecialMegaEscort();
}
