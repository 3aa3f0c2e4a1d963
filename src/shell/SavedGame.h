// One stored game taken out of the saved-game store, for the load-game screen's list or for starting it.
#pragma once

#include "foundation/MString.h"
#include "shell/SavedGamePropertiesResource.h"

#include <cstdint>

class GameControl;
class General;
class MResource;
class Scenario;
struct AvailableScenario;

// A copy of a 4000-byte 'SVGM' record with the name and resource ID it was stored under and the counts of its
// planes. The copy is independent of the store: deleting the stored game leaves this one intact. A game whose
// check value does not match (CompleteInitialization false) is shown as corrupt and must not be started.
class SavedGame {
public:
    // Whether a stored game can be started, in the order the load-game screen tests it.
    enum class LoadVerdict : uint8_t {
        Loadable,
        Corrupt,                   // the check value does not match
        ScenarioUnavailable,       // no listed scenario file of its name
        ScenarioNameMismatch,      // the file of that name holds another scenario
        ScenarioNotPlayable,
        ScenarioMaybeIncompatible, // the file changed since the game was stored (its fingerprint differs)
    };

    SavedGame();

    // From a stored resource: its ID, its description as the name, its record. False for a null resource or
    // one too short to hold a record (nothing is copied then).
    [[nodiscard]] bool Initialize(const MResource* resource);
    // From a bare record (the cached restart record): named "Restarted Game".
    [[nodiscard]] bool Initialize(const SavedGamePropertiesResource* properties, uint32_t resourceID);
    // True when initialised and the record's check value matches its body.
    [[nodiscard]] bool CompleteInitialization() const;
    // Puts the stored cheat settings back into the settings, each checked against its range; nothing when the
    // record says no cheat was used.
    void SetSavedGameCheats() const;
    // The CRC-32 of the given record's bytes 32..3995.
    [[nodiscard]] static uint32_t InitializeSavedGameFromResource(const SavedGamePropertiesResource* properties);

    // The game against the list of available scenarios: the first check that fails, or Loadable. A game that is
    // not Loadable is refused with the verdict's message, which is logged.
    [[nodiscard]] LoadVerdict CheckLoadable(const AvailableScenario* scenarios, uint32_t count) const;
    // The text the load-game screen shows for a verdict (empty for Loadable).
    [[nodiscard]] static const char* GetLoadVerdictMessage(LoadVerdict verdict);

    // The level a resumed game begins at: the one after the last completed level, or the stored level itself
    // for a game cached at the start of a chosen level.
    [[nodiscard]] uint32_t GetResumeLevelIndex() const;

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }
    [[nodiscard]] uint32_t GetResourceID() const { return resourceID; }
    [[nodiscard]] const MString& GetName() const { return name; }
    [[nodiscard]] const SavedGamePropertiesResource& GetRecord() const { return record; }
    [[nodiscard]] uint32_t GetNumberAircraftActive() const { return numberAircraftActive; }
    [[nodiscard]] uint32_t GetNumberAircraftLost() const { return numberAircraftLost; }

private:
    void CountAircraft();
    [[nodiscard]] bool TakeSingletons();

    General* general = nullptr;
    Scenario* scenario = nullptr;
    GameControl* gameControl = nullptr;
    uint8_t initialized = 0;
    uint32_t resourceID = 99999999;
    MString name;
    SavedGamePropertiesResource record {};
    uint32_t numberAircraftActive = 0;
    uint32_t numberAircraftLost = 0;
};
