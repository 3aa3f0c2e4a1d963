// A player plane's start, reload, modes, fuel and shield thresholds and the refilling on the carrier.
#include "PlayerTestWorld.h"

#include <gtest/gtest.h>

#include "shell/General.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace playertest;
using Record = PlayerAircraftPropertiesResource;

namespace {

// Restores the General settings a test changes.
class PlayerAircraftLifecycleTest : public testing::Test {
protected:
    // Assigning the General goes through Saved::operator=, which copies only the five cheat
    // settings this fixture's tests change.
    void SetUp() override { saved = *General::general; }
    // The five settings are written back one by one, so a case's cheats cannot leak into the next
    // test.
    void TearDown() override
    {
        General::general->weaponLevelCheat = saved.weaponLevelCheat;
        General::general->cheatValue2 = saved.cheatValue2;
        General::general->fuelCheat = saved.fuelCheat;
        General::general->shieldCheat = saved.shieldCheat;
        General::general->fastRefuelCheat = saved.fastRefuelCheat;
    }
    // Saved mirrors just the five fields instead of copying the whole General.
    struct Saved {
        uint32_t weaponLevelCheat, cheatValue2, fuelCheat, shieldCheat;
        bool fastRefuelCheat;
        Saved& operator=(const General& g)
        {
            weaponLevelCheat = g.weaponLevelCheat;
            cheatValue2 = g.cheatValue2;
            fuelCheat = g.fuelCheat;
            shieldCheat = g.shieldCheat;
            fastRefuelCheat = g.fastRefuelCheat;
            return *this;
        }
    } saved {};

    // A world holding one plane record, and that plane started in the pool.
    PlayerAircraft* Start(PlayerTestWorld& world, const Record& record)
    {
        // The record gets resource ID 1000 and sits at index 0, the index that the start below
        // asks for.
        EXPECT_TRUE(world.AddPlane(1000, record));
        world.Load();
        PlayerAircraft* aircraft = nullptr;
        // Slot 0 takes record index 0. The first test shows that the passed position (700, -300)
        // and heading 2.0 give way to the origin and heading 0, while the height 40 becomes
        // baseHeight.
        EXPECT_TRUE(world.pool.StartPlayerAircraft(0, 0, 700.0, -300.0, 2.0, 40.0, &aircraft));
        return aircraft;
    }
};

// A started plane has not been handed control yet, so it waits on the carrier. Several expected
// values are plain arithmetic on the record: thrustChange 50 is the 200 speed span over 4 s, and
// afterburnerRangeInverse 0.005 is 1 / 200.
TEST_F(PlayerAircraftLifecycleTest, AStartedPlaneWaitsOnTheCarrierAtTheOriginWithItsRecordsValues)
{
    PlayerTestWorld world;
    Record record = PlaneRecord();
    record.hasRollImage = 1;
    record.rollImageID = kRollSprite;
    record.rollImageFrameCount = 8;
    record.hasLoopImage = 1;
    record.loopImageID = kLoopSprite;
    record.loopImageFrameCount = 11;
    record.minimumSpeed = 100.0F;
    record.maximumSpeed = 300.0F;
    record.accelerationTime = 4.0F;
    record.hasSelectionIcon = 1;
    record.selectionIcon = 3;
    record.normalImageAnimated = 1;
    PlayerAircraft* aircraft = Start(world, record);
    // ASSERT ends the test on a failed start, so the checks below never dereference null.
    ASSERT_NE(aircraft, nullptr);
    EXPECT_TRUE(aircraft->active);
    EXPECT_TRUE(aircraft->owned);
    EXPECT_FALSE(aircraft->controlled);
    EXPECT_EQ(aircraft->mode, PlayerAircraft::kOnCarrier);
    EXPECT_EQ(aircraft->x, 0.0);
    EXPECT_EQ(aircraft->y, 0.0);
    EXPECT_EQ(aircraft->heading, 0.0F);
    EXPECT_EQ(aircraft->baseHeight, 40.0F);
    EXPECT_EQ(aircraft->propertiesID, 1000u);
    EXPECT_EQ(aircraft->speed, 100.0F);
    EXPECT_FLOAT_EQ(aircraft->thrustChange, 50.0F);
    EXPECT_FLOAT_EQ(aircraft->afterburnerBoost, 2.0F);
    EXPECT_FLOAT_EQ(aircraft->afterburnerRangeInverse, 0.005F);
    EXPECT_FLOAT_EQ(aircraft->rollFrameAngle, 360.0F / 25.0F);
    EXPECT_FLOAT_EQ(aircraft->maximumRoll, 360.0F / 25.0F * 0.5F * 9.0F);
    EXPECT_FLOAT_EQ(aircraft->loopFrameAngle, 30.0F);
    EXPECT_FLOAT_EQ(aircraft->aerobrakePitch, static_cast<float>(30.0 * 0.16667 * 11.0));
    EXPECT_FLOAT_EQ(aircraft->collisionRadius, 15.0F);
    EXPECT_FLOAT_EQ(aircraft->imageRadius, 20.0F) << "half the 32 x 24 frame's diagonal";
    EXPECT_FLOAT_EQ(aircraft->visibleRadius, 60.0F);
    EXPECT_EQ(aircraft->shownIcon, 3u);
    EXPECT_EQ(aircraft->shield, 50.0F);
    EXPECT_EQ(aircraft->fuel, 100.0F);
    // A freshly started plane has no goody recorded against any primary level, here checked at
    // index 7.
    EXPECT_EQ(aircraft->primaryLevelGoodies[7], kNone);
    EXPECT_EQ(aircraft->gunModeGoody, kNone);
    EXPECT_EQ(aircraft->images.normalImage, world.weapons.sprites.GetSpriteFromResourceID(kPlaneSprite));
    EXPECT_TRUE(aircraft->animated);
    EXPECT_EQ(aircraft->animationFrames, 4u);
    // Only the phase's bound below the four frames is checked, not an exact value.
    EXPECT_LT(aircraft->animationPhase, 4.0F);
    EXPECT_FLOAT_EQ(aircraft->imageHalfWidth, 16.0F);
    EXPECT_EQ(aircraft->primaryWeapon.resourceID, kFirstWeapon);
}

TEST_F(PlayerAircraftLifecycleTest, StartingLevelsAndGunModeFollowTheSettingsWithinEachWeapon)
{
    const struct {
        uint32_t levelSetting, gunSetting, primary, secondary, gunMode;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {8, 3, 0, 0, 0}, // out of range: nothing
        {1, 1, 1, 0, 1},
        {7, 2, 2, 0, 2}, // held to the three primary levels and the one secondary level
    };
    // Each case builds a new world after the cheat settings are written, because the levels are
    // chosen when the plane starts.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.levelSetting);
        General::general->weaponLevelCheat = test.levelSetting;
        General::general->cheatValue2 = test.gunSetting;
        PlayerTestWorld world;
        PlayerAircraft* aircraft = Start(world, PlaneRecord());
        ASSERT_NE(aircraft, nullptr);
        EXPECT_EQ(aircraft->primaryLevel, test.primary);
        EXPECT_EQ(aircraft->secondaryLevel, test.secondary);
        EXPECT_EQ(aircraft->tertiaryLevel, 0u) << "no tertiary levels";
        EXPECT_EQ(aircraft->gunMode, test.gunMode);
        // The primary weapon's resource ID is kFirstWeapon plus the level, so level 2 uses the
        // third weapon, and the gun mode becomes its fire mode.
        EXPECT_EQ(aircraft->primaryWeapon.resourceID, kFirstWeapon + test.primary);
        EXPECT_EQ(aircraft->primaryWeapon.fireMode, test.gunMode);
    }
}

TEST_F(PlayerAircraftLifecycleTest, FuelAndShieldThresholds)
{
    // The expected thresholds fit these rules: low fuel is 30 s of burn capped at half the tank,
    // and critical fuel is 10 s capped at a quarter. For example, burn 5 gives 150 capped to 50
    // and 50 at the cap of 25? No: 10 s gives 50, over a quarter, so it is capped to 25 only at
    // burn 20 (200 becomes 25). At burn 5 the critical value stays 50. Fuel cheat 1 doubles the
    // tank to 200, shield cheat 1 doubles the shield to 100, and fuel cheat 2 zeroes both
    // thresholds.
    const struct {
        const char* name;
        float capacity, use;
        uint32_t fuelCheat, shieldCheat;
        float lowFuel, criticalFuel, maximumFuel, maximumShield;
    } cases[] = {
        {"burn 20: both thresholds capped", 100, 20, 0, 0, 50, 25, 100, 50},
        {"burn 5: only the low one capped", 100, 5, 0, 0, 50, 50, 100, 50},
        {"burn 1: thirty and ten seconds", 100, 1, 0, 0, 30, 10, 100, 50},
        {"capacity doubled", 100, 1, 1, 1, 30, 10, 200, 100},
        {"no burn", 100, 1, 2, 0, 0, 0, 100, 50},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        General::general->fuelCheat = test.fuelCheat;
        General::general->shieldCheat = test.shieldCheat;
        PlayerTestWorld world;
        Record record = PlaneRecord();
        record.fuelCapacity = test.capacity;
        record.fuelUsePerSecond = test.use;
        PlayerAircraft* aircraft = Start(world, record);
        ASSERT_NE(aircraft, nullptr);
        EXPECT_FLOAT_EQ(aircraft->lowFuel, test.lowFuel);
        EXPECT_FLOAT_EQ(aircraft->criticalFuel, test.criticalFuel);
        EXPECT_FLOAT_EQ(aircraft->maximumFuel, test.maximumFuel);
        EXPECT_FLOAT_EQ(aircraft->maximumShield, test.maximumShield);
        // The shield thresholds are always a quarter and a tenth of the maximum: 12.5 and 5 for a
        // shield of 50.
        EXPECT_FLOAT_EQ(aircraft->lowShield, 0.25F * test.maximumShield);
        EXPECT_FLOAT_EQ(aircraft->criticalShield, 0.1F * test.maximumShield);
        EXPECT_FLOAT_EQ(aircraft->maximumFuelInverse, 1.0F / test.maximumFuel);
        // The refuel rate fills the whole tank in 10 s, for example 10 per second for a tank of
        // 100.
        EXPECT_FLOAT_EQ(aircraft->refuelRate, test.maximumFuel / 10.0F);
        if (test.fuelCheat == 2) {
            EXPECT_TRUE(std::isinf(aircraft->range)) << "without burn the bingo warning never comes";
        } else {
            // Range is 0.9 × 100 / burn × tank, so burn 1 with a tank of 100 gives 9000 and burn
            // 20 gives 450.
            EXPECT_FLOAT_EQ(aircraft->range, 0.9F * 100.0F / test.use * test.maximumFuel);
        }
    }
}

TEST_F(PlayerAircraftLifecycleTest, SmokePointsFollowTheShieldFractions)
{
    const struct {
        uint32_t second, third;
        float secondShield, thirdShield;
    } cases[] = {{1, 1, 100.0F / 3.0F, 50.0F / 3.0F}, {1, 0, 25.0F, -1.0F}, {0, 1, -1.0F, -1.0F}, {0, 0, -1.0F, -1.0F}};
    for (const auto& test : cases) {
        // The trace key 11, 10, 1 or 0 encodes the second and third flags as two digits.
        SCOPED_TRACE(test.second * 10 + test.third);
        PlayerTestWorld world;
        Record record = PlaneRecord();
        record.damageSmokeSecondPoint = test.second;
        record.damageSmokeThirdPoint = test.third;
        PlayerAircraft* aircraft = Start(world, record);
        ASSERT_NE(aircraft, nullptr);
        EXPECT_FLOAT_EQ(aircraft->secondSmokeShield, test.secondShield);
        EXPECT_FLOAT_EQ(aircraft->thirdSmokeShield, test.thirdShield);
    }
}

TEST_F(PlayerAircraftLifecycleTest, NamesAreBuiltFromTheTwoLinesAndTheNote)
{
    const struct {
        const char *line1, *line2, *note, *full, *first, *second;
    } cases[] = {
        {"Hawk", "Mk II", "prototype", "Hawk Mk II (prototype)", "Hawk", "Mk II"},
        {"Hawk", "", "", "Hawk", "Hawk", ""},
        {"", "Mk II", "trainer", "Mk II (trainer)", "Mk II", ""},
        {"", "", "prototype", "prototype", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.full);
        PlayerTestWorld world;
        Record record = PlaneRecord();
        // strcpy writes into fixed-size record arrays, and every string in the cases fits them.
        strcpy(record.nameLine1, test.line1);
        strcpy(record.nameLine2, test.line2);
        strcpy(record.nameNote, test.note);
        PlayerAircraft* aircraft = Start(world, record);
        ASSERT_NE(aircraft, nullptr);
        EXPECT_STREQ(aircraft->fullName, test.full);
        EXPECT_STREQ(aircraft->firstName, test.first);
        EXPECT_STREQ(aircraft->secondName, test.second);
    }
}

// Fixed 0.01 s steps on the carrier: shield 50 over 5 s (10 per second), fuel 100 over 10 s.
TEST_F(PlayerAircraftLifecycleTest, OnTheCarrierShieldAndFuelRefillStepByStep)
{
    // Both values start at 10. 100 steps make 1 s: shield +10 to 20 and fuel +10 to 20. Quick
    // refuelling gives fuel 30. A repair time of 0 leaves the shield at 10. 2000 steps (20 s)
    // reach the caps of 50 and 100.
    const struct {
        const char* name;
        float repairTime;
        bool quickRefuel;
        int steps;
        float shield, fuel;
    } cases[] = {
        {"one second", 5.0F, false, 100, 20.0F, 20.0F},
        {"quick refuelling doubles the fuel rate", 5.0F, true, 100, 20.0F, 30.0F},
        {"no repair time, no shield", 0.0F, false, 100, 10.0F, 20.0F},
        {"both stop at their capacities", 5.0F, false, 2000, 50.0F, 100.0F},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        General::general->fastRefuelCheat = test.quickRefuel;
        PlayerTestWorld world;
        Record record = PlaneRecord();
        record.shieldRepairTime = test.repairTime;
        PlayerAircraft* aircraft = Start(world, record);
        ASSERT_NE(aircraft, nullptr);
        // Lowered after Start, so the refill begins from a known level below both capacities.
        aircraft->shield = 10.0F;
        aircraft->fuel = 10.0F;
        world.Steps(test.steps);
        // A tolerance is used because many small float increments do not add up exactly.
        EXPECT_NEAR(aircraft->shield, test.shield, 1e-3);
        EXPECT_NEAR(aircraft->fuel, test.fuel, 1e-3);
        EXPECT_EQ(aircraft->mode, PlayerAircraft::kOnCarrier);
        EXPECT_EQ(aircraft->x, 0.0) << "a waiting plane does not move";
    }
}

TEST_F(PlayerAircraftLifecycleTest, SetModeResetsTheFlightAndModeZeroLeavesThePool)
{
    PlayerTestWorld world;
    PlayerAircraft* aircraft = Start(world, PlaneRecord());
    ASSERT_NE(aircraft, nullptr);
    aircraft->x = 50.0;
    aircraft->heading = 1.0F;
    aircraft->roll = 30.0F;
    aircraft->maneuver = PlayerAircraft::kLoop;
    aircraft->lowFuelWarned = true;
    aircraft->pushActive = true;
    aircraft->wiggleCount = 2;
    aircraft->primaryLevel = 2;
    // SetMode clears the flight state set above: position, heading, roll, manoeuvre, warnings,
    // push and wiggles. It sets velocityY to the speed and rebuilds the primary weapon at the held
    // level 2.
    aircraft->SetMode(PlayerAircraft::kFlying);
    EXPECT_EQ(aircraft->mode, PlayerAircraft::kFlying);
    EXPECT_EQ(aircraft->x, 0.0);
    EXPECT_EQ(aircraft->heading, 0.0F);
    EXPECT_EQ(aircraft->roll, 0.0F);
    EXPECT_EQ(aircraft->maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_FALSE(aircraft->lowFuelWarned);
    EXPECT_FALSE(aircraft->pushActive);
    EXPECT_EQ(aircraft->wiggleCount, 0);
    EXPECT_EQ(aircraft->velocityY, aircraft->speed);
    EXPECT_EQ(aircraft->primaryWeapon.resourceID, kFirstWeapon + 2) << "the weapons restart at their levels";

    // Writing the field directly skips SetMode. The next Step's update pass is what deactivates
    // the plane and takes it out of the active count.
    aircraft->mode = PlayerAircraft::kInactive;
    world.Step();
    EXPECT_FALSE(aircraft->active);
    EXPECT_EQ(world.pool.ActiveCount(), 0u) << "the pass unlinks it";
}

TEST_F(PlayerAircraftLifecycleTest, AReloadKeepsLevelsModeAndPlaceButForgetsGoodiesAndBonuses)
{
    PlayerTestWorld world;
    PlayerAircraft* aircraft = Start(world, PlaneRecord());
    ASSERT_NE(aircraft, nullptr);
    aircraft->SetMode(PlayerAircraft::kFlying);
    aircraft->primaryLevel = 2;
    aircraft->gunMode = PlayerAircraft::kMachineGun;
    aircraft->x = 123.0;
    aircraft->primaryLevelGoodies[0] = 4;
    aircraft->fuelCapacityBonus = 20.0F;
    aircraft->mechaActive = true;
    aircraft->stealTrailUsed[3] = true;
    aircraft->smokeSuppressed = true;
    // The reload gets a record that differs only in shield capacity 80, so the new maximum shows
    // the record was taken.
    Record heavier = PlaneRecord();
    heavier.shieldCapacity = 80.0F;
    // A reload keeps the level, gun mode, flight mode and position. It drops goodies, the fuel
    // bonus, the mecha, the steal-trail marks and smoke suppression, and it takes the images from
    // the second argument, here null.
    EXPECT_TRUE(aircraft->ReloadAircraftProperties(&heavier, nullptr));
    EXPECT_EQ(aircraft->primaryLevel, 2u);
    EXPECT_EQ(aircraft->gunMode, PlayerAircraft::kMachineGun);
    EXPECT_EQ(aircraft->mode, PlayerAircraft::kFlying);
    EXPECT_EQ(aircraft->x, 123.0);
    EXPECT_EQ(aircraft->maximumShield, 80.0F);
    EXPECT_EQ(aircraft->primaryLevelGoodies[0], kNone);
    EXPECT_EQ(aircraft->fuelCapacityBonus, 0.0F);
    EXPECT_FALSE(aircraft->mechaActive);
    EXPECT_FALSE(aircraft->stealTrailUsed[3]);
    EXPECT_FALSE(aircraft->smokeSuppressed);
    EXPECT_EQ(aircraft->images.normalImage, nullptr) << "no images were given";
    // A null record returns false before anything is touched, so the shield maximum from the
    // earlier reload stays at 80.
    EXPECT_FALSE(aircraft->ReloadAircraftProperties(nullptr, nullptr));
    EXPECT_EQ(aircraft->maximumShield, 80.0F) << "a null record changes nothing";
}

} // namespace
