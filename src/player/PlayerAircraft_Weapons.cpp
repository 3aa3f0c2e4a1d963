// The player plane's weapons: firing by the frame's triggers (with the escort's), level upgrades and gun modes.
#include "player/PlayerAircraft.h"

#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

namespace {

// Which of the three weapons, its velocity rule and its counter.
enum class Slot { Primary, Secondary, Tertiary };

Weapon& WeaponOf(PlayerAircraft& plane, Slot slot)
{
    switch (slot) {
    case Slot::Primary:
        return plane.primaryWeapon;
    case Slot::Secondary:
        return plane.secondaryWeapon;
    case Slot::Tertiary:
    default:
        return plane.tertiaryWeapon;
    }
}

void Fire(PlayerAircraft& plane, Slot slot, bool triggerDown)
{
    if (plane.mode != PlayerAircraft::kFlying || plane.automaticControl)
        return;
    if (plane.maneuver != PlayerAircraft::kNoManeuver && plane.maneuver != PlayerAircraft::kStrafing)
        return;
    // The primary fires with the plane's actual velocity, the others with the cruise velocity along the heading.
    double velocityX = plane.velocityX;
    double velocityY = plane.velocityY;
    uint32_t statistic = kPrimaryShotsStatistic;
    if (slot != Slot::Primary) {
        velocityX = plane.speed * plane.sinHeading;
        velocityY = plane.speed * plane.cosHeading;
        statistic = slot == Slot::Secondary ? kSecondaryShotsStatistic : kTertiaryShotsStatistic;
    }
    const bool shot =
        WeaponOf(plane, slot).FireWeapon(triggerDown, plane.x, plane.y, velocityX, velocityY, plane.heading, plane.height);
    if (shot && plane.userInfo != nullptr)
        plane.userInfo->IncrementStatistic(statistic);
    if (!plane.escortActive || plane.escortEnding)
        return;
    // The escorts fire the same slot from where they fly; their shots are not counted.
    const auto slotIndex = static_cast<uint32_t>(slot);
    (void)plane.escortWeapons[slotIndex].FireWeapon(triggerDown, plane.escort1X, plane.escort1Y,
        plane.escort1VelocityX, plane.escort1VelocityY, plane.escort1Heading, plane.height);
    (void)plane.escortWeapons[3 + slotIndex].FireWeapon(triggerDown, plane.escort2X, plane.escort2Y,
        plane.escort2VelocityX, plane.escort2VelocityY, plane.escort2Heading, plane.height);
}

// One level up, remembering the goody that granted it; false at the weapon's top.
bool Upgrade(PlayerAircraft& plane, uint32_t& level, uint32_t levelCount, uint32_t* goodies, uint32_t goodyIndex)
{
    if (level > PlayerAircraft::kMaximumWeaponLevel - 1 || level + 1 >= levelCount)
        return false;
    goodies[level] = goodyIndex;
    level = level + 1;
    plane.RestartWeapons();
    return true;
}

} // namespace

void PlayerAircraft::FirePrimaryWeapon(bool triggerDown)
{
    Fire(*this, Slot::Primary, triggerDown);
}

void PlayerAircraft::FireSecondaryWeapon(bool triggerDown)
{
    Fire(*this, Slot::Secondary, triggerDown);
}

void PlayerAircraft::FireTertiaryWeapon(bool triggerDown)
{
    Fire(*this, Slot::Tertiary, triggerDown);
}

bool PlayerAircraft::UpgradePrimaryWeapon(uint32_t goodyIndex)
{
    return Upgrade(*this, primaryLevel, properties.primaryWeaponLevels, primaryLevelGoodies, goodyIndex);
}

bool PlayerAircraft::UpgradeSecondaryWeapon(uint32_t goodyIndex)
{
    return Upgrade(*this, secondaryLevel, properties.secondaryWeaponLevels, secondaryLevelGoodies, goodyIndex);
}

bool PlayerAircraft::UpgradeTertiaryWeapon(uint32_t goodyIndex)
{
    return Upgrade(*this, tertiaryLevel, properties.tertiaryWeaponLevels, tertiaryLevelGoodies, goodyIndex);
}

bool PlayerAircraft::UpgradeMachineGunMode(uint32_t goodyIndex)
{
    gunMode = kMachineGun;
    gunModeGoody = goodyIndex;
    RestartWeapons();
    return true;
}

bool PlayerAircraft::UpgradePowerChargeMode(uint32_t goodyIndex)
{
    gunMode = kPowerCharge;
    gunModeGoody = goodyIndex;
    RestartWeapons();
    return true;
}
