// The rogues in play: their place in the frame, their starts by the stage machine, what shots and the player's plane
// do to them and to their pilots' parachutes; the carrier's turrets never choose them.
#include "game/RogueFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayMessages.h"
#include "game/PowerUnits.h"

#include "effects/Collisions.h"
#include "enemies/EnemyRogueHud.h"
#include "enemies/EnemyRogueList.h"
#include "foundation/RandomNumber.h"
#include "interface/HudItems.h"
#include "player/CarrierConnections.h"
#include "shell/UserStatistic.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponsServices.h"
#include "weapons/MissileTargeting.h"

#include <cmath>


namespace {

constexpr double kPi = 3.141592653589793;

// The rogue of a grid entry, or null for an index beyond the pool.
EnemyRogue* RogueInSlot(uint16_t objectIndex)
{
    EnemyRogueList* list = EnemyRogueList::enemyRogueList;
    // Rejects an index at or beyond Allocated(). An index inside the pool may still name an
    // inactive rogue, which callers test with Hittable or the parachute flags.
    if (list == nullptr || objectIndex >= list->Allocated())
        return nullptr;
    return list->GetObject(objectIndex);
}

bool Hittable(const EnemyRogue& rogue)
{
    // Shots and rams reach a rogue only while it is flying and not maneuvering. In any other mode
    // they pass through it.
    return rogue.active && rogue.mode == EnemyRogue::Flying && !rogue.IsManeuvering();
}

// A course as a heading: along (sin, cos), clockwise from +y.
double CourseOf(double vx, double vy)
{
    // For example, a velocity of (1, 0) gives π/2 (towards +x), and (0, 1) gives 0 (towards +y).
    return kPi / 2.0 - std::atan2(vy, vx);
}

// Runs a cheap circle pre-test, then the rogue's own hit test; only a shot passing both is used.
// ImpactAmount gets the shot's damage times its charge factor and the rogue's centre and squared
// radius. It works out the amount and the impact point.
void ShotEntry(uint16_t objectIndex, Projectile& shot)
{
    EnemyRogue* rogue = RogueInSlot(objectIndex);
    if (rogue == nullptr || !Hittable(*rogue)
        || !WithinReach(rogue->x, rogue->y, rogue->boundingRadius, rogue->boundingRadiusSquared, shot.x, shot.y)
        || !rogue->IsColliding(shot.x, shot.y))
        return;
    // The impact point starts at the shot's position.
    double ix = shot.x;
    double iy = shot.y;
    const double amount = ImpactAmount(rogue->x, rogue->y, rogue->boundingRadiusSquared, shot.x, shot.y,
        shot.velocityX, shot.velocityY, shot.damage * shot.chargeFactor, &ix, &iy);
    if (amount > 0.0)
        DamageEnemyRogue(rogue, amount, ix, iy, shot.owner);
    // Once the hit test passed, the shot ends whether or not any damage was dealt.
    shot.Terminate(true);
}

void ParachuteShotEntry(uint16_t objectIndex, Projectile& shot)
{
    EnemyRogue* rogue = RogueInSlot(objectIndex);
    // Only the player's shots hit a parachute, and only a parachute that is present and active.
    // The rogue's own mode is not tested, unlike ShotEntry.
    if (rogue == nullptr || shot.owner != ProjectileOwner::Player || !rogue->hasParachute || !rogue->parachute.active)
        return;
    const Parachute& parachute = rogue->parachute;
    if (!WithinReach(parachute.x, parachute.y, parachute.collisionRadius, parachute.collisionRadiusSquared, shot.x,
            shot.y))
        return;
    double ix = shot.x;
    double iy = shot.y;
    // The amount only decides whether the hit counts. DamageParachute takes no amount, and its
    // push comes from the shot's speed.
    const double amount = ImpactAmount(parachute.x, parachute.y, parachute.collisionRadiusSquared, shot.x, shot.y,
        shot.velocityX, shot.velocityY, shot.damage * shot.chargeFactor, &ix, &iy);
    if (amount > 0.0)
        DamageParachute(rogue, ix, iy, shot);
    // Here the reach test alone uses up the shot, with no finer hit test. The shot also ends when
    // the amount is zero.
    shot.Terminate(false);
}

void ShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    EnemyRogue* rogue = RogueInSlot(objectIndex);
    // One timer is shared by all rogues, so while it is closed no rogue can ram the plane.
    if (rogue == nullptr || !RamTimerOpen(shipHitTimers.enemyRogue) || !Hittable(*rogue))
        return;
    const double reach = ship.radius + rogue->boundingRadius;
    const double dx = rogue->x - ship.x;
    const double dy = rogue->y - ship.y;
    // A per-axis box test comes first, then the distance is compared with the sum of the two
    // squared radii. For example, radii 3 and 4 give a box of 7 on each axis and a distance limit
    // of 5.
    if (std::fabs(dx) > reach || std::fabs(dy) > reach
        || dx * dx + dy * dy > ship.radiusSquared + rogue->boundingRadiusSquared)
        return;
    RamContact contact;
    contact.centreX = ship.x;
    contact.centreY = ship.y;
    contact.reachSquared = ship.radiusSquared + rogue->boundingRadiusSquared;
    contact.pointX = rogue->x;
    contact.pointY = rogue->y;
    // The contact's direction is the rogue's velocity, built from its speed and its heading's sine
    // and cosine.
    contact.directionX = rogue->speed * rogue->headingSine;
    contact.directionY = rogue->speed * rogue->headingCosine;
    contact.contactDamage = rogue->properties.collisionDamage;
    contact.pushStrength = ship.speed;
    // The push uses the plane's speed along the heading that points from the rogue to the plane.
    contact.pushDirection = CourseOf(ship.x - rogue->x, ship.y - rogue->y);
    (void)ApplyRam(contact, &shipHitTimers.enemyRogue);
}

bool StartRogue(uint32_t recordIndex, double x, double y, double heading, bool fallingDeath, const char** name)
{
    EnemyRogueList* list = EnemyRogueList::enemyRogueList;
    EnemyRogue* rogue = nullptr;
    // Fails when there is no list, the list refuses the start, or the list reports success without
    // a rogue. The rogue starts at the list's start altitude against the current carrier.
    if (list == nullptr
        || !list->StartEnemyRogue(recordIndex, x, y, heading, EnemyRogueList::kStartAltitude,
            EnemyTargets::CurrentCarrier(), &rogue)
        || rogue == nullptr)
        return false;
    rogue->BeginSettling();
    // A beaten rogue gets away, unless the level wants every rogue brought down: then it always falls.
    rogue->alwaysFalls = fallingDeath;
    rogue->escapesWhenBeaten = !fallingDeath;
    // The name pointer may be null. When given, it receives the nickname, or null when the rogue
    // has none.
    if (name != nullptr)
        *name = rogue->hasNickname ? rogue->properties.nickname : nullptr;
    return true;
}

// The hooks installed before this family, which keep every kind but the rogues.
decltype(PlayEnemyHooks::startBoss) otherBossStart = nullptr;
// Each stays null when nothing was installed before. The wrappers then answer false or zero for
// the other kinds.
decltype(PlayEnemyHooks::liveBosses) otherLiveBosses = nullptr;
decltype(CarrierConnections::anyEnemyActive) otherEnemiesActive = nullptr;

// Rogue kinds are handled here. motion and angle are only passed on to the earlier hook, which
// gets every other kind.
bool StartBossOrRogue(LevelStageWorld::BossKind kind, uint32_t recordIndex, double x, double y, double heading,
    double motion, double angle, bool fallingDeath, const char** name)
{
    if (kind == LevelStageWorld::BossKind::Rogue)
        return StartRogue(recordIndex, x, y, heading, fallingDeath, name);
    return otherBossStart != nullptr && otherBossStart(kind, recordIndex, x, y, heading, motion, angle, fallingDeath,
        name);
}

uint32_t ActiveRogues()
{
    const EnemyRogueList* list = EnemyRogueList::enemyRogueList;
    return list != nullptr ? list->ActiveCount() : 0;
}

// The live count for rogues is every active rogue, whatever its mode.
uint32_t LiveBossesOrRogues(LevelStageWorld::BossKind kind)
{
    if (kind == LevelStageWorld::BossKind::Rogue)
        return ActiveRogues();
    return otherLiveBosses != nullptr ? otherLiveBosses(kind) : 0;
}

bool AnyEnemyActive()
{
    // Rogues are checked first. The earlier hook is asked only when no rogue is active.
    return ActiveRogues() != 0 || (otherEnemiesActive != nullptr && otherEnemiesActive());
}

// Flying rogues on the radar and among the indicator's targets; a record may hide its rogue from the radar.
void RogueMarks(MapMarks& marks)
{
    // The walk visits every node, including inactive ones, so the rogue's state is tested here.
    for (auto* node = enemyRogueList.Head(); node != nullptr; node = node->Next()) {
        const EnemyRogue& rogue = node->element;
        if (!rogue.active || rogue.mode != EnemyRogue::Flying || rogue.properties.spareFlag2 == 1)
            continue;
        marks.Point(MapMarks::kRogueIcon, rogue.x, rogue.y);
        marks.Candidate(MapMarks::kRogueTarget, rogue.x, rogue.y, nullptr);
    }
}

// Homing missiles may lock on any rogue its flight leaves targetable.
void RogueTargets(void* context, MissileTargetVisitor visit)
{
    // The same candidate shape as the enemy aircraft: pointers so a lock follows the rogue, a
    // snapshot for this frame's test, and the bounding radius.
    for (auto* node = enemyRogueList.Head(); node != nullptr; node = node->Next()) {
        EnemyRogue& rogue = node->element;
        if (!rogue.active || !rogue.isTargetable)
            continue;
        MissileTargetCandidate candidate;
        candidate.active = &rogue.active;
        candidate.acquireable = &rogue.isTargetable;
        candidate.x = &rogue.x;
        candidate.y = &rogue.y;
        candidate.testX = rogue.x;
        candidate.testY = rogue.y;
        candidate.radius = rogue.boundingRadius;
        visit(context, candidate);
    }
}

} // namespace

void DamageEnemyRogue(EnemyRogue* rogue, double amount, double x, double y, ProjectileOwner owner)
{
    // Only a hit that DamageRogue reports as destroying the rogue reaches CreditKill. CreditKill
    // gets the owner along with the points and the statistic.
    if (rogue == nullptr || !rogue->DamageRogue(amount, x, y))
        return;
    const EnemyRoguePropertiesResource& record = rogue->properties;
    CreditKill(owner, KillPoints(record.destructionScore, record.destructionScoreLevelBonus), x, y, true,
        kRoguesDestroyedStatistic);
}

void DamageParachute(EnemyRogue* rogue, double x, double y, const Projectile& shot)
{
    if (rogue == nullptr)
        return;
    // The push is a quarter of the shot's speed along its course. For example, a shot moving at
    // (3, 4) has speed 5 and gives a push of 1.25 at heading π/2 − atan2(4, 3) ≈ 0.644 rad.
    const double speed = std::sqrt(shot.velocityX * shot.velocityX + shot.velocityY * shot.velocityY);
    rogue->parachute.InitiateExtraPush(0.25 * speed, CourseOf(shot.velocityX, shot.velocityY));
    rogue->DamageParachute(x, y);
    ShowRogueOuch(x, y);
}

void RegisterRogueFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&EnemyRogue::enemyUnitsFrozen);
    (void)MissileTargets::Register(MissileTargetRank::enemyRogues, RogueTargets);
    // The pilots talk through the HUD's enemy placard; a line the HUD does not take leaves it idle.
    EnemyRogueHud::isIdle = [] { return HudItems::hudItems != nullptr && HudItems::hudItems->IsIdle(); };
    // Refused for a type beyond the HUD's enemy types or while the HUD is busy. Success means the
    // HUD stopped being idle, that is, it took the line. The duration it fills in is not used, and
    // it receives the inverse of mad.
    EnemyRogueHud::startEnemyEntry = [](uint32_t hudEnemyType, uint32_t soundIndex, double delay, bool mad) {
        HudItems* hud = HudItems::hudItems;
        if (hud == nullptr || hudEnemyType >= HudItems::kEnemyTypes || !hud->IsIdle())
            return false;
        double duration = 0.0;
        hud->StartEnemyEntry(hudEnemyType, soundIndex, &duration, delay, nullptr, !mad);
        return !hud->IsIdle();
    };
    PlayFamily rogues;
    rogues.id = PlayFamilyId::enemyRogues;
    rogues.emptyPool = [] {
        if (EnemyRogueList::enemyRogueList != nullptr)
            EnemyRogueList::enemyRogueList->RemoveAllRogues();
    };
    // For rogues, removing all and emptying the pool are the same step.
    rogues.removeAll = rogues.emptyPool;
    rogues.update = [] {
        if (EnemyRogueList::enemyRogueList != nullptr)
            EnemyRogueList::enemyRogueList->UpdateRogues();
    };
    // The place is ignored, so rogues draw in the body pass of whichever place calls them. They
    // draw nothing in a shadow pass.
    rogues.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body && EnemyRogueList::enemyRogueList != nullptr)
            EnemyRogueList::enemyRogueList->DrawRogues();
    };
    rogues.count = ActiveRogues;
    rogues.marks = RogueMarks;
    (void)PlayFamilies::Register(rogues);

    (void)CombatFamilies::Register(Collisions::kEnemyRogue, CombatFamily {ShotEntry, nullptr, ShipEntry});
    (void)CombatFamilies::Register(Collisions::kParachute, CombatFamily {ParachuteShotEntry, nullptr, nullptr});

    // Each hook is wrapped only when it is not already this file's wrapper. Without that check, a
    // second call would store the wrapper as its own fallback and recurse. Whichever boss family
    // registers last becomes the outermost wrapper.
    if (PlayConnections::enemies.startBoss != StartBossOrRogue) {
        otherBossStart = PlayConnections::enemies.startBoss;
        PlayConnections::enemies.startBoss = StartBossOrRogue;
    }
    if (PlayConnections::enemies.liveBosses != LiveBossesOrRogues) {
        otherLiveBosses = PlayConnections::enemies.liveBosses;
        PlayConnections::enemies.liveBosses = LiveBossesOrRogues;
    }
    if (CarrierConnections::anyEnemyActive != AnyEnemyActive) {
        otherEnemiesActive = CarrierConnections::anyEnemyActive;
        CarrierConnections::anyEnemyActive = AnyEnemyActive;
    }
}
