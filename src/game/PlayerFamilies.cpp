// The player's planes, the carrier, the goodies and the teleporters registered with play, and their hooks.
#include "game/PlayerFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/GoodyPickup.h"
#include "game/InformationPanel.h"
#include "game/LevelStart.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "player/AircraftProgressionManager.h"
#include "player/Carrier.h"
#include "player/CarrierConnections.h"
#include "player/CarrierManager.h"
#include "player/GoodyList.h"
#include "player/PickupConnections.h"
#include "player/PlayerAircraftList.h"
#include "player/TeleporterList.h"
#include "map/TypeLayer.h"

#include <algorithm>
#include <cmath>
#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/UserStatistic.h"
#include "weapons/Projectile.h"

namespace {

// The plane the pilot flies, or null while the aircraft list does not exist; most plane hooks here
// go through it and do nothing without it.
PlayerAircraft* ControlledPlane()
{
    PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
    return list != nullptr ? list->GetControlledAircraft() : nullptr;
}

// Fills the frame's view of the controlled plane and returns true; with no plane, or an inactive
// one, it returns false and leaves the state untouched, so the caller must not read it then.
bool PlaneState(PlayPlaneState* state)
{
    const PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr || !plane->active)
        return false;
    state->x = plane->x;
    state->y = plane->y;
    // The plane's records carry no display insets: at the field's edge it is kept its own size from the screen's
    // sides, and clear of the information panel at the bottom, so it never flies hidden under the panel.
    state->displayInsetX = plane->imageRadius;
    state->displayInsetY = plane->imageRadius + informationPanel.Height();
    // A hit shakes the view, not the plane: the frame follows the plane's position plus the shake.
    state->viewOffsetX = plane->shakeX;
    state->viewOffsetY = plane->shakeY;
    // Only a height strictly under the base height counts as below; equal heights count as at
    // altitude.
    state->belowBaseAltitude = plane->height < plane->baseHeight;
    state->fuel = plane->fuel;
    state->maximumFuel = plane->maximumFuel;
    state->refuelRate = plane->refuelRate;
    state->health = plane->shield;
    state->maximumHealth = plane->maximumShield;
    state->lost = plane->lost;
    state->ladderSlot = plane->ladderSlot;
    // Unlike the rest, this count comes from the aircraft list rather than from the plane.
    state->planesAvailable = PlayerAircraftList::playerAircraftList->GetAvailableAircraft();
    return true;
}

// Any turn or manoeuvre of the pilot aborts the carrier's automatic take-off or landing run first.
void AttemptManeuver()
{
    if (carrier.active)
        carrier.PlayerAttemptingManeuver();
}

// One frame's input: the three weapons and the afterburner take their flags every frame, so a
// released key reaches them too. Manoeuvres follow a precedence of strafe, then roll, then loop,
// and aerobrake is judged on its own.
void CommandPlane(const InputCommands& commands)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->FirePrimaryWeapon(commands.firePrimary);
    plane->FireSecondaryWeapon(commands.fireSecondary);
    plane->FireTertiaryWeapon(commands.fireTertiary);
    plane->ActivateAfterburner(commands.thrust);
    // Only a nonzero turn aborts the carrier's run, but TurnAircraft is called with a zero turn as
    // well.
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
    // Outside the strafe, roll and loop chain, so an aerobrake can start in the same frame as any
    // of them.
    if (commands.aerobrake) {
        AttemptManeuver();
        plane->StartAerobrakeManeuver();
    }
}

// Expects low not above high; if they are swapped, a value below low still returns low because
// that test comes first.
double Clamp(double value, double low, double high)
{
    return value < low ? low : (value > high ? high : value);
}

// Two bands per axis. Crossing an edge-avoidance limit starts a special loop back toward the map:
// -pi/2 past the minimum x, pi/2 past the maximum x, pi past the minimum y, 0 past the maximum y.
// The x and y tests are separate, so at a corner both loops are started, the y one last.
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
    // The hard clamp follows the loops, so the plane is held inside the outer box in the same
    // frame that a loop begins.
    plane->x = Clamp(plane->x, limits.minimumMapShipX, limits.maximumMapShipX);
    plane->y = Clamp(plane->y, limits.minimumMapShipY, limits.maximumMapShipY);
}

// The level's start point and a full tank; the shield is left as it was before the call.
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

// The hook's doubles are narrowed to the plane's float fields, and the health the hook names is
// the plane's shield.
void SetFuelAndShield(double fuel, double shield)
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    plane->fuel = static_cast<float>(fuel);
    plane->shield = static_cast<float>(shield);
    plane->UpdateFuelAndShield();
}

// Only stores the carrier's position and distance, narrowed to float; nothing is recomputed from
// them here.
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

// A one-shot flag: true once for each time dropGoodies was raised, and it is cleared, so a second
// call before it is raised again returns false.
bool TakeGoodiesToDrop()
{
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr || !plane->dropGoodies)
        return false;
    plane->dropGoodies = false;
    return true;
}

// The progression manager only once it exists and is initialized; callers treat null as no ladder
// and do nothing or return false or zero.
AircraftProgressionManager* Ladder()
{
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    return ladder != nullptr && ladder->IsInitialized() ? ladder : nullptr;
}

// The lost plane's successor as the hangar hands it over: the ladder counts the fleet (a plane that became due
// joins), then the first flyable plane waiting on the carrier takes control.
bool TakeNextPlane()
{
    AircraftProgressionManager* ladder = Ladder();
    // Read before the hand-over, so success means control really moved: the same plane still
    // controlled, or a successor that is inactive or lost, gives false.
    const PlayerAircraft* lost = ControlledPlane();
    if (ladder == nullptr)
        return false;
    ladder->UpdateCurrentAircraft();
    ladder->StartNextAvailableAircraft();
    const PlayerAircraft* next = ControlledPlane();
    return next != nullptr && next != lost && next->active && !next->lost;
}

// Routes each plane hook of PlayConnections to this file's functions. Most lambdas keep the same
// guards as the named functions: with no plane or no ladder, nothing happens or false or zero
// comes back.
void ConnectPlaneHooks()
{
    PlayConnections::plane.state = PlaneState;
    PlayConnections::plane.command = CommandPlane;
    PlayConnections::plane.keepInsideMap = KeepInsideMap;
    PlayConnections::plane.placeForLevel = PlaceForLevel;
    PlayConnections::plane.setCarrier = SetCarrier;
    PlayConnections::plane.setFuelAndHealth = SetFuelAndShield;
    PlayConnections::plane.upgradeWeapons = UpgradeWeapons;
    // The gun modes are granted as the cheat keys grant weapons, with kNone as the goody behind
    // the grant and the result dropped.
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
    // A zero or negative available count reads as 0, so the cast to unsigned never turns a
    // negative count into a large one.
    PlayConnections::plane.ladderPlanesAvailable = [] {
        const AircraftProgressionManager* ladder = Ladder();
        return ladder != nullptr && ladder->availableCount > 0 ? static_cast<uint32_t>(ladder->availableCount) : 0u;
    };
    // Restoring hands the saved game to the same setup that StartPlayerPlanes calls with no
    // argument for a new game.
    PlayConnections::plane.restoreFleet = [](const SavedGame& game) {
        if (AircraftProgressionManager* ladder = Ladder())
            ladder->InitializeStartingAircraft(&game);
    };
    PlayConnections::plane.restartWeapons = [] {
        if (PlayerAircraft* plane = ControlledPlane())
            plane->RestartWeapons();
    };
    PlayConnections::plane.takeNextPlane = TakeNextPlane;
}

// A new game's planes from the ladder: the due planes started, the first one controlled.
void StartPlayerPlanes()
{
    // A missing or uninitialized ladder is passed over without error, and no planes are started.
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    if (ladder != nullptr && ladder->IsInitialized())
        ladder->InitializeStartingAircraft();
}

void RemovePlayerPlanes()
{
    // Clearing needs only that the ladder exists; unlike the start, it does not wait for
    // initialization.
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    if (ladder != nullptr)
        ladder->ClearPool();
}

void UpdatePlayerPlanes()
{
    PlayerAircraftList& list = playerAircraftList;
    // Every active plane updates, lost ones included; only drawing skips the lost.
    for (PlayerAircraft* plane = list.GetFirstActiveObject(); plane != nullptr; plane = list.GetNextActiveObject())
        plane->Update();
}

void DrawPlayerPlanes(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    PlayerAircraftList& list = playerAircraftList;
    // Every active plane that is not lost draws once per pass: the shadow pass its shadow, the
    // glow pass its glow, any other pass its body.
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
    // Without a request or a manager, and below without a record, the carrier is left exactly as
    // it was.
    if (!carrierStart.requested || CarrierManager::carrierManager == nullptr)
        return;
    const CarrierManager& manager = *CarrierManager::carrierManager;
    const CarrierPropertiesResource* record = manager.GetRecord(carrierStart.recordIndex);
    if (record == nullptr)
        return;
    // Level 0 stands for no game control or a current level at or below zero: a current level of 3
    // passes 3, and -1 passes 0.
    const uint32_t level = GameControl::gameControl != nullptr && GameControl::gameControl->currentLevel > 0
        ? static_cast<uint32_t>(GameControl::gameControl->currentLevel)
        : 0;
    // The landing capture of the level start is copied only when StartCarrier reports success.
    if (carrier.StartCarrier(record, manager.GetResolved(carrierStart.recordIndex), carrierStart.x, carrierStart.y,
                             carrierStart.heading, level))
        carrier.landingCapture = carrierStart.landingCapture;
}

// The level start lets the last level's carrier go with its escort and warp: the next one cruises on its own course.
void EmptyCarrier()
{
    // Only flags and escort and warp values are reset; position, heading and record are not
    // touched here.
    carrier.active = false;
    carrier.lifeState = Carrier::kInactive;
    carrier.escortActive = false;
    carrier.escortTargetX = carrier.escortTargetY = 0.0;
    carrier.escortSpeed = 0.0f;
    carrier.warping = false;
    carrier.warpSpinRate = 0.0f;
}

// Always true: the view is built whether or not the carrier is active, and its active field tells
// the caller which.
bool CarrierView(LevelStageWorld::CarrierView* view)
{
    *view = ViewOfCarrier(carrier);
    return true;
}

// The level's teleporter kinds are copied into zeroed arrays of kTeleporterSlots ids and counts,
// the number of kinds cut to the slot count: five entries with four slots pass the first four and
// four kinds.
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

// The level's goodies: each entry's drawn count at random points of the play field inset by 512 (y drawn before x),
// at the goodies' height; a start that fails (pool full, record missing) is passed over.
void StartLevelGoodies()
{
    const GameLevel& level = GameControl::gameControl->gameLevel;
    const Collisions* field = Collisions::collisions;
    // Without a collision field there is no area to place them in, so no goodies start.
    if (field == nullptr)
        return;
    constexpr double kInset = 512.0;
    constexpr double kHeight = 32.0;
    // Entries beyond kGoodySlots are ignored.
    const uint32_t kinds = std::min<uint32_t>(level.goodies.number, GameLevelPropertiesResource::kGoodySlots);
    for (uint32_t kind = 0; kind < kinds; ++kind) {
        for (uint32_t goody = 0; goody < level.goodies.entries[kind].count; ++goody) {
            // With the inset of 512, a field from 0 to 4096 on an axis gives points from 512 to
            // 3584 on that axis.
            const double y = RandomNumber::Range(field->fieldMinY + kInset, field->fieldMaxY - kInset);
            const double x = RandomNumber::Range(field->fieldMinX + kInset, field->fieldMaxX - kInset);
            (void)goodyList.StartGoody(level.goodies.entries[kind].index, x, y, kHeight, false, nullptr);
        }
    }
}

// Serves any pool with DrawShadows, DrawGlows and DrawObjects; as with the planes, any pass other
// than Shadow or Glow draws the bodies.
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
    // False when the controlled plane is missing or inactive, and the outputs are then left
    // unwritten.
    PickupConnections::controlledPlanePosition = [](double* x, double* y) {
        const PlayerAircraft* plane = ControlledPlane();
        if (plane == nullptr || !plane->active)
            return false;
        *x = plane->x;
        *y = plane->y;
        return true;
    };
    PickupConnections::carrierActive = [] { return carrier.active; };
    // Written whether or not the carrier is active; carrierActive tells whether the position means
    // anything.
    PickupConnections::carrierPosition = [](double* x, double* y) {
        *x = carrier.x;
        *y = carrier.y;
    };
}

void ShotMeetsGoody(uint16_t index, Projectile& shot)
{
    // The carrier's turrets never hit goodies, and the cheat makes them proof against the player's shots.
    if (shot.owner != ProjectileOwner::Player || (General::general != nullptr && General::general->cheatSwitch3)
        || GoodyList::goodyList == nullptr)
        return;
    // GetObjectClamped keeps an out-of-range index inside the pool. The goody must still be
    // active, in its active state, shootable with the value exactly 1, and within reach of the
    // shot's point.
    Goody* goody = GoodyList::goodyList->GetObjectClamped(index);
    if (goody == nullptr || !goody->active || goody->state != Goody::kActive || goody->properties.shootable != 1
        || !WithinReach(goody->x, goody->y, goody->radius, goody->radiusSquared, shot.x, shot.y))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ShotImpactAmount(shot, goody->x, goody->y, goody->radiusSquared, &impactX, &impactY);
    if (amount > 0.0)
        DamageGoody(goody, amount, impactX, impactY);
    // The shot ends on any shootable goody it reaches, even when the impact amount comes out at
    // zero.
    shot.Terminate(false);
}

void PlaneMeetsGoody(uint16_t index, const CombatShip& ship)
{
    Goody* goody = GoodyList::goodyList != nullptr ? GoodyList::goodyList->GetObjectClamped(index) : nullptr;
    if (goody == nullptr || !goody->active || goody->state != Goody::kActive)
        return;
    // The squared limit is the sum of both squared radii: a goody's 100 and a ship's 400 give 500.
    const double limit = static_cast<double>(goody->radiusSquared) + ship.radiusSquared;
    if (!WithinReach(goody->x, goody->y, goody->radius, limit, ship.x, ship.y))
        return;
    // No shot owner or cheat test here: any ship reaching an active goody picks it up.
    PickUpGoody(true, goody, goody->x, goody->y);
}

void ShotMeetsTeleporter(uint16_t index, Projectile& shot)
{
    Teleporter* teleporter
        = TeleporterList::teleporterList != nullptr ? TeleporterList::teleporterList->GetObjectClamped(index) : nullptr;
    // A shot meets a teleporter that is damageable with the value exactly 1, active, active or
    // damaged in state, and within its collision radius; unlike goodies, a shot of any owner
    // counts.
    if (teleporter == nullptr || teleporter->properties.damageable != 1 || !teleporter->active
        || (teleporter->state != Teleporter::kActive && teleporter->state != Teleporter::kDamaged)
        || !WithinReach(teleporter->x, teleporter->y, teleporter->collisionRadius, teleporter->collisionRadiusSquared,
                        shot.x, shot.y))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ShotImpactAmount(shot, teleporter->x, teleporter->y, teleporter->collisionRadiusSquared,
                                           &impactX, &impactY);
    if (amount > 0.0)
        DamageTeleporter(teleporter, amount, impactX, impactY);
    // As with goodies, the shot ends at any teleporter it reaches, whether or not damage came
    // through.
    shot.Terminate(false);
}

void PlaneMeetsTeleporter(uint16_t index, const CombatShip& ship)
{
    Teleporter* teleporter
        = TeleporterList::teleporterList != nullptr ? TeleporterList::teleporterList->GetObjectClamped(index) : nullptr;
    // Entering is judged against the teleport radius, not the collision radius, and only the
    // active state moves the ship: a damaged teleporter does not.
    if (teleporter == nullptr || !teleporter->active || teleporter->state != Teleporter::kActive
        || !WithinReach(teleporter->x, teleporter->y, teleporter->teleportRadius, teleporter->teleportRadiusSquared,
                        ship.x, ship.y))
        return;
    TeleportShip(*teleporter, ship.x, ship.y);
}

// A bomb bursting at the cruising carrier: the player's is stopped by the deck (the rest of the cell is spared), the
// enemy's damages the carrier at the point its circles give.
bool BombMeetsCarrier(uint16_t, Projectile& bomb, double blastRadius)
{
    // Bombs meet the carrier only while it is active, alive or damaged, and on neither a take-off
    // nor a landing run; otherwise false, as for a miss.
    Carrier* ship = Carrier::carrier;
    if (ship == nullptr || !ship->active
        || (ship->lifeState != Carrier::kAlive && ship->lifeState != Carrier::kDamaged)
        || ship->runState != Carrier::kNoRun)
        return false;
    // The squared reach adds the squared blast radius to the squared bounding radius: 1600 and 100
    // give 1700. Past this coarse test, IsColliding checks the carrier's own circles and gives the
    // hit point.
    const double reachSquared = static_cast<double>(ship->boundingRadiusSquared) + blastRadius * blastRadius;
    double hitX = 0.0;
    double hitY = 0.0;
    if (!WithinReach(ship->x, ship->y, ship->boundingRadius + blastRadius, reachSquared, bomb.x, bomb.y)
        || !ship->IsColliding(bomb.x, bomb.y, blastRadius * blastRadius, &hitX, &hitY))
        return false;
    // Only the player's bomb returns true; an enemy bomb returns false after any damage, just as a
    // miss does.
    if (bomb.owner == ProjectileOwner::Player)
        return true;
    double impactX = 0.0;
    double impactY = 0.0;
    // The blast is weighed against the squared reach, with the bomb's damage scaled by its charge
    // factor. The carrier then takes it at the IsColliding point, not at the impact point
    // BlastAmount writes.
    const double amount = BlastAmount(ship->x, ship->y, reachSquared, bomb.x, bomb.y, bomb.velocityX, bomb.velocityY,
                                      bomb.damage * bomb.chargeFactor, &impactX, &impactY);
    if (amount > 0.0) {
        // Marked as having struck a unit only when some damage came through.
        bomb.struckUnit = true;
        DamageCarrier(amount, hitX, hitY);
    }
    return false;
}

// The controlled plane on the radar, at the map's origin when there is none.
void PlaneMarks(MapMarks& marks)
{
    const PlayerAircraft* plane = playerAircraftList.GetControlledAircraft();
    marks.Point(MapMarks::kPlaneIcon, plane != nullptr ? plane->x : 0.0, plane != nullptr ? plane->y : 0.0);
}

void CarrierMarks(MapMarks& marks)
{
    // An inactive carrier leaves no marks at all.
    if (!carrier.active)
        return;
    marks.Candidate(MapMarks::kCarrierTarget, carrier.x, carrier.y, nullptr);
    double x = 0.0, y = 0.0, radius = 0.0;
    // One circle mark for each collision slot that reports a circle; the rest leave none.
    for (uint32_t circle = 0; circle < Carrier::kSlots; ++circle) {
        if (carrier.GetCollisionCircleInformation(circle, &x, &y, &radius))
            marks.Circle(MapMarks::kCarrierCircles, x, y, radius);
    }
}

// Counted time-machine components have their own icon and indicator record.
void GoodyMarks(MapMarks& marks)
{
    for (auto* node = goodyList.Head(); node != nullptr; node = node->Next()) {
        const Goody& goody = node->element;
        // A component needs the flag exactly 1 and a nonzero componentCount; otherwise it shows as
        // a plain goody. Every goody in the list gives both an icon and a target candidate.
        const bool component = goody.properties.timeMachineComponent == 1 && goody.properties.componentCount != 0;
        marks.Point(component ? MapMarks::kComponentIcon : MapMarks::kGoodyIcon, goody.x, goody.y);
        marks.Candidate(component ? MapMarks::kComponentTarget : MapMarks::kGoodyTarget, goody.x, goody.y, nullptr);
    }
}

void TeleporterMarks(MapMarks& marks)
{
    // Teleporters give icons only, no target candidates.
    for (auto* node = teleporterList.Head(); node != nullptr; node = node->Next())
        marks.Point(MapMarks::kTeleporterIcon, node->element.x, node->element.y);
}

} // namespace

LevelStageWorld::CarrierView ViewOfCarrier(const Carrier& ship)
{
    LevelStageWorld::CarrierView view;
    view.active = ship.active;
    view.x = ship.x;
    view.y = ship.y;
    view.radius = ship.boundingRadius;
    // The view's state is the run state, not the life state, and courseSet mirrors the escort flag
    // with the escort target as the course target.
    view.state = ship.runState;
    view.courseSet = ship.escortActive;
    view.courseTargetX = ship.escortTargetX;
    view.courseTargetY = ship.escortTargetY;
    // Escorted, the carrier slows with the square of its distance to the warp point and never quite gets there:
    // within half its radius it stands over the point.
    constexpr double kArrivalShare = 0.5;
    // A bounding radius of 60 gives an arrival tolerance of 30.
    view.arrivalTolerance = kArrivalShare * ship.boundingRadius;
    return view;
}

void DamageGoody(Goody* goody, double, double x, double y)
{
    if (goody == nullptr)
        return;
    // The goody judges the hit itself from the point and the warning flag. A true result is its
    // destruction, counted as a ground unit for a time-machine component and as a goody otherwise.
    if (goody->DamageGoody(x, y, skipShootGoodyWarning))
        CountStatistic(goody->properties.timeMachineComponent == 1 ? kGroundUnitsDestroyedStatistic
                                                                    : kGoodiesDestroyedStatistic);
    // Set after the first hit whatever its outcome, so the warning shows at most once until the
    // flag is cleared elsewhere.
    skipShootGoodyWarning = true;
}

void DamageTeleporter(Teleporter* teleporter, double amount, double x, double y)
{
    // Null, or a hit that does not destroy, counts nothing.
    if (teleporter != nullptr && teleporter->DamageTeleporter(amount, x, y))
        CountStatistic(kTeleportersDestroyedStatistic);
}

void TeleportShip(Teleporter& teleporter, double planeX, double planeY)
{
    // The ship moved is the controlled aircraft as ControlledAircraft gives it; planeX and planeY
    // only feed the choice of destination.
    PlayerAircraft* plane = ControlledAircraft();
    if (plane == nullptr || TeleporterList::teleporterList == nullptr)
        return;
    const TeleporterList::Destination destination = TeleporterList::teleporterList->Teleport(teleporter, planeX, planeY);
    plane->x = destination.x;
    plane->y = destination.y;
    plane->ShipWasTeleported();
    // Heading, sine and cosine are set together and narrowed to float, so the cached values match
    // the new heading.
    if (destination.headingChanged) {
        plane->heading = static_cast<float>(destination.heading);
        plane->sinHeading = static_cast<float>(std::sin(destination.heading));
        plane->cosHeading = static_cast<float>(std::cos(destination.heading));
    }
    CountStatistic(kTeleportationsStatistic);
}

void RegisterPickupContacts()
{
    // Each family fills only the entries it handles, shots and ships for goodies and teleporters
    // and bombs for the carrier, and the registration results are dropped.
    CombatFamily goodies;
    goodies.shotEntry = ShotMeetsGoody;
    goodies.shipEntry = PlaneMeetsGoody;
    (void)CombatFamilies::Register(Collisions::kGoody, goodies);
    CombatFamily teleporters;
    teleporters.shotEntry = ShotMeetsTeleporter;
    teleporters.shipEntry = PlaneMeetsTeleporter;
    (void)CombatFamilies::Register(Collisions::kTeleporter, teleporters);
    CombatFamily carrierFamily;
    carrierFamily.bombEntry = BombMeetsCarrier;
    (void)CombatFamilies::Register(Collisions::kCarrier, carrierFamily);
    PickupConnections::pickUpGoody = PickUpGoody;
}

void RegisterPlayerFamilies()
{
    // The four families are registered in order (player, carrier, goodies, teleporters), then the
    // plane, carrier and pickup hooks are wired, and the contacts last.
    PlayFamily player;
    player.id = PlayFamilyId::player;
    player.emptyPool = StartPlayerPlanes;
    player.removeAll = RemovePlayerPlanes;
    player.update = UpdatePlayerPlanes;
    player.draw = DrawPlayerPlanes;
    // The active count includes lost planes.
    player.count = [] { return static_cast<uint32_t>(playerAircraftList.ActiveCount()); };
    player.marks = PlaneMarks;
    (void)PlayFamilies::Register(player);

    PlayFamily carrierFamily;
    carrierFamily.id = PlayFamilyId::carrier;
    carrierFamily.emptyPool = EmptyCarrier;
    // The carrier, goodies and teleporters use one function for both emptyPool and removeAll; only
    // the player's family differs, starting planes on one and clearing the pool on the other.
    carrierFamily.removeAll = carrierFamily.emptyPool;
    carrierFamily.startLevel = StartLevelCarrier;
    carrierFamily.update = [] {
        if (carrier.active)
            carrier.Update();
    };
    carrierFamily.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        // The carrier draws only in the body pass, with no shadow or glow.
        if (pass == PlayDrawPass::Body && carrier.active)
            carrier.Draw();
    };
    carrierFamily.marks = CarrierMarks;
    (void)PlayFamilies::Register(carrierFamily);

    PlayFamily goodies;
    goodies.id = PlayFamilyId::goodies;
    goodies.emptyPool = [] { goodyList.RemoveAll(); };
    goodies.removeAll = goodies.emptyPool;
    goodies.startLevel = StartLevelGoodies;
    goodies.update = [] { goodyList.UpdateGoodies(); };
    goodies.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) { DrawPickups(goodyList, pass); };
    goodies.count = [] { return static_cast<uint32_t>(goodyList.ActiveCount()); };
    goodies.marks = GoodyMarks;
    (void)PlayFamilies::Register(goodies);

    PlayFamily teleporters;
    teleporters.id = PlayFamilyId::teleporters;
    teleporters.emptyPool = [] { teleporterList.RemoveAll(); };
    teleporters.removeAll = teleporters.emptyPool;
    teleporters.startLevel = StartLevelTeleporters;
    teleporters.update = [] { teleporterList.UpdateTeleporters(); };
    teleporters.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) { DrawPickups(teleporterList, pass); };
    teleporters.count = [] { return static_cast<uint32_t>(teleporterList.ActiveCount()); };
    teleporters.marks = TeleporterMarks;
    (void)PlayFamilies::Register(teleporters);

    ConnectPlaneHooks();
    PlayConnections::carrier.view = CarrierView;
    PlayConnections::carrier.setCourse = [](double x, double y) {
        carrier.escortActive = true;
        carrier.escortTargetX = x;
        carrier.escortTargetY = y;
        // The escort starts at the carrier's current speed.
        carrier.escortSpeed = carrier.speed;
    };
    PlayConnections::carrier.chooseWarpPoint = [](double angle, double distance, double* x, double* y) {
        carrier.ChooseWarpPoint(angle, distance, x, y);
    };
    CarrierConnections::isWater = [](double x, double y) {
        // Never water until the type layer is initialized.
        return typeLayer.IsInitialized() && typeLayer.IsWaterLocation(x, y);
    };
    PlayConnections::carrier.startWarpOut = [] {
        carrier.warping = true;
        // A warp always starts with no spin.
        carrier.warpSpinRate = 0.0f;
    };
    PlayConnections::carrier.beginTakeoffRun = [] { (void)carrier.BeginTakeoffRun(); };
    PlayConnections::carrier.openLanding = [] { carrier.landingCapture = true; };
    ConnectPickups();
    RegisterPickupContacts();
}
