// The scenario check: reads the 'SFOK' stamp of each listed scenario and keeps the loaded scenario's record.
#pragma once

#include "shell/GameCheckPropertiesResource.h"

#include <cstdint>

class MResourceFile;
class Scenario;

// One object for the run, the global `gameCheckManager`; GameCheckManager::gameCheckManager points at it. Only a
// playable scenario of kind 8 may be chosen; a scenario without a record, with a record of the wrong length or
// whose stamp no longer matches its file name and name is kind 4. The manager's record, flag and kind describe the
// last loaded scenario; nothing in play consults them. Main thread only.
class GameCheckManager {
public:
    enum class GameCheckScenarioType : uint32_t {
        kKind1 = 1,
        kKind2 = 2,
        kKind3 = 3,
        kKind4 = 4, // a new record, no record, or a changed scenario
        kKind5 = 5,
        kKind6 = 6,
        kKind7 = 7,
        kKind8 = 8, // the only kind the player may choose
    };

    GameCheckManager();
    ~GameCheckManager();
    GameCheckManager(const GameCheckManager&) = delete;
    GameCheckManager& operator=(const GameCheckManager&) = delete;

    // Takes the Scenario singleton and builds the default record (not playable, kind 4, dated now).
    [[nodiscard]] bool Initialize();
    // The file's own record, without touching the manager's: its playable flag, and its kind through `kind` when
    // that is not null. Not initialised: false and no kind.
    [[nodiscard]] bool IsScenarioPlayable(MResourceFile* file, GameCheckScenarioType* kind) const;
    // Takes the loaded scenario's record and compares its stamp with the Scenario's file name and name.
    bool ReadGameCheckPropertiesResource(MResourceFile* file);
    // Editor side: writes the record with the manager's flag and kind as 'SFOK' 1000 into a file being written.
    [[nodiscard]] bool SaveGameCheckPropertiesResource(MResourceFile* file);
    // Ends both stamps within their 256 bytes.
    bool ValidateGameCheckProperties();

    // The first kind flag equal to 1 of a host-order record, kind 4 when none is.
    [[nodiscard]] static GameCheckScenarioType KindOf(const GameCheckPropertiesResource& record);
    // Sets the flag of `kind` and clears the other seven; a kind outside 1..8 clears all eight.
    static void SetKindFlags(GameCheckPropertiesResource& record, GameCheckScenarioType kind);
    // The record of a new scenario: frame, empty stamps, not playable, kind 4, dated now.
    static void MakeDefaultRecord(GameCheckPropertiesResource& record);

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }
    [[nodiscard]] bool IsPlayable() const { return playable != 0; }
    [[nodiscard]] GameCheckScenarioType GetScenarioType() const { return scenarioType; }
    [[nodiscard]] const GameCheckPropertiesResource& GetRecord() const { return record; }
    // Editor side, before SaveGameCheckPropertiesResource.
    void SetPlayable(bool isPlayable) { playable = isPlayable ? 1 : 0; }
    void SetScenarioType(GameCheckScenarioType kind) { scenarioType = kind; }

    static GameCheckManager* gameCheckManager;

private:
    // The stamp rule of a loaded or saved record: empty stamps take the Scenario's texts; a stamp that differs
    // makes the scenario kind 4 and both stamps are written anew.
    void StampRecord();

    Scenario* scenario = nullptr;
    uint8_t initialized = 0;
    uint8_t playable = 0;
    GameCheckScenarioType scenarioType = GameCheckScenarioType::kKind4;
    GameCheckPropertiesResource record = {};
};

extern GameCheckManager gameCheckManager;
