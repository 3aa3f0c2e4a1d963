// The collision passes of a simulation step: shots against their targets, the player's plane against what it can
// touch, and the goodies pushed onto the carrier.
#pragma once

// Once per step, after every family moved and registered in the grid: the three passes below, in this order, then
// each family's own collision step. Each pass hands every grid entry to the family registered under its flag
// (CombatFamilies); an entry of a flag nobody holds is passed over.
void CollisionDetection();

// Every live projectile, in slot order: the player's and the carrier's air shots against the entries of their own
// cell (the first flag of the shot order decides; the walk stops once the shot has left its flight state), and the
// bombs bursting this step against the entries of theirs, each bomb ended afterwards.
void CollisionDetectionShipProjectiles();

// The controlled plane against the entries of the cells its square covers: goodies and teleporters always, air
// barriers while the plane flies and the carrier cruises, the rest only while the plane is vulnerable.
void CollisionDetectionShip();

// Goodies that have reached the carrier are collected at the carrier's position.
void PickupDetectionGoodies();
