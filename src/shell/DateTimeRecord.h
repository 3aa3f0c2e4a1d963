// The local date and time as six 32-bit words, the form saved games and score tables stamp their entries with.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// Fields in the writer's byte order inside a file, host order in memory. The values are what the local clock
// said (month 1..12, day 1..31); nothing reads them back except to show them, so they carry no limits.
#pragma pack(push, 1)
struct DateTimeRecord {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;

    // The local date and time now.
    [[nodiscard]] static DateTimeRecord Now();
};
#pragma pack(pop)

inline constexpr FieldDescriptor dateTimeRecordFields[] = {
    RECORD_FIELD(DateTimeRecord, year),
    RECORD_FIELD(DateTimeRecord, month),
    RECORD_FIELD(DateTimeRecord, day),
    RECORD_FIELD(DateTimeRecord, hour),
    RECORD_FIELD(DateTimeRecord, minute),
    RECORD_FIELD(DateTimeRecord, second),
};

template <>
inline constexpr RecordLayout recordLayout<DateTimeRecord> =
    RecordLayout::Describe<DateTimeRecord>("DateTimeRecord", dateTimeRecordFields);

static_assert(sizeof(DateTimeRecord) == 24);
