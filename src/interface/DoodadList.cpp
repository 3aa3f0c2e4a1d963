// The doodad pool: allocation, starts, drawing and the level start's emptying.
#include "interface/DoodadList.h"

#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

DoodadList doodadList;
// The static pointer refers to the single global pool.
DoodadList* DoodadList::doodadList = &::doodadList;

DoodadList::DoodadList() = default;

bool DoodadList::Initialize()
{
    LOG_FUNCTION();
    // Cleared first so a failed start-up leaves IsInitialized false.
    initialized = false;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    static constexpr PoolTexts kTexts {"Could not allocate space for %d doodads.",
        "Could not initialize the doodad list object.", "There was an error allocating doodad %d.",
        "Doodad list allocation and initialization was successful."};
    if (!InitializePoolSlots<Doodad>(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

void DoodadList::InitializeScreenSize()
{
    // Every allocated slot, in use or free, is given the size, since starting a doodad keeps its
    // area.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->InitializeScreenSize(2.0 * Transformation::visibleAreaHalfWidth,
                                              2.0 * Transformation::visibleAreaHalfHeight);
}

bool DoodadList::StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration,
                             Doodad** started)
{
    // The out pointer is cleared first so every failure path leaves it null.
    if (started != nullptr)
        *started = nullptr;
    // Null when the pool has no free slot.
    Doodad* doodad = AppendNewObject();
    if (doodad == nullptr) {
        LOG_MESSAGE("A new doodad could not be started.");
        return false;
    }
    if (!doodad->StartDoodad(image, x, y, lasting, duration)) {
        // The slot is marked unused before it goes back to the pool, since active is the pool's
        // in-use flag.
        doodad->active = false;
        (void)ReleaseObject(doodad);
        LOG_MESSAGE("The doodad could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = doodad;
    LOG_MESSAGE("The doodad was started successfully.");
    return true;
}

void DoodadList::DrawDoodads() const
{
    // Walks only the list of doodads in use; each one skips itself if inactive.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

void DoodadList::RemoveAllDoodads()
{
    // Doodads end at once, without fading.
    DeactivateAll();
}
