// Taking a game from the menus into play and from one level to the next: the next stage, a new game (fresh, from a
// stored game or from the cached restart point) and the start of a level.
#pragma once

#include <cstdint>

// The flags of a game's start that play reads.
extern bool skipShootGoodyWarning;
extern bool freeRefuelingMessageShown;
extern double lastIdleTimeUpdate;
extern bool weapon1KeyPressed, weapon1DevicePressed, weapon2KeyPressed, weapon2DevicePressed, weapon3KeyPressed,
    weapon3DevicePressed;

// After a completed level the next level, otherwise a new game at `startLevel` (fresh, stored or cached as the
// flags say); then the level's opening movie or the briefing becomes comingMode.
void SetUpNextGameStage(int64_t startLevel);
void BeginNewGame(uint32_t startLevel);
// Every pool emptied and the level built, in the fixed order of its thirty steps.
void InitializeGameMode();
void BeginNextLevel();
void EndGame();
// Once at start-up: the mode machine's next-stage operation.
void InstallLevelStart();

// The steps of the last InitializeGameMode, in the order they ran (1 to 30), for the tests.
class LevelStartLog {
public:
    static constexpr uint32_t kSteps = 30;
    static void Clear() { count = 0; }
    static void Add(uint32_t step)
    {
        if (count < kCapacity)
            steps[count++] = step;
    }
    [[nodiscard]] static uint32_t Count() { return count; }
    [[nodiscard]] static uint32_t At(uint32_t index) { return index < count ? steps[index] : 0; }

private:
    static constexpr uint32_t kCapacity = 64;
    static inline uint32_t steps[kCapacity] = {};
    static inline uint32_t count = 0;
};

// How the last BeginNewGame started: 0 fresh, 1 from a stored game, 2 from the cached restart point.
enum class GameStartKind : uint8_t { Fresh, Stored, Cached };
extern GameStartKind lastGameStartKind;
