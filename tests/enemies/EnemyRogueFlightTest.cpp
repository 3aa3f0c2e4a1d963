// Rogues in flight: the start's derived values, the pool, the modes and their ends, the guns, the time stop, the
// carrier runs within their ration, the steering and the manoeuvre choices, all stepped with the seeded generator.
#include "EnemyRogueTestWorld.h"
#include "LogCapture.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace enemiestest;

namespace {

// Used only to build headings and angles for the steering and evasion cases; a heading of kPi / 2
// is a quarter turn.
constexpr double kPi = 3.141592653589793;

// Builds an ace record with a roll sheet of the given frame count; the second sheet reuses the
// same image and is switched on only when secondFrames is above zero, so Rolling(8, 0) has one
// sheet.
EnemyRoguePropertiesResource Rolling(uint32_t frames, uint32_t secondFrames)
{
    auto record = Ace();
    record.useRollImage = 1;
    record.rollImageID = EnemyRogueTestWorld::kRollSheet;
    record.rollImageFrames = frames;
    record.useRollImage2 = secondFrames > 0 ? 1 : 0;
    record.rollImage2ID = EnemyRogueTestWorld::kRollSheet;
    record.rollImage2Frames = secondFrames;
    return record;
}

TEST(EnemyRogueFlightTest, TheStartDerivesItsValuesFromTheRecord)
{
    // Each case pairs a record with the roll step and roll limit the start must derive. In both
    // rolling cases the limit is 4.5 steps: 4.5 × 14.4 = 64.8 and 4.5 × 22.5 = 101.25.
    struct Case {
        const char* what;
        EnemyRoguePropertiesResource record;
        double rollStep, maxRoll;
    };
    const Case cases[] = {
        {"no roll sheet", Ace(), 0.0, 0.0},
        {"an 8-frame roll sheet alone", Rolling(8, 0), 14.4, 64.8},
        {"an 8-frame roll sheet and a 7-frame second one", Rolling(8, 7), 22.5, 101.25},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemyRogueTestWorld world;
        world.AddRogue(1000, test.record);
        world.LoadRogues();
        EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
        ASSERT_NE(rogue, nullptr);
        EXPECT_NEAR(rogue->rollStep, test.rollStep, 1e-9);
        EXPECT_NEAR(rogue->maxRoll, test.maxRoll, 1e-9);
        // The recovery rate is zero exactly when there is no roll step, so a rogue without a roll
        // sheet never recovers from a roll.
        EXPECT_EQ(rogue->rollRecoveryRate == 0.0, test.rollStep == 0.0);
    }

    struct Names {
        const char* first;
        const char* last;
        const char* nickname;
        const char* shown;
        bool hasNickname;
    };
    // The shown name joins the first and last names with a space and puts the nickname in
    // parentheses. Only the nickname sets hasNickname, and all three empty give an empty name.
    const Names names[] = {
        {"Mirek", "", "Kestrel", "Mirek (Kestrel)", true},
        {"", "Vasko", "", "Vasko", false},
        {"", "", "Kestrel", "Kestrel", true},
        {"Mirek", "Vasko", "Kestrel", "Mirek Vasko (Kestrel)", true},
        {"", "", "", "", false},
    };
    // The names are loaded into bare rogues through ReloadRogueProperties, so the pool and the
    // start play no part here.
    EnemyRogueTestWorld world;
    for (const Names& name : names) {
        auto record = Ace();
        strcpy(record.firstName, name.first);
        strcpy(record.lastName, name.last);
        strcpy(record.nickname, name.nickname);
        EnemyRogue rogue;
        ASSERT_TRUE(rogue.ReloadRogueProperties(&record));
        EXPECT_STREQ(rogue.displayName, name.shown);
        EXPECT_EQ(rogue.hasNickname, name.hasNickname);
    }

    // With a shield of 90 and only the second damage emitter, it starts at half the shield, 45,
    // and the unused third is marked −1. With both, they start at two thirds and one third: 60 and
    // 30.
    auto smoky = Ace();
    smoky.useSecondDamageEmitter = 1;
    smoky.shieldMinimum = smoky.shieldMaximum = 90.0f;
    EnemyRogue rogue;
    ASSERT_TRUE(rogue.ReloadRogueProperties(&smoky));
    EXPECT_DOUBLE_EQ(rogue.secondEmitterShield, 45.0);
    EXPECT_EQ(rogue.thirdEmitterShield, -1.0);
    smoky.useThirdDamageEmitter = 1;
    ASSERT_TRUE(rogue.ReloadRogueProperties(&smoky));
    EXPECT_DOUBLE_EQ(rogue.secondEmitterShield, 60.0);
    EXPECT_DOUBLE_EQ(rogue.thirdEmitterShield, 30.0);
    EXPECT_EQ(rogue.parachuteRadius, 32.0) << "no parachute image";
    EXPECT_EQ(rogue.boundingRadius, 16.0);
    EXPECT_EQ(rogue.imageRadius, 16.0) << "no normal image: the bounding radius";
    // A null record is refused rather than loaded.
    EXPECT_FALSE(rogue.ReloadRogueProperties(nullptr));
}

TEST(EnemyRogueFlightTest, ThePoolHoldsSixAndAFinishedSlotIsFreeAgainAtOnce)
{
    LogCapture log;
    EnemyRogueTestWorld world;
    world.AddRogue(1000, Ace());
    world.LoadRogues();
    // Six slots are filled from the same record; the seventh start below must fail.
    EnemyRogue* started[6] = {};
    for (EnemyRogue*& rogue : started) {
        rogue = world.StartRogue(0, 0.0, 0.0);
        ASSERT_NE(rogue, nullptr) << "six rogues fly at a time";
    }
    // The out pointer starts non-null so the check below proves that a refused start writes
    // nullptr into it.
    EnemyRogue* refused = started[0];
    EXPECT_FALSE(world.rogues.StartEnemyRogue(0, 0.0, 0.0, 0.0, 32.0, {}, &refused));
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains("A new enemy rogue could not be started."));
    // Record index 7 does not exist. A null out pointer is accepted here, so callers need not ask
    // for the rogue.
    EXPECT_FALSE(world.rogues.StartEnemyRogue(7, 0.0, 0.0, 0.0, 32.0, {}, nullptr)) << "no such record";

    // A parachute still in the air from the slot's last rogue goes with the new start.
    started[2]->parachute.active = true;
    // A Finished rogue frees its slot on the next step, and the parachute it left behind is
    // cleared when the slot is started again.
    started[2]->mode = EnemyRogue::Finished;
    world.StepRogues();
    EXPECT_FALSE(started[2]->active);
    EnemyRogue* again = world.StartRogue(0, 100.0, 0.0);
    ASSERT_EQ(again, started[2]) << "the freed slot is handed out again";
    EXPECT_FALSE(again->parachute.active);
    EXPECT_EQ(again->mode, EnemyRogue::Flying);

    world.rogues.RemoveAllRogues();
    EXPECT_EQ(world.rogues.ActiveCount(), 0u);
}

// Damage until beaten, with the seeded generator.
struct EndCase {
    const char* what;
    bool escapes;
    bool alwaysFalls;
    bool escapeUnit;
    int32_t modeAfterHit;
    bool parachuteAfterHit;
};

TEST(EnemyRogueFlightTest, TheThreeEndsAndTheParachute)
{
    // When both rules are set, the falling rule wins. Without an escape unit there is no parachute
    // even in a fall.
    const EndCase cases[] = {
        {"beaten under the escape rule", true, false, true, EnemyRogue::Escaping, false},
        {"the level's falling rule", false, true, true, EnemyRogue::SpiralFall, true},
        {"the falling rule over the escape rule", true, true, false, EnemyRogue::SpiralFall, false},
    };
    for (const EndCase& test : cases) {
        SCOPED_TRACE(test.what);
        EnemyRogueTestWorld world;
        auto record = Ace();
        record.useEscapeUnit = test.escapeUnit ? 1 : 0;
        record.escapeUnitImageID = EnemyRogueTestWorld::kParachuteSheet;
        record.useEscapeUnitExplosion = 1;
        record.escapeUnitExplosionID = 1000;
        record.useDeathExplosion = 1;
        record.deathExplosionID = 1000;
        record.shieldMinimum = record.shieldMaximum = 10.0f;
        record.deathFadeTime = 0.5f;
        world.AddRogue(1000, record);
        world.LoadRogues();
        EnemyRogue* rogue = world.StartRogue(0, 300.0, 0.0);
        ASSERT_NE(rogue, nullptr);
        // The rules are set on the rogue after the start, so they override whatever the start
        // chose.
        rogue->escapesWhenBeaten = test.escapes;
        rogue->alwaysFalls = test.alwaysFalls;
        world.StepRogues();
        // With a shield of 10, a hit of 9 leaves 1. The next hit of 1 brings it to exactly 0, and
        // that counts as beaten.
        EXPECT_FALSE(rogue->DamageRogue(9.0, rogue->x, rogue->y)) << "shield left";
        EXPECT_TRUE(rogue->DamageRogue(1.0, rogue->x, rogue->y)) << "exactly 0 left beats it";
        EXPECT_EQ(rogue->mode, test.modeAfterHit);
        EXPECT_FALSE(rogue->isTargetable);
        EXPECT_EQ(rogue->parachute.active, test.parachuteAfterHit);
        EXPECT_FALSE(rogue->DamageRogue(5.0, rogue->x, rogue->y)) << "only once";

        if (test.modeAfterHit == EnemyRogue::Escaping) {
            const double start = world.Now();
            // Steps are 0.01 s, so 150 steps are 1.5 s, half the 3 s escape. That is why the
            // fraction is near 0.5.
            world.StepRogues(150);
            EXPECT_EQ(rogue->mode, EnemyRogue::Escaping);
            EXPECT_NEAR(rogue->escapeFraction, 0.5, 0.01);
            int flashes = 0;
            // The cap of 200 frames (2 s) leaves room for the remaining 1.5 s before the slot is
            // freed.
            for (int frame = 0; frame < 200 && rogue->active; ++frame) {
                world.StepRogues();
                flashes += rogue->escapeFlicker ? 1 : 0;
            }
            EXPECT_FALSE(rogue->active);
            EXPECT_NEAR(world.Now() - start, 3.0, 0.03) << "the slot is free 3 s after the beating";
            EXPECT_GT(flashes, 100) << "mostly flashes toward the end";
            EXPECT_FALSE(rogue->parachute.active) << "an escaping pilot never bails out";
            continue;
        }
        // The fall: about a second from 32 units, then the explosion on the ground.
        int frames = 0;
        while (rogue->mode == EnemyRogue::SpiralFall && frames < 500) {
            world.StepRogues();
            ++frames;
            if (test.escapeUnit)
                EXPECT_GT(world.Registered(Collisions::kParachute), 0u) << "the parachute is in the grid";
        }
        // At 0.01 s a step, 100 frames are the one-second fall, with three frames of slack either
        // way.
        EXPECT_NEAR(frames, 100, 3);
        EXPECT_EQ(rogue->mode, EnemyRogue::Exploding);
        EXPECT_GT(world.particles.ActiveCount(), 0u) << "the death explosion";
        // 60 steps are 0.6 s, longer than the 0.5 s death fade, so the fade fraction has passed 1.
        // The slot is kept anyway while the parachute is up.
        world.StepRogues(60);
        if (test.escapeUnit) {
            EXPECT_TRUE(rogue->active) << "the slot stays while the pilot is in the air";
            EXPECT_GT(rogue->fadeFraction, 1.0);
            const uint32_t before = world.particles.ActiveCount();
            rogue->DamageParachute(rogue->parachute.x, rogue->parachute.y);
            // Hitting the parachute adds exactly one explosion's worth of particles, but it does
            // not bring the parachute down.
            EXPECT_EQ(world.particles.ActiveCount(), before + EnemiesTestWorld::kExplosionParticles)
                << "the parachute-hit explosion";
            EXPECT_TRUE(rogue->parachute.active) << "the parachute takes no damage";
            // The 20000-frame cap, 200 s, stops a parachute that never comes down from hanging the
            // test.
            for (int frame = 0; frame < 20000 && rogue->active; ++frame)
                world.StepRogues();
            EXPECT_FALSE(rogue->parachute.active);
        }
        EXPECT_FALSE(rogue->active);
    }
}

TEST(EnemyRogueFlightTest, WithoutARuleAboutHalfExplodeAtOnceAndHalfFall)
{
    EnemyRogueTestWorld world;
    auto record = Rolling(8, 0);
    record.useEscapeUnit = 1;
    record.escapeUnitImageID = EnemyRogueTestWorld::kParachuteSheet;
    world.AddRogue(1000, record);
    world.LoadRogues();
    // A fixed seed makes the split between explosions and falls repeat from run to run. With 200
    // trials, more than 70 of each shows that both branches are chosen.
    RandomNumber::Seed(1234);
    int exploded = 0;
    int fell = 0;
    for (int trial = 0; trial < 200; ++trial) {
        EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
        ASSERT_NE(rogue, nullptr);
        // The bank alternates between +20 and −20 so that falls are seen rolling both ways.
        rogue->roll = trial % 2 == 0 ? 20.0 : -20.0;
        ASSERT_TRUE(rogue->DamageRogue(1000.0, 0.0, 0.0));
        EXPECT_TRUE(rogue->parachute.active) << "the pilot bails out in both deaths";
        if (rogue->mode == EnemyRogue::Exploding) {
            ++exploded;
        } else {
            ASSERT_EQ(rogue->mode, EnemyRogue::SpiralFall);
            ++fell;
            EXPECT_EQ(rogue->fallRollRate > 0.0, rogue->roll > 0.0) << "keeps rolling the way it banked";
        }
        // Clearing the pool each trial keeps the six slots from filling over 200 starts.
        world.rogues.RemoveAllRogues();
    }
    EXPECT_GT(exploded, 70);
    EXPECT_GT(fell, 70);
}

TEST(EnemyRogueFlightTest, HitsInAnAerobaticManoeuvreCountForNothing)
{
    EnemyRogueTestWorld world;
    auto record = Ace();
    record.shieldMinimum = record.shieldMaximum = 100.0f;
    world.AddRogue(1000, record);
    world.LoadRogues();
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    // The loop relies on the behaviours being consecutive integers from Cruise to EdgeLoop. Those
    // from RollMinus to BankPlus count as aerobatic.
    for (int32_t behavior = EnemyRogue::Cruise; behavior <= EnemyRogue::EdgeLoop; ++behavior) {
        rogue->behavior = behavior;
        const bool aerobatic = behavior >= EnemyRogue::RollMinus && behavior <= EnemyRogue::BankPlus;
        EXPECT_EQ(rogue->IsColliding(rogue->x, rogue->y), !aerobatic) << behavior;
        const double before = rogue->shield;
        (void)rogue->DamageRogue(0.25, rogue->x, rogue->y);
        EXPECT_EQ(rogue->shield < before, !aerobatic) << behavior;
    }
    // 17 units is just beyond the 16-unit bounding radius of the ace record.
    EXPECT_FALSE(rogue->IsColliding(rogue->x + 17.0, rogue->y));
}

TEST(EnemyRogueFlightTest, GunsFollowTheAwarenessDistanceAndTheTimeStopHoldsTheRogue)
{
    EnemyRogueTestWorld world;
    ASSERT_TRUE(weaponstest::AddRecord(world.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    auto record = Ace();
    // Guns 0, 2 and 3 are switched on and gun 1 is left off. Gun 3 names a weapon record that is
    // not loaded, so only guns 0 and 2 can start.
    record.usePrimaryWeapon[0] = record.usePrimaryWeapon[2] = record.usePrimaryWeapon[3] = 1;
    record.primaryWeaponID[0] = record.primaryWeaponID[2] = 1000;
    record.primaryWeaponID[3] = 5555; // not found
    // At zero speed the rogue stays at the origin, so only the player's x decides the distance:
    // 100 is within the awareness distance and 1000 is not.
    record.speedMinimum = record.speedMaximum = 0.0f;
    world.AddRogue(1000, record);
    world.LoadRogues();
    world.targets.player.present = true;
    world.targets.player.x = 1000.0;
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    world.StepRogues();
    EXPECT_FALSE(rogue->isEngaged);
    world.targets.player.x = 100.0;
    world.StepRogues();
    EXPECT_TRUE(rogue->isEngaged);
    const bool started[4] = {true, false, true, false};
    for (uint32_t gun = 0; gun < 4; ++gun) {
        EXPECT_EQ(rogue->weapons[gun].started, started[gun]) << gun;
        EXPECT_EQ(rogue->weapons[gun].active != 0, started[gun]) << gun;
    }
    world.targets.player.x = 1000.0;
    world.StepRogues();
    EXPECT_FALSE(rogue->isEngaged);
    for (const Weapon& gun : rogue->weapons)
        EXPECT_EQ(gun.active, 0u);

    // Frozen: nothing moves or shoots, but time counts, and the grid still knows it.
    rogue->speed = 100.0;
    rogue->turnRate = 1.0;
    const double x = rogue->x;
    const double y = rogue->y;
    const double heading = rogue->heading;
    const double flown = rogue->flightTime;
    // The flag is set through the class and applies to every rogue. 50 steps add exactly 0.5 s of
    // flight time while the rogue stays put.
    EnemyRogue::enemyUnitsFrozen = true;
    world.targets.player.x = 100.0;
    world.StepRogues(50);
    EXPECT_EQ(rogue->x, x);
    EXPECT_EQ(rogue->y, y);
    EXPECT_EQ(rogue->heading, heading);
    EXPECT_FALSE(rogue->isEngaged);
    EXPECT_NEAR(rogue->flightTime, flown + 0.5, 1e-9);
    EXPECT_GT(world.Registered(Collisions::kEnemyRogue), 0u);
}

TEST(EnemyRogueFlightTest, TheArrivalFadeKeepsTheRogueOffTheGridForTwoSeconds)
{
    EnemyRogueTestWorld world;
    world.AddRogue(1000, Ace());
    world.LoadRogues();
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    // While settling, the rogue is kept off the collision grid. After 100 steps, 1 s, the fade is
    // half done, and after 202 steps it has settled.
    rogue->BeginSettling();
    world.StepRogues(100);
    EXPECT_EQ(world.Registered(Collisions::kEnemyRogue), 0u);
    EXPECT_NEAR(rogue->settling.fade, 0.5, 0.01);
    world.StepRogues(102);
    EXPECT_TRUE(rogue->settling.isSettled);
    // Registration comes one step after settling is reached.
    world.StepRogues();
    EXPECT_GT(world.Registered(Collisions::kEnemyRogue), 0u);
}

// The share is given as a percentage, so 25 becomes 0.25 wanted. Zero speed keeps the rogue at the
// carrier's position, the origin.
EnemyRoguePropertiesResource Bomber(float share)
{
    auto record = Ace();
    record.useBombWeapon = 1;
    record.bombWeaponID = 1000;
    record.carrierAttackShare = share;
    record.speedMinimum = record.speedMaximum = 0.0f;
    return record;
}

TEST(EnemyRogueFlightTest, CarrierRunsKeepToTheirRationAndEndForGoodWithTheCarrier)
{
    EnemyRogueTestWorld world;
    ASSERT_TRUE(weaponstest::AddRecord(world.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    world.AddRogue(1000, Bomber(25.0f));
    world.LoadRogues();
    world.targets.carrierX = 0.0;
    world.targets.carrierY = 0.0;
    RandomNumber::Seed(77);
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    ASSERT_NE(rogue, nullptr);
    EXPECT_TRUE(rogue->canAttackCarrier);
    EXPECT_DOUBLE_EQ(rogue->carrierShareWanted, 0.25);
    rogue->bombReleaseReach = 10000.0; // every aim point is in reach: the share alone ends a run
    world.StepRogues();
    // On the first step there is no run time yet, so the rogue starts a run at once.
    EXPECT_TRUE(rogue->isOnCarrierRun) << "no run time yet";
    double most = 0.0;
    for (int frame = 0; frame < 3000; ++frame) {
        world.StepRogues();
        // Frames before 200 are left out so that the opening run does not set the peak.
        if (frame > 200)
            most = std::max(most, rogue->carrierShare);
    }
    // Over 3000 steps, 30 s, the share of time spent on runs settles near 0.25 and stays below
    // 0.27.
    EXPECT_NEAR(rogue->carrierShare, 0.25, 0.02);
    EXPECT_LT(most, 0.27) << "never far above the ration";
    EXPECT_GT(rogue->timeNotAttacking, 0.0);

    // A target gone during a run (no bomb released meanwhile) ends the rogue's carrier attacks.
    world.targets.carrierActive = false;
    // A run is forced with a release reach of zero, so no bomb can be released while the carrier
    // is gone. That ends carrier attacks within three steps.
    rogue->isOnCarrierRun = true;
    rogue->bombReleaseReach = 0.0;
    world.StepRogues(3);
    EXPECT_FALSE(rogue->canAttackCarrier);
    world.targets.carrierActive = true;
    // Bringing the carrier back does not restore the attacks; 300 steps later there is still no
    // run.
    world.StepRogues(300);
    EXPECT_FALSE(rogue->isOnCarrierRun) << "never again in this life";
    EXPECT_NE(rogue->behavior, EnemyRogue::CarrierRun);

    // Without a share nothing is bombed.
    EnemyRogue* idle = world.StartRogue(0, 0.0, 0.0);
    // A wanted share of zero never starts a run, even with the carrier present.
    idle->carrierShareWanted = 0.0;
    world.StepRogues(10);
    EXPECT_FALSE(idle->isOnCarrierRun);
}

TEST(EnemyRogueFlightTest, SteeringKeepsToTheFieldAndChoosesItsBehaviours)
{
    EnemyRogueTestWorld world;
    world.AddRogue(1000, Ace());
    world.LoadRogues();
    RandomNumber::Seed(5);
    // The rogue starts far outside the field, at x 5000, with a heading of a quarter turn.
    EnemyRogue* rogue = world.StartRogue(0, 5000.0, 0.0, kPi / 2.0);
    world.StepRogues();
    EXPECT_EQ(rogue->behavior, EnemyRogue::ReturnToField);
    // After one step it has been brought back within the field edge of 4096 plus its bounding
    // radius, with one unit of slack.
    EXPECT_LE(rogue->x, 4096.0 + rogue->boundingRadius + 1.0);
    EXPECT_GT(rogue->heading, kPi) << "turned at once toward the middle";

    // With no steering permissions a choice is cruising or circling, about equally often.
    int circling = 0;
    // The behaviour is reset to Cruise before each pick, so every choice starts from the same
    // state. About 200 circles out of 400, within ±40, means an even split.
    for (int pick = 0; pick < 400; ++pick) {
        rogue->behavior = EnemyRogue::Cruise;
        rogue->StartOtherManeuver();
        ASSERT_TRUE(rogue->behavior == EnemyRogue::Cruise || rogue->behavior == EnemyRogue::CircleAround);
        if (rogue->behavior == EnemyRogue::CircleAround) {
            ++circling;
            EXPECT_GE(rogue->circlingOffsetX, -256.0);
            EXPECT_LT(rogue->circlingOffsetY, 256.0);
        }
    }
    EXPECT_NEAR(circling, 200, 40);

    // The evasion test: inside the awareness distance, near the player's nose or tail.
    struct Case {
        const char* what;
        double x, y;
        bool needed;
    };
    // Only the cases 100 units straight ahead or behind need evasion. 40 degrees off the nose is
    // already outside the cone, and 300 units is beyond the awareness distance.
    const Case cases[] = {
        {"100 units ahead", 0.0, 100.0, true},
        {"100 units straight behind", 0.0, -100.0, true},
        {"40 degrees off the nose", 100.0 * std::sin(40.0 * kPi / 180.0), 100.0 * std::cos(40.0 * kPi / 180.0), false},
        {"abeam", 100.0, 0.0, false},
        {"ahead but beyond the awareness distance", 0.0, 300.0, false},
    };
    // The player is reset to defaults, so it sits at the origin and the cases below place the
    // rogue relative to it.
    world.targets.player = {};
    world.targets.player.present = true;
    for (const Case& test : cases) {
        rogue->x = test.x;
        rogue->y = test.y;
        EXPECT_EQ(rogue->EvasiveManeuverNeeded(), test.needed) << test.what;
    }
}

TEST(EnemyRogueFlightTest, AerobaticsStartFromSteadyBehavioursAndShowTheirFrames)
{
    EnemyRogueTestWorld world;
    auto record = Rolling(8, 0);
    record.useRollImage2 = 1;
    record.rollImage2ID = EnemyRogueTestWorld::kRollSheet;
    record.rollImage2Frames = 7;
    record.canRoll = 1;
    // A manoeuvre interval of zero lets a roll start on any call.
    record.maneuverInterval = 0.0f;
    world.AddRogue(1000, record);
    // Record 1001 has only the first 8-frame sheet and is used below for the single-sheet clamp.
    world.AddRogue(1001, Rolling(8, 0));
    world.LoadRogues();
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    // Circling, cruising and retreating all allow a roll, which picks either direction.
    const int32_t starts[] = {EnemyRogue::CircleAround, EnemyRogue::Cruise, EnemyRogue::Retreat};
    for (int32_t from : starts) {
        rogue->behavior = from;
        rogue->maneuverPhaseStartTime = 0.0; // the interval since the last manoeuvre has passed
        rogue->StartRollManeuver();
        EXPECT_TRUE(rogue->behavior == EnemyRogue::RollMinus || rogue->behavior == EnemyRogue::RollPlus) << from;
    }
    // From returning to the field, a turn sequence, a carrier run or an edge loop, no roll starts
    // and the behaviour is kept.
    const int32_t refused[] = {EnemyRogue::ReturnToField, EnemyRogue::TurnSequenceShort, EnemyRogue::CarrierRun,
        EnemyRogue::EdgeLoop};
    for (int32_t from : refused) {
        rogue->behavior = from;
        rogue->maneuverPhaseStartTime = 0.0;
        rogue->StartRollManeuver();
        EXPECT_EQ(rogue->behavior, from);
    }
    // A roll runs out and back to cruising.
    rogue->behavior = EnemyRogue::Cruise;
    rogue->maneuverPhaseStartTime = 0.0;
    rogue->StartRollManeuver();
    ASSERT_NE(rogue->behavior, EnemyRogue::Cruise);
    // The roll must end and return to cruising within 400 steps, 4 s.
    for (int frame = 0; frame < 400 && rogue->behavior != EnemyRogue::Cruise; ++frame)
        world.StepRogues();
    EXPECT_EQ(rogue->behavior, EnemyRogue::Cruise);

    // Frames: with a second sheet a roll of 200 stays and shows a frame of it.
    rogue->roll = 200.0;
    rogue->SetRollingImage();
    EXPECT_EQ(rogue->roll, 200.0);
    EXPECT_EQ(rogue->imageKind, EnemyRogue::RollImage2);
    // With a roll limit of 101.25 and a step of 22.5, (200 − 101.25) / 22.5 = 4.39. That truncates
    // to 4, below the cap of 7, so frame 4 of the second sheet is shown.
    EXPECT_EQ(rogue->imageFrame, static_cast<uint32_t>(std::min(7.0, std::trunc((200.0 - rogue->maxRoll) / rogue->rollStep))));
    EnemyRogue* single = world.StartRogue(1, 0.0, 0.0);
    single->roll = -90.0;
    single->SetRollingImage();
    // With one sheet, −90 is beyond the limit and is clamped to −64.8, which shows frame 7, the
    // last of 8.
    EXPECT_DOUBLE_EQ(single->roll, -64.8);
    EXPECT_EQ(single->imageFrame, 7u);
    // A roll of exactly 64.8 stays on the first sheet and shows frame 3.
    single->roll = 64.8;
    single->SetRollingImage();
    EXPECT_EQ(single->imageKind, EnemyRogue::RollImage);
    EXPECT_EQ(single->imageFrame, 3u);
}

} // namespace
