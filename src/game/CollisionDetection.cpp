// The collision passes of a simulation step.
#include "game/CollisionDetection.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"

#include "effects/Collisions.h"
#include "player/Carrier.h"
#include "player/GoodyList.h"
#include "player/PlayerAircraft.h"
#include "weapons/ProjectileList.h"

#include <span>

namespace {

// The order in which an air shot's entry is matched: the first flag the entry carries decides.
constexpr uint16_t kShotOrder[] = {
    Collisions::kEnemyAircraft, Collisions::kEnemyHelicopter, Collisions::kEnemyRogue, Collisions::kAirBoss,
    Collisions::kGoody,         Collisions::kTeleporter,      Collisions::kTentacle,   Collisions::kSnakeBoss,
    Collisions::kAirBarrier,    Collisions::kParachute,
};
// What a bursting bomb can reach: the player's the carrier (which shields the rest of its cell) and the ground
// targets, the enemy's only the carrier.
constexpr uint16_t kPlayerBombOrder[] = {Collisions::kCarrier, Collisions::kGroundUnit, Collisions::kGroundBoss};
constexpr uint16_t kEnemyBombOrder[] = {Collisions::kCarrier};
// The plane's order: pickups first, the barrier under its own conditions, then the rows that hurt the plane.
constexpr uint16_t kShipOrder[] = {
    Collisions::kGoody,        Collisions::kTeleporter,      Collisions::kAirBarrier, Collisions::kEnemyProjectile,
    Collisions::kFlakBurst,    Collisions::kEnemyAircraft,   Collisions::kEnemyHelicopter,
    Collisions::kEnemyRogue,   Collisions::kAirBoss,         Collisions::kSnakeBoss,  Collisions::kTentacle,
};

// The first flag of `order` that the entry carries, or 0.
uint16_t FirstFlag(uint16_t typeFlags, std::span<const uint16_t> order)
{
    for (const uint16_t flag : order) {
        if ((typeFlags & flag) != 0)
            return flag;
    }
    return 0;
}

void WalkShotCell(const Collisions& grid, Projectile& shot)
{
    const Collisions::CollisionCell& cell = grid.Cell(shot.cellX, shot.cellY);
    // Ending a shot does not change its state, so a shot goes on through the overlapping targets of its cell.
    for (const Collisions::CollisionEntry* entry = cell.first; entry != nullptr && shot.state == Projectile::kInFlight;
         entry = entry->next) {
        const CombatFamily* family = CombatFamilies::Find(FirstFlag(entry->typeFlags, kShotOrder));
        if (family != nullptr && family->shotEntry != nullptr)
            family->shotEntry(entry->objectIndex, shot);
    }
}

void WalkBombCell(const Collisions& grid, Projectile& bomb, std::span<const uint16_t> order)
{
    const Collisions::CollisionCell& cell = grid.Cell(bomb.cellX, bomb.cellY);
    for (const Collisions::CollisionEntry* entry = cell.first; entry != nullptr; entry = entry->next) {
        const CombatFamily* family = CombatFamilies::Find(FirstFlag(entry->typeFlags, order));
        if (family != nullptr && family->bombEntry != nullptr
            && family->bombEntry(entry->objectIndex, bomb, bomb.blastRadius))
            return;
    }
}

// A bomb that burst this step ends where it lies: crater or splash unless it struck something.
void EndBurstBomb(Projectile& bomb)
{
    if (!bomb.active || bomb.state == Projectile::kEnding)
        return;
    bomb.Terminate(false);
    bomb.active = false;
    bomb.state = Projectile::kEnded;
}

void TestProjectile(const Collisions& grid, Projectile& shot)
{
    if (!shot.active || shot.spent || shot.immune)
        return;
    const ProjectileOwner owner = shot.owner;
    if (shot.kind != 4) {
        if ((owner == ProjectileOwner::Player || owner == ProjectileOwner::Carrier)
            && shot.state == Projectile::kInFlight)
            WalkShotCell(grid, shot);
        return;
    }
    if (shot.state != Projectile::kLanded)
        return;
    if (owner == ProjectileOwner::Player)
        WalkBombCell(grid, shot, kPlayerBombOrder);
    else if (owner == ProjectileOwner::EnemyFlier)
        WalkBombCell(grid, shot, kEnemyBombOrder);
    // The carrier's and the ground's bombs strike nothing, but they end too rather than lie in the pool for good.
    EndBurstBomb(shot);
}

// The plane as the rows see it, taken once: every row of the pass measures from where the plane was at its start.
CombatShip ShipView(const PlayerAircraft& plane)
{
    CombatShip ship;
    ship.x = plane.x;
    ship.y = plane.y;
    ship.velocityX = plane.velocityX;
    ship.velocityY = plane.velocityY;
    ship.radius = plane.collisionRadius;
    ship.radiusSquared = plane.collisionRadiusSquared;
    ship.speed = plane.speed;
    ship.vulnerable = !plane.invincible && !plane.automaticControl
        && (plane.maneuver == PlayerAircraft::kNoManeuver || plane.maneuver == PlayerAircraft::kStrafing)
        && plane.active && plane.mode == PlayerAircraft::kFlying;
    return ship;
}

// Barriers stop the plane only while it flies on its own and the carrier is not flying it off or onto its deck.
bool BarriersHold(const PlayerAircraft& plane)
{
    const Carrier* carrier = Carrier::carrier;
    const bool carrierCruising = carrier == nullptr || !carrier->active || carrier->runState == Carrier::kNoRun;
    return !plane.lost && plane.mode != PlayerAircraft::kCrashed && plane.mode != PlayerAircraft::kFalling
        && carrierCruising;
}

} // namespace

void CollisionDetection()
{
    CollisionDetectionShipProjectiles();
    CollisionDetectionShip();
    PickupDetectionGoodies();
}

void CollisionDetectionShipProjectiles()
{
    const ProjectileList* list = ProjectileList::projectileList;
    const Collisions* grid = Collisions::collisions;
    if (list == nullptr || grid == nullptr)
        return;
    // The count is read again after every projectile: a hit may start new ones.
    for (uint16_t slot = 0; slot < list->ObjectCount(); ++slot) {
        Projectile* shot = list->GetProjectile(slot);
        if (shot != nullptr)
            TestProjectile(*grid, *shot);
    }
}

void CollisionDetectionShip()
{
    const PlayerAircraft* plane = ControlledAircraft();
    const Collisions* grid = Collisions::collisions;
    if (plane == nullptr || grid == nullptr || plane->automaticControl)
        return;
    const CombatShip ship = ShipView(*plane);
    const uint16_t firstColumn = plane->gridCells[0];
    const uint16_t firstRow = plane->gridCells[1];
    const uint16_t lastColumn = plane->gridCells[2];
    const uint16_t lastRow = plane->gridCells[3];
    // A span across the grid's folding point is empty (its last cell lies below its first).
    for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
        for (uint32_t row = firstRow; row <= lastRow; ++row) {
            const Collisions::CollisionCell& cell = grid->Cell(static_cast<uint16_t>(column), static_cast<uint16_t>(row));
            for (const Collisions::CollisionEntry* entry = cell.first; entry != nullptr; entry = entry->next) {
                const uint16_t flag = FirstFlag(entry->typeFlags, kShipOrder);
                if (flag == Collisions::kAirBarrier && !BarriersHold(*plane))
                    continue;
                const bool hurts = flag != Collisions::kGoody && flag != Collisions::kTeleporter
                    && flag != Collisions::kAirBarrier;
                if (hurts && !ship.vulnerable)
                    continue;
                const CombatFamily* family = CombatFamilies::Find(flag);
                if (family != nullptr && family->shipEntry != nullptr)
                    family->shipEntry(entry->objectIndex, ship);
            }
        }
    }
}

void PickupDetectionGoodies()
{
    if (GoodyList::goodyList != nullptr)
        GoodyList::goodyList->CollectArrivedGoodies();
}
