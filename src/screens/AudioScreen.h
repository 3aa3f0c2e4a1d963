// The audio screen: the four volumes (sound effects, voices, drones, music) on switch bars, heard as they change.
#pragma once

#include "screens/SwitchBar.h"

#include <cstdint>

// Mode 7, dialog 16001. A click on a level sets that volume in General at once; OK stores the volumes, Cancel
// brings back the stored ones. Main thread only.
void AudioScreenStart();
void AudioUpdateSwitches();
void AudioScreen();
void AudioScreenEnd();

// The controls of dialog 16001: the first level control of each group is level 10, the last level 0.
enum AudioControl : int16_t {
    kAudioOkControl = 0,
    kAudioCancelControl = 1,
    kFirstEffectsVolumeControl = 5,
    kFirstVoicesVolumeControl = 17,
    kFirstDronesVolumeControl = 29,
    kFirstMusicVolumeControl = 41,
};

inline constexpr uint32_t kAudioBarCount = 4;
inline constexpr uint32_t kVolumeLevels = 11;
extern SwitchBar audioSwitchBars[kAudioBarCount];
