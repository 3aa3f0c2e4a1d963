// The player's planes, the carrier, the goodies and the teleporters registered with play, and their hooks.
#include "game/PlayerFamilies.h"

#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "player/AircraftProgressionManager.h"
#include "player/Carrier.h"
#include "player/CarrierManager.h"
#include "player/GoodyList.h"
#include "player/PickupConnections.h"
#include "player/PlayerAircraftList.h"
#include "player/TeleporterList.h"
#include "shell/GameControl.h"

namespace {

PlayerAircraft* ControlledPlane()
{
    PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
    return list != nullptr ? list->GetControlledAircraft() : nullptr;
}

bool PlaneState(PlayPlaneState* state)
{
    const PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr || !plane->active)
        return false;
    state->x = plane->x;
    state->y = plane->y;
    state->belowBaseAltitude = plane->height < plane->baseHeight;
    state->fuel = plane->fuel;
    state->maximumFuel = plane->maximumFuel;
    state->refuelRate = plane->refuelRate;
    state->health = plane->shield;
    state->maximumHealth = plane->maximumShield;
    state->lost = plane->lost;
    state->planesAvailable = PlayerAircraftList::playerAircraftList->GetAvailableAircraft();
    return true;
}

// Any turn or manoeuvre of the pilot aborts the carrier's automatic take-off or landing run first.
void AttemptManeuver()
{
    if (carrier.active)
        carrier.PlayerAttemptingManeuver();
}

void CommandPlane(const InputCommands& commands)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->FirePrimaryWeapon(commands.firePrimary);
    plane->FireSecondaryWeapon(commands.fireSecondary);
    plane->FireTertiaryWeapon(commands.fireTertiary);
    plane->ActivateAfterburner(commands.thrust);
    if (commands.turn != 0.0)
        AttemptManeuver();
    plane->TurnAircraft(commands.turn);
    if (commands.strafe) {
        AttemptManeuver();
        plane->SetStrafing();
    } else if (commands.roll && commands.turn != 0.0) {
        AttemptManeuver();
        plane->StartRollManeuver(commands.turn < 0.0);
    } else if (commands.loop) {
        AttemptManeuver();
        plane->StartLoopManeuver();
    }
    if (commands.aerobrake) {
        AttemptManeuver();
        plane->StartAerobrakeManeuver();
    }
}

double Clamp(double value, double low, double high)
{
    return value < low ? low : (value > high ? high : value);
}

void KeepInsideMap(const ViewLimits& limits)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kPi = 3.141592653589793;
    if (plane->x < limits.edgeAvoidanceMinimumMapShipX)
        plane->StartSpecialLoopManeuver(-kHalfPi);
    else if (plane->x > limits.edgeAvoidanceMaximumMapShipX)
        plane->StartSpecialLoopManeuver(kHalfPi);
    if (plane->y < limits.edgeAvoidanceMinimumMapShipY)
        plane->StartSpecialLoopManeuver(kPi);
    else if (plane->y > limits.edgeAvoidanceMaximumMapShipY)
        plane->StartSpecialLoopManeuver(0.0);
    plane->x = Clamp(plane->x, limits.minimumMapShipX, limits.maximumMapShipX);
    plane->y = Clamp(plane->y, limits.minimumMapShipY, limits.maximumMapShipY);
}

void PlaceForLevel(double x, double y)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->x = x;
    plane->y = y;
    plane->fuel = plane->maximumFuel;
    plane->UpdateFuelAndShield();
}

void SetFuelAndShield(double fuel, double shield)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->fuel = static_cast<float>(fuel);
    plane->shield = static_cast<float>(shield);
    plane->UpdateFuelAndShield();
}

void SetCarrier(double x, double y, double distance)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->carrierX = static_cast<float>(x);
    plane->carrierY = static_cast<float>(y);
    plane->carrierDistance = static_cast<float>(distance);
}

// The cheat keys grant as a goody would, with no goody behind the grant.
void UpgradeWeapons()
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    (void)plane->UpgradePrimaryWeapon(PlayerAircraft::kNone);
    (void)plane->UpgradeSecondaryWeapon(PlayerAircraft::kNone);
    (void)plane->UpgradeTertiaryWeapon(PlayerAircraft::kNone);
}

bool TakeGoodiesToDrop()
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr || !plane->dropGoodies)
        return false;
    plane->dropGoodies = false;
    return true;
}

AircraftProgressionManager* Ladder()
{
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    return ladder != nullptr && ladder->IsInitialized() ? ladder : nullptr;
}

void ConnectPlaneHooks()
{
    PlayConnections::plane.state = PlaneState;
    PlayConnections::plane.command = CommandPlane;
    PlayConnections::plane.keepInsideMap = KeepInsideMap;
    PlayConnections::plane.placeForLevel = PlaceForLevel;
    PlayConnections::plane.setCarrier = SetCarrier;
    PlayConnections::plane.setFuelAndHealth = SetFuelAndShield;
    PlayConnections::plane.upgradeWeapons = UpgradeWeapons;
    PlayConnections::plane.machineGunMode = [] {
        if (PlayerAircraft* plane = ControlledPlane())
            (void)plane->UpgradeMachineGunMode(PlayerAircraft::kNone);
    };
    PlayConnections::plane.powerChargeMode = [] {
        if (PlayerAircraft* plane = ControlledPlane())
            (void)plane->UpgradePowerChargeMode(PlayerAircraft::kNone);
    };
    PlayConnections::plane.takeGoodiesToDrop = TakeGoodiesToDrop;
    PlayConnections::plane.updateProgression = [] {
        if (AircraftProgressionManager* ladder = Ladder())
            ladder->UpdateCurrentAircraft();
    };
    PlayConnections::plane.countPlanes = [] { PlayerAircraftList::playerAircraftList->CountAircraft(); };
    PlayConnections::plane.canBuyPlane = [] {
        const AircraftProgressionManager* ladder = Ladder();
        return ladder != nullptr && ladder->CanBuyAuthorizedPlane();
    };
    PlayConnections::plane.buyBestPlane = [] {
        AircraftProgressionManager* ladder = Ladder();
        return ladder != nullptr && ladder->AutomaticallyBuyBestPlane();
    };
}

// A new game's planes from the ladder: the due planes started, the first one controlled.
void StartPlayerPlanes()
{
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    if (ladder != nullptr && ladder->IsInitialized())
        ladder->InitializeStartingAircraft();
}

void UpdatePlayerPlanes()
{
    PlayerAircraftList& list = playerAircraftList;
    for (PlayerAircraft* plane = list.GetFirstActiveObject(); plane != nullptr; plane = list.GetNextActiveObject())
        plane->Update();
}

void DrawPlayerPlanes(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    PlayerAircraftList& list = playerAircraftList;
    for (PlayerAircraft* plane = list.GetFirstActiveObject(); plane != nullptr; plane = list.GetNextActiveObject()) {
        if (plane->lost)
            continue;
        if (pass == PlayDrawPass::Shadow)
            plane->DrawShadow();
        else if (pass == PlayDrawPass::Glow)
            plane->DrawGlow();
        else
            plane->Draw();
    }
}

// The carrier the level start placed, with its record and images from the store.
void StartLevelCarrier()
{
    if (!carrierStart.requested || CarrierManager::carrierManager == nullptr)
        return;
    const CarrierManager& manager = *CarrierManager::carrierManager;
    const CarrierPropertiesResource* record = manager.GetRecord(carrierStart.recordIndex);
    if (record == nullptr)
        return;
    const uint32_t level = GameControl::gameControl != nullptr && GameControl::gameControl->currentLevel > 0
        ? static_cast<uint32_t>(GameControl::gameControl->currentLevel)
        : 0;
    (void)carrier.StartCarrier(record, manager.GetResolved(carrierStart.recordIndex), carrierStart.x, carrierStart.y,
                               carrierStart.heading, level);
}

bool CarrierView(LevelStageWorld::CarrierView* view)
{
    view->active = carrier.active;
    view->x = carrier.x;
    view->y = carrier.y;
    view->radius = carrier.boundingRadius;
    view->state = carrier.runState;
    view->courseSet = carrier.escortActive;
    view->courseTargetX = carrier.escortTargetX;
    view->courseTargetY = carrier.escortTargetY;
    return true;
}

void StartLevelTeleporters()
{
    const GameLevel& level = GameControl::gameControl->gameLevel;
    uint32_t ids[GameLevelPropertiesResource::kTeleporterSlots] = {};
    uint32_t counts[GameLevelPropertiesResource::kTeleporterSlots] = {};
    const uint32_t kinds = level.teleporters.number < GameLevelPropertiesResource::kTeleporterSlots
        ? level.teleporters.number
        : GameLevelPropertiesResource::kTeleporterSlots;
    for (uint32_t kind = 0; kind < kinds; ++kind) {
        ids[kind] = level.teleporters.entries[kind].id;
        counts[kind] = level.teleporters.entries[kind].count;
    }
    teleporterList.StartLevelTeleporters(ids, counts, kinds);
}

template <typename Pool>
void DrawPickups(const Pool& pool, PlayDrawPass pass)
{
    if (pass == PlayDrawPass::Shadow)
        pool.DrawShadows();
    else if (pass == PlayDrawPass::Glow)
        pool.DrawGlows();
    else
        pool.DrawObjects();
}

void ConnectPickups()
{
    PickupConnections::controlledPlanePosition = [](double* x, double* y) {
        const PlayerAircraft* plane = ControlledPlane();
        if (plane == nullptr || !plane->active)
            return false;
        *x = plane->x;
        *y = plane->y;
        return true;
    };
    PickupConnections::carrierActive = [] { return carrier.active; };
    PickupConnections::carrierPosition = [](double* x, double* y) {
        *x = carrier.x;
        *y = carrier.y;
    };
}

} // namespace

void RegisterPlayerFamilies()
{
    PlayFamily player;
    player.id = PlayFamilyId::player;
    player.emptyPool = StartPlayerPlanes;
    player.update = UpdatePlayerPlanes;
    player.draw = DrawPlayerPlanes;
    player.count = [] { return static_cast<uint32_t>(playerAircraftList.ActiveCount()); };
    (void)PlayFamilies::Register(player);

    PlayFamily carrierFamily;
    carrierFamily.id = PlayFamilyId::carrier;
    carrierFamily.emptyPool = [] { carrier.active = false; };
    carrierFamily.startLevel = StartLevelCarrier;
    carrierFamily.update = [] {
        if (carrier.active)
            carrier.Update();
    };
    carrierFamily.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body && carrier.active)
            carrier.Draw();
    };
    (void)PlayFamilies::Register(carrierFamily);

    PlayFamily goodies;
    goodies.id = PlayFamilyId::goodies;
    goodies.emptyPool = [] { goodyList.RemoveAll(); };
    goodies.update = [] { goodyList.UpdateGoodies(); };
    goodies.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) { DrawPickups(goodyList, pass); };
    goodies.count = [] { return static_cast<uint32_t>(goodyList.ActiveCount()); };
    (void)PlayFamilies::Register(goodies);

    PlayFamily teleporters;
    teleporters.id = PlayFamilyId::teleporters;
    teleporters.emptyPool = [] { teleporterList.RemoveAll(); };
    teleporters.startLevel = StartLevelTeleporters;
    teleporters.update = [] { teleporterList.UpdateTeleporters(); };
    teleporters.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) { DrawPickups(teleporterList, pass); };
    teleporters.count = [] { return static_cast<uint32_t>(teleporterList.ActiveCount()); };
    (void)PlayFamilies::Register(teleporters);

    ConnectPlaneHooks();
    PlayConnections::carrier.view = CarrierView;
    PlayConnections::carrier.setCourse = [](double x, double y) {
        carrier.escortActive = true;
        carrier.escortTargetX = x;
        carrier.escortTargetY = y;
    };
    PlayConnections::carrier.beginTakeoffRun = [] { (void)carrier.BeginTakeoffRun(); };
    ConnectPickups();
}
