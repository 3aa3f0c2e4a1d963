// The air barriers in play: the frame's targets and update, the draw place, the live count, the map's placements,
// and what a shot and the player's plane meet at a barrier.
#include "game/AirBarrierFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"

#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"
#include "map/MapFamilyConnections.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/UserStatistic.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponsServices.h"
#include "weapons/MissileTargeting.h"

#include <algorithm>
#include <cmath>

namespace {

void UpdateBarriers()
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    // The whole pool is updated against the player's current position and velocity, read once here
    // for the frame.
    airBarrierList.UpdateAirBarriers(player.x, player.y, player.velocityX, player.velocityY);
}

void DrawBarriers(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    // Any other place or pass draws nothing.
    if (place == PlayDrawPlace::airBarriers && pass == PlayDrawPass::Body)
        airBarrierList.DrawAirBarriers();
}

// An entry's object index names a pool slot; one beyond the pool reads as its last slot.
AirBarrier* BarrierInSlot(uint16_t objectIndex)
{
    return airBarrierList.GetObjectClamped(objectIndex);
}

// Only a standing barrier whose record makes it solid stops shots and the plane.
bool Solid(const AirBarrier* barrier)
{
    // A null slot gives false, so callers can test the clamped lookup directly.
    return barrier != nullptr && barrier->active && barrier->IsLiveMode() && barrier->properties.collides == 1;
}

// The placement's own position and angle; the turrets engage wherever the player is until play begins.
void PlaceBarrier(AirBarrier* barrier, double x, double y, double angle)
{
    // The barrier stores the placement narrowed to float.
    barrier->pivotX = static_cast<float>(x);
    barrier->pivotY = static_cast<float>(y);
    barrier->wallAngle = static_cast<float>(angle);
    barrier->ignoreActivationRange = true;
}

void ConnectMapPlacements()
{
    MapFamilyConnections::AirBarrierFamily& family = MapFamilyConnections::airBarriers;
    family.start = [](uint32_t resourceID, double x, double y, double angle, AirBarrier** barrier) {
        // The list starts a barrier from the resource ID and placement and hands it back through
        // the out-pointer; its result is returned unchanged.
        return airBarrierList.StartAirBarrierWithResourceID(resourceID, x, y, angle, barrier);
    };
    family.place = PlaceBarrier;
    family.boundingRadius = [](const AirBarrier* barrier) { return barrier->boundingRadius; };
    family.stop = AirBarrierList::StopAirBarrier;
    family.updatePool = [] { airBarrierList.Update(); };
    family.length = [](const AirBarrier* barrier) { return barrier->length; };
    family.update = [](AirBarrier* barrier, double targetX, double targetY) {
        // The target is written as the barrier's player position before Update, so Update sees the
        // point the map passes.
        barrier->playerX = static_cast<float>(targetX);
        barrier->playerY = static_cast<float>(targetY);
        barrier->Update();
    };
    family.draw = [](AirBarrier* barrier) { barrier->Draw(); };
    family.addResourceListInfo = [](uint32_t level, uint32_t resourceID) {
        // Without a manager the resource list entry is dropped.
        if (AirBarrierManager::airBarrierManager != nullptr)
            AirBarrierManager::airBarrierManager->AddResourceListInfo(level, resourceID);
    };
}

// Standing barriers on the radar.
void AirBarrierMarks(MapMarks& marks)
{
    for (auto* node = airBarrierList.Head(); node != nullptr; node = node->Next()) {
        const AirBarrier& barrier = node->element;
        // Only Normal and Damaged barriers are marked, at their anchor rather than their pivot.
        if (barrier.active && (barrier.mode == AirBarrier::Normal || barrier.mode == AirBarrier::Damaged))
            marks.Point(MapMarks::kBarrierIcon, barrier.anchorX, barrier.anchorY);
    }
}

// Homing missiles find a targetable barrier at its pivot and then follow its anchor, sized by its target radius.
void AirBarrierTargets(void* context, MissileTargetVisitor visit)
{
    for (auto* node = airBarrierList.Head(); node != nullptr; node = node->Next()) {
        AirBarrier& barrier = node->element;
        if (!barrier.active || !barrier.isTargetable)
            continue;
        MissileTargetCandidate candidate;
        // The candidate points at the barrier's own flags and anchor, so a locking missile reads
        // their current values; the pivot is copied once for the finding test.
        candidate.active = &barrier.active;
        candidate.acquireable = &barrier.isTargetable;
        candidate.x = &barrier.anchorX;
        candidate.y = &barrier.anchorY;
        candidate.testX = barrier.pivotX;
        candidate.testY = barrier.pivotY;
        candidate.radius = barrier.targetRadius;
        visit(context, candidate);
    }
}

} // namespace

void DamageAirBarrier(AirBarrier* barrier, double amount, double x, double y, ProjectileOwner owner)
{
    // Points and statistics follow only when the barrier's own damage step returns true; a null
    // barrier or one that survives ends here.
    if (barrier == nullptr || !barrier->DamageAirBarrier(amount, x, y))
        return;
    // KillPoints combines the record's base score with its per-level score.
    const uint32_t points
        = KillPoints(barrier->properties.destructionScore, barrier->properties.destructionScorePerLevel);
    CreditKill(owner, points, x, y, true, kAirBarriersDestroyedStatistic);
}

void AirBarrierShotEntry(uint16_t objectIndex, Projectile& shot)
{
    AirBarrier* barrier = BarrierInSlot(objectIndex);
    // The cheap reach test against the bounding circle runs before the exact part test.
    if (!Solid(barrier)
        || !WithinReach(barrier->centerX, barrier->centerY, barrier->boundingRadius, barrier->boundingRadiusSq,
            shot.x, shot.y))
        return;
    double hitX = 0.0;
    double hitY = 0.0;
    double hitRadiusSq = 0.0;
    bool counts = false;
    // IsColliding reports the struck point, its radius squared and whether that part takes damage;
    // on a miss the shot keeps flying.
    if (!barrier->IsColliding(shot.x, shot.y, &hitX, &hitY, &hitRadiusSq, &counts))
        return;
    double amount = 0.0;
    if (counts) {
        double impactX = 0.0;
        double impactY = 0.0;
        // Never below 0: a shot passing outside the struck part's reach must not heal the barrier.
        amount = std::max(0.0, ShotImpactAmount(shot, hitX, hitY, hitRadiusSq, &impactX, &impactY));
    }
    // Every hit shows its impact, even one on a part that takes no damage.
    DamageAirBarrier(barrier, amount, shot.x, shot.y, shot.owner);
    // Any registered hit ends the shot, whether or not it did damage.
    shot.Terminate(true);
}

void AirBarrierShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    AirBarrier* barrier = BarrierInSlot(objectIndex);
    PlayerAircraftList* planes = PlayerAircraftList::playerAircraftList;
    // With no aircraft list or no controlled aircraft there is no plane to move or push, and
    // nothing happens.
    PlayerAircraft* plane = planes != nullptr ? planes->GetControlledAircraft() : nullptr;
    if (!Solid(barrier) || plane == nullptr)
        return;
    const double reach = barrier->boundingRadius + ship.radius;
    // A box test on each axis: with boundingRadius 40 and ship radius 8 the reach is 48, so a ship
    // 50 away in x is skipped.
    if (!(std::fabs(barrier->centerX - ship.x) <= reach && std::fabs(barrier->centerY - ship.y) <= reach))
        return;
    double contactX = 0.0;
    double contactY = 0.0;
    double normal = 0.0;
    if (!barrier->IsShipColliding(ship.x, ship.y, ship.radius, &contactX, &contactY, &normal))
        return;
    // The plane is put at the reported contact point on every frame of contact, whether or not the
    // timer is open.
    plane->x = contactX;
    plane->y = contactY;
    // Damage is dealt at most once per 0.5 s; the timer is re-armed even when the ship is not
    // vulnerable, so an invulnerable pass still uses up the window.
    if (RamTimerOpen(shipHitTimers.airBarrier)) {
        if (ship.vulnerable)
            DamagePlayerAircraft(barrier->shipContactDamage, contactX, contactY, true);
        shipHitTimers.airBarrier = weaponsservices::Now() + 0.5;
    }
    // The push and the impact explosion are not gated by the timer, so they repeat on every frame
    // of contact.
    if (barrier->shipPushFlag) {
        plane->InitiateExtraPush(barrier->shipPushStrength, normal);
        barrier->StartImpactExplosion(contactX, contactY);
    }
}

void RegisterAirBarrierFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&AirBarrier::enemyUnitsFrozen);
    (void)MissileTargets::Register(MissileTargetRank::airBarriers, AirBarrierTargets);
    PlayFamily barriers;
    barriers.id = PlayFamilyId::airBarriers;
    barriers.emptyPool = [] { airBarrierList.RemoveAllAirBarriers(); };
    // removeAll is the same empty-the-pool action.
    barriers.removeAll = barriers.emptyPool;
    barriers.startLevel = [] { airBarrierList.ClearActivationOverrides(); };
    barriers.update = UpdateBarriers;
    barriers.draw = DrawBarriers;
    barriers.count = [] { return static_cast<uint32_t>(airBarrierList.ActiveCount()); };
    barriers.marks = AirBarrierMarks;
    (void)PlayFamilies::Register(barriers);

    CombatFamily body;
    body.shotEntry = AirBarrierShotEntry;
    body.shipEntry = AirBarrierShipEntry;
    (void)CombatFamilies::Register(Collisions::kAirBarrier, body);

    // The map's placement hooks are connected last, after the play and collision registrations.
    ConnectMapPlacements();
}
