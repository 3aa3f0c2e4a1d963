// The snake boss struck part by part: the nearest circle's part takes the damage, turrets fall at their thresholds,
// smoke starts at the first hit; the death in bursts with goodies; a homing shot locked on a part lets go.
#include "SnakeBossTestWorld.h"

#include "weapons/ProjectilePropertiesResource.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace snaketest;

namespace {

// The world with one snake record loaded (store index 0) and a started, emerged snake after one frame (which lifts
// the shield its start raises), the player far away.
struct StruckSnake {
    // Start(0, ...) takes the only stored record. Zeroing the speed before the first frame keeps
    // the parts still while the tests aim hits at fixed coordinates, with the head's front at the
    // origin.
    explicit StruckSnake(const SnakeBossPropertiesResource& record)
    {
        world.Add(1000, record);
        world.Load();
        world.ground.playerX = 3000.0;
        world.ground.playerY = 3000.0;
        boss = world.Start(0, 0.0, 0.0);
        boss->speed = 0.0f;
        world.Step();
    }
    // Counts the enemy world's active particles. The tests read it before and after a hit or a run
    // of frames and take the difference as what that hit or those frames started.
    [[nodiscard]] uint32_t Particles() const { return world.ground.enemies.particles.ActiveCount(); }
    SnakeBossTestWorld world;
    SnakeBoss* boss = nullptr;
};

TEST(SnakeBossDamageTest, TheNearestCirclesPartTakesTheDamage)
{
    StruckSnake s(Snake(4)); // unit k's centre at (0, -80 - 32k), 600 in all
    SnakeBoss& boss = *s.boss;
    struct Hit {
        const char* name;
        double y;
        double damage;
        float head, unit0, unit1, unit2, unit3, tail, total;
    };
    // Each row is one hit at x = 0, followed by every part's health afterwards. Unit 0 sits at -80
    // and unit 1 at -112, so -95 is 15 from unit 0 and 17 from unit 1, and unit 0 takes it. -96 is
    // 16 from each, and the tie goes to unit 1. The 500 hit on unit 3 at -176 lowers the total by
    // only 100, because the unit's health stops at 0. The 40 that follows lands on that dead unit
    // and changes nothing.
    const Hit hits[] = {
        {"on unit 2's centre", -144.0, 30.0, 100, 100, 100, 70, 100, 100, 570},
        {"between units 0 and 1, nearer unit 0", -95.0, 10.0, 100, 90, 100, 70, 100, 100, 560},
        {"exactly between them: the later circle", -96.0, 10.0, 100, 90, 90, 70, 100, 100, 550},
        {"unit 3 killed", -176.0, 500.0, 100, 90, 90, 70, 0, 100, 450},
        {"a dead unit nearest still takes the booking", -176.0, 40.0, 100, 90, 90, 70, 0, 100, 450},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.name);
        // None of these hits finishes the snake, so each returns false and leaves it in Hit mode.
        EXPECT_FALSE(boss.DamageSnakeBoss(hit.damage, 0.0, hit.y));
        EXPECT_FLOAT_EQ(boss.head.health, hit.head);
        const float units[] = {hit.unit0, hit.unit1, hit.unit2, hit.unit3};
        for (uint32_t u = 0; u < 4; ++u)
            EXPECT_FLOAT_EQ(boss.units[u].health, units[u]) << u;
        EXPECT_FLOAT_EQ(boss.tail.health, hit.tail);
        EXPECT_FLOAT_EQ(boss.health, hit.total);
        EXPECT_EQ(boss.mode, SnakeBoss::Hit);
    }
    EXPECT_FALSE(boss.units[3].alive);
    EXPECT_FALSE(boss.IsTargetActive(4)) << "a dead unit is no target";
    EXPECT_FALSE(boss.IsColliding(0.0, -176.0, nullptr, nullptr, nullptr)) << "shots pass through a dead unit";
    double hitY = 0.0;
    // (0, -150) lies 6 from unit 2's centre at -144, inside its radius of 16. The reported hit
    // point is that circle's centre, not the probe point.
    EXPECT_TRUE(boss.IsColliding(0.0, -150.0, nullptr, &hitY, nullptr));
    EXPECT_DOUBLE_EQ(hitY, -144.0);
}

TEST(SnakeBossDamageTest, ShotsAndThePlaneMeetEveryCircleWhereItsTurnedPartPlacesIt)
{
    // Two head circles of radius 5 at (8, 3) and (-8, 3). Units and the tail get three counted
    // slots, with slot 0 (in use from Snake) and slot 2 in use and slot 1 counted but off.
    SnakeBossPropertiesResource record = Snake(3);
    record.headCircle.count = 2;
    record.headCircle.used[1] = 1;
    record.headCircle.x[0] = 8.0f;
    record.headCircle.y[0] = 3.0f;
    record.headCircle.x[1] = -8.0f;
    record.headCircle.y[1] = 3.0f;
    record.headCircle.radius[0] = record.headCircle.radius[1] = 5.0f;
    record.unitCircle.count = record.tailCircle.count = 3;
    for (SnakeBossPartCircles* circles : {&record.unitCircle, &record.tailCircle}) {
        circles->used[1] = 0;
        circles->used[2] = 1;
        circles->x[0] = 10.0f;
        circles->y[0] = 5.0f;
        circles->x[2] = -12.0f;
        circles->y[2] = 7.0f;
        circles->radius[0] = 6.0f;
        circles->radius[2] = 4.0f;
    }
    StruckSnake s(record);
    SnakeBoss& boss = *s.boss;
    // Parts far apart, each turned its own way: every circle is met only at its own place.
    struct Placed {
        SnakeBoss::PartKind kind;
        uint32_t unit;
        double heading;
    };
    const Placed parts[] = {{SnakeBoss::PartKind::Head, 0, 0.6}, {SnakeBoss::PartKind::Unit, 0, -1.2},
        {SnakeBoss::PartKind::Unit, 1, 2.5}, {SnakeBoss::PartKind::Unit, 2, 0.3}, {SnakeBoss::PartKind::Tail, 0, -2.9}};
    // The parts are spread 1000 apart in x and 500 in y, far beyond any circle's reach, so a probe
    // can only meet the circle it was aimed at. The distinct headings make each part turn its
    // circle offsets differently.
    for (uint32_t k = 0; k < std::size(parts); ++k) {
        SnakeBossUnit& part = boss.Part(parts[k].kind, parts[k].unit);
        part.heading = parts[k].heading;
        part.centreX = 1000.0 * k;
        part.centreY = -500.0 * k;
    }
    uint32_t met = 0;
    for (const Placed& placed : parts) {
        // Indices 0 to 7 reach past every count this record sets. Slots that CirclePlace declines
        // are skipped and not counted.
        for (uint32_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "part " << static_cast<uint32_t>(placed.kind) << "." << placed.unit
                                            << ", circle " << i);
            double cx = 0.0;
            double cy = 0.0;
            if (!boss.CirclePlace(placed.kind, placed.unit, i, &cx, &cy))
                continue;
            ++met;
            // The tail's circles were set up exactly like the units', so the unit table also gives
            // the tail's radii.
            const float radius = placed.kind == SnakeBoss::PartKind::Head ? record.headCircle.radius[i]
                                                                          : record.unitCircle.radius[i];
            double hitX = 0.0, hitY = 0.0, value = 0.0, side = 0.0;
            // A shot at the circle's own centre must report that centre as the hit point and the
            // radius squared as the value: 25 for a head circle, 36 for slot 0 and 16 for slot 2.
            ASSERT_TRUE(boss.IsColliding(cx, cy, &hitX, &hitY, &value));
            EXPECT_EQ(hitX, cx);
            EXPECT_EQ(hitY, cy);
            EXPECT_EQ(value, static_cast<double>(radius) * radius);
            // A ship one unit to the right of the centre is still inside the circle and is
            // reported at the same centre.
            ASSERT_TRUE(boss.IsShipColliding(cx + 1.0, cy, 0.0, &hitX, &hitY, &value, &side));
            EXPECT_EQ(hitX, cx);
            EXPECT_EQ(hitY, cy);
            // Half a unit beyond the radius misses, since no other part lies anywhere near.
            EXPECT_FALSE(boss.IsColliding(cx + radius + 0.5, cy, nullptr, nullptr, nullptr));
        }
    }
    // Head 2, plus three units of 2 each, plus tail 2, gives 10 placed circles.
    EXPECT_EQ(met, 2u + 3u * 2u + 2u) << "the unused circles are never placed";
}

TEST(SnakeBossDamageTest, TurretsFallAtTheirThresholdsAndSmokeStartsWhereThePartWasFirstHit)
{
    auto record = Snake(1);
    // With one health step and two head turrets, the head's 100 health puts turret 1's threshold
    // at 50, while turret 0 and the unit's lone turret fall only when their part reaches 0.
    record.turretHealthSteps = 1;
    for (uint32_t j = 0; j < 2; ++j) {
        record.headTurret.used[j] = 1;
        record.headTurret.id[j] = 1000;
    }
    record.unitTurret.used[0] = 1;
    record.unitTurret.id[0] = 1000;
    record.damageParticleID[2] = 1000; // the use flags are not consulted
    StruckSnake s(record);
    SnakeBoss& boss = *s.boss;
    EXPECT_FLOAT_EQ(boss.turretThreshold[0][1], 50.0f);
    (void)boss.DamageSnakeBoss(49.0, 6.0, -30.0);
    EXPECT_FALSE(boss.head.turretDestroyed[1]);
    EXPECT_TRUE(boss.head.smoking);
    EXPECT_NEAR(boss.head.smokeX, 6.0, 1e-9);
    EXPECT_NEAR(boss.head.smokeY, 2.0, 1e-9);
    (void)boss.DamageSnakeBoss(1.0, -6.0, -36.0);
    EXPECT_TRUE(boss.head.turretDestroyed[1]) << "at 50 the second turret falls";
    EXPECT_FALSE(boss.head.turretDestroyed[0]) << "the first falls only with its part";
    EXPECT_NEAR(boss.head.smokeX, 6.0, 1e-9) << "later hits do not move the spot";
    (void)boss.DamageSnakeBoss(99.0, 0.0, -80.0);
    EXPECT_FALSE(boss.units[0].turretDestroyed[0]);
    (void)boss.DamageSnakeBoss(1.0, 0.0, -80.0);
    EXPECT_TRUE(boss.units[0].turretDestroyed[0]) << "a threshold of 0 falls when the part reaches 0";
    const uint32_t before = s.Particles();
    // Twenty frames give the smoking head and unit 0 time to emit particle record 1000.
    s.world.Step(20);
    EXPECT_GT(s.Particles(), before) << "the smoking parts trail smoke";
}

// Explosion record 1000 starts ten particles; the goody slot always drops two.
SnakeBossPropertiesResource Dying(bool withDyingPhase)
{
    // Every explosion of every part uses record 1000, so one round over the four parts is 4 × 10 =
    // 40 particles. The death explosions plus the head's final one make 40 + 10 = 50. The dying
    // phase lasts 1.1 seconds.
    auto record = Snake(2);
    record.headInitialExplosionOn = record.unitInitialExplosionOn = record.tailInitialExplosionOn = 1;
    record.headInitialExplosionID = record.unitInitialExplosionID = record.tailInitialExplosionID = 1000;
    record.headDeathExplosionOn = record.unitDeathExplosionOn = record.tailDeathExplosionOn = 1;
    record.headDeathExplosionID = record.unitDeathExplosionID = record.tailDeathExplosionID = 1000;
    record.headFinalExplosionOn = withDyingPhase ? 1 : 0;
    record.headFinalExplosionID = 1000;
    record.dyingDuration = 1.1f;
    record.goodiesOn = 1;
    record.goodyUsed[0] = 1;
    record.goodyID[0] = 1000;
    record.goodyCountMin[0] = record.goodyCountMax[0] = 2;
    return record;
}

void KillEveryPart(SnakeBoss& boss)
{
    // These are the two-unit snake's centres: head -32, units at -80 and -112, tail -152. 1000
    // damage is far above each part's 100, so the fourth hit kills the snake.
    const double ys[] = {-32.0, -80.0, -112.0, -152.0};
    for (uint32_t i = 0; i < 4; ++i)
        (void)boss.DamageSnakeBoss(1000.0, 0.0, ys[i]);
}

TEST(SnakeBossDamageTest, ADeadSnakeBurstsWhileItSinksThenDropsItsGoodiesAndFreesItsSlot)
{
    StruckSnake s(Dying(true));
    SnakeBoss& boss = *s.boss;
    const uint32_t start = s.Particles();
    KillEveryPart(boss);
    // Killing the last part enters the dying phase and fires each part's initial explosion at
    // once.
    EXPECT_EQ(boss.mode, SnakeBoss::Dying);
    EXPECT_EQ(s.Particles() - start, 40u) << "the initial burst: head, two units, tail";
    EXPECT_FALSE(boss.DamageSnakeBoss(10.0, 0.0, -32.0)) << "a dying snake takes no more damage";
    std::vector<uint32_t> bursts;
    uint32_t last = s.Particles();
    // Each frame that changes the particle count records the change as one burst. Meanwhile the
    // snake sinks and must never rise above its flight height.
    while (boss.mode == SnakeBoss::Dying) {
        s.world.Step();
        if (s.Particles() != last)
            bursts.push_back(s.Particles() - last);
        last = s.Particles();
        EXPECT_LE(boss.flightHeight, boss.properties.height);
    }
    // At least two periodic bursts must come before the final one, which carries the death
    // explosions.
    ASSERT_GE(bursts.size(), 3u);
    for (size_t b = 0; b + 1 < bursts.size(); ++b)
        EXPECT_EQ(bursts[b], 40u) << "burst " << b << ": one explosion on each part";
    EXPECT_EQ(bursts.back(), 50u) << "the final destruction: every part's death explosion and the head's last one";
    EXPECT_EQ(boss.mode, SnakeBoss::Destroyed);
    EXPECT_EQ(s.world.ground.goodies.ActiveCount(), 2u);
    // Destroyed turns to Off on the next frame. The slot is released one frame after that, which
    // leaves the pool empty.
    s.world.Step();
    EXPECT_EQ(boss.mode, SnakeBoss::Off);
    EXPECT_TRUE(boss.active);
    s.world.Step();
    EXPECT_FALSE(boss.active);
    EXPECT_EQ(s.world.pool.ActiveCount(), 0u);
}

TEST(SnakeBossDamageTest, WithoutALastExplosionTheWholeDeathHappensInTheKillingHit)
{
    StruckSnake s(Dying(false));
    SnakeBoss& boss = *s.boss;
    const uint32_t start = s.Particles();
    KillEveryPart(boss);
    // With the head's final explosion off, the killing hit goes straight to Destroyed: 40 initial
    // particles plus 40 death particles, with the goodies dropped in the same call.
    EXPECT_EQ(boss.mode, SnakeBoss::Destroyed);
    EXPECT_EQ(s.Particles() - start, 80u) << "the initial burst and every part's death explosion";
    EXPECT_EQ(s.world.ground.goodies.ActiveCount(), 2u);
}

TEST(SnakeBossDamageTest, AHomingShotLockedOnAPartLetsGoWhenTheSnakeDiesOrLeavesAndNeverFollowsTheSlotsNextSnake)
{
    SnakeBossTestWorld world;
    // A homing missile record added under ID 1000 to the enemy projectile store, so projectile
    // index 0 below is this missile.
    auto missile = weaponstest::DefaultRecord<ProjectilePropertiesResource>();
    missile.imageID = kSegmentSheet;
    missile.kind = ProjectilePropertiesResource::kMissile;
    missile.homingMode = 1;
    missile.missileLifetime = 30.0f;
    missile.missileSpeed = missile.missileMaximumSpeed = 10.0f;
    EXPECT_TRUE(weaponstest::AddRecord(world.ground.enemies.weapons.projectiles, 1000, missile));
    world.Add(1000, Dying(true));
    world.Load();
    world.ground.playerX = world.ground.playerY = 3000.0;
    SnakeBoss* boss = world.Start(0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    world.Step();
    ProjectileList& shots = world.ground.enemies.weapons.list;
    Projectile* shot = nullptr;
    ASSERT_TRUE(shots.StartProjectile(0, 0.0, -400.0, 0.0, 0.0, 2.0, 0.0, 0.0, &shot, ProjectileOwner::Player, false,
        1.0));
    // Target numbers offset from targetFirstUnit name body units, so this is unit 1, as the centre
    // check below confirms.
    const uint32_t unit = boss->targetFirstUnit + 1;
    ASSERT_TRUE(boss->IsTargetActive(unit));
    // The shot is handed pointers into the snake's own flag and position fields, so it follows the
    // part as that part moves and dies.
    shot->NewTargetAcquired(MissileTargetType::Enemy, boss->GetIsActivePointer(unit),
        boss->GetIsAcquireablePointer(unit), boss->GetXPointer(unit), boss->GetYPointer(unit), boss->GetRadius(unit));
    // One frame: the snakes update first, so the shots then read fresh positions.
    const auto frame = [&] {
        world.Step();
        shots.Update();
    };
    frame();
    EXPECT_EQ(shot->targetType, MissileTargetType::Enemy);
    EXPECT_DOUBLE_EQ(shot->targetY, boss->units[1].centreY);
    KillEveryPart(*boss);
    // Killing the snake clears the part's active flag immediately, before its slot is freed.
    EXPECT_FALSE(*boss->GetIsActivePointer(unit)) << "the part's flag falls with the snake, not with its slot";
    frame();
    EXPECT_EQ(shot->targetType, MissileTargetType::None);
    // Runs through the dying phase until the slot is released.
    while (boss->active)
        frame();
    // Restarting store index 0 reuses the freed slot, so the fields the shot once pointed at
    // belong to a live snake again. The shot must still stay without a target.
    SnakeBoss* next = world.Start(0, 500.0, 500.0);
    EXPECT_EQ(next, boss) << "the freed slot is taken again";
    frame();
    EXPECT_EQ(shot->targetType, MissileTargetType::None) << "the shot does not follow the slot's next snake";

    // A level that ends with the snake alive frees its slot at once: shots locked on its parts or arms let go too.
    Projectile* second = nullptr;
    ASSERT_TRUE(shots.StartProjectile(0, 0.0, -400.0, 0.0, 0.0, 2.0, 0.0, 0.0, &second, ProjectileOwner::Player,
        false, 1.0));
    // A second shot, locked on the new snake's unit 1.
    second->NewTargetAcquired(MissileTargetType::Enemy, next->GetIsActivePointer(unit),
        next->GetIsAcquireablePointer(unit), next->GetXPointer(unit), next->GetYPointer(unit), next->GetRadius(unit));
    frame();
    ASSERT_EQ(second->targetType, MissileTargetType::Enemy);
    // Removes every snake without stepping the world. The very next shot update must already find
    // the lock broken.
    world.pool.RemoveAllSnakeBosses();
    shots.Update();
    EXPECT_EQ(second->targetType, MissileTargetType::None);
}

} // namespace
