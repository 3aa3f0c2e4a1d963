// The ground bosses in play: the frame's target and update, the draw place, the count, the boss stages' starts,
// the successors' starts, radar, panel and missile targets, and what a bomb, a shot or the plane meets at a boss.
#include "game/GroundBossFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"
#include "game/SnakeBossFamilies.h"

#include "bosses/BossSpawns.h"
#include "bosses/GroundBossList.h"
#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"

#include <cmath>

namespace {

using BossKind = LevelStageWorld::BossKind;

void UpdateBosses()
{
    // The boss list is steered toward the player's current position, read fresh each frame.
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    groundBossList.UpdateGroundBosses(player.x, player.y);
}

void DrawBosses(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    // Ground bosses draw only at their own place: glows in the glow pass and bodies in the body
    // pass, nothing in any other pass.
    if (place != PlayDrawPlace::groundBosses)
        return;
    if (pass == PlayDrawPass::Glow)
        groundBossList.DrawGroundBossGlows();
    else if (pass == PlayDrawPass::Body)
        groundBossList.DrawGroundBosses();
}

// An entry's object index names a pool slot; one beyond the pool reads as its last slot.
GroundBoss* BossInSlot(uint32_t objectIndex)
{
    // The cast keeps only the low 16 bits of the index before the clamped lookup.
    return groundBossList.GetObjectClamped(static_cast<uint16_t>(objectIndex));
}

// A tentacle entry's number names the boss's slot and the tentacle: 0x2000 + 16 x slot + t, t below 8. Null for
// any other number; otherwise `host` is the boss in that slot.
Tentacle* TentacleOfNumber(uint16_t objectIndex, GroundBoss** host)
{
    // Numbers below the tentacle base are body slots, not tentacles.
    if (objectIndex < GroundBoss::kTentacleNumbers)
        return nullptr;
    // For example, base + 16 x 2 + 3 yields slot 2 and tentacle 3.
    const uint32_t number = objectIndex - GroundBoss::kTentacleNumbers;
    const uint32_t slot = number / 16;
    const uint32_t t = number % 16;
    // Slots past the list's capacity, and tentacle digits of kTentacles or more, are rejected
    // before any lookup.
    if (slot >= GroundBossList::kCapacity || t >= GroundBoss::kTentacles)
        return nullptr;
    GroundBoss* boss = BossInSlot(slot);
    // On every null return `host` is left unchanged; callers start it at null and touch it only
    // when a tentacle comes back.
    if (boss == nullptr)
        return nullptr;
    *host = boss;
    return &boss->tentacles[t];
}

// The hooks installed before this family, which keep every other kind of boss.
decltype(PlayEnemyHooks::startBoss) otherBossStart = nullptr;
decltype(PlayEnemyHooks::liveBosses) otherLiveBosses = nullptr;

bool StartGroundBoss(uint32_t recordIndex, double x, double y, double heading, double range, double direction,
    const char** name)
{
    GroundBoss* boss = nullptr;
    // A failed start, or a success that yields no boss, reports false.
    if (!groundBossList.StartGroundBoss(recordIndex, x, y, heading, range, direction, &boss) || boss == nullptr)
        return false;
    // An arrival quake begins only after a start has succeeded.
    boss->BeginArrivalQuake();
    if (name != nullptr)
        *name = boss->hasName ? boss->name : nullptr;
    return true;
}

bool StartBossOrGroundBoss(BossKind kind, uint32_t recordIndex, double x, double y, double heading, double motion,
    double angle, bool fallingDeath, const char** name)
{
    // Both ground kinds start here, and fallingDeath is not passed on to them.
    if (kind == BossKind::GroundBoss || kind == BossKind::ExtraGroundBoss)
        return StartGroundBoss(recordIndex, x, y, heading, motion, angle, name);
    // Any other kind goes to the earlier hook, and reports false when none was installed.
    return otherBossStart != nullptr && otherBossStart(kind, recordIndex, x, y, heading, motion, angle, fallingDeath,
        name);
}

uint32_t LiveBossesOrGroundBosses(BossKind kind)
{
    if (kind == BossKind::GroundBoss || kind == BossKind::ExtraGroundBoss)
        return groundBossList.LiveCount();
    // Other kinds count through the earlier hook, or as 0 without one.
    return otherLiveBosses != nullptr ? otherLiveBosses(kind) : 0;
}

// A dying ground boss's successors go through the stage machine's own boss start, so they arrive as its bosses do.
bool StartSuccessor(BossKind kind, uint32_t recordIndex, double x, double y, double heading)
{
    // The boss start is called with zero motion and angle, no falling death and no name; it
    // reports false while no start hook is installed.
    return PlayConnections::enemies.startBoss != nullptr
        && PlayConnections::enemies.startBoss(kind, recordIndex, x, y, heading, 0.0, 0.0, false, nullptr);
}

void ConnectBossStages()
{
    // Guarding on the current hook keeps a second call from saving StartBossOrGroundBoss as its
    // own fallback, which would loop forever for non-ground kinds.
    if (PlayConnections::enemies.startBoss != StartBossOrGroundBoss) {
        otherBossStart = PlayConnections::enemies.startBoss;
        PlayConnections::enemies.startBoss = StartBossOrGroundBoss;
    }
    if (PlayConnections::enemies.liveBosses != LiveBossesOrGroundBosses) {
        otherLiveBosses = PlayConnections::enemies.liveBosses;
        PlayConnections::enemies.liveBosses = LiveBossesOrGroundBosses;
    }
    // Air and snake successors go through StartSuccessor, and so through whatever start hook is
    // installed when they spawn.
    BossSpawns::startAirBoss = [](uint32_t index, double x, double y, double heading) {
        return StartSuccessor(BossKind::AirBoss, index, x, y, heading);
    };
    BossSpawns::startSnakeBoss = [](uint32_t index, double x, double y, double heading) {
        return StartSuccessor(BossKind::SnakeBoss, index, x, y, heading);
    };
}

// The radar shows the boss's circles, the panel its health and name, the indicator points to it.
void GroundBossMarks(MapMarks& marks)
{
    for (auto* node = groundBossList.Head(); node != nullptr; node = node->Next()) {
        const GroundBoss& boss = node->element;
        // Both live and dying bosses are marked, so the radar and panel keep showing a boss
        // through its death.
        if (!boss.active || !(boss.IsLiveMode() || boss.mode == GroundBoss::Dying))
            continue;
        for (uint32_t c = 0; c < GroundBossPropertiesResource::kCircles; ++c) {
            double cx = 0.0;
            double cy = 0.0;
            double radius = 0.0;
            // Circles whose information call returns false are left off the radar.
            if (boss.GetCollisionCircleInformation(c, &cx, &cy, &radius))
                marks.Circle(MapMarks::kGroundBossCircles, cx, cy, radius);
        }
        marks.Boss(boss.x, boss.y, boss.HealthFraction(), boss.hasName ? boss.name : nullptr);
        marks.Candidate(MapMarks::kGroundBossTarget, boss.x, boss.y, boss.hasName ? boss.name : nullptr);
    }
}

// Homing missiles lock on the tips of a boss's live tentacles, and on the boss itself once nothing shields it.
void GroundBossTargets(void* context, MissileTargetVisitor visit)
{
    for (auto* node = groundBossList.Head(); node != nullptr; node = node->Next()) {
        GroundBoss& boss = node->element;
        if (!boss.active || !boss.IsLiveMode())
            continue;
        for (uint32_t t = 0; t < GroundBoss::kTentacles; ++t) {
            Tentacle& tentacle = boss.tentacles[t];
            // A tentacle is offered only when its properties switch it on with exactly 1, it is
            // active and it has not ended.
            if (boss.properties.tentacleOn[t] != 1 || !tentacle.active || tentacle.state == Tentacle::kEnded)
                continue;
            MissileTargetCandidate candidate;
            // Both pointers watch the tentacle's active flag, so it stays acquirable for as long
            // as it lives. The x and y pointers follow the moving tip, while the test position is
            // a snapshot taken now.
            candidate.active = &tentacle.active;
            candidate.acquireable = &tentacle.active;
            candidate.x = &tentacle.tipX;
            candidate.y = &tentacle.tipY;
            candidate.testX = tentacle.tipX;
            candidate.testY = tentacle.tipY;
            candidate.radius = tentacle.tipRadius;
            visit(context, candidate);
        }
        // The body is offered only while targetable, but its tentacles are offered regardless.
        if (!boss.targetable)
            continue;
        MissileTargetCandidate candidate;
        candidate.active = &boss.active;
        candidate.acquireable = &boss.targetable;
        candidate.x = &boss.x;
        candidate.y = &boss.y;
        candidate.testX = boss.x;
        candidate.testY = boss.y;
        candidate.radius = boss.collisionExtent;
        visit(context, candidate);
    }
}

} // namespace

void DamageGroundBoss(GroundBoss* boss, double amount, double x, double y, ProjectileOwner owner)
{
    // The boss's own damage call decides the kill; a hit that does not destroy it earns nothing
    // here.
    if (boss == nullptr || !boss->DamageGroundBoss(amount, x, y))
        return;
    // Points come from the boss's destruction score together with its per-level score.
    const uint32_t points = KillPoints(boss->properties.destructionScore, boss->properties.destructionScorePerLevel);
    CreditKill(owner, points, x, y, true, kGroundBossesDestroyedStatistic);
    // The player's own kill throws the plane back, as the other bosses' do.
    if (owner == ProjectileOwner::Player)
        BlastPush(x, y);
}

bool GroundBossBombEntry(uint16_t objectIndex, Projectile& bomb, double blastRadius)
{
    GroundBoss* boss = BossInSlot(objectIndex);
    if (boss == nullptr || !boss->active || !boss->IsLiveMode())
        return false;
    // Reach combines the squared collision extent and the squared blast radius.
    const double reachSquared = boss->collisionExtentSq + blastRadius * blastRadius;
    // The cheap reach test runs first; only a bomb within reach pays for the boss's own shape test
    // against the blast.
    if (!WithinReach(boss->x, boss->y, boss->collisionExtent + blastRadius, reachSquared, bomb.x, bomb.y)
        || !boss->IsColliding(bomb.x, bomb.y, blastRadius * blastRadius))
        return false;
    double impactX = 0.0;
    double impactY = 0.0;
    // The bomb's damage is scaled by its charge factor before BlastAmount works out the share that
    // reaches the boss.
    const double amount = BlastAmount(boss->x, boss->y, reachSquared, bomb.x, bomb.y, bomb.velocityX,
        bomb.velocityY, bomb.damage * bomb.chargeFactor, &impactX, &impactY);
    if (amount > 0.0) {
        bomb.struckUnit = true;
        // The damage rule takes the bomb's own position: a kill's blast pushes from where the bomb burst.
        DamageGroundBoss(boss, amount, bomb.x, bomb.y, bomb.owner);
    }
    // This returns false in every case, whether or not the boss was struck.
    return false;
}

void GroundBossTentacleShotEntry(uint16_t objectIndex, Projectile& shot)
{
    GroundBoss* boss = nullptr;
    Tentacle* tentacle = TentacleOfNumber(objectIndex, &boss);
    // The shot row asks only that the boss is active and alive, where the ship row asks for a live
    // mode.
    if (tentacle == nullptr || !boss->active || !boss->alive)
        return;
    // The tentacle's bounding circle rejects distant shots before the exact test, which also
    // yields the hit point.
    if (!tentacle->active || tentacle->state == Tentacle::kEnded
        || !WithinReach(tentacle->boundsCentreX, tentacle->boundsCentreY, tentacle->boundsRadius,
            tentacle->boundsRadiusSquared, shot.x, shot.y))
        return;
    double hitX = 0.0;
    double hitY = 0.0;
    if (!tentacle->IsColliding(shot.x, shot.y, &hitX, &hitY))
        return;
    double impactX = 0.0;
    double impactY = 0.0;
    const double reach = tentacle->collisionRadiusSquared;
    // The amount is floored at 0 and measured against the tentacle's own squared collision radius.
    const double amount = std::fmax(0.0, ShotImpactAmount(shot, hitX, hitY, reach, &impactX, &impactY));
    (void)tentacle->DamageTentacle(amount, shot.x, shot.y);
    // Any shot that touches the tentacle ends, even one that does no damage.
    shot.Terminate(true);
}

void GroundBossTentacleShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    GroundBoss* boss = nullptr;
    Tentacle* tentacle = TentacleOfNumber(objectIndex, &boss);
    if (tentacle == nullptr || !boss->active || !boss->IsLiveMode() || !tentacle->active)
        return;
    const uint32_t state = tentacle->state;
    // Contact counts only in the active, damaged and holding states; in any other state the plane
    // passes through.
    if (state == Tentacle::kActive || state == Tentacle::kDamaged || state == Tentacle::kHolding)
        TentacleShipContact(*tentacle, ship);
}

void RegisterGroundBossFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&GroundBoss::enemyUnitsFrozen);
    (void)MissileTargets::Register(MissileTargetRank::groundBossTurrets, GroundBossTargets);
    PlayFamily bosses;
    bosses.id = PlayFamilyId::groundBosses;
    // Emptying the pool and removing all bosses do the same thing.
    bosses.emptyPool = [] { groundBossList.RemoveAllGroundBosses(); };
    bosses.removeAll = bosses.emptyPool;
    bosses.update = UpdateBosses;
    bosses.draw = DrawBosses;
    // The play count uses ActiveCount, while the boss-stage count uses LiveCount.
    bosses.count = [] { return static_cast<uint32_t>(groundBossList.ActiveCount()); };
    bosses.marks = GroundBossMarks;
    (void)PlayFamilies::Register(bosses);

    CombatFamily body;
    body.bombEntry = GroundBossBombEntry;
    (void)CombatFamilies::Register(Collisions::kGroundBoss, body);
    CombatFamily tentacles;
    tentacles.shotEntry = GroundBossTentacleShotEntry;
    tentacles.shipEntry = GroundBossTentacleShipEntry;
    (void)CombatFamilies::Register(Collisions::kTentacle, tentacles);

    // Runs last, wrapping whichever start and count hooks are installed at this point.
    ConnectBossStages();
}
