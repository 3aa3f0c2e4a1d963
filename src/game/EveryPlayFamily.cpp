// Every family of play, joined in the order they need.
#include "game/EveryPlayFamily.h"

#include "game/AirBarrierFamilies.h"
#include "game/AirBossFamilies.h"
#include "game/CoreFamilies.h"
#include "game/DoodadFamilies.h"
#include "game/EnemyFamilies.h"
#include "game/GroundBossFamilies.h"
#include "game/GroundFamilies.h"
#include "game/HelicopterFamilies.h"
#include "game/HudFamilies.h"
#include "game/PlayFamilies.h"
#include "game/PlayerFamilies.h"
#include "game/PowerFamilies.h"
#include "game/RogueFamilies.h"
#include "game/SnakeBossFamilies.h"
#include "game/WarpNexusFamilies.h"

#include "shell/ScenarioConnections.h"

void RegisterEveryPlayFamily()
{
    RegisterCoreFamilies();
    RegisterPlayerFamilies();
    RegisterEnemyFamilies();
    RegisterGroundFamilies();
    RegisterHudFamilies();
    RegisterPowerFamilies();
    RegisterDoodadFamilies();
    RegisterWarpNexusFamilies();
    // Rogues, helicopters and bosses chain the carrier's target hooks and the stage machine's boss start after the
    // enemy aircraft's.
    RegisterRogueFamilies();
    RegisterAirBarrierFamilies();
    // The ground bosses before the snake bosses: the snakes' tentacle row hands on the tentacle numbers it does not
    // own to the row registered before it.
    RegisterGroundBossFamilies();
    RegisterSnakeBossFamilies();
    RegisterAirBossFamilies();
    RegisterHelicopterFamilies();
    // A game that ended leaves its objects in the pools; a scenario freed under them takes them along.
    ScenarioConnections::ConnectPlayObjectRemoval(PlayFamilies::RemoveAllObjects);
}
