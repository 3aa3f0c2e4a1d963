// The registry of the units and freeze flags the special powers reach.
#include "game/PowerUnits.h"

// One slot per kind, indexed by the enum value. An entry whose forEach is null counts as free, and
// both Register and Find test for that.
SpecialUnitFamily PowerUnits::families[static_cast<uint32_t>(SpecialUnitKind::count)] = {};
// Only the first freezeFlagCount entries are in use.
bool* PowerUnits::freezeFlags[kMaximumFreezeFlags] = {};
uint32_t PowerUnits::freezeFlagCount = 0;

bool PowerUnits::Register(SpecialUnitKind kind, const SpecialUnitFamily& family)
{
    const auto index = static_cast<uint32_t>(kind);
    // A kind is claimed once. A second family for the same kind is refused rather than replacing
    // the first, and a family without a walk is refused, so a stored family always has forEach.
    if (index >= static_cast<uint32_t>(SpecialUnitKind::count) || families[index].forEach != nullptr
        || family.forEach == nullptr)
        return false;
    families[index] = family;
    return true;
}

const SpecialUnitFamily* PowerUnits::Find(SpecialUnitKind kind)
{
    const auto index = static_cast<uint32_t>(kind);
    if (index >= static_cast<uint32_t>(SpecialUnitKind::count) || families[index].forEach == nullptr)
        return nullptr;
    return &families[index];
}

bool PowerUnits::RegisterFreezeFlag(bool* flag)
{
    if (flag == nullptr)
        return false;
    // A flag that is already kept returns true without using a second entry. This is why repeated
    // registration calls are harmless.
    for (uint32_t index = 0; index < freezeFlagCount; ++index) {
        if (freezeFlags[index] == flag)
            return true;
    }
    if (freezeFlagCount >= kMaximumFreezeFlags)
        return false;
    freezeFlags[freezeFlagCount++] = flag;
    return true;
}

void PowerUnits::SetFrozen(bool frozen)
{
    // Writes through each kept pointer. The flags are static members of their classes, so every
    // unit of a family sees the same value.
    for (uint32_t index = 0; index < freezeFlagCount; ++index)
        *freezeFlags[index] = frozen;
}

// Frees every kind and every flag entry, so the families can register again afterwards.
void PowerUnits::Clear()
{
    for (SpecialUnitFamily& family : families)
        family = SpecialUnitFamily{};
    for (bool*& flag : freezeFlags)
        flag = nullptr;
    freezeFlagCount = 0;
}
