// Writing the map layer records from their contents: one writer for the layers, the data generator and the tests.
#pragma once

#include "map/LayerRecordLayouts.h"

#include <cstdint>
#include <vector>

class MResource;

// Each Write... function lays out a whole record through the record layouts, in the byte order asked for (the
// game writes host order; the generator and the tests also make the other order). Every byte the layouts call
// reserved is written as zero, so the same contents always give the same bytes. The entries are written as given:
// choosing which entries a layer stores is the layer's business.
class LayerRecordWriter {
public:
    LayerRecordWriter() = delete;

    // A node or tile: the image number relative to the layer's base (GridLayerRecordHead::kNoImage for none),
    // its place, its displacement and its colour (an entry with a colour other than opaque white gets 4 more bytes).
    struct GridEntry {
        uint16_t image = GridLayerRecordHead::kNoImage;
        uint16_t column = 0;
        uint16_t row = 0;
        int8_t offsetX = 0;
        int8_t offsetY = 0;
        LayerEntryColour colour = {255, 255, 255, 255};
    };
    // A decoration: sprite number relative to the base, position, angle x 3600, shadow offset and colour.
    struct ExtraEntry {
        uint16_t sprite = 0;
        int16_t x = 0;
        int16_t y = 0;
        int16_t angle = 0;
        int16_t shadowOffsetX = 0;
        int16_t shadowOffsetY = 0;
        LayerEntryColour colour = {255, 255, 255, 255};
    };

    [[nodiscard]] static bool IsPlainColour(const LayerEntryColour& colour)
    {
        return colour.red == 255 && colour.green == 255 && colour.blue == 255 && colour.alpha == 255;
    }

    // 'LYRB' (tags "NODE" "DATA") or 'LYRT' ("TILE" "DATA").
    [[nodiscard]] static std::vector<uint8_t> WriteGrid(uint32_t type, uint32_t across, uint32_t down,
        uint32_t cellWidth, uint32_t cellHeight, const std::vector<GridEntry>& entries, uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteType(uint32_t columns, uint32_t rows, uint32_t cellWidth,
        uint32_t cellHeight, const std::vector<uint16_t>& flags, uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteExtra(const std::vector<ExtraEntry>& entries, uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteParticles(const std::vector<ParticleLayerRecordEntry>& entries,
                                                             uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteAmbientSounds(
        const std::vector<AmbientSoundLayerRecordEntry>& entries, uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteGroundUnits(const std::vector<GroundUnitLayerRecordEntry>& entries,
                                                               uint32_t endianness);
    [[nodiscard]] static std::vector<uint8_t> WriteAirBarriers(const std::vector<AirBarrierLayerRecordEntry>& entries,
                                                               uint32_t endianness);
    // The boss layer as it stands in host order.
    [[nodiscard]] static std::vector<uint8_t> WriteBoss(const BossLayerPropertiesResource& record, uint32_t endianness);

    // A value truncated toward zero to 32 bits whose low 16 bits are stored, as the records keep positions,
    // angles and rates; a value that is not finite becomes 0.
    [[nodiscard]] static int16_t TruncateTo16(double value);

    // A new resource around a copy of `data`; null (logged) when it cannot be made. The caller owns it.
    [[nodiscard]] static MResource* CreateResource(uint32_t type, uint32_t resourceID, const char* description,
                                                   const std::vector<uint8_t>& data);

    // Appends a host-order struct to `bytes` in the given order.
    template <typename Record>
    static void Append(std::vector<uint8_t>& bytes, const Record& record, uint32_t endianness)
    {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(Record));
        (void)recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(Record)},
                                               {bytes.data() + at, sizeof(Record)}, endianness);
    }
};
