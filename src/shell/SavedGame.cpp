// One stored game out of the store: copy, check value, plane counts, resume level and cheat restore.
#include "shell/SavedGame.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "shell/AvailableScenario.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"

#include <cstring>

SavedGame::SavedGame() = default;

// Both Initialize overloads call this first, so the later methods can reach general. It stops at
// the first missing singleton, and any pointers stored before that one stay set.
bool SavedGame::TakeSingletons()
{
    general = General::general;
    if (general == nullptr) {
        LOG_MESSAGE("The General singleton pointer could not be obtained.");
        return false;
    }
    scenario = Scenario::scenario;
    if (scenario == nullptr) {
        LOG_MESSAGE("The Scenario singleton pointer could not be obtained.");
        return false;
    }
    gameControl = GameControl::gameControl;
    if (gameControl == nullptr) {
        LOG_MESSAGE("The VGameControl singleton pointer could not be obtained.");
        return false;
    }
    return true;
}

// The resource must hold at least one whole record. Only sizeof(record) bytes are copied, so any
// longer data is ignored. The checksum is not tested here; CompleteInitialization does that later.
bool SavedGame::Initialize(const MResource* resource)
{
    LOG_FUNCTION();
    if (!TakeSingletons())
        return LOG_FAILURE(false);
    if (resource == nullptr) {
        LOG_MESSAGE("The resource is NULL.");
        return LOG_FAILURE(false);
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    if (data == nullptr || resource->GetResourceLength() < sizeof(SavedGamePropertiesResource)) {
        LOG_VALUE("The resource %d is too short to be a saved game.", resource->GetResourceID());
        return LOG_FAILURE(false);
    }
    memcpy(&record, data, sizeof(record));
    resourceID = resource->GetResourceID();
    name = resource->GetResourceDescription();
    CountAircraft();
    initialized = 1;
    LOG_RETURN(true);
}

// The copied record gets the caller's ID and a fixed name instead of a resource description.
bool SavedGame::Initialize(const SavedGamePropertiesResource* properties, uint32_t newResourceID)
{
    LOG_FUNCTION();
    if (!TakeSingletons())
        return LOG_FAILURE(false);
    if (properties == nullptr) {
        LOG_MESSAGE("The properties pointer is NULL.");
        return LOG_FAILURE(false);
    }
    memcpy(&record, properties, sizeof(record));
    resourceID = newResourceID;
    name = "Restarted Game";
    CountAircraft();
    initialized = 1;
    LOG_RETURN(true);
}

// An entry counts as lost only when its lost byte is exactly 1; any other value counts as active.
// For example, numberAircraft 3 with lost bytes 1, 0 and 2 gives 1 lost and 2 active.
void SavedGame::CountAircraft()
{
    // A record that never went through the reader may state more entries than it has.
    uint32_t stated = record.numberAircraft;
    if (stated > SavedGamePropertiesResource::kMaxAircraft)
        stated = SavedGamePropertiesResource::kMaxAircraft;
    numberAircraftActive = 0;
    numberAircraftLost = 0;
    for (uint32_t entry = 0; entry < stated; ++entry) {
        if (record.aircraft[entry].lost == 1)
            ++numberAircraftLost;
        else
            ++numberAircraftActive;
    }
}

// True only after an Initialize has succeeded and the checksum recomputed over the copied record
// equals the checksum stored in it.
bool SavedGame::CompleteInitialization() const
{
    return initialized != 0 && SavedGameManager::ComputeChecksum(record) == record.checksum;
}

// Gives the checksum of the given properties, or 0 for null, and stores nothing.
uint32_t SavedGame::InitializeSavedGameFromResource(const SavedGamePropertiesResource* properties)
{
    return properties != nullptr ? SavedGameManager::ComputeChecksum(*properties) : 0;
}

// A resumeAtLevel of exactly 1 repeats the stored level; any other value moves on to the next one.
// For example, levelIndex 4 gives 4 or 5.
uint32_t SavedGame::GetResumeLevelIndex() const
{
    return record.resumeAtLevel == 1 ? record.levelIndex : record.levelIndex + 1;
}

namespace {

// A listed text against a record's text field, which need not be terminated within it.
template <size_t Size>
bool SameText(const MString& listed, const char (&field)[Size])
{
    // strnlen stops at Size, so a field with no terminator counts all of its bytes. The lengths
    // are compared first, so memcmp reads no further than either text.
    const size_t length = strnlen(field, Size);
    return static_cast<size_t>(listed.Length()) == length && memcmp(listed.Data(), field, length) == 0;
}

// A stored setting within its range, else 0.
uint32_t Setting(uint8_t stored, uint32_t highest)
{
    // For example, a stored 3 with highest 2 gives 0 rather than 2.
    return stored <= highest ? stored : 0;
}

// A stored switch is on only when it is exactly 1.
bool Switch(uint8_t stored)
{
    return stored == 1;
}

} // namespace

void SavedGame::SetSavedGameCheats() const
{
    LOG_FUNCTION();
    // Only a record with cheatUsed nonzero changes the cheats. ResetCheats runs first, then each
    // stored value passes through Setting or Switch, and anyCheatActive is set last.
    if (initialized == 0 || general == nullptr || record.cheatUsed == 0)
        LOG_RETURN();
    general->ResetCheats();
    general->shieldCheat = Setting(record.shieldCheat, 2);
    general->shieldRegenerationCheat = Switch(record.shieldRegenerationCheat);
    general->fuelCheat = Setting(record.fuelCheat, 2);
    general->fastRefuelCheat = Switch(record.fastRefuelCheat);
    general->weaponDamageCheat = Setting(record.weaponDamageCheat, 2);
    general->cheatValue1 = Setting(record.cheatValue1, 2);
    // The weapon level accepts 0 to 7, while the other settings accept 0 to 2.
    general->weaponLevelCheat = Setting(record.weaponLevelCheat, 7);
    general->cheatValue2 = Setting(record.cheatValue2, 2);
    general->cheatSwitch1 = Switch(record.cheatSwitch1);
    general->unlockAllAircraftCheat = Switch(record.unlockAllAircraftCheat);
    general->cheatSwitch2 = Switch(record.cheatSwitch2);
    general->cheatSwitch3 = Switch(record.cheatSwitch3);
    general->cheatSwitch4 = Switch(record.cheatSwitch4);
    general->anyCheatActive = true;
    LOG_EXIT();
}

SavedGame::LoadVerdict SavedGame::CheckLoadable(const AvailableScenario* scenarios, uint32_t count) const
{
    LOG_FUNCTION();
    // This starting verdict stands when the list is null, the count is 0 or no file name matches.
    LoadVerdict verdict = LoadVerdict::ScenarioUnavailable;
    if (!CompleteInitialization()) {
        verdict = LoadVerdict::Corrupt;
    } else if (scenarios != nullptr) {
        // The first listed file of the game's file name decides, as the list shows them.
        for (uint32_t index = 0; index < count; ++index) {
            const AvailableScenario& candidate = scenarios[index];
            if (!SameText(candidate.fileName, record.scenarioFileName))
                continue;
            // The checks run in a fixed order: name, then playable exactly 1, then fingerprint. A
            // matching name on an unplayable scenario therefore reports ScenarioNotPlayable even
            // when the fingerprint also differs.
            if (!SameText(candidate.name, record.scenarioName))
                verdict = LoadVerdict::ScenarioNameMismatch;
            else if (candidate.playable != 1)
                verdict = LoadVerdict::ScenarioNotPlayable;
            else if (candidate.fingerprint != record.scenarioFingerprint)
                verdict = LoadVerdict::ScenarioMaybeIncompatible;
            else
                verdict = LoadVerdict::Loadable;
            // Later entries with the same file name are never examined.
            break;
        }
    }
    if (verdict != LoadVerdict::Loadable) {
        LOG_TEXT("%s", GetLoadVerdictMessage(verdict));
        return LOG_FAILURE(verdict);
    }
    LOG_RETURN(verdict);
}

// Loadable gives an empty string, and so does any value outside the listed cases, through the
// final return.
const char* SavedGame::GetLoadVerdictMessage(LoadVerdict verdict)
{
    switch (verdict) {
    case LoadVerdict::Loadable:
        return "";
    case LoadVerdict::Corrupt:
        return "The game information is corrupt !";
    case LoadVerdict::ScenarioUnavailable:
        return "This scenario file is unavailable !";
    case LoadVerdict::ScenarioNameMismatch:
        return "The scenario name does not match !";
    case LoadVerdict::ScenarioNotPlayable:
        return "The scenario is not playable !";
    case LoadVerdict::ScenarioMaybeIncompatible:
        return "The scenario may be incompatible !";
    }
    return "";
}
