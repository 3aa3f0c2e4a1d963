// How a family joins the collision passes: under its grid flag it registers what a shot, a bursting bomb and the
// player's plane do to one of its objects.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>
#include <span>

class Projectile;

// The player's current plane as the ship pass sees it; the pass reads it once, at its start.
struct CombatShip {
    double x = 0.0, y = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    double radius = 0.0, radiusSquared = 0.0;
    // The speed figure its mode sets; ramming pushes scale with it.
    double speed = 0.0;
    // Not invincible, not under automatic control, no loop or roll, active and flying.
    bool vulnerable = false;
};

// The passes own the walk over the grid, the order of the flags and the stopping rules; a family's hooks own its
// conditions, pre-tests, exact test and damage rule. Every hook may be null (the family is passed over there).
struct CombatFamily {
    // A flying air shot of the player or the carrier met the entry: the family's conditions, the square and circle
    // pre-tests, its exact test, the impact amount and its damage rule; the hook ends the shot as its row says.
    void (*shotEntry)(uint16_t objectIndex, Projectile& shot) = nullptr;
    // A bomb bursting in the entry's cell (the player's against ground targets, the enemy's against the carrier),
    // `blastRadius` its blast radius. True stops the walk over the cell's remaining entries.
    bool (*bombEntry)(uint16_t objectIndex, Projectile& bomb, double blastRadius) = nullptr;
    // The player's plane over the entry (goodies, teleporters, barriers, and ramming while it is vulnerable: the pass
    // checks `vulnerable` before it calls the enemy families).
    void (*shipEntry)(uint16_t objectIndex, const CombatShip& ship) = nullptr;
};

// Static registry keyed by the single-bit flag of Collisions::UnitType; main thread only.
class CombatFamilies {
public:
    CombatFamilies() = delete;

    // False for a flag that is not one bit, or one already taken (the first stays).
    static bool Register(uint16_t flag, const CombatFamily& family);
    static void Unregister(uint16_t flag);
    static void Clear();
    // Null when no family holds the flag.
    [[nodiscard]] static const CombatFamily* Find(uint16_t flag);

    // The list the connection check walks: one slot per unit-type flag, taken once a family holds it.
    [[nodiscard]] static std::span<const HookSlot> HookList();

private:
    static CombatFamily families[16];
    static bool taken[16];
};
