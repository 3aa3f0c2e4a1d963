// The snake boss pool: start-up, starts, the frame's update and drawing.
#include "bosses/SnakeBossList.h"

#include "bosses/SnakeBossManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

// The one global pool. Its constructor makes it the current instance that the static pointer below
// reaches.
SnakeBossList snakeBossList;
SnakeBossList* SnakeBossList::snakeBossList = nullptr;

// Saves the instance that was current before this one, so the destructor can hand the role back.
SnakeBossList::SnakeBossList()
    : previousInstance(snakeBossList)
{
    snakeBossList = this;
}

SnakeBossList::~SnakeBossList()
{
    // Only the current instance restores its predecessor. Destroying an older instance leaves a
    // newer one in place.
    if (snakeBossList == this)
        snakeBossList = previousInstance;
}

// Fails without filling the pool when the SnakeBossManager singleton can't be cached;
// `initialized` stays false, so drawing stays off.
bool SnakeBossList::InitializeSnakeBosses()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(snakeBossManager, SnakeBossManager::snakeBossManager, "SnakeBossManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld snake boss.",
        "Could not initialize the snake boss list object.", "There was an error allocating snake boss %lld.",
        "SnakeBoss list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        SnakeBoss* boss = GetObject(slot);
        boss->slotIndex = slot;
        for (uint32_t k = 0; k < SnakeBoss::kSlots; ++k) {
            // Each slot owns a block of 16 collision numbers above kTentacleNumbers: head
            // tentacles take offsets 0 to 3 and tail tentacles 4 to 7. Example: slot 2, tentacle 1
            // gives 0x3000 + 32 + 1 = 0x3021 for the head and 0x3025 for the tail.
            boss->headTentacles[k].collisionID = SnakeBoss::kTentacleNumbers + slot * 16u + k;
            boss->tailTentacles[k].collisionID = SnakeBoss::kTentacleNumbers + slot * 16u + 4u + k;
        }
    }
    initialized = true;
    LOG_RETURN(true);
}

bool SnakeBossList::StartSnakeBoss(uint32_t index, double x, double y, double heading, SnakeBoss** started)
{
    LOG_FUNCTION();
    // When the lookup fails, `*started` is left unwritten; only a full pool writes null to it.
    if (snakeBossManager == nullptr || snakeBossManager->GetResource(index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const SnakeBossPropertiesResource* record = snakeBossManager->GetRecord(index);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    SnakeBoss* boss = AppendNewObject();
    if (boss == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new snake boss could not be started.");
        return LOG_FAILURE(false);
    }
    (void)boss->StartSnakeBoss(record, &snakeBossManager->GetImages(index), x, y, heading);
    if (started != nullptr)
        *started = boss;
    LOG_MESSAGE("The snake boss was started successfully.");
    LOG_RETURN(true);
}

// Turns the resource ID into a manager index and then takes the same path as a start by index.
bool SnakeBossList::StartSnakeBossWithResourceID(uint32_t resourceID, double x, double y, double heading,
    SnakeBoss** started)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    if (snakeBossManager == nullptr || !snakeBossManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get snake boss resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartSnakeBoss(index, x, y, heading, started));
}

void SnakeBossList::RemoveAllSnakeBosses()
{
    // Walks every allocated slot, not only listed ones, so homing flags and tentacles of any slot
    // are cleared.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        SnakeBoss* boss = GetObject(slot);
        boss->ReleaseTargets();
        boss->EndTentacles();
        if (boss->active) {
            // Mode Off makes the following Update free the slot.
            boss->mode = SnakeBoss::Off;
            boss->active = false;
        }
    }
    Update();
}

void SnakeBossList::UpdateSnakeBosses(double playerX, double playerY)
{
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        SnakeBoss* boss = GetObject(node->SlotIndex());
        // The player's place becomes every boss's target with zero velocity, so no boss leads its
        // aim; this must precede the shared Update.
        boss->targetX = static_cast<float>(playerX);
        boss->targetY = static_cast<float>(playerY);
        boss->targetVelocityX = boss->targetVelocityY = 0.0f;
    }
    Update();
}

void SnakeBossList::DrawEach(void (SnakeBoss::*draw)())
{
    if (!initialized)
        return;
    // Texturing and blending are enabled once for all bosses, then the given member runs on each
    // listed boss in list order.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        (GetObject(node->SlotIndex())->*draw)();
}

void SnakeBossList::DrawSnakeBossShadows()
{
    DrawEach(&SnakeBoss::DrawShadow);
}

void SnakeBossList::DrawSnakeBosses()
{
    DrawEach(&SnakeBoss::Draw);
}

uint32_t SnakeBossList::LiveCount() const
{
    uint32_t live = 0;
    for (const Node* node = Head(); node != nullptr; node = node->Next()) {
        const uint32_t mode = node->element.mode;
        // Dying bosses still count; destroyed, off and test-pose bosses do not.
        live += node->element.active && (mode == SnakeBoss::Alive || mode == SnakeBoss::Hit || mode == SnakeBoss::Dying)
            ? 1
            : 0;
    }
    return live;
}
