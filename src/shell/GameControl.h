// The running game: which level of the progression is played, score, money, components and the play times.
#pragma once

#include "shell/GameLevel.h"
#include "shell/GameLevelProgressionResource.h"
#include "shell/GameLevelPropertiesResource.h"

#include "foundation/MString.h"

#include <cstdint>

class General;
class GameLevelManager;
class VideoTimer;

// How a game came to its end: with the game type, it decides whether the result may enter the top aces.
enum class GameEnding : uint8_t {
    LevelFinished,  // the level's end (a timed or survival game's only level, a campaign's last)
    EndedFromPause, // End game on the pause screen
    LevelRestarted, // Restart level on the pause screen, which begins a new game at once
    Lost,           // the last plane or the carrier lost
};

// One object for the run, the global `gameControl`; GameControl::gameControl points at it. It chooses and sets up
// levels; the rules that earn score, money, components and time raise the counters themselves. The progression
// and the level record are the ones GameLevelManager holds (read in place); the level record is forgotten when the
// scenario's data is freed. Times are seconds. Main thread only.
class GameControl {
public:
    GameControl();
    ~GameControl();
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    // Takes the VideoTimer, GameLevelManager and General singletons; false when one is missing.
    [[nodiscard]] bool Initialize();
    // A fresh game passes (level, 0, the scenario's starting money, 0.0), a resumed one its stored values (its
    // level being the next to play). The result is that of SetUpNewLevel.
    bool BeginNewGame(uint32_t startLevel, uint32_t newScore, int32_t newMoney, double newPlayTime);
    // Sets up the level `currentLevel` points at (clamped to the progression); false when it has no record.
    bool SetUpNewLevel();
    // False on the last level, which changes nothing.
    bool BeginNextLevel();
    void EndCurrentGame();
    [[nodiscard]] const char* GetGameLevelName() const { return levelName.Data(); }
    // Pointers to the level's stored name and its map's four texts; each output may be null and is then skipped.
    bool GetLevelInformation(uint32_t levelIndex, char** outLevelName, char** mapName, char** mapDescription,
                             char** mapLocation, char** mapAuthor);
    // The scenario's data is being freed: the level record pointer must not outlive it.
    void ForgetLevelRecord() { levelProperties = nullptr; }
    // Levels in the progression (0 without one).
    [[nodiscard]] uint32_t GetNumberLevels() const;
    // A game that had a cheat on at any moment never enters the top aces, even when the cheats are off by its end.
    void NoteCheats();
    // Whether a game of this type that ended so may enter the top aces. A timed game's table ranks a time or a rate
    // for its level, which means nothing for a level left unfinished, so only a finished level with a plane still
    // available counts there; campaign and survival record the score however they end. A restart never asks.
    [[nodiscard]] static bool ResultMayEnter(uint32_t gameType, GameEnding ending, bool cheatUsed,
                                             uint32_t planesAvailable);
    // The rule above for this game under General's game type, cheats noted over the whole game.
    [[nodiscard]] bool MayEnterTopAces(GameEnding ending, uint32_t planesAvailable) const;

    uint8_t initialized = 0;
    VideoTimer* videoTimer = nullptr;
    GameLevelManager* gameLevelManager = nullptr;
    General* general = nullptr;
    bool inGame = false;
    bool gameOver = false;
    bool cheated = false;
    int32_t currentLevel = -1;
    uint32_t score = 0;
    int32_t money = 0;
    uint32_t levelResourceID = GameLevelPropertiesResource::kNone;
    uint32_t levelResourceIndex = GameLevelPropertiesResource::kNone;
    MString levelName;
    uint32_t componentsCollected = 0;
    double componentFraction = 0.0; // the information panel's bar step: 1 / components required
    double playTime = 0.0;          // the finished levels of this game
    double levelTime = 0.0;         // the current level
    double levelTimeAllowed = 0.0;  // the level's time-bonus time
    double timeAllowed = 0.0;       // starts at levelTimeAllowed; time goodies raise it
    GameLevelProgressionResource* levelProgression = nullptr;
    GameLevelPropertiesResource* levelProperties = nullptr;
    GameLevel gameLevel;

    static GameControl* gameControl;

private:
    [[nodiscard]] GameLevelProgressionResource* Progression();
};

extern GameControl gameControl;
