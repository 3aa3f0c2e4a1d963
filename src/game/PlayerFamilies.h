// The player's planes, the carrier, the goodies and the teleporters registered with play, with their hooks.
#pragma once

#include "game/LevelStageWorld.h"

void RegisterPlayerFamilies();

class Carrier;
class Goody;
class Teleporter;

// What the level's stages see of the carrier, with how near the warp point it must come to stand over it.
LevelStageWorld::CarrierView ViewOfCarrier(const Carrier& ship);

// The pickups' and the carrier's rows of the collision passes: shots on goodies and teleporters, the plane
// collecting goodies and entering teleporters, bombs bursting at the carrier. RegisterPlayerFamilies registers them
// too, with the carrier's pick-up of pushed goodies.
void RegisterPickupContacts();

// A hit of the player's shot on a goody: one hit off its count (its warning only while the level has shown none);
// destroyed, it counts in the statistics.
void DamageGoody(Goody* goody, double amount, double x, double y);
// A hit on a teleporter; destroyed, it counts in the statistics.
void DamageTeleporter(Teleporter* teleporter, double amount, double x, double y);
// The plane entered the teleporter: it is moved to the teleporter's destination, turned unless the teleporter keeps
// its heading, and the pilot's teleport statistic counts one.
void TeleportShip(Teleporter& teleporter, double planeX, double planeY);
