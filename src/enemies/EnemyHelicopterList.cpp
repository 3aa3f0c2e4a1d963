// The enemy helicopter pool: start-up, starts, the update with the hunting cap and the draw passes.
#include "enemies/EnemyHelicopterList.h"

#include "enemies/EnemyHelicopterManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <GL/gl.h>

// Holds the one global pool of enemy helicopters and keeps a static pointer to the most recently
// built list. Each constructor saves the old static pointer before replacing it, and each
// destructor puts it back only if it is still current. InitializeHelicopters must succeed first,
// because starts and draws check the initialized flag. Each start checks the active limit,
// resolves the type's record through the cached manager, takes a free pool element and hands it
// the record and images. Each frame, UpdateHelicopters runs the pool's Update and then recounts
// the hunters into the shared EnemyHelicopter::canHuntPlayer flag. DrawHelicopters walks the list
// three times.
EnemyHelicopterList enemyHelicopterList;
EnemyHelicopterList* EnemyHelicopterList::enemyHelicopterList = nullptr;

EnemyHelicopterList::EnemyHelicopterList()
    : previousInstance(enemyHelicopterList)
{
    enemyHelicopterList = this;
}

EnemyHelicopterList::~EnemyHelicopterList()
{
    // An older list destroyed after a newer one leaves the static pointer on the newer one.
    if (enemyHelicopterList == this)
        enemyHelicopterList = previousInstance;
}

bool EnemyHelicopterList::InitializeHelicopters()
{
    LOG_FUNCTION();
    // The flag is cleared first so that a failed re-initialization leaves the pool refusing starts
    // and draws.
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    General* general = nullptr;
    // The lookups stop at the first missing singleton. Only the helicopter manager pointer is kept
    // in the object; the other two are only checked to exist.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(enemyHelicopterManager, EnemyHelicopterManager::enemyHelicopterManager,
            "EnemyHelicopterManager")
        || !CacheSingletonPointer(general, General::general, "General"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld enemy helicopter.",
        "Could not initialize the enemy helicopter list object.", "There was an error allocating enemy helicopter %lld.",
        "EnemyHelicopter list allocation and initialization was successful."};
    // One slot above the count held, since a linked pool hands out one element fewer than it has: the limit of 51
    // can be reached.
    if (!InitializePoolSlots(*this, kCapacity + 1, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Each element learns its slot number once here. A start keeps that number across ResetFields.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->slotIndex = slot;
    initialized = true;
    // Every initialization puts the active limit back to the full capacity of 51, which undoes any
    // earlier SetActiveLimit.
    maximumHelicopters = kCapacity;
    LOG_RETURN(true);
}

bool EnemyHelicopterList::StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double heading,
    double altitude, const EnemyTargets::Carrier& target, EnemyHelicopter** started)
{
    LOG_FUNCTION();
    // A refusal by the limit logs without a failure and leaves `started` untouched. For example,
    // with a limit of 10 and 10 helicopters active, the eleventh start returns false here.
    if (!initialized || ActiveCount() >= maximumHelicopters) {
        LOG_MESSAGE("Cannot create additional helicopter.");
        LOG_RETURN(false);
    }
    if (enemyHelicopterManager == nullptr || enemyHelicopterManager->GetResource(resourceIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const EnemyHelicopterPropertiesResource* record = enemyHelicopterManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // This returns null when every slot is in use, which is a separate case from the level's
    // limit.
    EnemyHelicopter* helicopter = AppendNewObject();
    if (helicopter == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new enemy helicopter could not be started.");
        return LOG_FAILURE(false);
    }
    // ResetFields would also clear the slot number, so it is saved first and written back
    // afterwards.
    const uint32_t slot = helicopter->slotIndex;
    helicopter->ResetFields();
    helicopter->isInitialized = true;
    helicopter->slotIndex = slot;
    (void)helicopter->StartEnemyHelicopter(record, &enemyHelicopterManager->GetImages(resourceIndex), resourceIndex,
        x, y, heading, altitude, target);
    if (started != nullptr)
        *started = helicopter;
    LOG_MESSAGE("The enemy helicopter was started successfully.");
    LOG_RETURN(true);
}

bool EnemyHelicopterList::StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y, double heading,
    double altitude, const EnemyTargets::Carrier& target, EnemyHelicopter** started)
{
    LOG_FUNCTION();
    // The limit is checked here, before the ID lookup, so a refused start never searches the
    // store.
    if (!initialized || ActiveCount() >= maximumHelicopters) {
        LOG_MESSAGE("Cannot create additional helicopter.");
        LOG_RETURN(false);
    }
    uint32_t index = 0;
    if (enemyHelicopterManager == nullptr || !enemyHelicopterManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get enemy helicopter resource index from resource %lld.", resourceID);
        return LOG_FAILURE(false);
    }
    // The ID is first translated into a store index. The index start then repeats the limit check
    // and the record checks.
    LOG_RETURN(StartEnemyHelicopter(index, x, y, heading, altitude, target, started));
}

void EnemyHelicopterList::SetActiveLimit(uint32_t limit)
{
    // A limit above kCapacity is stored, but AppendNewObject still refuses once all slots are in
    // use.
    if (limit > 1)
        maximumHelicopters = limit;
}

void EnemyHelicopterList::RemoveAllHelicopters()
{
    // Every allocated slot, active or not, is marked Finished, and then the update runs the pool's
    // Update and the hunter count on that state.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        EnemyHelicopter* helicopter = GetObject(slot);
        helicopter->mode = EnemyHelicopter::Finished;
        helicopter->active = false;
    }
    UpdateHelicopters();
}

void EnemyHelicopterList::UpdateHelicopters()
{
    Update();
    uint32_t hunters = 0;
    // Counting stops as soon as kMostHunters is reached. For example, 4 helicopters in TailChase
    // or HeadOn make the flag false, while 3 leave it true.
    for (const Node* node = Head(); node != nullptr && hunters < kMostHunters; node = node->Next()) {
        const int32_t behavior = node->element.behavior;
        if (behavior == EnemyHelicopter::TailChase || behavior == EnemyHelicopter::HeadOn)
            ++hunters;
    }
    // The flag is static and shared by every helicopter, so it governs decisions made in the
    // following frame.
    EnemyHelicopter::canHuntPlayer = hunters < kMostHunters;
}

void EnemyHelicopterList::DrawHelicopters()
{
    if (!initialized)
        return;
    // Texturing and blending are switched on once for all three passes and are not switched off
    // here.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The shadow pass comes first and the body pass last, so bodies are painted over shadows and
    // glows.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawShadow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}
