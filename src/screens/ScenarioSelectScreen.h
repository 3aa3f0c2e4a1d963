// The scenario selection screen: the scenario files found at start-up, one of which becomes the scenario of the
// next game.
#pragma once

#include <cstddef>
#include <cstdint>

struct AvailableScenario;

// Mode 20. Rows 0 to 14 show the scenario list of the same number; only a playable, allowed scenario can be chosen.
// Choosing one frees the scenario in memory (even the same one), so the next game goes through the loading screen.
// The song keeps playing. Main thread only.
void ScenarioSelectScreenStart();
void ScenarioSelectScreen();
void ScenarioSelectScreenEnd();

// The controls of dialog 29000.
enum ScenarioSelectControl : int16_t {
    kScenarioSelectBackControl = 0,
    kFirstScenarioRowControl = 4,
    kScenarioRowCount = 15,
};

// The file name without its last ".kstv"; the whole name when there is none, or when it starts the name.
// Written into `stem` (always terminated within `size`).
void ScenarioFileStem(const char* fileName, char* stem, size_t size);
// A row's text: "name    (stem)", with "    [default]" for the default scenario and the localized tags given for a
// scenario that is not playable or not allowed, each as "    [tag]". Cut to fit within `size` (always terminated).
void FormatScenarioRow(const AvailableScenario& scenario, bool isDefault, const char* unplayable, const char* notAllowed,
    char* text, size_t size);
