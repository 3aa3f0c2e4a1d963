// One 596-byte control record of a "DLOG" dialog definition resource.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// Coordinates are dialog units in the 800 x 600 dialog space, origin at its top left, y downward; only their
// low 16 bits count, as signed values, and so does the kind word. `text` is the displayed text or a key of the
// localized string table; `properties` is a run of property tags ("<tf=M><bg=00002050>"). A reader refuses a
// record whose texts are not terminated within their fields. The reserved words are swapped with the record
// and never read; writers fill them with zeros.
#pragma pack(push, 1)
struct DialogControlResource {
    static constexpr uint32_t kSize = 596;
    static constexpr uint32_t kTextSize = 256;

    uint32_t kind;
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
    char text[kTextSize];
    char properties[kTextSize];
    uint32_t reserved[16];
};
#pragma pack(pop)

inline constexpr FieldDescriptor dialogControlResourceFields[] = {
    RECORD_FIELD(DialogControlResource, kind),
    RECORD_FIELD(DialogControlResource, left),
    RECORD_FIELD(DialogControlResource, right),
    RECORD_FIELD(DialogControlResource, top),
    RECORD_FIELD(DialogControlResource, bottom),
    RECORD_FIELD(DialogControlResource, text),
    RECORD_FIELD(DialogControlResource, properties),
    RECORD_FIELD(DialogControlResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<DialogControlResource> =
    RecordLayout::Describe<DialogControlResource>("DialogControlResource", dialogControlResourceFields);
static_assert(sizeof(DialogControlResource) == DialogControlResource::kSize);
