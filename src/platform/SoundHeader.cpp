// Rates and checks of the sound header a buffer command plays.
#include "platform/SoundHeader.h"

uint32_t SoundHeader::FixedSampleRate(uint32_t hertz)
{
    // 22000 and 11000 Hz take the quirk rates; other rates are shifted into 16.16, e.g. 44100 =
    // 0xAC44 becomes 0xAC440000.
    if (hertz == 22000)
        return kRate22kHz;
    if (hertz == 11000)
        return kRate11kHz;
    // Rates above 0xFFFF would lose their high bits in the shift.
    if (hertz == 0 || hertz > 0xFFFF)
        return 0;
    return hertz << 16;
}

bool SoundHeader::IsPlayable() const
{
    if (channelCount != 1 && channelCount != 2)
        return false;
    if (format != SampleFormat::Unsigned8 && format != SampleFormat::Signed16Little &&
        format != SampleFormat::Signed16Big)
        return false;
    // An empty buffer is playable without samples or a rate.
    if (frameCount == 0)
        return true;
    return samples != nullptr && sampleRate != 0;
}

int32_t SoundHeader::BytesPerSample() const
{
    return format == SampleFormat::Unsigned8 ? 1 : 2;
}

uint64_t SoundHeader::ByteLength() const
{
    return static_cast<uint64_t>(frameCount) * channelCount * static_cast<uint64_t>(BytesPerSample());
}
