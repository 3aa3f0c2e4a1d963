// What the game grants and takes when a collision pass finds a hit: the impact rule, the player's kill credit, the
// blast push, the plane's own damage and the ramming rule the enemy families share.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class PlayerAircraft;
class Projectile;

// The earliest game times at which each kind of contact may hurt the plane again; they live for the whole run.
struct ShipHitTimers {
    double enemyAircraft = 0.0;
    double enemyHelicopter = 0.0;
    double enemyRogue = 0.0;
    double airBoss = 0.0;
    double snakeBoss = 0.0;
    double tentacle = 0.0;
    double flak = 0.0;
    double airBarrier = 0.0;
};
extern ShipHitTimers shipHitTimers;

// Game-clock seconds, 0 at program start: the earliest time of the next rogue exclamation, and of the next message
// refusing a goody the plane cannot use.
extern double nextEnemyRogueOuchTime;
extern double nextUngrabbableGoodyTime;

// The player's current plane; null when there is none.
[[nodiscard]] PlayerAircraft* ControlledAircraft();

// The point I of the line through P along V nearest the centre C; answers |C - I|^2. A direction of zero length
// has no line: I is P and the answer is infinite, so no damage follows.
double ComputeImpact(double centreX, double centreY, double pointX, double pointY, double dirX, double dirY,
                     double* impactX, double* impactY);

// The impact rule's amount: (1 - sqrt(d^2 / reach^2)) x base, with I as ComputeImpact gives it. Callers apply it
// only when it is above 0.
double ImpactAmount(double centreX, double centreY, double reachSquared, double pointX, double pointY, double dirX,
                    double dirY, double base, double* impactX, double* impactY);

// The impact rule for a shot over a target centre and reach: the shot's position moving along its velocity, its
// damage times its charge factor as the base.
double ShotImpactAmount(const Projectile& shot, double centreX, double centreY, double reachSquared, double* impactX,
                        double* impactY);

// The same rule for a bursting bomb: a blast has no line of motion once the bomb has stopped, so a bomb without
// velocity strikes at its own position (d^2 = |C - P|^2) instead of dealing nothing.
double BlastAmount(double centreX, double centreY, double reachSquared, double pointX, double pointY, double dirX,
                   double dirY, double base, double* impactX, double* impactY);

// The square pre-test (|dx|, |dy| <= radius) and then the circle pre-test (dx^2 + dy^2 <= radiusSquared).
[[nodiscard]] bool WithinReach(double centreX, double centreY, double radius, double radiusSquared, double pointX,
                               double pointY);

// A kill's worth at the current level: level index x points per level + base points.
[[nodiscard]] uint32_t KillPoints(uint32_t basePoints, uint32_t pointsPerLevel);

// One more of a pilot statistic (the pilot's and every pilot's counter).
void CountStatistic(uint32_t statistic);

// Only the player's own shots earn: points to the score, the pop-up of the points when asked, the statistic
// (0 for none).
void CreditKill(ProjectileOwner owner, uint32_t points, double x, double y, bool popUp, uint32_t statistic);

// A destroyed boss pushes the controlled plane away: 400 within 100 units, 40000 / distance beyond, none from 800.
void BlastPush(double x, double y);

// The player's current plane takes damage (and the special powers hear of it).
void DamagePlayerAircraft(double amount, double x, double y, bool showImpact);

// A rogue's parachute was hit at (x, y): one of the eight exclamations, drawn at random, at most once a second.
void ShowRogueOuch(double x, double y);

// The carrier takes the damage of an enemy bomb.
void DamageCarrier(double amount, double x, double y);

// The controlled plane inside a flak burst at (x, y) for one step: it loses the step's share of the burst's damage
// rate every step, and shows the impact effect at most twice a second.
void ApplyFlakContact(double damageRate, double x, double y);

// The shared end of a ramming contact: the impact rule over (centre, reach) for the point moving along the
// direction, and when the amount is positive the plane's damage, its push and the family's timer set half a second
// on. True when the plane was hurt.
struct RamContact {
    double centreX = 0.0, centreY = 0.0, reachSquared = 0.0;
    double pointX = 0.0, pointY = 0.0, directionX = 0.0, directionY = 0.0;
    double contactDamage = 0.0;
    double pushStrength = 0.0, pushDirection = 0.0;
};
bool ApplyRam(const RamContact& contact, double* hitTimer);

// True while the family's timer has run out (now > timer).
[[nodiscard]] bool RamTimerOpen(double hitTimer);
