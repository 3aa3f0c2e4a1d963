// The player plane's timed powers: two escorts on springs that fire with it, and the mecha form built of tiles.
#include "player/PlayerAircraft.h"

#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

namespace {

using Record = PlayerAircraftPropertiesResource;

constexpr double kPi = 3.141592653589793;
constexpr double kFullTurn = 6.283185307179586;
constexpr double k2ToMinus32 = 2.3283064365386963e-10;
constexpr double k2ToMinus33 = 1.1641532182693481e-10;
constexpr double k2ToMinus23 = 1.1920928955078125e-07;
constexpr double kEscortLeaveTime = 1.0;
constexpr double kMechaTransformTime = 0.5;
constexpr uint32_t kTileSide = 16;

// One draw of the shared generator times `scale`.
double Scaled(double scale)
{
    // Each call advances the shared generator, so adding, removing or reordering calls changes
    // every later random value in the game. The draw becomes a double before it is scaled, so no
    // integer math happens here.
    return static_cast<double>(RandomNumber::Crank()) * scale;
}

// Uniform in [-256, 256).
double Scatter()
{
    // Used twice: as the scattered start offset of a tile before it forms, and as the random
    // velocity kick a tile gets when it is released.
    return Scaled(k2ToMinus23) - 256.0;
}

// The formation points behind the wings: side x cos roll across, back x cos pitch along the heading.
void FormationPoints(PlayerAircraft& plane, double side, double back)
{
    // The offset (∓side, back) is rotated by the heading. Target 1 takes -side and target 2 takes
    // +side, so the two targets mirror each other. Example with heading 0 (s 0, c 1), side 30 and
    // back -15: target 1 is (x-30, y-15) and target 2 is (x+30, y-15).
    const double s = plane.sinHeading;
    const double c = plane.cosHeading;
    plane.escortTarget1X = static_cast<float>(plane.x - side * c + back * s);
    plane.escortTarget1Y = static_cast<float>(plane.y + side * s + back * c);
    plane.escortTarget2X = static_cast<float>(plane.x + side * c + back * s);
    plane.escortTarget2Y = static_cast<float>(plane.y - side * s + back * c);
}

// Spring toward the formation point, damped against the plane's own velocity.
void Follow(const PlayerAircraft& plane, double step, float targetX, float targetY, float& positionX,
    float& positionY, float& velocityX, float& velocityY)
{
    // The acceleration is the spring pull toward the target minus damping on the escort's velocity
    // relative to the plane. An escort that already moves with the plane is therefore not braked.
    // Example: spring 10, 2 units short on x, same velocity as the plane, gives ax = 20.
    const double ax = (targetX - positionX) * plane.escortSpring - (velocityX - plane.velocityX) * plane.escortDamping;
    const double ay = (targetY - positionY) * plane.escortSpring - (velocityY - plane.velocityY) * plane.escortDamping;
    // The velocity is updated first and the position then moves by the new velocity (semi-implicit
    // Euler), which keeps the spring steadier at large time steps than using the old velocity.
    velocityX = static_cast<float>(velocityX + step * ax);
    velocityY = static_cast<float>(velocityY + step * ay);
    positionX = static_cast<float>(positionX + step * velocityX);
    positionY = static_cast<float>(positionY + step * velocityY);
}

// A spring-damper on the heading. FoldAngle of the heading difference is the error,
// escortTurnSpring pulls the turn rate toward it, escortTurnDamping brakes it, and the heading
// then advances by the new rate.
void Turn(const PlayerAircraft& plane, double step, float& escortHeading, float& turnRate)
{
    const double error = weaponsservices::FoldAngle(plane.heading - escortHeading);
    turnRate = static_cast<float>(
        turnRate + step * (error * plane.escortTurnSpring - turnRate * plane.escortTurnDamping));
    escortHeading = static_cast<float>(escortHeading + step * turnRate);
}

// Slot 0 gives the primary IDs and slot 1 the secondary IDs; every other slot falls to the
// tertiary IDs. Callers index the returned array by weapon level.
const uint32_t* WeaponIDs(const Record& record, uint32_t slot)
{
    return slot == 0 ? record.primaryWeaponIDs : (slot == 1 ? record.secondaryWeaponIDs : record.tertiaryWeaponIDs);
}

// ---- Mecha tiles ----

void StartTiles(PlayerAircraft& plane, double now, double leaveStart)
{
    // Resets every tile to not started and not finished. Each tile gets a random start shortly
    // after now and a form end 0.5 s plus a random amount after that start. Its leave start is set
    // to leaveStart until ScheduleTileLeave overwrites it.
    for (uint32_t row = 0; row < kTileSide; ++row) {
        for (uint32_t column = 0; column < kTileSide; ++column) {
            const uint32_t k = kTileSide * row + column;
            plane.tileStarted[k] = plane.tileFinished[k] = plane.tileForming[k] = plane.tileLeaving[k] = false;
            plane.tileStart[k] = static_cast<float>(now + Scaled(k2ToMinus33));
            plane.tileFormEnd[k] = static_cast<float>(plane.tileStart[k] + Scaled(k2ToMinus33) + 0.5);
            plane.tileLeaveStart[k] = static_cast<float>(leaveStart);
            plane.tileProgress[k] = 0.0F;
            // Homes centre the 16 x 16 grid on the plane: column 0 sits at -7.5 tile widths and
            // column 15 at +7.5. The unsigned column becomes a double before 7.5 is subtracted, so
            // the result can be negative.
            plane.tileHomeX[k] = static_cast<float>(plane.tileWidth * (column - 7.5));
            plane.tileHomeY[k] = static_cast<float>(plane.tileHeight * (row - 7.5));
            // This scattered position is replaced by 0, 0 when UpdateTiles starts the tile.
            plane.tileX[k] = static_cast<float>(Scatter());
            plane.tileY[k] = static_cast<float>(Scatter());
            plane.tileAngle[k] = plane.heading;
            plane.tileVelocityX[k] = plane.velocityX;
            plane.tileVelocityY[k] = plane.velocityY;
            plane.tileSpin[k] = 0.0F;
            // Lower rows are heavier and softer, so the image settles from the top.
            const double lighter = 16.0 - row;
            // Each call makes a fresh draw, so every property of a tile gets its own factor near
            // 1.
            const auto g = [] { return Scaled(0.2 * k2ToMinus32) + 0.9; };
            plane.tileMass[k] = static_cast<float>(g() + lighter * 0.25);
            plane.tileStiffness[k] = static_cast<float>(g() * 90.0 + row);
            plane.tileDamping[k] = static_cast<float>(g() * 15.0 + lighter * 0.5);
            plane.tileTurnMass[k] = static_cast<float>(g() + lighter * 0.25);
            plane.tileTurnStiffness[k] = static_cast<float>(g() * 40.0 + row * 0.5);
            plane.tileTurnDamping[k] = static_cast<float>(g() * 8.0 + lighter * 0.25);
            // Texture corner of the tile: U runs from 0 to 15/16 across the grid, V from 1 down to
            // 1/16. tileUStep and tileVStep of 1/16 give the size of each tile in the texture.
            plane.tileU[k] = static_cast<float>(column / 16.0);
            plane.tileV[k] = static_cast<float>(1.0 - row / 16.0);
        }
    }
}

// Each tile leaves between 0.25 and 2 s from now and is gone 1 to 2 s after that.
void ScheduleTileLeave(PlayerAircraft& plane, double now)
{
    // Only the leave times and the leaving flag are reset. A tile that is still forming keeps
    // forming and leaves later.
    for (uint32_t k = 0; k < PlayerAircraft::kMechaTiles; ++k) {
        plane.tileLeaving[k] = false;
        // Example: a draw halfway through its range gives a leave start of now + 0.25 + 0.875 and
        // an end about 1.5 s after that.
        plane.tileLeaveStart[k] = static_cast<float>(now + 0.25 + Scaled(1.75 * k2ToMinus32));
        plane.tileLeaveEnd[k] = static_cast<float>(plane.tileLeaveStart[k] + 1.0 + Scaled(k2ToMinus32));
    }
}

// A held tile's position is an offset from the plane, pulled toward its rotated home by its own
// spring, damper and mass. A released tile's position is in the world, and only drag acts on it.
void MoveTile(PlayerAircraft& plane, uint32_t k, double step)
{
    double ax = 0.0;
    double ay = 0.0;
    double angular = 0.0;
    if (!plane.tileLeaving[k]) {
        const double h = plane.heading;
        const double sine = Trigonometry::Sin(h);
        const double cosine = Trigonometry::Cos(h);
        // The home offset is turned by the heading. At heading 0 it is unchanged; at heading pi/2,
        // (hx, hy) becomes (hy, -hx).
        const double homeX = plane.tileHomeX[k] * cosine + plane.tileHomeY[k] * sine;
        const double homeY = -plane.tileHomeX[k] * sine + plane.tileHomeY[k] * cosine;
        ax = ((homeX - plane.tileX[k]) * plane.tileStiffness[k]
                 - (plane.tileVelocityX[k] + plane.velocityX) * plane.tileDamping[k])
            / plane.tileMass[k];
        ay = ((homeY - plane.tileY[k]) * plane.tileStiffness[k]
                 - (plane.tileVelocityY[k] + plane.velocityY) * plane.tileDamping[k])
            / plane.tileMass[k];
        // The error is wrapped once into [-pi, pi) so that the tile turns the short way toward the
        // heading.
        double error = h - plane.tileAngle[k];
        if (error >= kPi)
            error -= kFullTurn;
        else if (error < -kPi)
            error += kFullTurn;
        angular = (plane.tileTurnStiffness[k] * error - plane.tileTurnDamping[k] * plane.tileSpin[k])
            / plane.tileTurnMass[k];
    } else {
        // Released tiles only slow down.
        ax = -0.25 * plane.tileDamping[k] * plane.tileVelocityX[k] / plane.tileMass[k];
        ay = -0.25 * plane.tileDamping[k] * plane.tileVelocityY[k] / plane.tileMass[k];
        angular = -0.25 * plane.tileTurnDamping[k] * plane.tileSpin[k] / plane.tileTurnMass[k];
    }
    // Semi-implicit Euler again: velocity and spin change first, then position and angle use the
    // new values.
    plane.tileVelocityX[k] = static_cast<float>(plane.tileVelocityX[k] + step * ax);
    plane.tileVelocityY[k] = static_cast<float>(plane.tileVelocityY[k] + step * ay);
    plane.tileX[k] = static_cast<float>(plane.tileX[k] + step * plane.tileVelocityX[k]);
    plane.tileY[k] = static_cast<float>(plane.tileY[k] + step * plane.tileVelocityY[k]);
    plane.tileSpin[k] = static_cast<float>(plane.tileSpin[k] + step * angular);
    // fmod leaves a value in (-2pi, 2pi). Adding a full turn to a negative result brings the
    // stored angle into [0, 2pi).
    double angle = std::fmod(plane.tileAngle[k] + step * plane.tileSpin[k], kFullTurn);
    if (angle < 0.0)
        angle += kFullTurn;
    plane.tileAngle[k] = static_cast<float>(angle);
}

// The tiles' frame; true while any tile has started or finished.
bool UpdateTiles(PlayerAircraft& plane, double now, double step)
{
    // A tile waits until its start, then forms, holds, leaves, and is finished after its leave
    // end. Tiles that are still waiting are skipped before MoveTile, so they neither move nor
    // count toward the return value.
    bool transforming = false;
    for (uint32_t k = 0; k < PlayerAircraft::kMechaTiles; ++k) {
        if (!plane.tileStarted[k] && !plane.tileFinished[k]) {
            // On starting, the tile jumps to the plane's centre (offset 0, 0), and its progress
            // starts from 0.
            if (now > plane.tileStart[k]) {
                plane.tileStarted[k] = true;
                plane.tileFinished[k] = false;
                plane.tileProgress[k] = 0.0F;
                plane.tileForming[k] = true;
                plane.tileX[k] = plane.tileY[k] = 0.0F;
            }
            continue;
        }
        transforming = true;
        if (plane.tileForming[k]) {
            // Progress rises from 0 to 1 across the form window. Example: start 10.2, form end
            // 10.9, now 10.55 gives 0.5. It is pinned to 1 once the window is past.
            plane.tileProgress[k] =
                static_cast<float>((now - plane.tileStart[k]) / (plane.tileFormEnd[k] - plane.tileStart[k]));
            if (now > plane.tileFormEnd[k]) {
                plane.tileForming[k] = false;
                plane.tileProgress[k] = 1.0F;
            }
        } else if (plane.tileLeaving[k]) {
            // Progress falls from 1 to 0 across the leave window, for example halfway through the
            // window gives 0.5.
            plane.tileProgress[k] = static_cast<float>(
                1.0 - (now - plane.tileLeaveStart[k]) / (plane.tileLeaveEnd[k] - plane.tileLeaveStart[k]));
            if (now > plane.tileLeaveEnd[k]) {
                plane.tileStarted[k] = false;
                plane.tileFinished[k] = true;
            }
        } else if (now > plane.tileLeaveStart[k]) {
            plane.tileLeaving[k] = true;
            plane.tileProgress[k] = 1.0F;
            plane.tileX[k] = static_cast<float>(plane.tileX[k] + plane.x);
            plane.tileY[k] = static_cast<float>(plane.tileY[k] + plane.y);
            plane.tileVelocityX[k] = static_cast<float>(plane.tileVelocityX[k] + Scatter());
            plane.tileVelocityY[k] = static_cast<float>(plane.tileVelocityY[k] + Scatter());
            plane.tileSpin[k] =
                static_cast<float>(plane.tileSpin[k] + Scaled(4.0 * kFullTurn * k2ToMinus32) - 2.0 * kFullTurn);
        }
        MoveTile(plane, k, step);
    }
    return transforming;
}

// The frame width of the first plane image present, for the weapons' scale in mecha form.
const SpriteImage* PlaneImage(const PlayerAircraft& plane)
{
    // Images are tried in the order normal (only if the record marks it animated), roll, second
    // roll, loop. A null result makes InitializeMechaMode use a weapon scale of 1.
    const Record& record = plane.properties;
    if (record.normalImageAnimated == 1 && plane.images.normalImage != nullptr)
        return plane.images.normalImage;
    if (record.hasRollImage == 1 && plane.images.rollImage != nullptr)
        return plane.images.rollImage;
    if (record.hasRollImage2 == 1 && plane.images.rollImage2 != nullptr)
        return plane.images.rollImage2;
    if (record.hasLoopImage == 1 && plane.images.loopImage != nullptr)
        return plane.images.loopImage;
    return nullptr;
}

} // namespace

// ---- Escort ----

void PlayerAircraft::StartEscortMode(double duration)
{
    // A second call while the escorts are out is ignored; it neither extends nor restarts the
    // mode.
    if (escortActive)
        return;
    const double now = Now();
    escortActive = true;
    escortEnding = false;
    // Example: now 100 and duration 20 give escortEnd 120 and escortLeaveEnd 121.
    escortEnd = static_cast<float>(now + duration);
    escortLeaveEnd = static_cast<float>(escortEnd + kEscortLeaveTime);
    escortLeaveFraction = 0.0F;
    escortStrength = 0.8F;
    // The offsets come from the plane image's half sizes. The back offset is negative, which is
    // the sign FormationPoints puts behind the plane.
    escortSide = 3.0F * imageHalfWidth;
    escortBack = -1.5F * imageHalfHeight;
    // Both escorts start on the plane at rest and then spring out to their formation points.
    escort1X = escort2X = static_cast<float>(x);
    escort1Y = escort2Y = static_cast<float>(y);
    FormationPoints(*this, escortSide, escortBack);
    escort1VelocityX = escort1VelocityY = escort2VelocityX = escort2VelocityY = 0.0F;
    // For a unit mass, critical damping would be 2 x sqrt(10), about 6.3. With damping 5 the
    // position spring overshoots a little. The turn spring of 50 with damping 10 is also below its
    // critical value of about 14.1.
    escortSpring = 10.0F;
    escortDamping = 5.0F;
    escort1Heading = escort2Heading = heading;
    escort1TurnRate = escort2TurnRate = 0.0F;
    escortTurnSpring = 50.0F;
    escortTurnDamping = 10.0F;
    // weapon % 3 cycles the slots 0, 1, 2, and each slot's level is capped at kMaximumWeaponLevel
    // before it indexes the ID array.
    const uint32_t levels[3] = {primaryLevel, secondaryLevel, tertiaryLevel};
    for (uint32_t weapon = 0; weapon < kEscortWeapons; ++weapon) {
        const uint32_t slot = weapon % 3;
        Weapon& escortWeapon = escortWeapons[weapon];
        (void)escortWeapon.Initialize();
        escortWeapon.Activate();
        (void)escortWeapon.StartWeapon(WeaponIDs(properties, slot)[std::min(levels[slot], kMaximumWeaponLevel)],
            ProjectileOwner::Player, Emitter::EmitterAim::Straight, x, y, velocityX, velocityY, heading, height, x,
            y, velocityX, velocityY);
    }
}

// The escorts live until escortEnd, then spend the leave second with escortLeaveFraction going
// from 0 to 1. After escortLeaveEnd the mode switches off and returns before moving or firing.
void PlayerAircraft::UpdateEscortMode()
{
    const double now = Now();
    const double step = TimeStep();
    if (escortEnding) {
        if (now > escortLeaveEnd) {
            escortActive = false;
            return;
        }
        // Example: end 120, leave end 121, now 120.25 gives a fraction of 0.25.
        escortLeaveFraction = static_cast<float>((now - escortEnd) / (escortLeaveEnd - escortEnd));
    } else if (now > escortEnd) {
        escortEnding = true;
        escortLeaveFraction = 0.0F;
    }
    // The formation narrows when the plane rolls and shortens over a loop.
    FormationPoints(*this, escortSide * cosRoll, escortBack * cosPitch);
    // Example: a roll of 60 degrees gives cosRoll 0.5 and halves the side spacing. A pitch of 180
    // gives cosPitch -1, which moves the points in front of the plane.
    Follow(*this, step, escortTarget1X, escortTarget1Y, escort1X, escort1Y, escort1VelocityX, escort1VelocityY);
    Follow(*this, step, escortTarget2X, escortTarget2Y, escort2X, escort2Y, escort2VelocityX, escort2VelocityY);
    Turn(*this, step, escort1Heading, escort1TurnRate);
    Turn(*this, step, escort2Heading, escort2TurnRate);
    // Weapons 0 to 2 ride on escort 1 and the rest on escort 2. Each weapon gets its escort's
    // position and velocity both as the launch point and as the aim reference.
    for (uint32_t weapon = 0; weapon < kEscortWeapons; ++weapon) {
        const bool left = weapon < 3;
        const double ex = left ? escort1X : escort2X;
        const double ey = left ? escort1Y : escort2Y;
        const double evx = left ? escort1VelocityX : escort2VelocityX;
        const double evy = left ? escort1VelocityY : escort2VelocityY;
        Weapon& escortWeapon = escortWeapons[weapon];
        (void)escortWeapon.UpdateProperties(ex, ey, evx, evy, left ? escort1Heading : escort2Heading, height, ex, ey,
            evx, evy);
        escortWeapon.Update();
    }
}

void PlayerAircraft::EndEscortMode()
{
    // The escort mode ends only by its time.
}

// ---- Mecha ----

void PlayerAircraft::InitializeMechaMode(double duration)
{
    // Nothing guards against a second call. Each call restarts the timing and every tile.
    const double now = Now();
    mechaTransformTime = static_cast<float>(kMechaTransformTime);
    mechaActive = true;
    mechaTransforming = true;
    mechaLeaveScheduled = false;
    mechaBlend = 1.0F;
    mechaStart = static_cast<float>(now);
    mechaEnd = static_cast<float>(now + duration);
    // Example: a duration of 0.8 gives a form time of 0.4 each way, and 10 gives 0.5. Either way
    // the form window and the leave window never overlap.
    const double formTime = duration <= 2.0 * kMechaTransformTime ? duration / 2.0 : kMechaTransformTime;
    mechaFormEnd = static_cast<float>(mechaStart + formTime);
    mechaLeaveStart = static_cast<float>(mechaEnd - formTime);
    mechaImage = mechaAvailable ? images.mechaImage : images.normalImage;
    if (mechaImage != nullptr) {
        // Each tile covers a sixteenth of the image frame on each side, for example 8 units for a
        // 128-wide frame.
        tileWidth = static_cast<float>(mechaImage->frameWidth * 0.0625);
        tileHeight = static_cast<float>(mechaImage->frameHeight * 0.0625);
        mechaTexture = mechaImage->texture;
    } else {
        tileWidth = tileHeight = 4.0F;
        mechaTexture = 1;
    }
    tileUStep = tileVStep = 1.0F / kTileSide;
    // The leave start given here is the mode's end. It holds until UpdateMechaMode calls
    // ScheduleTileLeave.
    StartTiles(*this, now, now + duration);
    const SpriteImage* planeImage = PlaneImage(*this);
    // The weapons are scaled by the ratio of the mecha frame to the plane frame, for example 256 /
    // 64 = 4. It falls back to 1 when either image is missing or the plane frame has zero width.
    mechaScale = mechaImage != nullptr && planeImage != nullptr && planeImage->frameWidth != 0
        ? static_cast<float>(static_cast<double>(mechaImage->frameWidth) / planeImage->frameWidth)
        : 1.0F;
    SetWeaponScale(mechaScale);
}

// mechaBlend falls from 1 to 0 while the form builds, stays 0, then rises from 0 to 1 in the leave
// window. After the end only the tiles keep updating, until UpdateTiles reports none in play.
void PlayerAircraft::UpdateMechaMode()
{
    if (!mechaActive && !mechaTransforming)
        return;
    const double now = Now();
    if (now >= mechaEnd) {
        // The form is over (or a death fall ended it): the tiles fly off on the times they have.
        if (mechaActive) {
            // Reaching this branch with the leave not yet scheduled leaves each tile on the leave
            // start StartTiles gave it.
            mechaActive = false;
            mechaBlend = 1.0F;
            mechaLeaveScheduled = true;
            SetWeaponScale(1.0);
        }
    } else if (now < mechaLeaveStart) {
        // Example: start 10, form end 10.5, now 10.2 gives a blend of 0.6.
        mechaBlend = now < mechaFormEnd ? static_cast<float>(1.0 - (now - mechaStart) / (mechaFormEnd - mechaStart))
                                        : 0.0F;
    } else {
        // Example: leave start 19.5, end 20, now 19.75 gives a blend of 0.5. The first frame in
        // this window schedules the tiles to leave and resets the weapon scale, once only.
        mechaBlend = static_cast<float>((now - mechaLeaveStart) / (mechaEnd - mechaLeaveStart));
        if (!mechaLeaveScheduled) {
            ScheduleTileLeave(*this, now);
            mechaLeaveScheduled = true;
            SetWeaponScale(1.0);
        }
    }
    // The tiles step even after mechaActive is false. UpdateFlying keeps calling this method while
    // mechaTransforming stays true.
    mechaTransforming = UpdateTiles(*this, now, TimeStep());
}
