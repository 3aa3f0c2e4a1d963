// A player plane's lifecycle: start-up, the record's run-time values, fuel and shield thresholds and the modes.
#include "player/PlayerAircraft.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "effects/Collisions.h"
#include "effects/DistortionList.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/RandomNumber.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "weapons/WeaponManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Record = PlayerAircraftPropertiesResource;

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesToRadians = kPi / 180.0;

// Half the diagonal of one frame of an image.
double HalfDiagonal(const SpriteImage* sprite)
{
    // For example, half sizes of 30 and 40 give 50.
    return std::sqrt(sprite->halfScaledFrameWidth * sprite->halfScaledFrameWidth
        + sprite->halfScaledFrameHeight * sprite->halfScaledFrameHeight);
}

// A copy of a record's text that always ends within the destination.
void CopyText(char* destination, const char* source, size_t size)
{
    // It copies at most size - 1 characters and forces the terminator, so size must be at least 1.
    // A longer source is cut off, and strncpy pads a shorter one with zeros.
    strncpy(destination, source, size - 1);
    destination[size - 1] = '\0';
}

void AppendText(char* destination, const char* source, size_t size)
{
    // It appends into whatever room is left. For example, with size 8 and "abc" in place, at most
    // 4 more characters fit.
    const size_t used = strnlen(destination, size - 1);
    CopyText(destination + used, source, size - used);
}

} // namespace

PlayerAircraft::PlayerAircraft() = default;

void PlayerAircraft::ResetFields()
{
    // Every member (weapons and parachute included) takes its declared value again.
    std::destroy_at(this);
    std::construct_at(this);
}

double PlayerAircraft::Now() const
{
    // Without a video timer the clock reads 0. TimeStep falls back to the fixed step in the same
    // way.
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

double PlayerAircraft::TimeStep() const
{
    return videoTimer != nullptr ? videoTimer->GetTimeStep() : VideoTimer::kFixedStep;
}

bool PlayerAircraft::Initialize()
{
    LOG_FUNCTION();
    // These flags are cleared first, so a failed singleton lookup leaves the plane neither
    // initialised nor active.
    initialized = false;
    active = false;
    lost = false;
    controlled = false;
    stolen = false;
    // The chain stops at the first missing singleton. Later pointers are then not cached, the
    // weapons are not initialised, and the function returns false.
    if (!CacheSingletonPointer(general, General::general, "General")
        || !CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(spriteManager, SpriteManager::spriteManager, "SpriteManager")
        || !CacheSingletonPointer(weaponManager, WeaponManager::weaponManager, "WeaponManager")
        || !CacheSingletonPointer(explosionManager, ExplosionManager::explosionManager, "ExplosionManager")
        || !CacheSingletonPointer(particleList, ParticleList::particleList, "ParticleList")
        || !CacheSingletonPointer(soundEffects, SoundEffects::soundEffects, "SoundEffects")
        || !CacheSingletonPointer(textRenderer, TextRenderer::textRenderer, "TextRenderer")
        || !CacheSingletonPointer(collisions, Collisions::collisions, "Collisions")
        || !CacheSingletonPointer(userInfo, UserInfo::userInfo, "UserInfo")
        || !CacheSingletonPointer(distortionList, DistortionList::distortionList, "DistortionList"))
        return LOG_FAILURE(false);
    (void)primaryWeapon.Initialize();
    (void)secondaryWeapon.Initialize();
    (void)tertiaryWeapon.Initialize();
    // The plane counts as initialised before its texts and parachute are set up, so neither of
    // those can make Initialize fail.
    initialized = true;

    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    // The key text itself is used when there is no localizer or no translation. The last character
    // is forced to a terminator either way.
    const auto localize = [localizer](const char* key, char* text) {
        if (localizer == nullptr || !localizer->CopyLocalizedString(key, text, kTextSize))
            CopyText(text, key, kTextSize);
        text[kTextSize - 1] = '\0';
    };
    localize("Fuel level is low !", fuelLowText);
    localize("Bingo fuel !", bingoText);
    localize("Fuel level critical !", fuelCriticalText);
    localize("You are out of fuel !", outOfFuelText);
    localize("Shield level is low !", shieldLowText);
    localize("Shield level is critical !", shieldCriticalText);
    localize("Plane destroyed !", destroyedText);

    // The parachute's result is kept in parachuteReady, and Initialize still returns true.
    parachuteReady = parachute.Initialize();
    LOG_RETURN(true);
}

bool PlayerAircraft::StartPlayerAircraft(uint32_t newLadderSlot, uint32_t newPropertiesID,
    const PlayerAircraftPropertiesResource* newProperties, const PlayerAircraftImages* newImages, double newX,
    double newY, double newHeading, double newHeight)
{
    LOG_FUNCTION();
    active = true;
    owned = true;
    lost = false;
    blocked = false;
    controlled = false;
    targetable = false;
    stolen = false;
    ladderSlot = newLadderSlot;
    propertiesID = newPropertiesID;
    height = static_cast<float>(newHeight);
    // baseHeight must be set before ReloadAircraftProperties, because that method adds it into
    // visibleRadius.
    baseHeight = height;
    (void)ReloadAircraftProperties(newProperties, newImages);

    x = newX;
    y = newY;
    // The heading is set after the reload, so the sine and cosine computed there use the previous
    // heading. ResetFlight then recomputes them from this one.
    heading = static_cast<float>(newHeading);
    carrierFade = 0.0F;
    ResetFlight();

    // The starting-level setting is held to the levels each weapon has: a level beyond them names no weapon.
    const uint32_t startingLevel = general != nullptr ? general->weaponLevelCheat : 0;
    // Only a setting from 1 to kMaximumWeaponLevel counts; anything else starts at 0. Each weapon
    // is then held to its own top level. For example, a setting of 4 with a three-level primary
    // gives primary level 2.
    const uint32_t level = startingLevel >= 1 && startingLevel <= kMaximumWeaponLevel ? startingLevel : 0;
    primaryLevel = std::min(level, TopPrimaryLevel());
    secondaryLevel = std::min(level, TopSecondaryLevel());
    tertiaryLevel = std::min(level, TopTertiaryLevel());
    const uint32_t startingGunMode = general != nullptr ? general->cheatValue2 : 0;
    // Any gun-mode setting other than machine gun or power charge starts the normal gun.
    gunMode = startingGunMode == kMachineGun || startingGunMode == kPowerCharge ? startingGunMode : kNormalGun;

    parachute.active = false;
    // SetMode runs after the levels and gun mode are chosen because it restarts the weapons with
    // them. It also puts x, y and heading back to 0.
    SetMode(kOnCarrier);
    LOG_RETURN(true);
}

uint32_t PlayerAircraft::TopPrimaryLevel() const
{
    const uint32_t levels = properties.primaryWeaponLevels;
    // The top level is the level count minus one, capped at kMaximumWeaponLevel. Three levels give
    // 2, and zero levels give 0.
    return levels == 0 ? 0 : std::min(levels - 1, kMaximumWeaponLevel);
}

uint32_t PlayerAircraft::TopSecondaryLevel() const
{
    const uint32_t levels = properties.secondaryWeaponLevels;
    return levels == 0 ? 0 : std::min(levels - 1, kMaximumWeaponLevel);
}

uint32_t PlayerAircraft::TopTertiaryLevel() const
{
    const uint32_t levels = properties.tertiaryWeaponLevels;
    return levels == 0 ? 0 : std::min(levels - 1, kMaximumWeaponLevel);
}

bool PlayerAircraft::ReloadAircraftProperties(const PlayerAircraftPropertiesResource* newProperties,
    const PlayerAircraftImages* newImages)
{
    LOG_FUNCTION();
    // A null record fails before anything on the plane is changed.
    if (newProperties == nullptr)
        return LOG_FAILURE(false);
    memcpy(&properties, newProperties, sizeof(properties));
    images = newImages != nullptr ? *newImages : PlayerAircraftImages {};
    const Record& record = properties;

    // Normal image.
    const bool normalShown = record.normalImageAnimated == 1 && images.normalImage != nullptr;
    if (normalShown) {
        animated = true;
        animationRate = static_cast<float>(images.normalImage->frameRate);
        animationFrames = images.normalImage->frameCount;
        animationPhase = static_cast<float>(animationFrames * RandomNumber::Fraction());
    } else {
        animated = false;
        animationPhase = 0.0F;
        animationRate = 0.0F;
        animationFrames = 1;
    }

    // Frame angles.
    if (record.hasRollImage == 1) {
        // The roll frames are the first image's count plus one, plus the second image's count or
        // 16 without one. For example, 15 and no second image give 32 frames of 11.25 degrees
        // each.
        const double frames = record.rollImageFrameCount + 1.0
            + (record.hasRollImage2 == 1 ? static_cast<double>(record.rollImage2FrameCount) : 16.0);
        rollFrameAngle = static_cast<float>(360.0 / frames);
        halfRollFrameAngle = rollFrameAngle * 0.5F;
    } else {
        rollFrameAngle = 0.0F;
        halfRollFrameAngle = 0.0F;
    }
    if (record.hasLoopImage == 1) {
        // For example, 23 loop frames give 24 frames of 15 degrees, and an aerobrake pitch of 15 ×
        // 0.16667 × 23, which is about 57.5 degrees.
        loopFrameAngle = static_cast<float>(360.0 / (record.loopImageFrameCount + 1.0));
        halfLoopFrameAngle = loopFrameAngle * 0.5F;
        aerobrakePitch = static_cast<float>(loopFrameAngle * 0.16667 * record.loopImageFrameCount);
    } else {
        loopFrameAngle = 0.0F;
        halfLoopFrameAngle = 0.0F;
        aerobrakePitch = 0.0F;
    }

    maximumShield = record.shieldCapacity;
    if (general != nullptr && general->shieldCheat == 1)
        maximumShield *= 2.0F;
    shield = maximumShield;
    shieldCapacityBonus = 0.0F;
    fuelCapacityBonus = 0.0F;
    // This is half a frame angle times the first roll image's frames. With 11.25 degrees and 15
    // frames it gives 90 degrees.
    maximumRoll = static_cast<float>(rollFrameAngle * 0.5 * (record.rollImageFrameCount + 1.0));

    // Speeds. A plane whose top speed is its cruise speed has no afterburner.
    const float cruise = record.minimumSpeed;
    const float span = record.maximumSpeed - cruise;
    // Each quotient is 0 when its divisor is not positive. For example, cruise 200, top 300 and an
    // acceleration time of 2 give a thrust change of 50 per second, a boost of 0.5, a range
    // inverse of 0.01 and a cruise inverse of 0.005.
    thrustChange = record.accelerationTime > 0.0F ? span / record.accelerationTime : 0.0F;
    afterburnerBoost = cruise > 0.0F ? span / cruise : 0.0F;
    afterburnerRangeInverse = span > 0.0F ? 1.0F / span : 0.0F;
    cruiseSpeedInverse = cruise > 0.0F ? 1.0F / cruise : 0.0F;
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));

    // Radii.
    double largest = 0.0;
    // At most kCollisionCircleSlots circles are read. The radius is the farthest reach of any
    // circle, so a circle at (3, 4) with radius 2 reaches 7.
    for (uint32_t circle = 0; circle < record.collisionCircleCount && circle < Record::kCollisionCircleSlots; ++circle)
        largest = std::max(largest,
            std::hypot(static_cast<double>(record.collisionCircleX[circle]),
                static_cast<double>(record.collisionCircleY[circle]))
                + static_cast<double>(record.collisionCircleRadius[circle]));
    // Circles far out in a hostile record must not make the radius infinite.
    collisionRadius = static_cast<float>(std::min(largest, static_cast<double>(FLT_MAX)));
    collisionRadiusSquared = collisionRadius * collisionRadius;
    // Without a shown normal image, the image radius falls back to the collision radius.
    imageRadius = normalShown ? static_cast<float>(HalfDiagonal(images.normalImage)) : collisionRadius;
    visibleRadius = imageRadius + baseHeight;
    if (record.hasGlow == 1) {
        const double glowImageRadius = images.glowImage != nullptr ? HalfDiagonal(images.glowImage) : imageRadius;
        // The glow reaches the glow image's half diagonal (or the image radius without a glow
        // image) plus the length of its offset.
        glowRadius = static_cast<float>(glowImageRadius + std::hypot(record.glowOffsetX, record.glowOffsetY));
    } else {
        glowRadius = imageRadius;
    }
    // The half sizes are only replaced when the normal image is shown; otherwise they keep their
    // earlier values.
    if (normalShown) {
        imageHalfWidth = static_cast<float>(images.normalImage->halfScaledFrameWidth);
        imageHalfHeight = static_cast<float>(images.normalImage->halfScaledFrameHeight);
    }

    // Fuel.
    maximumFuel = record.fuelCapacity;
    if (general != nullptr && general->fuelCheat == 1)
        maximumFuel *= 2.0F;
    fuel = maximumFuel;
    // Fuel setting 1 doubles the tank and setting 2 stops the burn.
    fuelBurnRate = general != nullptr && general->fuelCheat == 2 ? 0.0F : record.fuelUsePerSecond;
    afterburnerBurnFactor = record.afterburnerFuelFactor;

    // Voices.
    const auto voice = [&record](uint32_t entry) {
        const AircraftSoundReference& sound = record.eventSounds[entry];
        // A voice counts only when its sound is marked used and has an index.
        return sound.used == 1 && sound.index != kNone;
    };
    touchdownVoice = voice(Record::kTouchdownEvent);
    lowFuelVoice = voice(Record::kLowFuelVoice);
    criticalFuelVoice = voice(Record::kCriticalFuelVoice);
    outOfFuelVoice = voice(Record::kOutOfFuelVoice);
    lowShieldVoice = voice(Record::kLowShieldVoice);
    criticalShieldVoice = voice(Record::kCriticalShieldVoice);
    destroyedVoice = voice(Record::kDestroyedVoice);
    bingoVoice = voice(Record::kBingoVoice);

    // This must follow the maximums and the burn rate, because every threshold is derived from
    // them.
    UpdateFuelAndShield();

    carrierX = 0.0F;
    carrierY = 0.0F;
    carrierDistance = 0.0F;
    lossTime = 0.0F;
    primaryWeapon.Activate();
    secondaryWeapon.Activate();
    tertiaryWeapon.Activate();
    // The weapons are reactivated and set back to their normal scale.
    SetWeaponScale(1.0);

    shaking = false;
    shakeAmplitude = 0.0F;
    shakeStartAmplitude = 0.0F;
    shakeDuration = 0.0F;
    shakeDurationInverse = 0.0F;
    shakeEnd = 0.0F;
    shakeX = 0.0F;
    shakeY = 0.0F;
    automaticControl = false;
    smokeSuppressed = false;
    nextWarningTime = 0.0F;
    strafingRequested = false;

    strafeForwardFactor = record.strafeForwardPercent * 0.01F;
    strafeSideFactor = record.strafeSidewaysPercent * 0.01F;
    // The stall's nose-up angle is at most 60 degrees (a sixth of the loop frames), so the cosine is never 0.
    const double stallCosine = Trigonometry::Cos(aerobrakePitch * kDegreesToRadians);
    // The speed percentage is divided by the cosine of the aerobrake pitch. For example, 50
    // percent at about 57.5 degrees (cosine about 0.537) gives about 0.93.
    aerobrakeSpeedFactor = static_cast<float>(stallCosine != 0.0
            ? record.aerobrakeSpeedPercent * 0.01 / stallCosine
            : record.aerobrakeSpeedPercent * 0.01);
    aerobrakeTurnFactor = record.aerobrakeTurnPercent * 0.01F;
    smokeRate = static_cast<float>(
        general != nullptr ? general->ConvertRateForGraphicalComplexity(record.damageSmokeRate) : record.damageSmokeRate);
    exhaustRate = static_cast<float>(
        general != nullptr ? general->ConvertRateForGraphicalComplexity(record.exhaustRate) : record.exhaustRate);
    // The pulse depth percentage is halved, so 100 gives 0.5.
    invinciblePulseDepth = record.invincibilityPulseDepth * 0.005F;
    invincibleSpinRate = static_cast<float>(record.invincibilitySpinRate * kDegreesToRadians);

    afterburnerInput = 0.0F;
    ResetTrails();
    teleported = false;
    bombSightImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(bombSightImageID) : nullptr;
    bombSightPhase = 0.0F;
    bombSightAngle = 0.0F;
    bombSightsShown = false;
    ClearKnockBack();

    // Names: "line1 line2 (note)", each part only when present; a note alone stands without parentheses.
    fullName[0] = '\0';
    firstName[0] = '\0';
    secondName[0] = '\0';
    // For example, the name parts "A", "B" and "C" give "A B (C)", "B" and "C" give "B (C)", and
    // "C" alone gives "C". Appends are cut off at kTextSize.
    const bool hasLine1 = record.nameLine1[0] != '\0';
    const bool hasLine2 = record.nameLine2[0] != '\0';
    const bool hasNote = record.nameNote[0] != '\0';
    if (hasLine1) {
        CopyText(fullName, record.nameLine1, kTextSize);
        if (hasLine2) {
            AppendText(fullName, " ", kTextSize);
            AppendText(fullName, record.nameLine2, kTextSize);
        }
    } else if (hasLine2) {
        CopyText(fullName, record.nameLine2, kTextSize);
    }
    if (hasNote) {
        if (hasLine1 || hasLine2) {
            AppendText(fullName, " (", kTextSize);
            AppendText(fullName, record.nameNote, kTextSize);
            AppendText(fullName, ")", kTextSize);
        } else {
            CopyText(fullName, record.nameNote, kTextSize);
        }
    }
    // Without line1, firstName takes line2 and secondName stays empty.
    if (hasLine1) {
        CopyText(firstName, record.nameLine1, kTextSize);
        CopyText(secondName, record.nameLine2, kTextSize);
    } else {
        CopyText(firstName, record.nameLine2, kTextSize);
    }

    // Every level starts with no goody assigned.
    std::fill(std::begin(primaryLevelGoodies), std::end(primaryLevelGoodies), kNone);
    std::fill(std::begin(secondaryLevelGoodies), std::end(secondaryLevelGoodies), kNone);
    std::fill(std::begin(tertiaryLevelGoodies), std::end(tertiaryLevelGoodies), kNone);
    gunModeGoody = kNone;
    dropGoodies = false;

    mechaAvailable = record.hasMechaImage == 1 && images.mechaImage != nullptr;
    ResetPowers();
    bombSightScale = 1.0F;
    // A record without a selection icon shows icon 0.
    shownIcon = record.hasSelectionIcon == 1 ? record.selectionIcon : 0;

    chargeGlowAvailable = record.hasChargeImage == 1 && images.chargeImage != nullptr;
    chargeGlowPhase = 0.0F;
    chargeFraction = 0.0F;
    LOG_RETURN(true);
}

void PlayerAircraft::ResetTrails()
{
    const Record& record = properties;
    std::fill(std::begin(contrailRing), std::end(contrailRing), ContrailPoint {});
    contrailHead = 0;
    contrailNextPointTime = 0.0F;
    contrailActive = false;
    contrailIdle = true;
    contrailHoldTime = 0.0F;
    // The trail offsets are copied straight from the record. A trail is available only when its
    // image was found and the record enables it.
    memcpy(contrailOffsets, record.contrailPoints, sizeof(contrailOffsets));
    contrailImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(contrailImageID) : nullptr;
    contrailAvailable = contrailImage != nullptr && record.hasContrails == 1;

    std::fill(std::begin(swooshRing), std::end(swooshRing), SwooshPoint {});
    swooshHead = 0;
    swooshNextPointTime = 0.0F;
    swooshActive = false;
    swooshIdle = true;
    swooshHoldTime = 0.0F;
    memcpy(swooshOffsets, record.swooshPoints, sizeof(swooshOffsets));
    // A swoosh without width does not narrow.
    swooshNarrowing = record.swooshWidth != 0.0F ? (record.swooshWidth - record.swooshMinimumWidth) / record.swooshWidth
                                                  : 0.0F;
    swooshImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(swooshImageID) : nullptr;
    swooshAvailable = swooshImage != nullptr && record.hasSwooshes == 1;
}

void PlayerAircraft::ResetPowers()
{
    mechaActive = false;
    mechaTransforming = false;
    mechaLeaveScheduled = false;
    mechaBlend = 1.0F;
    std::fill(std::begin(tileStarted), std::end(tileStarted), false);
    std::fill(std::begin(tileFinished), std::end(tileFinished), false);
    std::fill(std::begin(tileForming), std::end(tileForming), false);
    std::fill(std::begin(tileLeaving), std::end(tileLeaving), false);
    std::fill(std::begin(stealTrailUsed), std::end(stealTrailUsed), false);
    std::fill(std::begin(stealTrailX), std::end(stealTrailX), 0.0F);
    std::fill(std::begin(stealTrailY), std::end(stealTrailY), 0.0F);
}

void PlayerAircraft::UpdateFuelAndShield()
{
    const Record& record = properties;
    maximumShieldInverse = maximumShield > 0.0F ? 1.0F / maximumShield : 0.0F;
    // With both points enabled, smoke steps at two thirds and one third of the shield; with only
    // the second point, it steps at half. -1 marks a point the record leaves off.
    if (record.damageSmokeSecondPoint == 1 && record.damageSmokeThirdPoint == 1) {
        secondSmokeShield = maximumShield * 2.0F / 3.0F;
        thirdSmokeShield = maximumShield / 3.0F;
    } else if (record.damageSmokeSecondPoint == 1) {
        secondSmokeShield = maximumShield * 0.5F;
        thirdSmokeShield = -1.0F;
    } else {
        secondSmokeShield = -1.0F;
        thirdSmokeShield = -1.0F;
    }
    maximumFuelInverse = maximumFuel > 0.0F ? 1.0F / maximumFuel : 0.0F;
    // Refuelling fills a full tank over refuelTime. For example, 100 fuel over 20 seconds gives 5
    // per second. Shield repair works the same way.
    refuelRate = record.refuelTime > 0.0F ? maximumFuel / record.refuelTime : 0.0F;
    shieldRechargeRate = record.shieldRepairTime > 0.0F ? maximumShield / record.shieldRepairTime : 0.0F;

    // Without burn the range is endless, and the bingo warning never comes.
    rangePerFuel = fuelBurnRate > 0.0F ? 0.9F * record.minimumSpeed / fuelBurnRate : HUGE_VALF;
    range = fuel > 0.0F ? rangePerFuel * fuel : 0.0F;
    bingoWarned = false;

    // Low fuel is 30 seconds of burn and critical fuel is 10. A threshold larger than the tank
    // drops to half or a quarter of it. For example, a burn of 2 with a tank of 50 gives a low
    // threshold of 25, while critical stays at 20.
    lowFuel = 30.0F * fuelBurnRate;
    criticalFuel = 10.0F * fuelBurnRate;
    if (lowFuel > maximumFuel)
        lowFuel = maximumFuel * 0.5F;
    if (criticalFuel > maximumFuel)
        criticalFuel = maximumFuel * 0.25F;
    lowFuelWarned = false;
    criticalFuelWarned = false;

    // The shield warnings come at 25 and 10 percent of the maximum.
    lowShield = 0.25F * maximumShield;
    criticalShield = 0.1F * maximumShield;
    lowShieldWarned = false;
    criticalShieldWarned = false;
}

void PlayerAircraft::ResetFlight()
{
    // Flight restarts at cruise speed along the current heading, with no turn, roll or pitch.
    speed = properties.minimumSpeed;
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    velocityX = speed * sinHeading;
    velocityY = speed * cosHeading;
    thrustFactor = 1.0F;
    turnRate = 0.0F;
    roll = 0.0F;
    pitch = 0.0F;
    smokeAccumulator = 0.0F;
    exhaustAccumulator = 0.0F;
}

void PlayerAircraft::ClearKnockBack()
{
    pushActive = false;
    pushStrength = 0.0F;
    pushDirection = 0.0F;
    pushCos = 0.0F;
    pushSin = 0.0F;
    pushDecay = 0.0F;
    pushHeading = 0.0F;
}

void PlayerAircraft::SetMode(PlayerAircraftMode newMode)
{
    // The weapons restart before x, y and heading are zeroed, so they start at the plane's
    // previous position.
    RestartWeapons();
    x = 0.0;
    y = 0.0;
    heading = 0.0F;
    ResetFlight();
    maneuver = kNoManeuver;
    // Every warning is re-armed in the new mode.
    bingoWarned = false;
    lowFuelWarned = false;
    criticalFuelWarned = false;
    lowShieldWarned = false;
    criticalShieldWarned = false;
    nextWarningTime = 0.0F;
    nextImpactTime = 0.0F;
    aerobrakeWobblePhase = 0.0F;
    ClearKnockBack();
    lastTurnInput = 0.0F;
    wiggleDirection = 0;
    wiggleCount = 0;
    wiggleTime = 0.0F;
    wiggleLast = 0;
    mode = newMode;
}

void PlayerAircraft::RestartWeapons()
{
    const Record& record = properties;
    // The emitters get the plane's velocity along its heading, and the weapon level indexes the
    // record's weapon IDs capped at kMaximumWeaponLevel.
    const double velocityAlongX = speed * std::sin(heading);
    const double velocityAlongY = speed * std::cos(heading);
    const auto restart = [&](Weapon& weapon, const uint32_t* ids, uint32_t level) {
        weapon.Deactivate();
        weapon.Activate();
        (void)weapon.StartWeapon(ids[std::min(level, kMaximumWeaponLevel)], ProjectileOwner::Player,
            Emitter::EmitterAim::Straight, x, y, velocityAlongX, velocityAlongY, heading, height, x, y, velocityX,
            velocityY);
        // Each weapon fires in the plane's current gun mode.
        weapon.fireMode = gunMode;
    };
    restart(primaryWeapon, record.primaryWeaponIDs, primaryLevel);
    restart(secondaryWeapon, record.secondaryWeaponIDs, secondaryLevel);
    restart(tertiaryWeapon, record.tertiaryWeaponIDs, tertiaryLevel);
}

void PlayerAircraft::SetWeaponScale(double newScale)
{
    for (Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon}) {
        weapon->scale = newScale;
        // The scale goes to the weapon itself and to each emitter slot it uses.
        for (uint32_t slot = 0; slot < Weapon::kSlotCount; ++slot)
            if (weapon->emitterUsed[slot])
                weapon->emitters[slot].scale = newScale;
    }
}
