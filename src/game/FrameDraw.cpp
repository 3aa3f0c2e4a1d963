// The frame draw: view follow, zoom, the families back to front and the overlays.
#include "game/FrameDraw.h"

#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/LevelStageMachine.h"
#include "game/PlayFamilies.h"
#include "game/PlayScreen.h"

#include <GL/gl.h>
#include "effects/Collisions.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameGlobals.h"

#include <algorithm>
#include <cmath>

double screenScale = 1.0;
double screenScaleTarget = 1.0;
// The map point that the screen's origin shows: the ship's target minus its display position.
double backgroundXOffset = 0.0, backgroundYOffset = 0.0;
double backgroundAreaWidth = 0.0, backgroundAreaHeight = 0.0;
// Recomputed at every draw from the plane's insets and the zoom in use when the draw starts.
ViewLimits viewLimits;
// A copy of the last view handed to the families, kept for code that runs outside the draw.
PlayView playView;

namespace {

// Below this gap between the free and map limits the parabola has no usable span and degenerates
// to a constant.
constexpr double kFlatParabola = 1.0e-9;

// A = (c - d) / -(m - a)^2, B = -2 A m, C = c - B m - A m^2: through (m, c) with slope 0, and (a, d).
void Parabola(double m, double a, double c, double d, double* A, double* B, double* C)
{
    const double span = m - a;
    if (std::fabs(span) < kFlatParabola) {
        *A = 0.0;
        *B = 0.0;
        *C = d;
        return;
    }
    *A = (c - d) / -(span * span);
    *B = -2.0 * *A * m;
    *C = c - *B * m - *A * m * m;
}

// These are the ship positions at which the view can keep the ship at its fixed screen spot. A
// field narrower than twice the extent collapses both limits to its midpoint: 0 to 1000 with
// extent 600 gives 500 and 500.
void FreeLimits(double low, double high, double extent, double* minimum, double* maximum)
{
    *minimum = low + extent;
    *maximum = high - extent;
    if (*minimum > *maximum)
        *minimum = *maximum = (*minimum + *maximum) / 2.0;
}

// The ground distortions zoom themselves and the billboard keeps its size on screen: both are drawn with the
// zoom matrix set aside.
void DrawWithoutZoom(PlayDrawPlace place, const PlayView& view)
{
    // The push and pop bracket the identity load, so the zoom matrix is back in place for the next
    // place.
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    PlayFamilies::Draw(place, view);
    glPopMatrix();
}

// Both ends are inclusive.
bool InStage(uint32_t stage, uint32_t low, uint32_t high)
{
    return stage >= low && stage <= high;
}

} // namespace

ViewLimits ComputeViewLimits(double insetX, double insetY, const Collisions& field, double s)
{
    const double W = static_cast<double>(gameAreaWidth);
    const double H = static_cast<double>(gameAreaHeight);
    // A zoom that is not positive (NaN included) falls back to 1, so W / s and H / s stay finite.
    if (!(s > 0.0))
        s = 1.0;
    ViewLimits v;
    v.minimumMapShipX = field.fieldMinX + insetX;
    v.maximumMapShipX = field.fieldMaxX - insetX;
    v.minimumMapShipY = field.fieldMinY + insetY;
    v.maximumMapShipY = field.fieldMaxY - insetY;
    // The edge-avoidance limits sit eight insets in from the field edge, against one inset for the
    // map limits.
    v.edgeAvoidanceMinimumMapShipX = field.fieldMinX + 8.0 * insetX;
    v.edgeAvoidanceMaximumMapShipX = field.fieldMaxX - 8.0 * insetX;
    v.edgeAvoidanceMinimumMapShipY = field.fieldMinY + 8.0 * insetY;
    v.edgeAvoidanceMaximumMapShipY = field.fieldMaxY - 8.0 * insetY;
    FreeLimits(field.fieldMinX, field.fieldMaxX, W / s, &v.minimumFreeShipX, &v.maximumFreeShipX);
    FreeLimits(field.fieldMinY, field.fieldMaxY, H / s, &v.minimumFreeShipY, &v.maximumFreeShipY);
    // Each parabola runs from the fixed ship spot at the free limit to one inset from the screen
    // edge, scaled by s, at the map limit. The ship thus slides towards the screen edge as it
    // nears the field edge.
    Parabola(v.minimumFreeShipX, v.minimumMapShipX, shipX, s * insetX, &v.minimumXCoefficientA,
             &v.minimumXCoefficientB, &v.minimumXCoefficientC);
    Parabola(v.maximumFreeShipX, v.maximumMapShipX, shipX, W - s * insetX, &v.maximumXCoefficientA,
             &v.maximumXCoefficientB, &v.maximumXCoefficientC);
    Parabola(v.minimumFreeShipY, v.minimumMapShipY, shipY, s * insetY, &v.minimumYCoefficientA,
             &v.minimumYCoefficientB, &v.minimumYCoefficientC);
    Parabola(v.maximumFreeShipY, v.maximumMapShipY, shipY, H - s * insetY, &v.maximumYCoefficientA,
             &v.maximumYCoefficientB, &v.maximumYCoefficientC);
    return v;
}

// Inside the free range the ship stays at c. Outside it, the side's parabola takes over, and
// because that curve passes through the free limit at c with slope 0, there is no jump at the
// switch.
double DisplayCoordinate(double p, double c, double minimumFree, double maximumFree, double lowA, double lowB,
                         double lowC, double highA, double highB, double highC)
{
    if (p < minimumFree)
        return lowA * p * p + lowB * p + lowC;
    if (p > maximumFree)
        return highA * p * p + highB * p + highC;
    return c;
}

double EaseZoom(double scale, double target, double dt)
{
    // Aiming past the target (x1.25 growing, x0.8 shrinking) keeps the approach from slowing
    // forever, and the clamp stops it exactly on the target. Example: scale 1 towards 2 with dt
    // 0.1 gives 1.15. Scale 2 towards 1 gives 1.88.
    if (target > scale)
        return std::min(scale + (1.25 * target - scale) * dt, target);
    if (target < scale)
        return std::max(scale - (scale - 0.8 * target) * dt, target);
    return scale;
}

double ZoomTarget(uint32_t mode, bool zoomKey, uint32_t stage)
{
    // Ship select and the zoom key win over any stage. Stages 40 and 41 come next, then the four
    // inclusive ranges: stage 17 gives 0.667, while stage 20 gives 1.
    if (mode == kShipSelectMode || zoomKey)
        return 2.0;
    if (stage == 40 || stage == 41)
        return 0.5;
    if (InStage(stage, 6, 9) || InStage(stage, 16, 19) || InStage(stage, 21, 24) || InStage(stage, 26, 29))
        return 0.667;
    return 1.0;
}

void DrawGameObjects()
{
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // This expects the collision field to exist, and the video timer used below as well.
    const Collisions& field = *Collisions::collisions;
    PlayPlaneState plane;
    const bool hasPlane = PlayConnections::PlaneState(&plane);
    if (!hasPlane) {
        // Without a plane the view rests on the carrier's start, or the field's centre.
        plane.x = carrierStart.requested ? carrierStart.x : (field.fieldMinX + field.fieldMaxX) / 2.0;
        plane.y = carrierStart.requested ? carrierStart.y : (field.fieldMinY + field.fieldMaxY) / 2.0;
    }
    // The limits use the previous frame's zoom, because the zoom is eased only further down this
    // function.
    viewLimits = ComputeViewLimits(plane.displayInsetX, plane.displayInsetY, field, screenScale);
    const ViewLimits& v = viewLimits;
    const double displayX = DisplayCoordinate(plane.x, shipX, v.minimumFreeShipX, v.maximumFreeShipX,
        v.minimumXCoefficientA, v.minimumXCoefficientB, v.minimumXCoefficientC, v.maximumXCoefficientA,
        v.maximumXCoefficientB, v.maximumXCoefficientC);
    const double displayY = DisplayCoordinate(plane.y, shipY, v.minimumFreeShipY, v.maximumFreeShipY,
        v.minimumYCoefficientA, v.minimumYCoefficientB, v.minimumYCoefficientC, v.maximumYCoefficientA,
        v.maximumYCoefficientB, v.maximumYCoefficientC);
    const uint32_t stage = levelStageMachine.gameLevelMode;
    const double W = static_cast<double>(displayAreaWidth);
    const double H = static_cast<double>(displayAreaHeight);
    // In stages 40 and 41 the transformation and background offsets keep their last values, so the
    // view holds still.
    if (stage != 40 && stage != 41) {
        Transformation::shipTargetDisplayX = displayX;
        Transformation::shipTargetDisplayY = displayY;
        Transformation::shipTargetX = plane.x + plane.viewOffsetX;
        Transformation::shipTargetY = plane.y + plane.viewOffsetY;
        backgroundXOffset = Transformation::shipTargetX - displayX;
        backgroundYOffset = Transformation::shipTargetY - displayY;
        Transformation::visibleAreaLeft = -displayX;
        Transformation::visibleAreaRight = displayX + W / screenScale;
        Transformation::visibleAreaBottom = -displayY;
        Transformation::visibleAreaTop = displayY + H / screenScale;
        Transformation::visibleAreaHalfWidth = (Transformation::visibleAreaRight - Transformation::visibleAreaLeft) / 2.0;
        Transformation::visibleAreaHalfHeight = (Transformation::visibleAreaTop - Transformation::visibleAreaBottom) / 2.0;
    }
    const LevelStageWorld::CarrierView carrier = PlayConnections::CarrierState();
    // Carrier states 6 and 7 force the zoom key on, and state 2 with an active carrier clears it.
    // Every other state leaves the key as it was.
    if (carrier.state == 6 || carrier.state == 7)
        key7Down = true;
    else if (carrier.state == 2 && carrier.active)
        key7Down = false;
    screenScaleTarget = ZoomTarget(currentMode, key7Down, stage);
    screenScale = EaseZoom(screenScale, screenScaleTarget, VideoTimer::videoTimer->GetTimeStep());
    if (PlayerAircraftList::playerAircraftList != nullptr) {
        PlayerAircraft* controlled = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
        if (controlled != nullptr)
            controlled->SetBombSightScaling(screenScale);
    }

    const double sx = Transformation::shipTargetDisplayX;
    const double sy = Transformation::shipTargetDisplayY;
    // A held key counts as zoomed even at scale 1. The push here and the pop below test the same
    // value, so the matrix stack stays balanced.
    const bool zoomed = key7Down || screenScale != 1.0;
    if (zoomed)
        glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (zoomed) {
        // Translating, scaling and translating back zooms about the ship's display point, so the
        // ship keeps its place on screen.
        glTranslated(sx, sy, 0.0);
        glScaled(screenScale, screenScale, screenScale);
        glTranslated(-sx, -sy, 0.0);
    }
    // Zooming in (scale above 1) gives no margin. At 0.5 the margin is a whole width: W / 0.5 - W
    // = W.
    const double m = std::min(screenScale, 1.0);
    PlayView view;
    view.layers.xMinimum = backgroundXOffset;
    view.layers.xMaximum = backgroundXOffset + backgroundAreaWidth;
    view.layers.yMinimum = backgroundYOffset;
    view.layers.yMaximum = backgroundYOffset + backgroundAreaHeight;
    view.layers.marginX = W / m - W;
    view.layers.marginY = H / m - H;
    view.screenScale = screenScale;
    view.displayX = sx;
    view.displayY = sy;
    view.shipX = plane.x;
    view.shipY = plane.y;
    view.backgroundXOffset = backgroundXOffset;
    view.backgroundYOffset = backgroundYOffset;
    playView = view;

    // These places are drawn back to front under the zoom, except the distortions and the
    // billboard.
    const PlayDrawPlace zoomedPlaces[] = {PlayDrawPlace::backgroundLayers, PlayDrawPlace::tiles,
        PlayDrawPlace::mapDecorations, PlayDrawPlace::groundUnits, PlayDrawPlace::groundBosses,
        PlayDrawPlace::warpField, PlayDrawPlace::groundDistortions, PlayDrawPlace::carrier,
        PlayDrawPlace::teleporters, PlayDrawPlace::billboard};
    for (PlayDrawPlace place : zoomedPlaces) {
        if (place == PlayDrawPlace::groundDistortions || place == PlayDrawPlace::billboard)
            DrawWithoutZoom(place, view);
        else
            PlayFamilies::Draw(place, view);
    }
    // The plane is drawn beneath the flyers while below its base altitude, and above them
    // otherwise.
    if (plane.belowBaseAltitude)
        PlayFamilies::Draw(PlayDrawPlace::playerLow, view);
    const PlayDrawPlace flyers[] = {PlayDrawPlace::airBarriers, PlayDrawPlace::snakeBosses, PlayDrawPlace::bosses,
        PlayDrawPlace::goodies, PlayDrawPlace::projectiles, PlayDrawPlace::enemyHelicopters,
        PlayDrawPlace::enemyAircraft, PlayDrawPlace::enemyRogues};
    for (PlayDrawPlace place : flyers)
        PlayFamilies::Draw(place, view);
    if (!plane.belowBaseAltitude)
        PlayFamilies::Draw(PlayDrawPlace::playerHigh, view);
    const PlayDrawPlace effects[] = {PlayDrawPlace::groundUnitGlows, PlayDrawPlace::debris, PlayDrawPlace::particles,
        PlayDrawPlace::clouds};
    for (PlayDrawPlace place : effects)
        PlayFamilies::Draw(place, view);
    DrawSpecialPowers(false);
    PlayFamilies::Draw(PlayDrawPlace::weather, view);
    // The pop comes before the sky distortions and messages, so those draw at screen scale.
    if (zoomed)
        glPopMatrix();
    const PlayDrawPlace screenPlaces[] = {PlayDrawPlace::skyDistortions, PlayDrawPlace::messages};
    for (PlayDrawPlace place : screenPlaces)
        PlayFamilies::Draw(place, view);
    if (tabKeyDown)
        frameStatistics.DrawOverlay();
    // The modelview is reset so that the special powers' screen pass and the last places draw free
    // of any transform left by earlier drawing.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawSpecialPowers(true);
    const PlayDrawPlace last[] = {PlayDrawPlace::informationPanel, PlayDrawPlace::warpBlackHole, PlayDrawPlace::faders};
    for (PlayDrawPlace place : last)
        PlayFamilies::Draw(place, view);
}
