// The enemy shots' row of the ship pass.
#include "game/ShotContacts.h"

#include "game/DamageRules.h"

#include "effects/Collisions.h"
#include "player/PlayerAircraft.h"
#include "weapons/ProjectileList.h"

#include <cmath>
#include <numbers>

void EnemyShotContact(uint16_t slot, const CombatShip& ship)
{
    const ProjectileList* list = ProjectileList::projectileList;
    PlayerAircraft* plane = ControlledAircraft();
    // Also returns when there is no list or controlled plane, or when the slot is at or beyond the
    // list's object count.
    if (list == nullptr || plane == nullptr || slot >= list->ObjectCount())
        return;
    Projectile& shot = *list->GetProjectile(slot);
    // Skips shots that are inactive, spent, immune or the player's own, and shots whose kind is 4.
    if (!shot.active || shot.spent || shot.immune || shot.owner == ProjectileOwner::Player || shot.kind == 4)
        return;
    if (!WithinReach(ship.x, ship.y, ship.radius, ship.radiusSquared, shot.x, shot.y)
        || !plane->IsColliding(shot.x, shot.y))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ShotImpactAmount(shot, ship.x, ship.y, ship.radiusSquared, &impactX, &impactY);
    if (amount > 0.0) {
        DamagePlayerAircraft(amount, impactX, impactY, true);
        // The push is half the plane's speed along the shot's course. For example, a shot moving
        // at (0, −2) gives π/2 − atan2(−2, 0) = π, which points towards −y.
        plane->InitiateExtraPush(0.5 * ship.speed, std::numbers::pi / 2.0 - std::atan2(shot.velocityY, shot.velocityX));
    }
    shot.Terminate(false);
}

void RegisterShotContacts()
{
    // Only the ship entry is set. The shot entries stay as CombatFamily starts them.
    CombatFamily shots;
    shots.shipEntry = EnemyShotContact;
    (void)CombatFamilies::Register(Collisions::kEnemyProjectile, shots);
}
