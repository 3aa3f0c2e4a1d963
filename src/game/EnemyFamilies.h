// The enemy aircraft registered with play, and the targets the enemies and the carrier's turrets see.
#pragma once

void RegisterEnemyFamilies();

class EnemyAircraft;
class Projectile;

// The enemy aircraft's rows of the collision passes: the player's and the carrier's shots, and the plane ramming an
// aircraft. RegisterEnemyFamilies registers them too.
void RegisterEnemyAircraftContacts();

// A hit of `shot` on the aircraft: the aircraft takes the amount at (x, y). Destroyed by the player's shot, the kill
// earns its points (no pop-up) and the statistic; destroyed by anyone in a survival game, a new aircraft of the same
// record starts at a random point of the field. Not destroyed, it is knocked along the shot's course.
void DamageEnemyAircraft(EnemyAircraft* aircraft, double amount, double x, double y, Projectile* shot);
