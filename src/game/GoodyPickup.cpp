// The rule that turns a collected goody into its effects.
#include "game/GoodyPickup.h"

#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayMessages.h"
#include "game/PowerHooks.h"

#include "audio/SoundEffects.h"
#include "effects/Collisions.h"
#include "foundation/VideoTimer.h"
#include "player/Carrier.h"
#include "player/Goody.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Seconds between two refusal messages. ShowRefusal moves nextUngrabbableGoodyTime forward by this
// much.
constexpr double kRefusalMessageInterval = 5.0;
// Number pop-ups appear 16 units above the pickup point: y minus 16.
constexpr double kNumberOffset = 16.0;

// Game time, or 0 when no video timer exists.
double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
}

// A record flag counts as set only when it is exactly 1; a value such as 2 reads as unset.
bool Set(uint32_t flag)
{
    return flag == 1;
}

// Why an upgrade of one weapon is refused: the plane has no levels of it, or it stands at its top; null when not.
const char* UpgradeRefusal(uint32_t hasWeapon, uint32_t levels, uint32_t level, const char* notAuthorized,
                           const char* maxed)
{
    // A weapon not flagged 1 counts as having zero levels. The early return keeps usable - 1 from
    // wrapping below zero. With 4 levels, indices run 0 to 3, so a plane at level 3 is refused as
    // maxed; kMaximumWeaponLevel caps this as well.
    const uint32_t usable = hasWeapon == 1 ? levels : 0;
    if (usable == 0)
        return notAuthorized;
    if (level >= usable - 1 || level >= PlayerAircraft::kMaximumWeaponLevel)
        return maxed;
    return nullptr;
}

// The message of the first refusal that applies, or null when the goody can be granted.
const char* Refusal(const GoodyPropertiesResource& goody, const PlayerAircraft& plane)
{
    // The checks run in a fixed order and the first one that applies wins, so only one message is
    // ever chosen. A refusal blocks the whole goody, including any score or money it carries. Fuel
    // is never a reason to refuse.
    const PlayerAircraftPropertiesResource& record = plane.properties;
    const char* refusal = nullptr;
    if (refusal == nullptr && Set(goody.upgradesPrimaryWeapon))
        refusal = UpgradeRefusal(record.hasPrimaryWeapon, record.primaryWeaponLevels, plane.primaryLevel,
                                 playMessages.primaryWeaponNotAuthorized, playMessages.primaryWeaponMaxed);
    if (refusal == nullptr && Set(goody.upgradesSecondaryWeapon))
        refusal = UpgradeRefusal(record.hasSecondaryWeapon, record.secondaryWeaponLevels, plane.secondaryLevel,
                                 playMessages.secondaryWeaponNotAuthorized, playMessages.secondaryWeaponMaxed);
    if (refusal == nullptr && Set(goody.upgradesTertiaryWeapon))
        refusal = UpgradeRefusal(record.hasTertiaryWeapon, record.tertiaryWeaponLevels, plane.tertiaryLevel,
                                 playMessages.tertiaryWeaponNotAuthorized, playMessages.tertiaryWeaponMaxed);
    if (refusal == nullptr && Set(goody.grantsMachineGun) && plane.gunMode == PlayerAircraft::kMachineGun)
        refusal = playMessages.machineGunModeActive;
    if (refusal == nullptr && Set(goody.grantsPowerCharge) && plane.gunMode == PlayerAircraft::kPowerCharge)
        refusal = playMessages.powerChargeModeActive;
    // Compared in single precision, as the shield is kept.
    if (refusal == nullptr && Set(goody.shieldUsed) && plane.shield * plane.maximumShieldInverse >= 1.0F)
        refusal = playMessages.shieldsMaxed;
    return refusal;
}

// The message shows only when game time is strictly past nextUngrabbableGoodyTime. That timer is
// shared by every goody, and it advances even when no showMessage hook is installed. A refusal at
// time 10 hides further refusals until after 15.
void ShowRefusal(const char* text, double x, double y)
{
    const double now = Now();
    if (!(now > nextUngrabbableGoodyTime))
        return;
    if (PlayConnections::overlays.showMessage != nullptr)
        PlayConnections::overlays.showMessage(text, 1, x, y, 0.0, false, false);
    nextUngrabbableGoodyTime = now + kRefusalMessageInterval;
}

// Nothing is shown when the overlay has no number hook.
void ShowNumber(double x, double y, uint32_t number)
{
    if (PlayConnections::overlays.showNumber != nullptr)
        PlayConnections::overlays.showNumber(x, y - kNumberOffset, number);
}

// The product is taken in 64 bits and held at UINT32_MAX. For example, 3,000,000,000 times 2
// yields 4,294,967,295.
uint32_t Times(uint32_t amount, uint32_t m)
{
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(amount) * m, UINT32_MAX));
}

// A value raised by a flat amount or by a percentage of its maximum, then held at the maximum.
float Raised(float value, float maximum, bool percent, double amount)
{
    // With percent, the amount is a share of the maximum: value 40, maximum 200 and 25 percent
    // give 40 + 50 = 90. A flat amount is simply added. Either result is held at the maximum.
    const double raised = value + (percent ? amount * maximum / 100.0 : amount);
    return static_cast<float>(std::min(raised, static_cast<double>(maximum)));
}

// A raised maximum: the bonus kept with the plane, the maximum and the current value each go up by the raise.
void RaiseMaximum(PlayerAircraft& plane, double raise, float* bonus, float* maximum, float* value)
{
    // All three fields go up by the same amount, and the current value is not held at the new
    // maximum. UpdateFuelAndShield runs only after all three are raised.
    const auto amount = static_cast<float>(raise);
    *bonus += amount;
    *maximum += amount;
    *value += amount;
    plane.UpdateFuelAndShield();
}

// The first lost plane that is neither flown nor held by a ground boss comes back, empty, onto the carrier.
void ReviveLostPlane(PlayerAircraftList& list)
{
    // Counting first makes GetLostAircraft current. Counting again at the end makes the counts
    // include the returned plane.
    list.CountAircraft();
    if (list.GetLostAircraft() == 0)
        return;
    // The walk uses the list's own cursor. The break after the first match means one plane returns
    // per call; Grant calls this once per multiplier step.
    for (PlayerAircraft* plane = list.GetFirstActiveObject(); plane != nullptr; plane = list.GetNextActiveObject()) {
        if (!plane->lost)
            continue;
        if (plane->stolen || plane == list.GetControlledAircraft())
            continue;
        // The revived plane has no fuel or shield, every weapon at level 0, the normal gun, and no
        // goody recorded for any level or for its gun mode.
        plane->lost = false;
        plane->mode = PlayerAircraft::kOnCarrier;
        plane->fuel = 0.0F;
        plane->shield = 0.0F;
        plane->primaryLevel = plane->secondaryLevel = plane->tertiaryLevel = 0;
        plane->gunMode = PlayerAircraft::kNormalGun;
        std::fill(std::begin(plane->primaryLevelGoodies), std::end(plane->primaryLevelGoodies), PlayerAircraft::kNone);
        std::fill(std::begin(plane->secondaryLevelGoodies), std::end(plane->secondaryLevelGoodies),
                  PlayerAircraft::kNone);
        std::fill(std::begin(plane->tertiaryLevelGoodies), std::end(plane->tertiaryLevelGoodies),
                  PlayerAircraft::kNone);
        plane->gunModeGoody = PlayerAircraft::kNone;
        break;
    }
    list.CountAircraft();
}

// The extra plane waits on the carrier under the lowest ladder slot no plane carries.
void StartExtraPlane(PlayerAircraftList& list, uint32_t recordIndex)
{
    // The field's minimum corner is offset by half the field width on both axes. For example, minX
    // 0, minY 100 and width 400 place the plane at (200, 300); with no field it goes to (0, 0).
    const Collisions* field = Collisions::collisions;
    const double half = field != nullptr ? field->fieldWidth / 2.0 : 0.0;
    const double x = (field != nullptr ? field->fieldMinX : 0.0) + half;
    const double y = (field != nullptr ? field->fieldMinY : 0.0) + half;
    (void)list.StartPlayerAircraft(list.GetUnusedSlot(), recordIndex, x, y, 0.0, 32.0, nullptr);
    list.CountAircraft();
}

// The special powers the record enables, in their order; the record's two sounds follow when any started.
void StartSpecialPowers(const GoodyPropertiesResource& goody)
{
    // A power counts as started when its flag is set, even if its hook is null, so the sounds can
    // still play. Each of the two sounds is gated by its own flag.
    struct Special {
        uint32_t enabled;
        void (*start)(const GoodyPropertiesResource*);
    };
    const Special specials[] = {
        {goody.timeStopUsed, powerHooks.startSpecialTimeStop},
        {goody.megaWeaponUsed, powerHooks.startSpecialMegaWeapon},
        {goody.megaBombUsed, powerHooks.startSpecialMegaBomb},
        {goody.megaBallUsed, powerHooks.startSpecialMegaBall},
        {goody.megaEscortUsed, powerHooks.startSpecialMegaEscort},
    };
    bool started = false;
    for (const Special& special : specials) {
        if (!Set(special.enabled))
            continue;
        started = true;
        if (special.start != nullptr)
            special.start(&goody);
    }
    SoundEffects* sounds = SoundEffects::soundEffects;
    if (!started || sounds == nullptr)
        return;
    if (Set(goody.activationSoundUsed))
        (void)sounds->PlaySound(goody.activationSoundIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
    if (Set(goody.activationVocalUsed))
        (void)sounds->PlaySound(goody.activationVocalIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
}

// Weapon upgrades repeat m times each, and their results are ignored. Gun modes are granted once.
// Fuel, shield, score, money, time, carrier repair, revives and invincibility scale by m; the
// extra plane, mecha time and special powers do not.
void Grant(const Goody& collected, PlayerAircraft& plane, PlayerAircraftList& list, uint32_t m, double x, double y)
{
    const GoodyPropertiesResource& goody = collected.properties;
    const uint32_t index = collected.resourceIndex;
    for (uint32_t time = 0; time < m && Set(goody.upgradesPrimaryWeapon); ++time)
        (void)plane.UpgradePrimaryWeapon(index);
    for (uint32_t time = 0; time < m && Set(goody.upgradesSecondaryWeapon); ++time)
        (void)plane.UpgradeSecondaryWeapon(index);
    for (uint32_t time = 0; time < m && Set(goody.upgradesTertiaryWeapon); ++time)
        (void)plane.UpgradeTertiaryWeapon(index);
    if (Set(goody.grantsMachineGun))
        (void)plane.UpgradeMachineGunMode(index);
    if (Set(goody.grantsPowerCharge))
        (void)plane.UpgradePowerChargeMode(index);
    if (Set(goody.fuelUsed))
        plane.fuel = Raised(plane.fuel, plane.maximumFuel, Set(goody.fuelInPercent),
                            static_cast<double>(goody.fuelAmount) * m);
    if (Set(goody.shieldUsed))
        plane.shield = Raised(plane.shield, plane.maximumShield, Set(goody.shieldInPercent),
                              static_cast<double>(goody.shieldAmount) * m);
    // The raise is a percentage of the record's capacity. Ten percent of a capacity of 500 with m
    // = 2 adds 100 to the bonus, the maximum and the current fuel.
    if (Set(goody.maximumFuelRaiseUsed))
        RaiseMaximum(plane, goody.maximumFuelRaisePercent * 0.01 * m * plane.properties.fuelCapacity,
                     &plane.fuelCapacityBonus, &plane.maximumFuel, &plane.fuel);
    if (Set(goody.maximumShieldRaiseUsed))
        RaiseMaximum(plane, goody.maximumShieldRaisePercent * 0.01 * m * plane.properties.shieldCapacity,
                     &plane.shieldCapacityBonus, &plane.maximumShield, &plane.shield);
    GameControl* game = GameControl::gameControl;
    // The score saturates at UINT32_MAX, while the pop-up shows the full points awarded.
    if (Set(goody.scoreUsed) && game != nullptr) {
        const uint32_t points = Times(goody.scorePoints, m);
        game->score = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(game->score) + points, UINT32_MAX));
        ShowNumber(x, y, points);
    }
    // Money is signed and is clamped into the int32 range after adding the possibly doubled
    // amount.
    if (Set(goody.moneyUsed) && game != nullptr) {
        const uint32_t money = Times(goody.moneyAmount, m);
        game->money = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(game->money) + money, INT32_MIN, INT32_MAX));
        ShowNumber(x, y, money);
    }
    // Exactly one statistic is counted per pickup, whatever m is: components for a time-machine
    // part, goodies otherwise. The statistic is counted even without a GameControl.
    if (Set(goody.timeMachineComponent)) {
        if (game != nullptr)
            game->componentsCollected += Times(goody.componentCount, m);
        CountStatistic(kComponentsCollectedStatistic);
    } else {
        CountStatistic(kGoodiesCollectedStatistic);
    }
    // With percent, the time is a share of the level's allowance: 10 percent of 120 s with m = 1
    // adds 12 s. Otherwise the amount is added in seconds.
    if (Set(goody.timeUsed) && game != nullptr)
        game->timeAllowed += Set(goody.timeInPercent)
            ? static_cast<double>(goody.timeAmount) * m * 0.01 * game->levelTimeAllowed
            : static_cast<double>(goody.timeAmount) * m;
    Carrier* carrier = Carrier::carrier;
    // Carrier repair uses the same rule as fuel and shield, held at the carrier's maximum shield.
    if (Set(goody.carrierRepairUsed) && carrier != nullptr)
        carrier->shield = Raised(carrier->shield, carrier->maximumShield, Set(goody.carrierRepairInPercent),
                                 static_cast<double>(goody.carrierRepairAmount) * m);
    for (uint32_t time = 0; time < m && Set(goody.revivesPlane); ++time)
        ReviveLostPlane(list);
    if (Set(goody.invincibilityUsed))
        plane.StartInvincibility(static_cast<double>(goody.invincibilityTime) * m);
    if (Set(goody.extraPlaneUsed))
        StartExtraPlane(list, goody.extraPlaneIndex);
    if (Set(goody.mechaUsed))
        plane.InitializeMechaMode(goody.mechaTime);
    StartSpecialPowers(goody);
}

} // namespace

// The list and plane are read before the goody is checked for null.
void PickUpGoody(bool byPlayer, Goody* goody, double x, double y)
{
    PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
    PlayerAircraft* plane = list != nullptr ? list->GetControlledAircraft() : nullptr;
    if (goody == nullptr)
        return;
    // Only a touch by the player bounces a pushable goody, using the plane's position, heading and
    // thrustFactor times speed. A pushable goody arriving by push goes on to the grant path.
    if (byPlayer && Set(goody->properties.pushable)) {
        if (plane != nullptr)
            goody->BounceGoody(plane->x, plane->y, plane->heading, plane->thrustFactor * plane->speed);
        else
            goody->BounceGoody(0.0, 0.0, 0.0, 0.0);
        return;
    }
    // Without a controlled plane nothing is granted and the goody stays in play.
    if (plane == nullptr)
        return;
    // The doubling cheat is cheatSwitch4 on the General object; m is 2 with it and 1 otherwise.
    const uint32_t m = General::general != nullptr && General::general->cheatSwitch4 ? 2 : 1;
    if (const char* refusal = Refusal(goody->properties, *plane); refusal != nullptr) {
        ShowRefusal(refusal, x, y);
        return;
    }
    Grant(*goody, *plane, *list, m, x, y);
    // The goody's own collection effects run only after every grant has been applied.
    goody->GoodyCollected();
}
