// The pool of the player's planes: starting, the counters and the choice of the controlled plane.
#include "PlayerTestWorld.h"

#include <gtest/gtest.h>

using namespace playertest;

namespace {

class PlayerAircraftPoolTest : public testing::Test {
protected:
    // Every test starts with record 1000 loaded at index 0. ASSERT stops a test whose store could
    // not take the record.
    void SetUp() override
    {
        ASSERT_TRUE(world.AddPlane(1000, PlaneRecord()));
        world.Load();
    }
    PlayerAircraft* StartPlane(uint32_t slot)
    {
        PlayerAircraft* aircraft = nullptr;
        // Record index 0 starts in the given slot at the origin, heading 0 and height 32. The
        // out-pointer stays null if the start fails.
        EXPECT_TRUE(world.pool.StartPlayerAircraft(slot, 0, 0.0, 0.0, 0.0, 32.0, &aircraft));
        return aircraft;
    }
    PlayerTestWorld world;
};

TEST_F(PlayerAircraftPoolTest, InitializeSharesTheImagesAndStartsCountAtOnce)
{
    // Only object 0 is read, but its image IDs and bingo text are set before any plane starts, at
    // initialisation.
    const PlayerAircraft* first = world.pool.GetObject(0);
    EXPECT_EQ(first->contrailImageID, 53004u);
    EXPECT_EQ(first->swooshImageID, 53010u);
    EXPECT_EQ(first->bombSightImageID, 53007u);
    EXPECT_TRUE(first->initialized);
    EXPECT_STREQ(first->bingoText, "Bingo fuel !");

    StartPlane(0);
    EXPECT_EQ(world.pool.totalAircraft, 1u);
    EXPECT_EQ(world.pool.availableAircraft, 1u) << "a start recounts";

    // The out-pointer is preset to object 5, so a refused start can be seen to leave it unchanged.
    PlayerAircraft* untouched = world.pool.GetObject(5);
    EXPECT_FALSE(world.pool.StartPlayerAircraft(1, 7, 0.0, 0.0, 0.0, 32.0, &untouched)) << "no record at index 7";
    EXPECT_EQ(untouched, world.pool.GetObject(5));
    // The ID-based start looks up the resource ID: 1234 is not held and fails, 1000 succeeds. A
    // null out-pointer is accepted.
    EXPECT_FALSE(world.pool.StartPlayerAircraftWithResourceID(1, 1234, 0.0, 0.0, 0.0, 32.0, nullptr));
    EXPECT_TRUE(world.pool.StartPlayerAircraftWithResourceID(1, 1000, 0.0, 0.0, 0.0, 32.0, nullptr));
    EXPECT_EQ(world.pool.totalAircraft, 2u);
}

TEST_F(PlayerAircraftPoolTest, AFullPoolRefusesTheThirtyThirdPlaneWithoutTouchingTheOutput)
{
    // Every slot of the pool is filled first, so the next start finds no free object.
    for (uint32_t slot = 0; slot < PlayerAircraftList::kCapacity; ++slot)
        ASSERT_NE(StartPlane(slot), nullptr) << slot;
    // The world's address serves only as a marker that is compared, never dereferenced, to prove a
    // refused start writes nothing to the output.
    PlayerAircraft* out = reinterpret_cast<PlayerAircraft*>(&world);
    EXPECT_FALSE(world.pool.StartPlayerAircraft(40, 0, 0.0, 0.0, 0.0, 32.0, &out));
    EXPECT_EQ(out, reinterpret_cast<PlayerAircraft*>(&world));
    EXPECT_EQ(world.pool.totalAircraft, 32u);
}

TEST_F(PlayerAircraftPoolTest, CountingSeparatesAvailableSoldAndLostPlanes)
{
    StartPlane(0);
    StartPlane(1);
    PlayerAircraft* sold = StartPlane(2);
    PlayerAircraft* lost = StartPlane(3);
    PlayerAircraft* blocked = StartPlane(4);
    // Of the five planes, the sold, lost and blocked ones are not available, which leaves 2. Only
    // the lost flag adds to lostAircraft.
    sold->owned = false;
    lost->lost = true;
    blocked->blocked = true;
    world.pool.CountAircraft();
    EXPECT_EQ(world.pool.totalAircraft, 5u);
    EXPECT_EQ(world.pool.availableAircraft, 2u);
    EXPECT_EQ(world.pool.lostAircraft, 1u);
}

TEST_F(PlayerAircraftPoolTest, TheChosenPlaneFliesAtThePreviousPlanesPlaceAndTheOthersWait)
{
    PlayerAircraft* first = StartPlane(0);
    PlayerAircraft* second = StartPlane(1);
    EXPECT_TRUE(world.pool.SetControlledAircraft(0));
    EXPECT_EQ(world.pool.controlledAircraft, first);
    EXPECT_EQ(first->mode, PlayerAircraft::kFlying);
    EXPECT_EQ(first->x, 0.0) << "no previous plane: the origin";
    first->x = 640.0;
    first->y = 320.0;
    first->heading = 1.5F;

    // Switching control moves the new plane to the old one's x, y and heading and sends the old
    // plane back to the carrier.
    EXPECT_TRUE(world.pool.SetControlledAircraft(1));
    EXPECT_EQ(world.pool.controlledAircraft, second);
    EXPECT_TRUE(second->controlled);
    EXPECT_EQ(second->mode, PlayerAircraft::kFlying);
    EXPECT_EQ(second->x, 640.0);
    EXPECT_EQ(second->y, 320.0);
    EXPECT_EQ(second->heading, 1.5F);
    EXPECT_FALSE(first->controlled);
    EXPECT_EQ(first->mode, PlayerAircraft::kOnCarrier);

    // SetControlledAircraftIndex takes a pool index rather than a slot, so the index of first is
    // looked up.
    EXPECT_TRUE(world.pool.SetControlledAircraftIndex(world.pool.GetObject(0) == first ? 0 : 1));
    EXPECT_EQ(world.pool.controlledAircraft, first);
}

TEST_F(PlayerAircraftPoolTest, ASlotOnlyALostPlaneCarriesFallsBackToTheFirstFlyablePlane)
{
    PlayerAircraft* lost = StartPlane(0);
    PlayerAircraft* flyable = StartPlane(1);
    lost->lost = true;
    // Slot 0 holds only a lost plane, so control passes to the first plane that can fly.
    EXPECT_TRUE(world.pool.SetControlledAircraft(0));
    EXPECT_EQ(world.pool.controlledAircraft, flyable);
    EXPECT_EQ(flyable->mode, PlayerAircraft::kFlying);
    EXPECT_FALSE(lost->controlled);

    flyable->lost = true;
    // With every plane lost, even a slot no plane uses fails, and the controlled pointer is
    // cleared.
    EXPECT_FALSE(world.pool.SetControlledAircraft(5)) << "nothing flyable is left";
    EXPECT_EQ(world.pool.controlledAircraft, nullptr);
}

TEST_F(PlayerAircraftPoolTest, TwoPlanesOfOneSlotNeverBothFly)
{
    PlayerAircraft* first = StartPlane(3);
    PlayerAircraft* second = StartPlane(3);
    EXPECT_TRUE(world.pool.SetControlledAircraft(3));
    // Exactly one of the two slot-3 planes is controlled.
    EXPECT_NE(first->controlled, second->controlled);
    EXPECT_EQ(world.pool.GetUnusedSlot(), 30u) << "above the ladder's thirty slots";
    StartPlane(30);
    EXPECT_EQ(world.pool.GetUnusedSlot(), 31u);
}

} // namespace
