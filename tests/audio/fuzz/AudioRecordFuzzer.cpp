// Fuzz target: hostile sound data blocks and 'SEFF', 'SCAT' and 'MUTR' records, in either byte order.
#include "audio/MAudioResource.h"
#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Reads every byte a channel would play, so that the sanitizer sees any sample outside the data.
uint32_t TouchSamples(const SoundHeader& header)
{
    // The loop re-checks the sample pointer on each pass, so a header with no samples adds
    // nothing, and the 64-bit counter covers any length the header reports.
    uint32_t sum = 0;
    const uint64_t length = header.ByteLength();
    for (uint64_t i = 0; header.samples != nullptr && i < length; ++i)
        sum += header.samples[i];
    return sum;
}

// Wraps the fuzz body as a resource named "fuzz" with the given type and id. On failure it frees
// the resource and returns null, so the caller owns the result only when it is non-null.
MResource* Record(uint32_t type, uint32_t id, const uint8_t* data, size_t size)
{
    auto* resource = new MResource();
    if (!resource->CreateResource(type, id, "fuzz", static_cast<uint32_t>(size), data)) {
        delete resource;
        return nullptr;
    }
    return resource;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The logger is static, so the global pointer stays valid across every run in the process.
    static Logger quiet;
    Logger::logger = &quiet;
    // An empty input has no selector byte to read.
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    // Bit 0x10 picks the byte order and the low two bits pick the record kind, independently. For
    // example, 0x12 gives big-endian and case 2, the 'SCAT' record.
    MFile::currentEndianness = (selector & 0x10) != 0 ? MFile::kBigEndian : MFile::kLittleEndian;
    // Folding every read value into a volatile keeps the reads from being optimised away.
    volatile uint32_t sink = 0;

    switch (selector % 4) {
    case 0: {
        MAudioResource sound;
        // The header is touched only after initialisation succeeds, so only data the resource
        // accepted is read.
        if (sound.InitializeFromAudioResourceData(body, static_cast<uint32_t>(length))) {
            sink = sink + TouchSamples(*sound.GetSoundHeaderPointer());
            sink = sink + static_cast<uint32_t>(sound.GetSoundDuration()) + sound.GetNumberSamples();
        }
        break;
    }
    case 1: {
        SoundEffectManager effects;
        (void)effects.Initialize();
        // This id must match the one passed to ProcessAddedRecords below.
        MResource* resource = Record(MResource::MakeType("SEFF"), 20000, body, length);
        if (resource != nullptr && effects.AddResource(resource)) {
            const uint32_t ids[] = {20000};
            effects.ProcessAddedRecords(ids);
            SoundHeader header;
            if (effects.GetSoundHeader(0, &header))
                sink = sink + TouchSamples(header);
        } else {
            // A refused or never-created resource is still owned here; deleting null is a no-op.
            delete resource;
        }
        break;
    }
    case 2: {
        SoundCategoryManager categories;
        (void)categories.Initialize();
        MResource* resource = Record(MResource::MakeType("SCAT"), 1000, body, length);
        if (resource != nullptr && categories.AddResource(resource))
            categories.ProcessRecords();
        else
            delete resource;
        // The lookup runs even when nothing was added, so index 0 is also queried on an empty
        // manager.
        if (const SoundCategoryPropertiesResource* category = categories.GetSoundCategory(0))
            sink = sink + category->playMode + category->volumeSelector;
        break;
    }
    default: {
        MusicTrackManager tracks;
        (void)tracks.Initialize();
        MResource* resource = Record(MResource::MakeType("MUTR"), 1000, body, length);
        if (resource != nullptr && tracks.AddResource(resource))
            tracks.ProcessRecords();
        else
            delete resource;
        if (const MusicTrackPropertiesResource* track = tracks.GetMusicTrack(0))
            sink = sink + track->introIndexes[0];
        break;
    }
    }
    // Puts the byte order back to the host's, so code running after this input is unaffected.
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
