// The air boss pool: start-up, starts with the split generation rule, the frame's update and drawing.
#include "bosses/BossList.h"

#include "bosses/BossManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

// The constructor below registers this global as BossList::bossList.
BossList bossList;
BossList* BossList::bossList = nullptr;

// The instance being replaced is kept, so the destructor can restore it.
BossList::BossList()
    : previousInstance(bossList)
{
    bossList = this;
}

BossList::~BossList()
{
    // Only the current instance restores the previous one. A newer registration is left in place.
    if (bossList == this)
        bossList = previousInstance;
}

bool BossList::InitializeBosses()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    // Either singleton missing fails start-up. The VideoTimer pointer is held only in a local.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(bossManager, BossManager::bossManager, "BossManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld boss.",
        "Could not initialize the boss list object.", "There was an error allocating boss %lld.",
        "Boss list allocation and initialization was successful."};
    // The pool is allocated at kCapacity for both counts.
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Each boss records its own slot.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->slotIndex = slot;
    initialized = true;
    LOG_RETURN(true);
}

bool BossList::StartBoss(uint32_t index, double x, double y, double heading, const Boss* parent, Boss** started)
{
    LOG_FUNCTION();
    // The resource is checked first and then its record. Each failure is logged with its own
    // message.
    if (bossManager == nullptr || bossManager->GetResource(index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const BossPropertiesResource* record = bossManager->GetRecord(index);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // This returns null when all kCapacity slots are in use.
    Boss* boss = AppendNewObject();
    if (boss == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new boss could not be started.");
        return LOG_FAILURE(false);
    }
    // With no parent, -1 is passed, so the boss starts at generation 0.
    const int32_t parentGeneration = parent != nullptr ? parent->generation : -1;
    // On this failure the boss stays appended and started is left unchanged.
    if (!boss->StartBoss(record, &bossManager->GetImages(index), x, y, heading, parentGeneration)) {
        LOG_MESSAGE("The boss could not be started.");
        return LOG_FAILURE(false);
    }
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The boss was started successfully.");
    LOG_RETURN(true);
}

bool BossList::StartBossWithResourceID(uint32_t resourceID, double x, double y, double heading, const Boss* parent,
    Boss** started)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    // The resource ID is turned into a store index, and the work is handed to StartBoss.
    if (bossManager == nullptr || !bossManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get boss resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartBoss(index, x, y, heading, parent, started));
}

void BossList::RemoveAllBosses()
{
    // Only active bosses are touched. Each is set to Idle, inactive and untargetable before one
    // Update pass runs.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        Boss* boss = GetObject(slot);
        if (!boss->active)
            continue;
        boss->mode = Boss::Idle;
        boss->active = false;
        boss->isTargetable = false;
    }
    Update();
}

void BossList::UpdateBosses(double playerX, double playerY, double playerHeading)
{
    // Each boss in the list gets the player's position and heading. Its aim is reset to the player
    // with zero velocity, so last frame's chase or trail moves are dropped.
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        Boss* boss = GetObject(node->SlotIndex());
        boss->playerX = playerX;
        boss->playerY = playerY;
        boss->playerHeading = playerHeading;
        boss->aimX = static_cast<float>(playerX);
        boss->aimY = static_cast<float>(playerY);
        boss->aimVelocityX = boss->aimVelocityY = 0.0f;
    }
    Update();
}

void BossList::DrawBosses()
{
    // Nothing is drawn before InitializeBosses has succeeded.
    if (!initialized)
        return;
    // Texturing and blending are enabled once for every boss in the loop.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}
