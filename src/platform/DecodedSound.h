// The one sound format every media decoder hands out, and the sink that receives it.
#pragma once

#include <cstdint>
#include <functional>

// Decoded sound is always signed 16-bit, two interleaved channels (left first), 44,100 frames per second,
// whatever the file holds; a mono source is copied to both channels at full level.
struct DecodedSound {
    static constexpr int32_t kSampleRate = 44100;
    static constexpr int32_t kChannels = 2;

    // Receives `frameCount` frames (2 × frameCount samples). The samples are valid only during the call.
    using Sink = std::function<void(const int16_t* samples, int32_t frameCount)>;
};
