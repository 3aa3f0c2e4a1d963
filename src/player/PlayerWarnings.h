// The player plane's warnings: a text message on the play field and, when the HUD is free, a voice placard.
#pragma once

#include "player/PlayerAircraftOverlays.h"
#include "player/PlayerAircraftPropertiesResource.h"

#include <cstdint>

namespace playerwarnings {

// The pause before the next fuel warning when no voice plays; also the delay of every voice (its placard slides in
// meanwhile).
inline constexpr double kWarningPause = 1.0;

inline void Message(const char* text, uint32_t type, double x, double y, double angle)
{
    if (PlayerAircraftOverlays::installed != nullptr)
        (void)PlayerAircraftOverlays::installed->StartMessage(text, type, x, y, angle);
}

// The voice of a warning when the plane has it and the HUD can take a placard. The pause until the next warning:
// the voice's duration when one plays, else kWarningPause.
inline double Voice(bool voiceAvailable, uint32_t character, const AircraftSoundReference& entry)
{
    double duration = kWarningPause;
    PlayerAircraftOverlays* overlays = PlayerAircraftOverlays::installed;
    if (voiceAvailable && overlays != nullptr && overlays->IsHudIdle())
        overlays->StartVixEntry(character, entry.index, &duration, kWarningPause);
    return duration;
}

} // namespace playerwarnings
