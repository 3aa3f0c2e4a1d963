// A copy of the first 288 bytes of a sound effect record; kept for the editor, never used by the game.
#pragma once

#include <cstdint>

struct SoundEffectPropertiesResourceHeader;

class SoundEffect {
public:
    static constexpr uint32_t kCopiedBytes = 288;

    bool Initialize();
    // Copies the first 288 bytes of `record` when it is given; true either way.
    bool InitializeSoundEffect(const SoundEffectPropertiesResourceHeader* record);
    // The same, false for null.
    bool ReloadSoundEffectProperties(const SoundEffectPropertiesResourceHeader* record);

    bool initialized = false;
    uint8_t properties[kCopiedBytes] = {};
};
