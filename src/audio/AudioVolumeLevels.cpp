// The volume levels the sound players read.
#include "audio/AudioVolumeLevels.h"

AudioVolumeLevels audioVolumeLevels;
// The class's static pointer refers to the single global object defined just above.
AudioVolumeLevels* AudioVolumeLevels::audioVolumeLevels = &::audioVolumeLevels;

bool AudioVolumeLevels::SetLevels(uint32_t soundEffects, uint32_t vocalEffects, uint32_t droneEffects, uint32_t music)
{
    if (soundEffects > kMaximumSetting || vocalEffects > kMaximumSetting || droneEffects > kMaximumSetting
        || music > kMaximumSetting)
        return false;
    soundEffectsVolumeSetting = soundEffects;
    vocalEffectsVolumeSetting = vocalEffects;
    droneEffectsVolumeSetting = droneEffects;
    musicVolumeSetting = music;
    // Each fraction is the setting times 0.1: a setting of 4 gives 0.4 and the maximum of 10 gives
    // 1.0.
    soundEffectsVolume = soundEffects * 0.1;
    vocalEffectsVolume = vocalEffects * 0.1;
    droneEffectsVolume = droneEffects * 0.1;
    musicVolume = music * 0.1;
    return true;
}
