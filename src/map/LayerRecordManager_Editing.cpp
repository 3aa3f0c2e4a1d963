// The editing side of the layer record stores: adding under a free ID, finding an equal record, ID translation and
// resource lists.
#include "map/LayerRecordManager.h"

#include "map/LayerRecordLayouts.h"
#include "map/LayerRecordReader.h"
#include "map/MapFamilyConnections.h"

#include "effects/ParticleManager.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/ResourceListManager.h"

#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace {

// How a kind's records are compared, translated and listed.
struct EditingRule {
    uint32_t headEnd;     // header words compared from offset 32 up to here
    uint32_t countOffset; // 0: no entry walk
    uint32_t entriesStart;
    uint32_t entrySize;
    uint32_t colourSize; // added when bit 15 of an entry's first 16-bit word is set
    uint32_t compared;   // bytes compared per entry; 0: the whole entry
    uint32_t idBits;     // 15, 16 or 32: the entry's first word names a resource
    uint32_t idType;     // the translator's key
    uint32_t listBase;   // sprite numbers are listed above this
    const char* listName;
};

// Picks one row per record kind. For example, a tile record compares header bytes 32 to 67 and
// reads its entry count at offset 48. It walks 8-byte entries from offset 96, each 4 bytes longer
// when coloured, compares whole entries, and lists sprite numbers above 40000. Kinds with idBits 0
// make TranslateResourceIDs and AddResourceListInfo return at once.
EditingRule RuleFor(uint32_t type)
{
    using namespace LayerRecordType;
    const uint32_t sprite = MResource::MakeType("SPRT");
    switch (type) {
    case kBackground: return {68, 48, 96, 8, 4, 0, 15, sprite, 30000, "background layer"};
    case kTile: return {68, 48, 96, 8, 4, 0, 15, sprite, 40000, "tile layer"};
    case kExtra: return {52, 32, 96, 12, 4, 0, 15, sprite, 20000, "extra layer"};
    case kGroundUnit: return {52, 32, 564, 152, 0, 28, 32, MResource::MakeType("EGND"), 0, "ground unit layer"};
    case kAirBarrier: return {52, 32, 564, 144, 0, 16, 32, MResource::MakeType("EBAR"), 0, "air barrier layer"};
    case kParticle: return {52, 32, 96, 24, 0, 8, 16, MResource::MakeType("PART"), 0, "particle layer"};
    case kAmbientSound: return {52, 32, 96, 26, 0, 10, 16, MResource::MakeType("SEFF"), 0, "ambient layer"};
    case kType: return {68, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
    default: return {0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
    }
}

// A record's bytes read in its own byte order.
class RecordView {
public:
    // The probe offset is used only when the version word at bytes 4 to 7 is neither the tag nor
    // its reversal. `foreign` then means the record is in the other byte order from the host.
    explicit RecordView(const MResource& record, uint32_t probeOffset)
        : bytes(record.GetResourceDataPointer(), record.GetResourceLength())
    {
        LayerRecordReader reader;
        reader.OpenBytes(bytes, probeOffset);
        foreign = reader.IsForeign();
    }
    // The sum is taken in 64 bits, so a large offset cannot wrap around and pass the check.
    [[nodiscard]] bool Has(uint64_t offset, uint64_t size) const { return offset + size <= bytes.size(); }
    // A size of 2 reads 16 bits and any other size reads 32 bits. A read outside the record
    // answers 0, which callers treat as an ordinary value.
    [[nodiscard]] uint32_t Word(uint32_t offset, uint32_t size) const
    {
        uint32_t value = 0;
        if (!Has(offset, size))
            return 0;
        if (size == 2) {
            uint16_t half = 0;
            memcpy(&half, bytes.data() + offset, 2);
            value = foreign ? __builtin_bswap16(half) : half;
        } else {
            memcpy(&value, bytes.data() + offset, 4);
            value = foreign ? __builtin_bswap32(value) : value;
        }
        return value;
    }
    // The value is written back in the record's own byte order, so the record keeps one order
    // throughout. Writes outside the record are dropped. With size 2, only the low 16 bits are
    // kept.
    void SetWord(uint32_t offset, uint32_t size, uint32_t value) const
    {
        if (!Has(offset, size))
            return;
        auto* data = const_cast<uint8_t*>(bytes.data()) + offset;
        if (size == 2) {
            uint16_t half = static_cast<uint16_t>(value);
            half = foreign ? __builtin_bswap16(half) : half;
            memcpy(data, &half, 2);
        } else {
            value = foreign ? __builtin_bswap32(value) : value;
            memcpy(data, &value, 4);
        }
    }
    // Calls visit(offset, size) for each entry that lies wholly inside the record.
    template <typename Visit>
    void ForEachEntry(const EditingRule& rule, Visit&& visit) const
    {
        if (rule.countOffset == 0)
            return;
        // The count comes from the record itself. The walk stops at the first entry that does not
        // fit, so a huge count in a damaged record visits only the entries that are really there.
        const uint32_t count = Word(rule.countOffset, 4);
        uint64_t offset = rule.entriesStart;
        for (uint32_t index = 0; index < count; ++index) {
            uint32_t size = rule.entrySize;
            // Example: a tile entry is 8 bytes. If its first word is 0x8005, bit 15 is set and the
            // entry with its colour spans 12 bytes, so the next entry starts 12 bytes further on.
            // When even the first word lies outside the record, Word answers 0 and the check below
            // ends the walk.
            if (rule.colourSize != 0 && (Word(static_cast<uint32_t>(offset), 2) & 0x8000u) != 0)
                size += rule.colourSize;
            if (!Has(offset, size))
                return;
            visit(static_cast<uint32_t>(offset), size);
            offset += size;
        }
    }
    std::span<const uint8_t> bytes;
    bool foreign = false;
};

// Answers false when either record is too short for the range, so a short record never matches on
// it.
bool SameBytes(const RecordView& a, const RecordView& b, uint32_t offset, uint32_t size)
{
    return a.Has(offset, size) && b.Has(offset, size) && memcmp(a.bytes.data() + offset, b.bytes.data() + offset, size) == 0;
}

bool Matches(const EditingRule& rule, uint32_t type, const RecordView& stored, const RecordView& candidate)
{
    // Records in different byte orders are never equal, even when they hold the same values,
    // because the comparison is byte by byte.
    if (stored.foreign != candidate.foreign)
        return false;
    if (type == LayerRecordType::kBoss)
        return SameBytes(stored, candidate, 32, 920 - 32); // the placements end at 920; the reserved tail is not compared
    // The first 32 bytes of a record are left out of every comparison.
    if (!SameBytes(stored, candidate, 32, rule.headEnd - 32))
        return false;
    // A type record matches when the stored record's word at 48 is zero, or when the two 16-bit
    // words at 104 agree.
    if (type == LayerRecordType::kType)
        return stored.Word(48, 4) == 0 || stored.Word(104, 2) == candidate.Word(104, 2);
    // Equal heads give equal counts; the walks go in step while the entries agree.
    bool equal = true;
    // The candidate's entry positions are collected first, so the stored walk can check each of
    // its entries against the candidate's entry at the same index.
    std::vector<std::pair<uint32_t, uint32_t>> candidateEntries;
    candidate.ForEachEntry(rule, [&](uint32_t offset, uint32_t size) { candidateEntries.emplace_back(offset, size); });
    size_t index = 0;
    stored.ForEachEntry(rule, [&](uint32_t offset, uint32_t size) {
        // The positions must agree. A colour bit set in one record but not the other shifts every
        // later entry, which ends the match.
        if (!equal || index >= candidateEntries.size() || candidateEntries[index] != std::make_pair(offset, size)) {
            equal = false;
            return;
        }
        // For example, a ground unit entry is 152 bytes, but only its first 28 bytes are compared.
        const uint32_t compared = rule.compared == 0 ? size : rule.compared;
        equal = SameBytes(stored, candidate, offset, compared);
        ++index;
    });
    // The index check rejects a candidate that still has entries after the stored walk has ended.
    return equal && index == candidateEntries.size();
}

} // namespace

bool LayerRecordManager::InitializeFromResource(MResource* record, uint32_t firstID, uint32_t* resourceID)
{
    if (record == nullptr)
        return false;
    const uint32_t id = GetNextUnusedResourceID(firstID);
    // The ID is set before the add, because the store keeps records sorted by ID. If the add
    // fails, the record keeps this ID and `resourceID` is not written.
    record->SetResourceID(id);
    if (!AddResourceSorted(record))
        return false;
    if (resourceID != nullptr)
        *resourceID = id;
    return true;
}

bool LayerRecordManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* resourceID, uint32_t firstID,
                                                  uint32_t lastID) const
{
    if (candidate == nullptr || candidate->GetResourceDataPointer() == nullptr || GetResourceCount() == 0)
        return false;
    const EditingRule rule = RuleFor(kind.type);
    // Kinds without an entry count probe their byte order at offset 36. The candidate's view is
    // built once and reused against each stored record.
    const RecordView candidateView(*candidate, rule.countOffset != 0 ? rule.countOffset : 36);
    // Stored records are scanned in store order, and the first one that matches gives its ID.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* stored = GetResource(index);
        // The cheap filters come first (ID range, length, description), so Matches only sees
        // records of the same length as the candidate.
        if (stored == nullptr || stored->GetResourceID() < firstID || stored->GetResourceID() > lastID
            || stored->GetResourceDataPointer() == nullptr
            || stored->GetResourceLength() != candidate->GetResourceLength()
            || strcmp(stored->GetResourceDescription(), candidate->GetResourceDescription()) != 0)
            continue;
        if (!Matches(rule, kind.type, RecordView(*stored, rule.countOffset != 0 ? rule.countOffset : 36), candidateView))
            continue;
        if (resourceID != nullptr)
            *resourceID = stored->GetResourceID();
        return true;
    }
    return false;
}

void LayerRecordManager::TranslateResourceIDs(MResource* record, uint32_t baseResourceID) const
{
    const MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    const EditingRule rule = RuleFor(kind.type);
    if (translator == nullptr || record == nullptr || record->GetResourceDataPointer() == nullptr || rule.idBits == 0)
        return;
    const RecordView view(*record, rule.countOffset);
    view.ForEachEntry(rule, [&](uint32_t offset, uint32_t) {
        // In 15-bit entries, the low 15 bits are a number relative to the base, and bit 15 is the
        // colour flag, which is kept. Example: with word 0x8005 and base 40000, the translator is
        // asked for 40005. If it answers 40012, the word becomes 0x800C.
        if (rule.idBits == 15) {
            const uint32_t word = view.Word(offset, 2);
            const uint32_t number = word & 0x7FFFu;
            const uint32_t translated = translator->GetTranslatedResourceID(rule.idType, number + baseResourceID);
            view.SetWord(offset, 2, (word & 0x8000u) | ((translated - baseResourceID) & 0x7FFFu));
        } else {
            // 16-bit and 32-bit IDs are translated whole and written back at the same width. A
            // translated 16-bit ID keeps only its low 16 bits.
            const uint32_t size = rule.idBits / 8;
            view.SetWord(offset, size, translator->GetTranslatedResourceID(rule.idType, view.Word(offset, size)));
        }
    });
}

void LayerRecordManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    // If no record is stored under this ID, nothing is listed.
    const MResource* record = GetResourceFromResourceID(resourceID);
    const EditingRule rule = RuleFor(kind.type);
    if (lists == nullptr || record == nullptr || record->GetResourceDataPointer() == nullptr || rule.idBits == 0)
        return;
    const RecordView view(*record, rule.countOffset);
    view.ForEachEntry(rule, [&](uint32_t offset, uint32_t) {
        // 32-bit IDs are read as 4 bytes; 15-bit and 16-bit IDs are read as 2 bytes.
        const uint32_t id = view.Word(offset, rule.idBits == 32 ? 4 : 2);
        switch (kind.type) {
        case LayerRecordType::kBackground:
        case LayerRecordType::kTile:
        case LayerRecordType::kExtra:
            // The colour bit is masked off. Entries with no image are skipped; the rest are listed
            // as listBase plus the number. For example, tile entry number 7 is listed as sprite
            // 40007.
            if ((id & 0x7FFFu) != GridLayerRecordHead::kNoImage)
                (void)lists->AddResource(level, rule.idType, rule.listBase + (id & 0x7FFFu), rule.listName, resourceID);
            break;
        case LayerRecordType::kAmbientSound:
            (void)lists->AddResource(level, rule.idType, id, rule.listName, resourceID);
            break;
        case LayerRecordType::kGroundUnit:
            // Ground unit and air barrier IDs go to their family's hook when one is registered;
            // otherwise they are not listed.
            if (MapFamilyConnections::groundUnits.addResourceListInfo != nullptr)
                MapFamilyConnections::groundUnits.addResourceListInfo(level, id);
            break;
        case LayerRecordType::kAirBarrier:
            if (MapFamilyConnections::airBarriers.addResourceListInfo != nullptr)
                MapFamilyConnections::airBarriers.addResourceListInfo(level, id);
            break;
        case LayerRecordType::kParticle:
            // Particle IDs are passed to the particle manager, when it exists, to list.
            if (ParticleManager::particleManager != nullptr)
                ParticleManager::particleManager->AddResourceListInfo(level, id);
            break;
        default:
            break;
        }
    });
}
