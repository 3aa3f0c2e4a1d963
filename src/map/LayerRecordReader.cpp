// Byte order and bounds of one map layer record.
#include "map/LayerRecordReader.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdio>

namespace {

// Probe words are taken to stay at or below this value in host order, so a larger value means the
// record is in the reversed order.
constexpr uint32_t kLargestSmallWord = 65535;

// Copies 4 raw bytes with no swap. Callers must check that offset + 4 lies inside `bytes`.
uint32_t WordAt(std::span<const uint8_t> bytes, uint32_t offset)
{
    uint32_t word = 0;
    memcpy(&word, bytes.data() + offset, 4);
    return word;
}

} // namespace

bool LayerRecordReader::Open(const MResource* resource, uint32_t probeOffset)
{
    // The reader is reset first, so a failed Open leaves it empty and in host order.
    bytes = {};
    foreign = false;
    if (resource == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    if (!resource->IsInitialized() || resource->GetResourceDataPointer() == nullptr) {
        LOG_MESSAGE("The resource was not initialized.");
        return false;
    }
    OpenBytes({resource->GetResourceDataPointer(), resource->GetResourceLength()}, probeOffset);
    return true;
}

void LayerRecordReader::OpenBytes(std::span<const uint8_t> data, uint32_t probeOffset)
{
    bytes = data;
    foreign = false;
    // The version tag at bytes 4 to 7 decides first: the tag itself means host order, and its
    // reversal means foreign.
    if (bytes.size() >= 8) {
        const uint32_t versionTag = WordAt(bytes, 4);
        if (versionTag == ResourceVersionHeader::kVersionTag)
            return;
        if (versionTag == MFile::FlipLong(ResourceVersionHeader::kVersionTag)) {
            foreign = true;
            return;
        }
    }
    // The fallback check is written as a subtraction, so a probe offset near the top of the range
    // cannot wrap around. A record too short to probe stays in host order.
    if (probeOffset <= bytes.size() && bytes.size() - probeOffset >= 4)
        foreign = WordAt(bytes, probeOffset) > kLargestSmallWord;
}

uint32_t LayerRecordReader::EntriesThatFit(uint32_t count, uint32_t start, uint32_t entrySize) const
{
    // Counts room in whole entries. Example: a 100-byte record with start 96 and 8-byte entries
    // has room for 0. A count of 3 is then logged and 0 is answered.
    const uint64_t room = bytes.size() > start ? (bytes.size() - start) / entrySize : 0;
    if (count <= room)
        return count;
    LogShortRecord(count, static_cast<uint32_t>(room));
    return static_cast<uint32_t>(room);
}

void LayerRecordReader::LogShortHead(const char* kindName, uint32_t length)
{
    char line[128];
    // The %%d survives snprintf as %d for LOG_VALUE to fill with the length.
    snprintf(line, sizeof(line), "The %s record of %%d bytes is too short for its head.", kindName);
    LOG_VALUE(line, length);
}

void LayerRecordReader::LogNotInitialized()
{
    LOG_MESSAGE("Could not initialize the new layer.");
}

void LayerRecordReader::LogShortRecord(uint32_t count, uint32_t read)
{
    LOG_VALUE("The layer record announces %d entries but ends before them.", count);
    LOG_VALUE("Only the %d entries it holds were read.", read);
}
