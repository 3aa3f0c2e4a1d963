// The level's stages: the opening waves, each kind of boss, the components, the escort, the landing and the warp;
// with the reinforcement waves and the commentary billboards that follow it every step.
#pragma once

#include "game/LevelStageWorld.h"

#include <cstdint>

class Collisions;
class GameControl;
class GameLevel;
class General;

// The global `levelStageMachine`. Step runs once per simulation step after the collisions; stage 0 .. 41 is
// `gameLevelMode` (above 41 nothing runs). Times are seconds of game time. The machine draws its random values
// from the shared generator in the order the stages state. It writes the score, the game's end flags, the level
// phase and `startNextLevel`. Main thread only.
class LevelStageMachine {
public:
    static constexpr uint32_t kLastStage = 41;
    static constexpr double kCommandTimeRepeat = 15.0;
    static constexpr double kMinimumWaveInterval = 2.0;

    // Billboard events this machine starts.
    enum Billboard : uint32_t {
        kSecondaryAircraft = 3, kReinforcementWave = 4, kGroundBossesAppear = 5, kGroundBossesDestroyed = 6,
        kRoguesAppear = 7, kRoguesDestroyed = 8, kSnakeBossesAppear = 9, kSnakeBossesDestroyed = 10,
        kAirBossesAppear = 11, kAirBossesDestroyed = 12, kComponentsMissing = 13, kComponentsCollected = 14,
        kEscortBegins = 15, kLandOnCarrier = 16, kLanded = 17, kAirUnitsDestroyed = 18, kGroundUnitsDestroyed = 19,
    };

    struct Context {
        LevelStageWorld* world = nullptr;
        GameLevel* level = nullptr;
        GameControl* game = nullptr;
        General* general = nullptr;
        const Collisions* field = nullptr;
        double now = 0.0;
    };

    // The level start's share: stage 0 at `now`, the reinforcement timing from the level (one draw when it has
    // waves), the one-time billboards and the secondary aircraft.
    void StartLevel(const Context& context, bool groundUnitsPresent);
    // One step of the machine, then the reinforcement rule, then the commentary billboards.
    void Step(const Context& context);
    // The bonus of a landing at `playTime`; the same rules the landing applies (0 when the bonus is off).
    [[nodiscard]] static uint32_t TimeBonus(const GameLevel& level, double playTime, double timeAllowed,
                                            uint32_t timeCheat);

    uint32_t gameLevelMode = 0;
    double gameLevelEventTime = 0.0;
    double nextCommandTime = 0.0;
    double commandTimeRepeat = kCommandTimeRepeat;
    double warpPointX = 0.0, warpPointY = 0.0;
    bool secondaryAircraftNeeded = false;
    bool secondaryAircraftDeployed = false;
    // The air boss fight (22, 23) was entered from the ground bosses' (8) for the air bosses they released.
    bool groundBossSuccessorsFought = false;
    bool reinforcementsAllowed = false;
    int32_t numberRemainingReinforcementWaves = 0;
    uint32_t numberExecutedReinforcementWaves = 0;
    double nextReinforcementWaveTime = 0.0;
    double nextMinimumReinforcementWaveTime = 0.0;
    bool hasEarlyReinforcementTrigger = false;
    bool billboardAircraftDestroyedShown = false;
    bool billboardGroundUnitsDestroyedShown = false;
    bool billboardLandOnCarrierShown = false;
    bool billboardNoComponmentsShown = false;

private:
    using BossKind = LevelStageWorld::BossKind;

    void RunStage(const Context& c);
    void EnemyFight(const Context& c);
    void Reinforcements(const Context& c);
    void Commentary(const Context& c);

    void PauseStart(const Context& c);
    // Waits 3 s and an idle billboard; an empty roster jumps to `skipTo` meanwhile.
    void BossDelay(const Context& c, bool rosterEmpty, uint32_t skipTo);
    void LaunchAircraft(const Context& c, uint32_t recordIndex, uint32_t count);
    bool LaunchOneAircraft(const Context& c, uint32_t recordIndex);
    bool LaunchOneHelicopter(const Context& c, uint32_t recordIndex);
    void RandomFieldPoint(const Context& c, double* x, double* y) const;
    // Starts the taken entries of the roster; the name of the last started boss (or null).
    const char* LaunchBosses(const Context& c, BossKind kind);
    void AnnounceBosses(const Context& c, uint32_t billboard, uint32_t stageMessage, const char* fallback);
    void BossMusic(const Context& c, uint32_t chunk);
    void LevelEnd(const Context& c);
};

extern LevelStageMachine levelStageMachine;
