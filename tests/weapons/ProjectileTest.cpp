// Projectiles as timelines of 0.01 s steps: bullet paths and ends, predictive and homing steering, bombs landing,
// charged and pass-through shots against targets, and the pool at its limit.
#include "LogCapture.h"
#include "WeaponsTestWorld.h"

#include "weapons/ProjectileTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace weaponstest;

namespace {

constexpr double kPi = 3.141592653589793;
// Sprite IDs that SetUp adds to the world: the shot image and the crater and splash a bomb leaves.
constexpr uint32_t kImage = 5000;
constexpr uint32_t kCrater = 5001;
constexpr uint32_t kSplash = 5002;

// A family of round objects at fixed or moving points; a shot within radius + the shot's radius hits.
class CircleTargets : public ProjectileTarget {
public:
    // alive gates both hits and locks. damage and hits add up every strike this object takes.
    struct Object {
        bool alive = true;
        bool active = true;
        double x = 0.0;
        double y = 0.0;
        double radius = 4.0;
        double damage = 0.0;
        int hits = 0;
    };
    explicit CircleTargets(ProjectileOwner hitBy)
        : hitBy(hitBy)
    {
    }
    // Only shots of the owner given at construction strike this family or are offered its objects.
    [[nodiscard]] bool IsHitBy(ProjectileOwner owner) const override { return owner == hitBy; }
    bool Strike(Projectile& shot, double damage) override
    {
        for (Object& object : objects) {
            // An object counts as hit when the centres are no farther apart than the two radii
            // together. Objects are tried in order, and the first hit ends the search, so one call
            // strikes at most one object.
            if (!object.alive || std::hypot(shot.x - object.x, shot.y - object.y) > object.radius + shot.collisionRadius)
                continue;
            object.damage += damage;
            ++object.hits;
            // A landed bomb that strikes marks struckUnit; the bomb test expects such a landing to
            // leave no doodad.
            if (shot.state == Projectile::kLanded)
                shot.struckUnit = true;
            return true;
        }
        return false;
    }
    // Keeps the acquireable living object with the lowest score. The first one found is always
    // taken and later ones only when strictly lower, so ties go to the earlier object; the
    // incoming *score is compared only after this call has found one.
    bool OfferMissileTarget(const Projectile& missile, MissileLock* lock, double* score) override
    {
        bool found = false;
        for (Object& object : objects) {
            double candidate = 0.0;
            if (!object.alive || !missile.IsTargetAcquireable(object.x, object.y, &candidate) || (found && candidate >= *score))
                continue;
            *lock = {MissileTargetType::Enemy, &object.alive, &object.active, &object.x, &object.y, object.radius};
            *score = candidate;
            found = true;
        }
        return found;
    }
    ProjectileOwner hitBy;
    std::vector<Object> objects;
};

class ProjectileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The shot sprite is 4 by 8 and both landing images 16 by 16.
        world.AddSprite(kImage, 4, 8);
        world.AddSprite(kCrater, 16, 16);
        world.AddSprite(kSplash, 16, 16);
    }
    // A record of the kind with this test's image.
    static ProjectilePropertiesResource Record(uint32_t kind)
    {
        auto record = DefaultRecord<ProjectilePropertiesResource>();
        record.imageID = kImage;
        record.kind = kind;
        // Random side offset is turned off so that every path can be repeated and checked.
        record.bulletRandomSide = 0;
        return record;
    }
    uint32_t Add(const ProjectilePropertiesResource& record)
    {
        // IDs count up from 1000 in the order records are added, so the first record is 1000 and
        // the second 1001.
        const uint32_t id = 1000 + world.projectiles.GetResourceCount();
        EXPECT_TRUE(AddRecord(world.projectiles, id, record));
        return id;
    }
    Projectile* Fire(uint32_t id, double x, double y, double heading, ProjectileOwner owner = ProjectileOwner::Player,
        double charge = 1.0, double height = 0.0)
    {
        Projectile* shot = nullptr;
        // StartProjectile takes the record's position in the list, which is looked up from its ID.
        EXPECT_TRUE(world.list.StartProjectile(WeaponsTestWorld::IndexOf(world.projectiles, id), x, y, heading, height,
            2.0, 0.0, 0.0, &shot, owner, false, charge));
        return shot;
    }

    WeaponsTestWorld world;
};

TEST_F(ProjectileTest, BulletFliesFadesAndEndsOnItsClock)
{
    auto bullet = Record(ProjectilePropertiesResource::kBullet);
    bullet.bulletLifetime = 1.0f;
    bullet.bulletFadeTime = 0.5f;
    bullet.bulletSpeed = 100.0f;
    bullet.bulletAcceleration = 20.0f;
    const uint32_t id = Add(bullet);
    world.Load();
    Projectile* shot = Fire(id, 0.0, 0.0, kPi / 2.0);
    ASSERT_NE(shot, nullptr);
    // Both are absolute times: the fade ends bulletFadeTime, 0.5 s, after the flight ends.
    EXPECT_EQ(shot->bulletEndTime, 11.0);
    EXPECT_EQ(shot->bulletFadeEndTime, 11.5);

    struct Row {
        int step;
        bool active;
        uint32_t state;
        double x; // along +x: 100 t + 10 t^2 (Euler steps), frozen fade course after the flight
    };
    // At step 50, t = 0.5 s: 100 x 0.5 + 10 x 0.25 = 52.5. Past 1 s the state is ending, and past
    // 1.5 s, at step 151, the shot is ended and inactive.
    const Row timeline[] = {
        {25, true, Projectile::kInFlight, 25.0 + 10.0 * 0.0625},
        {50, true, Projectile::kInFlight, 50.0 + 10.0 * 0.25},
        {99, true, Projectile::kInFlight, 99.0 + 10.0 * 0.9801},
        {101, true, Projectile::kEnding, 101.0 + 10.0 * 1.0201},
        {150, true, Projectile::kEnding, 150.0 + 10.0 * 2.25},
        {151, false, Projectile::kEnded, 0.0},
    };
    int step = 0;
    for (const Row& row : timeline) {
        SCOPED_TRACE(row.step);
        // Only the difference from the previous row is stepped, so the timeline runs once from the
        // start.
        world.Steps(row.step - step);
        step = row.step;
        EXPECT_EQ(shot->active, row.active);
        EXPECT_EQ(shot->state, row.state);
        if (row.active) {
            EXPECT_NEAR(shot->x, row.x, 1.5);
            // Heading pi/2 points along +x, so y should stay near 0.
            EXPECT_NEAR(shot->y, 0.0, 0.2) << "headings through the 7200-entry tables";
        }
    }
}

TEST_F(ProjectileTest, WanderAndSideAccelerationBendThePathButNotTheDrawnAngle)
{
    auto bullet = Record(ProjectilePropertiesResource::kBullet);
    // Heading 0 points along +y, so x after 45 steps can only come from the side acceleration,
    // while the wave offsets only the sprite.
    bullet.bulletSideAcceleration = 200.0f;
    bullet.waveAmplitude = 10.0f;
    bullet.waveFrequency = 2.0f;
    const uint32_t id = Add(bullet);
    world.Load();
    Projectile* shot = Fire(id, 0.0, 0.0, 0.0);
    world.Steps(45);
    EXPECT_GT(shot->x, 10.0) << "the side acceleration pushes to the right of +y";
    EXPECT_NEAR(shot->sprite.angle, 0.0, 1e-9) << "a bullet without spin keeps its first drawn angle";
    EXPECT_GT(std::hypot(shot->sprite.x - shot->x, shot->sprite.y - shot->y), 0.1) << "the wave moves only the sprite";
}

TEST_F(ProjectileTest, PredictiveBulletMeetsAMovingTarget)
{
    auto bullet = Record(ProjectilePropertiesResource::kBullet);
    bullet.bulletSpeed = 100.0f;
    bullet.bulletLifetime = 3.0f;
    const uint32_t id = Add(bullet);
    auto missile = Record(ProjectilePropertiesResource::kMissile);
    const uint32_t missileID = Add(missile);
    world.Load();

    Projectile* shot = nullptr;
    // Speed 100 from the origin against a target at (100,0) moving (0,50): 10000 + 2500 t^2 =
    // 10000 t^2 gives t^2 = 4/3, so the shots meet at about 1.155 s.
    ASSERT_TRUE(world.list.StartPredictiveProjectile(WeaponsTestWorld::IndexOf(world.projectiles, id), 0, 0, 100, 0,
        0, 50, 0, 1, 0, 0, &shot, ProjectileOwner::Player, false, 1.0));
    // Met at t = 2 / sqrt(3): the aim point (100, 50 t) lies 60 degrees from +y.
    EXPECT_NEAR(shot->bulletHeading, kPi / 3.0, 1e-9);
    // The test moves its own copy of the target at 50 units per second along +y; 200 steps cover 2
    // s, past the meeting time.
    double targetX = 100.0;
    double targetY = 0.0;
    double closest = 1e9;
    for (int step = 0; step < 200; ++step) {
        world.Step();
        targetY += 50.0 * WeaponsTestWorld::kStep;
        closest = std::min(closest, std::hypot(shot->x - targetX, shot->y - targetY));
    }
    EXPECT_LT(closest, 1.0);

    // A target running away faster than the shot still has a solution by the formula (behind the shooter); one
    // crossing too fast has none and is aimed at straight. Missiles always are.
    Projectile* slow = nullptr;
    ASSERT_TRUE(world.list.StartPredictiveProjectile(WeaponsTestWorld::IndexOf(world.projectiles, id), 0, 0, 0, 100,
        0, 500, 0, 1, 0, 0, &slow, ProjectileOwner::Player, false, 1.0));
    // Pi is straight down -y, away from the target placed ahead on +y.
    EXPECT_NEAR(slow->bulletHeading, kPi, 1e-9);
    ASSERT_TRUE(world.list.StartPredictiveProjectile(WeaponsTestWorld::IndexOf(world.projectiles, id), 0, 0, 0, 100,
        500, 0, 0, 1, 0, 0, &slow, ProjectileOwner::Player, false, 1.0));
    EXPECT_NEAR(slow->bulletHeading, 0.0, 1e-9);
    Projectile* guided = nullptr;
    ASSERT_TRUE(world.list.StartPredictiveProjectile(WeaponsTestWorld::IndexOf(world.projectiles, missileID), 0, 0,
        100, 0, 0, 50, 0, 1, 0, 0, &guided, ProjectileOwner::Player, false, 1.0));
    // Pi/2 points at the target's present position (100,0), with no lead.
    EXPECT_NEAR(guided->missileHeading, kPi / 2.0, 1e-9);
}

TEST_F(ProjectileTest, MissileLocksTheNearestTargetAndTurnsOntoItsMovingCourse)
{
    auto missile = Record(ProjectilePropertiesResource::kMissile);
    missile.missileLifetime = 5.0f;
    missile.missileSpeed = 150.0f;
    missile.missileMaximumSpeed = 150.0f;
    missile.turnRate = 90.0f;
    missile.maximumTurnRate = 90.0f;
    missile.acquireHalfAngle = 60.0f;
    missile.acquireRange = 400.0f;
    const uint32_t id = Add(missile);
    world.Load();
    CircleTargets enemies(ProjectileOwner::Player);
    enemies.objects.push_back({.x = 150.0, .y = 300.0});  // in the cone, to the right
    enemies.objects.push_back({.x = -300.0, .y = 100.0}); // nearer, but outside the cone
    ASSERT_TRUE(world.list.ConnectTarget(&enemies));
    // Heading 0 is +y. Object 0 lies about 27 degrees off, at a distance of about 335, within the
    // range of 400; object 1 lies about 72 degrees off, outside the 60-degree cone.
    Projectile* shot = Fire(id, 0.0, 0.0, 0.0);

    world.Step();
    ASSERT_TRUE(shot->locked);
    EXPECT_EQ(shot->targetXPointer, &enemies.objects[0].x);
    // Turns clockwise (toward +x) at the constant rate while the target lies off its heading.
    const double before = shot->missileHeading;
    world.Step();
    // 90 degrees per second for a 0.01 s step gives 0.9 degrees, about 0.0157 rad, per step.
    EXPECT_NEAR(shot->missileHeading - before, 90.0 * kPi / 180.0 * WeaponsTestWorld::kStep, 1e-9);

    bool hit = false;
    for (int step = 0; step < 400 && !hit; ++step) {
        // The target moves before each step, at 40 units per second, well under the missile's 150.
        enemies.objects[0].y += 40.0 * WeaponsTestWorld::kStep;
        world.Step();
        hit = enemies.objects[0].hits > 0;
    }
    EXPECT_TRUE(hit);
    // The strike ends the missile, and the object outside the cone was never touched.
    EXPECT_FALSE(shot->active);
    EXPECT_EQ(enemies.objects[1].hits, 0);
    world.list.DisconnectTarget(&enemies);
}

TEST_F(ProjectileTest, MissileDropsADeadTargetAndModeTwoTurnsHardestBehind)
{
    auto missile = Record(ProjectilePropertiesResource::kMissile);
    missile.homingMode = 2;
    missile.missileLifetime = 5.0f;
    missile.missileSpeed = 100.0f;
    missile.missileMaximumSpeed = 100.0f;
    missile.turnRate = 45.0f;
    missile.maximumTurnRate = 180.0f;
    const uint32_t id = Add(missile);
    world.Load();
    Projectile* shot = Fire(id, 0.0, 0.0, 0.0);
    bool alive = true;
    bool active = true;
    double tx = 0.0;
    double ty = -200.0; // straight behind
    // The lock is set directly, without the acquisition pass; the local variables act as the
    // target's flags and position.
    shot->NewTargetAcquired(MissileTargetType::Enemy, &alive, &active, &tx, &ty, 10.0);
    world.Step();
    // 180 degrees per second is pi rad/s, so one step turns the missile pi x 0.01 rad.
    EXPECT_NEAR(shot->missileHeading, kPi * WeaponsTestWorld::kStep, 1e-6) << "straight behind: the maximum rate";
    // 100 x 45 / 180 = 25 units per second.
    EXPECT_NEAR(shot->flightSpeed, 100.0 * 45.0 / 180.0, 1e-6) << "keeping the turning radius of the start speed";
    // Clearing alive models the target dying between two steps.
    alive = false;
    world.Step();
    EXPECT_EQ(shot->targetType, MissileTargetType::None);
    EXPECT_FALSE(shot->locked) << "a lost enemy frees the lock for another";
}

TEST_F(ProjectileTest, BombLandsOnItsIndicatedPointOnLandAndOnWater)
{
    auto bomb = Record(ProjectilePropertiesResource::kBomb);
    bomb.bombStartSpeed = 100.0f;
    bomb.bombEndSpeed = 25.0f;
    bomb.bombFallTime = 1.0f;
    bomb.craterImageUsed = 1;
    bomb.craterImageID = kCrater;
    bomb.splashImageUsed = 1;
    bomb.splashImageID = kSplash;
    const uint32_t id = Add(bomb);
    world.Load();

    struct Case {
        const char* name;
        double waterBelowX;
        bool struck;
        size_t doodads;
        bool lasting;
        uint32_t image;
    };
    // The first waterBelowX value makes the landing point land and the second water, as the
    // expected crater and splash show; the third case puts a unit on the landing point.
    const Case cases[] = {
        {"land", -1e9, false, 1, true, kCrater},
        {"water", 1e9, false, 1, false, kSplash},
        {"a unit over water", 1e9, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.field.waterBelowX = c.waterBelowX;
        world.field.doodads.clear();
        CircleTargets units(ProjectileOwner::Player);
        if (c.struck)
            units.objects.push_back({.x = 0.0, .y = 62.5, .radius = 10.0});
        ASSERT_TRUE(world.list.ConnectTarget(&units));
        // The bomb is dropped from a height of 50.
        Projectile* shot = Fire(id, 0.0, 0.0, 0.0, ProjectileOwner::Player, 1.0, 50.0);
        EXPECT_NEAR(shot->impactY, 62.5, 1e-9) << "(100 + 25) / 2 x 1 s ahead";
        // After 50 steps, half of the 1 s fall, the bomb is still in flight, between the ground
        // and its drop height.
        world.Steps(50);
        EXPECT_EQ(shot->state, Projectile::kInFlight);
        EXPECT_GT(shot->height, 0.0);
        EXPECT_LT(shot->height, 50.0);
        // The loop steps until the bomb leaves flight or ends; the hits pass then ends it.
        while (shot->active && shot->state == Projectile::kInFlight)
            world.Step();
        EXPECT_FALSE(shot->active) << "ended by the hits pass once landed";
        EXPECT_NEAR(shot->x, 0.0, 1e-6);
        EXPECT_NEAR(shot->y, 62.5, 1.5);
        ASSERT_EQ(world.field.doodads.size(), c.doodads);
        if (c.doodads > 0) {
            EXPECT_EQ(world.field.doodads[0].lasting, c.lasting);
            EXPECT_EQ(world.field.doodads[0].image->resourceID, c.image);
        }
        EXPECT_EQ(units.objects.empty() ? 0 : units.objects[0].hits, c.struck ? 1 : 0);
        world.list.DisconnectTarget(&units);
    }
}

TEST_F(ProjectileTest, ChargedAndPassThroughShotsAgainstARowOfTargets)
{
    auto bullet = Record(ProjectilePropertiesResource::kBullet);
    bullet.bulletSpeed = 200.0f;
    bullet.bulletLifetime = 2.0f;
    const uint32_t plainID = Add(bullet);
    bullet.passThrough = 1;
    const uint32_t passID = Add(bullet);
    world.Load();

    struct Case {
        const char* name;
        uint32_t id;
        double charge;
        // For 1.5: it hits at 40 and is immune through 104, so 70 and 90 are passed, and it ends
        // at 160. At 200 units per second, 100 steps reach x = 200.
        std::vector<int> hits; // per target at x = 40, 70, 90, 160
        bool activeAfter;
    };
    const Case cases[] = {
        {"uncharged 1.4 ends at the first", plainID, 1.4, {1, 0, 0, 0}, false},
        {"charged 1.5 survives one, is immune for 64 units, ends at the next", plainID, 1.5, {1, 0, 0, 1}, false},
        {"pass-through hits once and flies on", passID, 1.0, {1, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleTargets row(ProjectileOwner::Player);
        // Each target has a radius of 2, so the shot must pass within 2 plus its own radius of the
        // centre.
        for (const double x : {40.0, 70.0, 90.0, 160.0})
            row.objects.push_back({.x = x, .y = 0.0, .radius = 2.0});
        ASSERT_TRUE(world.list.ConnectTarget(&row));
        Projectile* shot = Fire(c.id, 0.0, 0.0, kPi / 2.0, ProjectileOwner::Player, c.charge);
        world.Steps(100);
        std::vector<int> hits;
        for (const auto& object : row.objects)
            hits.push_back(object.hits);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(shot->active, c.activeAfter);
        // 2.0 per hit at a charge of 1 or less, times the charge above that: 2.8 for 1.4 and 3.0
        // for 1.5.
        EXPECT_EQ(row.objects[0].damage, 2.0 * (c.charge > 1.0 ? c.charge : 1.0)) << "damage x charge factor";
        // The level set-up ends what is still in the air, except a pass-through shot.
        world.list.PrepareForLevel();
        // Only the pass-through shot is still active here, and the set-up marks it spent without
        // ending it.
        EXPECT_EQ(shot->active, c.activeAfter);
        if (shot->active)
            EXPECT_TRUE(shot->spent);
        world.list.DisconnectTarget(&row);
        // 200 more steps cover the rest of the 2 s lifetime before the next case connects its own
        // row.
        world.Steps(200);
    }
}

TEST_F(ProjectileTest, FullPoolRefusesNewShotsWithoutHarm)
{
    auto bullet = Record(ProjectilePropertiesResource::kBullet);
    bullet.bulletLifetime = 30.0f;
    const uint32_t id = Add(bullet);
    world.Load();
    const uint32_t index = WeaponsTestWorld::IndexOf(world.projectiles, id);
    std::vector<Projectile*> shots;
    // Every slot is filled with an enemy shot whose x equals its slot number.
    for (int i = 0; i < ProjectileList::kPoolSize; ++i) {
        Projectile* shot = nullptr;
        ASSERT_TRUE(world.list.StartProjectile(index, i, 0, 0, 0, 1, 0, 0, &shot, ProjectileOwner::EnemyFlier, false, 1.0));
        shots.push_back(shot);
    }
    LogCapture log;
    // The pointer is seeded with a live shot, so the test can see that the refusal sets it to
    // null.
    Projectile* refused = shots[0];
    EXPECT_FALSE(world.list.StartProjectile(index, 0, 0, 0, 0, 1, 0, 0, &refused, ProjectileOwner::Player, false, 1.0));
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains("A new projectile could not be started."));
    EXPECT_EQ(world.list.ActiveCount(), ProjectileList::kPoolSize);
    world.Step();
    // Shot 7 started at x = 7 and moves along y, so an unchanged x shows it is still the same shot
    // after the step.
    EXPECT_NEAR(shots[7]->x, 7.0, 1e-9) << "shots in flight are never displaced";
    // Every active shot belongs to an enemy, and this is the flag the field last received.
    EXPECT_EQ(world.field.lastFlags, WeaponsField::kEnemyProjectileFlag);

    // Slot 7 is freed before slot 3, yet the next shot takes 3, the lower one.
    shots[7]->Terminate(true);
    shots[3]->Terminate(true);
    Projectile* next = nullptr;
    ASSERT_TRUE(world.list.StartProjectile(index, 0, 0, 0, 0, 1, 0, 0, &next, ProjectileOwner::Player, false, 1.0));
    EXPECT_EQ(next, shots[3]) << "the lowest free slot";
}

} // namespace
