// The air barrier placements: reading, writing, starting their barriers and dropping flagged entries.
#include "map/AirBarrierLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "shell/ScenarioConnections.h"

#include <new>
#include <vector>

// The one layer of air barrier placements that the map code works on.
AirBarrierLayer airBarrierLayer;

namespace {

using Family = MapFamilyConnections;

} // namespace

AirBarrierLayer::~AirBarrierLayer()
{
    initialized = false;
}

// After this call, additions are refused until InitializeLayer runs again.
void AirBarrierLayer::Reset()
{
    entries.Clear();
    initialized = false;
}

bool AirBarrierLayer::InitializeLayer()
{
    LOG_FUNCTION();
    entries.Clear();
    initialized = true;
    LOG_RETURN(true);
}

// BuildListLayer resets the layer, initializes it and adds each record through the callbacks. The
// layer pass that follows goes over every entry again with start failures unreported, then drops
// flagged entries and logs the ones still waiting.
bool AirBarrierLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    if (!LayerRecordReader::BuildListLayer<PlacementLayerRecordHead, AirBarrierLayerRecordEntry, false>(
            resource, "air barrier layer", [&] { Reset(); }, [&] { return InitializeLayer(); },
            [&](const AirBarrierLayerRecordEntry& entry) {
                (void)AddNewAirBarrierWithProperties(entry.airBarrierID, entry.x, entry.y, entry.angle);
            }))
        return LOG_FAILURE(false);
    ProcessAirBarrierLayer();
    LOG_RETURN(true);
}

// Fails when the layer is uninitialized or allocation fails. The entry is processed before it is
// appended, so an entry with an unknown type is still kept, marked with kNone.
bool AirBarrierLayer::AddNewAirBarrierWithProperties(uint32_t resourceID, double x, double y, double angle)
{
    if (!initialized)
        return false;
    auto* entry = new (std::nothrow) AirBarrierLayerAirBarrier;
    if (entry == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new air barrier.", sizeof(AirBarrierLayerAirBarrier));
        return false;
    }
    entry->resourceID = resourceID;
    entry->x = x;
    entry->y = y;
    entry->angle = angle;
    ProcessEntry(*entry, true);
    entries.Append(entry);
    return true;
}

// With the store connected, the type ID is turned into a resource index. An unknown ID marks the
// entry kNone and returns before any box is set. A barrier is started only when the entry has none
// and the family is connected, so repeated passes never start a second one.
void AirBarrierLayer::ProcessEntry(AirBarrierLayerAirBarrier& entry, bool reportFailedStart)
{
    const ResourceManager* store = ScenarioConnections::GetStore(ScenarioConnections::Store::AirBarriers);
    if (store != nullptr) {
        uint32_t index = 0;
        if (!store->GetResourceIndex(entry.resourceID, &index)) {
            LOG_VALUE("The air barrier type ID %d is unknown.", entry.resourceID);
            entry.resourceID = kNone;
            entry.airBarrier = nullptr;
            return;
        }
        entry.resourceIndex = index;
    }
    if (entry.airBarrier == nullptr && Family::AirBarriersConnected()) {
        const bool started = Family::airBarriers.start(entry.resourceID, entry.x, entry.y, entry.angle, &entry.airBarrier);
        // A failure is reported only when the start failed, no barrier came back, and the caller
        // asked for reports.
        if (!started && entry.airBarrier == nullptr && reportFailedStart)
            LOG_ASSERT("Failure creating a air barrier for the air barrier list.");
    }
    // Without a barrier, or without a radius hook, the placement box uses 64.
    double radius = 64.0;
    if (entry.airBarrier != nullptr) {
        if (Family::airBarriers.boundingRadius != nullptr)
            radius = Family::airBarriers.boundingRadius(entry.airBarrier);
        if (Family::airBarriers.place != nullptr)
            Family::airBarriers.place(entry.airBarrier, entry.x, entry.y, entry.angle);
    }
    SetPlacementBox(entry, entry.airBarrier != nullptr, radius);
}

// A kNone entry only loses its barrier pointer here. Dropping is then run over the whole list, not
// just this entry.
void AirBarrierLayer::ProcessAirBarrierLayerAirBarrier(AirBarrierLayerAirBarrier* entry)
{
    if (entry == nullptr)
        return;
    if (entry->resourceID == kNone)
        entry->airBarrier = nullptr;
    else
        ProcessEntry(*entry, true);
    DropFlagged();
}

void AirBarrierLayer::ProcessAirBarrierLayer()
{
    LOG_FUNCTION();
    // An uninitialized layer logs a failure and returns. An empty list returns before the waiting
    // log.
    if (!initialized) {
        LOG_MESSAGE("The air barrier layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    if (entries.Empty())
        LOG_RETURN();
    entries.ForEach([&](AirBarrierLayerAirBarrier& entry) {
        if (entry.resourceID != kNone)
            ProcessEntry(entry, false);
    });
    DropFlagged();
    LogWaiting();
    LOG_EXIT();
}

void AirBarrierLayer::DropFlagged()
{
    // The member pointer tells the helper which field holds each started barrier. The family's
    // stop and updatePool hooks are passed along with it.
    DropFlaggedPlacements(entries, &AirBarrierLayerAirBarrier::airBarrier, Family::airBarriers.stop,
                          Family::airBarriers.updatePool);
}

void AirBarrierLayer::LogWaiting() const
{
    // Entries stay unstarted until a later pass finds the family connected.
    if (!Family::AirBarriersConnected() && !entries.Empty())
        LOG_VALUE("%d air barrier placements wait: the air barrier family is not connected yet.", entries.Count());
}

// kNone entries are skipped. Positions and angles are narrowed to float, so they come back only to
// float precision. The data is written in host byte order, and the call returns null when the
// layer is uninitialized or the resource cannot be created.
MResource* AirBarrierLayer::GetAirBarrierLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The air barrier layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<AirBarrierLayerRecordEntry> written;
    entries.ForEach([&](const AirBarrierLayerAirBarrier& entry) {
        if (entry.resourceID == kNone)
            return;
        AirBarrierLayerRecordEntry stored {};
        stored.airBarrierID = entry.resourceID;
        stored.x = static_cast<float>(entry.x);
        stored.y = static_cast<float>(entry.y);
        stored.angle = static_cast<float>(entry.angle);
        written.push_back(stored);
    });
    const std::vector<uint8_t> data = LayerRecordWriter::WriteAirBarriers(written, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kAirBarrier, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}
