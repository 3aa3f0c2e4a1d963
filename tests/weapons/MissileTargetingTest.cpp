// The missile target pass over placed targets: which target each missile takes, the order between families, the
// controlled plane for enemy missiles and the incoming-missile warning.
#include "WeaponsTestWorld.h"

#include "weapons/MissileTargeting.h"

#include <gtest/gtest.h>

#include <vector>

using namespace weaponstest;

namespace {

constexpr uint32_t kImage = 5000;

// Targets placed by a test, each offered by the source of its family's rank.
struct Placed {
    // Offer skips a target when either flag is false, so clearing one hides the target from every
    // later pass.
    bool active = true;
    bool acquireable = true;
    double x = 0.0, y = 0.0;
    // Where the acquisition is tested (a barrier's anchor; elsewhere the position itself).
    double anchorX = 0.0, anchorY = 0.0;
    double radius = 10.0;
};
// These are kept at namespace scope because the callbacks registered in SetUp are captureless
// lambdas, which can reach only globals; SetUp resets them for each test.
std::vector<Placed> aircraft;
std::vector<Placed> barriers;
std::vector<Placed> helicopters;
Placed plane;
// One entry per missileWarning call, in order; the third test counts them to check there is one
// call per pass.
std::vector<bool> warnings;

void Offer(std::vector<Placed>& placed, void* context, MissileTargetVisitor visit)
{
    for (Placed& target : placed) {
        if (!target.active || !target.acquireable)
            continue;
        // Flags and position go by pointer so that a lock follows the live object; the anchor,
        // which is tested for acquisition, and the radius go by value.
        visit(context, {&target.active, &target.acquireable, &target.x, &target.y, target.anchorX, target.anchorY,
                        target.radius});
    }
}

class MissileTargetingTest : public testing::Test {
protected:
    void SetUp() override
    {
        aircraft.clear();
        barriers.clear();
        helicopters.clear();
        warnings.clear();
        plane = Placed{};
        // The registry is global and outlives a test, so it is cleared before registering here and
        // again in TearDown.
        MissileTargets::Clear();
        ASSERT_TRUE(MissileTargets::Register(MissileTargetRank::enemyAircraft,
                                             [](void* c, MissileTargetVisitor v) { Offer(aircraft, c, v); }));
        ASSERT_TRUE(MissileTargets::Register(MissileTargetRank::airBarriers,
                                             [](void* c, MissileTargetVisitor v) { Offer(barriers, c, v); }));
        ASSERT_TRUE(MissileTargets::Register(MissileTargetRank::enemyHelicopters,
                                             [](void* c, MissileTargetVisitor v) { Offer(helicopters, c, v); }));
        // A second registration at a rank already taken is refused, and the first callback stays
        // in place.
        EXPECT_FALSE(MissileTargets::Register(MissileTargetRank::airBarriers, nullptr)) << "the first stays";
        // The plane is offered with its anchor equal to its position and a radius of 0, which
        // gives enemy missiles a lock bracket of 0.
        MissileTargets::controlledPlane = [](MissileTargetCandidate* candidate) {
            if (!plane.acquireable)
                return false;
            *candidate = {&plane.active, &plane.acquireable, &plane.x, &plane.y, plane.x, plane.y, 0.0};
            return true;
        };
        MissileTargets::missileWarning = [](bool incoming) { warnings.push_back(incoming); };

        // The record needs its image present in the world before Load.
        world.AddSprite(kImage, 4, 8);
        auto record = DefaultRecord<ProjectilePropertiesResource>();
        record.imageID = kImage;
        record.kind = ProjectilePropertiesResource::kMissile;
        record.missileLifetime = 5.0f;
        record.missileSpeed = 100.0f;
        record.missileMaximumSpeed = 100.0f;
        record.acquireHalfAngle = 60.0f;
        record.acquireRange = 400.0f;
        ASSERT_TRUE(AddRecord(world.projectiles, 1000, record));
        world.Load();
    }
    void TearDown() override { MissileTargets::Clear(); }

    // A missile heading north (+y) from (x, y).
    Projectile* Fire(double x, double y, ProjectileOwner owner = ProjectileOwner::Player)
    {
        Projectile* shot = nullptr;
        // Record index 0 is the only projectile. Heading 0 points north (+y), so a target's angle
        // from +y decides whether it lies in the 60-degree cone.
        EXPECT_TRUE(world.list.StartProjectile(0, x, y, 0.0, 0.0, 1.0, 0.0, 0.0, &shot, owner, false, 1.0));
        return shot;
    }
    static Placed At(double x, double y)
    {
        Placed target;
        // The anchor starts at the position; a test moves x afterwards to model a barrier that has
        // drifted.
        target.x = target.anchorX = x;
        target.y = target.anchorY = y;
        return target;
    }

    WeaponsTestWorld world;
};

TEST_F(MissileTargetingTest, EachPlayerMissileTakesTheNearestAcquireableTargetOfEveryFamily)
{
    // From (0,0), aircraft 1 at (500,100) lies about 79 degrees off north, outside the cone, and
    // aircraft 2 at d^2 22500 beats aircraft 0 at d^2 90000.
    aircraft = {At(0, 300), At(500, 100), At(0, 150)};
    helicopters = {At(210, 200)};
    barriers = {At(400, 120)};
    barriers[0].anchorX = 400.0; // the barrier has drifted; the lock follows its current position
    barriers[0].x = 480.0;
    // This aircraft lies 100 units north of missile 3 but is not acquireable, so Offer never
    // presents it.
    aircraft.push_back(At(-1000, 0));
    aircraft.back().acquireable = false;

    struct Row {
        double x, y;
        const double* expected; // the locked position's x, or null for no lock
        const char* why;
    };
    // All missiles are fired before a single pass. The fifth has no row in the table and is
    // checked on its own.
    Projectile* missiles[5] = {Fire(0, 0), Fire(200, 0), Fire(400, 0), Fire(-1000, -100), Fire(0, 140)};
    // Missile 2 at (400,0): the barrier's anchor (400,120) gives d^2 14400, which beats aircraft 1
    // at (500,100) with d^2 20000, 45 degrees off north.
    const Row rows[] = {
        {0, 0, &aircraft[2].x, "aircraft 2 at 150 is nearest in the cone"},
        {200, 0, &helicopters[0].x, "the helicopter (d^2 40100) beats aircraft 2 (d^2 62500)"},
        {400, 0, &barriers[0].x, "the barrier's anchor is tested, its current position locked"},
        {-1000, -100, nullptr, "the only target near is not acquireable"},
    };
    UpdateProjectileTargetting();
    for (size_t row = 0; row < 4; ++row) {
        const Projectile* missile = missiles[row];
        if (rows[row].expected == nullptr) {
            EXPECT_FALSE(missile->locked) << rows[row].why;
            continue;
        }
        EXPECT_TRUE(missile->locked) << rows[row].why;
        // Comparing addresses shows which object's position the lock follows.
        EXPECT_EQ(missile->targetXPointer, rows[row].expected) << rows[row].why;
        EXPECT_EQ(missile->targetType, MissileTargetType::Enemy);
    }
    EXPECT_EQ(missiles[4]->targetXPointer, &aircraft[2].x)
        << "the missile 10 units below aircraft 2 takes it too: each missile its own nearest";
    // The barrier's radius is Placed's default of 10.
    EXPECT_NEAR(missiles[2]->lockBracketSize, 7.0, 1e-12) << "0.7 times the radius";

    // A missile left without a target is tried again in a later frame.
    aircraft[3].acquireable = true;
    // Missile 3 is still without a lock, so this pass tries it again and finds aircraft 3 now 100
    // units north of it.
    UpdateProjectileTargetting();
    EXPECT_EQ(missiles[3]->targetXPointer, &aircraft[3].x);
}

TEST_F(MissileTargetingTest, BetweenEqualDistancesTheFamilyVisitedFirstWins)
{
    // Both targets lie at d^2 20000 and 45 degrees off north, inside the cone, so only the order
    // of visiting can decide between them.
    barriers = {At(100, 100)};
    aircraft = {At(-100, 100)};
    Projectile* missile = Fire(0, 0);
    UpdateProjectileTargetting();
    EXPECT_EQ(missile->targetXPointer, &aircraft[0].x) << "aircraft are visited before barriers";

    helicopters = {At(100, 100)};
    // With aircraft gone, the tie is between helicopters and barriers. Helicopters were registered
    // after barriers and are still visited first, so the rank decides and not the order of
    // registration.
    MissileTargets::Unregister(MissileTargetRank::enemyAircraft);
    Projectile* second = Fire(0, 0);
    UpdateProjectileTargetting();
    EXPECT_EQ(second->targetXPointer, &helicopters[0].x) << "helicopters before barriers";
}

TEST_F(MissileTargetingTest, EnemyMissilesSeekThePlaneAndRaiseTheWarningOnceInFlight)
{
    // The plane lies 200 units north and the aircraft 100; the enemy missile must still take the
    // farther plane.
    plane = At(0, 200);
    Projectile* enemy = Fire(0, 0, ProjectileOwner::EnemyFlier);
    Projectile* carrierMissile = Fire(50, 0, ProjectileOwner::Carrier);
    aircraft = {At(0, 100)};

    // A missile that is still looking does not raise the warning in that frame.
    UpdateProjectileTargetting();
    // The first pass makes one warning call, with false, because the missile has only just
    // acquired its target.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(warnings[0]);
    EXPECT_EQ(enemy->targetXPointer, &plane.x) << "the plane, never the aircraft";
    EXPECT_EQ(enemy->targetType, MissileTargetType::PlayerAircraft);
    EXPECT_EQ(enemy->lockBracketSize, 0.0);
    EXPECT_EQ(carrierMissile->targetXPointer, &plane.x) << "every owner but the player is hostile";

    UpdateProjectileTargetting();
    EXPECT_TRUE(warnings.back()) << "an enemy missile in flight";

    // The test clears active as well, so the next pass sees no enemy missile but the carrier's.
    enemy->Terminate(false);
    enemy->active = false;
    UpdateProjectileTargetting();
    EXPECT_FALSE(warnings.back()) << "the carrier's missile never warns";
    // Three passes so far and three calls, whatever the result of each pass.
    EXPECT_EQ(warnings.size(), 3u) << "one call per pass";

    // controlledPlane now returns false, so a new enemy missile finds nothing to lock.
    plane.acquireable = false;
    Projectile* blind = Fire(0, 0, ProjectileOwner::EnemyGround);
    UpdateProjectileTargetting();
    EXPECT_FALSE(blind->locked) << "a plane that is not acquireable is not offered";
}

} // namespace
