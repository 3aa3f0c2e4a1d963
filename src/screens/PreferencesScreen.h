// The preferences screen: difficulty, graphical complexity, background-map complexity and texture detail on four
// switch bars, and the low memory switch.
#pragma once

#include "screens/SwitchBar.h"

#include <cstdint>

// Mode 6, dialog 15001. OK writes the settings into General and stores them; a changed texture detail frees the
// loaded scenario so that the next game loads it with the new detail. Cancel stores nothing. Main thread only.
void PreferencesScreenStart();
void PreferencesUpdateSwitches();
void PreferencesScreen();
void PreferencesScreenEnd();

// The controls of dialog 15001: per bar the first level control (the column's highest level), the track and the
// title.
enum PreferencesControl : int16_t {
    kPreferencesOkControl = 0,
    kPreferencesCancelControl = 1,
    kFirstDifficultyControl = 5,
    kFirstGraphicsControl = 11,
    kFirstBackgroundControl = 17,
    kFirstTextureControl = 21,
    kPreferencesHelpControl = 31,
    kLowMemoryControl = 56,
};

inline constexpr uint32_t kPreferencesBarCount = 4;
extern SwitchBar switchBars[kPreferencesBarCount];
