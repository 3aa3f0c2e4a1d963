// Property records of the generated scenarios: a fresh record of a layout's defaults, and one added in host order.
#pragma once

#include "ContentFile.h"

#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <vector>

namespace propertyrecords {

// Every field at its layout's default, with the current frame.
template <typename Record>
Record Fresh()
{
    Record record {};
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, ResourceVersionHeader::kFirstVersion);
    return record;
}

// The record under its own type and that ID, written by its layout in the host's byte order.
template <typename Record>
bool Add(ContentFile& file, uint32_t id, const char* name, const Record& record)
{
    std::vector<uint8_t> data(sizeof(Record));
    return recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, data,
               MFile::hostEndianness)
        && file.AddResource(Record::kType, id, name, data);
}

} // namespace propertyrecords
