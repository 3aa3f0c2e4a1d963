// The 'BMAP' map record: the map's four texts, the size of its bottom lattice and the IDs of its eleven layers.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 1172 bytes, numbers in the writer's byte order (host order once the map manager has read it). The texts are
// 8-bit characters, always terminated within their 256 bytes after validation.
#pragma pack(push, 1)
struct MapPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("BMAP");
    static constexpr uint32_t kSize = 1172;
    static constexpr uint32_t kTextSize = 256;
    static constexpr uint32_t kLayerCount = 11;
    ResourceVersionHeader header;
    char name[kTextSize];
    char description[kTextSize];
    char location[kTextSize];
    char author[kTextSize];
    uint32_t horizontalNodes; // node count across of the bottom lattice
    uint32_t verticalNodes;
    uint32_t triangleWidth; // map units
    uint32_t triangleHeight;
    // bottom, middle, top, tile, extra, ground unit, air barrier, type, particle, boss, ambient sound
    uint32_t layerIDs[kLayerCount];
    uint32_t reserved[14];
};
#pragma pack(pop)

static_assert(sizeof(MapPropertiesResource) == MapPropertiesResource::kSize);
static_assert(offsetof(MapPropertiesResource, horizontalNodes) == 1056);
static_assert(offsetof(MapPropertiesResource, layerIDs) == 1072);

inline constexpr FieldDescriptor mapPropertiesResourceFields[] = {
    RECORD_FIELD(MapPropertiesResource, header),
    RECORD_FIELD(MapPropertiesResource, name),
    RECORD_FIELD(MapPropertiesResource, description),
    RECORD_FIELD(MapPropertiesResource, location),
    RECORD_FIELD(MapPropertiesResource, author),
    RECORD_FIELD(MapPropertiesResource, horizontalNodes),
    RECORD_FIELD(MapPropertiesResource, verticalNodes),
    RECORD_FIELD(MapPropertiesResource, triangleWidth),
    RECORD_FIELD(MapPropertiesResource, triangleHeight),
    RECORD_FIELD(MapPropertiesResource, layerIDs),
    RECORD_FIELD(MapPropertiesResource, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<MapPropertiesResource> =
    RecordLayout::Describe<MapPropertiesResource>("MapPropertiesResource", mapPropertiesResourceFields);
