// Tentacles: start from the record, laying and turning the chain, damage, explosions, collisions and drawing.
#include "weapons/Tentacle.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/TentacleManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsField.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace weaponsservices;

namespace {

// Share of the braking angle by brakingMode 1 to 4 (0.5 is exactly the angle needed to stop from full speed).
constexpr double kBrakingShares[5] = {0.5, 0.5, 0.25, 0.1, 0.01};
// Drawn height assumed for a segment when no segment image was resolved.
constexpr double kDefaultSegmentHeight = 16.0;
// Tip radius used when the tip has no sprite.
constexpr double kDefaultTipRadius = 32.0;
// Bounds start at these far values so the min/max passes in LayChain shrink them onto the chain.
constexpr float kFarBound = 1e12f;

// Fails unless the record flag is exactly 1 and the sprite initializes. The sprite animates only
// when its image has more than one frame.
bool StartSprite(BaseSprite& sprite, uint32_t used, SpriteImage* image, double height)
{
    if (used != 1 || !sprite.Initialize(image, height, 0.0))
        return false;
    sprite.animating = image->lastFrame > image->firstFrame;
    return true;
}

} // namespace

// Both flags are cleared first, so a failed initialization leaves the tentacle unusable.
// StartTentacle reads tentacleManager, so this must succeed before it.
bool Tentacle::Initialize()
{
    initialized = false;
    active = false;
    tentacleManager = TentacleManager::tentacleManager;
    if (tentacleManager == nullptr || !tipTurret.Initialize())
        return false;
    initialized = true;
    return true;
}

// Caps the record's count at the segment array's capacity; every loop over segments uses this
// count.
uint32_t Tentacle::SegmentCount() const
{
    return std::min<uint32_t>(properties.segmentCount, kMaximumSegments);
}

bool Tentacle::StartTentacle(uint32_t tentacleResourceID, double x, double y, double newVelocityX,
    double newVelocityY, double newMountHeading, double newHeight, ProjectileOwner newOwner)
{
    LOG_FUNCTION();
    // The tentacle stays inactive in kEnded until the very end, so a failed record lookup returns
    // false and leaves it inactive.
    active = false;
    mountX = static_cast<float>(x);
    mountY = static_cast<float>(y);
    state = kEnded;
    mountHeading = static_cast<float>(newMountHeading);
    baseAngle = mountHeading;
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    height = static_cast<float>(newHeight);
    resourceID = tentacleResourceID;
    owner = newOwner;

    uint32_t index = 0;
    if (!weaponsreferences::LookUpRecord(tentacleManager, tentacleResourceID,
            "Could not get tentacle resource index from resource %lld.", &index))
        return LOG_FAILURE(false);
    const TentaclePropertiesResource* record = tentacleManager->GetRecord(index);
    const TentacleImages* images = tentacleManager->GetResolved(index);
    resourceIndex = index;
    properties = *record;
    baseImage = images->baseImage;
    segmentImage = images->segmentImage;
    tipImage = images->tipImage;
    hasBaseSprite = StartSprite(baseSprite, properties.baseImageUsed, baseImage, height);
    hasSegmentSprite = StartSprite(segmentSprite, properties.segmentImageUsed, segmentImage, height);
    hasTipSprite = StartSprite(tipSprite, properties.tipImageUsed, tipImage, height);
    // The tip radius is half the scaled frame's diagonal. Example: half sizes 24 and 32 give 40.
    tipRadius = hasTipSprite ? static_cast<float>(std::hypot(tipImage->halfScaledFrameWidth, tipImage->halfScaledFrameHeight))
                             : static_cast<float>(kDefaultTipRadius);

    for (TentacleSegment& segment : segments)
        segment = TentacleSegment {};
    const double drawnHeight = segmentImage != nullptr ? segmentImage->scaledFrameHeight : kDefaultSegmentHeight;
    // Length is the drawn height minus both trims. circleOffset places each segment's circle
    // centre half the drawn height along, less the start trim. Example: height 16 with trims 2 and
    // 2 gives length 12 and offset 6.
    segmentLength = static_cast<float>(drawnHeight - properties.segmentStartTrim - properties.segmentEndTrim);
    circleOffset = static_cast<float>(drawnHeight * 0.5 - properties.segmentStartTrim);
    collisionRadius = properties.collisionRadius;
    collisionRadiusSquared = collisionRadius * collisionRadius;

    const double mountSin = std::sin(baseAngle);
    const double mountCos = std::cos(baseAngle);
    // The base offset turns with the mount heading: offsetX along (cos, -sin), the heading's
    // right, and offsetY along (sin, cos), the heading itself. At heading 0 the base is mount +
    // (offsetX, offsetY).
    baseX = static_cast<float>(mountX + properties.baseOffsetX * mountCos + properties.baseOffsetY * mountSin);
    baseY = static_cast<float>(mountY - properties.baseOffsetX * mountSin + properties.baseOffsetY * mountCos);

    const uint32_t n = SegmentCount();
    // Braking modes above 4 use mode 4's share.
    const double share = kBrakingShares[std::min<uint32_t>(properties.brakingMode, 4)];
    for (uint32_t i = 0; i < n; ++i) {
        TentacleSegment& segment = segments[i];
        // t runs from 0 at the base to 1 at the tip, so each segment's limits blend between the
        // base and tip values. Example: n = 5, i = 2 gives t = 0.5, midway. A single segment takes
        // the base values.
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        const auto along = [t](float base, float tip) { return base + (tip - base) * t; };
        segment.used = true;
        segment.angle = baseAngle;
        segment.length = segmentLength;
        segment.height = height;
        // The bend limit comes from the record only when limitBend is 1; LayChain clamps bends
        // only in that case.
        segment.maxBend = properties.limitBend == 1
            ? static_cast<float>(along(properties.baseMaxBend, properties.tipMaxBend) * kDegreesToRadians)
            : static_cast<float>(kPi);
        segment.maxTurnRate = static_cast<float>(along(properties.baseTurnRate, properties.tipTurnRate) * kDegreesToRadians);
        segment.turnAcceleration = static_cast<float>(
            along(properties.baseTurnAcceleration, properties.tipTurnAcceleration) * kDegreesToRadians);
        // Without acceleration a segment never turns: no braking angle instead of 0 / 0.
        segment.timeToFullSpeed = segment.turnAcceleration > 0.0f ? segment.maxTurnRate / segment.turnAcceleration : 0.0f;
        // Braking angle = share × acceleration × T², where T = maxTurnRate / acceleration.
        // Example: 90°/s and 180°/s² give T = 0.5 s; share 0.5 then gives 0.5 × 180 × 0.25 = 22.5°
        // (stored in radians).
        segment.brakingAngle = static_cast<float>(
            segment.timeToFullSpeed * segment.turnAcceleration * share * segment.timeToFullSpeed);
    }
    // The chain is laid straight without turning to fix the joints, circles and tip, so the turret
    // below can start at the tip's turret point.
    LayChain(false, 0.0);
    PlaceTip();
    boundsMinX = boundsMaxX = boundsMinY = boundsMaxY = 0.0f;
    boundsCentreX = boundsCentreY = boundsRadius = boundsRadiusSquared = 0.0f;

    // The tip turret starts at turretX/Y from PlaceTip, with the base angle for both headings. Its
    // start result is ignored, and it is activated either way.
    if (properties.turretUsed == 1 && properties.turretID != kNone) {
        (void)tipTurret.StartTurret(properties.turretID, turretX, turretY, velocityX, velocityY, baseAngle, baseAngle,
            height, owner);
        tipTurret.Activate();
        hasTurret = true;
    } else {
        // Without a turret, one still running from an earlier start is stopped.
        if (tipTurret.active)
            tipTurret.state = Turret::kNotStarted;
        hasTurret = false;
    }
    targetX = targetY = targetVelocityX = targetVelocityY = 0.0f;
    health = maxHealth = properties.health;
    // A tentacle without positive health (zero or NaN) is marked unregistered, so RegisterBounds
    // never adds it to the field.
    unregistered = !(health > 0.0f);
    particleAccumulator = 0.0f;
    solidToShip = properties.solidToShip == 1;
    active = true;
    LOG_RETURN(true);
}

// Walks from base to tip, placing each joint at the end of the previous segment, so turning
// segment i moves every joint after it. With turnSegments false it only lays positions; with true
// it also turns segments by dt and grows the bounds.
void Tentacle::LayChain(bool turnSegments, double dt)
{
    const uint32_t n = SegmentCount();
    for (uint32_t i = 0; i < n; ++i) {
        TentacleSegment& segment = segments[i];
        // The first segment aims only when firstSegmentAims is 1; otherwise it keeps the angle the
        // host gives it through UpdateProperties.
        if (turnSegments && (i > 0 || properties.firstSegmentAims == 1)) {
            // The bearing is taken from the joint as it stands before this frame's re-laying.
            const double bearing = kPi / 2.0 - std::atan2(targetY - segment.y, targetX - segment.x);
            const double difference = FoldAngle(bearing - segment.angle);
            const double desired = DesiredTurnSpeed(difference, segment.maxTurnRate, segment.brakingAngle);
            // Turn speed is adjusted with an allowance of turnAcceleration·dt, and the angle then
            // advances by turnSpeed·dt and is wrapped.
            segment.turnSpeed = static_cast<float>(
                ApproachTurnSpeed(segment.turnSpeed, desired, segment.turnAcceleration * dt));
            segment.angle = static_cast<float>(WrapAngle(segment.angle + segment.turnSpeed * dt));
        }
        // The bend limit is checked against the previous segment's angle, which is already final
        // for this frame, so clamps carry down the chain.
        if (turnSegments && i > 0 && properties.limitBend == 1) {
            const double previousAngle = segments[i - 1].angle;
            const double relative = FoldAngle(segment.angle - previousAngle);
            if (relative > segment.maxBend)
                segment.angle = static_cast<float>(WrapAngle(previousAngle + segment.maxBend));
            else if (relative < -segment.maxBend)
                segment.angle = static_cast<float>(WrapAngle(previousAngle - segment.maxBend));
        }
        if (i == 0) {
            segment.x = baseX;
            segment.y = baseY;
        } else {
            const TentacleSegment& previous = segments[i - 1];
            segment.x = static_cast<float>(previous.x + previous.length * Trigonometry::Sin(previous.angle));
            segment.y = static_cast<float>(previous.y + previous.length * Trigonometry::Cos(previous.angle));
        }
        segment.circleX = static_cast<float>(segment.x + circleOffset * Trigonometry::Sin(segment.angle));
        segment.circleY = static_cast<float>(segment.y + circleOffset * Trigonometry::Cos(segment.angle));
        // Bounds grow only on the turning pass; Update primes them with kFarBound beforehand.
        if (turnSegments) {
            boundsMinX = std::min(boundsMinX, segment.x);
            boundsMaxX = std::max(boundsMaxX, segment.x);
            boundsMinY = std::min(boundsMinY, segment.y);
            boundsMaxY = std::max(boundsMaxY, segment.y);
        }
    }
}

// The tip is the far end of the last segment. The turret point is offset from it by the tip
// heading, in the same way the base offset uses the mount heading. With no segments, the tip stays
// where it was.
void Tentacle::PlaceTip()
{
    const uint32_t n = SegmentCount();
    if (n == 0)
        return;
    const TentacleSegment& last = segments[n - 1];
    tipX = last.x + last.length * Trigonometry::Sin(last.angle);
    tipY = last.y + last.length * Trigonometry::Cos(last.angle);
    tipHeading = last.angle;
    const double tipSin = std::sin(tipHeading);
    const double tipCos = std::cos(tipHeading);
    turretX = static_cast<float>(tipX + properties.turretOffsetX * tipCos + properties.turretOffsetY * tipSin);
    turretY = static_cast<float>(tipY - properties.turretOffsetX * tipSin + properties.turretOffsetY * tipCos);
}

bool Tentacle::UpdateProperties(double x, double y, double newVelocityX, double newVelocityY, double newMountHeading,
    double newHeight)
{
    if (!active)
        return false;
    // Only segment 0 receives the host's change of heading.
    const float delta = static_cast<float>(newMountHeading) - mountHeading;
    mountX = static_cast<float>(x);
    mountY = static_cast<float>(y);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    mountHeading = static_cast<float>(newMountHeading);
    baseAngle = mountHeading;
    height = static_cast<float>(newHeight);
    // Only the first segment turns with the host; the others keep their absolute angles.
    segments[0].angle += delta;
    // The chain is re-laid from the moved base without turning, then the tip turret is carried to
    // the new turret point and tip heading.
    ComputeProperties();
    tipTurret.UpdateProperties(turretX, turretY, velocityX, velocityY, tipHeading, height);
    return true;
}

void Tentacle::ComputeProperties()
{
    const uint32_t n = SegmentCount();
    if (!active || n < 1)
        return;
    const double mountSin = std::sin(baseAngle);
    const double mountCos = std::cos(baseAngle);
    baseX = static_cast<float>(mountX + properties.baseOffsetX * mountCos + properties.baseOffsetY * mountSin);
    baseY = static_cast<float>(mountY - properties.baseOffsetX * mountSin + properties.baseOffsetY * mountCos);
    LayChain(false, 0.0);
    PlaceTip();
}

// The tentacle registers as one large unit, using the low 16 bits of collisionID.
void Tentacle::RegisterBounds() const
{
    if (!unregistered && WeaponsField::installed != nullptr)
        WeaponsField::installed->AddLargeUnit(boundsCentreX, boundsCentreY, boundsRadius,
            static_cast<uint16_t>(collisionID & 0xFFFF), WeaponsField::kTentacleFlag);
}

void Tentacle::Update()
{
    if (!initialized || !active)
        return;
    // While enemy units are frozen, nothing moves, but a tentacle in a live state keeps
    // registering last frame's bounds so shots can still find it.
    if (enemyUnitsFrozen) {
        if (state >= kActive && state <= kHolding)
            RegisterBounds();
        return;
    }
    // A tentacle ended by Destroy goes inactive on its next update.
    if (state == kEnded) {
        active = false;
        return;
    }
    if (state < kActive || state > kHolding)
        return;
    const double dt = TimeStep();
    // Bounds are reset to empty, grown over the joints and tip, then padded by circleOffset. The
    // radius is half the larger side plus four collision radii. Example: a 100 × 60 box with
    // radius 8 gives 50 + 32 = 82.
    boundsMinX = boundsMinY = kFarBound;
    boundsMaxX = boundsMaxY = -kFarBound;
    LayChain(true, dt);
    boundsMinX = std::min(boundsMinX, static_cast<float>(tipX)) - circleOffset;
    boundsMaxX = std::max(boundsMaxX, static_cast<float>(tipX)) + circleOffset;
    boundsMinY = std::min(boundsMinY, static_cast<float>(tipY)) - circleOffset;
    boundsMaxY = std::max(boundsMaxY, static_cast<float>(tipY)) + circleOffset;
    boundsCentreX = (boundsMinX + boundsMaxX) * 0.5f;
    boundsCentreY = (boundsMinY + boundsMaxY) * 0.5f;
    boundsRadius = std::max(boundsMaxX - boundsMinX, boundsMaxY - boundsMinY) * 0.5f + collisionRadius * 4.0f;
    boundsRadiusSquared = boundsRadius * boundsRadius;
    RegisterBounds();

    if (hasBaseSprite) {
        baseSprite.x = baseX;
        baseSprite.y = baseY;
        baseSprite.angle = baseAngle;
        baseSprite.Update();
    }
    if (hasSegmentSprite)
        segmentSprite.Update();
    if (hasTipSprite) {
        tipSprite.x = tipX;
        tipSprite.y = tipY;
        tipSprite.angle = tipHeading;
        tipSprite.Update();
    }
    // The tip turret is given the target and updated only while the tentacle is not holding.
    if (properties.turretUsed == 1 && state != kHolding) {
        tipTurret.targetX = targetX;
        tipTurret.targetY = targetY;
        tipTurret.targetVelocityX = targetVelocityX;
        tipTurret.targetVelocityY = targetVelocityY;
        tipTurret.Update();
    }
    // Damage particles accumulate at rate·dt; the whole part is emitted as a cluster at each
    // damaged segment and the fraction carries over. Example: 3/s over 0.5 s gives 1.5, so one
    // particle per damaged segment, with 0.5 kept.
    if (properties.damageParticleUsed == 1 && health < maxHealth) {
        particleAccumulator = static_cast<float>(particleAccumulator + properties.damageParticleRate * dt);
        const uint32_t count = particleAccumulator > 0.0f ? static_cast<uint32_t>(particleAccumulator) : 0;
        if (count > 0) {
            for (uint32_t i = 0; i < SegmentCount(); ++i) {
                if (segments[i].damaged)
                    StartParticleCluster(properties.damageParticleIndex, count, segments[i].circleX,
                        segments[i].circleY, velocityX, velocityY);
            }
            particleAccumulator -= static_cast<float>(count);
        }
    }
}

// Activate and Damage differ only in the state they set; both re-activate the tip turret.
void Tentacle::Activate()
{
    if (!active)
        return;
    state = kActive;
    if (properties.turretUsed == 1)
        tipTurret.Activate();
}

void Tentacle::Damage()
{
    if (!active)
        return;
    state = kDamaged;
    if (properties.turretUsed == 1)
        tipTurret.Activate();
}

// Returns true only when this hit destroyed the tentacle. The impact sound plays only alongside
// the impact explosion.
bool Tentacle::DamageTentacle(double damage, double x, double y)
{
    if (!active || (state != kActive && state != kDamaged && state != kHolding))
        return false;
    health = static_cast<float>(health - damage);
    if (health > 0.0f) {
        state = kDamaged;
        if (properties.impactExplosionUsed == 1) {
            StartExplosion(properties.impactExplosionIndex, segmentImage, x, y, height, velocityX, velocityY);
            if (properties.impactSoundUsed == 1)
                PlayLocalizedSound(properties.impactSoundIndex, x, y);
        }
        DetermineDamagedSegments(x, y);
        return false;
    }
    Destroy();
    return true;
}

void Tentacle::DetermineDamagedSegments(double x, double y)
{
    const uint32_t n = SegmentCount();
    if (n == 0 || !(maxHealth > 0.0f))
        return;
    // The target share of damaged segments grows with lost health, reaching a third at zero
    // health. Example: n = 9, maxHealth 100, health 40 gives 9/3 × 60/100 = 1.8, so 1.
    const int32_t wanted = static_cast<int32_t>(n / 3.0 * (maxHealth - health) / maxHealth);
    int32_t have = 0;
    for (uint32_t i = 0; i < n; ++i)
        have += segments[i].used && segments[i].damaged ? 1 : 0;
    if (wanted <= have)
        return;
    const int32_t missing = wanted - have;
    int32_t count = 0;
    double best = 1e12;
    int32_t nearest = -1;
    // The first new damaged segment is the undamaged one whose circle is nearest the hit.
    for (uint32_t i = 0; i < n; ++i) {
        if (!segments[i].used || segments[i].damaged)
            continue;
        const double dx = segments[i].circleX - x;
        const double dy = segments[i].circleY - y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            nearest = static_cast<int32_t>(i);
        }
    }
    if (nearest >= 0) {
        segments[nearest].damaged = true;
        ++count;
        if (missing <= 1)
            return;
    }
    const int32_t m = static_cast<int16_t>(n);
    // Any further segments are drawn at random, with up to 100 draws to find an undamaged one.
    // After that many draws, the last index is marked whatever it held.
    while (count < missing) {
        int32_t drawn = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const uint32_t r = RandomNumber::Crank();
            // The random word is mapped onto a segment index; % m keeps it below m.
            drawn = static_cast<int16_t>(static_cast<int32_t>(m * RandomNumber::kFractionScale * r)) % m;
            if (!segments[drawn].damaged)
                break;
        }
        segments[drawn].damaged = true;
        ++count;
    }
}

// One death explosion starts at each segment circle, at that segment's own height or at a common
// height.
void Tentacle::StartSegmentExplosions(double explosionHeight, bool segmentHeights) const
{
    for (uint32_t i = 0; i < SegmentCount(); ++i)
        StartExplosion(properties.deathExplosionIndex, segmentImage, segments[i].circleX, segments[i].circleY,
            segmentHeights ? segments[i].height : explosionHeight, velocityX, velocityY);
}

// Destroy stops the tip turret and sets kEnded, so the next Update deactivates the tentacle.
// Explosions start at the mount and then at every segment.
void Tentacle::Destroy()
{
    if (!active)
        return;
    state = kEnded;
    if (properties.turretUsed == 1 && tipTurret.active)
        tipTurret.state = Turret::kNotStarted;
    if (properties.deathExplosionUsed == 1) {
        StartExplosion(properties.deathExplosionIndex, baseImage, mountX, mountY, height, velocityX, velocityY);
        StartSegmentExplosions(height, true);
    }
    if (properties.deathSoundUsed == 1)
        PlayLocalizedSound(properties.deathSoundIndex, mountX, mountY);
}

// Starts segment explosions at the tentacle's height without one at the mount, and leaves the
// state unchanged.
void Tentacle::StartDeathExplosion() const
{
    if (properties.deathExplosionUsed == 0)
        return;
    StartSegmentExplosions(height, false);
    if (properties.deathSoundUsed != 0)
        PlayLocalizedSound(properties.deathSoundIndex, mountX, mountY);
}

void Tentacle::StartImpactExplosion(double x, double y) const
{
    if (properties.impactExplosionUsed == 0)
        return;
    StartExplosion(properties.impactExplosionIndex, segmentImage, x, y, height, velocityX, velocityY);
    if (properties.impactSoundUsed != 0)
        PlayLocalizedSound(properties.impactSoundIndex, x, y);
}

// A point hits when it lies within collisionRadius of the tip or of any segment circle, tested tip
// first; the hit reports that circle's centre.
bool Tentacle::IsColliding(double x, double y, double* hitX, double* hitY) const
{
    if (!active || (state != kActive && state != kDamaged && state != kHolding))
        return false;
    const auto test = [&](double cx, double cy) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > collisionRadiusSquared)
            return false;
        if (hitX != nullptr)
            *hitX = cx;
        if (hitY != nullptr)
            *hitY = cy;
        return true;
    };
    if (test(tipX, tipY))
        return true;
    for (uint32_t i = 0; i < SegmentCount(); ++i) {
        if (test(segments[i].circleX, segments[i].circleY))
            return true;
    }
    return false;
}

// The circle that was hit is found by exact coordinate equality with the centre IsColliding
// reported. The normal is perpendicular to that segment's angle, on the point's side. Example:
// reference 0 with the point at +x gives d = π/2 ≥ 0, so the normal is π/2.
bool Tentacle::IsShipColliding(double x, double y, double unused, double* contactX, double* contactY,
    double* normalAngle) const
{
    (void)unused;
    double centreX = 0.0;
    double centreY = 0.0;
    if (!IsColliding(x, y, &centreX, &centreY))
        return false;
    double reference = tipHeading;
    if (centreX != tipX || centreY != tipY) {
        for (uint32_t i = 0; i < SegmentCount(); ++i) {
            if (segments[i].circleX == centreX && segments[i].circleY == centreY) {
                reference = segments[i].angle;
                break;
            }
        }
    }
    if (contactX != nullptr)
        *contactX = centreX;
    if (contactY != nullptr)
        *contactY = centreY;
    if (normalAngle != nullptr) {
        const double d = FoldAngle(kPi / 2.0 - std::atan2(y - centreY, x - centreX) - reference);
        *normalAngle = d >= 0.0 ? reference + kPi / 2.0 : reference - kPi / 2.0;
    }
    return true;
}

// An index beyond the segment count yields 0.
double Tentacle::GetCollisionCircleX(uint32_t segment) const
{
    return segment < SegmentCount() ? segments[segment].circleX : 0.0;
}

double Tentacle::GetCollisionCircleY(uint32_t segment) const
{
    return segment < SegmentCount() ? segments[segment].circleY : 0.0;
}

// The body pass draws the base, one copy of the segment sprite per circle, the tip and the turret.
// The shadow pass shifts each piece by its height, +x and -y.
void Tentacle::DrawWith(bool shadow, bool transformed, PlayFieldTransform transform, double strength) const
{
    if (!active)
        return;
    if (!shadow) {
        if (state < kActive || state > kHolding)
            return;
        const auto draw = [&](const BaseSprite& sprite) {
            if (transformed)
                sprite.Draw(transform, strength);
            else
                sprite.Draw();
        };
        if (hasBaseSprite)
            draw(baseSprite);
        if (hasSegmentSprite) {
            // A local copy carries each segment's placement, so the const member sprite is never
            // moved.
            BaseSprite placed = segmentSprite;
            for (uint32_t i = 0; i < SegmentCount(); ++i) {
                placed.x = segments[i].circleX;
                placed.y = segments[i].circleY;
                placed.angle = segments[i].angle;
                draw(placed);
            }
        }
        if (hasTipSprite)
            draw(tipSprite);
        if (hasTurret) {
            if (transformed)
                tipTurret.Draw(transform, strength);
            else
                tipTurret.Draw();
        }
        return;
    }
    if (state != kActive && state != kDamaged && state != kHolding)
        return;
    const double shadowStrength = transformed ? strength : 0.5;
    if (hasBaseSprite && baseImage != nullptr) {
        BaseSprite placed = baseSprite;
        placed.x = baseX + height;
        placed.y = baseY - height;
        placed.Draw(PlayFieldTransform::Shadow, shadowStrength);
    }
    if (hasSegmentSprite && segmentImage != nullptr) {
        BaseSprite placed = segmentSprite;
        for (uint32_t i = 0; i < SegmentCount(); ++i) {
            const double h = segments[i].height;
            placed.x = segments[i].circleX + h;
            placed.y = segments[i].circleY - h;
            // A negative segment height keeps the copied sprite's altitude; a height of exactly 0
            // draws the shadow flat.
            if (h >= 0.0) {
                placed.altitude = h;
                placed.fallSpeed = 0.0;
                placed.flat = h == 0.0;
            }
            placed.falling = false;
            placed.angle = segments[i].angle;
            placed.Draw(PlayFieldTransform::Shadow, shadowStrength);
        }
    }
    if (hasTipSprite && tipImage != nullptr) {
        // A transformed tip shadow uses the sprite's own shadow at the given strength; otherwise
        // the shadow is placed by hand at 0.5.
        if (transformed) {
            tipSprite.DrawShadow(strength);
        } else {
            BaseSprite placed = tipSprite;
            placed.x = tipX + height;
            placed.y = tipY - height;
            placed.Draw(PlayFieldTransform::Shadow, 0.5);
        }
    }
}

void Tentacle::Draw() const
{
    DrawWith(false, false, PlayFieldTransform::Plain, 1.0);
}

void Tentacle::Draw(PlayFieldTransform transform, double strength) const
{
    DrawWith(false, true, transform, strength);
}

void Tentacle::DrawShadow() const
{
    DrawWith(true, false, PlayFieldTransform::Plain, 1.0);
}

void Tentacle::DrawShadow(double strength) const
{
    DrawWith(true, true, PlayFieldTransform::Shadow, strength);
}
