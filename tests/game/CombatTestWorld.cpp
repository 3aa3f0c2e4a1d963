// Test helper: the collision passes' families of one test.
#include "CombatTestWorld.h"

#include "game/DamageRules.h"
#include "game/EnemyFamilies.h"
#include "game/GoodyPickup.h"
#include "game/PlayConnections.h"
#include "game/PlayerFamilies.h"
#include "game/PowerHooks.h"
#include "game/ShotContacts.h"

#include "effects/Collisions.h"
#include "foundation/VideoTimer.h"
#include "player/PickupConnections.h"
#include "shell/UserInfo.h"

#include <gtest/gtest.h>

namespace combattest {

CombatWorld::CombatWorld()
{
    enemies.AddAircraft(1000, enemiestest::Fighter());
    enemies.Load();
    EXPECT_TRUE(player.AddPlane(1000, playertest::PlaneRecord()));
    player.Load();
    // The aircraft started here is made the controlled one, and plane is then read back from the
    // pool, so it points at the pool's controlled aircraft.
    EXPECT_TRUE(player.pool.StartPlayerAircraft(0, 0, 2000.0, 2000.0, 0.0, 32.0, &plane));
    EXPECT_TRUE(player.pool.SetControlledAircraftIndex(0));
    plane = player.pool.GetControlledAircraft();
    EXPECT_NE(plane, nullptr);
    if (plane != nullptr) {
        plane->SetMode(PlayerAircraft::kFlying);
        // The radius and its square (12 and 144) are set together, so any use of either sees the
        // same size.
        plane->collisionRadius = 12.0F;
        plane->collisionRadiusSquared = 144.0F;
        plane->speed = 200.0F;
        // PlacePlane recomputes the grid cells from the radius just set.
        PlacePlane(2000.0, 2000.0);
    }

    UserInfo* users = UserInfo::userInfo;
    EXPECT_TRUE(users->Initialize());
    uint32_t pilot = 0;
    // The pilot made current here is the one whose counters Statistic reads.
    EXPECT_TRUE(users->AddUserInformation("Ace", 0, &pilot));
    EXPECT_TRUE(users->SetCurrentUserIndex(pilot));

    // These are static and shared by every CombatWorld, so each new world starts them empty.
    shipHitTimers = ShipHitTimers{};
    nextUngrabbableGoodyTime = 0.0;
    nextEnemyRogueOuchTime = 0.0;
    numbers.clear();
    messages.clear();
    shipDamage.clear();
    // The hooks capture nothing and write into the static vectors; every number is recorded with
    // type 1.
    PlayConnections::overlays.showNumber = [](double x, double y, uint32_t number) {
        numbers.push_back({std::to_string(number), 1, x, y});
    };
    PlayConnections::overlays.showMessage = [](const char* text, uint32_t type, double x, double y, double, bool,
                                               bool) { messages.push_back({text, type, x, y}); };
    powerHooks.playerShipDamaged = [](double damage) { shipDamage.push_back(damage); };
    // Families are cleared first, so only these three sets of real contacts are registered.
    CombatFamilies::Clear();
    RegisterEnemyAircraftContacts();
    RegisterPickupContacts();
    RegisterShotContacts();
}

CombatWorld::~CombatWorld()
{
    // Resetting the hooks and families keeps later tests from calling lambdas that write into this
    // test's vectors.
    CombatFamilies::Clear();
    PlayConnections::overlays = PlayOverlayHooks{};
    powerHooks = PowerHooks{};
    PickupConnections::pickUpGoody = nullptr;
}

void CombatWorld::PlacePlane(double x, double y)
{
    plane->x = x;
    plane->y = y;
    const Collisions& grid = *Collisions::collisions;
    // gridCells holds the first column, first row, last column and last row of the square of side
    // 2 * radius around the plane.
    plane->gridCells[0] = grid.ColumnOf(x - plane->collisionRadius);
    plane->gridCells[1] = grid.RowOf(y - plane->collisionRadius);
    plane->gridCells[2] = grid.ColumnOf(x + plane->collisionRadius);
    plane->gridCells[3] = grid.RowOf(y + plane->collisionRadius);
}

Projectile* CombatWorld::Shot(ProjectileOwner owner, double x, double y, double vx, double vy, double damage)
{
    Projectile* shot = nullptr;
    // Null when the list cannot start another projectile; otherwise its position, velocity and
    // damage are overwritten below.
    if (!player.weapons.list.StartProjectile(0, x, y, 0.0, 32.0, damage, 0.0, 0.0, &shot, owner, false, 1.0))
        return nullptr;
    shot->x = x;
    shot->y = y;
    shot->velocityX = vx;
    shot->velocityY = vy;
    shot->damage = damage;
    // The shot's cell comes from the global field, the same one Register fills, so a pass finds
    // the shot's entries.
    shot->cellX = Collisions::collisions->ColumnOf(x);
    shot->cellY = Collisions::collisions->RowOf(y);
    return shot;
}

Projectile* CombatWorld::BurstingBomb(ProjectileOwner owner, double x, double y, double blastRadius, double damage)
{
    // Zero velocity makes the blast strike at the bomb's own position.
    Projectile* bomb = Shot(owner, x, y, 0.0, 0.0, damage);
    if (bomb != nullptr) {
        bomb->kind = 4;
        // kLanded marks the bomb as bursting in this step's pass.
        bomb->state = Projectile::kLanded;
        bomb->blastRadius = blastRadius;
    }
    return bomb;
}

EnemyAircraft* CombatWorld::Aircraft(double x, double y)
{
    return enemies.Start(0, x, y);
}

uint32_t CombatWorld::Statistic(uint32_t counter) const
{
    // Counters are numbered from 1 and stored from index 0, so the counter must be at least 1.
    return UserInfo::userInfo->GetGeneralPreferences().counters[counter - 1];
}

double CombatWorld::Now() const
{
    // Now and SetNow read and write the shared video timer's game time.
    return VideoTimer::videoTimer->gameTime;
}

void CombatWorld::SetNow(double time)
{
    VideoTimer::videoTimer->gameTime = time;
}

void CombatWorld::Register(double x, double y, double radius, uint16_t index, uint16_t flag)
{
    // Static because it uses no member: it goes straight into the global field.
    Collisions::collisions->AddLargeUnit(x, y, radius, index, flag);
}

} // namespace combattest
