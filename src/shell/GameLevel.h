// The current level as play runs it: rosters with drawn counts, extra-enemy queues, thresholds and level settings.
#pragma once

#include "shell/GameLevelPropertiesResource.h"

#include <cstdint>

class SpriteImage;
class SpriteManager;

// Owned by game control, rebuilt from the level's 'GLVL' record at every level set-up (and, for the billboards
// alone, by the briefing). Each roster keeps only the record entries it took, in record order; a count is drawn
// between the entry's least and most with one step of the shared generator per entry, in the order of the steps
// of ReloadLevelProperties, so a level set up from the same seed gets the same counts. Record indexes are those of
// the family stores (99999999 for none). The families above the shell are reached through ScenarioConnections.
// Main thread only.
class GameLevel {
public:
    static constexpr uint32_t kNone = GameLevelPropertiesResource::kNone;
    static constexpr uint32_t kAircraftEntries = GameLevelPropertiesResource::kEnemyAircraftSlots;
    static constexpr uint32_t kHelicopterEntries = GameLevelPropertiesResource::kHelicopterSlots;
    static constexpr uint32_t kBossEntries = GameLevelPropertiesResource::kUsedBossSlots;
    static constexpr uint32_t kBillboardEvents = 20;
    static constexpr uint32_t kMusicTracks = GameLevelPropertiesResource::kMusicTrackSlots;
    static constexpr uint32_t kWeatherFirstSpriteIDs[2] = {53036, 53044};
    static constexpr uint32_t kWeatherImageCounts[2] = {7, 8};

    // One taken entry of a counted list.
    struct RosterEntry {
        uint32_t id = kNone;
        uint32_t index = kNone;
        uint32_t minimum = 0;
        uint32_t maximum = 0;
        uint32_t count = 0; // drawn
    };
    template <uint32_t Capacity>
    struct Roster {
        uint32_t number = 0;
        RosterEntry entries[Capacity] = {};
    };
    // Units held back because the level holds more than may be active at once.
    template <uint32_t Capacity>
    struct ExtraQueue {
        bool on = false;
        uint32_t number = 0;
        uint32_t ids[Capacity] = {};
        uint32_t indexes[Capacity] = {};
        uint32_t remaining[Capacity] = {};
        uint32_t cursor = 0;
    };
    struct BossEntry {
        uint32_t id = kNone;
        uint32_t index = kNone;
        bool taken = false;
    };
    struct BossRoster {
        uint32_t number = 0;
        BossEntry entries[kBossEntries] = {};
    };
    // One per BillboardEventType.
    struct BillboardSlot {
        bool usable = false;
        uint32_t imageIndex = kNone;
        SpriteImage* image = nullptr;
        bool hasImage = false;
        uint32_t soundIndex = kNone;
        uint32_t moveType = 0; // BillboardMoveType
        bool hasSound = false;
        double displayTime = 0.0; // seconds
        double size = 0.0;        // percent of the sheet's size
    };
    struct StageMessage {
        bool show = false;
        char text[64] = {};
    };

    GameLevel() = default;
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;

    // Takes the sprite store and checks that the families it counts and limits are connected; false (and not
    // initialised) when one is missing, which leaves ReloadLevelProperties working with what there is.
    bool Initialize();
    bool InitializeGameLevel(const GameLevelPropertiesResource* record);
    // Builds everything from the record; false only for a null record.
    bool ReloadLevelProperties(const GameLevelPropertiesResource* record);
    // Copies the record when one is given, then rebuilds the billboard slots alone. Always true.
    bool ReloadBillboards(const GameLevelPropertiesResource* record);

    // Takes one unit from an extra queue and gives its record index; false once the queue is empty (which
    // switches it off).
    bool GetNextExtraEnemyAircraft(uint32_t* index);
    bool GetNextExtraEnemyHelicopter(uint32_t* index);
    // True when the active aircraft and helicopters are at most the summon threshold.
    [[nodiscard]] bool GetSummonSecondaryAircraft() const;
    // True when few enough targets of the level's destruction kind remain; the first call with targets present
    // fixes how many may remain.
    bool GetMinimumDestructionCompleted();

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }
    [[nodiscard]] const GameLevelPropertiesResource& Record() const { return record; }

    uint8_t initialized = 0;
    GameLevelPropertiesResource record = {};

    Roster<kAircraftEntries> enemyAircraft;
    uint32_t enemyAircraftTotal = 0;
    ExtraQueue<kAircraftEntries> extraAircraft;
    Roster<kHelicopterEntries> enemyHelicopters;
    uint32_t enemyHelicopterTotal = 0;
    ExtraQueue<kHelicopterEntries> extraHelicopters;
    Roster<GameLevelPropertiesResource::kGoodySlots> goodies;
    Roster<GameLevelPropertiesResource::kTeleporterSlots> teleporters;
    Roster<GameLevelPropertiesResource::kCloudSlots> clouds;

    uint32_t completionKind = 1;
    uint32_t destructionTargetKind = 1;
    uint32_t componentsRequired = 0;
    uint32_t componentsRequiredWithMinimumDestruction = 0;

    BossRoster groundBosses;
    BossRoster snakeBosses;
    BossRoster enemyRogues;
    BossRoster bosses;

    bool carrierPresent = false;
    uint32_t carrierID = kNone;
    uint32_t carrierIndex = kNone;
    bool timeBonusOn = false;
    double timeBonusTime = 0.0; // seconds
    double timeBonusAmount = 0.0;
    uint32_t mostEnemyAircraftActive = 0;
    uint32_t mostEnemyHelicoptersActive = 0;

    double minimumDestructionFraction = 1.0;
    uint32_t destructionTargets = 0;
    uint32_t allowedRemainder = 0;
    uint32_t currentRemainder = 0;
    bool destructionComputed = false;

    bool anyReinforcementWave = false;
    Roster<GameLevelPropertiesResource::kWaveSlots> reinforcements;
    uint32_t fewestReinforcementWaves = 0;
    uint32_t mostReinforcementWaves = 0;
    double shortestWaveTime = 0.0; // seconds
    double longestWaveTime = 0.0;
    bool reinforcementFlag = false;
    double reinforcementFraction = 0.0;
    uint32_t reinforcementThreshold = 0;

    bool anySquadronEntry = false;
    Roster<GameLevelPropertiesResource::kWaveSlots> attackSquadron;

    bool startMoviePresent = false;
    bool endMoviePresent = false;
    char startMovieName[64] = {};
    char endMovieName[64] = {};
    char briefingText[1024] = {};
    char hintText[256] = {};

    bool hasMusic = false;
    uint32_t numberMusicTracks = 0;
    uint32_t musicTrackIDs[kMusicTracks] = {};
    uint32_t musicTrackIndexes[kMusicTracks] = {};

    Roster<GameLevelPropertiesResource::kSecondarySlots> secondaryAircraft;
    double secondarySummonPercentage = 0.0;
    uint32_t secondarySummonThreshold = 0;

    bool anyBillboardUsable = false;
    BillboardSlot billboards[kBillboardEvents] = {};
    uint32_t numberUsableBillboards = 0;

    bool weatherOn = false;
    bool weatherFlag = false;
    uint32_t weatherFirstSpriteID = kWeatherFirstSpriteIDs[0];
    uint32_t weatherImageCount = kWeatherImageCounts[0];
    double weatherIntensityLevel = 0.0;
    double weatherIntensityVariation = 0.0;
    double weatherIntensityTime = 0.0;
    double weatherImageScaling = 0.0;
    double weatherAnimationRate = 0.0;

    bool briefingAudioOn = false;
    bool briefingAudioPresent = false;
    uint32_t briefingAudioID = kNone;
    uint32_t briefingAudioIndex = kNone;

    BossRoster extraGroundBosses;
    StageMessage stageMessages[GameLevelPropertiesResource::kStageMessages] = {};

private:
    // Targets of the destruction kind now active.
    [[nodiscard]] uint32_t CountDestructionTargets() const;
    void BuildBillboards();

    SpriteManager* spriteManager = nullptr;
};
