// Fuzz-target helpers for the property record families: stamping a valid frame and checking what a reader kept.
#pragma once

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceManager.h"
#include "foundation/ResourceVersionHeader.h"
#include "foundation/VideoTimer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace recordfuzz {

// The fuzz worlds step at the frame time of a 20 frames-a-second display (well inside the 0.2 s the game's clock
// accepts) rather than the fixed 0.01 s: the same seconds of play, and so every phase a record's timings lead to, in
// a fifth of the steps.
inline constexpr double kFrameTime = 0.05;

// The steps in `seconds` of play.
constexpr int Steps(double seconds)
{
    return static_cast<int>(seconds / kFrameTime + 0.5);
}

// Starts a run's clock at `gameTime`, stepping kFrameTime.
inline void StartClock(double gameTime)
{
    VideoTimer::videoTimer->fixedStep = kFrameTime;
    VideoTimer::videoTimer->gameTime = gameTime;
}

inline void Tick()
{
    VideoTimer::videoTimer->gameTime += kFrameTime;
}

// Stops the run (libFuzzer reports the crash) when a condition fails.
inline void Require(bool condition)
{
    if (!condition)
        abort();
}

// Writes a current frame of `type` over the first bytes of a record long enough to hold one, in the chosen order.
inline void StampFrame(std::vector<uint8_t>& record, uint32_t type, bool bigEndian)
{
    if (record.size() < ResourceVersionHeader::kSize)
        return;
    ResourceVersionHeader frame = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    std::vector<uint8_t> bytes(sizeof(frame));
    (void)recordLayout<ResourceVersionHeader>.WriteRecord({reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)},
        bytes, bigEndian ? MFile::kBigEndian : MFile::kLittleEndian);
    memcpy(record.data(), bytes.data(), bytes.size());
}

// Every record the manager kept is exactly its size, framed for its type and unchanged by validating it again.
template <typename Manager>
void CheckHeld(Manager& manager)
{
    const RecordLayout& layout = Manager::Layout();
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(manager, index);
        Require(bytes.size() == layout.Size());
        Require(manager.GetRecord(index) != nullptr);
        Require(manager.GetRecord(index)->header.IsValidFor(Manager::kTraits.type));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
    }
}

// The input after its first byte as records of [u8 family][u16 length][length bytes]: each is added to
// stores[family % count] under the next ID of its family from 1000 (a record cut short by the input's end keeps what
// there is); with `stamp` it first gets a valid frame of types[family] in the chosen order.
inline void FeedRecords(const uint8_t* data, size_t size, ResourceManager* const* stores, const uint32_t* types,
    uint32_t count, bool stamp, bool bigEndian)
{
    std::vector<uint32_t> nextID(count, 1000);
    size_t at = 1;
    while (size >= at + 3) {
        const uint32_t family = data[at] % count;
        const size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
        at += 3;
        const size_t taken = length < size - at ? length : size - at;
        std::vector<uint8_t> record(data + at, data + at + taken);
        at += taken;
        if (stamp)
            StampFrame(record, types[family], bigEndian);
        auto resource = std::make_unique<MResource>();
        if (resource->CreateResource(types[family], nextID[family]++, "fuzz", static_cast<uint32_t>(record.size()),
                record.data())
            && stores[family]->AddResource(resource.get()))
            (void)resource.release();
    }
}

// One store fed the input's records as FeedRecords does, in the byte order and with the stamping that the input's
// first byte chooses (bits 0 and 1), processed in that order and checked with CheckHeld.
template <typename Manager>
void FeedOneStore(Manager& manager, const uint8_t* data, size_t size)
{
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    ResourceManager* stores[1] = {&manager};
    const uint32_t types[1] = {Manager::kTraits.type};
    FeedRecords(data, size, stores, types, 1, stamp, bigEndian);
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    manager.ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;
    CheckHeld(manager);
}

} // namespace recordfuzz
