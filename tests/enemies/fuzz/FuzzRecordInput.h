// Fuzz helper: hostile records of one enemy family read through its store, and the checks every held record meets.
#pragma once

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u16 length][length bytes] with IDs from 1000 on. Short stamped records stand for whole ones (the rest
// zeros). After the read every held record must be exactly its size, valid for its type and stable under validation.
namespace fuzzrecords {

inline void Require(bool condition)
{
    if (!condition)
        abort();
}

template <typename Record, typename Manager>
void ReadAndCheck(Manager& manager, const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    uint32_t nextID = 1000;
    size_t at = 1;
    while (size - at >= 2) {
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t available = size - at;
        std::vector<uint8_t> record(data + at, data + at + (length < available ? length : available));
        at += record.size();
        if (stamp && record.size() >= ResourceVersionHeader::kSize && record.size() < sizeof(Record))
            record.resize(sizeof(Record), 0);
        if (stamp && record.size() >= ResourceVersionHeader::kSize) {
            ResourceVersionHeader frame = ResourceVersionHeader::Make(Record::kType, ResourceVersionHeader::kFirstVersion);
            std::vector<uint8_t> bytes(sizeof(frame));
            (void)recordLayout<ResourceVersionHeader>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)}, bytes,
                bigEndian ? MFile::kBigEndian : MFile::kLittleEndian);
            memcpy(record.data(), bytes.data(), bytes.size());
        }
        auto resource = std::make_unique<MResource>();
        if (resource->CreateResource(Record::kType, nextID++, "fuzz", static_cast<uint32_t>(record.size()),
                record.data())
            && manager.AddResource(resource.get()))
            (void)resource.release();
    }
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    manager.ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;

    const RecordLayout& layout = Manager::Layout();
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(manager, index);
        Require(bytes.size() == layout.Size());
        Require(manager.GetRecord(index)->header.IsValidFor(Record::kType));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
    }
}

} // namespace fuzzrecords
