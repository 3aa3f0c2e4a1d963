// The snake bosses in play: the frame's targets and update, the draw places, the stage machine's starts and live
// count, the radar and panel marks, the homing shots' targets, and what shots and the plane do to a snake and to
// its tentacles.
#include "game/SnakeBossFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"

#include "bosses/SnakeBossList.h"
#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "interface/MapMarks.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"

#include <cmath>

namespace {

// The snake's own record names no contact damage: ramming it costs what a mid-sized enemy's contact does.
constexpr double kSnakeContactDamage = 10.0;
// A tentacle's record names none either; the ground bosses' tentacles touch the plane through the same rule.
constexpr double kTentacleContactDamage = 5.0;

SnakeBoss* SnakeInSlot(uint16_t objectIndex)
{
    // Besides the range check, it refuses a snake that is inactive or not in a live mode, so each
    // entry below touches only a snake that can be hit.
    if (objectIndex >= snakeBossList.Allocated())
        return nullptr;
    SnakeBoss* boss = snakeBossList.GetObject(objectIndex);
    return boss->active && boss->IsLiveMode() ? boss : nullptr;
}

// A tentacle entry's number names the snake's slot and the tentacle: 0x3000 + 16 x slot + n, n below 8.
Tentacle* TentacleOfNumber(uint16_t objectIndex)
{
    // Example: an offset of 37 past kTentacleNumbers gives slot 37 / 16 = 2 and n = 37 % 16 = 5.
    // Numbers below the base, dead snakes, tentacles that are not active, and states other than
    // kActive, kDamaged or kHolding all give null.
    if (objectIndex < SnakeBoss::kTentacleNumbers)
        return nullptr;
    const uint32_t offset = objectIndex - SnakeBoss::kTentacleNumbers;
    const uint32_t n = offset % 16;
    SnakeBoss* boss = SnakeInSlot(static_cast<uint16_t>(offset / 16));
    if (boss == nullptr || n >= 2 * SnakeBoss::kSlots)
        return nullptr;
    // n below kSlots picks a head tentacle, and the rest pick tail tentacle n − kSlots.
    Tentacle* tentacle = n < SnakeBoss::kSlots ? &boss->headTentacles[n] : &boss->tailTentacles[n - SnakeBoss::kSlots];
    const bool live = tentacle->state == Tentacle::kActive || tentacle->state == Tentacle::kDamaged
        || tentacle->state == Tentacle::kHolding;
    return tentacle->active && live ? tentacle : nullptr;
}

void DrawSnakes(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    // Snakes draw only at their own place: shadows in the shadow pass, bodies in the body pass,
    // and nothing in any other pass.
    if (place != PlayDrawPlace::snakeBosses)
        return;
    if (pass == PlayDrawPass::Shadow)
        snakeBossList.DrawSnakeBossShadows();
    else if (pass == PlayDrawPass::Body)
        snakeBossList.DrawSnakeBosses();
}

void UpdateSnakes()
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    // The list's update needs the current player position.
    snakeBossList.UpdateSnakeBosses(player.x, player.y);
}

// The head and every unit on the radar, the nearest for the panel and the indicator.
void SnakeMarks(MapMarks& marks)
{
    for (auto* node = snakeBossList.Head(); node != nullptr; node = node->Next()) {
        const SnakeBoss& boss = node->element;
        // Dying snakes still show on the radar and the panel, though SnakeTargets no longer offers
        // them.
        if (!boss.active || !(boss.IsLiveMode() || boss.mode == SnakeBoss::Dying))
            continue;
        for (uint32_t u = 0; u < boss.UnitCount(); ++u)
            marks.Point(MapMarks::kSnakeBodyIcon, boss.units[u].centreX, boss.units[u].centreY);
        marks.Point(MapMarks::kSnakeHeadIcon, boss.head.centreX, boss.head.centreY);
        // Health as a share of the start, for example 30 of 120 gives 0.25. A start of zero or
        // less shows 0 instead of dividing.
        const double fraction = boss.healthAtStart > 0.0f ? boss.health / boss.healthAtStart : 0.0;
        marks.Boss(boss.head.centreX, boss.head.centreY, fraction, boss.hasName ? boss.name : nullptr);
        marks.Candidate(MapMarks::kSnakeBossTarget, boss.head.centreX, boss.head.centreY, nullptr);
    }
}

// Every live part and tentacle of a snake in mode 1 or 2 is a target; a shot locked on one follows its flags.
void SnakeTargets(void* context, MissileTargetVisitor visit)
{
    for (auto* node = snakeBossList.Head(); node != nullptr; node = node->Next()) {
        const SnakeBoss& boss = node->element;
        if (!boss.active || !boss.IsLiveMode())
            continue;
        for (uint32_t t = 0; t < boss.targetCount; ++t) {
            if (!boss.IsTargetActive(t))
                continue;
            MissileTargetCandidate candidate;
            candidate.active = boss.GetIsActivePointer(t);
            candidate.acquireable = boss.GetIsAcquireablePointer(t);
            candidate.x = boss.GetXPointer(t);
            candidate.y = boss.GetYPointer(t);
            candidate.testX = boss.GetTargetX(t);
            candidate.testY = boss.GetTargetY(t);
            candidate.radius = boss.GetRadius(t);
            // A part is offered only when the boss gives non-null active, x and y pointers. The
            // acquireable pointer is passed on as it is.
            if (candidate.active != nullptr && candidate.x != nullptr && candidate.y != nullptr)
                visit(context, candidate);
        }
    }
}

// The hooks and tentacle row in place before this family, kept so that kinds and numbers that are
// not a snake's go on to them.
decltype(PlayEnemyHooks::startBoss) otherBossStart = nullptr;
decltype(PlayEnemyHooks::liveBosses) otherLiveBosses = nullptr;
const CombatFamily* otherTentacles = nullptr;
// The earlier row is copied here before it is unregistered, so its entries stay callable from the
// wrappers.
CombatFamily otherTentacleRow;

bool StartSnakeOrOther(LevelStageWorld::BossKind kind, uint32_t recordIndex, double x, double y, double heading,
    double motion, double angle, bool fallingDeath, const char** name)
{
    if (kind != LevelStageWorld::BossKind::SnakeBoss)
        return otherBossStart != nullptr
            && otherBossStart(kind, recordIndex, x, y, heading, motion, angle, fallingDeath, name);
    SnakeBoss* boss = nullptr;
    // Fails when the list refuses the start or reports success without a boss. A started snake
    // then begins its emergence.
    if (!snakeBossList.StartSnakeBoss(recordIndex, x, y, heading, &boss) || boss == nullptr)
        return false;
    boss->BeginEmergence();
    if (name != nullptr)
        *name = boss->hasName ? boss->name : nullptr;
    return true;
}

uint32_t LiveSnakesOrOther(LevelStageWorld::BossKind kind)
{
    // The stage machine's live count uses LiveCount, while the play family's count uses
    // ActiveCount.
    if (kind == LevelStageWorld::BossKind::SnakeBoss)
        return snakeBossList.LiveCount();
    return otherLiveBosses != nullptr ? otherLiveBosses(kind) : 0;
}

// Unlike the rogue ram, the contact point here is the plane and its direction is the plane's
// velocity. The centre and squared reach are what the boss's collision test reported, and the push
// is twice the plane's speed along the side value.
void Ram(double hitX, double hitY, double reachSquared, double damage, double pushDirection, const CombatShip& ship,
    double* timer)
{
    RamContact contact;
    contact.centreX = hitX;
    contact.centreY = hitY;
    contact.reachSquared = reachSquared;
    contact.pointX = ship.x;
    contact.pointY = ship.y;
    contact.directionX = ship.velocityX;
    contact.directionY = ship.velocityY;
    contact.contactDamage = damage;
    contact.pushStrength = 2.0 * ship.speed;
    contact.pushDirection = pushDirection;
    (void)ApplyRam(contact, timer);
}

} // namespace

void DamageSnakeBoss(SnakeBoss* boss, double amount, double x, double y, ProjectileOwner owner)
{
    // Any owner's shot damages the snake. The kill credit and the blast push follow only when the
    // hit destroyed the snake and the shot was the player's.
    if (boss == nullptr || !boss->DamageSnakeBoss(amount, x, y) || owner != ProjectileOwner::Player)
        return;
    CreditKill(owner, KillPoints(boss->properties.destructionScore, boss->properties.destructionScorePerLevel), x, y,
        true, kSnakeBossesDestroyedStatistic);
    BlastPush(x, y);
}

void SnakeBossShotEntry(uint16_t objectIndex, Projectile& shot)
{
    // Passes the shot's position, not the impact point, on to the damage rule.
    SnakeBoss* boss = SnakeInSlot(objectIndex);
    if (boss == nullptr
        || !WithinReach(boss->boundsCentreX, boss->boundsCentreY, boss->boundsRadius, boss->boundsRadiusSquared, shot.x,
            shot.y))
        return;
    double hitX = 0.0;
    double hitY = 0.0;
    double hitRadiusSq = 0.0;
    // The snake's hit test reports the centre and squared radius of the part that was hit, and the
    // impact rule uses them.
    if (!boss->IsColliding(shot.x, shot.y, &hitX, &hitY, &hitRadiusSq))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ShotImpactAmount(shot, hitX, hitY, hitRadiusSq, &impactX, &impactY);
    if (amount > 0.0)
        DamageSnakeBoss(boss, amount, shot.x, shot.y, shot.owner);
    shot.Terminate(false);
}

void SnakeBossShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    SnakeBoss* boss = SnakeInSlot(objectIndex);
    // A shared snake timer gates the ram, as the rogue timer does for rogues.
    if (boss == nullptr || !RamTimerOpen(shipHitTimers.snakeBoss))
        return;
    const double reach = ship.radius + boss->boundsRadius;
    const double dx = boss->boundsCentreX - ship.x;
    const double dy = boss->boundsCentreY - ship.y;
    if (std::fabs(dx) > reach || std::fabs(dy) > reach
        || dx * dx + dy * dy > ship.radiusSquared + boss->boundsRadiusSquared)
        return;
    double hitX = 0.0, hitY = 0.0, hitValue = 0.0, side = 0.0;
    // hitValue from the boss's collision test is used as the ram's squared reach.
    if (!boss->IsShipColliding(ship.x, ship.y, ship.radiusSquared, &hitX, &hitY, &hitValue, &side))
        return;
    Ram(hitX, hitY, hitValue, kSnakeContactDamage, side, ship, &shipHitTimers.snakeBoss);
}

void SnakeTentacleShotEntry(uint16_t objectIndex, Projectile& shot)
{
    Tentacle* tentacle = TentacleOfNumber(objectIndex);
    // Any number TentacleOfNumber rejects, including a snake tentacle that is not live, goes to
    // the earlier tentacle row when there is one. Otherwise it is dropped.
    if (tentacle == nullptr) {
        if (otherTentacles != nullptr && otherTentacleRow.shotEntry != nullptr)
            otherTentacleRow.shotEntry(objectIndex, shot);
        return;
    }
    if (!WithinReach(tentacle->boundsCentreX, tentacle->boundsCentreY, tentacle->boundsRadius,
            tentacle->boundsRadiusSquared, shot.x, shot.y))
        return;
    double hitX = 0.0;
    double hitY = 0.0;
    if (!tentacle->IsColliding(shot.x, shot.y, &hitX, &hitY))
        return;
    const double radius = tentacle->GetCollisionCircleR();
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ShotImpactAmount(shot, hitX, hitY, radius * radius, &impactX, &impactY);
    // Tentacle damage credits nothing here, and its result is ignored.
    if (amount > 0.0)
        (void)tentacle->DamageTentacle(amount, impactX, impactY);
    shot.Terminate(true);
}

void TentacleShipContact(const Tentacle& tentacle, const CombatShip& ship)
{
    // Only tentacles flagged solid to the ship can ram it, and one timer covers every tentacle.
    if (!tentacle.solidToShip || !RamTimerOpen(shipHitTimers.tentacle))
        return;
    const double reach = ship.radius + tentacle.boundsRadius;
    // Only the per-axis box test runs before the tentacle's own collision test.
    if (std::fabs(tentacle.boundsCentreX - ship.x) > reach || std::fabs(tentacle.boundsCentreY - ship.y) > reach)
        return;
    double hitX = 0.0, hitY = 0.0, side = 0.0;
    if (!tentacle.IsShipColliding(ship.x, ship.y, ship.radiusSquared, &hitX, &hitY, &side))
        return;
    const double radius = tentacle.GetCollisionCircleR();
    // The tentacle's collision circle radius, squared, is the ram's reach.
    Ram(hitX, hitY, radius * radius, kTentacleContactDamage, side, ship, &shipHitTimers.tentacle);
}

void SnakeTentacleShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    // Falls back to the earlier row the same way as the shot entry.
    Tentacle* tentacle = TentacleOfNumber(objectIndex);
    if (tentacle == nullptr) {
        if (otherTentacles != nullptr && otherTentacleRow.shipEntry != nullptr)
            otherTentacleRow.shipEntry(objectIndex, ship);
        return;
    }
    TentacleShipContact(*tentacle, ship);
}

// Each hook is wrapped only when it is not already this file's wrapper, so a second call does not
// make a wrapper its own fallback.
void RegisterSnakeBossFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&SnakeBoss::enemyUnitsFrozen);
    (void)MissileTargets::Register(MissileTargetRank::snakeBossTargets, SnakeTargets);
    PlayFamily snakes;
    snakes.id = PlayFamilyId::snakeBosses;
    snakes.emptyPool = [] { snakeBossList.RemoveAllSnakeBosses(); };
    snakes.removeAll = snakes.emptyPool;
    snakes.update = UpdateSnakes;
    snakes.draw = DrawSnakes;
    snakes.count = [] { return static_cast<uint32_t>(snakeBossList.ActiveCount()); };
    snakes.marks = SnakeMarks;
    (void)PlayFamilies::Register(snakes);

    (void)CombatFamilies::Register(Collisions::kSnakeBoss, CombatFamily {SnakeBossShotEntry, nullptr, SnakeBossShipEntry});
    // The tentacle row is shared with the other boss that carries tentacles: numbers that are not a snake's go on
    // to the row registered before this one.
    const CombatFamily* earlier = CombatFamilies::Find(Collisions::kTentacle);
    // Takes over the tentacle row only when the registered row is another family's. The earlier
    // row is kept as the fallback for numbers that are not a snake's.
    if (earlier != nullptr && earlier->shotEntry != SnakeTentacleShotEntry) {
        otherTentacleRow = *earlier;
        otherTentacles = &otherTentacleRow;
        // The earlier row is removed so this file's row can take the tentacle flag.
        CombatFamilies::Unregister(Collisions::kTentacle);
    }
    (void)CombatFamilies::Register(
        Collisions::kTentacle, CombatFamily {SnakeTentacleShotEntry, nullptr, SnakeTentacleShipEntry});

    if (PlayConnections::enemies.startBoss != StartSnakeOrOther) {
        otherBossStart = PlayConnections::enemies.startBoss;
        PlayConnections::enemies.startBoss = StartSnakeOrOther;
    }
    if (PlayConnections::enemies.liveBosses != LiveSnakesOrOther) {
        otherLiveBosses = PlayConnections::enemies.liveBosses;
        PlayConnections::enemies.liveBosses = LiveSnakesOrOther;
    }
}
