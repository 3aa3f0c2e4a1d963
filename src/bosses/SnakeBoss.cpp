// A snake boss's start: the record copied in, its sprites, health per part, turret and tentacle slots with their
// thresholds, launch schedule, rates, target numbering and name, and the body laid out straight.
#include "bosses/SnakeBoss.h"

#include "audio/SoundEffects.h"
#include "bosses/SnakeBossManager.h"
#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyFlyerRules.h"
#include "foundation/RandomNumber.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

using weaponsservices::kDegreesToRadians;
using weaponsservices::kNone;
using Record = SnakeBossPropertiesResource;

float PartLength(bool ready, const SpriteImage* image)
{
    // A part's length is its scaled frame height; an unready sprite or a missing image counts as
    // 0, so that part takes no room in the layout.
    return ready && image != nullptr ? static_cast<float>(image->scaledFrameHeight) : 0.0f;
}

// A text field without its surrounding blanks, never read past its end.
void Trimmed(const char* field, size_t size, const char** begin, size_t* length)
{
    // Only spaces are trimmed. A field made only of blanks gives length 0, and "  Viper " gives
    // "Viper" with length 5.
    size_t end = strnlen(field, size);
    size_t start = 0;
    while (start < end && field[start] == ' ')
        ++start;
    while (end > start && field[end - 1] == ' ')
        --end;
    *begin = field + start;
    *length = end - start;
}

// The reach of a part's circles from its centre, and whether none of them carries the explosion.
template <typename Circles>
void CircleReach(const Circles& circles, float* reach, bool* atCentre)
{
    *reach = 0.0f;
    *atCentre = true;
    // The reach is the farthest circle edge from the centre: a circle at (3, 4) with radius 2
    // reaches 7. With no circles the reach is 0 and the explosion stays at the centre.
    const uint32_t count = std::min(circles.count, Circles::kMostCounted);
    for (uint32_t i = 0; i < count; ++i) {
        *reach = std::max(*reach, static_cast<float>(std::hypot(circles.x[i], circles.y[i]) + circles.radius[i]));
        if (circles.explode[i] == 1)
            *atCentre = false;
    }
}

} // namespace

bool SnakeBoss::Initialize()
{
    // initialized is cleared first and set only after every turret and tentacle slot has been
    // reset.
    initialized = false;
    active = false;
    for (SnakeBossUnit* part : {&head, &tail}) {
        for (Turret& turret : part->turrets)
            (void)turret.Initialize();
        std::fill(std::begin(part->turretPresent), std::end(part->turretPresent), false);
        part->turretsAwake = false;
    }
    for (SnakeBossUnit& unit : units) {
        for (Turret& turret : unit.turrets)
            (void)turret.Initialize();
        std::fill(std::begin(unit.turretPresent), std::end(unit.turretPresent), false);
        unit.turretsAwake = false;
    }
    for (uint32_t k = 0; k < kSlots; ++k) {
        for (uint32_t side = 0; side < 2; ++side) {
            Tentacle& tentacle = side == 0 ? headTentacles[k] : tailTentacles[k];
            (void)tentacle.Initialize();
            tentaclePresent[side][k] = false;
            // Each tentacle gets its own collision number: slot 2, tail side (1), k 3 gives
            // kTentacleNumbers + 32 + 4 + 3 = kTentacleNumbers + 39.
            tentacle.collisionID = kTentacleNumbers + slotIndex * 16u + side * 4u + k;
        }
    }
    tentaclesAwake[0] = tentaclesAwake[1] = false;
    // Hits stay blocked until the tentacle pass clears this flag.
    hitBlocked = true;
    initialized = true;
    return true;
}

bool SnakeBoss::StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* sheets, double atX,
    double atY, double startHeading)
{
    active = true;
    images = sheets;
    x = atX;
    y = atY;
    boundsCentreX = static_cast<float>(atX);
    boundsCentreY = static_cast<float>(atY);
    speed = 0.0f;
    heading = static_cast<float>(startHeading);
    (void)ReloadSnakeBossProperties(record);
    Activate();
    // The start distortion is given pointers to active, x and y rather than their values.
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(properties.startDistortion, x, y, false, &active, &x,
            &y);
    return true;
}

void SnakeBoss::BeginEmergence()
{
    // Emergence starts the shake at full strength from now; ReloadSnakeBossProperties sets the
    // opposite, already emerged.
    emerged = false;
    emergeStartTime = static_cast<float>(weaponsservices::Now());
    shakeFraction = 1.0f;
    shakeOffsetX = shakeOffsetY = 0.0f;
}

void SnakeBoss::ResolveSprite(BaseSprite& sprite, bool& ready, uint32_t used, SpriteImage* image)
{
    // A sprite is ready only when its record flag is 1, the image exists and the sprite
    // initialises. It animates only when the image has more than one frame.
    ready = used == 1 && image != nullptr && sprite.Initialize(image, flightHeight, 0.0);
    if (ready)
        sprite.animating = image->lastFrame > image->firstFrame;
}

bool SnakeBoss::ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    properties = *record;
    // The record's own clamps hold for what the store read; a copy handed in from elsewhere is held to them too.
    properties.unitCount = std::min(properties.unitCount, kMostUnits);
    flightHeight = effectHeight = properties.height;
    static const SnakeBossImages kNoImages {};
    // Missing sheets are treated as an empty set, so each ResolveSprite sees no image and leaves
    // its sprite unready.
    const SnakeBossImages& sheets = images != nullptr ? *images : kNoImages;
    ResolveSprite(headSprite, headSpriteReady, properties.headImageOn, sheets.head);
    ResolveSprite(tailSprite, tailSpriteReady, properties.tailImageOn, sheets.tail);
    ResolveSprite(unitSprite, unitSpriteReady, properties.unitImageOn, sheets.unit);
    const uint32_t n = UnitCount();
    // Only drawable parts count. With head and tail ready and 6 units drawn, partCount is 8.
    partCount = static_cast<uint16_t>((headSpriteReady ? 1 : 0) + (unitSpriteReady ? n : 0) + (tailSpriteReady ? 1 : 0));

    const double drawn = RandomNumber::Range(properties.healthMin, properties.healthMax);
    health = healthAtStart = static_cast<float>(weaponsservices::DamageForDifficulty(drawn));
    // Health is shared equally: 800 over 8 parts gives 100 each. With no drawable parts the
    // division is skipped.
    partHealth = partCount != 0 ? health / partCount : health;
    head.alive = headSpriteReady;
    head.health = headSpriteReady ? partHealth : 0.0f;
    tail.alive = tailSpriteReady;
    tail.health = tailSpriteReady ? partHealth : 0.0f;

    smokeAccumulator = 0.0f;
    damageParticleCount = 0;
    // The damage particle list keeps only the indices that are not kNone, in record order, packed
    // to the front.
    for (uint32_t p = 0; p < Record::kParticles; ++p) {
        if (properties.damageParticleIndex[p] != kNone)
            damageParticleList[damageParticleCount++] = properties.damageParticleIndex[p];
    }
    for (SnakeBossUnit* part : {&head, &tail}) {
        part->smoking = false;
        part->smokeParticle = kNone;
        part->smokeX = part->smokeY = 0.0;
    }
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);

    turnRateFallback = 0.0f;
    CircleReach(properties.headCircle, &headRadius, &headExplodeAtCentre);
    CircleReach(properties.unitCircle, &unitRadius, &unitExplodeAtCentre);
    CircleReach(properties.tailCircle, &tailRadius, &tailExplodeAtCentre);
    targetX = targetY = 0.0f;
    turnRate = 0.0f;
    bearingPointX = bearingPointY = 0.0f;
    desiredHeading = 0.0f;
    // The speed is drawn here because the turret and tentacle starts below use it for their
    // velocities.
    ComputeMotionParameters();

    // The slots take the places the body held before this layout; the first frame's placement moves them on.
    StartTurretGroup(PartKind::Head, head, true);
    // Place mode rotates each slot's record offset about the boss position and heading, then moves
    // it to the part's frame.
    StartTurretGroup(PartKind::Tail, tail, true);
    for (uint32_t u = 0; u < n; ++u)
        StartTurretGroup(PartKind::Unit, units[u], true);
    StartTentacleGroup(0, true);
    StartTentacleGroup(1, true);
    // Thresholds run head, units, tail, and each group restarts its own running total from 0.
    SetThresholds(PartKind::Head, head);
    for (uint32_t u = 0; u < n; ++u)
        SetThresholds(PartKind::Unit, units[u]);
    SetThresholds(PartKind::Tail, tail);
    // Slots without a started tentacle count as already destroyed, so they never block hits.
    for (uint32_t side = 0; side < 2; ++side) {
        for (uint32_t k = 0; k < kSlots; ++k)
            tentacleDestroyed[side][k] = !tentaclePresent[side][k];
    }

    const double now = weaponsservices::Now();
    const double interval = properties.launchInterval;
    // The warning lasts a tenth of the interval. The first warning falls between one and two
    // intervals from now: with interval 10 and fraction 0.3, the warning is at now+13 and the
    // launch at now+14.
    launchWarnDuration = static_cast<float>(0.1 * interval);
    for (uint32_t l = 0; l < Record::kLaunchers; ++l) {
        if (properties.launchUsed[l] == 1) {
            launchWarnTime[l] = static_cast<float>(now + interval + interval * RandomNumber::Fraction());
            launchTime[l] = launchWarnTime[l] + launchWarnDuration;
            const EnemyAircraftManager* aircraft = EnemyAircraftManager::enemyAircraftManager;
            if (aircraft != nullptr && aircraft->GetRecord(properties.launchAircraftIndex[l]) != nullptr)
                launchImage[l] = aircraft->GetImages(properties.launchAircraftIndex[l]).normal;
        } else {
            launchWarnTime[l] = launchTime[l] = 0.0f;
            launchImage[l] = nullptr;
        }
        // Launch points are placed for every launcher, used or not, by rotating the record offset
        // by the start heading, the same rotation as TurnedPoint.
        launchPointX[l] = static_cast<float>(x + headingCos * properties.launchX[l] + headingSin * properties.launchY[l]);
        launchPointY[l] = static_cast<float>(y - headingSin * properties.launchX[l] + headingCos * properties.launchY[l]);
        launchPointAngle[l] = static_cast<float>(properties.launchAngle[l] * kDegreesToRadians + heading);
        launchFraction[l] = 1.0f;
    }

    // The body is laid out straight behind (x, y) along the start heading, after the slots were
    // started above.
    LayOutBody();

    smokeRate = static_cast<float>(weaponsservices::RateForGraphicalComplexity(properties.damageParticleRate));
    const auto awareness = static_cast<float>(enemyflyer::DistanceForDifficulty(properties.awarenessDistance));
    awarenessSquared = awareness * awareness;
    turnRateMinRad = static_cast<float>(weaponsservices::AngularRateForDifficulty(properties.turnRateMin) * kDegreesToRadians);
    turnRateMaxRad = static_cast<float>(weaponsservices::AngularRateForDifficulty(properties.turnRateMax) * kDegreesToRadians);
    turnAccelRad = static_cast<float>(weaponsservices::AngularRateForDifficulty(properties.turnAccelMax) * kDegreesToRadians);
    // Without acceleration the ramp has no length: the turn then runs at full rate right up to its end.
    turnRampAngle = turnAccelRad > 0.0f
        ? (turnRateMaxRad / turnAccelRad) * (turnRateMaxRad / turnAccelRad) * properties.turnAccelMax * 0.008726646f
        : 0.0f;
    turnRate = turnRateTarget = 0.0f;

    emerged = true;
    emergeStartTime = static_cast<float>(now);
    shakeFraction = shakeOffsetX = shakeOffsetY = 0.0f;

    // With n units, units are numbered 1..n, the tail n+1, head tentacles n+2..n+5 and tail
    // tentacles n+6..n+9, for a count of n+10. With 6 units the count is 16.
    targetCount = static_cast<uint16_t>(n + 10);
    targetFirstUnit = 1;
    targetTail = static_cast<uint16_t>(n + 1);
    targetFirstHeadTentacle = static_cast<uint16_t>(n + 2);
    targetFirstTailTentacle = static_cast<uint16_t>(n + 6);

    const char* first = nullptr;
    const char* second = nullptr;
    size_t firstLength = 0;
    size_t secondLength = 0;
    Trimmed(properties.nameFirst, sizeof(properties.nameFirst), &first, &firstLength);
    Trimmed(properties.nameSecond, sizeof(properties.nameSecond), &second, &secondLength);
    // The buffer is zero-filled and filled to at most sizeof(name)-1, so it always stays
    // terminated.
    char joined[sizeof(name)] = {};
    size_t used = std::min(firstLength, sizeof(name) - 1);
    memcpy(joined, first, used);
    // One space joins the two names only when both are present, so "Iron" and "Coil" give "Iron
    // Coil". A second name alone gets no leading space and is truncated to the room left.
    if (secondLength > 0) {
        if (firstLength > 0 && used < sizeof(name) - 1)
            joined[used++] = ' ';
        const size_t take = std::min(secondLength, sizeof(name) - 1 - used);
        memcpy(joined + used, second, take);
        used += take;
    }
    memcpy(name, joined, sizeof(name));
    hasName = used > 0;

    pilot.Initialize(properties.pilot);
    // A sound whose index is kNone is switched off. The start sound also needs a non-zero level
    // phase and a sound system.
    if (properties.finalExplosionSoundIndex == kNone)
        properties.finalExplosionSoundOn = 0;
    if (properties.startSoundIndex == kNone)
        properties.startSoundOn = 0;
    if (enemyflyer::LevelPhase() != 0 && properties.startSoundOn == 1 && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(
            properties.startSoundIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
    return true;
}

void SnakeBoss::ComputeMotionParameters()
{
    // A new speed is drawn from the record's range on every call and scaled for difficulty.
    speed = static_cast<float>(
        weaponsservices::VelocityForDifficulty(RandomNumber::Range(properties.speedMin, properties.speedMax)));
}

const SnakeBossTurretGroup& SnakeBoss::TurretGroup(PartKind kind) const
{
    // Any kind that is neither Head nor Tail uses the unit group.
    return kind == PartKind::Head ? properties.headTurret
        : kind == PartKind::Tail  ? properties.tailTurret
                                  : properties.unitTurret;
}

const SnakeBossTentacleGroup& SnakeBoss::TentacleGroup(uint32_t side) const
{
    return side == 0 ? properties.headTentacle : properties.tailTentacle;
}

Tentacle* SnakeBoss::Tentacles(uint32_t side)
{
    return side == 0 ? headTentacles : tailTentacles;
}

void SnakeBoss::PlaceEndSprites()
{
    headSprite.x = head.centreX;
    headSprite.y = head.centreY;
    headSprite.angle = head.heading;
    tailSprite.x = tail.centreX;
    tailSprite.y = tail.centreY;
    tailSprite.angle = tail.heading;
}

void SnakeBoss::AnimateSprites()
{
    if (headSpriteReady)
        headSprite.Update();
    if (tailSpriteReady)
        tailSprite.Update();
    if (unitSpriteReady)
        unitSprite.Update();
}

uint32_t SnakeBoss::UnitCount() const
{
    return std::min(properties.unitCount, kMostUnits);
}

SnakeBossUnit& SnakeBoss::Part(PartKind kind, uint32_t unit)
{
    // The unit index is clamped to the last slot, so an index that is too large returns the last
    // unit rather than reading past the array.
    return kind == PartKind::Head ? head : kind == PartKind::Tail ? tail : units[std::min(unit, kMostUnits - 1)];
}

const SnakeBossUnit& SnakeBoss::Part(PartKind kind, uint32_t unit) const
{
    return kind == PartKind::Head ? head : kind == PartKind::Tail ? tail : units[std::min(unit, kMostUnits - 1)];
}

void SnakeBoss::PartPoint(const SnakeBossUnit& part, double offsetX, double offsetY, double* px, double* py) const
{
    TurnedPoint(part, std::sin(part.heading), std::cos(part.heading), offsetX, offsetY, px, py);
}

// Rotates an offset by the part's heading about its centre. Heading 0 gives (cx+ox, cy+oy), and
// heading pi/2 (s=1, c=0) gives (cx+oy, cy-ox).
void SnakeBoss::TurnedPoint(const SnakeBossUnit& part, double s, double c, double offsetX, double offsetY, double* px,
    double* py)
{
    *px = part.centreX + c * offsetX + s * offsetY;
    *py = part.centreY - s * offsetX + c * offsetY;
}

void SnakeBoss::StartTurretGroup(PartKind kind, SnakeBossUnit& part, bool place)
{
    const SnakeBossTurretGroup& group = TurretGroup(kind);
    const double p = part.heading;
    const double vx = speed * std::sin(p);
    const double vy = speed * std::cos(p);
    for (uint32_t j = 0; j < kSlots; ++j) {
        Turret& turret = part.turrets[j];
        // Unused slots are marked absent, and any turret still active in them is stopped.
        if (group.used[j] != 1) {
            part.turretPresent[j] = false;
            if (turret.active)
                turret.state = Turret::kNotStarted;
            continue;
        }
        if (!place && turret.active)
            turret.state = Turret::kNotStarted;
        const double restAngle = group.angle[j] * kDegreesToRadians;
        // Place mode starts the turret at the part's stored angle with the part's velocity, then
        // positions it from the boss's centre and heading. Otherwise an active turret is first
        // stopped and restarted with the boss-wide velocity and heading.
        const bool started = place
            ? turret.StartTurret(group.id[j], group.x[j], group.y[j], vx, vy, part.turretPosAngle[j],
                  part.turretPosAngle[j], flightHeight, ProjectileOwner::EnemyGround)
            : turret.StartTurret(group.id[j], group.x[j], group.y[j], speed * headingSin, speed * headingCos,
                  restAngle, heading, flightHeight, ProjectileOwner::EnemyGround);
        if (!started)
            continue;
        part.turretPresent[j] = true;
        if (place) {
            part.turretPosX[j] = static_cast<float>(x + headingCos * group.x[j] + headingSin * group.y[j]);
            part.turretPosY[j] = static_cast<float>(y - headingSin * group.x[j] + headingCos * group.y[j]);
            part.turretPosAngle[j] = static_cast<float>(restAngle + p);
            (void)turret.UpdateProperties(part.turretPosX[j], part.turretPosY[j], vx, vy, part.turretPosAngle[j],
                flightHeight);
        }
        turret.Activate();
    }
}

void SnakeBoss::StartTentacleGroup(uint32_t side, bool place)
{
    const SnakeBossTentacleGroup& group = TentacleGroup(side);
    const SnakeBossUnit& part = side == 0 ? head : tail;
    Tentacle* tentacles = Tentacles(side);
    const double p = part.heading;
    const double vx = speed * std::sin(p);
    const double vy = speed * std::cos(p);
    // Tentacles mirror the turret start, but in place mode they are mounted from the head or tail
    // joint rather than its centre.
    for (uint32_t j = 0; j < kSlots; ++j) {
        Tentacle& tentacle = tentacles[j];
        if (group.used[j] != 1) {
            tentaclePresent[side][j] = false;
            if (tentacle.active)
                tentacle.state = Tentacle::kEnded;
            continue;
        }
        if (!place && tentacle.active)
            tentacle.state = Tentacle::kEnded;
        const double restAngle = group.angle[j] * kDegreesToRadians;
        const bool started = place
            ? tentacle.StartTentacle(group.id[j], group.x[j], group.y[j], vx, vy, tentaclePosAngle[side][j],
                  flightHeight, ProjectileOwner::EnemyGround)
            : tentacle.StartTentacle(group.id[j], group.x[j], group.y[j], speed * headingSin, speed * headingCos,
                  heading + restAngle, flightHeight, ProjectileOwner::EnemyGround);
        if (!started)
            continue;
        tentaclePresent[side][j] = true;
        if (place) {
            const double s = std::sin(p);
            const double c = std::cos(p);
            tentaclePosX[side][j] = static_cast<float>(part.jointX + c * group.x[j] + s * group.y[j]);
            tentaclePosY[side][j] = static_cast<float>(part.jointY - s * group.x[j] + c * group.y[j]);
            tentaclePosAngle[side][j] = static_cast<float>(restAngle + p);
            (void)tentacle.UpdateProperties(tentaclePosX[side][j], tentaclePosY[side][j], vx, vy,
                tentaclePosAngle[side][j], flightHeight);
        }
        tentacle.Activate();
        // A tentacle with no positive health of its own is flagged to die along with the boss.
        tentacleDiesWithBoss[side][j] = !(tentacle.health > 0.0f);
    }
}

void SnakeBoss::SetThresholds(PartKind kind, SnakeBossUnit& part)
{
    const SnakeBossTurretGroup& group = TurretGroup(kind);
    float* thresholds = turretThreshold[static_cast<uint32_t>(kind)];
    // With stepped health, each present turret's threshold is one share higher than the last:
    // count 4 and partHealth 100 give 0, 25, 50, 75. Without steps every threshold is 0.
    float a = 0.0f;
    for (uint32_t j = 0; j < kSlots; ++j) {
        if (part.turretPresent[j]) {
            thresholds[j] = a;
            part.turretDestroyed[j] = false;
            // A count of 0 cannot come with a started turret from the store, but a copy handed in may say so.
            if (properties.turretHealthSteps == 1 && group.count > 0)
                a += partHealth / static_cast<float>(group.count);
        } else {
            thresholds[j] = 0.0f;
            // Absent slots count as destroyed from the start.
            part.turretDestroyed[j] = true;
        }
    }
}

void SnakeBoss::LayOutBody()
{
    const SnakeBossImages* sheets = images;
    headLength = PartLength(headSpriteReady, sheets != nullptr ? sheets->head : nullptr);
    unitLength = PartLength(unitSpriteReady, sheets != nullptr ? sheets->unit : nullptr);
    tailLength = PartLength(tailSpriteReady, sheets != nullptr ? sheets->tail : nullptr);
    // Spacing is the sprite length minus both trims. The centre lies half a length minus the back
    // trim forward of the joint.
    headSpacing = headLength - properties.headFrontTrim - properties.headBackTrim;
    headCentreOffset = headLength / 2.0f - properties.headBackTrim;
    unitSpacing = unitLength - properties.unitFrontTrim - properties.unitBackTrim;
    unitCentreOffset = unitLength / 2.0f - properties.unitBackTrim;
    tailSpacing = tailLength - properties.tailFrontTrim - properties.tailBackTrim;
    tailCentreOffset = tailLength / 2.0f - properties.tailBackTrim;

    const double h = heading;
    const double s = std::sin(h);
    const double c = std::cos(h);
    // Each part goes straight back from its front point. With heading 0, front (0, 0), spacing 40
    // and offset 15, the joint is at (0, -40) and the centre at (0, -25).
    const auto lay = [s, c, h](SnakeBossUnit& part, double frontX, double frontY, float spacing, float offset) {
        part.heading = h;
        part.jointX = static_cast<float>(frontX - s * spacing);
        part.jointY = static_cast<float>(frontY - c * spacing);
        part.centreX = part.jointX + s * offset;
        part.centreY = part.jointY + c * offset;
    };
    lay(head, x, y, headSpacing, headCentreOffset);
    const uint32_t n = UnitCount();
    // Each unit's front is the joint of the part before it, so the chain runs head, units, tail
    // without gaps.
    double frontX = head.jointX;
    double frontY = head.jointY;
    for (uint32_t u = 0; u < n; ++u) {
        SnakeBossUnit& unit = units[u];
        unit.alive = true;
        lay(unit, frontX, frontY, unitSpacing, unitCentreOffset);
        unit.heading = static_cast<float>(h);
        // The bend limit grows linearly by u/n and so stays short of unitBendLast: 4 units from 10
        // to 30 degrees get 10, 15, 20 and 25. With n = 0 the loop never runs, so no division by
        // zero occurs.
        unit.bendLimit = static_cast<float>((properties.unitBendFirst
                                                + (static_cast<double>(u) / n) * (properties.unitBendLast - properties.unitBendFirst))
            * kDegreesToRadians);
        unit.spacing = unitSpacing;
        unit.health = partHealth;
        unit.smoking = false;
        unit.smokeParticle = kNone;
        unit.smokeX = unit.smokeY = 0.0;
        frontX = unit.jointX;
        frontY = unit.jointY;
    }
    lay(tail, frontX, frontY, tailSpacing, tailCentreOffset);
    PlaceEndSprites();
}

void SnakeBoss::Activate()
{
    // Health is restored to the value drawn at load, and every turret and tentacle group is woken
    // and restarted without placement.
    health = healthAtStart;
    for (SnakeBossUnit* part : {&head, &tail})
        part->turretsAwake = true;
    StartTurretGroup(PartKind::Head, head, false);
    StartTurretGroup(PartKind::Tail, tail, false);
    for (uint32_t u = 0; u < UnitCount(); ++u) {
        units[u].turretsAwake = true;
        StartTurretGroup(PartKind::Unit, units[u], false);
    }
    tentaclesAwake[0] = tentaclesAwake[1] = true;
    // Hits stay blocked until the tentacle pass reports none standing, and the bearing starts held
    // with its timer at 0.
    hitBlocked = true;
    StartTentacleGroup(0, false);
    StartTentacleGroup(1, false);
    mode = Alive;
    bearingMode = Hold;
    nextBearingTime = 0.0;
}
