// The plane ladder: which planes a game gives the player and when, the restore of a saved game's planes, and the
// buying rules.
#pragma once

#include "player/AircraftProgressionPropertiesResource.h"

#include <cstdint>

class Collisions;
class GameControl;
class General;
class MFile;
class MPath;
class MResourceFile;
class PlayerAircraft;
class PlayerAircraftList;
class PlayerAircraftManager;
class SavedGame;
struct SavedGameAircraftEntry;

// The global `aircraftProgressionManager`. Holds the scenario's ladder record (host order, resolved), the run-time
// state of slots 0 to 29 and starts their planes into the pool. A started plane carries its ladder slot number, so a
// saved game stores one entry per ladder slot and a restore puts each plane back in its slot; planes that came from
// elsewhere (an extra-plane goody) are stored in entries past the ladder's last slot. Main thread only.
class AircraftProgressionManager {
public:
    using Record = AircraftProgressionPropertiesResource;
    static constexpr uint32_t kSlots = Record::kUsedSlots;
    static constexpr double kStartHeading = 0.0;
    static constexpr double kStartHeight = 32.0;

    AircraftProgressionManager();
    ~AircraftProgressionManager();
    AircraftProgressionManager(const AircraftProgressionManager&) = delete;
    AircraftProgressionManager& operator=(const AircraftProgressionManager&) = delete;

    // Once at start-up: the singletons and the default ladder (which names no plane).
    [[nodiscard]] bool Initialize();
    // The scenario load item: the ladder 'PLPR' 1000 when the file holds one of the full length (else the ladder in
    // memory stays), converted, resolved and validated. False only when not initialised.
    bool ReadAircraftProgressionPropertiesResources(MResourceFile* file);
    // The steps of the reader, on the record in memory.
    bool FlipNecessaryBytes();
    bool UpdateExternalReferences();
    bool ValidateAircraftProgressionProperties();
    // The reader's steps after the record was copied in, in the byte order of MFile::currentEndianness (tests and
    // the fuzzer enter here).
    void ProcessRecord();
    void CreateNewDefaultAircraftProgression();

    // Every plane of the pool deactivated and unlinked, none controlled; the per-slot state cleared. A new game
    // begins so, and the scenario's unload ends the planes so before their records go.
    void ClearPool();
    // A new game: the pool emptied, the ladder's due planes started, the first slot's plane controlled.
    void InitializeStartingAircraft();
    // A restored game: every stored plane back in its slot with its fuel, shield, levels and flags.
    void InitializeStartingAircraft(const SavedGame* game);
    // Starts the planes whose condition has come true (up to three passes when the player has none left).
    void UpdateCurrentAircraft();
    // The first plane waiting on the carrier becomes the controlled one.
    void StartNextAvailableAircraft();
    // With no plane available: buys the dearest plane for sale the money covers. True when one was bought.
    bool AutomaticallyBuyBestPlane();
    // A plane for sale the money covers exists.
    [[nodiscard]] bool CanBuyAuthorizedPlane() const;

    // The saved game's plane entries (SavedGameManager::FleetReader): one per ladder slot, then the other planes
    // in the entries past the ladder. Answers the number of entries written (at least 1).
    uint32_t WriteAircraftEntries(SavedGameAircraftEntry* entries, uint32_t capacity, uint32_t* controlledEntry) const;

    // Editor side.
    [[nodiscard]] bool StatusProgressionStartsWithAircraft() const;
    bool StatusProgressionHasOtherAircraft(uint32_t* countOut) const;
    bool SaveAircraftProgressionPropertiesResource(MResourceFile* file);
    bool ExportAircraftProgressionPropertiesResource(const char* name, const MPath* folder, MFile* file);

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const Record& GetRecord() const { return record; }
    Record& GetRecord() { return record; }

    bool initialized = false;
    General* general = nullptr;
    GameControl* gameControl = nullptr;
    PlayerAircraftManager* playerAircraftManager = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    Collisions* collisions = nullptr;
    Record record {};
    bool slotStarted[kSlots] = {};
    bool slotLost[kSlots] = {};
    bool slotOwned[kSlots] = {};
    bool slotBlocked[kSlots] = {};
    bool slotAvailableFromStart[kSlots] = {};
    bool slotHeldInReserve[kSlots] = {};
    PlayerAircraft* slotAircraft[kSlots] = {};
    int32_t availableCount = 0;
    int32_t startedCount = 0;

    static AircraftProgressionManager* aircraftProgressionManager;

private:
    void ClearSlots();
    [[nodiscard]] int32_t CountAvailable() const;
    void StartPoint(double* x, double* y) const;
    [[nodiscard]] bool MakeResource(class MResource** resourceOut) const;

    AircraftProgressionManager* previousInstance = nullptr;
};

extern AircraftProgressionManager aircraftProgressionManager;
