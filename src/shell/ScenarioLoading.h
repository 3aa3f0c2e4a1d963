// Finding the scenario files, loading one in 31 items (one per frame of the loading screen) and freeing it again.
#pragma once

#include "shell/AvailableScenario.h"

#include "foundation/MResourceFile.h"
#include "foundation/MString.h"

#include <cstdint>

// The scenario list and the scenario being loaded or played; all single globals of the program, main thread only.
// Start-up calls FindAllScenarios; the loading screen calls StartScenarioLoad, ReadScenarioItem(0) ... (30) one per
// frame, then EndScenarioLoad; DestroyScenarioData frees every record, sprite and sound the load put into the
// program (the stores refuse an ID they already hold, so a second load needs the first one freed), and is called
// before another load and at shut-down. Families above the shell take part through ScenarioConnections; an item
// whose reader is not connected yet is logged as skipped and the load goes on.

inline constexpr uint32_t kMaximumScenarios = 15;
inline constexpr uint32_t kScenarioItemCount = 31;
inline constexpr const char* kScenariosFolderName = "Scenarios";
// The scenario the main screen's play button starts when it is playable and allowed.
inline constexpr const char* kDefaultScenarioFileName = "Kestrova Demo.kstv";

extern AvailableScenario availableScenarios[kMaximumScenarios];
extern uint32_t numberScenarios;
extern uint32_t numberAvailableScenarios; // playable and allowed
extern int32_t scenarioDefaultIndex;      // -1 when there is none
extern bool scenarioAvailable;            // the default scenario can be started
extern int32_t scenarioIndex;             // -1 before the first load
extern MString scenarioName;              // file name of the scenario being loaded or played
extern MResourceFile scenarioResourceFile; // open from StartScenarioLoad until EndScenarioLoad
extern bool scenarioLoaded;

// The start-up values of the globals above ("Unknown" for the name, -1 for the indexes, empty list).
void ResetScenarioGlobals();

// Rebuilds the list from the "Scenarios" folder of the data folder, in name order: files ending in ".kstv"
// (case-sensitive) that are not backups ("~" and one digit before the extension), at most 15. False only when the
// data folder, the "Scenarios" folder or its listing is missing; the list is then empty.
bool FindAllScenarios();
// Opens entry `index` (clamped to the list) for loading. False with an empty list or when the file cannot be opened.
bool StartScenarioLoad(int64_t index);
// Reads item 0..30 of the open scenario and returns true whatever its readers report; false for another number
// or when no scenario file is open.
bool ReadScenarioItem(int64_t item);
// Closes the file, marks the scenario loaded and makes its score tables; false when the file does not close.
bool EndScenarioLoad();
// Frees everything a scenario load put into the program, in a fixed order with a log line per step, after ending
// every object still in play (ScenarioConnections' play object removal). Always true.
bool DestroyScenarioData();

// The item readers, one per item; each returns true.
bool ReadScenarioDescription();
bool ReadScenarioProperties();
bool ReadScenarioSpriteGraphics();
bool ReadScenarioTextureGraphics();
bool ReadScenarioTileGraphics();
bool ReadScenarioGameSounds();
bool ReadScenarioMusicTracks();
bool ReadScenarioParticles();
bool ReadScenarioProjectiles();
bool ReadScenarioDebris();
bool ReadScenarioExplosions();
bool ReadScenarioEmitters();
bool ReadScenarioWeapons();
bool ReadScenarioPlayerAircraft();
bool ReadScenarioEnemyAircraft();
bool ReadScenarioEnemyHelicopters();
bool ReadScenarioGoodies();
bool ReadScenarioClouds();
bool ReadScenarioTeleporters();
bool ReadScenarioTurrets();
bool ReadScenarioTentacles();
bool ReadScenarioGroundUnits();
bool ReadScenarioAirBarriers();
bool ReadScenarioCarriers();
bool ReadScenarioEnemyRogues();
bool ReadScenarioBosses();
bool ReadScenarioGroundBosses();
bool ReadScenarioSnakeBosses();
bool ReadScenarioBackgroundMaps();
bool ReadScenarioGameLevels();
bool ReadScenarioAircraftProgression();

// What a load item reads, for the loading screen and the log.
[[nodiscard]] const char* GetScenarioItemName(uint32_t item);

// The sprite ranges of a scenario, which DestroyScenarioData deletes again.
inline constexpr uint32_t kScenarioSpriteFirstID = 20000;
inline constexpr uint32_t kScenarioSpriteLastID = 29999;
inline constexpr uint32_t kTextureSpriteFirstID = 30000;
inline constexpr uint32_t kTextureSpriteLastID = 39999;
inline constexpr uint32_t kTileSpriteFirstID = 40000;
inline constexpr uint32_t kTileSpriteLastID = 49999;
inline constexpr uint32_t kMapSpriteFirstID = 60000;
inline constexpr uint32_t kMapSpriteLastID = 60099;
