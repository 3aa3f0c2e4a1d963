// The rogue pool: start-up, starts, the level start's clearing and the draw passes.
#include "enemies/EnemyRogueList.h"

#include "enemies/EnemyRogueManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

// The static pointer below is constant-initialized to null before any constructor runs, so this
// global's constructor finds no earlier instance and becomes the current one.
EnemyRogueList enemyRogueList;
EnemyRogueList* EnemyRogueList::enemyRogueList = nullptr;

// Each new list becomes the instance the static pointer names and remembers the one it displaced.
// The destructor hands the pointer back only while this list is still current, so lists built and
// destroyed in nested order restore the earlier one.
EnemyRogueList::EnemyRogueList()
    : previousInstance(enemyRogueList)
{
    enemyRogueList = this;
}

EnemyRogueList::~EnemyRogueList()
{
    if (enemyRogueList == this)
        enemyRogueList = previousInstance;
}

// `initialized` is cleared first so that a failed run leaves the pool refusing starts and draws.
// The video timer is looked up only to check that it exists; the local pointer is then dropped.
// The rogue store pointer is kept for the starts.
bool EnemyRogueList::InitializeRogues()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(enemyRogueManager, EnemyRogueManager::enemyRogueManager, "EnemyRogueManager"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld enemy rogue.",
        "Could not initialize the enemy rogue list object.", "There was an error allocating enemy rogue %lld.",
        "EnemyRogue list allocation and initialization was successful."};
    // One slot above the count held, since a linked pool hands out one element fewer than it has.
    if (!InitializePoolSlots(*this, kCapacity + 1, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // A projectile that hits a parachute finds its rogue by the slot.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        // Both the rogue and its parachute carry the slot. StartEnemyRogue carries `slotIndex`
        // across ResetFields so that a reused slot keeps it.
        GetObject(slot)->slotIndex = slot;
        GetObject(slot)->parachute.collisionIndex = slot;
    }
    initialized = true;
    LOG_RETURN(true);
}

bool EnemyRogueList::StartEnemyRogue(uint32_t resourceIndex, double x, double y, double heading, double altitude,
    const EnemyTargets::Carrier& target, EnemyRogue** started)
{
    LOG_FUNCTION();
    // The pool's readiness, the store entry and its record are all checked before a slot is taken,
    // so a bad index never uses up a slot. On these failures `started` is left untouched; only a
    // full pool sets it to null.
    if (!initialized || enemyRogueManager == nullptr || enemyRogueManager->GetResource(resourceIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const EnemyRoguePropertiesResource* record = enemyRogueManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    EnemyRogue* rogue = AppendNewObject();
    if (rogue == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new enemy rogue could not be started.");
        return LOG_FAILURE(false);
    }
    // ResetFields returns the slot to its constructor values, which would wipe the slot index
    // written at start-up and the parachute flag. Both are saved here and put back afterwards.
    // `isInitialized` is set directly, without calling Initialize.
    const uint32_t slot = rogue->slotIndex;
    const bool hasParachute = rogue->hasParachute;
    rogue->ResetFields();
    rogue->isInitialized = true;
    rogue->hasParachute = hasParachute;
    rogue->slotIndex = slot;
    (void)rogue->StartEnemyRogue(record, &enemyRogueManager->GetImages(resourceIndex), x, y, heading, altitude, target);
    // The start's result is ignored because StartEnemyRogue always returns true.
    if (started != nullptr)
        *started = rogue;
    LOG_MESSAGE("The enemy rogue was started successfully.");
    LOG_RETURN(true);
}

// A failed ID lookup returns false without touching `started`.
bool EnemyRogueList::StartEnemyRogueWithResourceID(uint32_t resourceID, double x, double y, double heading,
    double altitude, const EnemyTargets::Carrier& target, EnemyRogue** started)
{
    uint32_t index = 0;
    if (enemyRogueManager == nullptr || !enemyRogueManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get enemy rogue resource index from resource %lld.", resourceID);
        return false;
    }
    return StartEnemyRogue(index, x, y, heading, altitude, target, started);
}

// Every allocated slot is walked, not only the active list, and each is marked Finished and
// inactive with its parachute off. One pool update follows at once, which is the step at which
// Finished slots are freed.
void EnemyRogueList::RemoveAllRogues()
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        EnemyRogue* rogue = GetObject(slot);
        rogue->mode = EnemyRogue::Finished;
        rogue->active = false;
        rogue->parachute.active = false;
    }
    Update();
}

// Before start-up succeeds, nothing is drawn. Texturing and blending are switched on once for all
// three passes and left on. Three separate walks put every shadow below every glow and every glow
// below every rogue body, across all rogues. A single walk would let a later rogue's shadow cover
// an earlier rogue.
void EnemyRogueList::DrawRogues()
{
    if (!initialized)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawShadow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}
