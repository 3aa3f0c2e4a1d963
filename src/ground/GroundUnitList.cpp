// The ground unit pool: start-up, starts, the frame's update and the draw passes.
#include "ground/GroundUnitList.h"

#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "ground/GroundUnitManager.h"

#include <GL/gl.h>

// The global list installs itself as the singleton while static objects are constructed.
GroundUnitList groundUnitList;
GroundUnitList* GroundUnitList::groundUnitList = nullptr;

// The constructor keeps the previous instance, so a later list can take over and hand the
// singleton back when it is destroyed.
GroundUnitList::GroundUnitList()
    : previousInstance(groundUnitList)
{
    groundUnitList = this;
}

GroundUnitList::~GroundUnitList()
{
    // The previous instance is restored only if this list is still the current one.
    if (groundUnitList == this)
        groundUnitList = previousInstance;
}

bool GroundUnitList::InitializeGroundUnits()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    // The video timer is only checked to exist. The manager is cached for starts.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(groundUnitManager, GroundUnitManager::groundUnitManager, "GroundUnitManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld ground unit.",
        "Could not initialize the ground unit list object.", "There was an error allocating ground unit %lld.",
        "GroundUnit list allocation and initialization was successful."};
    // The pool is given kCapacity as both of its size arguments.
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Each unit records its own slot number once.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->slotIndex = slot;
    initialized = true;
    LOG_RETURN(true);
}

bool GroundUnitList::StartGroundUnit(uint32_t index, double x, double y, double rotation, double pathWidth,
    double pathHeight, double pathAngle, GroundUnit** started)
{
    LOG_FUNCTION();
    // The resource and its record are checked separately, each with its own message.
    if (groundUnitManager == nullptr || groundUnitManager->GetResource(index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const GroundUnitPropertiesResource* record = groundUnitManager->GetRecord(index);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // When no slot is returned, *started is set to null. The earlier failures leave it untouched.
    GroundUnit* unit = AppendNewObject();
    if (unit == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new ground unit could not be started.");
        return LOG_FAILURE(false);
    }
    (void)unit->StartGroundUnit(record, &groundUnitManager->GetImages(index), x, y, rotation, pathWidth, pathHeight,
        pathAngle);
    if (started != nullptr)
        *started = unit;
    LOG_MESSAGE("The ground unit was started successfully.");
    LOG_RETURN(true);
}

// The resource ID is translated to a store index, then the start goes through StartGroundUnit.
bool GroundUnitList::StartGroundUnitWithResourceID(uint32_t resourceID, double x, double y, double rotation,
    double pathWidth, double pathHeight, double pathAngle, GroundUnit** started)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    if (groundUnitManager == nullptr || !groundUnitManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get ground unit resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartGroundUnit(index, x, y, rotation, pathWidth, pathHeight, pathAngle, started));
}

// Stopping only marks the unit. The next Update frees its slot.
void GroundUnitList::StopGroundUnit(GroundUnit* unit)
{
    if (unit == nullptr || !unit->active)
        return;
    unit->mode = GroundUnit::Stopped;
    unit->active = false;
    unit->isLive = false;
}

void GroundUnitList::RemoveAllGroundUnits()
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        StopGroundUnit(GetObject(slot));
    // Updating right away frees every stopped slot now, instead of on the next frame.
    Update();
}

void GroundUnitList::ClearActivationOverrides()
{
    // Only units in the list are visited.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        GetObject(node->SlotIndex())->ignoreActivationRange = false;
}

void GroundUnitList::UpdateGroundUnits(double playerX, double playerY, double playerVelocityX, double playerVelocityY)
{
    // Each unit is given this frame's player position and velocity before it steps.
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        GroundUnit* unit = GetObject(node->SlotIndex());
        unit->playerX = static_cast<float>(playerX);
        unit->playerY = static_cast<float>(playerY);
        unit->playerVelocityX = static_cast<float>(playerVelocityX);
        unit->playerVelocityY = static_cast<float>(playerVelocityY);
    }
    Update();
}

void GroundUnitList::DrawGroundUnits()
{
    if (!initialized)
        return;
    // The texture and blend state is set once for all units. Nothing is drawn before the pool is
    // initialized.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

void GroundUnitList::DrawGroundUnitGlows()
{
    if (!initialized)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
}

uint32_t GroundUnitList::LiveCount() const
{
    uint32_t live = 0;
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        live += node->element.active && node->element.isLive ? 1 : 0;
    return live;
}
