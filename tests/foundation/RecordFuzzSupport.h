// Fuzz-target helpers for the property record families: stamping a valid frame and checking what a reader kept.
#pragma once

#include "foundation/MFile.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace recordfuzz {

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

} // namespace recordfuzz
