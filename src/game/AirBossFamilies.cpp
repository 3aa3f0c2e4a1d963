// The air bosses in play: the frame's aim and update, the draw place, the stage machine's start and count, what a
// shot and the player's plane meet at a boss, the kill's splits, the radar circles, the panel, the indicator and
// the missiles' targets.
#include "game/AirBossFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"

#include "bosses/BossList.h"
#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "interface/MapMarks.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

namespace {

using weaponsservices::kDegreesToRadians;

// The height a split's enemy aircraft starts at.
constexpr double kSplitAircraftAltitude = 32.0;

void UpdateAirBosses()
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    // The bosses are updated against the player's position and heading, read once for the frame.
    bossList.UpdateBosses(player.x, player.y, player.heading);
}

void DrawAirBosses(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    // Every other place and pass is ignored.
    if (place == PlayDrawPlace::bosses && pass == PlayDrawPass::Body)
        bossList.DrawBosses();
}

// An entry's object index names a pool slot; one beyond the pool reads as its last slot.
Boss* BossInSlot(uint16_t objectIndex)
{
    return bossList.GetObjectClamped(objectIndex);
}

bool Hittable(const Boss* boss)
{
    return boss != nullptr && boss->active && boss->IsLiveMode();
}

// The hooks installed before this family, which keep every kind but the air bosses.
decltype(PlayEnemyHooks::startBoss) otherBossStart = nullptr;
// Both start null, and null means no earlier hook: the wrappers then refuse every other kind.
decltype(PlayEnemyHooks::liveBosses) otherLiveBosses = nullptr;

// A stage's air boss arrives with its fade and shake.
bool StartBossOrAirBoss(LevelStageWorld::BossKind kind, uint32_t recordIndex, double x, double y, double heading,
    double motion, double angle, bool fallingDeath, const char** name)
{
    // Other kinds go to the earlier hook; with none installed they start nothing and report false.
    if (kind != LevelStageWorld::BossKind::AirBoss)
        return otherBossStart != nullptr
            && otherBossStart(kind, recordIndex, x, y, heading, motion, angle, fallingDeath, name);
    Boss* boss = nullptr;
    // A failed start and a null out-pointer both count as failure; a stage start passes no parent
    // boss.
    if (!bossList.StartBoss(recordIndex, x, y, heading, nullptr, &boss) || boss == nullptr)
        return false;
    boss->BeginArrival();
    // The caller gets the boss's name only when it has one, else null; a null name pointer skips
    // this.
    if (name != nullptr)
        *name = boss->hasName ? boss->name : nullptr;
    return true;
}

uint32_t LiveBossesOrAirBosses(LevelStageWorld::BossKind kind)
{
    if (kind == LevelStageWorld::BossKind::AirBoss)
        return static_cast<uint32_t>(bossList.ActiveCount());
    // Non-air kinds are counted by the earlier hook, or 0 without one.
    return otherLiveBosses != nullptr ? otherLiveBosses(kind) : 0;
}

// Every collision circle on the radar; a live boss on the panel and the off-screen indicator.
void AirBossMarks(MapMarks& marks)
{
    for (auto* node = bossList.Head(); node != nullptr; node = node->Next()) {
        const Boss& boss = node->element;
        if (!boss.active)
            continue;
        // Bounded by both the record's circle count and kCircles, so a record claiming more
        // circles reads no further than the array.
        for (uint32_t c = 0; c < boss.properties.collisionCircleCount && c < Boss::kCircles; ++c) {
            double cx = 0.0;
            double cy = 0.0;
            double radius = 0.0;
            if (boss.GetCollisionCircleInformation(c, &cx, &cy, &radius))
                marks.Circle(MapMarks::kBossCircles, cx, cy, radius);
        }
        // Circles show for every active boss, including one no longer live; only a live boss gets
        // the panel and the indicator.
        if (!boss.IsLiveMode())
            continue;
        // The panel's health fraction: 250 of 1000 gives 0.25, and a start health of 0 gives 0
        // instead of dividing.
        const double fraction = boss.startHealth > 0.0f ? boss.health / boss.startHealth : 0.0;
        marks.Boss(boss.x, boss.y, fraction, boss.hasName ? boss.name : nullptr);
        marks.Candidate(MapMarks::kBossTarget, boss.x, boss.y, nullptr);
    }
}

// Homing missiles lock on a targetable boss at its centre; a slot keeps its address, and a boss that ends clears
// the flags the missile reads, so a lock never outlives its boss.
void AirBossTargets(void* context, MissileTargetVisitor visit)
{
    for (auto* node = bossList.Head(); node != nullptr; node = node->Next()) {
        Boss& boss = node->element;
        if (!boss.active || !boss.isTargetable)
            continue;
        MissileTargetCandidate candidate;
        candidate.active = &boss.active;
        candidate.acquireable = &boss.isTargetable;
        candidate.x = &boss.x;
        candidate.y = &boss.y;
        candidate.testX = boss.x;
        candidate.testY = boss.y;
        // The lock radius is the boss's reach.
        candidate.radius = boss.reach;
        visit(context, candidate);
    }
}

} // namespace

void StartAirBossSplits(const Boss& boss)
{
    if (!boss.splitsOn)
        return;
    for (const Boss::Split& split : boss.bossSplits) {
        if (!split.on)
            continue;
        double sx = 0.0;
        double sy = 0.0;
        // FramePoint turns the split's offset into a play-field point in the boss's frame; the
        // split's heading is in degrees added to the boss heading, so 90 becomes pi/2.
        boss.FramePoint(split.x, split.y, &sx, &sy);
        (void)bossList.StartBoss(split.index, sx, sy, boss.heading + split.heading * kDegreesToRadians, &boss,
            nullptr);
    }
    EnemyAircraftList* aircraft = EnemyAircraftList::enemyAircraftList;
    // Without an enemy aircraft list the boss splits have already started but the aircraft splits
    // are skipped.
    if (aircraft == nullptr)
        return;
    for (const Boss::Split& split : boss.aircraftSplits) {
        if (!split.on)
            continue;
        double sx = 0.0;
        double sy = 0.0;
        boss.FramePoint(split.x, split.y, &sx, &sy);
        (void)aircraft->StartEnemyAircraft(split.index, sx, sy, boss.heading + split.heading * kDegreesToRadians,
            kSplitAircraftAltitude, EnemyTargets::CurrentCarrier(), false, nullptr);
    }
}

void DamageAirBoss(Boss* boss, double amount, double x, double y, ProjectileOwner owner)
{
    // Everything below runs only for a kill, as the boss's own damage step reports it.
    if (boss == nullptr || !boss->DamageBoss(amount, x, y))
        return;
    const uint32_t points = KillPoints(boss->properties.destructionScore, boss->properties.destructionScorePerLevel);
    // CreditKill gets no statistic; the air boss statistic is counted next for every kill, whoever
    // fired.
    CreditKill(owner, points, x, y, true, 0);
    CountStatistic(kAirBossesDestroyedStatistic);
    // The blast push at the kill point comes first, then the splits are started from the dying
    // boss's position and heading.
    BlastPush(x, y);
    StartAirBossSplits(*boss);
}

void AirBossShotEntry(uint16_t objectIndex, Projectile& shot)
{
    Boss* boss = BossInSlot(objectIndex);
    // Three tests from cheap to exact: live, within reach of the centre, then the boss's own
    // collision test.
    if (!Hittable(boss) || !WithinReach(boss->x, boss->y, boss->reach, boss->reachSquared, shot.x, shot.y)
        || !boss->IsColliding(shot.x, shot.y))
        return;
    double ix = shot.x;
    double iy = shot.y;
    // The impact is measured from the boss centre over reachSquared; ix and iy start at the shot's
    // position and come back as the impact point.
    const double amount = ShotImpactAmount(shot, boss->x, boss->y, boss->reachSquared, &ix, &iy);
    // A shot with no positive amount deals nothing but is still ended below.
    if (amount > 0.0)
        DamageAirBoss(boss, amount, ix, iy, shot.owner);
    shot.Terminate(false);
}

void AirBossShipEntry(uint16_t objectIndex, const CombatShip& ship)
{
    Boss* boss = BossInSlot(objectIndex);
    // The ram timer is checked before any geometry, so while it is closed no test runs.
    if (!Hittable(boss) || !RamTimerOpen(shipHitTimers.airBoss))
        return;
    const double reach = ship.radius + boss->reach;
    const double dx = boss->x - ship.x;
    const double dy = boss->y - ship.y;
    // The limit sums the squares rather than squaring the sum: a ship radius of 3 and a reach of 4
    // give a box of 7 but a circle of 5.
    const double limit = ship.radiusSquared + boss->reachSquared;
    if (std::fabs(dx) > reach || std::fabs(dy) > reach || dx * dx + dy * dy > limit
        || !boss->IsShipColliding(ship.x, ship.y, ship.radiusSquared))
        return;
    RamContact contact;
    contact.centreX = ship.x;
    contact.centreY = ship.y;
    contact.reachSquared = limit;
    contact.pointX = boss->x;
    contact.pointY = boss->y;
    contact.directionX = boss->velocityX;
    contact.directionY = boss->velocityY;
    contact.contactDamage = boss->properties.collisionDamage;
    contact.pushStrength = 2.0 * ship.speed;
    // The push angle is measured from the +y axis toward +x and points from boss to ship: a ship
    // straight above the boss gives 0, one to its right gives pi/2.
    contact.pushDirection = weaponsservices::kPi / 2.0 - std::atan2(ship.y - boss->y, ship.x - boss->x);
    (void)ApplyRam(contact, &shipHitTimers.airBoss);
}

void RegisterAirBossFamilies()
{
    (void)PowerUnits::RegisterFreezeFlag(&Boss::enemyUnitsFrozen);
    (void)MissileTargets::Register(MissileTargetRank::airBosses, AirBossTargets);
    PlayFamily bosses;
    bosses.id = PlayFamilyId::bosses;
    bosses.emptyPool = [] { bossList.RemoveAllBosses(); };
    bosses.removeAll = bosses.emptyPool;
    bosses.update = UpdateAirBosses;
    bosses.draw = DrawAirBosses;
    bosses.count = [] { return static_cast<uint32_t>(bossList.ActiveCount()); };
    bosses.marks = AirBossMarks;
    (void)PlayFamilies::Register(bosses);

    CombatFamily body;
    body.shotEntry = AirBossShotEntry;
    body.shipEntry = AirBossShipEntry;
    (void)CombatFamilies::Register(Collisions::kAirBoss, body);

    // The check keeps a second registration from saving this wrapper as its own earlier hook,
    // which would make other kinds call back into it without end.
    if (PlayConnections::enemies.startBoss != StartBossOrAirBoss) {
        otherBossStart = PlayConnections::enemies.startBoss;
        PlayConnections::enemies.startBoss = StartBossOrAirBoss;
    }
    // The same guard for the live count.
    if (PlayConnections::enemies.liveBosses != LiveBossesOrAirBosses) {
        otherLiveBosses = PlayConnections::enemies.liveBosses;
        PlayConnections::enemies.liveBosses = LiveBossesOrAirBosses;
    }
}
