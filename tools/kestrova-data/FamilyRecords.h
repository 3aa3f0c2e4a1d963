// The generator's way with a family's property records: a fresh record of the layout's defaults, and adding one.
#pragma once

#include "ContentFile.h"

#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <vector>

// The layout's defaults under a current frame of the record's type.
template <typename Record>
Record Defaults(uint32_t version = ResourceVersionHeader::kFirstVersion)
{
    Record record;
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, version);
    return record;
}

// The record written in host order as resource `id` of its type; false when the content file refuses it.
template <typename Record>
bool AddRecord(ContentFile& file, uint32_t id, const char* name, const Record& record)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    return recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
               MFile::hostEndianness)
        && file.AddResource(Record::kType, id, name, bytes);
}
