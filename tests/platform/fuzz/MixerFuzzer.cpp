// Fuzzes the mixer with arbitrary sound headers and command sequences: no over-read, no overflow, no endless loop,
// and no read of sample memory after it was silenced and freed.
#include "platform/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* bytes, size_t size) : data(bytes), left(size) {}
    // Reading past the end yields zeros, so every draw from the input is defined.
    [[nodiscard]] bool Empty() const { return left == 0; }
    uint8_t Byte()
    {
        if (left == 0)
            return 0;
        --left;
        return *data++;
    }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    // Two words, low word first.
    uint32_t Long() { return static_cast<uint32_t>(Word()) | static_cast<uint32_t>(Word()) << 16; }

private:
    const uint8_t* data;
    size_t left;
};

// A sound whose header covers exactly the bytes it owns.
struct FuzzSound {
    std::vector<uint8_t> bytes;
    SoundHeader header;
};

constexpr int32_t kChannels = 4;
constexpr int32_t kSounds = 3;

// Requeues its own command now and then, as the drones do, so that routines sending commands are exercised.
void Callback(SoundChannel* channel, const SoundCommand* command)
{
    // A requeued command carries param1 + 1, which is never a multiple of 3, so each chain stops
    // after one requeue.
    if (command->param1 % 3 == 0)
        channel->DoCommand(SoundCommand::CallBackCommand(static_cast<int16_t>(command->param1 + 1), nullptr));
}

std::unique_ptr<FuzzSound> MakeSound(Input& input)
{
    auto sound = std::make_unique<FuzzSound>();
    const uint8_t shape = input.Byte();
    // shape % 4 gives format values 0 to 3; the channel count is 1 to 3.
    sound->header.format = static_cast<SoundHeader::SampleFormat>(shape % 4); // 3 is not a format
    sound->header.channelCount = static_cast<uint8_t>(1 + (shape >> 2) % 3);  // 3 is not a layout
    sound->header.sampleRate = input.Long();
    // Up to 199 frames: at 3 channels of 16-bit samples that is 199 * 3 * 2 = 1194 bytes, all
    // filled from the input.
    const uint32_t frames = input.Byte() % 200;
    const uint64_t bytesPerFrame =
        static_cast<uint64_t>(sound->header.channelCount) * (sound->header.format == SoundHeader::SampleFormat::Unsigned8 ? 1 : 2);
    sound->bytes.resize(frames * bytesPerFrame);
    for (uint8_t& byte : sound->bytes)
        byte = input.Byte();
    // An empty sound gets a null samples pointer rather than a pointer into an empty vector.
    sound->header.samples = sound->bytes.empty() ? nullptr : sound->bytes.data();
    sound->header.frameCount = frames;
    return sound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    Mixer mixer;
    Mixer::Settings settings;
    settings.manual = true;
    settings.channelCount = kChannels;
    if (!mixer.Initialize(settings))
        return 0;
    SoundChannel* channels[kChannels] = {};
    for (auto& channel : channels)
        channel = mixer.NewChannel(&Callback, SoundChannel::Interpolation::Linear);
    std::unique_ptr<FuzzSound> sounds[kSounds];
    for (auto& sound : sounds)
        sound = MakeSound(input);
    // Room for 2048 stereo frames, the most any Render call below asks for.
    std::vector<int16_t> out(2 * 2048);

    // At most 400 operations per input, so each run ends even on long inputs.
    for (int32_t step = 0; step < 400 && !input.Empty(); ++step) {
        const uint8_t operation = input.Byte();
        // Bits 4 and 5 choose the channel; bits 6 and 7 give 0 to 3, and % 3 folds 3 onto sound 0.
        SoundChannel* channel = channels[(operation >> 4) % kChannels];
        FuzzSound* sound = sounds[(operation >> 6) % kSounds].get();
        // Values 0 to 9 pick the cases below; 10 falls to the stream case.
        switch (operation % 11) {
        case 0:
            channel->DoCommand(SoundCommand::WaitCommand(static_cast<int16_t>(input.Word() % 400)));
            break;
        case 1:
            channel->DoCommand(SoundCommand::BufferCommand(&sound->header));
            break;
        case 2:
            channel->DoCommand(SoundCommand::CallBackCommand(static_cast<int16_t>(input.Byte()), nullptr));
            break;
        case 3:
            channel->DoImmediate(SoundCommand::FlushCommand());
            break;
        case 4:
            channel->DoImmediate(SoundCommand::QuietCommand());
            break;
        case 5:
            channel->DoImmediate(SoundCommand::VolumeCommand(input.Long()));
            break;
        case 6:
            channel->DoCommand(SoundCommand::VolumeCommand(input.Long()));
            break;
        case 7: {
            const int32_t frames = 1 + input.Word() % 2048;
            mixer.Render(out.data(), frames);
            break;
        }
        case 8: {
            // Frees a sound the way its owner must: silence, then free, then keep mixing.
            const int32_t index = input.Byte() % kSounds;
            if (!sounds[index]->bytes.empty())
                mixer.SilenceSampleMemory(sounds[index]->bytes.data(), sounds[index]->bytes.size());
            // The old sound is freed only when the new one replaces it, after its memory was
            // silenced above.
            sounds[index] = MakeSound(input);
            break;
        }
        case 9: {
            const int32_t index = (operation >> 4) % kChannels;
            mixer.DisposeChannel(channels[index]);
            // A disposed channel is replaced at once, so the channels array never holds a disposed
            // one; the top bit of the operation picks the interpolation.
            channels[index] = mixer.NewChannel(&Callback, (operation & 0x80) != 0
                    ? SoundChannel::Interpolation::Nearest : SoundChannel::Interpolation::Linear);
            break;
        }
        default: {
            SoundStream* stream = mixer.OpenStream(1 + input.Word() % 4096);
            if (stream != nullptr) {
                stream->Start();
                // 2000 samples hold 1000 stereo frames, so a write of 1 to 1000 frames stays
                // inside the buffer.
                std::vector<int16_t> frames(2 * 1000, static_cast<int16_t>(input.Word()));
                stream->Write(frames.data(), 1 + input.Word() % 1000);
                mixer.Render(out.data(), 1 + input.Word() % 2048);
                mixer.CloseStream(stream);
            }
            break;
        }
        }
    }
    // A final full-length render mixes whatever is still queued before ShutDown.
    mixer.Render(out.data(), 2048);
    mixer.ShutDown();
    return 0;
}
