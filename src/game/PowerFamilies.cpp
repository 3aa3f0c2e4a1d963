// The special powers' steps in the frame, and the families the powers and the missiles reach: the enemy aircraft
// as targets and as units the mega bomb and mega ball strike, the controlled plane as the enemy missiles' target,
// and the freeze flags the time stop sets. Families that join later connect themselves the same way.
#include "game/PowerFamilies.h"

#include "game/DamageRules.h"
#include "game/FrameUpdate.h"
#include "game/PlayConnections.h"
#include "game/PlayerGoodies.h"
#include "game/PowerHooks.h"
#include "game/PowerUnits.h"
#include "game/GoodyPowers.h"

#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyAircraftList.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Tentacle.h"
#include "weapons/Turret.h"

namespace {

// Offers the enemy missiles the plane the player controls. It returns false when there is no plane
// list, no controlled plane, or the plane is not targetable, and the caller then gets no
// candidate. The candidate holds pointers into the plane's own active, targetable and position
// fields, so a missile that locks on follows the plane as it moves. testX and testY are a copy of
// this frame's position.
bool ControlledPlaneTarget(MissileTargetCandidate* candidate)
{
    const PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* plane = list != nullptr ? list->GetControlledAircraft() : nullptr;
    if (plane == nullptr || !plane->targetable)
        return false;
    candidate->active = &plane->active;
    candidate->acquireable = &plane->targetable;
    candidate->x = &plane->x;
    candidate->y = &plane->y;
    candidate->testX = plane->x;
    candidate->testY = plane->y;
    // The plane is offered as a point with no radius, while enemy aircraft are offered with their
    // bounding radius.
    candidate->radius = 0.0;
    return true;
}

// Hands each enemy aircraft that is both active and targetable to the targeting visitor, in the
// list's active order. Inactive or untargetable aircraft are filtered out here, so the visitor
// never sees them.
void EnemyAircraftTargets(void* context, MissileTargetVisitor visit)
{
    EnemyAircraftList& list = enemyAircraftList;
    // The next call takes no argument, so the list itself keeps the walk's position. A visitor
    // that started its own walk of this list would move that position.
    for (EnemyAircraft* aircraft = list.GetFirstActiveObject(); aircraft != nullptr;
         aircraft = list.GetNextActiveObject()) {
        if (!aircraft->active || !aircraft->isTargetable)
            continue;
        MissileTargetCandidate candidate;
        candidate.active = &aircraft->active;
        candidate.acquireable = &aircraft->isTargetable;
        candidate.x = &aircraft->x;
        candidate.y = &aircraft->y;
        candidate.testX = aircraft->x;
        candidate.testY = aircraft->y;
        candidate.radius = aircraft->boundingRadius;
        visit(context, candidate);
    }
}

// Unlike the missile walk, this hands on every aircraft in the active chain, whether targetable or
// not. Its slot is narrowed to 16 bits for the powers' visitor.
void EnemyAircraftUnits(void* context, SpecialUnitFamily::Visitor visit)
{
    EnemyAircraftList& list = enemyAircraftList;
    for (EnemyAircraft* aircraft = list.GetFirstActiveObject(); aircraft != nullptr;
         aircraft = list.GetNextActiveObject())
        visit(context, static_cast<uint16_t>(aircraft->slotIndex), &aircraft->active, &aircraft->x, &aircraft->y);
}

// The shared lookup for the damage, push and kill-point hooks below. It returns null while the
// list is not ready, and each hook then does nothing or answers false or zero.
EnemyAircraft* AircraftInSlot(uint16_t slot)
{
    return enemyAircraftList.IsReady() ? enemyAircraftList.GetObjectClamped(slot) : nullptr;
}

} // namespace

// Installs the powers' frame and start hooks, then connects the enemy aircraft to the missiles and
// the powers. Registration results are discarded. On a second call, PowerUnits::Register refuses
// the already-taken aircraft kind and each freeze flag is found already kept.
void RegisterPowerFamilies()
{
    specialPowerHooks.update = UpdateSpecialPowers;
    specialPowerHooks.draw = DrawSpecialPowerEffects;
    specialPowerHooks.clear = ClearSpecialPowerStates;
    // A collected goody starts its powers, and every hit on the plane renews the damage flash.
    powerHooks.startSpecialTimeStop = StartSpecialTimeStop;
    powerHooks.startSpecialMegaWeapon = StartSpecialMegaWeapon;
    powerHooks.startSpecialMegaBomb = StartSpecialMegaBomb;
    powerHooks.startSpecialMegaBall = StartSpecialMegaBall;
    powerHooks.startSpecialMegaEscort = StartSpecialMegaEscort;
    powerHooks.playerShipDamaged = PlayerShipDamaged;
    // A destroyed plane leaves its weapons' goodies behind.
    PlayConnections::plane.dropGoodies = EmitPlayerAircraftGoodies;

    // The enemy missiles reach the plane through this single function pointer, not through a
    // ranked registration like the aircraft below.
    MissileTargets::controlledPlane = ControlledPlaneTarget;
    (void)MissileTargets::Register(MissileTargetRank::enemyAircraft, EnemyAircraftTargets);

    // Each hook is filled in before Register copies the whole family into the registry. Later
    // changes to this local would not reach the copy.
    SpecialUnitFamily aircraft;
    aircraft.forEach = EnemyAircraftUnits;
    // A missing aircraft counts as not destroyed, so the powers see false.
    aircraft.damage = [](uint16_t slot, double amount, double x, double y) {
        EnemyAircraft* unit = AircraftInSlot(slot);
        return unit != nullptr && unit->DamageAircraft(amount, x, y);
    };
    aircraft.push = [](uint16_t slot, double strength, double heading) {
        if (EnemyAircraft* unit = AircraftInSlot(slot))
            unit->InitiateExtraPush(strength, heading);
    };
    // The kill's worth from the aircraft's own record, or 0 when the lookup finds no aircraft. For
    // example, score 100 with a per-level bonus of 20 at level index 3 gives 160.
    aircraft.killPoints = [](uint16_t slot) {
        const EnemyAircraft* unit = AircraftInSlot(slot);
        return unit != nullptr
            ? KillPoints(unit->Properties().destructionScore, unit->Properties().destructionScoreLevelBonus)
            : 0U;
    };
    // Kills made by the powers on aircraft are counted in the destroyed-aircraft statistic.
    aircraft.statistic = kEnemyAircraftDestroyedStatistic;
    (void)PowerUnits::Register(SpecialUnitKind::aircraft, aircraft);

    (void)PowerUnits::RegisterFreezeFlag(&EnemyAircraft::enemyUnitsFrozen);
    (void)PowerUnits::RegisterFreezeFlag(&Turret::enemyUnitsFrozen);
    (void)PowerUnits::RegisterFreezeFlag(&Tentacle::enemyUnitsFrozen);
}
