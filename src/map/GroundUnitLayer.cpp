// The ground unit placements: reading, writing, starting their units and dropping flagged entries.
#include "map/GroundUnitLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "shell/ScenarioConnections.h"

#include <new>
#include <vector>

// The global layer that the rest of the program reaches through the header's extern declaration.
GroundUnitLayer groundUnitLayer;

namespace {

using Store = ScenarioConnections::Store;
using Family = MapFamilyConnections;

} // namespace

// This body only clears the flag and stops no unit of the pool itself.
GroundUnitLayer::~GroundUnitLayer()
{
    initialized = false;
}

// Unlike DeleteAllGroundUnits, this also clears the flag, so every add, process and write call
// fails until InitializeLayer runs again.
void GroundUnitLayer::Reset()
{
    entries.Clear();
    initialized = false;
}

bool GroundUnitLayer::InitializeLayer()
{
    LOG_FUNCTION();
    entries.Clear();
    initialized = true;
    LOG_RETURN(true);
}

bool GroundUnitLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    // The reader gets three callbacks: it resets the layer, initialises it, then adds each record
    // entry in order. An add's result is discarded, so an entry that fails to allocate is skipped
    // and the build still succeeds.
    if (!LayerRecordReader::BuildListLayer<PlacementLayerRecordHead, GroundUnitLayerRecordEntry, false>(
            resource, "ground unit layer", [&] { Reset(); }, [&] { return InitializeLayer(); },
            [&](const GroundUnitLayerRecordEntry& entry) {
                (void)AddNewGroundUnitWithProperties(entry.groundUnitID, entry.x, entry.y, entry.bearing,
                                                     entry.pathAngle, entry.pathLength, entry.pathHeight);
            }))
        return LOG_FAILURE(false);
    // Each entry was already processed once as it was added. This second pass re-places the units
    // without their path, then drops the entries flagged by an unknown ID.
    ProcessGroundUnitLayer();
    LOG_RETURN(true);
}

bool GroundUnitLayer::AddNewGroundUnitWithProperties(uint32_t resourceID, double x, double y, double bearing,
                                                     double pathAngle, double pathLength, double pathHeight)
{
    // Adding needs an initialised layer; InitializeLayerFromResource calls InitializeLayer through
    // its callback before any entry is added.
    if (!initialized)
        return false;
    auto* entry = new (std::nothrow) GroundUnitLayerGroundUnit;
    if (entry == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new ground unit.", sizeof(GroundUnitLayerGroundUnit));
        return false;
    }
    entry->resourceID = resourceID;
    entry->x = x;
    entry->y = y;
    entry->bearing = bearing;
    entry->pathAngle = pathAngle;
    entry->pathLength = pathLength;
    entry->pathHeight = pathHeight;
    // The entry is processed before it is appended. An unknown ID sets it to kNone, but it is
    // still appended and stays in the list until the next drop pass.
    ProcessEntry(*entry, true, true);
    entries.Append(entry);
    return true;
}

void GroundUnitLayer::ProcessEntry(GroundUnitLayerGroundUnit& entry, bool withPath, bool reportFailedStart)
{
    // With no store, no ID check happens: the ID is kept and resourceIndex keeps its old value.
    const ResourceManager* store = ScenarioConnections::GetStore(Store::GroundUnits);
    if (store != nullptr) {
        uint32_t index = 0;
        // An unknown ID flags the entry and returns early, so its unit is not placed and its box
        // is not set.
        if (!store->GetResourceIndex(entry.resourceID, &index)) {
            entry.resourceID = kNone;
            entry.groundUnit = nullptr;
            LOG_MESSAGE("Ground unit index lookup failure.");
            return;
        }
        entry.resourceIndex = index;
    }
    // A unit is started only when the entry has none and the family is connected. Re-processing an
    // entry therefore re-places the same unit and does not start another.
    if (entry.groundUnit == nullptr && Family::GroundUnitsConnected()) {
        const bool started = Family::groundUnits.start(entry.resourceID, entry.x, entry.y, entry.bearing,
                                                       entry.pathLength, entry.pathHeight, entry.pathAngle,
                                                       &entry.groundUnit);
        // Failure is reported only when start returned false, left no pointer, and the caller
        // asked for the report.
        if (!started && entry.groundUnit == nullptr && reportFailedStart)
            LOG_ASSERT("Failure creating a ground unit for the ground unit list.");
    }
    // 64 is used when there is no unit or no boundingRadius hook; the box is set with it either
    // way.
    double radius = 64.0;
    if (entry.groundUnit != nullptr) {
        if (Family::groundUnits.boundingRadius != nullptr)
            radius = Family::groundUnits.boundingRadius(entry.groundUnit);
        if (Family::groundUnits.place != nullptr)
            Family::groundUnits.place(entry.groundUnit, entry.x, entry.y, entry.bearing, entry.pathAngle,
                                      entry.pathLength, entry.pathHeight, withPath);
    }
    SetPlacementBox(entry, entry.groundUnit != nullptr, radius);
}

void GroundUnitLayer::ProcessGroundUnitLayerGroundUnit(GroundUnitLayerGroundUnit* entry)
{
    if (entry == nullptr)
        return;
    if (entry->resourceID == kNone)
        entry->groundUnit = nullptr;
    else
        ProcessEntry(*entry, true, true);
    DropFlagged();
}

void GroundUnitLayer::ProcessGroundUnitLayer()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The ground unit layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    if (entries.Empty())
        LOG_RETURN();
    // This runs with no path refresh and no failure assert. Flagged entries are skipped here and
    // removed after the walk.
    entries.ForEach([&](GroundUnitLayerGroundUnit& entry) {
        if (entry.resourceID != kNone)
            ProcessEntry(entry, false, false);
    });
    // Dropping waits until the walk is over, so the list is not changed while ForEach runs through
    // it.
    DropFlagged();
    LogWaiting();
    LOG_EXIT();
}

void GroundUnitLayer::TrimGroundUnitList()
{
    DropFlagged();
}

void GroundUnitLayer::DropFlagged()
{
    // The helper receives the unit member and the family's stop and updatePool hooks along with
    // the list.
    DropFlaggedPlacements(entries, &GroundUnitLayerGroundUnit::groundUnit, Family::groundUnits.stop,
                          Family::groundUnits.updatePool);
}

void GroundUnitLayer::LogWaiting() const
{
    // This logs only when placements exist but the family is not connected, which is the case
    // where ProcessEntry could start no units.
    if (!Family::GroundUnitsConnected() && !entries.Empty())
        LOG_VALUE("%d ground unit placements wait: the ground unit family is not connected yet.", entries.Count());
}

MResource* GroundUnitLayer::GetGroundUnitLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The ground unit layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    // Entries flagged kNone that no drop pass has removed yet are left out of the written record.
    std::vector<GroundUnitLayerRecordEntry> written;
    entries.ForEach([&](const GroundUnitLayerGroundUnit& entry) {
        if (entry.resourceID == kNone)
            return;
        GroundUnitLayerRecordEntry stored {};
        stored.groundUnitID = entry.resourceID;
        // Each double is narrowed to float, so a value read back from the record may differ from
        // the one edited.
        stored.x = static_cast<float>(entry.x);
        stored.y = static_cast<float>(entry.y);
        stored.bearing = static_cast<float>(entry.bearing);
        stored.pathAngle = static_cast<float>(entry.pathAngle);
        stored.pathLength = static_cast<float>(entry.pathLength);
        stored.pathHeight = static_cast<float>(entry.pathHeight);
        written.push_back(stored);
    });
    // The record bytes are written in host byte order.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteGroundUnits(written, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kGroundUnit, resourceID, description, data);
    // Null is returned, and logged as a failure, when the record cannot be created.
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}
