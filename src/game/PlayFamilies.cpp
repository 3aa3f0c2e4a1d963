// The families' registry and the table of their draw places.
#include "game/PlayFamilies.h"

#include <array>
#include <cstring>

namespace {

// Number of slots in both the registry and kTable: PlayFamilyId::count follows the last real id,
// so its value equals the number of families.
constexpr uint32_t kFamilies = static_cast<uint32_t>(PlayFamilyId::count);

// Fixed facts of one family, looked up by its id's value: its log name and up to two draw places,
// with none marking an unused place.
struct FamilyTable {
    const char* name;
    PlayDrawPlace first;
    PlayDrawPlace second;
};

// In PlayFamilyId order.
constexpr FamilyTable kTable[kFamilies] = {
    {"player", PlayDrawPlace::playerLow, PlayDrawPlace::playerHigh},
    {"enemyAircraft", PlayDrawPlace::enemyAircraft, PlayDrawPlace::none},
    {"enemyHelicopters", PlayDrawPlace::enemyHelicopters, PlayDrawPlace::none},
    {"goodies", PlayDrawPlace::goodies, PlayDrawPlace::none},
    {"clouds", PlayDrawPlace::clouds, PlayDrawPlace::none},
    {"doodads", PlayDrawPlace::groundUnits, PlayDrawPlace::none},
    {"teleporters", PlayDrawPlace::teleporters, PlayDrawPlace::none},
    {"carrier", PlayDrawPlace::carrier, PlayDrawPlace::none},
    {"particles", PlayDrawPlace::particles, PlayDrawPlace::none},
    {"projectiles", PlayDrawPlace::projectiles, PlayDrawPlace::none},
    {"debris", PlayDrawPlace::debris, PlayDrawPlace::none},
    {"mapDecorations", PlayDrawPlace::mapDecorations, PlayDrawPlace::none},
    {"mapEmitters", PlayDrawPlace::none, PlayDrawPlace::none},
    {"groundUnits", PlayDrawPlace::groundUnits, PlayDrawPlace::groundUnitGlows},
    {"airBarriers", PlayDrawPlace::airBarriers, PlayDrawPlace::none},
    {"enemyRogues", PlayDrawPlace::enemyRogues, PlayDrawPlace::none},
    {"airBosses", PlayDrawPlace::bosses, PlayDrawPlace::none},
    {"groundBosses", PlayDrawPlace::groundBosses, PlayDrawPlace::none},
    {"snakeBosses", PlayDrawPlace::snakeBosses, PlayDrawPlace::none},
    {"messages", PlayDrawPlace::messages, PlayDrawPlace::none},
    {"faders", PlayDrawPlace::faders, PlayDrawPlace::none},
    {"drones", PlayDrawPlace::none, PlayDrawPlace::none},
    {"itemIndicator", PlayDrawPlace::messages, PlayDrawPlace::none},
    {"warpNexus", PlayDrawPlace::warpField, PlayDrawPlace::warpBlackHole},
    {"hud", PlayDrawPlace::informationPanel, PlayDrawPlace::none},
    {"billboard", PlayDrawPlace::billboard, PlayDrawPlace::none},
    {"distortions", PlayDrawPlace::groundDistortions, PlayDrawPlace::skyDistortions},
    {"weather", PlayDrawPlace::weather, PlayDrawPlace::none},
    {"mapLayers", PlayDrawPlace::backgroundLayers, PlayDrawPlace::tiles},
};

// An id's enum value is its slot; callers still compare the result against kFamilies, because a
// cast value can lie past the last id.
uint32_t IndexOf(PlayFamilyId id)
{
    return static_cast<uint32_t>(id);
}

// A default PlayFamily carries id count, so any other id means Register has filled the slot.
bool SlotTaken(const void* slot)
{
    return static_cast<const PlayFamily*>(slot)->id != PlayFamilyId::count;
}

} // namespace

// Every slot starts as a default PlayFamily, with id count and all steps null, which is what marks
// it empty.
PlayFamily PlayFamilies::families[kFamilies] = {};

bool PlayFamilies::Register(const PlayFamily& family)
{
    const uint32_t index = IndexOf(family.id);
    // A slot is free only while its id is still count, so a second registration for the same id
    // leaves the first one in place and returns false.
    if (index >= kFamilies || families[index].id != PlayFamilyId::count)
        return false;
    families[index] = family;
    return true;
}

void PlayFamilies::Unregister(PlayFamilyId id)
{
    // Resetting to a default PlayFamily makes Find return null for the id again; an out-of-range
    // id is ignored.
    if (IndexOf(id) < kFamilies)
        families[IndexOf(id)] = PlayFamily {};
}

void PlayFamilies::Clear()
{
    for (PlayFamily& family : families)
        family = PlayFamily {};
}

bool PlayFamilies::IsRegistered(PlayFamilyId id)
{
    return Find(id) != nullptr;
}

const PlayFamily* PlayFamilies::Find(PlayFamilyId id)
{
    const uint32_t index = IndexOf(id);
    // An empty slot holds id count, which never equals a real id, so unregistered families give
    // null here just as out-of-range ids do.
    if (index >= kFamilies || families[index].id != id)
        return nullptr;
    return &families[index];
}

const char* PlayFamilies::Name(PlayFamilyId id)
{
    // Names come from kTable whether or not the family is registered; for example, id bosses reads
    // "airBosses".
    return IndexOf(id) < kFamilies ? kTable[IndexOf(id)].name : "";
}

PlayFamilyId PlayFamilies::IdOf(const char* name)
{
    // Linear, exact, case-sensitive search over kTable; a null name skips the loop, and a null or
    // unmatched name both give count.
    for (uint32_t index = 0; name != nullptr && index < kFamilies; ++index) {
        if (std::strcmp(kTable[index].name, name) == 0)
            return static_cast<PlayFamilyId>(index);
    }
    return PlayFamilyId::count;
}

void PlayFamilies::RemoveAllObjects()
{
    // Walks the slots in id order; empty slots have a null removeAll and are passed over.
    for (const PlayFamily& family : families) {
        if (family.removeAll != nullptr)
            family.removeAll();
    }
}

void PlayFamilies::EmptyPool(PlayFamilyId id)
{
    const PlayFamily* family = Find(id);
    if (family != nullptr && family->emptyPool != nullptr)
        family->emptyPool();
}

void PlayFamilies::StartLevel(PlayFamilyId id)
{
    const PlayFamily* family = Find(id);
    if (family != nullptr && family->startLevel != nullptr)
        family->startLevel();
}

void PlayFamilies::UpdateTargeting(PlayFamilyId id)
{
    const PlayFamily* family = Find(id);
    if (family != nullptr && family->updateTargeting != nullptr)
        family->updateTargeting();
}

void PlayFamilies::Update(PlayFamilyId id)
{
    const PlayFamily* family = Find(id);
    if (family != nullptr && family->update != nullptr)
        family->update();
}

void PlayFamilies::Draw(PlayDrawPlace place, const PlayView& view)
{
    for (uint32_t index = 0; index < kFamilies; ++index) {
        const PlayFamily& family = families[index];
        // A family is drawn when either of its table places matches; warpNexus, for example, is
        // drawn once at warpField and again at warpBlackHole.
        if (family.draw == nullptr || (kTable[index].first != place && kTable[index].second != place))
            continue;
        // All three passes run for one family before the next family starts, so at a shared place
        // one family's bodies come before the next family's shadows.
        family.draw(place, PlayDrawPass::Shadow, view);
        family.draw(place, PlayDrawPass::Glow, view);
        family.draw(place, PlayDrawPass::Body, view);
    }
}

void PlayFamilies::Marks(PlayFamilyId id, MapMarks& marks)
{
    const PlayFamily* family = Find(id);
    if (family != nullptr && family->marks != nullptr)
        family->marks(marks);
}

bool PlayFamilies::Count(PlayFamilyId id, uint32_t* count)
{
    const PlayFamily* family = Find(id);
    // On false, *count is left untouched, so StateLogLine leaves the family out of the line.
    if (family == nullptr || family->count == nullptr)
        return false;
    *count = family->count();
    return true;
}

void PlayFamilies::DrawPlaces(PlayFamilyId id, PlayDrawPlace* first, PlayDrawPlace* second)
{
    // Both outputs are always written and must be non-null; an out-of-range id gives none for
    // both.
    const uint32_t index = IndexOf(id);
    *first = index < kFamilies ? kTable[index].first : PlayDrawPlace::none;
    *second = index < kFamilies ? kTable[index].second : PlayDrawPlace::none;
}

std::span<const HookSlot> PlayFamilies::HookList()
{
    // Built on the first call from kTable: each slot carries the family's name, the address of its
    // registry slot and SlotTaken as its check.
    static constexpr std::array<HookSlot, kFamilies> list = [] {
        std::array<HookSlot, kFamilies> slots {};
        for (uint32_t index = 0; index < kFamilies; ++index)
            // Play does without no family: every id is walked as one that must be registered.
            slots[index] = HookSlot {kTable[index].name, &families[index], nullptr, SlotTaken};
        return slots;
    }();
    // The span refers to a function-local static array, so it stays valid after the call returns.
    return list;
}
