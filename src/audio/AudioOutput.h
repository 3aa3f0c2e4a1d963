// The game's sound output: the mixer the players open their channels and the song stream on.
#pragma once

#include "audio/SoundManagerVersion.h"
#include "platform/SoundChannel.h"

class Mixer;

// Stands where the old sound system stood for the players: channels, the version query and disposal. The mixer
// is the one already running (a test's manual mixer, or one the program started), else the game's own, started
// on first use with the default settings: the SDL device, or the null sink when no device opens, so the players
// always find one. Main thread only.
class AudioOutput {
public:
    // Every player refuses a sound system below this major version; ours answers Mixer::kMajorVersion.
    static constexpr uint8_t kRequiredMajorVersion = 3;

    [[nodiscard]] static Mixer* GetMixer();
    // The clock the game's own mixer keeps pace with (Mixer::Settings::paceClock), set before the mixer starts;
    // null for real time.
    static double (*paceClock)();
    // A stereo channel of the mixer that GetMixer answers, with the completion routine; null when none is free.
    [[nodiscard]] static SoundChannel* NewChannel(SoundChannel::CompletionRoutine routine,
                                                  SoundChannel::Interpolation interpolation);
    // Closes a channel opened on `owner`, only while `owner` is still the running mixer: a mixer that has shut
    // down took its channels with it.
    static void DisposeChannel(const Mixer* owner, SoundChannel* channel);
    [[nodiscard]] static SoundManagerVersion GetVersion();
    // Closes the current song, then stops the game's own mixer (its output, channels and streams); the program
    // calls it at exit, before SDL quits. The object itself stays, so that whatever still holds one of its channels may ask it safely.
    static void ShutDown();
};
