// How the ground library connects itself to the shell below it.
#pragma once

class DroneSourceFamily;

// Once, before start-up (the program's main): the ground unit store, its scenario load item, the pool's share of
// start-up, the engine drones (the map's placements are wired by play above).
void InstallGround();

// The ground units as the drone player reads them (registered at start-up).
[[nodiscard]] const DroneSourceFamily& GroundUnitDroneSource();
