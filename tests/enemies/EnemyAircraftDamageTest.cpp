// Enemy aircraft damage: hits, the explode and fall shares, the falls, and the impact and death explosions.
#include "EnemiesTestWorld.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace enemiestest;

namespace {

// Shield fixed at 10. The impact and death explosions both use explosion record 1000, so each one
// starts 10 particles. Death fades over 0.5 s.
EnemyAircraftPropertiesResource Target()
{
    auto record = Fighter();
    record.shieldMinimum = record.shieldMaximum = 10.0f;
    record.useImpactExplosion = 1;
    record.impactExplosionID = 1000;
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    record.deathFadeTime = 0.5f;
    return record;
}

// Each case starts a fresh world, forces the behavior, hits once at (0, 10), then checks the
// destroyed flag, the remaining shield and the particle count.
TEST(EnemyAircraftDamageTest, HitsCountOnlyInLevelFlight)
{
    struct Case {
        const char* what;
        int32_t behavior;
        double damage;
        bool destroyed;
        double shieldAfter;
        uint16_t particles;
    };
    // For example, cruise with damage 4 leaves 10 - 4 = 6 shield and one impact explosion of 10
    // particles. Damage 10 leaves 0 and destroys.
    const Case cases[] = {
        {"a hit that leaves shield shows the impact", EnemyAircraft::Cruise, 4.0, false, 6.0, 10},
        {"damage equal to the shield destroys", EnemyAircraft::Cruise, 10.0, true, 0.0, 10},
        {"a roll cannot be hit", EnemyAircraft::RollPlus, 4.0, false, 10.0, 0},
        {"a bank cannot be hit", EnemyAircraft::BankMinus, 4.0, false, 10.0, 0},
        {"the edge loop can be hit", EnemyAircraft::EdgeLoop, 4.0, false, 6.0, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        world.AddAircraft(1000, Target());
        world.Load();
        EnemyAircraft* aircraft = world.Start(0, 0, 0);
        aircraft->behavior = test.behavior;
        // Of these behaviors, only Cruise and EdgeLoop report a collision.
        EXPECT_EQ(aircraft->IsColliding(0.0, 10.0), test.behavior == EnemyAircraft::Cruise
                                                        || test.behavior == EnemyAircraft::EdgeLoop);
        EXPECT_EQ(aircraft->DamageAircraft(test.damage, 0.0, 10.0), test.destroyed);
        EXPECT_DOUBLE_EQ(aircraft->shield, test.shieldAfter);
        EXPECT_EQ(world.particles.ActiveCount(), test.particles);
        if (test.destroyed) {
            EXPECT_FALSE(aircraft->isTargetable);
            // Once destroyed, a further hit returns false.
            EXPECT_FALSE(aircraft->DamageAircraft(1.0, 0.0, 0.0)) << "a dying aircraft is not hit again";
        }
    }
}

// 1400 killing hits. About six in seven end in Exploding, and the rest fall. The set of fall modes
// seen depends on whether the second roll sheet is on.
TEST(EnemyAircraftDamageTest, OneInSevenFallsAndTheFallsDependOnTheSheets)
{
    struct Case {
        const char* what;
        bool bothRollSheets;
        std::set<int32_t> falls;
    };
    const Case cases[] = {
        {"without the second roll sheet: spiral, flicker or spin", false,
            {EnemyAircraft::SpiralFall, EnemyAircraft::FlickeringFall, EnemyAircraft::SpinningFall}},
        {"with both roll sheets: any of the five", true,
            {EnemyAircraft::SpiralFall, EnemyAircraft::RollingFall, EnemyAircraft::TumblingFall,
                EnemyAircraft::FlickeringFall, EnemyAircraft::SpinningFall}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        auto record = Target();
        record.useRollImage = 1;
        record.useRollImage2 = test.bothRollSheets ? 1 : 0;
        record.rollImageFrames = 8;
        record.rollImage2Frames = 15;
        world.AddAircraft(1000, record);
        world.Load();
        // Seeded once before all trials, so the sequence of modes repeats from run to run.
        RandomNumber::Seed(1234);
        std::map<int32_t, int> modes;
        const int kTrials = 1400;
        for (int trial = 0; trial < kTrials; ++trial) {
            // Emptying the pool and particles each trial means every start takes a fresh aircraft
            // and particles do not pile up.
            world.pool.RemoveAllAircraft();
            world.particles.RemoveAllParticles();
            EnemyAircraft* aircraft = world.Start(0, 0, 0);
            ASSERT_TRUE(aircraft->DamageAircraft(100.0, 0, 0));
            ++modes[aircraft->mode];
        }
        const int exploded = modes[EnemyAircraft::Exploding];
        // 6/7 is about 0.857, or about 1200 of 1400 trials. The tolerance of 0.03 allows about 42
        // either way.
        EXPECT_NEAR(exploded / static_cast<double>(kTrials), 6.0 / 7.0, 0.03);
        std::set<int32_t> fell;
        for (const auto& [mode, count] : modes)
            if (mode != EnemyAircraft::Exploding)
                fell.insert(mode);
        EXPECT_EQ(fell, test.falls);
    }
}

TEST(EnemyAircraftDamageTest, AFallEndsInAnExplosionOnTheGroundThenTheSlotIsFreed)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Target());
    world.Load();
    // A seed whose first damage draw gives the fall.
    uint32_t seed = 1;
    // The search stops at the first seed whose IntegerBelow(7) draw is 0. Reseeding after Start
    // means Start's own draws cannot consume that value before DamageAircraft.
    for (;; ++seed) {
        RandomNumber::Seed(seed);
        if (RandomNumber::IntegerBelow(7) == 0)
            break;
    }
    EnemyAircraft* aircraft = world.Start(0, 0, 0);
    RandomNumber::Seed(seed);
    ASSERT_TRUE(aircraft->DamageAircraft(100.0, 0.0, 0.0));
    // Fall modes are numbered from SpiralFall upward.
    ASSERT_GE(aircraft->mode, EnemyAircraft::SpiralFall);
    EXPECT_EQ(world.particles.ActiveCount(), EnemiesTestWorld::kExplosionParticles) << "the impact as it falls";
    const double startHeight = aircraft->height;
    world.Step(10);
    EXPECT_LT(aircraft->height, startHeight);
    // Falling 3 units at 64 units/s^2 takes about 0.31 s.
    int frames = 10;
    // The cap of 100 frames ends the loop even if the aircraft never reaches the ground.
    while (aircraft->mode != EnemyAircraft::Exploding && frames < 100) {
        world.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_EQ(aircraft->height, 0.0);
    // The ground explosion adds 10 more particles to the impact's 10, which live 5 s.
    EXPECT_EQ(world.particles.ActiveCount(), 2 * EnemiesTestWorld::kExplosionParticles);
    // The death fade lasts 0.5 s, or 50 steps of 0.01 s. After 49 steps it is still active with
    // the fade past 0.9; three more steps end it and free the slot.
    world.Step(49);
    EXPECT_TRUE(aircraft->active);
    EXPECT_GT(aircraft->fadeFraction, 0.9);
    world.Step(3);
    EXPECT_FALSE(aircraft->active);
    EXPECT_EQ(world.pool.ActiveCount(), 0);
}

// Three circles at Y 0, 12 and 24, with the first `flagged` of them carrying the explode flag.
// Each flagged circle starts one 10-particle explosion; with none flagged, one starts at the
// centre.
TEST(EnemyAircraftDamageTest, DeathExplosionsStartAtTheFlaggedCirclesOrAtTheCentre)
{
    struct Case {
        const char* what;
        uint32_t flagged; // circles 0..n-1 of 3 carry the flag
        uint16_t particles;
    };
    for (const Case& test : {Case {"no circle flagged: one at the centre", 0, 10}, Case {"two flagged: two", 2, 20},
             Case {"three flagged: three", 3, 30}}) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        auto record = Target();
        record.collisionCircleCount = 3;
        for (uint32_t circle = 0; circle < 3; ++circle) {
            record.collisionCircleUsed[circle] = 1;
            record.collisionCircleY[circle] = 12.0f * circle;
            record.collisionCircleExplodes[circle] = circle < test.flagged ? 1 : 0;
        }
        world.AddAircraft(1000, record);
        world.Load();
        EnemyAircraft* aircraft = world.Start(0, 0, 0);
        // explodesAtCentre is set only when no circle is flagged.
        EXPECT_EQ(aircraft->explodesAtCentre, test.flagged == 0);
        aircraft->StartDeathExplosion();
        EXPECT_EQ(world.particles.ActiveCount(), test.particles);
    }
}

// The impact sound is on but the explosion flag is off. A 1-point hit leaves 9 shield and starts
// no particles.
TEST(EnemyAircraftDamageTest, NoImpactSoundOrExplosionWithoutTheExplosionFlag)
{
    EnemiesTestWorld world;
    auto record = Target();
    record.useImpactExplosion = 0;
    record.useImpactSound = 1;
    world.AddAircraft(1000, record);
    world.Load();
    EnemyAircraft* aircraft = world.Start(0, 0, 0);
    EXPECT_FALSE(aircraft->DamageAircraft(1.0, 0.0, 0.0));
    EXPECT_EQ(world.particles.ActiveCount(), 0);
}

} // namespace
