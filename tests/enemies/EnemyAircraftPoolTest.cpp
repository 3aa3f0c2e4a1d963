// The enemy aircraft pool: the level's limit, a full pool, the start's run-time values and the hunting cap.
#include "EnemiesTestWorld.h"
#include "LogCapture.h"

#include "foundation/RandomNumber.h"
#include "shell/GameLevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace enemiestest;

namespace {

// Refusals at three points: the fresh pool's limit, a pool filled to its capacity, and a record
// index that does not exist. Each refusal leaves the aircraft already running as they were.
TEST(EnemyAircraftPoolTest, TheLimitAndAFullPoolRefuseNewAircraftWithoutHarm)
{
    LogCapture log;
    EnemiesTestWorld world;
    world.AddAircraft(1000, Fighter());
    world.Load();

    EnemyAircraftList fresh;
    ASSERT_TRUE(fresh.InitializeAircraft());
    // 0x1 is only a marker that no start could write, so the test can tell whether the start wrote
    // through the out pointer.
    EnemyAircraft* kept = reinterpret_cast<EnemyAircraft*>(0x1);
    EXPECT_TRUE(fresh.StartEnemyAircraft(0, 0, 0, 0, 3, {}, true, &kept));
    EnemyAircraft* untouched = kept;
    EXPECT_FALSE(fresh.StartEnemyAircraft(0, 0, 0, 0, 3, {}, true, &untouched)) << "one at a time before any level";
    EXPECT_EQ(untouched, kept) << "the caller's pointer stays";
    // Neither 1 nor 0 changes the limit, as the check on GetActiveLimit below shows.
    fresh.SetActiveLimit(1);
    fresh.SetActiveLimit(0);
    EXPECT_EQ(fresh.GetActiveLimit(), 1u) << "limits of 0 and 1 leave the limit";
    EXPECT_TRUE(log.Contains("Cannot create additional aircraft."));
    // Emptying the fresh pool frees its one slot before the shared world's pool is tested.
    fresh.RemoveAllAircraft();

    // The level's limit above the pool's capacity: the pool is the bound.
    world.pool.SetActiveLimit(500);
    // With the limit at 500, the pool itself bounds the count at kCapacity - 1 active aircraft.
    // Each aircraft starts 10 units further along x.
    for (uint32_t i = 0; i < EnemyAircraftList::kCapacity - 1; ++i)
        ASSERT_NE(world.Start(0, 10.0 * i, 0.0), nullptr) << i;
    // The head's x is saved to show that the refused start below moves no existing aircraft.
    const EnemyAircraft& first = world.pool.Head()->element;
    const double firstX = first.x;
    EnemyAircraft* none = reinterpret_cast<EnemyAircraft*>(0x1);
    EXPECT_FALSE(world.pool.StartEnemyAircraft(0, 0, 0, 0, 3, {}, true, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("A new enemy aircraft could not be started."));
    EXPECT_EQ(world.pool.ActiveCount(), EnemyAircraftList::kCapacity - 1);
    EXPECT_EQ(first.x, firstX);
    // A step neither frees nor fills a slot, so the count stays at kCapacity - 1.
    world.Step();
    EXPECT_EQ(world.pool.ActiveCount(), EnemyAircraftList::kCapacity - 1);

    // A bad record index starts nothing and takes no slot.
    world.pool.RemoveAllAircraft();
    // Only record 0 was loaded, so index 7 has no record. A null out pointer is accepted here.
    EXPECT_FALSE(world.pool.StartEnemyAircraft(7, 0, 0, 0, 3, {}, true, nullptr));
    EXPECT_EQ(world.pool.ActiveCount(), 0);
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

// Checks the values a start derives from its record: the display name, the shield range, the roll
// steps, the damage-emitter thresholds and the tint.
TEST(EnemyAircraftPoolTest, TheStartDerivesItsRunTimeValuesFromTheRecord)
{
    EnemiesTestWorld world;
    struct Name {
        const char* manufacturer;
        const char* model;
        const char* nickname;
        const char* shown;
    };
    // Rows give manufacturer, model, nickname and the expected name. Manufacturer and model are
    // joined by a space, and a nickname goes in parentheses only when another part is present.
    // With all three parts empty, the name is empty.
    const Name names[] = {{"A", "", "C", "A (C)"}, {"", "", "C", "C"}, {"A", "B", "", "A B"}, {"", "B", "C", "B (C)"},
        {"", "", "", ""}};
    for (uint32_t i = 0; i < 5; ++i) {
        auto record = Fighter();
        strcpy(record.manufacturerName, names[i].manufacturer);
        strcpy(record.modelName, names[i].model);
        strcpy(record.nickname, names[i].nickname);
        // Every record has an 8-frame roll sheet. Only record 4 adds the 15-frame second sheet,
        // and only record 0 enables the third damage emitter.
        record.useRollImage = 1;
        record.rollImageFrames = 8;
        record.useRollImage2 = i == 4 ? 1 : 0;
        record.rollImage2Frames = 15;
        record.shieldMinimum = 10.0f;
        record.shieldMaximum = 20.0f;
        record.useSecondDamageEmitter = 1;
        record.useThirdDamageEmitter = i == 0 ? 1 : 0;
        world.AddAircraft(1000 + i, record);
    }
    auto longNames = Fighter();
    // Both fields are filled to the brim with no terminator, so joining them must stop at the
    // display name's size.
    memset(longNames.manufacturerName, 'M', sizeof(longNames.manufacturerName));
    memset(longNames.modelName, 'N', sizeof(longNames.modelName));
    world.AddAircraft(1005, longNames);
    world.Load();
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i].shown);
        EnemyAircraft* aircraft = world.Start(i, 0, 0);
        ASSERT_NE(aircraft, nullptr);
        EXPECT_STREQ(aircraft->displayName, names[i].shown);
        // The initial shield is drawn from the half-open range [shieldMinimum, shieldMaximum),
        // here [10, 20).
        EXPECT_GE(aircraft->initialShield, 10.0);
        EXPECT_LT(aircraft->initialShield, 20.0);
        EXPECT_EQ(aircraft->mode, EnemyAircraft::Flying);
        EXPECT_EQ(aircraft->behavior, EnemyAircraft::Cruise);
        EXPECT_DOUBLE_EQ(aircraft->boundingRadius, 16.0);
        EXPECT_DOUBLE_EQ(aircraft->imageRadius, 16.0) << "without a normal image, the bounding radius";
    }
    // The head is the first aircraft started, from record 0. That record has the 8-frame sheet and
    // both the second and third emitters.
    const EnemyAircraft& banked = world.pool.Head()->element;
    EXPECT_NEAR(banked.rollStep, 14.4, 1e-9);
    EXPECT_NEAR(banked.maxRoll, 64.8, 1e-9);
    // With two emitters, the thresholds fall at 2/3 and 1/3 of the initial shield. With only the
    // second emitter (record 1), the threshold is half the shield, and the third is -1.
    EXPECT_NEAR(banked.secondEmitterShield, banked.initialShield * 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(banked.thirdEmitterShield, banked.initialShield / 3.0, 1e-9);
    const EnemyAircraft& second = world.pool.Head()->Next()->element;
    EXPECT_NEAR(second.secondEmitterShield, second.initialShield * 0.5, 1e-9);
    EXPECT_EQ(second.thirdEmitterShield, -1.0);
    // The tail was started last, from record 4, the only record with the second roll sheet.
    const EnemyAircraft& withSecondSheet = world.pool.Tail()->element;
    EXPECT_NEAR(withSecondSheet.rollStep, 360.0 / 24.0, 1e-9);
    // The expected value is ω²/(2α) with ω = π rad/s and α = 2π rad/s², giving π²/(4π) = π/4 ≈
    // 0.785 rad.
    EXPECT_NEAR(withSecondSheet.turnBrakingAngle, 0.5 * 3.14159265 * 0.5, 1e-6) << "180 deg/s at 360 deg/s^2";

    EnemyAircraft* unterminated = world.Start(5, 0, 0);
    ASSERT_NE(unterminated, nullptr);
    EXPECT_EQ(strlen(unterminated->displayName), 255u) << "the joined name is cut to its field";

    // Two aircraft of one record share the tint pattern with their own strengths.
    world.pool.RemoveAllAircraft();
    // Both aircraft are started from record 3 on an emptied pool.
    EnemyAircraft* one = world.Start(3, 0, 0);
    EnemyAircraft* two = world.Start(3, 0, 0);
    for (const EnemyAircraft* aircraft : {one, two}) {
        const double v = 1.0 - aircraft->tintGreen; // index 3: 1 - 2v, 1, 1 - v
        EXPECT_EQ(aircraft->tintGreen, 1.0) << "green stays full for index 3";
        // For index 3, the pattern is red 1 - 2v, green 1 and blue 1 - v. So red equals 1 - 2(1 -
        // blue).
        EXPECT_NEAR(aircraft->tintRed, 1.0 - 2.0 * (1.0 - aircraft->tintBlue), 1e-12);
        (void)v;
    }
    // Each start draws its own strength v, so two aircraft of one record differ in blue.
    EXPECT_NE(one->tintBlue, two->tintBlue);
}

// With four aircraft hunting, the shared canHuntPlayer flag turns off and the rest stay in Cruise.
// Dropping one hunter turns the flag back on.
TEST(EnemyAircraftPoolTest, FourHuntersKeepTheOthersFromHunting)
{
    EnemiesTestWorld world;
    auto hunter = Fighter();
    hunter.allowBehaviour2 = hunter.allowBehaviour3 = 1;
    world.AddAircraft(1000, hunter);
    world.Load();
    std::vector<EnemyAircraft*> aircraft;
    for (int i = 0; i < 8; ++i)
        aircraft.push_back(world.Start(0, 100.0 * i, 0.0));
    for (int i = 0; i < 4; ++i) {
        // The first four alternate TailChase and HeadOn. A far end time keeps them in that
        // behavior across every step below.
        aircraft[i]->behavior = i % 2 == 0 ? EnemyAircraft::TailChase : EnemyAircraft::HeadOn;
        aircraft[i]->behaviorEndTime = 1e9;
    }
    world.Step();
    EXPECT_FALSE(EnemyAircraft::canHuntPlayer);
    // The others choose among what is left, over many choices.
    std::set<int32_t> chosen;
    // Zeroing the end time makes aircraft 4 to 7 choose again on each of 40 steps. That gives 160
    // choices, none of them a hunting behavior.
    for (int round = 0; round < 40; ++round) {
        for (int i = 4; i < 8; ++i)
            aircraft[i]->behaviorEndTime = 0.0;
        world.Step();
        for (int i = 4; i < 8; ++i)
            chosen.insert(aircraft[i]->behavior);
    }
    EXPECT_EQ(chosen, std::set<int32_t> {EnemyAircraft::Cruise});
    // Turning one hunter back to Cruise leaves three, which is enough to lift the cap on the next
    // step.
    aircraft[0]->behavior = EnemyAircraft::Cruise;
    aircraft[0]->behaviorEndTime = 1e9;
    world.Step();
    EXPECT_TRUE(EnemyAircraft::canHuntPlayer);
}

// Checks a level's roster and extra queue against a pool limit of 5: three aircraft from the
// roster, then two extras.
TEST(EnemyAircraftPoolTest, TheLevelsRosterAndExtraQueueStartAircraftAtRandomPointsSettling)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Fighter());
    world.AddAircraft(1001, Fighter());
    world.Load();
    world.pool.SetActiveLimit(5);
    GameLevel level;
    level.enemyAircraft.number = 2;
    level.enemyAircraft.entries[0].index = 0;
    level.enemyAircraft.entries[0].count = 2;
    level.enemyAircraft.entries[1].index = 1;
    level.enemyAircraft.entries[1].count = 1;
    level.extraAircraft.on = true;
    level.extraAircraft.number = 1;
    level.extraAircraft.indexes[0] = 1;
    level.extraAircraft.remaining[0] = 3;
    EXPECT_EQ(world.pool.StartWave(level), 3u);
    for (const auto* node = world.pool.Head(); node != nullptr; node = node->Next()) {
        EXPECT_FALSE(node->element.settling.isSettled);
        // Each aircraft from the wave starts at altitude 3 and still settling.
        EXPECT_EQ(node->element.altitude, 3.0);
        EXPECT_NE(node->element.target.active, nullptr) << "the carrier is the target";
    }
    // Each extra takes one from remaining[0], which starts at 3. The first two extras bring the
    // pool to 5.
    EXPECT_TRUE(world.pool.StartExtraAircraft(level));
    EXPECT_TRUE(world.pool.StartExtraAircraft(level));
    EXPECT_FALSE(world.pool.StartExtraAircraft(level)) << "the limit of 5 is reached";
    // Two extras taken from 3 leave 1. The refused third takes nothing.
    EXPECT_EQ(level.extraAircraft.remaining[0], 1u) << "nothing taken from the queue when refused";
    // The tail is the most recent extra, started from queue entry 0, which is record 1.
    EXPECT_EQ(world.pool.Tail()->element.resourceIndex, 1u);
}

} // namespace
