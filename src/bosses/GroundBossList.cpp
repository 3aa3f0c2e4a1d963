// The ground boss pool: start-up, starts, the frame's update and drawing.
#include "bosses/GroundBossList.h"

#include "bosses/GroundBossManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

// The global pool. Inside the class, `groundBossList` names the static pointer, so constructing
// this object makes it the current pool.
GroundBossList groundBossList;
GroundBossList* GroundBossList::groundBossList = nullptr;

// Each new pool becomes the static pointer and keeps the one it replaced, so its destructor can
// hand the pointer back.
GroundBossList::GroundBossList()
    : previousInstance(groundBossList)
{
    groundBossList = this;
}

GroundBossList::~GroundBossList()
{
    // The pointer is restored only if this pool is still the current one. A pool destroyed out of
    // order leaves the pointer alone.
    if (groundBossList == this)
        groundBossList = previousInstance;
}

bool GroundBossList::InitializeGroundBosses()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    // Without the video timer or the manager, start-up fails with `initialized` still false, so
    // both drawing calls do nothing.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(groundBossManager, GroundBossManager::groundBossManager, "GroundBossManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld ground boss.",
        "Could not initialize the ground boss list object.", "There was an error allocating ground boss %lld.",
        "GroundBoss list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Slot numbers are fixed once here. Each boss learns its slot, and its tentacles get collision
    // numbers of 0x2000 + slot × 16 + tentacle. For example, slot 2's tentacle 3 gets 0x2000 + 32
    // + 3 = 0x2023.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        GroundBoss* boss = GetObject(slot);
        boss->slotIndex = slot;
        for (uint32_t t = 0; t < GroundBoss::kTentacles; ++t)
            boss->tentacles[t].collisionID = GroundBoss::kTentacleNumbers + slot * 16 + t;
    }
    initialized = true;
    LOG_RETURN(true);
}

bool GroundBossList::StartGroundBoss(uint32_t index, double x, double y, double heading, double range,
    double direction, GroundBoss** started)
{
    LOG_FUNCTION();
    // Both the resource and its record must exist. On either failure the pool is untouched and
    // `started` keeps whatever the caller put there; only the full-pool case below writes null to
    // it.
    if (groundBossManager == nullptr || groundBossManager->GetResource(index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const GroundBossPropertiesResource* record = groundBossManager->GetRecord(index);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    GroundBoss* boss = AppendNewObject();
    if (boss == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new ground boss could not be started.");
        return LOG_FAILURE(false);
    }
    (void)boss->StartGroundBoss(record, &groundBossManager->GetImages(index), x, y, heading, range, direction);
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The ground boss was started successfully.");
    LOG_RETURN(true);
}

bool GroundBossList::StartGroundBossWithResourceID(uint32_t resourceID, double x, double y, double heading,
    double range, double direction, GroundBoss** started)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    // A resource ID is first turned into a store index. The index start then repeats its own
    // checks on that index.
    if (groundBossManager == nullptr || !groundBossManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get ground boss resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartGroundBoss(index, x, y, heading, range, direction, started));
}

void GroundBossList::RemoveAllGroundBosses()
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        GroundBoss* boss = GetObject(slot);
        // Only active slots are reset. The pool's Update then runs, as in the frame.
        if (boss->active) {
            boss->mode = GroundBoss::Released;
            boss->alive = false;
            boss->active = false;
        }
    }
    Update();
}

void GroundBossList::UpdateGroundBosses(double playerX, double playerY)
{
    // Every linked boss gets this frame's target before the pool updates, so no boss sees the
    // previous position. The target's velocity is always given as 0.
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        GroundBoss* boss = GetObject(node->SlotIndex());
        boss->playerX = playerX;
        boss->playerY = playerY;
        boss->playerVelocityX = boss->playerVelocityY = 0.0;
    }
    Update();
}

void GroundBossList::DrawGroundBosses() const
{
    if (!initialized)
        return;
    // Texturing and blending are switched on once for all the bosses and left on afterwards.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

void GroundBossList::DrawGroundBossGlows() const
{
    if (!initialized)
        return;
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
}

uint32_t GroundBossList::LiveCount() const
{
    uint32_t live = 0;
    // A boss counts only if it is active and in mode 1, 2 or 3. Wrecks (4), test poses (5) and
    // released slots add nothing.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        live += node->element.active && (node->element.IsLiveMode() || node->element.mode == GroundBoss::Dying) ? 1 : 0;
    return live;
}
