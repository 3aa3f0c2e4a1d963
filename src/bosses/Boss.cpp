// An air boss's start: the split generation rule, the record copied in, its sprites, health, stages, reach, rates,
// turrets with their thresholds, damage spots, splits, pilot and name.
#include "bosses/Boss.h"

#include "audio/SoundEffects.h"
#include "bosses/BossManager.h"
#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "ground/UnitParts.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

namespace {

using weaponsservices::kDegreesToRadians;
using Record = BossPropertiesResource;

// A text of the record without its blanks at both ends; the record's texts need not be terminated.
void Stripped(const char (&text)[256], const char** start, size_t* length)
{
    // strnlen stops at the array's end when no terminator is found. Only spaces are trimmed, not
    // tabs. For example, "  Hawk " gives a start two characters in and a length of 4.
    size_t end = strnlen(text, sizeof text);
    size_t begin = 0;
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    *start = text + begin;
    *length = end - begin;
}

} // namespace

// isInitialized stays false while the slot and its turrets are reset. It becomes true only at the
// end.
bool Boss::Initialize()
{
    isInitialized = false;
    active = false;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        (void)turrets[slot].Initialize();
        turretStarted[slot] = false;
    }
    turretsEngaged = false;
    generation = 0;
    isInitialized = true;
    return true;
}

// A boss with no parent gets generation 0 from -1 + 1. A split gets its parent's generation plus
// one.
bool Boss::StartBoss(const BossPropertiesResource* record, const BossImages* sheets, double startX, double startY,
    double startHeading, int32_t parentGeneration)
{
    LOG_FUNCTION();
    active = true;
    isTargetable = false;
    mode = Idle;
    generation = parentGeneration + 1;
    // Only splits are checked. For example, a parent of generation 1 with maximumSplitGeneration 1
    // gives a child of generation 2, which fails. The child is left with active true and mode
    // Idle.
    if (parentGeneration != -1 && record != nullptr
        && static_cast<int64_t>(generation) > static_cast<int64_t>(record->maximumSplitGeneration)) {
        LOG_VALUE("The generation of %lld is too large.", generation);
        return LOG_FAILURE(false);
    }
    // This must come before ReloadBossProperties, which binds the sprites from these sheets.
    images = sheets;
    x = startX;
    y = startY;
    speed = 0.0f;
    heading = targetHeading = static_cast<float>(startHeading);
    returnPointX = returnPointY = 0.0;
    (void)ReloadBossProperties(record);
    turretsEngaged = true;
    health = startHealth;
    // RestartTurrets is handed StartTurretSlot as the way to start each slot it restarts.
    unitparts::RestartTurrets(*this, [this](uint32_t slot) { StartTurretSlot(slot); });
    mode = Alive;
    motionMode = Cruise;
    nextMotionChangeTime = 0.0f;
    // The distortion receives the addresses of active, x and y rather than their values.
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(properties.arrivalDistortion, x, y, false, &active, &x,
            &y);
    LOG_RETURN(true);
}

void Boss::StartTurretSlot(uint32_t slot)
{
    // Heading 0 points along +y, so the turret's velocity is (speed·sin, speed·cos). Its angle
    // goes from degrees to radians. The outcome is kept in turretStarted for the later checks.
    turretStarted[slot] = turrets[slot].StartTurret(properties.turretID[slot], properties.turretX[slot],
        properties.turretY[slot], speed * headingSin, speed * headingCos,
        properties.turretAngle[slot] * kDegreesToRadians, heading, properties.turretAltitude[slot],
        ProjectileOwner::EnemyFlier);
}

bool Boss::ReloadBossProperties(const BossPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    // The record is copied whole. The flags changed further down (finalSoundOn, arrivalSoundOn)
    // change only this copy.
    properties = *record;
    altitude = baseAltitude = properties.hullAltitude;
    static const BossImages kNoImages {};
    // With no sheets set, BindSprite is given the empty kNoImages, so every sprite comes from null
    // images.
    const BossImages& sheets = images != nullptr ? *images : kNoImages;
    hullSpriteValid = unitparts::BindSprite(hullSprite, properties.hullImageOn, sheets.hull, altitude);
    for (uint32_t p = 0; p < kParts; ++p)
        partSpriteValid[p] = unitparts::BindSprite(partSprites[p], properties.partsOn == 1 ? properties.partOn[p] : 0,
            sheets.parts[p], properties.partAltitude[p]);

    // Health is drawn between the record's two limits and then scaled for difficulty. startHealth
    // keeps the drawn value for the stage thresholds.
    const double drawn = RandomNumber::Range(properties.healthMin, properties.healthMax);
    startHealth = health = static_cast<float>(weaponsservices::DamageForDifficulty(drawn));
    static constexpr float kStages[5][4] = {{-1.0f, -1.0f, -1.0f, -1.0f}, {0.5f, -1.0f, -1.0f, -1.0f},
        {2.0f / 3.0f, 1.0f / 3.0f, -1.0f, -1.0f}, {0.75f, 0.5f, 0.25f, -1.0f}, {0.8f, 0.6f, 0.4f, 0.2f}};
    uint32_t highest = 0;
    // highest is the 1-based position of the last enabled spot particle, not a count of them. Slot
    // 2 alone gives 3, and nothing enabled gives 0.
    for (uint32_t s = 0; s < Record::kSpotParticles; ++s)
        highest = properties.damageSpotParticleOn[s] == 1 ? s + 1 : highest;
    for (uint32_t stage = 0; stage < 4; ++stage)
        stageThreshold[stage] = kStages[highest][stage] < 0.0f ? -1.0f : kStages[highest][stage] * startHealth;

    // FramePoint, PlaceTurrets and the turret velocities read these cached values, so they must be
    // refreshed before anything is placed.
    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));

    reach = 0.0f;
    centralDeathExplosion = true;
    const uint32_t circles = std::min(properties.collisionCircleCount, Record::kCollisionCircleLimit);
    // Reach is the farthest point of any circle from the boss's centre. For example, a circle at
    // (3, 4) with radius 2 gives 5 + 2 = 7, so reachSquared is 49. Only the first
    // kCollisionCircleLimit circles count.
    for (uint32_t c = 0; c < circles; ++c) {
        reach = std::max(reach, static_cast<float>(std::hypot(properties.collisionCircleX[c],
                                    properties.collisionCircleY[c]) + properties.collisionCircleRadius[c]));
        // One circle with its own explosion is enough to turn off the central death explosion.
        if (properties.collisionCircleExplode[c] == 1)
            centralDeathExplosion = false;
    }
    reachSquared = reach * reach;

    const General* general = General::general;
    // Without a General the record's distance is used unscaled.
    awarenessRange = static_cast<float>(general != nullptr
            ? general->ConvertDistanceForDifficulty(properties.awarenessDistance)
            : properties.awarenessDistance);
    awarenessRangeSq = awarenessRange * awarenessRange;
    aimX = aimY = aimVelocityX = aimVelocityY = 0.0f;
    turnRate = targetTurnRate = 0.0f;
    // Each rate is scaled for difficulty in degrees and then turned into radians.
    const auto angular = [](double degrees) {
        return static_cast<float>(weaponsservices::AngularRateForDifficulty(degrees) * kDegreesToRadians);
    };
    turnRateMin = angular(properties.turnRateMin);
    turnRateMax = angular(properties.turnRateMax);
    turnAccelMin = angular(properties.turnAccelMin);
    turnAccel = angular(properties.turnAccelMax);
    // The heading turned while the rate falls from its most to 0. A boss that cannot change its turn rate has no
    // braking: it steers at its full rate, which keeps the angle finite.
    if (turnAccel > 0.0f) {
        // t is the time for the fastest turn rate to fall to 0. The angle is ½·a·t², and π/360 is
        // half the degree-to-radian factor. For example, 60°/s and 30°/s² give t = 2 and
        // 4·30·π/360 ≈ 1.047 rad.
        const double t = turnRateMax / turnAccel;
        brakingAngle = static_cast<float>(t * t * properties.turnAccelMax * std::numbers::pi / 360.0);
    } else {
        brakingAngle = 0.0f;
    }
    // speed has to be set before the turrets start, because their velocities are built from it.
    ComputeMotionParameters();

    // World positions are filled in without shake, so UpdateProperties below has a place for each
    // enabled slot.
    PlaceTurrets(0.0, 0.0);
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1) {
            StartTurretSlot(slot);
            // A turret is positioned and activated only when its start succeeded.
            if (turretStarted[slot]) {
                (void)turrets[slot].UpdateProperties(turretWorldX[slot], turretWorldY[slot], speed * headingSin,
                    speed * headingCos, turretWorldHeading[slot], properties.turretAltitude[slot]);
                turrets[slot].Activate();
            }
        } else {
            turretStarted[slot] = false;
            // A disabled slot whose turret is still active is put back to kNotStarted.
            if (turrets[slot].active)
                turrets[slot].state = Turret::kNotStarted;
        }
    }
    unitparts::SpreadTurretThresholds(*this, properties.turretHealthSteps == 1);

    // The hull sits at the boss's centre, while the parts take the current arrivalShake offsets.
    hullSprite.x = x;
    hullSprite.y = y;
    hullSprite.angle = heading;
    PlaceParts();

    spotParticleAccumulator = 0.0f;
    spotParticleCount = 0;
    // The enabled, resolved particles are packed to the front. For example, [5, none, 7] gives
    // spotParticleIndex [5, 7] and a count of 2.
    for (uint32_t s = 0; s < Record::kSpotParticles; ++s) {
        if (properties.damageSpotParticleIndex[s] != bossrecords::kNone)
            spotParticleIndex[spotParticleCount++] = properties.damageSpotParticleIndex[s];
    }
    // Damage spots need both a spot count in the record and at least one particle to emit.
    damageSpotsOn = properties.damageSpotCount != 0 && spotParticleCount != 0;
    spotCount = 0;
    // The cap of kMostSpots matches the length of the spot arrays.
    spotLimit = std::min(properties.damageSpotCount, kMostSpots);
    nextSpotTime = 0.0f;

    splitsOn = properties.splitsOn == 1;
    for (uint32_t s = 0; s < kSplits; ++s) {
        // Each slot is cleared first, so a split left over from the previous record cannot
        // survive.
        bossSplits[s] = Split {};
        if (properties.bossSplitOn[s] == 1 && properties.bossSplitIndex[s] != bossrecords::kNone)
            bossSplits[s] = Split {true, properties.bossSplitIndex[s], properties.bossSplitX[s],
                properties.bossSplitY[s],
                static_cast<float>(RandomNumber::Range(properties.bossSplitHeadingMin[s],
                    properties.bossSplitHeadingMax[s]))};
    }
    for (uint32_t s = 0; s < kSplits; ++s) {
        aircraftSplits[s] = Split {};
        if (properties.aircraftSplitOn[s] == 1 && properties.aircraftSplitIndex[s] != bossrecords::kNone)
            aircraftSplits[s] = Split {true, properties.aircraftSplitIndex[s], properties.aircraftSplitX[s],
                properties.aircraftSplitY[s],
                static_cast<float>(RandomNumber::Range(properties.aircraftSplitHeadingMin[s],
                    properties.aircraftSplitHeadingMax[s]))};
    }
    // A pilot with a taunt sound turns off the repeating sound.
    repeatingSoundOn = properties.repeatingSoundOn == 1 && properties.repeatingSoundIndex != bossrecords::kNone
        && properties.pilot.tauntIndex == bossrecords::kNone;
    nextRepeatingSoundTime = 0.0f;
    spotParticleRate = static_cast<float>(weaponsservices::RateForGraphicalComplexity(properties.damageSpotParticleRate));

    // No arrival runs unless BeginArrival is called afterwards.
    arrivalFinished = true;
    arrivalStartTime = static_cast<float>(weaponsservices::Now());
    arrivalFade = arrivalShakeX = arrivalShakeY = 0.0f;
    pilot.Initialize(properties.pilot);
    BuildName();
    // The On flags are cleared when the sound did not resolve, so later code can test the flag
    // alone.
    if (properties.finalSoundIndex == bossrecords::kNone)
        properties.finalSoundOn = 0;
    if (properties.arrivalSoundIndex == bossrecords::kNone)
        properties.arrivalSoundOn = 0;
    // The arrival sound plays only when a General exists and its levelPhase is not 0.
    if (general != nullptr && general->levelPhase != 0 && properties.arrivalSoundOn == 1
        && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(properties.arrivalSoundIndex, SoundEffectsPriority::NeverCutOff,
            nullptr, 0.0, nullptr);
    return true;
}

void Boss::ComputeMotionParameters()
{
    // The difficulty may lift the record's largest speed past what a float holds; keep it finite.
    speed = static_cast<float>(std::min(weaponsservices::VelocityForDifficulty(properties.speedMax),
        static_cast<double>(std::numeric_limits<float>::max())));
}

void Boss::BeginArrival()
{
    // The fade starts at full (1), and the four-second arrival is timed from now.
    arrivalFinished = false;
    arrivalStartTime = static_cast<float>(weaponsservices::Now());
    arrivalFade = 1.0f;
    arrivalShakeX = arrivalShakeY = 0.0f;
}

void Boss::BuildName()
{
    const char* first = nullptr;
    const char* second = nullptr;
    size_t firstLength = 0;
    size_t secondLength = 0;
    // For example, "  Iron " and "Hawk  " give "Iron Hawk". If either part is blank, no space is
    // added.
    Stripped(properties.nameFirst, &first, &firstLength);
    Stripped(properties.nameSecond, &second, &secondLength);
    std::string joined(first, firstLength);
    if (firstLength != 0 && secondLength != 0)
        joined += ' ';
    joined.append(second, secondLength);
    // The name is cut to 255 characters to leave room for the terminator. Two blank parts give
    // hasName false.
    const size_t kept = std::min(joined.size(), sizeof(name) - 1);
    memcpy(name, joined.data(), kept);
    name[kept] = 0;
    hasName = kept != 0;
}

// This rotates the offset by the cached heading. At heading 0, (X, Y) maps to (x+X, y+Y). At
// heading π/2 it maps to (x+Y, y−X), so Y still runs along the heading.
void Boss::FramePoint(double offsetX, double offsetY, double* worldX, double* worldY) const
{
    *worldX = x + headingCos * offsetX + headingSin * offsetY;
    *worldY = y - headingSin * offsetX + headingCos * offsetY;
}

void Boss::PlaceParts()
{
    for (uint32_t p = 0; p < kParts; ++p) {
        // Parts whose sprite failed to bind are neither moved nor drawn.
        if (!partSpriteValid[p])
            continue;
        double px = 0.0;
        double py = 0.0;
        FramePoint(properties.partX[p], properties.partY[p], &px, &py);
        partSprites[p].x = px + arrivalShakeX;
        partSprites[p].y = py + arrivalShakeY;
        // Each part's angle is the boss's heading plus its own angle from the record, in degrees.
        partSprites[p].angle = heading + properties.partAngle[p] * kDegreesToRadians;
    }
}

void Boss::PlaceTurrets(double shakeX, double shakeY)
{
    // The shake comes in as arguments here, while PlaceParts reads the arrivalShake members.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        double tx = 0.0;
        double ty = 0.0;
        FramePoint(properties.turretX[slot], properties.turretY[slot], &tx, &ty);
        turretWorldX[slot] = static_cast<float>(tx + shakeX);
        turretWorldY[slot] = static_cast<float>(ty + shakeY);
        turretWorldHeading[slot] = static_cast<float>(heading + properties.turretAngle[slot] * kDegreesToRadians);
    }
}

SpriteImage* Boss::HullImage() const
{
    // This is null when the boss was started without sheets.
    return images != nullptr ? images->hull : nullptr;
}

BossPilotScene Boss::PilotScene() const
{
    // The scene is a snapshot of game time, the boss's health and position, and the view's centre
    // and half extents.
    BossPilotScene scene;
    scene.gameTime = weaponsservices::Now();
    scene.health = health;
    scene.x = x;
    scene.y = y;
    scene.viewX = Transformation::shipTargetX;
    scene.viewY = Transformation::shipTargetY;
    scene.halfWidth = Transformation::visibleAreaHalfWidth;
    scene.halfHeight = Transformation::visibleAreaHalfHeight;
    return scene;
}
