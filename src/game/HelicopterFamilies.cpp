// The enemy helicopters registered with play: the stage machine's start, the family's steps and radar marks, the
// collision rows of shots and ramming, the carrier's turret targets, the missiles' targets and the special powers.
#include "game/HelicopterFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"

#include "effects/Collisions.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyRecordTypes.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "interface/MapMarks.h"
#include "player/CarrierConnections.h"
#include "shell/General.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"

#include <cmath>
#include <numbers>

namespace {

// The pool as its static pointer names it (a test's pool stands in for the program's).
EnemyHelicopterList* Pool()
{
    // Every caller in this file tests the result for null; the play family's lambdas in
    // RegisterHelicopterFamilies use the enemyHelicopterList object directly instead of this
    // pointer.
    return EnemyHelicopterList::enemyHelicopterList;
}

// The helicopter in a grid entry's or a power's slot; an index beyond the pool reads its last slot.
EnemyHelicopter* InSlot(uint16_t objectIndex)
{
    EnemyHelicopterList* list = Pool();
    // A missing or unready pool yields null, which Flying, the power lambdas and the collision
    // entries all test before touching the helicopter.
    return list != nullptr && list->IsReady() ? list->GetObjectClamped(objectIndex) : nullptr;
}

bool Flying(const EnemyHelicopter* helicopter)
{
    // The shot and ram entries use this test, so a helicopter in any other mode neither stops
    // shots nor rams the plane.
    return helicopter != nullptr && helicopter->active && helicopter->mode == EnemyHelicopter::Flying;
}

// At altitude 32 with the carrier as target.
EnemyHelicopter* StartAtAltitude(uint32_t recordIndex, double x, double y, double heading)
{
    EnemyHelicopter* started = nullptr;
    // StartEnemyHelicopter reports success and writes the new helicopter through its last
    // argument; a missing pool or a refused start both give null.
    if (Pool() == nullptr
        || !Pool()->StartEnemyHelicopter(recordIndex, x, y, heading, EnemyHelicopterList::kStartAltitude,
            EnemyTargets::CurrentCarrier(), &started))
        return nullptr;
    return started;
}

// The level's start: then the 2-second arrival.
bool StartHelicopter(uint32_t recordIndex, double x, double y, double heading)
{
    EnemyHelicopter* started = StartAtAltitude(recordIndex, x, y, heading);
    if (started == nullptr)
        return false;
    // Only the level start settles the new helicopter; StartReplacement leaves this step out.
    started->BeginSettling();
    return true;
}

// In survival a destroyed helicopter comes back anywhere on the field: heading, y, then x drawn.
void StartReplacement(uint32_t recordIndex)
{
    const Collisions* grid = Collisions::collisions;
    // Outside survival, or without the game settings or the collision grid, a destroyed helicopter
    // is not replaced.
    if (General::general == nullptr || General::general->gameType != General::kSurvival || grid == nullptr)
        return;
    const double heading = RandomNumber::Angle();
    // Both coordinates fall within the grid's field bounds, and swapping the draws would give each
    // coordinate another value from the same random sequence.
    const double y = RandomNumber::Range(grid->fieldMinY, grid->fieldMaxY);
    const double x = RandomNumber::Range(grid->fieldMinX, grid->fieldMaxX);
    // Shown at full size at once, as the survival game's replacement aircraft are.
    (void)StartAtAltitude(recordIndex, x, y, heading);
}

void VisitHelicopters(void* context, CarrierConnections::TargetVisitor visit)
{
    EnemyHelicopterList* list = Pool();
    if (list == nullptr)
        return;
    for (EnemyHelicopter* helicopter = list->GetFirstActiveObject(); helicopter != nullptr;
         helicopter = list->GetNextActiveObject()) {
        // A helicopter whose record sets its third spare word is never offered to the carrier's
        // turrets; the visitor gets pointers to the live active flag and position rather than
        // copies.
        if (!enemyrecords::SpareWordSet(helicopter->properties.spareFlag3))
            visit(context, &helicopter->active, &helicopter->x, &helicopter->y);
    }
}

// The aircraft's hooks, kept to be called before the helicopters'.
void (*visitOtherTargets)(void*, CarrierConnections::TargetVisitor) = nullptr;
// Both saved hooks stay null when nothing was installed before registration, and the wrappers
// below then consult only the helicopters.
bool (*otherEnemyActive)() = nullptr;

void VisitTargets(void* context, CarrierConnections::TargetVisitor visit)
{
    // The earlier hook runs first, so the turrets are offered the aircraft's targets before any
    // helicopter.
    if (visitOtherTargets != nullptr)
        visitOtherTargets(context, visit);
    VisitHelicopters(context, visit);
}

bool AnyEnemyActive()
{
    // The short-circuit skips counting helicopters when the chained test already finds an enemy;
    // an empty pool with no earlier hook reports none.
    return (otherEnemyActive != nullptr && otherEnemyActive()) || (Pool() != nullptr && Pool()->ActiveCount() != 0);
}

// Helicopters whose record hides them stay off the radar and the indicator.
void HelicopterMarks(MapMarks& marks)
{
    EnemyHelicopterList* list = Pool();
    if (list == nullptr)
        return;
    for (EnemyHelicopter* helicopter = list->GetFirstActiveObject(); helicopter != nullptr;
         helicopter = list->GetNextActiveObject()) {
        if (!helicopter->active || helicopter->Properties().spareFlag2 == 1)
            continue;
        // Point puts the helicopter's icon on the radar; Candidate offers the same position under
        // the helicopter target kind, with null for its last argument.
        marks.Point(MapMarks::kHelicopterIcon, helicopter->x, helicopter->y);
        marks.Candidate(MapMarks::kHelicopterTarget, helicopter->x, helicopter->y, nullptr);
    }
}

void HelicopterMissileTargets(void* context, MissileTargetVisitor visit)
{
    EnemyHelicopterList* list = Pool();
    if (list == nullptr)
        return;
    for (EnemyHelicopter* helicopter = list->GetFirstActiveObject(); helicopter != nullptr;
         helicopter = list->GetNextActiveObject()) {
        // Only helicopters marked targetable become missile candidates; the candidate keeps
        // pointers to the live flags and position so a missile can follow it, while testX, testY
        // and radius hold this frame's values.
        if (!helicopter->active || !helicopter->isTargetable)
            continue;
        MissileTargetCandidate candidate;
        candidate.active = &helicopter->active;
        candidate.acquireable = &helicopter->isTargetable;
        candidate.x = &helicopter->x;
        candidate.y = &helicopter->y;
        candidate.testX = helicopter->x;
        candidate.testY = helicopter->y;
        candidate.radius = helicopter->boundingRadius;
        visit(context, candidate);
    }
}

void HelicopterUnits(void* context, SpecialUnitFamily::Visitor visit)
{
    EnemyHelicopterList* list = Pool();
    if (list == nullptr)
        return;
    for (EnemyHelicopter* helicopter = list->GetFirstActiveObject(); helicopter != nullptr;
         helicopter = list->GetNextActiveObject())
        visit(context, static_cast<uint16_t>(helicopter->slotIndex), &helicopter->active, &helicopter->x,
            &helicopter->y);
}

void RegisterHelicopterPowers()
{
    (void)MissileTargets::Register(MissileTargetRank::enemyHelicopters, HelicopterMissileTargets);
    SpecialUnitFamily helicopters;
    helicopters.forEach = HelicopterUnits;
    // Returns DamageHelicopter's result as is; unlike DamageEnemyHelicopter this path credits no
    // kill, starts no replacement and gives no knock, with killPoints and statistic registered
    // alongside it.
    helicopters.damage = [](uint16_t slot, double amount, double x, double y) {
        EnemyHelicopter* unit = InSlot(slot);
        return unit != nullptr && unit->DamageHelicopter(amount, x, y);
    };
    helicopters.push = [](uint16_t slot, double strength, double heading) {
        if (EnemyHelicopter* unit = InSlot(slot))
            unit->InitiateExtraPush(strength, heading);
    };
    helicopters.killPoints = [](uint16_t slot) {
        // An empty slot is worth 0 points.
        const EnemyHelicopter* unit = InSlot(slot);
        return unit != nullptr
            ? KillPoints(unit->Properties().destructionScore, unit->Properties().destructionScoreLevelBonus)
            : 0U;
    };
    helicopters.statistic = UserStatistic::kHelicoptersDestroyedStatistic;
    (void)PowerUnits::Register(SpecialUnitKind::helicopter, helicopters);
    (void)PowerUnits::RegisterFreezeFlag(&EnemyHelicopter::enemyUnitsFrozen);
}

} // namespace

void DamageEnemyHelicopter(EnemyHelicopter* helicopter, double amount, double x, double y, Projectile* shot)
{
    // Without a shot nothing happens at all, not even the damage, since the credit and the knock
    // both read the shot.
    if (helicopter == nullptr || shot == nullptr)
        return;
    // A true result leads to the kill credit and, in survival, a replacement from the same record
    // index; the knock is skipped then.
    if (helicopter->DamageHelicopter(amount, x, y)) {
        const EnemyHelicopterPropertiesResource& record = helicopter->Properties();
        CreditKill(shot->owner, KillPoints(record.destructionScore, record.destructionScoreLevelBonus), x, y, false,
            UserStatistic::kHelicoptersDestroyedStatistic);
        StartReplacement(helicopter->resourceIndex);
        return;
    }
    // Otherwise the helicopter is knocked along the shot's course with a tenth of its speed,
    // heading measured from the y axis: velocity (0, 10) gives strength 1 and heading 0, velocity
    // (10, 0) gives heading pi/2.
    const double shotSpeed = std::sqrt(shot->velocityX * shot->velocityX + shot->velocityY * shot->velocityY);
    helicopter->InitiateExtraPush(0.1 * shotSpeed, std::numbers::pi / 2.0 - std::atan2(shot->velocityY, shot->velocityX));
}

void HelicopterShotEntry(uint16_t objectIndex, Projectile& shot)
{
    EnemyHelicopter* helicopter = InSlot(objectIndex);
    // The tests run from cheapest to exact: mode, then the bounding circle, then IsColliding.
    if (!Flying(helicopter)
        || !WithinReach(helicopter->x, helicopter->y, helicopter->boundingRadius, helicopter->boundingRadiusSquared,
            shot.x, shot.y)
        || !helicopter->IsColliding(shot.x, shot.y))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    // ShotImpactAmount also writes the impact point, which DamageEnemyHelicopter receives as the
    // hit position.
    const double amount
        = ShotImpactAmount(shot, helicopter->x, helicopter->y, helicopter->boundingRadiusSquared, &impactX, &impactY);
    if (amount > 0.0)
        DamageEnemyHelicopter(helicopter, amount, impactX, impactY, &shot);
    // A shot that passed the tests is always ended, even when its amount comes out as zero.
    shot.Terminate(true);
}

void HelicopterShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    EnemyHelicopter* helicopter = InSlot(objectIndex);
    // One timer serves the whole family, so while it is closed no helicopter can ram the plane; it
    // is checked before any geometry.
    if (!RamTimerOpen(shipHitTimers.enemyHelicopter) || !Flying(helicopter))
        return;
    // The reach is the sum of both radii, and the same reachSquared is passed to the test and to
    // the contact.
    const double reachSquared = ship.radiusSquared + helicopter->boundingRadiusSquared;
    if (!WithinReach(ship.x, ship.y, ship.radius + helicopter->boundingRadius, reachSquared, helicopter->x,
            helicopter->y))
        return;
    RamContact contact;
    contact.centreX = ship.x;
    contact.centreY = ship.y;
    contact.reachSquared = reachSquared;
    contact.pointX = helicopter->x;
    contact.pointY = helicopter->y;
    // The helicopter's travel is speed times the heading's sine for x and cosine for y, matching
    // headings measured from the y axis.
    contact.directionX = helicopter->speed * helicopter->headingSine;
    contact.directionY = helicopter->speed * helicopter->headingCosine;
    contact.contactDamage = helicopter->Properties().collisionDamage;
    contact.pushStrength = 0.5 * ship.speed;
    // The push heads from the helicopter toward the ship: a ship straight along +x gives atan2 of
    // 0 and a direction of pi/2; its strength is half the ship's speed.
    contact.pushDirection = std::numbers::pi / 2.0 - std::atan2(ship.y - helicopter->y, ship.x - helicopter->x);
    (void)ApplyRam(contact, &shipHitTimers.enemyHelicopter);
}

void RegisterHelicopterFamilies()
{
    PlayFamily helicopters;
    helicopters.id = PlayFamilyId::enemyHelicopters;
    helicopters.emptyPool = [] { enemyHelicopterList.RemoveAllHelicopters(); };
    // Emptying the pool and removing all helicopters share one lambda.
    helicopters.removeAll = helicopters.emptyPool;
    helicopters.update = [] { enemyHelicopterList.UpdateHelicopters(); };
    helicopters.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        // Only the Body pass draws; the place and view are ignored.
        if (pass == PlayDrawPass::Body)
            enemyHelicopterList.DrawHelicopters();
    };
    helicopters.count = [] { return static_cast<uint32_t>(enemyHelicopterList.ActiveCount()); };
    helicopters.marks = HelicopterMarks;
    (void)PlayFamilies::Register(helicopters);

    CombatFamily combat;
    combat.shotEntry = HelicopterShotEntry;
    combat.shipEntry = HelicopterShipEntry;
    (void)CombatFamilies::Register(Collisions::kEnemyHelicopter, combat);

    PlayConnections::enemies.startHelicopter = StartHelicopter;
    // The comparisons keep a repeated registration from saving VisitTargets or AnyEnemyActive as
    // its own predecessor, which would make each call itself without end.
    if (CarrierConnections::visitTargets != VisitTargets) {
        visitOtherTargets = CarrierConnections::visitTargets;
        CarrierConnections::visitTargets = VisitTargets;
    }
    if (CarrierConnections::anyEnemyActive != AnyEnemyActive) {
        otherEnemyActive = CarrierConnections::anyEnemyActive;
        CarrierConnections::anyEnemyActive = AnyEnemyActive;
    }
    RegisterHelicopterPowers();
}
