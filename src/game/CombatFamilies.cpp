// The registry of the families the collision passes test.
#include "game/CombatFamilies.h"

#include <bit>

CombatFamily CombatFamilies::families[16];
bool CombatFamilies::taken[16] = {};

namespace {

// The slot of a single-bit flag, or 16 when the flag is not one bit.
uint32_t SlotOf(uint16_t flag)
{
    return std::has_single_bit(flag) ? static_cast<uint32_t>(std::countr_zero(flag)) : 16U;
}

} // namespace

bool CombatFamilies::Register(uint16_t flag, const CombatFamily& family)
{
    const uint32_t slot = SlotOf(flag);
    if (slot >= 16 || taken[slot])
        return false;
    families[slot] = family;
    taken[slot] = true;
    return true;
}

void CombatFamilies::Unregister(uint16_t flag)
{
    const uint32_t slot = SlotOf(flag);
    if (slot >= 16)
        return;
    families[slot] = CombatFamily{};
    taken[slot] = false;
}

void CombatFamilies::Clear()
{
    for (uint32_t slot = 0; slot < 16; ++slot) {
        families[slot] = CombatFamily{};
        taken[slot] = false;
    }
}

const CombatFamily* CombatFamilies::Find(uint16_t flag)
{
    const uint32_t slot = SlotOf(flag);
    return slot < 16 && taken[slot] ? &families[slot] : nullptr;
}
