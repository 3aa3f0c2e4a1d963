// The goody pool: start-up, starts from the goody store, the carrier's pick-up pass and the draw passes.
#include "player/GoodyList.h"

#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "player/GoodyManager.h"
#include "player/PickupConnections.h"

// The global pool; constructing it registers it in the static GoodyList::goodyList pointer.
GoodyList goodyList;
GoodyList* GoodyList::goodyList = nullptr;

// Each new instance remembers the instance registered before it and takes its place, so the static
// pointer names the most recently constructed instance.
GoodyList::GoodyList()
    : previousInstance(goodyList)
{
    goodyList = this;
}

GoodyList::~GoodyList()
{
    // Only the currently registered instance hands the static pointer back to its predecessor;
    // destroying any other instance leaves the pointer as it is.
    if (goodyList == this)
        goodyList = previousInstance;
}

bool GoodyList::InitializeGoodies()
{
    LOG_FUNCTION();
    // Cleared first, so any early return below leaves the pool marked uninitialized and StartGoody
    // refuses to start goodies.
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(goodyManager, GoodyManager::goodyManager, "GoodyManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld goodies.",
        "Could not initialize the goody list object.", "There was an error allocating goody %lld.",
        "Goody list allocation and initialization was successful."};
    // Sizes the pool to kCapacity (100) slots. The four texts are its log messages: allocation
    // failure, object initialization failure, failure of one slot, and success.
    if (!SetUpSlots(kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

bool GoodyList::StartGoody(uint32_t resourceIndex, double x, double y, double height, bool awayFromPlayer,
    Goody** out)
{
    // Cleared before any check, so every failure path below leaves *out null.
    if (out != nullptr)
        *out = nullptr;
    // The resource and its record are checked separately, each with its own log message.
    if (!initialized || goodyManager == nullptr || goodyManager->GetResource(resourceIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const GoodyPropertiesResource* record = goodyManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    Goody* goody = AppendNewObject();
    if (goody == nullptr) {
        LOG_MESSAGE("A new goody could not be started.");
        return false;
    }
    // The store index is passed through so the goody keeps it. A failed start gives the slot back
    // to the pool instead of leaving it linked.
    if (!goody->StartGoody(record, goodyManager->GetResolved(resourceIndex), x, y, height, resourceIndex,
            awayFromPlayer)) {
        LOG_MESSAGE("The goody could not be started.");
        (void)ReleaseObject(goody);
        return false;
    }
    // Decided once, at start: true only if the carrier hook is installed at this moment. It is set
    // after Goody::StartGoody, so it overwrites whatever that call left in the field.
    goody->returnEnabled = PickupConnections::carrierActive != nullptr;
    if (out != nullptr)
        *out = goody;
    LOG_MESSAGE("The goody was started successfully.");
    return true;
}

bool GoodyList::StartGoodyWithResourceID(uint32_t resourceID, double x, double y, double height, bool awayFromPlayer,
    Goody** out)
{
    uint32_t index = 0;
    // A null store or an unknown resource ID fails here, before StartGoody, so *out has to be
    // cleared in this branch.
    if (goodyManager == nullptr || !goodyManager->GetResourceIndex(resourceID, &index)) {
        if (out != nullptr)
            *out = nullptr;
        LOG_VALUE("Could not get goody resource index from resource %lld.", resourceID);
        return false;
    }
    return StartGoody(index, x, y, height, awayFromPlayer, out);
}

void GoodyList::CollectArrivedGoodies()
{
    // The pass needs both the pick-up rule and an active carrier; without either, arrived goodies
    // simply wait.
    if (PickupConnections::pickUpGoody == nullptr || !PickupConnections::CarrierActive())
        return;
    double cx = 0.0;
    double cy = 0.0;
    // Read once per pass; every arrived goody is handed the same carrier position.
    PickupConnections::CarrierPosition(&cx, &cy);
    for (Node* node = Head(); node != nullptr; node = node->Next()) {
        Goody& goody = node->element;
        // Goodies that are fading out (state 2) or inactive are skipped even when they have
        // arrived.
        if (goody.active && goody.state == Goody::kActive && goody.HasArrived())
            PickupConnections::pickUpGoody(false, &goody, cx, cy);
    }
}
