// The enemy aircraft registered with play, and what they and the carrier learn of each other through the game.
#include "game/EnemyFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyRecordTypes.h"
#include "enemies/EnemyTargets.h"
#include "player/Carrier.h"
#include "player/CarrierConnections.h"
#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "player/PlayerAircraftList.h"
#include "shell/General.h"
#include "shell/UserStatistic.h"
#include "weapons/Projectile.h"

#include <cmath>
#include <numbers>

namespace {

// The controlled plane and the carrier as the enemy flyers see them.
class PlayEnemyTargets final : public EnemyTargets {
public:
    // When there is no plane, or it is inactive or lost, the Player is returned as
    // default-constructed with present left at its default. The enemies then have no position to
    // chase.
    [[nodiscard]] Player GetPlayer() const override
    {
        const PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
        const PlayerAircraft* plane = list != nullptr ? list->GetControlledAircraft() : nullptr;
        Player player;
        if (plane == nullptr || !plane->active || plane->lost)
            return player;
        player.present = true;
        player.x = plane->x;
        player.y = plane->y;
        player.heading = plane->heading;
        player.velocityX = plane->velocityX;
        player.velocityY = plane->velocityY;
        return player;
    }

    // This hands out pointers into the global carrier, not copies, so the enemies read its live
    // position and heading on every later frame. area holds the size radius first, then min X, max
    // X, min Y and max Y. Until the carrier is initialised the answer is false and target is left
    // untouched.
    [[nodiscard]] bool GetCarrier(Carrier* target) const override
    {
        if (!carrier.initialized)
            return false;
        target->active = &carrier.active;
        target->x = &carrier.x;
        target->y = &carrier.y;
        target->heading = &carrier.heading;
        target->area[0] = carrier.sizeRadius;
        target->area[1] = carrier.boundsMinX;
        target->area[2] = carrier.boundsMaxX;
        target->area[3] = carrier.boundsMinY;
        target->area[4] = carrier.boundsMaxY;
        return true;
    }
};

// This is the one instance that RegisterEnemyFamilies installs as EnemyTargets::installed. Being
// global, it outlives every use.
PlayEnemyTargets playEnemyTargets;

// The level-stage machine's aircraft (opening waves, secondary aircraft, reinforcements, the attack squadron) fade in
// over their arrival, out of reach of shots until they have settled.
bool StartAircraft(uint32_t recordIndex, double x, double y, double heading)
{
    // The result is false when the list refuses the start or reports no aircraft. Settling begins
    // only on success.
    EnemyAircraft* started = nullptr;
    if (!enemyAircraftList.StartEnemyAircraft(recordIndex, x, y, heading, EnemyAircraftList::kStartAltitude,
                                              EnemyTargets::CurrentCarrier(), false, &started)
        || started == nullptr)
        return false;
    started->BeginSettling();
    return true;
}

// The carrier's turrets aim at every active enemy aircraft whose record does not keep them off; helicopters join
// when their family is connected.
void VisitTargets(void* context, CarrierConnections::TargetVisitor visit)
{
    EnemyAircraftList& list = enemyAircraftList;
    for (EnemyAircraft* aircraft = list.GetFirstActiveObject(); aircraft != nullptr;
         aircraft = list.GetNextActiveObject()) {
        // An aircraft whose record sets spareFlag3 is never offered to the turrets. visit receives
        // pointers to the live active and position fields.
        if (!enemyrecords::SpareWordSet(aircraft->properties.spareFlag3))
            visit(context, &aircraft->active, &aircraft->x, &aircraft->y);
    }
}

EnemyAircraft* AircraftInSlot(uint16_t index)
{
    // With no list there is no aircraft. Any index is clamped by the list rather than checked
    // here.
    EnemyAircraftList* list = EnemyAircraftList::enemyAircraftList;
    return list != nullptr ? list->GetObjectClamped(index) : nullptr;
}

// Hit or rammed only while flying and not in a roll, loop or bank.
bool CanBeStruck(const EnemyAircraft& aircraft)
{
    return aircraft.active && aircraft.mode == EnemyAircraft::Flying && !aircraft.IsManeuvering();
}

void ShotMeetsAircraft(uint16_t index, Projectile& shot)
{
    EnemyAircraft* aircraft = AircraftInSlot(index);
    // The tests run from cheapest to costliest: the aircraft's state, then the bounding square and
    // circle, then the aircraft's own shape test.
    if (aircraft == nullptr || !CanBeStruck(*aircraft)
        || !WithinReach(aircraft->x, aircraft->y, aircraft->boundingRadius, aircraft->boundingRadiusSquared, shot.x,
                        shot.y)
        || !aircraft->IsColliding(shot.x, shot.y))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount
        = ShotImpactAmount(shot, aircraft->x, aircraft->y, aircraft->boundingRadiusSquared, &impactX, &impactY);
    if (amount > 0.0)
        DamageEnemyAircraft(aircraft, amount, impactX, impactY, &shot);
    // Once all the tests pass, the shot ends even when the amount came out at 0 or below, so a
    // glancing shot is used up without harm.
    shot.Terminate(true);
}

void PlaneRamsAircraft(uint16_t index, const CombatShip& ship)
{
    if (!RamTimerOpen(shipHitTimers.enemyAircraft))
        return;
    const EnemyAircraft* aircraft = AircraftInSlot(index);
    // The square test uses the summed radii, while the circle test and the impact rule use the
    // summed squares. Contact therefore counts within sqrt(r1^2 + r2^2): radii of 30 and 40 give
    // 50, not 70.
    if (aircraft == nullptr || !CanBeStruck(*aircraft)
        || !WithinReach(ship.x, ship.y, ship.radius + aircraft->boundingRadius,
                        ship.radiusSquared + aircraft->boundingRadiusSquared, aircraft->x, aircraft->y))
        return;
    RamContact contact;
    contact.centreX = ship.x;
    contact.centreY = ship.y;
    contact.reachSquared = ship.radiusSquared + aircraft->boundingRadiusSquared;
    contact.pointX = aircraft->x;
    contact.pointY = aircraft->y;
    // Heading 0 points along +y, with x from the sine and y from the cosine. An aircraft at speed
    // 0 gives a zero direction, so ComputeImpact answers infinity and the ram deals nothing.
    contact.directionX = aircraft->speed * std::sin(aircraft->heading);
    contact.directionY = aircraft->speed * std::cos(aircraft->heading);
    contact.contactDamage = aircraft->properties.collisionDamage;
    // The push is half the plane's own speed, along the heading from the aircraft towards the
    // plane, so the plane is knocked away from it.
    contact.pushStrength = 0.5 * ship.speed;
    contact.pushDirection = std::numbers::pi / 2.0 - std::atan2(ship.y - aircraft->y, ship.x - aircraft->x);
    (void)ApplyRam(contact, &shipHitTimers.enemyAircraft);
}

// A survival game replaces every aircraft lost, at a random point of the field (heading, y and x drawn in turn),
// shown at full size at once.
void StartSurvivalReplacement(uint32_t recordIndex)
{
    const Collisions* field = Collisions::collisions;
    EnemyAircraftList* list = EnemyAircraftList::enemyAircraftList;
    // Outside a survival game, or without the field or the list, nothing is replaced.
    if (General::general == nullptr || General::general->gameType != General::kSurvival || field == nullptr
        || list == nullptr)
        return;
    // The draws go in this order (heading, y, x), so reordering them changes where replacements
    // appear for the same random sequence.
    const double heading = RandomNumber::Angle();
    const double y = RandomNumber::Range(field->fieldMinY, field->fieldMaxY);
    const double x = RandomNumber::Range(field->fieldMinX, field->fieldMaxX);
    EnemyAircraft* started = nullptr;
    (void)list->StartEnemyAircraft(recordIndex, x, y, heading, EnemyAircraftList::kStartAltitude,
                                   EnemyTargets::CurrentCarrier(), true, &started);
}

// Aircraft whose record hides them stay off the radar and the indicator.
void AircraftMarks(MapMarks& marks)
{
    // This walks every node, inactive ones included, which is why it tests active first.
    // spareFlag2 equal to 1 hides an aircraft from both marks.
    for (auto* node = enemyAircraftList.Head(); node != nullptr; node = node->Next()) {
        const EnemyAircraft& aircraft = node->element;
        if (!aircraft.active || aircraft.Properties().spareFlag2 == 1)
            continue;
        marks.Point(MapMarks::kEnemyAircraftIcon, aircraft.x, aircraft.y);
        marks.Candidate(MapMarks::kEnemyTarget, aircraft.x, aircraft.y, nullptr);
    }
}

} // namespace

void DamageEnemyAircraft(EnemyAircraft* aircraft, double amount, double x, double y, Projectile* shot)
{
    // A null aircraft or shot means nothing happens at all: not even the damage is applied.
    if (aircraft == nullptr || shot == nullptr)
        return;
    const double shotVelocityX = shot->velocityX;
    const double shotVelocityY = shot->velocityY;
    // A true result from DamageAircraft marks the kill. Example of the knock on a survivor: a shot
    // moving at (0, 300) gives strength 30 and direction pi/2 - pi/2 = 0.
    if (!aircraft->DamageAircraft(amount, x, y)) {
        aircraft->InitiateExtraPush(0.1 * std::hypot(shotVelocityX, shotVelocityY),
                                    std::numbers::pi / 2.0 - std::atan2(shotVelocityY, shotVelocityX));
        return;
    }
    const EnemyAircraftPropertiesResource& record = aircraft->properties;
    CreditKill(shot->owner, KillPoints(record.destructionScore, record.destructionScoreLevelBonus), x, y, false,
               kEnemyAircraftDestroyedStatistic);
    // The replacement starts for any owner's kill, even though only the player's kill earns
    // points.
    StartSurvivalReplacement(aircraft->resourceIndex);
}

void RegisterEnemyAircraftContacts()
{
    CombatFamily aircraft;
    aircraft.shotEntry = ShotMeetsAircraft;
    // The shot row and the ramming row are both registered under the single kEnemyAircraft
    // collision id.
    aircraft.shipEntry = PlaneRamsAircraft;
    (void)CombatFamilies::Register(Collisions::kEnemyAircraft, aircraft);
}

void RegisterEnemyFamilies()
{
    PlayFamily aircraft;
    aircraft.id = PlayFamilyId::enemyAircraft;
    aircraft.emptyPool = [] { enemyAircraftList.RemoveAllAircraft(); };
    // Emptying the pool and removing every object are one and the same operation for this family.
    aircraft.removeAll = aircraft.emptyPool;
    aircraft.update = [] { enemyAircraftList.UpdateAircraft(); };
    aircraft.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            enemyAircraftList.DrawAircraft();
    };
    aircraft.count = [] { return static_cast<uint32_t>(enemyAircraftList.ActiveCount()); };
    aircraft.marks = AircraftMarks;
    (void)PlayFamilies::Register(aircraft);

    // These hooks must be set here, before the rogue, helicopter and boss registrations that chain
    // onto them. Set after those registrations, they would overwrite the chain.
    PlayConnections::enemies.startAircraft = StartAircraft;
    EnemyTargets::installed = &playEnemyTargets;
    CarrierConnections::anyEnemyActive = [] { return enemyAircraftList.ActiveCount() != 0; };
    CarrierConnections::visitTargets = VisitTargets;
    RegisterEnemyAircraftContacts();
}
