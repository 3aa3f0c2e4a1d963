// Reading one map layer record: its byte order decided from its own header, and every read bounded by its length.
#pragma once

#include "map/LayerRecordLayouts.h"

#include "foundation/RecordLayout.h"

#include <cstdint>
#include <cstring>
#include <span>

class MResource;

// A layer reader opens the record, reads its head and walks its entries through the record layouts; nothing is
// written back into the record, so the same stored record builds the same layer at every level start.
//
// Byte order: the header's second word reads "VERS" in the writer's order, so it tells the order of this record
// alone. Only when that word is neither "VERS" nor its reversal (a damaged or zero header) does the reader fall
// back to the old rule: a word that is always small in host order (`probeOffset`) above 65535 means the other
// order. The process-wide MFile byte order is neither read nor changed.
class LayerRecordReader {
public:
    // False (logged, with the layer's own messages) for a null or empty resource.
    [[nodiscard]] bool Open(const MResource* resource, uint32_t probeOffset);
    // The same on plain bytes (tests, fuzzing, the data generator's checks).
    void OpenBytes(std::span<const uint8_t> bytes, uint32_t probeOffset);

    [[nodiscard]] bool IsForeign() const { return foreign; }
    [[nodiscard]] uint32_t Length() const { return static_cast<uint32_t>(bytes.size()); }

    // Copies the struct at `offset` and brings it to host order; false when it does not fit in the record.
    template <typename Record>
    [[nodiscard]] bool Read(uint32_t offset, Record* record) const
    {
        if (offset > bytes.size() || bytes.size() - offset < sizeof(Record))
            return false;
        memcpy(record, bytes.data() + offset, sizeof(Record));
        if (foreign)
            (void)recordLayout<Record>.SwapBytes({reinterpret_cast<uint8_t*>(record), sizeof(Record)});
        return true;
    }

    // Calls visit(entry) for each of `count` entries of fixed size from `start`, stopping (logged) at the record's
    // end. Answers the number visited.
    template <typename Entry, typename Visit>
    uint32_t ForEachEntry(uint32_t start, uint32_t count, Visit&& visit) const
    {
        const uint32_t present = EntriesThatFit(count, start, sizeof(Entry));
        for (uint32_t index = 0; index < present; ++index) {
            Entry entry {};
            (void)Read(start + index * static_cast<uint32_t>(sizeof(Entry)), &entry);
            visit(entry);
        }
        return present;
    }

    // The same for entries whose first 16-bit word has bit 15 set when a LayerEntryColour follows them;
    // visit(entry, colour) gets opaque white for entries without one.
    template <typename Entry, typename Colour, typename Visit>
    uint32_t ForEachColouredEntry(uint32_t start, uint32_t count, Visit&& visit) const
    {
        uint64_t offset = start;
        uint32_t read = 0;
        for (; read < count; ++read) {
            Entry entry {};
            if (offset > 0xFFFFFFFFu || !Read(static_cast<uint32_t>(offset), &entry))
                break;
            uint16_t first = 0;
            memcpy(&first, &entry, sizeof(first));
            Colour colour {255, 255, 255, 255};
            uint64_t size = sizeof(Entry);
            if ((first & 0x8000) != 0) {
                if (!Read(static_cast<uint32_t>(offset + size), &colour))
                    break;
                size += sizeof(Colour);
            }
            visit(entry, colour);
            offset += size;
        }
        if (read < count)
            LogShortRecord(count, read);
        return read;
    }

    // The build every layer with a head and a list of entries shares: open the record (its byte order probed at
    // `probeOffset` when the header cannot tell), `reset` the layer, read the head, `initialize(head)` the layer,
    // then `add` each of the head's `count` entries that fits (with its colour when `Coloured`). False, logged, at
    // the first step that fails; the layer then stays as reset left it, and the caller processes the layer only
    // after success.
    template <typename Head, typename Entry, bool Coloured, typename Reset, typename Initialize, typename Add>
    [[nodiscard]] static bool BuildLayer(const MResource* resource, uint32_t probeOffset, uint32_t Head::*count,
                                         const char* kindName, Reset&& reset, Initialize&& initialize, Add&& add)
    {
        LayerRecordReader reader;
        if (!reader.Open(resource, probeOffset))
            return false;
        reset();
        Head head {};
        if (!reader.Read(0, &head)) {
            LogShortHead(kindName, reader.Length());
            return false;
        }
        if (!initialize(head)) {
            LogNotInitialized();
            return false;
        }
        if constexpr (Coloured)
            (void)reader.ForEachColouredEntry<Entry, LayerEntryColour>(sizeof(Head), head.*count, add);
        else
            (void)reader.ForEachEntry<Entry>(sizeof(Head), head.*count, add);
        return true;
    }

    // The same for the list layers, whose heads all keep their entry count in `count`, where the byte order is
    // also probed.
    template <typename Head, typename Entry, bool Coloured, typename Reset, typename Initialize, typename Add>
    [[nodiscard]] static bool BuildListLayer(const MResource* resource, const char* kindName, Reset&& reset,
                                             Initialize&& initialize, Add&& add)
    {
        return BuildLayer<Head, Entry, Coloured>(resource, offsetof(Head, count), &Head::count, kindName, reset,
            [&](const Head&) { return initialize(); }, add);
    }

    // A node or tile entry's displacement (limited to -3 .. 3 eighths of a cell) and colour, into its cell.
    template <typename Cell>
    static void AssignGridEntry(Cell& cell, const GridLayerRecordEntry& entry, const LayerEntryColour& colour)
    {
        cell.offsetX = entry.offsetX < -3 ? -3 : entry.offsetX > 3 ? 3 : entry.offsetX;
        cell.offsetY = entry.offsetY < -3 ? -3 : entry.offsetY > 3 ? 3 : entry.offsetY;
        cell.red = colour.red;
        cell.green = colour.green;
        cell.blue = colour.blue;
        cell.alpha = colour.alpha;
    }
    // "The <kind> record of n bytes is too short for its head."
    static void LogShortHead(const char* kindName, uint32_t length);
    // "Could not initialize the new layer."
    static void LogNotInitialized();

    // How many of `count` fixed-size entries from `start` the record really holds; a shorter record is logged.
    [[nodiscard]] uint32_t EntriesThatFit(uint32_t count, uint32_t start, uint32_t entrySize) const;
    // Logs that a record ended before the `count` entries its head announced, `read` of them being there.
    static void LogShortRecord(uint32_t count, uint32_t read);

private:
    std::span<const uint8_t> bytes;
    bool foreign = false;
};
