// What a buffer command plays: where the samples are, how many frames, their layout and their rate.
#pragma once

#include <cstdint>

// A description, not the samples. The samples stay with their owner (a sound effect record, a library sound) and
// must outlive every channel that may still play them: owners call Mixer::SilenceSampleMemory before freeing.
// Frames are interleaved, left first. The mixer copies the header when a buffer command is queued, so the header
// itself may live anywhere, even on the stack.
struct SoundHeader {
    enum class SampleFormat : uint8_t {
        Unsigned8 = 0,      // offset binary, 128 is silence ('raw ')
        Signed16Little = 1, // 'sowt'
        Signed16Big = 2,    // 'twos', as sounds made on big-endian machines store them
    };

    // The rates the old sound system really played for the two nominal rates many sounds were made at. Keeping
    // them keeps the pitch and length the sounds were tuned with; durations are still computed from the nominal
    // rate by the sounds' owners.
    static constexpr uint32_t kRate22kHz = 0x56EE8BA3; // 22254.545 Hz
    static constexpr uint32_t kRate11kHz = 0x2B7745D1; // 11127.27 Hz

    const uint8_t* samples = nullptr;
    uint32_t frameCount = 0;
    uint8_t channelCount = 1; // 1 or 2
    SampleFormat format = SampleFormat::Signed16Little;
    uint32_t sampleRate = 0; // Hz in unsigned 16.16 fixed point

    // The 16.16 rate for a nominal rate in Hz: the quirk values for 22000 and 11000 Hz, else hertz × 65536.
    // 0, which no channel plays, for 0 Hz and for 65536 Hz and above, which do not fit 16.16.
    [[nodiscard]] static uint32_t FixedSampleRate(uint32_t hertz);

    // Channels 1 or 2, a known format, a rate above 0 and samples present whenever there are frames.
    [[nodiscard]] bool IsPlayable() const;
    [[nodiscard]] int32_t BytesPerSample() const;
    // Bytes the frames cover, in 64 bits so that no frame count can wrap it.
    [[nodiscard]] uint64_t ByteLength() const;
};
