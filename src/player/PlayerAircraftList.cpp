// The pool of the player's planes: start, choice of the controlled plane and the counters.
#include "player/PlayerAircraftList.h"

#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "player/AircraftProgressionPropertiesResource.h"
#include "player/PlayerAircraftManager.h"

// The global pool; its constructor makes it the instance that the static pointer names.
PlayerAircraftList playerAircraftList;
PlayerAircraftList* PlayerAircraftList::playerAircraftList = nullptr;

PlayerAircraftList::PlayerAircraftList()
    : previousInstance(playerAircraftList)
{
    // Each new list becomes the current instance and remembers the one before it, so instances
    // nest like a stack.
    playerAircraftList = this;
}

PlayerAircraftList::~PlayerAircraftList()
{
    // Only the current instance hands the pointer back; destroying an older one leaves the newer
    // one in place.
    if (playerAircraftList == this)
        playerAircraftList = previousInstance;
}

bool PlayerAircraftList::Initialize()
{
    LOG_FUNCTION();
    // Cleared first, so any early return below leaves the pool marked as uninitialised.
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(playerAircraftManager, PlayerAircraftManager::playerAircraftManager,
            "PlayerAircraftManager"))
        return LOG_FAILURE(false);
    // The list keeps one node in reserve, so one more than the planes it holds.
    if (!Allocate(kCapacity + 1)) {
        LOG_VALUE("Could not allocate space for %lld player aircraft.", kCapacity);
        return LOG_FAILURE(false);
    }
    if (!LinkedObjectList::Initialize()) {
        LOG_MESSAGE("Could not initialize the player aircraft list object.");
        return LOG_FAILURE(false);
    }
    // Every allocated object is initialised up front and given the shared image IDs, so each
    // object carries them before any plane is started from it.
    for (uint16_t index = 0; index < Allocated(); ++index) {
        PlayerAircraft* aircraft = GetObject(index);
        if (aircraft == nullptr || !aircraft->Initialize()) {
            LOG_VALUE("There was an error allocating player aircraft %lld.", index);
            return LOG_FAILURE(false);
        }
        aircraft->contrailImageID = contrailImageID;
        aircraft->swooshImageID = swooshImageID;
        aircraft->bombSightImageID = bombSightImageID;
    }
    // The controlled plane and the counters are reset only after every object is ready.
    controlledAircraft = nullptr;
    totalAircraft = 0;
    availableAircraft = 0;
    lostAircraft = 0;
    initialized = true;
    LOG_MESSAGE("PlayerAircraft list allocation and initialization was successful.");
    LOG_RETURN(true);
}

bool PlayerAircraftList::StartPlayerAircraft(uint32_t slot, uint32_t resourceIndex, double startX, double startY,
    double startHeading, double startHeight, PlayerAircraft** aircraftOut)
{
    LOG_FUNCTION();
    // Checked before the record lookups, so a full pool fails without touching aircraftOut.
    if (ActiveCount() >= kCapacity)
        return LOG_FAILURE(false);
    const MResource* resource
        = playerAircraftManager != nullptr ? playerAircraftManager->GetResource(resourceIndex) : nullptr;
    if (resource == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // The record is looked up by the same store index as the resource, and its resolved images are
    // passed on with it below.
    const PlayerAircraftPropertiesResource* record = playerAircraftManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    PlayerAircraft* aircraft = AppendNewObject();
    if (aircraft == nullptr) {
        if (aircraftOut != nullptr)
            *aircraftOut = nullptr;
        LOG_MESSAGE("A new player aircraft could not be started.");
        return LOG_FAILURE(false);
    }
    if (!aircraft->StartPlayerAircraft(slot, resource->GetResourceID(), record,
            playerAircraftManager->GetResolved(resourceIndex), startX, startY, startHeading, startHeight)) {
        // The object was already appended to the active list, so the counters are refreshed on
        // this failure too.
        CountAircraft();
        LOG_MESSAGE("The player aircraft could not be started.");
        return LOG_FAILURE(false);
    }
    if (aircraftOut != nullptr)
        *aircraftOut = aircraft;
    // The counters follow every start, so nobody reads a count without the new plane.
    CountAircraft();
    LOG_MESSAGE("The player aircraft was started successfully.");
    LOG_RETURN(true);
}

bool PlayerAircraftList::StartPlayerAircraftWithResourceID(uint32_t slot, uint32_t resourceID, double startX,
    double startY, double startHeading, double startHeight, PlayerAircraft** aircraftOut)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    // The resource ID is translated to its store index, then the start goes through
    // StartPlayerAircraft; an unknown ID fails before any object is touched.
    if (playerAircraftManager == nullptr || !playerAircraftManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get player aircraft resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartPlayerAircraft(slot, index, startX, startY, startHeading, startHeight, aircraftOut));
}

template <typename Matches>
bool PlayerAircraftList::ChooseControlledAircraft(Matches&& matches)
{
    // These hold the place and heading of the plane controlled so far, which go to the newly
    // chosen plane. With no plane controlled, the new one starts at 0, 0 with heading 0.
    double previousX = 0.0;
    double previousY = 0.0;
    float previousHeading = 0.0F;
    if (controlledAircraft != nullptr) {
        previousX = controlledAircraft->x;
        previousY = controlledAircraft->y;
        previousHeading = controlledAircraft->heading;
    }
    // One plane at most becomes the controlled one; every other flyable plane waits on the carrier.
    PlayerAircraft* chosen = nullptr;
    // Walks pool indexes rather than list order, so SetControlledAircraftIndex can match on the
    // index. Inactive and lost objects are left as they are.
    for (uint16_t index = 0; index < Allocated(); ++index) {
        PlayerAircraft* aircraft = GetObject(index);
        if (aircraft == nullptr || !aircraft->active || aircraft->lost)
            continue;
        // Only the first match is taken; a later match goes on the carrier like any other flyable
        // plane.
        if (chosen == nullptr && matches(*aircraft, index)) {
            chosen = aircraft;
            continue;
        }
        aircraft->controlled = false;
        aircraft->SetMode(PlayerAircraft::kOnCarrier);
    }
    // Without a match the first flyable plane of the list flies; a lost or unstarted object never does.
    if (chosen == nullptr) {
        // Every flyable plane was just put on the carrier, so this fallback takes the first
        // flyable plane of the active list and switches it back to flying.
        for (Node* node = Head(); node != nullptr && chosen == nullptr; node = node->Next())
            if (node->element.active && !node->element.lost)
                chosen = &node->element;
    }
    controlledAircraft = chosen;
    if (chosen != nullptr) {
        chosen->controlled = true;
        chosen->SetMode(PlayerAircraft::kFlying);
        // Takes the previous controlled plane's place, so switching planes keeps the player's
        // position; choosing the same plane again leaves it where it was.
        chosen->x = previousX;
        chosen->y = previousY;
        chosen->heading = previousHeading;
    }
    CountAircraft();
    return chosen != nullptr;
}

bool PlayerAircraftList::SetControlledAircraft(uint32_t slot)
{
    return ChooseControlledAircraft(
        [slot](const PlayerAircraft& aircraft, uint16_t) { return aircraft.ladderSlot == slot; });
}

bool PlayerAircraftList::SetControlledAircraftIndex(uint32_t index)
{
    return ChooseControlledAircraft([index](const PlayerAircraft&, uint16_t poolIndex) { return poolIndex == index; });
}

void PlayerAircraftList::CountAircraft()
{
    // Recounted from scratch over the active list. Example: five listed planes, one lost and one
    // blocked, the rest active and owned, give total 5, lost 1 and available 3.
    totalAircraft = 0;
    availableAircraft = 0;
    lostAircraft = 0;
    for (Node* node = Head(); node != nullptr; node = node->Next()) {
        const PlayerAircraft& aircraft = node->element;
        ++totalAircraft;
        // A lost plane counts only as lost, whatever its other flags.
        if (aircraft.lost)
            ++lostAircraft;
        else if (aircraft.active && aircraft.owned && !aircraft.blocked)
            ++availableAircraft;
    }
}

uint32_t PlayerAircraftList::GetUnusedSlot() const
{
    // Past the ladder's slot numbers, which its planes take when their slots unlock later, so no two planes ever
    // carry one number. At most 32 planes are listed, so one of the next 33 numbers is free.
    for (uint32_t slot = AircraftProgressionPropertiesResource::kUsedSlots;; ++slot) {
        bool taken = false;
        // Example: when planes carry kUsedSlots and kUsedSlots + 1, both are found taken and
        // kUsedSlots + 2 is returned.
        for (Node* node = Head(); node != nullptr && !taken; node = node->Next())
            taken = node->element.ladderSlot == slot;
        if (!taken)
            return slot;
    }
}
