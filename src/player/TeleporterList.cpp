// The teleporter pool: start-up, starts, the level's teleporters, the teleport destinations and the draw passes.
#include "player/TeleporterList.h"

#include "effects/Collisions.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "player/PickupConnections.h"
#include "player/TeleporterManager.h"

#include <algorithm>
#include <cmath>

// The pool's one global instance. Its constructor makes it the object that
// `TeleporterList::teleporterList` points to.
TeleporterList teleporterList;
// This is a constant initialization to null, so it happens before the global above is constructed.
// The constructor therefore records null as the previous instance.
TeleporterList* TeleporterList::teleporterList = nullptr;

namespace {

// 2π. `Teleport` multiplies a fraction in [0, 1) by it to draw a new heading of the plane when the
// record does not keep the heading.
constexpr double kFullTurn = 6.283185307179586;
// How many positions `RandomOther` draws before it gives up and returns null. `Teleport` then
// sends the plane to a random point.
constexpr int kRandomTeleporterAttempts = 101;
// `RandomOfKind` gathers at most this many candidates, in list order. A same-kind teleporter past
// the sixteenth match is never chosen.
constexpr uint32_t kMostOfKind = 16;

// trunc(u x n / 2^32) mod n for one draw u.
uint32_t DrawBelow(uint32_t n)
{
    // Callers pass n of 1 or more: `count` and `found` are checked before the call, and the other
    // caller passes 5. The `% n` brings back to n - 1 a product that rounds up to n. Example: n =
    // 5 and a fraction of 0.63 give 3.15, truncated to 3.
    return static_cast<uint32_t>(RandomNumber::Fraction() * n) % n;
}

} // namespace

// Instances stack: each new one remembers the current registered list and takes its place.
TeleporterList::TeleporterList()
    : previousInstance(teleporterList)
{
    teleporterList = this;
}

// Restores the previous list only while this one is still the registered list. A later instance
// that registered on top is left in place.
TeleporterList::~TeleporterList()
{
    if (teleporterList == this)
        teleporterList = previousInstance;
}

// The flag is cleared first, so a re-initialization that fails leaves `StartTeleporter` refusing
// every start.
bool TeleporterList::InitializeTeleporters()
{
    LOG_FUNCTION();
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(teleporterManager, TeleporterManager::teleporterManager, "TeleporterManager"))
        return LOG_FAILURE(false);
    // Messages for the pool set-up. The `%lld` slots receive the capacity or the index of the slot
    // that failed.
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld teleporters.",
        "Could not initialize the teleporter list object.", "There was an error allocating teleporter %lld.",
        "Teleporter list allocation and initialization was successful."};
    if (!SetUpSlots(kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

// The caller's pointer is cleared before any check, so every failure path leaves it null. The
// resource must exist and have a record before a slot is taken.
bool TeleporterList::StartTeleporter(uint32_t resourceIndex, uint32_t resourceID, double x, double y, double heading,
    double height, Teleporter** out)
{
    if (out != nullptr)
        *out = nullptr;
    if (!initialized || teleporterManager == nullptr || teleporterManager->GetResource(resourceIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const TeleporterPropertiesResource* record = teleporterManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    Teleporter* teleporter = AppendNewObject();
    if (teleporter == nullptr) {
        LOG_MESSAGE("A new teleporter could not be started.");
        return false;
    }
    // When the teleporter refuses to start, the slot just taken goes back to the pool, so a failed
    // start keeps none of the 100.
    if (!teleporter->StartTeleporter(record, teleporterManager->GetResolved(resourceIndex), resourceID, x, y, heading,
            height)) {
        LOG_MESSAGE("The teleporter could not be started.");
        (void)ReleaseObject(teleporter);
        return false;
    }
    if (out != nullptr)
        *out = teleporter;
    LOG_MESSAGE("The teleporter was started successfully.");
    return true;
}

// The resource ID is turned into a store index first. An unknown ID fails without touching the
// pool.
bool TeleporterList::StartTeleporterWithResourceID(uint32_t resourceID, double x, double y, double heading,
    double height, Teleporter** out)
{
    uint32_t index = 0;
    if (teleporterManager == nullptr || !teleporterManager->GetResourceIndex(resourceID, &index)) {
        if (out != nullptr)
            *out = nullptr;
        LOG_VALUE("Could not get teleporter resource index from resource %lld.", resourceID);
        return false;
    }
    return StartTeleporter(index, resourceID, x, y, heading, height, out);
}

// The pool is emptied before anything is checked, so a missing field or manager leaves the level
// with no teleporters. `slot` counts across all kinds. Example: counts {3, 2} put kind 0 on map
// slots 0–2 and kind 1 on slots 3–4.
void TeleporterList::StartLevelTeleporters(const uint32_t* ids, const uint32_t* counts, uint32_t kinds)
{
    RemoveAll();
    const Collisions* field = Collisions::collisions;
    if (field == nullptr || teleporterManager == nullptr)
        return;
    uint32_t slot = 0;
    for (uint32_t kind = 0; kind < kinds; ++kind) {
        uint32_t index = 0;
        // A record that is not held still advances `slot` and still makes the position and heading
        // draws. Later kinds keep their map slots, and the random sequence stays the same.
        const bool held = teleporterManager->GetResourceIndex(ids[kind], &index);
        for (uint32_t started = 0; started < counts[kind]; ++started, ++slot) {
            double x = 0.0;
            double y = 0.0;
            // Slot 20 and above, or a slot the map leaves off, falls back to a point drawn 512
            // inside each edge of the field.
            if (slot >= kMapSlots || !PickupConnections::TeleporterPlacement(slot, &x, &y)) {
                x = RandomNumber::Range(field->fieldMinX + 512.0, field->fieldMaxX - 512.0);
                y = RandomNumber::Range(field->fieldMinY + 512.0, field->fieldMaxY - 512.0);
            }
            const double heading = RandomNumber::Angle();
            // The result is ignored: when the pool is full, a level teleporter is silently left
            // out.
            if (held)
                (void)StartTeleporter(index, ids[kind], x, y, heading, 32.0, nullptr);
        }
    }
}

// The point is drawn over the whole field with no margin. Without a field the destination is left
// untouched, so the plane stays where it entered.
void TeleporterList::RandomPoint(Destination* destination) const
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr)
        return;
    destination->x = RandomNumber::Range(field->fieldMinX, field->fieldMaxX);
    destination->y = RandomNumber::Range(field->fieldMinY, field->fieldMaxY);
    destination->teleporter = nullptr;
}

// Each attempt re-reads the active count, draws a position below it, walks that many nodes from
// the head, and rejects the entered teleporter by its slot index. With two active teleporters,
// each attempt picks either one.
Teleporter* TeleporterList::RandomOther(const Teleporter& entered)
{
    for (int attempt = 0; attempt < kRandomTeleporterAttempts; ++attempt) {
        const uint16_t count = ActiveCount();
        if (count == 0)
            return nullptr;
        Node* node = Head();
        for (uint32_t step = DrawBelow(count); node != nullptr && step > 0; --step)
            node = node->Next();
        if (node != nullptr && node->element.slotIndex != entered.slotIndex)
            return &node->element;
    }
    return nullptr;
}

// Collects the other teleporters with the entered one's resource ID, then picks one uniformly.
// None found gives null.
Teleporter* TeleporterList::RandomOfKind(const Teleporter& entered)
{
    Teleporter* candidates[kMostOfKind] = {};
    uint32_t found = 0;
    for (Node* node = Head(); node != nullptr && found < kMostOfKind; node = node->Next()) {
        Teleporter& other = node->element;
        if (other.slotIndex != entered.slotIndex && other.resourceID == entered.resourceID)
            candidates[found++] = &other;
    }
    return found > 0 ? candidates[DrawBelow(found)] : nullptr;
}

// Finds the entered teleporter in list order. When it is missing, `node` is null, the forward
// search is skipped, and the wrap-around below returns the first teleporter of its kind.
Teleporter* TeleporterList::NextOfKind(const Teleporter& entered)
{
    Node* node = Head();
    while (node != nullptr && node->element.slotIndex != entered.slotIndex)
        node = node->Next();
    // The first later teleporter with the same resource ID wins. Example: in the list A1, B, A2,
    // entering A1 gives A2.
    for (Node* after = node != nullptr ? node->Next() : nullptr; after != nullptr; after = after->Next()) {
        if (after->element.resourceID == entered.resourceID)
            return &after->element;
    }
    // Round again from the head: a teleporter alone in its kind sends the plane back out of itself.
    for (Node* from = Head(); from != nullptr; from = from->Next()) {
        // Entering A2 in the list A1, B, A2 finds nothing later, so the wrap-around returns A1. A
        // teleporter alone in its kind matches by slot index.
        if (from->element.slotIndex == entered.slotIndex || from->element.resourceID == entered.resourceID)
            return &from->element;
    }
    return nullptr;
}

TeleporterList::Destination TeleporterList::Teleport(Teleporter& entered, double planeX, double planeY)
{
    // The destination starts at the plane's own position, so a random point that cannot be drawn
    // leaves the plane where it is.
    Destination destination;
    destination.x = planeX;
    destination.y = planeY;
    uint32_t mode = entered.properties.teleportMode;
    if (mode == TeleporterPropertiesResource::kRandomMode) {
        // Draws 1 to 5 with equal weight, each draw made anew at each teleport.
        mode = 1 + DrawBelow(5);
        // A second 4 would name no destination: it sends the plane to a random point.
        if (mode == TeleporterPropertiesResource::kRandomMode)
            mode = TeleporterPropertiesResource::kRandomPoint;
    }
    if (mode == 0)
        mode = TeleporterPropertiesResource::kRandomPoint;
    destination.mode = mode;
    // Modes 2, 5 and 6 need at least two active teleporters. With fewer, `target` stays null and
    // the plane goes to a random point.
    const bool companions = ActiveCount() >= 2;
    Teleporter* target = nullptr;
    switch (mode) {
    case TeleporterPropertiesResource::kRandomTeleporter:
        target = companions ? RandomOther(entered) : nullptr;
        break;
    // The plane jumps `teleportDistance` from its own position along a drawn angle. Example: a
    // distance of 256 from (100, 100) at angle 0 gives (356, 100), then clamped to the field.
    case TeleporterPropertiesResource::kJump: {
        const double turn = RandomNumber::Angle();
        destination.x = planeX + std::cos(turn) * entered.properties.teleportDistance;
        destination.y = planeY + std::sin(turn) * entered.properties.teleportDistance;
        if (const Collisions* field = Collisions::collisions; field != nullptr) {
            destination.x = std::clamp(destination.x, field->fieldMinX, field->fieldMaxX);
            destination.y = std::clamp(destination.y, field->fieldMinY, field->fieldMaxY);
        }
        break;
    }
    case TeleporterPropertiesResource::kSameKind:
        target = companions ? RandomOfKind(entered) : nullptr;
        break;
    case TeleporterPropertiesResource::kNextOfKind:
        target = companions ? NextOfKind(entered) : nullptr;
        break;
    default:
        break;
    }
    // The teleporter the plane comes out of is disarmed, so the plane is not sent on again at
    // once.
    if (target != nullptr) {
        destination.x = target->x;
        destination.y = target->y;
        destination.teleporter = target;
        target->ShipEmerged();
    } else if (mode != TeleporterPropertiesResource::kJump) {
        RandomPoint(&destination);
    }
    // Any value other than 1 draws a new heading. `headingChanged` tells the caller to apply it.
    if (entered.properties.keepsHeading != 1) {
        destination.headingChanged = true;
        destination.heading = RandomNumber::Fraction() * kFullTurn;
    }
    return destination;
}
