// The air barrier pool: start-up, starts, the frame's update and drawing.
#include "ground/AirBarrierList.h"

#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "ground/AirBarrierManager.h"

#include <GL/gl.h>

// The constructor makes this global the static instance, and the destructor restores whichever
// list was registered before it.
AirBarrierList airBarrierList;
AirBarrierList* AirBarrierList::airBarrierList = nullptr;

AirBarrierList::AirBarrierList()
    : previousInstance(airBarrierList)
{
    airBarrierList = this;
}

AirBarrierList::~AirBarrierList()
{
    if (airBarrierList == this)
        airBarrierList = previousInstance;
}

bool AirBarrierList::InitializeAirBarriers()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    // The video timer is only checked to exist; the manager pointer is kept for starts. Missing
    // either one fails start-up.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(airBarrierManager, AirBarrierManager::airBarrierManager, "AirBarrierManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld air barrier.",
        "Could not initialize the air barrier list object.", "There was an error allocating air barrier %lld.",
        "AirBarrier list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Each barrier records its own slot index.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->slotIndex = slot;
    initialized = true;
    LOG_RETURN(true);
}

bool AirBarrierList::StartAirBarrier(uint32_t index, double x, double y, double angle, AirBarrier** started)
{
    LOG_FUNCTION();
    // Both the resource and its record must exist for this store index before a slot is taken.
    if (airBarrierManager == nullptr || airBarrierManager->GetResource(index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const AirBarrierPropertiesResource* record = airBarrierManager->GetRecord(index);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    AirBarrier* barrier = AppendNewObject();
    // A full pool fails here, and started is set to null.
    if (barrier == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new air barrier could not be started.");
        return LOG_FAILURE(false);
    }
    (void)barrier->StartAirBarrier(record, &airBarrierManager->GetImages(index), x, y, angle);
    if (started != nullptr)
        *started = barrier;
    LOG_MESSAGE("The air barrier was started successfully.");
    LOG_RETURN(true);
}

bool AirBarrierList::StartAirBarrierWithResourceID(uint32_t resourceID, double x, double y, double angle,
    AirBarrier** started)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    // An unknown ID fails without touching started.
    if (airBarrierManager == nullptr || !airBarrierManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get air barrier resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartAirBarrier(index, x, y, angle, started));
}

void AirBarrierList::StopAirBarrier(AirBarrier* barrier)
{
    // Null or already inactive barriers are ignored, so stopping twice is harmless.
    if (barrier == nullptr || !barrier->active)
        return;
    barrier->mode = AirBarrier::Stopped;
    barrier->active = false;
    barrier->isTargetable = false;
}

void AirBarrierList::RemoveAllAirBarriers()
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        StopAirBarrier(GetObject(slot));
    // Update then frees the stopped slots.
    Update();
}

void AirBarrierList::ClearActivationOverrides()
{
    // Only barriers in the list are visited; freed slots are skipped.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        GetObject(node->SlotIndex())->ignoreActivationRange = false;
}

void AirBarrierList::UpdateAirBarriers(double playerX, double playerY, double playerVelocityX, double playerVelocityY)
{
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        AirBarrier* barrier = GetObject(node->SlotIndex());
        barrier->playerX = static_cast<float>(playerX);
        barrier->playerY = static_cast<float>(playerY);
        barrier->playerVelocityX = static_cast<float>(playerVelocityX);
        barrier->playerVelocityY = static_cast<float>(playerVelocityY);
    }
    Update();
}

void AirBarrierList::DrawAirBarriers()
{
    if (!initialized)
        return;
    // Texturing and blending are switched on once for all barriers and left on afterwards.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

uint32_t AirBarrierList::LiveCount() const
{
    uint32_t live = 0;
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        live += node->element.active && node->element.IsLiveMode() ? 1 : 0;
    return live;
}
