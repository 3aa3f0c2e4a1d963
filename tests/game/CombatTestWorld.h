// Test helper: the families the collision passes test (enemy aircraft, the player's planes, goodies and
// teleporters) over their own test worlds, the combat rows registered, the overlays and statistics recorded.
#pragma once

#include "EnemiesTestWorld.h"
#include "PickupTestWorld.h"
#include "PlayerTestWorld.h"

#include "game/CombatFamilies.h"
#include "weapons/Projectile.h"

#include <string>
#include <vector>

namespace combattest {

// A pop-up of points or a message the overlays would have shown.
struct Shown {
    std::string text; // the number for a pop-up
    uint32_t type;
    double x, y;
};

// The three worlds of one test (enemies, then the player, then the pickups, each replacing the globals while it
// lives), a 0..4096 field on both axes, a pilot for the statistics, and every game row registered. The controlled
// plane flies at (2000, 2000) with a collision radius of 12. Record 1000 of each store: a fighter, the plane, a
// bullet (player weapons), plus goody and teleporter records a test adds before LoadPickups.
class CombatWorld {
public:
    CombatWorld();
    ~CombatWorld();
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    // Moves the plane and recomputes the cells its square covers.
    void PlacePlane(double x, double y);
    // A bullet of that owner at (x, y) moving with (vx, vy), its cell computed; null when none could start.
    Projectile* Shot(ProjectileOwner owner, double x, double y, double vx, double vy, double damage);
    // The same shot turned into a bomb bursting this step with that blast radius.
    Projectile* BurstingBomb(ProjectileOwner owner, double x, double y, double blastRadius, double damage);
    // An enemy aircraft of the fighter record at (x, y), heading 0, flying.
    EnemyAircraft* Aircraft(double x, double y);
    // The counter of a pilot statistic (the all-pilots twin).
    [[nodiscard]] uint32_t Statistic(uint32_t counter) const;
    [[nodiscard]] double Now() const;
    void SetNow(double time);
    // An entry in the grid.
    static void Register(double x, double y, double radius, uint16_t index, uint16_t flag);

    enemiestest::EnemiesTestWorld enemies;
    playertest::PlayerTestWorld player;
    pickuptest::PickupTestWorld pickups;
    PlayerAircraft* plane = nullptr;

    static inline std::vector<Shown> numbers;
    static inline std::vector<Shown> messages;
    static inline std::vector<double> shipDamage;
};

} // namespace combattest
