// A ground boss's start: the record copied in, its sprites, health, turrets, tentacles, launchers, strike, beam,
// pilot and name set up.
#include "bosses/GroundBoss.h"

#include "audio/SoundEffects.h"
#include "bosses/GroundBossManager.h"
#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

using weaponsservices::kDegreesToRadians;
constexpr double kPi = std::numbers::pi;

// Without the General service, the distance passes through unconverted.
double DifficultyDistance(double value)
{
    return General::general != nullptr ? General::general->ConvertDistanceForDifficulty(value) : value;
}

// Whether a sprite binds: its use flag set and its sheet loaded; a sheet of several frames animates.
bool BindSprite(BaseSprite& sprite, uint32_t used, SpriteImage* image, double spriteAltitude)
{
    // The use flag must be exactly 1 and Initialize must succeed. A sheet whose frames run 3 to 3
    // stays still, while one running 3 to 7 animates.
    if (used != 1 || !sprite.Initialize(image, spriteAltitude, 0.0))
        return false;
    sprite.animating = image->lastFrame > image->firstFrame;
    return true;
}

// A text field read within its bounds, blanks trimmed from both ends.
void Trimmed(const char* field, size_t size, const char** start, size_t* length)
{
    // strnlen keeps the scan inside size, so a field that fills its buffer without a terminator is
    // still read. Example: "  Iron " yields a start at "I" and a length of 4.
    size_t end = strnlen(field, size);
    size_t begin = 0;
    while (begin < end && std::isspace(static_cast<unsigned char>(field[begin])) != 0)
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(field[end - 1])) != 0)
        --end;
    *start = field + begin;
    *length = end - begin;
}

} // namespace

bool GroundBoss::Initialize()
{
    initialized = false;
    active = false;
    alive = false;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        (void)turrets[slot].Initialize();
        turretStarted[slot] = false;
    }
    turretsEngaged = false;
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        (void)tentacles[slot].Initialize();
        tentacleStarted[slot] = false;
        // Each boss owns a block of 16 tentacle collision IDs from kTentacleNumbers, so slot 3 of
        // boss 2 gets kTentacleNumbers + 35.
        tentacles[slot].collisionID = kTentacleNumbers + slotIndex * 16 + slot;
    }
    tentaclesAwake = false;
    hitBlocked = true;
    initialized = true;
    return true;
}

// A hull-local offset is rotated by the heading, with forward along (sin, cos). At heading 0 it is
// added unchanged; at heading pi/2 the offset (0, 10) lands at x + 10.
void GroundBoss::HullPoint(double offsetX, double offsetY, double* worldX, double* worldY) const
{
    *worldX = x + offsetX * cosHeading + offsetY * sinHeading;
    *worldY = y - offsetX * sinHeading + offsetY * cosHeading;
}

// The same rotation is applied about the upper part's centre and its own heading.
void GroundBoss::UpperPoint(double offsetX, double offsetY, double* worldX, double* worldY) const
{
    *worldX = upperX + offsetX * cosUpperHeading + offsetY * sinUpperHeading;
    *worldY = upperY - offsetX * sinUpperHeading + offsetY * cosUpperHeading;
}

bool GroundBoss::StartGroundBoss(const Record* record, const GroundBossImages* sheets, double newX, double newY,
    double newHeading, double range, double direction)
{
    LOG_FUNCTION();
    active = true;
    alive = true;
    images = sheets;
    // The start position becomes the home position, and the heading becomes the reference and
    // upper heading, before the record is loaded, since loading reads them.
    x = homeX = newX;
    y = homeY = newY;
    currentSpeed = 0.0;
    heading = headingReference = upperHeading = newHeading;
    motionRange = range;
    motionDirection = direction;
    (void)ReloadGroundBossProperties(record);
    Activate();
    // The start distortion receives the addresses of alive, x and y rather than their current
    // values.
    if (DistortionList::distortionList != nullptr && properties.startDistortion != 0)
        (void)DistortionList::distortionList->StartDistortion(properties.startDistortion, x, y, true, &alive, &x, &y);
    LOG_RETURN(true);
}

// The boss is unsettled with the shake at full strength from now, and its offsets start at zero.
void GroundBoss::BeginArrivalQuake()
{
    settled = false;
    arrivalStartTime = weaponsservices::Now();
    arrivalShake = 1.0;
    shakeOffsetX = shakeOffsetY = 0.0;
}

void GroundBoss::StartTurretSlot(uint32_t slot)
{
    // The turret starts with the hull's velocity, speed along (sin, cos), and with its record
    // angle turned from degrees to radians.
    turretStarted[slot] = turrets[slot].StartTurret(properties.turretID[slot], properties.turretX[slot],
        properties.turretY[slot], currentSpeed * sinHeading, currentSpeed * cosHeading,
        properties.turretAngle[slot] * kDegreesToRadians, upperHeading, properties.turretAltitude,
        ProjectileOwner::EnemyGround);
}

void GroundBoss::StartTentacleSlot(uint32_t slot)
{
    // Unlike a turret's, a tentacle's angle is relative to the hull heading. A tentacle that
    // starts without positive health is recorded as having none.
    tentacleStarted[slot] = tentacles[slot].StartTentacle(properties.tentacleID[slot], properties.tentacleX[slot],
        properties.tentacleY[slot], currentSpeed * sinHeading, currentSpeed * cosHeading,
        properties.tentacleAngle[slot] * kDegreesToRadians + heading, properties.upperAltitude,
        ProjectileOwner::EnemyGround);
    if (tentacleStarted[slot])
        tentacleNoHealth[slot] = !(tentacles[slot].health > 0.0f);
}

bool GroundBoss::ReloadGroundBossProperties(const Record* record)
{
    // Without a record, every property stays unchanged.
    if (record == nullptr)
        return false;
    properties = *record;
    altitude = properties.baseAltitude;
    static const GroundBossImages kNoImages {};
    // With no image set, the empty sheet set gives each BindSprite no image.
    const GroundBossImages& sheets = images != nullptr ? *images : kNoImages;
    baseSpriteValid = BindSprite(baseSprite, properties.baseImageOn, sheets.base, properties.baseAltitude);
    upperSpriteValid = BindSprite(upperSprite, properties.upperImageOn, sheets.upper, properties.upperAltitude);
    baseWreckSpriteValid
        = BindSprite(baseWreckSprite, properties.baseWreckImageOn, sheets.baseWreck, properties.baseAltitude);
    upperWreckSpriteValid
        = BindSprite(upperWreckSprite, properties.upperWreckImageOn, sheets.upperWreck, properties.upperAltitude);
    for (uint32_t p = 0; p < kParts; ++p)
        partSpriteOn[p] = properties.partsPresent == 1 && BindSprite(partSprite[p], properties.partOn[p], sheets.parts[p], 0.0);

    // Health, and the smoke thresholds the highest emitter in use sets.
    initialHealth = health
        = weaponsservices::DamageForDifficulty(RandomNumber::Range(properties.healthMin, properties.healthMax));
    static constexpr float kThresholds[4][4] = {{0.5f, -1.0f, -1.0f, -1.0f}, {2.0f / 3.0f, 1.0f / 3.0f, -1.0f, -1.0f},
        {0.75f, 0.5f, 0.25f, -1.0f}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // Health is drawn in the record's range, then scaled for difficulty. The highest emitter
    // switched on picks the threshold row, and -1 marks an unused threshold: highest 2 with health
    // 200 gives 150, 100, 50 and -1. With no emitter on, all four are -1.
    int32_t highest = -1;
    for (uint32_t e = 0; e < Record::kEmitters; ++e) {
        if (properties.damageEmitterOn[e] == 1)
            highest = static_cast<int32_t>(e);
    }
    for (uint32_t e = 0; e < 4; ++e) {
        const float fraction = highest < 0 ? -1.0f : kThresholds[highest][e];
        damageThreshold[e] = fraction < 0.0f ? -1.0f : static_cast<float>(fraction * initialHealth);
    }
    sinHeading = std::sin(heading);
    cosHeading = std::cos(heading);
    sinUpperHeading = std::sin(upperHeading);
    cosUpperHeading = std::cos(upperHeading);

    // The circle around the hull's centre that holds every collision circle below the count, used or not.
    collisionExtent = 0.0;
    explodeAtCentre = true;
    // Only the first circleCount circles count, capped at kCircles, and a circle at (3, 4) of
    // radius 2 reaches 7. Any exploding circle moves the explosion off the centre.
    for (uint32_t c = 0; c < properties.circleCount && c < Record::kCircles; ++c) {
        collisionExtent = std::max(collisionExtent,
            std::hypot(properties.circleX[c], properties.circleY[c]) + static_cast<double>(properties.circleRadius[c]));
        if (properties.circleExplodes[c] == 1)
            explodeAtCentre = false;
    }
    collisionExtentSq = collisionExtent * collisionExtent;

    playerX = playerY = 0.0;
    upperTurnSpeed = 0.0;
    upperTurnRateRad = weaponsservices::AngularRateForDifficulty(properties.upperTurnRate) * kDegreesToRadians;
    // The braking angle below is the rate squared over twice the acceleration, so 1 rad/s at 2
    // rad/s² gives 0.25 rad.
    upperTurnAccelerationRad
        = weaponsservices::AngularRateForDifficulty(properties.upperTurnAcceleration) * kDegreesToRadians;
    // Without acceleration the upper part cannot brake, so it never starts to turn.
    turnAccelAngle = upperTurnAccelerationRad > 0.0
        ? upperTurnRateRad * upperTurnRateRad / (2.0 * upperTurnAccelerationRad)
        : 0.0;

    motionPhase = RandomNumber::Fraction();
    currentSpeed = 0.0;
    smokeRate = weaponsservices::RateForGraphicalComplexity(properties.damageEmitterRate);
    const double awareness = DifficultyDistance(properties.awarenessDistance);
    awarenessDistanceSq = awareness * awareness;
    motionTurnRateRad = properties.motionTurnRate * kDegreesToRadians;
    motionType = properties.motionType;
    wanderPhaseEndTime = wanderRunTime = wanderTurnRate = 0.0;
    // Motion parameters are computed after motionType is copied, since they may reduce it to
    // standing still.
    ComputeMotionParameters();
    HullPoint(properties.upperOffsetX, properties.upperOffsetY, &upperX, &upperY);

    // Slots that are switched off are marked unstarted, and any still-active turret there returns
    // to not started. Each started turret has PlaceParts run before its world position and heading
    // are passed on, and is then activated.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1) {
            turretStarted[slot] = false;
            if (turrets[slot].active)
                turrets[slot].state = Turret::kNotStarted;
            continue;
        }
        StartTurretSlot(slot);
        if (!turretStarted[slot])
            continue;
        PlaceParts();
        (void)turrets[slot].UpdateProperties(turretWorldX[slot], turretWorldY[slot], currentSpeed * sinHeading,
            currentSpeed * cosHeading, turretHeading[slot], properties.turretAltitude);
        turrets[slot].Activate();
    }
    // Tentacles follow the same pattern, with unused active ones set to ended.
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] != 1) {
            tentacleStarted[slot] = false;
            if (tentacles[slot].active)
                tentacles[slot].state = Tentacle::kEnded;
            continue;
        }
        StartTentacleSlot(slot);
        if (!tentacleStarted[slot])
            continue;
        PlaceParts();
        (void)tentacles[slot].UpdateProperties(tentacleWorldX[slot], tentacleWorldY[slot], currentSpeed * sinHeading,
            currentSpeed * cosHeading, tentacleHeading[slot], properties.upperAltitude);
        tentacles[slot].Activate();
    }
    // The first started turret (tentacle) falls only with the boss, each later one a count-th of the health
    // earlier.
    const auto thresholds = [this](const bool* started, double* threshold, bool* destroyed, uint32_t slots,
                                uint32_t falls, uint32_t count) {
        // Example: a turret count of 4, falling with health, 400 health and slots 0, 1 and 2
        // started give thresholds of 0, 100 and 200. Slots that are not started get 0 and count as
        // destroyed.
        double fallen = 0.0;
        for (uint32_t slot = 0; slot < slots; ++slot) {
            threshold[slot] = started[slot] ? fallen : 0.0;
            destroyed[slot] = !started[slot];
            if (started[slot] && falls == 1 && count > 0)
                fallen += initialHealth / count;
        }
    };
    thresholds(turretStarted, turretThreshold, turretDestroyed, kTurrets, properties.turretsFallWithHealth,
        properties.turretCount);
    thresholds(tentacleStarted, tentacleThreshold, tentacleDestroyed, kTentacles, properties.tentaclesFallWithHealth,
        properties.tentacleCount);

    const double now = weaponsservices::Now();
    // First launches are scheduled with their hull-local offsets mapped to world points by
    // HullPoint.
    unitparts::ScheduleFirstLaunches(*this, heading, [this](double offsetX, double offsetY, double* x, double* y) {
        HullPoint(offsetX, offsetY, x, y);
    });

    // The wreck sprites share the live sprites' poses.
    baseSprite.x = baseWreckSprite.x = x;
    baseSprite.y = baseWreckSprite.y = y;
    baseSprite.angle = baseWreckSprite.angle = heading;
    upperSprite.x = upperWreckSprite.x = upperX;
    upperSprite.y = upperWreckSprite.y = upperY;
    upperSprite.angle = upperWreckSprite.angle = upperHeading;
    PlaceParts();

    // A strike needs its flag at 1 and a particle index other than kNone.
    strikeEnabled = properties.strikeParticleOn == 1 && properties.strikeParticleIndex != groundrecords::kNone;
    strikeParticleAccumulator = 0.0f;
    strikeHasSound = properties.strikeSoundIndex != groundrecords::kNone;
    strikeX = static_cast<float>(x);
    strikeY = static_cast<float>(y);
    // The strike's reach is drawn in the record's range, and its bearing is random.
    strikeDistance = static_cast<float>(RandomNumber::Range(properties.reachMin, properties.reachMax));
    strikeBearing = static_cast<float>(RandomNumber::Angle());
    strikeActive = false;
    strikeRegistered = false;
    strikeStartTime = strikeEndTime = strikeNextTime = 0.0f;
    strikeRangeSq = properties.strikeTriggerDistance * properties.strikeTriggerDistance;
    // Four times the squared trigger distance means twice the distance: a trigger of 100 gives
    // 10000 and a hold range of 40000, that is 200.
    strikeHoldRangeSq = 4.0f * strikeRangeSq;
    strikeRadius = static_cast<float>(DifficultyDistance(properties.strikeRadius));
    strikeDamage = static_cast<float>(weaponsservices::DamageForDifficulty(properties.strikeDamage));

    SpriteImage* beamImage = sheets.beam;
    sweepEnabled = properties.beamImageOn == 1 && beamImage != nullptr;
    sweepVisible = false;
    sweepStrength = properties.beamStrength;
    // The beam starts at the strike's drawn reach and at a random angle.
    sweepLength = sweepLegLength = sweepLengthChange = strikeDistance;
    sweepAngle = sweepLegAngle = sweepAngleChange = static_cast<float>(RandomNumber::Angle());
    sweepLegStart = sweepLegEnd = 0.0f;
    sweepLegDuration = sweepLegRate = 1.0f;
    sweepRangeSq = properties.beamTriggerDistance * properties.beamTriggerDistance;
    sweepHoldRangeSq = 4.0f * sweepRangeSq;
    // An image of no height is no image: the beam then stays unscaled at zero.
    const double beamHeight = beamImage != nullptr ? beamImage->scaledFrameHeight : 0.0;
    // Example: a frame 64 high gives a scale of 1/64.
    sweepImageScale = beamHeight > 0.0 ? static_cast<float>(1.0 / beamHeight) : 0.0f;
    sweepHasSound = sweepEnabled && properties.beamSoundIndex != groundrecords::kNone;

    // A freshly loaded boss starts settled with no shake; BeginArrivalQuake is what unsettles it.
    settled = true;
    arrivalStartTime = now;
    arrivalShake = shakeOffsetX = shakeOffsetY = 0.0;
    pilot.Initialize(properties.pilot);

    // The name from both texts, each trimmed, joined by one blank.
    const char* first = nullptr;
    const char* second = nullptr;
    size_t firstLength = 0;
    size_t secondLength = 0;
    // Example: " Iron " and "Crab" give "Iron Crab", while an empty first text gives "Crab" with
    // no blank. snprintf cuts anything past the name buffer.
    Trimmed(properties.nameText1, sizeof(properties.nameText1), &first, &firstLength);
    Trimmed(properties.nameText2, sizeof(properties.nameText2), &second, &secondLength);
    (void)snprintf(name, sizeof(name), "%.*s%s%.*s", static_cast<int>(firstLength), first,
        firstLength > 0 && secondLength > 0 ? " " : "", static_cast<int>(secondLength), second);
    hasName = name[0] != 0;

    // The on flags are cleared when no sound index is set, so a flag at 1 always comes with a real
    // index.
    if (properties.finalSoundIndex == groundrecords::kNone)
        properties.finalSoundOn = 0;
    if (properties.startSoundIndex == groundrecords::kNone)
        properties.startSoundOn = 0;
    // The start sound plays only when the level phase is nonzero.
    if (properties.startSoundOn == 1 && General::general != nullptr && General::general->levelPhase != 0
        && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(properties.startSoundIndex, SoundEffectsPriority::NeverCutOff,
            nullptr, 0.0, nullptr);
    return true;
}

void GroundBoss::ComputeMotionParameters()
{
    speedScaled = weaponsservices::VelocityForDifficulty(properties.speed);
    // The range is taken from the record here, replacing the one StartGroundBoss stored.
    motionRange = properties.motionRange;
    // A path of no size cannot be travelled: such a boss stands still.
    if (motionType >= 2 && motionType <= 5 && !(motionRange > 0.0))
        motionType = 1;
    // Types 2 and 3 run the phase at speed over twice the range, types 4 and 5 at speed over pi
    // times the range, and types 6 and 7 at the raw speed; any other type stands still. Speed 50
    // and range 100 give 0.25 for type 2 and about 0.159 for type 4.
    switch (motionType) {
    case 2:
    case 3:
        motionPhaseRate = speedScaled / (2.0 * motionRange);
        currentSpeed = speedScaled;
        // The path types 2 to 5 reset the heading reference to 0.
        headingReference = 0.0;
        break;
    case 4:
    case 5:
        motionPhaseRate = speedScaled / (kPi * motionRange);
        currentSpeed = speedScaled;
        headingReference = 0.0;
        break;
    case 6:
    case 7:
        motionPhaseRate = speedScaled;
        currentSpeed = speedScaled;
        // The wander types 6 and 7 restart their timers.
        wanderPhaseEndTime = wanderRunTime = 0.0;
        break;
    default:
        motionPhaseRate = 0.0;
        currentSpeed = 0.0;
        break;
    }
}
