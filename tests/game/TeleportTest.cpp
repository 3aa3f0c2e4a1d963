// The plane entering a teleporter in the ship pass: where each of the six destination modes sends it, with the
// shared generator seeded, and what the teleport sets.
#include "CombatTestWorld.h"

#include "game/CollisionDetection.h"
#include "game/PlayerFamilies.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "shell/UserStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using namespace combattest;

namespace {

constexpr double kFieldSize = 4096.0;

class TeleportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Record 1000 + mode: a gate of that mode; 1007 a second group of mode 6; 1010 keeps the heading.
        for (uint32_t mode = 1; mode <= 6; ++mode)
            ASSERT_TRUE(pickuptest::AddRecord(world.pickups.teleporters, 1000 + mode, Gate(mode)));
        ASSERT_TRUE(pickuptest::AddRecord(world.pickups.teleporters, 1007, Gate(6)));
        auto keeping = Gate(1);
        keeping.keepsHeading = 1;
        ASSERT_TRUE(pickuptest::AddRecord(world.pickups.teleporters, 1010, keeping));
        world.pickups.Load();
    }
    static TeleporterPropertiesResource Gate(uint32_t mode)
    {
        auto record = pickuptest::DefaultRecord<TeleporterPropertiesResource>();
        record.teleportMode = mode;
        record.teleportRadius = 40.0f;
        record.collisionRadius = 30.0f;
        record.teleportDistance = 10000.0f;
        record.keepsHeading = 0;
        return record;
    }
    Teleporter* Gate(uint32_t id, double x, double y) { return world.pickups.StartTeleporter(id, x, y); }
    // The plane at the teleporter's centre, the teleporter in the grid, one ship pass.
    void Enter(const Teleporter& teleporter, uint32_t seed)
    {
        world.PlacePlane(teleporter.x, teleporter.y);
        Collisions::collisions->ClearCollisionField();
        CombatWorld::Register(teleporter.x, teleporter.y, teleporter.collisionRadius, teleporter.slotIndex,
                              Collisions::kTeleporter);
        world.plane->teleported = false;
        RandomNumber::Seed(seed);
        CollisionDetectionShip();
    }
    [[nodiscard]] std::pair<double, double> Plane() const { return {world.plane->x, world.plane->y}; }

    CombatWorld world;
};

TEST_F(TeleportTest, ARandomPointOfTheFieldDrawsXThenYThenTheHeading)
{
    Teleporter* gate = Gate(1001, 1000.0, 1000.0);
    const uint32_t before = world.Statistic(kTeleportationsStatistic);
    Enter(*gate, 77);
    RandomNumber::Seed(77);
    const double x = RandomNumber::Range(0.0, kFieldSize);
    const double y = RandomNumber::Range(0.0, kFieldSize);
    const double heading = RandomNumber::Angle();
    EXPECT_EQ(Plane(), std::make_pair(x, y));
    EXPECT_FLOAT_EQ(world.plane->heading, static_cast<float>(heading));
    EXPECT_TRUE(world.plane->teleported);
    EXPECT_EQ(world.Statistic(kTeleportationsStatistic), before + 1);

    // A gate that keeps the heading leaves it alone.
    world.plane->heading = 1.0F;
    Enter(*Gate(1010, 3000.0, 3000.0), 5);
    EXPECT_EQ(world.plane->heading, 1.0F);
    EXPECT_TRUE(world.plane->teleported);
}

TEST_F(TeleportTest, AnotherTeleporterAtRandomOrAPointWhenAloneAndAJumpHeldInsideTheField)
{
    Teleporter* alone = Gate(1002, 1000.0, 1000.0);
    Enter(*alone, 3);
    EXPECT_NE(Plane(), std::make_pair(1000.0, 1000.0)) << "alone: a random point";
    EXPECT_GE(world.plane->x, 0.0);
    EXPECT_LE(world.plane->x, kFieldSize);

    Teleporter* other = Gate(1001, 3000.0, 500.0);
    Enter(*alone, 3);
    EXPECT_EQ(Plane(), std::make_pair(3000.0, 500.0));
    EXPECT_FALSE(other->IsReady()) << "the plane came out of it";

    // A jump of 10000 units from (3500, 2000) ends on the field's edge, never beyond it.
    Teleporter* jump = Gate(1003, 3500.0, 2000.0);
    Enter(*jump, 11);
    RandomNumber::Seed(11);
    const double angle = RandomNumber::Angle();
    const double x = std::clamp(3500.0 + std::cos(angle) * 10000.0, 0.0, kFieldSize);
    const double y = std::clamp(2000.0 + std::sin(angle) * 10000.0, 0.0, kFieldSize);
    EXPECT_EQ(Plane(), std::make_pair(x, y));

    // A gate of the drawn mode sends the plane somewhere in the field.
    Teleporter* any = Gate(1004, 200.0, 200.0);
    const uint32_t before = world.Statistic(kTeleportationsStatistic);
    for (uint32_t draw = 1; draw <= 20; ++draw) {
        Enter(*any, draw * 2654435761U);
        EXPECT_TRUE(world.plane->teleported);
        EXPECT_GE(world.plane->x, 0.0);
        EXPECT_LE(world.plane->x, kFieldSize);
        EXPECT_GE(world.plane->y, 0.0);
        EXPECT_LE(world.plane->y, kFieldSize);
    }
    EXPECT_EQ(world.Statistic(kTeleportationsStatistic), before + 20);
}

TEST_F(TeleportTest, ARandomMemberOfTheGroupIsOneOfTheFirstSixteenOthers)
{
    Teleporter* entered = Gate(1005, 100.0, 100.0);
    (void)Gate(1001, 4000.0, 4000.0); // another group is never chosen
    for (int member = 0; member < 20; ++member)
        (void)Gate(1005, 200.0 + 100.0 * member, 3000.0);
    std::set<double> reached;
    // Seeds spread over the generator's range: the first draws of neighbouring small seeds lie close together.
    for (uint32_t draw = 1; draw <= 300; ++draw) {
        Enter(*entered, draw * 2654435761U);
        EXPECT_EQ(world.plane->y, 3000.0);
        reached.insert(world.plane->x);
    }
    EXPECT_EQ(reached.size(), 16U);
    EXPECT_EQ(*reached.rbegin(), 200.0 + 100.0 * 15) << "the 17th to 20th members are never chosen";
}

TEST_F(TeleportTest, TheNextMemberOfTheGroupInListOrderWrappingToTheFirst)
{
    Teleporter* first = Gate(1006, 500.0, 500.0);
    (void)Gate(1001, 1500.0, 500.0);
    Teleporter* third = Gate(1006, 2500.0, 500.0);
    Teleporter* alone = Gate(1007, 3500.0, 500.0);
    struct Case {
        Teleporter* entered;
        std::pair<double, double> destination;
    };
    for (const Case& test : {Case{first, {2500.0, 500.0}}, Case{third, {500.0, 500.0}}, Case{alone, {3500.0, 500.0}}}) {
        SCOPED_TRACE(test.entered->x);
        Enter(*test.entered, 1);
        EXPECT_EQ(Plane(), test.destination);
    }
}

} // namespace
