// The plane ladder: reading the 'PLPR' record, starting and restoring the player's planes, and the buying rules.
#include "player/AircraftProgressionManager.h"

#include "effects/Collisions.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/SingletonPointer.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "player/PlayerAircraftManager.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/SavedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// The program-wide instance. Its constructor makes it the one the static pointer names.
AircraftProgressionManager aircraftProgressionManager;
// Constant initialization sets this to nullptr before the global above is constructed, so that
// constructor finds null as the previous instance and then points this at itself.
AircraftProgressionManager* AircraftProgressionManager::aircraftProgressionManager = nullptr;

namespace {

constexpr uint32_t kNone = AircraftProgressionPropertiesResource::kNone;
constexpr const char* kReferencesFailed
    = "There were problems finding all the external references for the aircraft progression.";

using Node = LinkedObjectList<PlayerAircraft>::Node;

// The four conditions for a plane to count as available to fly. CountAvailable, and through it the
// fallback passes of UpdateCurrentAircraft, depend on them.
bool IsAvailable(const PlayerAircraft& aircraft)
{
    return aircraft.active && !aircraft.lost && aircraft.owned && !aircraft.blocked;
}

// A bonus or load from a stored game: not negative, finite.
float StoredAmount(float value)
{
    // For example, -3.5 and NaN both become 0, while 12.0 stays 12.0.
    return std::isfinite(value) && value > 0.0F ? value : 0.0F;
}

// The money a price is compared with: a debt buys nothing.
uint32_t Spendable(int32_t money)
{
    // A balance of -250 becomes 0, so while in debt only a plane priced 0 passes a price check.
    return money > 0 ? static_cast<uint32_t>(money) : 0;
}

} // namespace

// Each new instance stacks on the current one and remembers it, so the destructor can restore it.
AircraftProgressionManager::AircraftProgressionManager()
    : previousInstance(aircraftProgressionManager)
{
    aircraftProgressionManager = this;
}

AircraftProgressionManager::~AircraftProgressionManager()
{
    initialized = false;
    // Restores only when this object is still the current instance, so destroying an older
    // instance leaves a newer one in place.
    if (aircraftProgressionManager == this)
        aircraftProgressionManager = previousInstance;
}

bool AircraftProgressionManager::Initialize()
{
    LOG_FUNCTION();
    // A second Initialize is refused and changes nothing.
    if (initialized) {
        LOG_MESSAGE("AircraftProgressionManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    // A missing singleton stops here, before the slots are cleared and the default ladder is made,
    // and the object stays uninitialized.
    if (!CacheSingletonPointer(general, General::general, "General")
        || !CacheSingletonPointer(gameControl, GameControl::gameControl, "GameControl")
        || !CacheSingletonPointer(playerAircraftManager, PlayerAircraftManager::playerAircraftManager,
            "PlayerAircraftManager")
        || !CacheSingletonPointer(playerAircraftList, PlayerAircraftList::playerAircraftList, "PlayerAircraftList")
        || !CacheSingletonPointer(collisions, Collisions::collisions, "Collisions"))
        return LOG_FAILURE(false);
    ClearSlots();
    startedCount = 0;
    // A default ladder is built so that the later read has something to re-resolve and check when
    // the file holds no record.
    CreateNewDefaultAircraftProgression();
    initialized = true;
    LOG_RETURN(true);
}

void AircraftProgressionManager::CreateNewDefaultAircraftProgression()
{
    record.header = ResourceVersionHeader::Make(Record::kType, ResourceVersionHeader::kFirstVersion);
    for (uint32_t slot = 0; slot < Record::kStoredSlots; ++slot) {
        // Only slot 0 is enabled and open from the start. Unlock scores run 0, 10, 20 and so on by
        // slot, and every unlock level is 1.
        record.slotEnabled[slot] = slot == 0 ? 1 : 0;
        record.availableFromStart[slot] = slot == 0 ? 1 : 0;
        record.aircraftID[slot] = kNone;
        record.unlockedByScore[slot] = 0;
        record.unlockScore[slot] = 10 * slot;
        record.unlockedByLevel[slot] = 0;
        record.unlockLevel[slot] = 1;
        record.heldInReserve[slot] = 0;
        record.lastResort[slot] = 0;
    }
    // No aircraft IDs are set yet, so the ladder has no usable slot until a record is read and
    // resolved.
    record.slotCount = 0;
    memset(record.reserved, 0, sizeof(record.reserved));
}

bool AircraftProgressionManager::ReadAircraftProgressionPropertiesResources(MResourceFile* file)
{
    LogScope logScope_("ReadAircraftProgressionResources", __FILE__, __LINE__);
    if (!initialized) {
        LOG_MESSAGE("AircraftProgressionManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // With no file or no resource, the ladder already in memory is re-resolved and checked
    // instead.
    if (file != nullptr && file->ResourceExists(Record::kType, Record::kResourceID)) {
        const std::unique_ptr<MResource> resource(file->GetResource(Record::kType, Record::kResourceID));
        // A shorter ladder would be read past its end: it is refused and the ladder in memory stays.
        if (resource != nullptr && resource->GetResourceDataPointer() != nullptr
            && resource->GetResourceLength() >= Record::kSize) {
            // Only the first kSize bytes are copied; anything longer in the resource is ignored.
            memcpy(&record, resource->GetResourceDataPointer(), Record::kSize);
            ProcessRecord();
            LOG_RETURN(true);
        }
        LOG_MESSAGE("The aircraft progression resource is too short; it was not read.");
    }
    (void)UpdateExternalReferences();
    (void)ValidateAircraftProgressionProperties();
    LOG_RETURN(true);
}

void AircraftProgressionManager::ProcessRecord()
{
    (void)FlipNecessaryBytes();
    // The order matters: the bytes must be in host order before the IDs are looked up and the
    // values clamped.
    if (!UpdateExternalReferences())
        LOG_MESSAGE(kReferencesFailed);
    (void)ValidateAircraftProgressionProperties();
}

bool AircraftProgressionManager::FlipNecessaryBytes()
{
    return recordLayout<Record>.FlipBytes({reinterpret_cast<uint8_t*>(&record), sizeof(record)},
        ResourceVersionHeader::kSize);
}

bool AircraftProgressionManager::UpdateExternalReferences()
{
    bool found = true;
    // Each slot's aircraft ID is turned into an index in the player aircraft manager. An ID that
    // cannot be resolved sets both the ID and the index of the slot to kNone.
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        uint32_t index = kNone;
        if (record.aircraftID[slot] != kNone
            && (playerAircraftManager == nullptr || !playerAircraftManager->GetResourceIndex(record.aircraftID[slot], &index))) {
            LOG_VALUE("Could not get index for map ID %lld.", record.aircraftID[slot]);
            record.aircraftID[slot] = kNone;
            index = kNone;
            found = false;
        }
        record.aircraftIndex[slot] = index;
    }
    // slotCount is the run of resolved slots counted from slot 0. With IDs A, B and C where B is
    // unknown, slotCount is 1, and the loops bounded by slotCount never reach C.
    record.slotCount = 0;
    while (record.slotCount < kSlots && record.aircraftID[record.slotCount] != kNone)
        ++record.slotCount;
    if (!found)
        LOG_MESSAGE(kReferencesFailed);
    return found;
}

bool AircraftProgressionManager::ValidateAircraftProgressionProperties()
{
    bool changed = false;
    // Clamps in place and notes any change; the return value tells whether a field was corrected.
    const auto limit = [&changed](uint32_t& value, uint32_t low, uint32_t high) {
        const uint32_t limited = std::clamp(value, low, high);
        changed |= limited != value;
        value = limited;
    };
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        // Slot 0 is forced to be enabled and open from the start. The other slots are limited to 0
        // or 1.
        limit(record.slotEnabled[slot], slot == 0 ? 1 : 0, 1);
        limit(record.availableFromStart[slot], slot == 0 ? 1 : 0, 1);
        limit(record.unlockedByScore[slot], 0, 1);
        if (slot > 0)
            limit(record.unlockScore[slot], record.unlockScore[slot - 1], UINT32_MAX);
        limit(record.unlockedByLevel[slot], 0, 1);
        if (slot > 0)
            limit(record.unlockLevel[slot], record.unlockLevel[slot - 1], UINT32_MAX);
        // A slot open from the start needs no unlock, so both of its unlock flags are forced to 0.
        if (record.availableFromStart[slot] == 1) {
            limit(record.unlockedByScore[slot], 0, 0);
            limit(record.unlockedByLevel[slot], 0, 0);
        }
        limit(record.heldInReserve[slot], 0, 1);
        limit(record.lastResort[slot], 0, 1);
    }
    return changed;
}

void AircraftProgressionManager::ClearPool()
{
    if (playerAircraftList != nullptr) {
        // Planes are switched off rather than removed, and Update is called once for all of them.
        for (uint16_t index = 0; index < playerAircraftList->Allocated(); ++index) {
            PlayerAircraft* aircraft = playerAircraftList->GetObject(index);
            if (aircraft != nullptr && aircraft->active) {
                aircraft->mode = PlayerAircraft::kInactive;
                aircraft->active = false;
            }
        }
        playerAircraftList->Update();
        // Cleared because the controlled plane has just been deactivated.
        playerAircraftList->controlledAircraft = nullptr;
    }
    ClearSlots();
}

void AircraftProgressionManager::ClearSlots()
{
    std::fill(std::begin(slotStarted), std::end(slotStarted), false);
    std::fill(std::begin(slotLost), std::end(slotLost), false);
    std::fill(std::begin(slotOwned), std::end(slotOwned), false);
    std::fill(std::begin(slotBlocked), std::end(slotBlocked), false);
    std::fill(std::begin(slotAvailableFromStart), std::end(slotAvailableFromStart), false);
    std::fill(std::begin(slotHeldInReserve), std::end(slotHeldInReserve), false);
    std::fill(std::begin(slotAircraft), std::end(slotAircraft), nullptr);
    availableCount = 0;
}

int32_t AircraftProgressionManager::CountAvailable() const
{
    int32_t count = 0;
    if (playerAircraftList == nullptr)
        return 0;
    for (const Node* node = playerAircraftList->Head(); node != nullptr; node = node->Next())
        if (IsAvailable(node->element))
            ++count;
    return count;
}

void AircraftProgressionManager::StartPoint(double* x, double* y) const
{
    // The carrier places the plane for take-off; until then it waits at the field's middle (the width for both).
    const double half = collisions != nullptr ? collisions->fieldWidth * 0.5 : 0.0;
    *x = (collisions != nullptr ? collisions->fieldMinX : 0.0) + half;
    *y = (collisions != nullptr ? collisions->fieldMinY : 0.0) + half;
}

void AircraftProgressionManager::InitializeStartingAircraft()
{
    LOG_FUNCTION();
    // The planes and slot state of any earlier game are cleared first.
    ClearPool();
    startedCount = 0;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        // The start and reserve flags are copied per slot because UpdateCurrentAircraft changes
        // the copies (it clears a reserve flag once that plane starts) while the record stays as
        // read.
        slotAvailableFromStart[slot] = record.availableFromStart[slot] != 0;
        slotHeldInReserve[slot] = record.heldInReserve[slot] != 0;
    }
    UpdateCurrentAircraft();
    if (playerAircraftList != nullptr)
        (void)playerAircraftList->SetControlledAircraft(0);
    LOG_EXIT();
}

void AircraftProgressionManager::UpdateCurrentAircraft()
{
    if (playerAircraftList == nullptr)
        return;
    availableCount = CountAvailable();
    // Reserve planes are let in from the first pass when every plane already started has become
    // unavailable.
    bool force = availableCount == 0 && startedCount > 0;
    const bool everyPlane = general != nullptr && general->unlockAllAircraftCheat;
    const uint32_t score = gameControl != nullptr ? gameControl->score : 0;
    // A game not yet at its first level counts as at the first.
    const uint32_t level
        = gameControl != nullptr && gameControl->currentLevel > 0 ? static_cast<uint32_t>(gameControl->currentLevel) : 0;
    double startX = 0.0;
    double startY = 0.0;
    StartPoint(&startX, &startY);

    // Up to three passes. The first starts what is due but skips reserve planes (unless forced)
    // and, from level 1 on, last-resort planes. If no plane is then available, the second pass
    // also takes reserve planes and the third also takes last-resort ones.
    for (uint32_t pass = 0; pass < 3; ++pass) {
        startedCount = 0;
        for (uint32_t slot = 0; slot < record.slotCount && slot < kSlots; ++slot) {
            // Slots already started are only recounted. A plane found lost marks its slot lost but
            // is still counted in this pass.
            if (slotStarted[slot]) {
                if (!slotLost[slot]) {
                    ++startedCount;
                    if (slotAircraft[slot] != nullptr && slotAircraft[slot]->lost)
                        slotLost[slot] = true;
                }
                continue;
            }
            // Slot 0 is started even when its enabled flag is 0.
            if (slot != 0 && record.slotEnabled[slot] != 1)
                continue;
            if (slotHeldInReserve[slot] && !force)
                continue;
            if (level != 0 && record.lastResort[slot] == 1 && pass < 2)
                continue;
            // The level test is one below the stored level, so an unlockLevel of 3 is reached at
            // level 2. The cheat makes every slot due.
            const bool due = everyPlane || slotAvailableFromStart[slot]
                || (record.unlockedByScore[slot] == 1 && score >= record.unlockScore[slot])
                || (record.unlockedByLevel[slot] == 1 && level >= record.unlockLevel[slot] - 1);
            if (!due)
                continue;
            // The plane carries its ladder slot number, unique among the pool's planes.
            PlayerAircraft* aircraft = nullptr;
            // The slot number is passed as the plane's ladder slot. A failed start leaves the slot
            // unstarted for a later pass or call.
            if (!playerAircraftList->StartPlayerAircraft(slot, record.aircraftIndex[slot], startX, startY,
                    kStartHeading, kStartHeight, &aircraft)
                || aircraft == nullptr)
                continue;
            slotAircraft[slot] = aircraft;
            slotStarted[slot] = true;
            slotLost[slot] = false;
            slotBlocked[slot] = false;
            aircraft->owned = true;
            slotOwned[slot] = true;
            // A reserve plane that starts is no longer held in reserve.
            slotHeldInReserve[slot] = false;
            ++startedCount;
        }
        availableCount = CountAvailable();
        // Stops as soon as a plane can fly; otherwise the next pass is forced.
        if (availableCount != 0)
            break;
        force = true;
    }
}

void AircraftProgressionManager::InitializeStartingAircraft(const SavedGame* game)
{
    LOG_FUNCTION();
    ClearPool();
    // Without a saved game or a plane list, this falls back to a fresh start from the ladder.
    if (game == nullptr || playerAircraftList == nullptr) {
        InitializeStartingAircraft();
        LOG_RETURN();
    }
    const SavedGamePropertiesResource& saved = game->GetRecord();
    double startX = 0.0;
    double startY = 0.0;
    StartPoint(&startX, &startY);
    int32_t firstFlyable = -1;
    // At most kSlots entries are read, and each entry number is used as the ladder slot number.
    const uint32_t entries = std::min<uint32_t>(saved.numberAircraft, kSlots);
    for (uint32_t entry = 0; entry < entries; ++entry) {
        const SavedGameAircraftEntry& stored = saved.aircraft[entry];
        uint32_t index = 0;
        // An entry whose ship ID no longer resolves is skipped, and its slot stays empty.
        if (playerAircraftManager == nullptr || !playerAircraftManager->GetResourceIndex(stored.shipID, &index))
            continue;
        PlayerAircraft* aircraft = nullptr;
        if (!playerAircraftList->StartPlayerAircraft(entry, index, startX, startY, kStartHeading, kStartHeight,
                &aircraft)
            || aircraft == nullptr)
            continue;
        slotAircraft[entry] = aircraft;
        slotStarted[entry] = true;
        if (stored.lost == 1) {
            slotLost[entry] = true;
            aircraft->lost = true;
        } else {
            slotLost[entry] = false;
            // The first entry that is not lost becomes the default controlled plane.
            if (firstFlyable < 0)
                firstFlyable = static_cast<int32_t>(entry);
        }
        slotOwned[entry] = stored.acquired == 1;
        aircraft->owned = slotOwned[entry];
        slotBlocked[entry] = stored.blocked == 1;
        if (slotBlocked[entry])
            aircraft->blocked = true;

        const float fuelBonus = StoredAmount(stored.fuelMaximumBonus);
        aircraft->fuelCapacityBonus = fuelBonus;
        // The bonus raises both the maximum and the current fuel, and the stored fuel is capped by
        // the raised maximum below.
        aircraft->maximumFuel += fuelBonus;
        aircraft->fuel += fuelBonus;
        const float shieldBonus = StoredAmount(stored.shieldMaximumBonus);
        aircraft->shieldCapacityBonus = shieldBonus;
        aircraft->maximumShield += shieldBonus;
        aircraft->shield += shieldBonus;
        // The stored load replaces the current one, capped at the maximum raised by the bonus: a
        // maximum of 100, a bonus of 20 and a stored 150 give 120.
        aircraft->shield = std::min(StoredAmount(stored.shield), aircraft->maximumShield);
        aircraft->fuel = std::min(StoredAmount(stored.fuel), aircraft->maximumFuel);
        aircraft->UpdateFuelAndShield();

        // A stored level beyond what the weapon has would name no weapon at all.
        if (stored.primaryWeaponLevel <= PlayerAircraft::kMaximumWeaponLevel)
            aircraft->primaryLevel = std::min(stored.primaryWeaponLevel, aircraft->TopPrimaryLevel());
        if (stored.secondaryWeaponLevel <= PlayerAircraft::kMaximumWeaponLevel)
            aircraft->secondaryLevel = std::min(stored.secondaryWeaponLevel, aircraft->TopSecondaryLevel());
        if (stored.tertiaryWeaponLevel <= PlayerAircraft::kMaximumWeaponLevel)
            aircraft->tertiaryLevel = std::min(stored.tertiaryWeaponLevel, aircraft->TopTertiaryLevel());
        // A gun mode past kPowerCharge falls back to the normal gun.
        aircraft->gunMode = stored.gunMode <= PlayerAircraft::kPowerCharge ? stored.gunMode : PlayerAircraft::kNormalGun;
    }
    playerAircraftList->CountAircraft();
    // Slots not restored can still be filled here when they are due by score, by level or by the
    // cheat.
    UpdateCurrentAircraft();
    (void)playerAircraftList->SetControlledAircraft(firstFlyable >= 0 ? static_cast<uint32_t>(firstFlyable) : kNone);
    // The saved controlled entry replaces the default only when its plane exists, is active and is
    // not lost.
    const uint32_t controlledEntry = saved.controlledEntry;
    if (controlledEntry < kSlots && slotAircraft[controlledEntry] != nullptr && slotAircraft[controlledEntry]->active
        && !slotAircraft[controlledEntry]->lost)
        (void)playerAircraftList->SetControlledAircraft(controlledEntry);
    LOG_EXIT();
}

void AircraftProgressionManager::StartNextAvailableAircraft()
{
    // Nothing is chosen when no plane was available at the last update.
    if (availableCount <= 0 || playerAircraftList == nullptr)
        return;
    for (const Node* node = playerAircraftList->Head(); node != nullptr; node = node->Next()) {
        const PlayerAircraft& aircraft = node->element;
        // The first owned, flyable plane waiting on the carrier, in list order, becomes the
        // controlled one.
        if (aircraft.active && !aircraft.lost && aircraft.owned && aircraft.mode == PlayerAircraft::kOnCarrier) {
            (void)playerAircraftList->SetControlledAircraft(aircraft.ladderSlot);
            return;
        }
    }
}

bool AircraftProgressionManager::AutomaticallyBuyBestPlane()
{
    // Buys only when no plane is available to fly.
    if (playerAircraftList == nullptr || gameControl == nullptr || playerAircraftList->availableAircraft != 0)
        return false;
    const uint32_t money = Spendable(gameControl->money);
    PlayerAircraft* best = nullptr;
    for (Node* node = playerAircraftList->Head(); node != nullptr; node = node->Next()) {
        PlayerAircraft& aircraft = node->element;
        if (aircraft.lost || aircraft.owned || aircraft.blocked || aircraft.properties.price > money)
            continue;
        // The dearest affordable plane wins, and with equal prices the later one wins because of
        // >=. With 500 money and planes at 300, 450 and 600, the 450 plane is bought.
        if (best == nullptr || aircraft.properties.price >= best->properties.price)
            best = &aircraft;
    }
    if (best == nullptr)
        return false;
    best->owned = true;
    // The price is taken only after the choice is made, and CountAircraft then refreshes the
    // list's counts.
    gameControl->money -= static_cast<int32_t>(best->properties.price);
    playerAircraftList->CountAircraft();
    return true;
}

bool AircraftProgressionManager::CanBuyAuthorizedPlane() const
{
    if (playerAircraftList == nullptr || gameControl == nullptr)
        return false;
    bool forSale = false;
    uint32_t lowest = UINT32_MAX;
    for (const Node* node = playerAircraftList->Head(); node != nullptr; node = node->Next()) {
        const PlayerAircraft& aircraft = node->element;
        if (!aircraft.active || aircraft.lost || aircraft.owned || aircraft.blocked)
            continue;
        forSale = true;
        lowest = std::min<uint32_t>(lowest, aircraft.properties.price);
    }
    // True when the cheapest plane for sale is affordable; with nothing for sale it is false.
    return forSale && Spendable(gameControl->money) >= lowest;
}

uint32_t AircraftProgressionManager::WriteAircraftEntries(SavedGameAircraftEntry* entries, uint32_t capacity,
    uint32_t* controlledEntry) const
{
    if (controlledEntry != nullptr)
        *controlledEntry = 0;
    // Every entry up to min(capacity, kSlots) is reset with shipID kNone before anything is
    // written.
    if (entries == nullptr || capacity == 0)
        return 0;
    const uint32_t count = std::min(capacity, kSlots);
    for (uint32_t entry = 0; entry < count; ++entry) {
        entries[entry] = SavedGameAircraftEntry {};
        entries[entry].shipID = kNone;
    }
    // Even with no plane list, one entry is reported, so a saved game always holds at least one
    // entry.
    if (playerAircraftList == nullptr)
        return 1;
    const auto store = [&](uint32_t entry, const PlayerAircraft& aircraft) {
        SavedGameAircraftEntry& stored = entries[entry];
        stored.active = aircraft.active ? 1 : 0;
        stored.shipID = aircraft.propertiesID;
        stored.lost = aircraft.lost ? 1 : 0;
        stored.shield = aircraft.shield;
        stored.fuel = aircraft.fuel;
        stored.primaryWeaponLevel = aircraft.primaryLevel;
        stored.secondaryWeaponLevel = aircraft.secondaryLevel;
        stored.tertiaryWeaponLevel = aircraft.tertiaryLevel;
        // A gun mode out of range is saved as 0.
        stored.gunMode = aircraft.gunMode <= PlayerAircraft::kPowerCharge ? aircraft.gunMode : 0;
        stored.acquired = aircraft.owned ? 1 : 0;
        stored.blocked = aircraft.blocked ? 1 : 0;
        stored.fuelMaximumBonus = aircraft.fuelCapacityBonus;
        stored.shieldMaximumBonus = aircraft.shieldCapacityBonus;
        // The controlled plane's entry number is reported; it stays 0 when no stored plane is the
        // controlled one.
        if (controlledEntry != nullptr && &aircraft == playerAircraftList->controlledAircraft)
            *controlledEntry = entry;
    };
    bool used[kSlots] = {};
    uint32_t written = 0;
    // The ladder's planes in their own slots.
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (slotStarted[slot] && slotAircraft[slot] != nullptr && slotAircraft[slot]->active) {
            store(slot, *slotAircraft[slot]);
            used[slot] = true;
            written = slot + 1;
        }
    }
    // The other planes in entries past the ladder's last slot, which a restore never confuses with a ladder plane.
    uint32_t free = std::min(record.slotCount, count);
    for (const Node* node = playerAircraftList->Head(); node != nullptr; node = node->Next()) {
        const PlayerAircraft& aircraft = node->element;
        if (!aircraft.active || std::find(std::begin(slotAircraft), std::end(slotAircraft), &aircraft)
                != std::end(slotAircraft))
            continue;
        // Extra planes take the first free entries from slotCount on. With slotCount 3 and entry 3
        // already used, the next extra plane goes to entry 4.
        while (free < count && used[free])
            ++free;
        if (free >= count) {
            LOG_VALUE("No saved-game entry is left for player aircraft %lld.", aircraft.propertiesID);
            continue;
        }
        store(free, aircraft);
        used[free] = true;
        written = std::max(written, free + 1);
    }
    // One past the highest entry written, and at least 1, so empty entries can lie before it.
    return std::max<uint32_t>(written, 1);
}

bool AircraftProgressionManager::StatusProgressionStartsWithAircraft() const
{
    // Tests the resolved index rather than the ID, so an ID that failed to resolve counts as no
    // aircraft.
    return record.aircraftIndex[0] != kNone;
}

bool AircraftProgressionManager::StatusProgressionHasOtherAircraft(uint32_t* countOut) const
{
    uint32_t count = 0;
    // Counts the leading run of enabled, resolved slots. Slots 0 and 1 usable with slot 2 disabled
    // give 2, so the result is true.
    while (count < Record::kStoredSlots && record.slotEnabled[count] == 1 && record.aircraftIndex[count] != kNone)
        ++count;
    if (countOut != nullptr)
        *countOut = count;
    return count > 1;
}

bool AircraftProgressionManager::MakeResource(MResource** resourceOut) const
{
    // Held in a unique_ptr so that each failure path frees it; on success ownership passes to the
    // caller.
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new aircraft progression resource.");
        return false;
    }
    if (!resource->CreateResource(Record::kType, Record::kResourceID, Record::kDescription, Record::kSize,
            reinterpret_cast<const uint8_t*>(&record))) {
        LOG_MESSAGE("Could not create the resource data for the aircraft progression.");
        return false;
    }
    *resourceOut = resource.release();
    return true;
}

bool AircraftProgressionManager::SaveAircraftProgressionPropertiesResource(MResourceFile* file)
{
    LOG_FUNCTION();
    MResource* made = nullptr;
    if (file == nullptr || !MakeResource(&made))
        return LOG_FAILURE(false);
    const std::unique_ptr<MResource> resource(made);
    // The local unique_ptr deletes the resource when this function returns, on both success and
    // failure.
    if (!file->AddNewResource(resource.get())) {
        LOG_MESSAGE("Could not add the aircraft progression resource to the resource file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool AircraftProgressionManager::ExportAircraftProgressionPropertiesResource(const char* name, const MPath* folder,
    MFile* file)
{
    LogScope logScope_("SaveAircraftProgressionPropertiesResource", __FILE__, __LINE__);
    MResource* made = nullptr;
    if (!MakeResource(&made))
        return LOG_FAILURE(false);
    const std::unique_ptr<MResource> resource(made);
    if (file != nullptr && name != nullptr) {
        char text[512];
        // Writes a heading that names the resource, with carriage returns as line breaks. A name
        // too long for the 512-byte buffer is cut short.
        snprintf(text, sizeof(text), "\r\r%s - one resource\r\r    1. ", name);
        (void)file->WriteText(text);
    }
    // The resource is exported even when no heading was written.
    if (!MResourceFile::ExportSingleResource(folder, resource.get(), file))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}
