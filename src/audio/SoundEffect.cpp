// The editor's copy of a sound effect record's first bytes.
#include "audio/SoundEffect.h"

#include "audio/SoundEffectPropertiesResourceHeader.h"

#include <cstring>

bool SoundEffect::Initialize()
{
    // Only sets the flag; the copy stays zeroed until a record is given.
    initialized = true;
    return true;
}

// `record` must supply at least 288 readable bytes. A null record leaves the earlier copy, or
// zeros, in place.
bool SoundEffect::InitializeSoundEffect(const SoundEffectPropertiesResourceHeader* record)
{
    if (record != nullptr)
        memcpy(properties, record, kCopiedBytes);
    return true;
}

bool SoundEffect::ReloadSoundEffectProperties(const SoundEffectPropertiesResourceHeader* record)
{
    if (record == nullptr)
        return false;
    memcpy(properties, record, kCopiedBytes);
    return true;
}
