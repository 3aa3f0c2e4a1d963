// The map layer record writers.
#include "map/LayerRecordWriter.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Starting values for Bounds. With no entries, Store writes a minimum of 1000000000 and a maximum
// of -1000000000, so an empty record's minimum lies above its maximum. The first Add replaces all
// four.
constexpr int32_t kNoSmallest = 1000000000;
constexpr int32_t kNoLargest = -1000000000;

// The array reference only binds a literal of exactly four characters plus its terminator, so a
// tag of any other length does not compile.
constexpr uint32_t Tag(const char (&code)[5])
{
    return MResource::MakeType(code);
}

// Bounds over the written entries, truncated toward zero, with the empty values when there are none.
struct Bounds {
    double minimumX = kNoSmallest;
    double maximumX = kNoLargest;
    double minimumY = kNoSmallest;
    double maximumY = kNoLargest;

    // Each call only widens the four extremes, so the order in which entries are added does not
    // change the result.
    void Add(double x, double y)
    {
        minimumX = std::min(minimumX, x);
        maximumX = std::max(maximumX, x);
        minimumY = std::min(minimumY, y);
        maximumY = std::max(maximumY, y);
    }
    // A template, because both list heads and placement heads carry the same four minimum/maximum
    // fields.
    template <typename Head>
    void Store(Head& head) const
    {
        head.minimumX = Truncate(minimumX);
        head.maximumX = Truncate(maximumX);
        head.minimumY = Truncate(minimumY);
        head.maximumY = Truncate(maximumY);
    }
    // The value is truncated toward zero and clamped before the cast, because casting an
    // out-of-range double to int32_t is undefined. For example, -3.7 gives -3, 5e9 gives
    // 2147483647, and NaN or infinity gives 0.
    static int32_t Truncate(double value)
    {
        if (!std::isfinite(value))
            return 0;
        return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    }
};

// `{}` zero-initialises the head, so every field not set below is written as zero. "XTRA" is the
// section tag for every list record: particles, ambient sounds and extras.
ListLayerRecordHead ListHead(uint32_t type, uint32_t count, const Bounds& bounds)
{
    ListLayerRecordHead head {};
    head.header = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    head.count = count;
    bounds.Store(head);
    head.sectionTag = Tag("XTRA");
    head.dataTag = Tag("DATA");
    return head;
}

// Differs from ListHead only in that the caller picks the section tag ("GRND" or "AIRB").
PlacementLayerRecordHead PlacementHead(uint32_t type, uint32_t sectionTag, uint32_t count, const Bounds& bounds)
{
    PlacementLayerRecordHead head {};
    head.header = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    head.count = count;
    bounds.Store(head);
    head.sectionTag = sectionTag;
    head.dataTag = Tag("DATA");
    return head;
}

// Takes two passes over the entries because the head, which holds the count and bounds, precedes
// them in the output. Entry must have x, y and a `reserved` array.
template <typename Entry>
std::vector<uint8_t> WriteList(uint32_t type, const std::vector<Entry>& entries, uint32_t endianness)
{
    Bounds bounds;
    for (const Entry& entry : entries)
        bounds.Add(entry.x, entry.y);
    std::vector<uint8_t> bytes;
    LayerRecordWriter::Append(bytes, ListHead(type, static_cast<uint32_t>(entries.size()), bounds), endianness);
    // Each entry is taken by value so its reserved bytes can be zeroed without touching the
    // caller's vector.
    for (Entry entry : entries) {
        std::fill(std::begin(entry.reserved), std::end(entry.reserved), uint8_t {0});
        LayerRecordWriter::Append(bytes, entry, endianness);
    }
    return bytes;
}

// The same two passes and by-value copy as WriteList, with the section tag chosen by the caller.
template <typename Entry>
std::vector<uint8_t> WritePlacements(uint32_t type, uint32_t sectionTag, const std::vector<Entry>& entries,
                                     uint32_t endianness)
{
    Bounds bounds;
    for (const Entry& entry : entries)
        bounds.Add(entry.x, entry.y);
    std::vector<uint8_t> bytes;
    LayerRecordWriter::Append(
        bytes, PlacementHead(type, sectionTag, static_cast<uint32_t>(entries.size()), bounds), endianness);
    for (Entry entry : entries) {
        std::fill(std::begin(entry.reserved), std::end(entry.reserved), uint8_t {0});
        LayerRecordWriter::Append(bytes, entry, endianness);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> LayerRecordWriter::WriteGrid(uint32_t type, uint32_t across, uint32_t down, uint32_t cellWidth,
    uint32_t cellHeight, const std::vector<GridEntry>& entries, uint32_t endianness)
{
    GridLayerRecordHead head {};
    head.header = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    head.across = across;
    head.down = down;
    head.cellWidth = cellWidth;
    head.cellHeight = cellHeight;
    head.entryCount = static_cast<uint32_t>(entries.size());
    // These start values are what the head keeps when there are no entries: first = across/down,
    // last = 0. With entries in columns 3 and 7, the head ends up with firstColumn 3 and
    // lastColumn 7. Entry positions are not checked against across or down.
    head.firstColumn = across;
    head.lastColumn = 0;
    head.firstRow = down;
    head.lastRow = 0;
    for (const GridEntry& entry : entries) {
        head.firstColumn = std::min<uint32_t>(head.firstColumn, entry.column);
        head.lastColumn = std::max<uint32_t>(head.lastColumn, entry.column);
        head.firstRow = std::min<uint32_t>(head.firstRow, entry.row);
        head.lastRow = std::max<uint32_t>(head.lastRow, entry.row);
    }
    // Only kBackground gets "NODE"; every other type is tagged "TILE".
    head.sectionTag = type == LayerRecordType::kBackground ? Tag("NODE") : Tag("TILE");
    head.dataTag = Tag("DATA");
    std::vector<uint8_t> bytes;
    Append(bytes, head, endianness);
    for (const GridEntry& entry : entries) {
        // The image is cut to its low 15 bits, and the colour flag is or-ed in only for a
        // non-white colour. The 4-byte colour then follows that entry, so entry sizes in the
        // output vary.
        const bool coloured = !IsPlainColour(entry.colour);
        GridLayerRecordEntry stored {};
        stored.image = static_cast<uint16_t>((entry.image & 0x7FFF) | (coloured ? GridLayerRecordHead::kColourFollows : 0));
        stored.column = entry.column;
        stored.row = entry.row;
        stored.offsetX = entry.offsetX;
        stored.offsetY = entry.offsetY;
        Append(bytes, stored, endianness);
        if (coloured)
            Append(bytes, entry.colour, endianness);
    }
    return bytes;
}

// The bounds always span the whole grid (0..columns-1, 0..rows-1, or 0..0 when a dimension is
// zero). cellCount is flags.size() and is not checked against columns × rows.
std::vector<uint8_t> LayerRecordWriter::WriteType(uint32_t columns, uint32_t rows, uint32_t cellWidth,
    uint32_t cellHeight, const std::vector<uint16_t>& flags, uint32_t endianness)
{
    TypeLayerRecordHead head {};
    head.header = ResourceVersionHeader::Make(LayerRecordType::kType, ResourceVersionHeader::kFirstVersion);
    head.columns = columns;
    head.rows = rows;
    head.cellWidth = cellWidth;
    head.cellHeight = cellHeight;
    head.cellCount = static_cast<uint32_t>(flags.size());
    head.firstColumn = 0;
    head.lastColumn = columns > 0 ? columns - 1 : 0;
    head.firstRow = 0;
    head.lastRow = rows > 0 ? rows - 1 : 0;
    head.sectionTag = Tag("TILE");
    head.dataTag = Tag("DATA");
    std::vector<uint8_t> bytes;
    bytes.reserve(sizeof(head) + flags.size() * 2);
    Append(bytes, head, endianness);
    // A cell is one 16-bit word: the grid goes out as one block, turned word by word for the other byte order,
    // rather than through the layout a cell at a time (a grid holds up to a million cells).
    static_assert(sizeof(TypeLayerRecordCell) == sizeof(uint16_t));
    // The words are copied in host order first. memcpy is skipped on an empty vector, whose data()
    // may be null.
    const size_t at = bytes.size();
    bytes.resize(at + flags.size() * sizeof(uint16_t));
    if (!flags.empty())
        memcpy(bytes.data() + at, flags.data(), flags.size() * sizeof(uint16_t));
    // Only for the other byte order is each word overwritten with its swapped copy. For example,
    // 0x1234 stored as bytes 34 12 becomes 12 34.
    if (endianness != MFile::hostEndianness) {
        for (size_t index = 0; index < flags.size(); ++index) {
            const uint16_t turned = __builtin_bswap16(flags[index]);
            memcpy(bytes.data() + at + index * sizeof(uint16_t), &turned, sizeof(turned));
        }
    }
    return bytes;
}

// Built like WriteList with the kExtra type and "XTRA" tag. Each entry is converted into
// ExtraLayerRecordEntry, though, so the stored sprite can carry the same colour-follows flag as
// grid entries.
std::vector<uint8_t> LayerRecordWriter::WriteExtra(const std::vector<ExtraEntry>& entries, uint32_t endianness)
{
    Bounds bounds;
    for (const ExtraEntry& entry : entries)
        bounds.Add(entry.x, entry.y);
    std::vector<uint8_t> bytes;
    Append(bytes, ListHead(LayerRecordType::kExtra, static_cast<uint32_t>(entries.size()), bounds), endianness);
    for (const ExtraEntry& entry : entries) {
        const bool coloured = !IsPlainColour(entry.colour);
        ExtraLayerRecordEntry stored {};
        // The same 15-bit mask and flag as the grid image. When the flag is set, the colour is
        // appended right after this entry.
        stored.sprite = static_cast<uint16_t>((entry.sprite & 0x7FFF) | (coloured ? GridLayerRecordHead::kColourFollows : 0));
        stored.x = entry.x;
        stored.y = entry.y;
        stored.angle = entry.angle;
        stored.shadowOffsetX = entry.shadowOffsetX;
        stored.shadowOffsetY = entry.shadowOffsetY;
        Append(bytes, stored, endianness);
        if (coloured)
            Append(bytes, entry.colour, endianness);
    }
    return bytes;
}

// Entries are written as given, apart from their reserved bytes being zeroed.
std::vector<uint8_t> LayerRecordWriter::WriteParticles(const std::vector<ParticleLayerRecordEntry>& entries,
                                                       uint32_t endianness)
{
    return WriteList(LayerRecordType::kParticle, entries, endianness);
}

std::vector<uint8_t> LayerRecordWriter::WriteAmbientSounds(const std::vector<AmbientSoundLayerRecordEntry>& entries,
                                                           uint32_t endianness)
{
    return WriteList(LayerRecordType::kAmbientSound, entries, endianness);
}

std::vector<uint8_t> LayerRecordWriter::WriteGroundUnits(const std::vector<GroundUnitLayerRecordEntry>& entries,
                                                         uint32_t endianness)
{
    // Ground units use the placement head with section tag "GRND".
    return WritePlacements(LayerRecordType::kGroundUnit, Tag("GRND"), entries, endianness);
}

std::vector<uint8_t> LayerRecordWriter::WriteAirBarriers(const std::vector<AirBarrierLayerRecordEntry>& entries,
                                                         uint32_t endianness)
{
    // Air barriers use the placement head with section tag "AIRB".
    return WritePlacements(LayerRecordType::kAirBarrier, Tag("AIRB"), entries, endianness);
}

// A single struct through its layout, with no head, bounds or count built here.
std::vector<uint8_t> LayerRecordWriter::WriteBoss(const BossLayerPropertiesResource& record, uint32_t endianness)
{
    std::vector<uint8_t> bytes;
    Append(bytes, record, endianness);
    return bytes;
}

// The int32_t-to-int16_t cast keeps the low 16 bits. For example, 40000.9 truncates to 40000
// (0x9C40) and is stored as -25536.
int16_t LayerRecordWriter::TruncateTo16(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0)));
}

// The unique_ptr frees the resource on the failure path. It is released to the caller only on
// success. The size is narrowed to 32 bits.
MResource* LayerRecordWriter::CreateResource(uint32_t type, uint32_t resourceID, const char* description,
                                             const std::vector<uint8_t>& data)
{
    auto resource = std::make_unique<MResource>();
    if (!resource->CreateResource(type, resourceID, description, static_cast<uint32_t>(data.size()), data.data())) {
        LOG_VALUE("Could not create a resource with size %d bytes.", data.size());
        return nullptr;
    }
    return resource.release();
}
