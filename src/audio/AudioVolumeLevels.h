// The four volume levels the sound players read: sound effects, voices, drones and music.
#pragma once

#include <cstdint>

// The global `audioVolumeLevels`. The settings code (General) owns the settings 0..10 and writes them here with
// SetLevels whenever one changes; the players read the fractions (setting × 0.1) each time they start or update a
// sound. The starting values are the settings a first start gets (effects 4, voices 8, drones 2, music 4).
// Main thread only.
class AudioVolumeLevels {
public:
    static constexpr uint32_t kMaximumSetting = 10;

    // Stores the four settings and recomputes the fractions; false, and nothing changed, when one is above 10.
    bool SetLevels(uint32_t soundEffects, uint32_t vocalEffects, uint32_t droneEffects, uint32_t music);

    uint32_t soundEffectsVolumeSetting = 4;
    uint32_t vocalEffectsVolumeSetting = 8;
    uint32_t droneEffectsVolumeSetting = 2;
    uint32_t musicVolumeSetting = 4;
    double soundEffectsVolume = 0.4;
    double vocalEffectsVolume = 0.8;
    double droneEffectsVolume = 0.2;
    double musicVolume = 0.4;

    static AudioVolumeLevels* audioVolumeLevels;
};

extern AudioVolumeLevels audioVolumeLevels;
