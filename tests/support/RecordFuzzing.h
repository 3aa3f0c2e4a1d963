// Helpers of the record readers' fuzz targets: the failing check and a valid frame stamped over hostile bytes.
#pragma once

#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace recordfuzzing {

// A broken promise of a reader ends the run, so libFuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition)
        abort();
}

// The record's first 32 bytes become a current frame of the type in the given byte order, so that the fuzzer
// reaches the steps after the frame test; shorter records stay as they are.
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

} // namespace recordfuzzing
