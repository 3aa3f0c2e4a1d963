// The registry of the families the collision passes test.
#include "game/CombatFamilies.h"

#include "effects/Collisions.h"

#include <array>
#include <bit>

// One hook set per bit of the 16-bit unit-type flag, indexed by that bit's position; a slot's
// hooks are meaningful only while its `taken` entry is set, which is the only thing Find checks.
CombatFamily CombatFamilies::families[16];
// Kept apart from the hooks so HookList can hand out the address of each flag's entry and the
// connection check sees every later Register or Unregister.
bool CombatFamilies::taken[16] = {};

namespace {

// The slot of a single-bit flag, or 16 when the flag is not one bit.
constexpr uint32_t SlotOf(uint16_t flag)
{
    // For example, 0x0008 has one bit and three trailing zeros, so slot 3; 0x0006 has two bits and
    // 0 has none, so both give 16, which every caller treats as out of range.
    return std::has_single_bit(flag) ? static_cast<uint32_t>(std::countr_zero(flag)) : 16U;
}

// The check stored in each HookSlot: it reads the bool that HookList pointed the slot at, an entry
// of `taken`.
bool SlotTaken(const void* slot)
{
    return *static_cast<const bool*>(slot);
}

struct UnitTypeName {
    uint16_t flag;
    const char* name;
};

// Every unit type the collision grid knows.
constexpr UnitTypeName kUnitTypes[] = {
    {Collisions::kEnemyAircraft, "enemyAircraft"},
    {Collisions::kEnemyRogue, "enemyRogue"},
    {Collisions::kEnemyProjectile, "enemyProjectile"},
    {Collisions::kGroundUnit, "groundUnit"},
    {Collisions::kGoody, "goody"},
    {Collisions::kCarrier, "carrier"},
    {Collisions::kTeleporter, "teleporter"},
    {Collisions::kAirBoss, "airBoss"},
    {Collisions::kFlakBurst, "flakBurst"},
    {Collisions::kGroundBoss, "groundBoss"},
    {Collisions::kTentacle, "tentacle"},
    {Collisions::kSnakeBoss, "snakeBoss"},
    {Collisions::kAirBarrier, "airBarrier"},
    {Collisions::kEnemyHelicopter, "enemyHelicopter"},
    {Collisions::kParachute, "parachute"},
};

} // namespace

// The first registration of a flag wins; a second call for the same flag returns false and leaves
// the first family's hooks untouched.
bool CombatFamilies::Register(uint16_t flag, const CombatFamily& family)
{
    const uint32_t slot = SlotOf(flag);
    if (slot >= 16 || taken[slot])
        return false;
    families[slot] = family;
    taken[slot] = true;
    return true;
}

// A flag that is not one bit is ignored; unregistering a free slot only resets hooks that were
// already null.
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

// FirstFlag returns 0 when an entry carries none of an order's flags; SlotOf(0) is 16, so such an
// entry gets null here and is passed over.
const CombatFamily* CombatFamilies::Find(uint16_t flag)
{
    const uint32_t slot = SlotOf(flag);
    return slot < 16 && taken[slot] ? &families[slot] : nullptr;
}

std::span<const HookSlot> CombatFamilies::HookList()
{
    // Built on the first call and kept; it holds addresses, not copies, of the `taken` entries, so
    // it stays current as families come and go. Only the named unit types get a slot, so it has
    // fewer than 16.
    static constexpr std::array<HookSlot, std::size(kUnitTypes)> list = [] {
        std::array<HookSlot, std::size(kUnitTypes)> slots {};
        for (size_t index = 0; index < slots.size(); ++index)
            slots[index] = HookSlot {kUnitTypes[index].name, &taken[SlotOf(kUnitTypes[index].flag)], nullptr, SlotTaken};
        return slots;
    }();
    return list;
}
