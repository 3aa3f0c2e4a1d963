// The ground units in play: the frame's targets and update, the draw places, the live count, the map's placements,
// and what bombs and flak do through the collision passes.
#include "game/GroundFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"

#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"
#include "map/MapFamilyConnections.h"
#include "shell/UserStatistic.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponsServices.h"

namespace {

void UpdateUnits()
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    // Units are updated toward the player's current position and velocity, read fresh each frame.
    groundUnitList.UpdateGroundUnits(player.x, player.y, player.velocityX, player.velocityY);
}

void DrawUnits(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    // Only the body pass draws, with units and their glows at separate places.
    if (pass != PlayDrawPass::Body)
        return;
    if (place == PlayDrawPlace::groundUnits)
        groundUnitList.DrawGroundUnits();
    else if (place == PlayDrawPlace::groundUnitGlows)
        groundUnitList.DrawGroundUnitGlows();
}

// An entry's object index names a pool slot; one beyond the pool reads as its last slot.
GroundUnit* UnitInSlot(uint16_t objectIndex)
{
    // The clamped lookup takes the 16-bit index from the collision entry as it is.
    return groundUnitList.GetObjectClamped(objectIndex);
}

bool StartPlaced(uint32_t resourceID, double x, double y, double heading, double pathLength, double pathHeight,
    double pathAngle, GroundUnit** unit)
{
    return groundUnitList.StartGroundUnitWithResourceID(resourceID, x, y, heading, pathLength, pathHeight, pathAngle,
        unit);
}

// The placement's own position, bearing and path; the unit engages wherever the player is until play begins.
void PlaceUnit(GroundUnit* unit, double x, double y, double bearing, double pathAngle, double pathLength,
    double pathHeight, bool withPath)
{
    unit->x = x;
    unit->y = y;
    // Start position and base heading are kept in single precision, so they can differ slightly
    // from the double-precision x and y.
    unit->startX = static_cast<float>(x);
    unit->startY = static_cast<float>(y);
    unit->baseHeading = static_cast<float>(bearing);
    // The placement's path length goes into pathWidth, and the motion is recomputed after each of
    // the two path values is set. Units placed without a path keep their own.
    if (withPath) {
        unit->pathAngle = static_cast<float>(pathAngle);
        unit->pathWidth = static_cast<float>(pathLength);
        unit->ComputeMotionParameters();
        unit->pathHeight = static_cast<float>(pathHeight);
        unit->ComputeMotionParameters();
    }
    // Set on every placement, with or without a path.
    unit->ignoreActivationRange = true;
}

void ConnectMapPlacements()
{
    MapFamilyConnections::GroundUnitFamily& family = MapFamilyConnections::groundUnits;
    family.start = StartPlaced;
    family.place = PlaceUnit;
    family.boundingRadius = [](const GroundUnit* unit) { return unit->boundingRadius; };
    family.stop = GroundUnitList::StopGroundUnit;
    family.updatePool = [] { groundUnitList.Update(); };
    family.motionType = [](const GroundUnit* unit) { return unit->motionType; };
    // The map's target is written into the unit's player fields before its own update runs.
    family.update = [](GroundUnit* unit, double targetX, double targetY) {
        unit->playerX = static_cast<float>(targetX);
        unit->playerY = static_cast<float>(targetY);
        unit->Update();
    };
    family.draw = [](GroundUnit* unit) { unit->Draw(); };
    family.addResourceListInfo = [](uint32_t level, uint32_t resourceID) {
        // When no unit manager exists, the resource is not recorded.
        if (GroundUnitManager::groundUnitManager != nullptr)
            GroundUnitManager::groundUnitManager->AddResourceListInfo(level, resourceID);
    };
}

// Ground units still fighting on the radar and among the indicator's targets; wrecks and hidden units stay off.
void GroundUnitMarks(MapMarks& marks)
{
    for (auto* node = groundUnitList.Head(); node != nullptr; node = node->Next()) {
        const GroundUnit& unit = node->element;
        // Only units in Normal or Damaged mode with a zero spareWord1 are marked.
        if (!unit.active || (unit.mode != GroundUnit::Normal && unit.mode != GroundUnit::Damaged)
            || unit.properties.spareWord1 != 0)
            continue;
        marks.Point(MapMarks::kGroundUnitIcon, unit.x, unit.y);
        marks.Candidate(MapMarks::kGroundUnitTarget, unit.x, unit.y, nullptr);
    }
}

} // namespace

void DamageGroundUnit(GroundUnit* unit, double amount, double x, double y, ProjectileOwner owner)
{
    // A true result from the unit's own damage call means it was destroyed; only then are points
    // and the statistic credited.
    if (unit == nullptr || !unit->DamageGroundUnit(amount, x, y))
        return;
    const uint32_t points = KillPoints(unit->properties.destructionScore, unit->properties.destructionScorePerLevel);
    CreditKill(owner, points, x, y, true, kGroundUnitsDestroyedStatistic);
}

bool GroundUnitBombEntry(uint16_t objectIndex, Projectile& bomb, double blastRadius)
{
    GroundUnit* unit = UnitInSlot(objectIndex);
    if (unit == nullptr || !unit->active || !unit->IsLiveMode())
        return false;
    // Reach combines the squared bounding radius and the squared blast radius, with a cheap
    // distance test before the unit's own shape test.
    const double radius = unit->boundingRadius;
    const double reachSquared = unit->boundingRadiusSq + blastRadius * blastRadius;
    if (!WithinReach(unit->x, unit->y, radius + blastRadius, reachSquared, bomb.x, bomb.y)
        || !unit->IsColliding(bomb.x, bomb.y, blastRadius * blastRadius))
        return false;
    double impactX = 0.0;
    double impactY = 0.0;
    // Unlike the boss row, this uses ImpactAmount, and damage lands at the computed impact point
    // rather than at the bomb.
    const double amount = ImpactAmount(unit->x, unit->y, reachSquared, bomb.x, bomb.y, bomb.velocityX,
        bomb.velocityY, bomb.damage * bomb.chargeFactor, &impactX, &impactY);
    if (amount > 0.0) {
        bomb.struckUnit = true;
        DamageGroundUnit(unit, amount, impactX, impactY, bomb.owner);
    }
    // This returns false in every case, struck or not.
    return false;
}

void FlakBurstShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    const GroundUnit* unit = UnitInSlot(objectIndex);
    // Only a unit that has registered a strike can hurt the plane, and only in the strike's
    // circle.
    if (unit == nullptr || !unit->active || !unit->strikeRegistered)
        return;
    const double burstRadius = unit->strikeRadius;
    if (!WithinReach(unit->strikeX, unit->strikeY, ship.radius + burstRadius,
            ship.radiusSquared + unit->strikeRadiusSq, ship.x, ship.y))
        return;
    // The strike damage is a rate scaled by the step: a strike damage of 30 with a step of 1/60
    // costs 0.5 per step.
    const double amount = weaponsservices::TimeStep() * unit->strikeDamage;
    // The impact shows at most twice a second; the damage wears on every step.
    const bool showImpact = RamTimerOpen(shipHitTimers.flak);
    DamagePlayerAircraft(amount, unit->strikeX, unit->strikeY, showImpact);
    if (showImpact)
        shipHitTimers.flak = weaponsservices::Now() + 0.5;
}

void RegisterGroundFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&GroundUnit::enemyUnitsFrozen);
    PlayFamily units;
    units.id = PlayFamilyId::groundUnits;
    units.emptyPool = [] { groundUnitList.RemoveAllGroundUnits(); };
    units.removeAll = units.emptyPool;
    // Activation overrides are cleared at each level start; PlaceUnit sets ignoreActivationRange
    // on every placed unit.
    units.startLevel = [] { groundUnitList.ClearActivationOverrides(); };
    units.update = UpdateUnits;
    units.draw = DrawUnits;
    units.count = [] { return static_cast<uint32_t>(groundUnitList.ActiveCount()); };
    units.marks = GroundUnitMarks;
    (void)PlayFamilies::Register(units);

    // The enemies' live count uses LiveCount, while the play count uses ActiveCount.
    PlayConnections::enemies.liveGroundUnits = [] { return groundUnitList.LiveCount(); };

    CombatFamily body;
    body.bombEntry = GroundUnitBombEntry;
    (void)CombatFamilies::Register(Collisions::kGroundUnit, body);
    CombatFamily flak;
    flak.shipEntry = FlakBurstShipEntry;
    (void)CombatFamilies::Register(Collisions::kFlakBurst, flak);

    ConnectMapPlacements();
}
