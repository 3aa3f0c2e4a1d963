// The game's own mixer, started on first use, and the channel calls the players make on it.
#include "audio/AudioOutput.h"

#include "audio/Music.h"
#include "foundation/Logger.h"
#include "platform/Mixer.h"

namespace {

// Never destroyed: the players, songs and sound stores are globals whose destructors close their channels and
// silence their samples at exit, which they can do only while this object exists, whatever the order in which
// the globals go.
Mixer& GameMixer()
{
    static Mixer* const mixer = new Mixer();
    return *mixer;
}

} // namespace

double (*AudioOutput::paceClock)() = nullptr;

Mixer* AudioOutput::GetMixer()
{
    if (Mixer::mixer != nullptr)
        return Mixer::mixer;
    LOG_FUNCTION();
    Mixer::Settings settings;
    settings.paceClock = paceClock;
    if (!GameMixer().Initialize(settings)) {
        LOG_MESSAGE("The sound mixer could not be started.");
        return LOG_FAILURE(nullptr);
    }
    LOG_RETURN(Mixer::mixer);
}

SoundChannel* AudioOutput::NewChannel(SoundChannel::CompletionRoutine routine, SoundChannel::Interpolation interpolation)
{
    Mixer* mixer = GetMixer();
    return mixer != nullptr ? mixer->NewChannel(routine, interpolation) : nullptr;
}

void AudioOutput::DisposeChannel(const Mixer* owner, SoundChannel* channel)
{
    if (owner != nullptr && channel != nullptr && owner == Mixer::mixer)
        Mixer::mixer->DisposeChannel(channel);
}

SoundManagerVersion AudioOutput::GetVersion()
{
    SoundManagerVersion version;
    version.majorRevision = Mixer::kMajorVersion;
    return version;
}

void AudioOutput::ShutDown()
{
    // The song's feeding thread writes into a stream of the mixer: it stops before the mixer closes its streams.
    if (Music::music != nullptr)
        Music::music->ShutDown();
    GameMixer().ShutDown();
}
