// The enemy aircraft pool: start-up, starts and formation joins, waves, the update and the draw passes.
#include "enemies/EnemyAircraftList.h"

#include "effects/Collisions.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/RandomNumber.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"
#include "shell/GameLevel.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <GL/gl.h>

// The global pool. Its constructor makes it the instance that
// `EnemyAircraftList::enemyAircraftList` points to.
EnemyAircraftList enemyAircraftList;
EnemyAircraftList* EnemyAircraftList::enemyAircraftList = nullptr;

// Instances stack: each constructor remembers the instance that was current and takes its place,
// and the destructor restores that one only if this instance is still current.
EnemyAircraftList::EnemyAircraftList()
    : previousInstance(enemyAircraftList)
{
    enemyAircraftList = this;
}

EnemyAircraftList::~EnemyAircraftList()
{
    if (enemyAircraftList == this)
        enemyAircraftList = previousInstance;
}

// `initialized` is cleared first, so a failed start-up leaves the pool refusing starts and draws.
// `maximumAircraft` goes back to 1, so only one aircraft can fly until the level calls
// SetActiveLimit with a larger value.
bool EnemyAircraftList::InitializeAircraft()
{
    LOG_FUNCTION();
    initialized = false;
    VideoTimer* videoTimer = nullptr;
    General* general = nullptr;
    // The `||` chain stops at the first missing singleton, so later pointers stay uncached and the
    // start-up fails.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(enemyAircraftManager, EnemyAircraftManager::enemyAircraftManager,
            "EnemyAircraftManager")
        || !CacheSingletonPointer(general, General::general, "General"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld enemy aircraft.",
        "Could not initialize the enemy aircraft list object.", "There was an error allocating enemy aircraft %lld.",
        "EnemyAircraft list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    // Each aircraft learns its own slot number here. StartEnemyAircraft keeps it across
    // ResetFields.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->slotIndex = slot;
    initialized = true;
    maximumAircraft = 1;
    LOG_RETURN(true);
}

bool EnemyAircraftList::StartEnemyAircraft(uint32_t resourceIndex, double x, double y, double heading,
    double altitude, const EnemyTargets::Carrier& target, bool noFormation, EnemyAircraft** started)
{
    LOG_FUNCTION();
    // This refusal comes before any other work, so `started` is left untouched and the pool does
    // not change.
    if (!initialized || ActiveCount() >= maximumAircraft) {
        LOG_MESSAGE("Cannot create additional aircraft.");
        LOG_RETURN(false);
    }
    if (enemyAircraftManager == nullptr || enemyAircraftManager->GetResource(resourceIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const EnemyAircraftPropertiesResource* record = enemyAircraftManager->GetRecord(resourceIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // Null means the pool has no free slot. Only in that case is `*started` cleared.
    EnemyAircraft* aircraft = AppendNewObject();
    if (aircraft == nullptr) {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new enemy aircraft could not be started.");
        return LOG_FAILURE(false);
    }
    // A reused slot starts clean: no aircraft keeps a formation link to it.
    ForgetAircraft(aircraft);
    // ResetFields would wipe the slot number, so it is saved here and written back after the
    // reset.
    const uint32_t slot = aircraft->slotIndex;
    aircraft->ResetFields();
    aircraft->isInitialized = true;
    aircraft->slotIndex = slot;
    (void)aircraft->StartEnemyAircraft(
        record, &enemyAircraftManager->GetImages(resourceIndex), resourceIndex, x, y, heading, altitude, target);
    if (started != nullptr)
        *started = aircraft;
    // A random number is drawn only for records that join formations when `noFormation` is false.
    // The draw is scaled by 100, so a `formationChance` of 30 joins when the draw is at most 30.
    if (record->joinsFormations == 1 && !noFormation) {
        const double chance = RandomNumber::Fraction() * 100.0;
        if (record->formationChance >= chance)
            JoinFormation(aircraft);
    }
    LOG_MESSAGE("The enemy aircraft was started successfully.");
    LOG_RETURN(true);
}

// Walks the live list in order and joins the first active leader with room that passes the type
// and speed filters; if none qualifies, the newcomer becomes a leader itself. For the speed band,
// a leader flying at 10 with a band percent of 20 accepts newcomers whose difficulty-scaled
// minimum speed lies in 8–12, so 9 passes and 13 does not.
void EnemyAircraftList::JoinFormation(EnemyAircraft* aircraft)
{
    const EnemyAircraftPropertiesResource& own = aircraft->properties;
    const double minimumSpeed = weaponsservices::VelocityForDifficulty(own.speedMinimum);
    for (Node* node = Head(); node != nullptr; node = node->Next()) {
        EnemyAircraft* candidate = &node->element;
        if (candidate == aircraft || !candidate->active || !candidate->IsFormationLeader()
            || candidate->IsFormationFull())
            continue;
        if (own.formationSameTypeOnly == 1 && candidate->resourceIndex != aircraft->resourceIndex)
            continue;
        if (own.formationSpeedBand == 1) {
            const double s = candidate->speed;
            const double p = own.formationSpeedBandPercent / 100.0;
            if (!(s * (1.0 - p) <= minimumSpeed && minimumSpeed <= s * (1.0 + p)))
                continue;
        }
        candidate->AddAircraftToFormation(aircraft);
        return;
    }
    aircraft->SetFormationLeader();
}

// Turns a record ID into a store index. An unknown ID returns false with `started` untouched.
bool EnemyAircraftList::StartEnemyAircraftWithResourceID(uint32_t resourceID, double x, double y, double heading,
    double altitude, const EnemyTargets::Carrier& target, bool noFormation, EnemyAircraft** started)
{
    uint32_t index = 0;
    if (enemyAircraftManager == nullptr || !enemyAircraftManager->GetResourceIndex(resourceID, &index))
        return false;
    return StartEnemyAircraft(index, x, y, heading, altitude, target, noFormation, started);
}

// Without the collision grid there is no play field to draw a point from, so nothing is drawn and
// nothing starts.
EnemyAircraft* EnemyAircraftList::StartAircraftAtRandomPoint(uint32_t resourceIndex, bool noFormation)
{
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr)
        return nullptr;
    const double x = RandomNumber::Range(grid->fieldMinX, grid->fieldMaxX);
    const double y = RandomNumber::Range(grid->fieldMinY, grid->fieldMaxY);
    const double heading = RandomNumber::Angle();
    EnemyAircraft* started = nullptr;
    // The start can succeed while leaving no aircraft to return, so both results are checked
    // before settling.
    if (!StartEnemyAircraft(resourceIndex, x, y, heading, kStartAltitude, EnemyTargets::CurrentCarrier(), noFormation,
            &started)
        || started == nullptr)
        return nullptr;
    started->BeginSettling();
    return started;
}

// The entry count is capped at the roster's array size. The first failed start ends the whole
// wave, and later entries are skipped.
uint32_t EnemyAircraftList::StartWave(const GameLevel& level)
{
    uint32_t count = 0;
    const uint32_t entries = level.enemyAircraft.number < GameLevel::kAircraftEntries ? level.enemyAircraft.number
                                                                                       : GameLevel::kAircraftEntries;
    for (uint32_t entry = 0; entry < entries; ++entry) {
        const GameLevel::RosterEntry& roster = level.enemyAircraft.entries[entry];
        for (uint32_t aircraft = 0; aircraft < roster.count; ++aircraft) {
            if (StartAircraftAtRandomPoint(roster.index, false) == nullptr)
                return count;
            ++count;
        }
    }
    return count;
}

// The extra queue is consulted only when the limit leaves room. A start can still fail after an
// index has been taken from it.
bool EnemyAircraftList::StartExtraAircraft(GameLevel& level)
{
    if (ActiveCount() >= maximumAircraft)
        return false;
    uint32_t index = 0;
    if (!level.GetNextExtraEnemyAircraft(&index))
        return false;
    return StartAircraftAtRandomPoint(index, false) != nullptr;
}

// A limit of 0 or 1 is ignored. Only a value above 1 replaces the current limit.
void EnemyAircraftList::SetActiveLimit(uint32_t limit)
{
    if (limit > 1)
        maximumAircraft = limit;
}

// Every allocated slot is visited, not just the live ones. Each is marked Finished and unlinked
// without break-up manoeuvres, and then one update runs.
void EnemyAircraftList::RemoveAllAircraft()
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        EnemyAircraft* aircraft = GetObject(slot);
        aircraft->mode = EnemyAircraft::Finished;
        aircraft->LeaveFormationQuietly();
        aircraft->active = false;
    }
    UpdateAircraft();
}

void EnemyAircraftList::UpdateAircraft()
{
    Update();
    uint32_t hunters = 0;
    // Counting stops once it reaches kMostHunters. With four aircraft in TailChase or HeadOn,
    // `canHuntPlayer` becomes false for the next frame; with three, it stays true.
    for (const Node* node = Head(); node != nullptr && hunters < kMostHunters; node = node->Next()) {
        const int32_t behavior = node->element.behavior;
        if (behavior == EnemyAircraft::TailChase || behavior == EnemyAircraft::HeadOn)
            ++hunters;
    }
    EnemyAircraft::canHuntPlayer = hunters < kMostHunters;
}

// Scans every allocated slot, live or not, and clears any of the four formation links that point
// at `ended`.
void EnemyAircraftList::ForgetAircraft(const EnemyAircraft* ended)
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        EnemyAircraft* other = GetObject(slot);
        if (other == ended)
            continue;
        if (other->previousAircraft == ended)
            other->previousAircraft = nullptr;
        if (other->nextAircraft == ended)
            other->nextAircraft = nullptr;
        if (other->lastAircraft == ended)
            other->lastAircraft = nullptr;
        if (other->leadAircraft == ended)
            other->leadAircraft = nullptr;
    }
}

void EnemyAircraftList::DrawAircraft()
{
    if (!initialized)
        return;
    // Texturing and blending are turned on once here and left on. Three separate passes keep every
    // shadow below every glow, and every glow below every aircraft.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawShadow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}
