// Enemy helicopter flight: cruising with the rotors over the body, the arrival, the time stop, the fade, the fall,
// the damage smoke, the return to the field, the hunting cap and the pool's limit.
#include "HelicopterTestWorld.h"
#include "LogCapture.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enemiestest;

namespace {

constexpr double kPi = 3.141592653589793;

// The first seed whose next random fraction satisfies the test (the fade when 0.1 or above, the fall below).
uint32_t SeedFor(bool (*wanted)(double))
{
    // Tries seeds from 1 upward, reseeding and drawing one fraction each time, and returns the
    // first seed whose fraction passes. That draw advances the generator, so callers seed again
    // with the result so the next Fraction, drawn inside DamageHelicopter, repeats the tested
    // value: below 0.1 the hit starts a fall, 0.1 or above an explosion.
    for (uint32_t seed = 1;; ++seed) {
        RandomNumber::Seed(seed);
        if (wanted(RandomNumber::Fraction()))
            return seed;
    }
}

// A fixed shield of 10, so a hit of 10 or more destroys it, impact and death explosions both from
// record 1000, and a half-second death fade.
EnemyHelicopterPropertiesResource Armoured()
{
    auto record = Gunship();
    record.shieldMinimum = record.shieldMaximum = 10.0f;
    record.useImpactExplosion = 1;
    record.impactExplosionID = 1000;
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    record.deathFadeTime = 0.5f;
    return record;
}

// A world with the player far off (no evasion, no gun) and one record loaded.
struct Flight {
    // The record must be added before Load, which reads it in.
    explicit Flight(const EnemyHelicopterPropertiesResource& record)
    {
        world.base.targets.player.x = 3500.0;
        world.base.targets.player.y = 3500.0;
        world.AddHelicopter(1000, record);
        world.Load();
    }
    HelicopterTestWorld world;
};

TEST(EnemyHelicopterFlightTest, CruisingCarriesTheRotorOverItsHubAndSpinsIt)
{
    Flight flight(Gunship());
    // Index 0, at 100, 200, with heading 0, which the rows show flies along +y.
    EnemyHelicopter* helicopter = flight.world.Start(0, 100.0, 200.0, 0.0);
    ASSERT_NE(helicopter, nullptr);
    EXPECT_EQ(helicopter->rotor1.isShown, true);
    EXPECT_EQ(helicopter->rotor2.isShown, false) << "no second rotor image";
    struct Row {
        int steps;
        double y;
        double rotorAngle;
    };
    // 100 units per second straight along +y; 360 degrees of rotor a second.
    const Row rows[] = {{25, 225.0, kPi / 2.0}, {25, 250.0, kPi}, {50, 300.0, 0.0}};
    for (const Row& row : rows) {
        flight.world.Step(row.steps);
        SCOPED_TRACE(row.y);
        EXPECT_EQ(helicopter->behavior, EnemyHelicopter::Cruise);
        EXPECT_NEAR(helicopter->x, 100.0, 1e-6);
        EXPECT_NEAR(helicopter->y, row.y, 1e-6);
        // Adding 1e-9 before fmod moves an angle a hair below 2 pi past it, so it wraps to near 0
        // and matches the last row.
        EXPECT_NEAR(std::fmod(helicopter->rotor1.angle + 1e-9, 2.0 * kPi), row.rotorAngle, 1e-6);
        EXPECT_NEAR(helicopter->rotor1.x, helicopter->x, 1e-9);
        // While level, the hub sits 4 ahead of the centre along the heading, here +y.
        EXPECT_NEAR(helicopter->rotor1.y, helicopter->y + 4.0, 1e-9);
        EXPECT_EQ(flight.world.Registered(), 1u);
        EXPECT_EQ(helicopter->image, flight.world.manager.GetImages(0).normal);
    }
}

TEST(EnemyHelicopterFlightTest, PitchMovesTheHubAndForeshortensTheRotorAlongTheBody)
{
    Flight flight(Gunship());
    // Heading pi/2 points along +x, so the hub's forward offset shows in x.
    EnemyHelicopter* helicopter = flight.world.Start(0, 0.0, 0.0, kPi / 2.0);
    // Pitched: the hub moves forward by y cos p - z sin p, and the disc shortens along the body.
    const double c = std::cos(30.0 * kPi / 180.0);
    const double s = std::sin(30.0 * kPi / 180.0);
    // The pitch and its cosine and sine are set by hand, and UpdateBlades places the rotor from
    // them without a step; with cos 30 about 0.866 and sin 30 equal to 0.5, 4c - 6s is about
    // 0.464.
    helicopter->pitch = 30.0;
    helicopter->pitchCosine = c;
    helicopter->pitchSine = s;
    helicopter->UpdateBlades();
    EXPECT_NEAR(helicopter->rotor1.x, 4.0 * c - 6.0 * s, 1e-9) << "heading +x: forward is +x";
    EXPECT_NEAR(helicopter->rotor1.y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(helicopter->rotor1.scaleX, 1.0);
    // Only the scale along the body shrinks, to cos 30, about 0.866; the scale across stays 1.
    EXPECT_DOUBLE_EQ(helicopter->rotor1.scaleY, c);
}

TEST(EnemyHelicopterFlightTest, AnArrivingHelicopterFadesInUnregisteredButTargetable)
{
    Flight flight(Gunship());
    EnemyHelicopter* helicopter = flight.world.Start(0, 0.0, 0.0);
    helicopter->BeginSettling();
    // 100 steps are 1 s and the fade is then at 0.5, so the arrival runs 2 s; 202 steps in all
    // pass that with two to spare, and only then is it registered.
    flight.world.Step(100);
    EXPECT_FALSE(helicopter->settling.isSettled);
    EXPECT_NEAR(helicopter->settling.fade, 0.5, 1e-6);
    EXPECT_EQ(flight.world.Registered(), 0u);
    EXPECT_TRUE(helicopter->isTargetable);
    flight.world.Step(102);
    EXPECT_TRUE(helicopter->settling.isSettled);
    EXPECT_EQ(flight.world.Registered(), 1u);
}

TEST(EnemyHelicopterFlightTest, TheTimeStopHoldsAFlyingHelicopterButNotAFallingOne)
{
    Flight flight(Armoured());
    EnemyHelicopter* flying = flight.world.Start(0, 0.0, 0.0);
    EnemyHelicopter* falling = flight.world.Start(0, 500.0, 0.0);
    // One step with both flying, then the seed makes the hit of 10, equal to the shield, end in a
    // spiral fall.
    flight.world.Step();
    RandomNumber::Seed(SeedFor([](double u) { return u < 0.1; }));
    ASSERT_TRUE(falling->DamageHelicopter(10.0, 500.0, 0.0));
    ASSERT_EQ(falling->mode, EnemyHelicopter::SpiralFall);
    const double x = flying->x;
    const double y = flying->y;
    const double angle = flying->rotor1.angle;
    const double height = falling->height;
    // The shared flag freezes the enemy units, so 20 steps must leave the flying one's place and
    // rotor angle exactly as they were.
    EnemyHelicopter::enemyUnitsFrozen = true;
    flight.world.Step(20);
    EXPECT_EQ(flying->x, x);
    EXPECT_EQ(flying->y, y);
    EXPECT_EQ(flying->rotor1.angle, angle) << "the rotors stop";
    EXPECT_EQ(flight.world.Registered(), 1u) << "still registered";
    // The fall ignores the freeze, so its height keeps dropping.
    EXPECT_LT(falling->height, height) << "the fall goes on";
}

TEST(EnemyHelicopterFlightTest, ADestroyedHelicopterFadesOverItsFadeTimeAndFreesItsSlot)
{
    Flight flight(Armoured());
    EnemyHelicopter* helicopter = flight.world.Start(0, 0.0, 0.0);
    // A seed with u at or above 0.1, so the hit of 25 on the shield of 10 explodes it instead of
    // starting a fall.
    RandomNumber::Seed(SeedFor([](double u) { return u >= 0.1; }));
    ASSERT_TRUE(helicopter->DamageHelicopter(25.0, 0.0, 0.0));
    EXPECT_EQ(helicopter->mode, EnemyHelicopter::Exploding);
    EXPECT_EQ(flight.world.base.particles.ActiveCount(), EnemiesTestWorld::kExplosionParticles) << "one explosion";
    // 25 steps are 0.25 s of the 0.5 s fade, so it is half done; the further 1 and 26 steps make
    // 52 in all, past 0.5 s, and the slot is freed.
    flight.world.Step(25);
    EXPECT_NEAR(helicopter->fadeFraction, 0.5, 1e-6);
    const double angle = helicopter->rotor1.angle;
    flight.world.Step();
    EXPECT_NE(helicopter->rotor1.angle, angle) << "the rotors spin on while it fades";
    flight.world.Step(26);
    EXPECT_EQ(flight.world.pool.ActiveCount(), 0);
}

TEST(EnemyHelicopterFlightTest, AFallSpinsAndRollsDownAndExplodesOnTheGround)
{
    struct Case {
        const char* what;
        uint32_t useRollImage;
        double rollAtGround;   // magnitude
        double headingTurned;  // radians over the fall, signed by the roll side
    };
    const Case cases[] = {
        {"with a roll sheet it rolls to its largest bank", 1, 30.0, kPi / 4.0},
        {"without one it does not roll but spins", 0, 0.0, -kPi / 4.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto record = Armoured();
        record.useRollImage = test.useRollImage;
        Flight flight(record);
        // Heading 1 radian; the positive roll set next chooses the side the fall turns to.
        EnemyHelicopter* helicopter = flight.world.Start(0, 0.0, 0.0, 1.0);
        helicopter->roll = 0.5; // the side is the roll's: positive
        // Reseeded so the hit of 10 draws u below 0.1 and falls; only the impact burst exists
        // until it lands.
        RandomNumber::Seed(SeedFor([](double u) { return u < 0.1; }));
        ASSERT_TRUE(helicopter->DamageHelicopter(10.0, 0.0, 0.0));
        ASSERT_EQ(helicopter->mode, EnemyHelicopter::SpiralFall);
        EXPECT_EQ(flight.world.base.particles.ActiveCount(), EnemiesTestWorld::kExplosionParticles)
            << "the impact only, no death explosion yet";
        const double heading = helicopter->heading;
        int steps = 0;
        double lowest = helicopter->height;
        // Capped at 200 steps; lowest keeps the last height seen while still falling, so the step
        // that lands and explodes is not counted.
        while (helicopter->mode == EnemyHelicopter::SpiralFall && steps < 200) {
            flight.world.Step();
            ++steps;
            if (helicopter->mode == EnemyHelicopter::SpiralFall)
                lowest = helicopter->height;
        }
        // Height 32 lost at 64 units per second squared: one second.
        EXPECT_NEAR(steps, 100, 2);
        // Landing starts the death explosion, the second burst.
        EXPECT_EQ(helicopter->mode, EnemyHelicopter::Exploding);
        EXPECT_EQ(flight.world.base.particles.ActiveCount(), 2 * EnemiesTestWorld::kExplosionParticles);
        EXPECT_NEAR(helicopter->heading - heading, test.headingTurned, 0.02);
        EXPECT_LT(lowest, 1.0);
        // With a roll sheet the size of the bank is checked; without one, the change from the
        // starting roll of 0.5, which must stay near 0.
        const double rollAtGround = test.useRollImage == 1 ? std::fabs(helicopter->roll) : helicopter->roll - 0.5;
        EXPECT_NEAR(rollAtGround, test.rollAtGround, 1.0);
    }
}

TEST(EnemyHelicopterFlightTest, DamageSmokeLeavesAtTheRecordsRatePerEmitter)
{
    auto record = Armoured();
    // The impact is off, so particles come only from smoke, here one each 2 s at a rate of 0.5;
    // 300 undamaged steps add none.
    record.useImpactExplosion = 0;
    record.useDamageParticle = 1;
    record.damageParticleID = 1000;
    record.damageParticleRate = 0.5f;
    Flight flight(record);
    EnemyHelicopter* helicopter = flight.world.Start(0, 0.0, 0.0);
    flight.world.Step(300);
    EXPECT_EQ(flight.world.base.particles.ActiveCount(), 0) << "no smoke while whole";
    // A hit of 1 against a shield of 10 damages without destroying, so false. After it there is no
    // particle at 199 steps, one at 201 and two at 401: one per 200 steps.
    ASSERT_FALSE(helicopter->DamageHelicopter(1.0, 0.0, 0.0));
    flight.world.Step(199);
    EXPECT_EQ(flight.world.base.particles.ActiveCount(), 0);
    flight.world.Step(2);
    EXPECT_EQ(flight.world.base.particles.ActiveCount(), 1);
    flight.world.Step(200);
    EXPECT_EQ(flight.world.base.particles.ActiveCount(), 2);
}

TEST(EnemyHelicopterFlightTest, AStrayHelicopterIsPutBackAndHeadsForTheMiddle)
{
    Flight flight(Gunship());
    // The field ends at 4096; the reach of the circle is 20.
    EnemyHelicopter* helicopter = flight.world.Start(0, 4096.0 + 20.0 + 10.0, 0.0, kPi / 2.0);
    flight.world.Step();
    EXPECT_EQ(helicopter->behavior, EnemyHelicopter::ReturnToField);
    // It is put back on 4116, then one step at 100 per second moves it at most 1 unit.
    EXPECT_LE(helicopter->x, 4116.0 + 1.0 + 1e-9) << "on the grown edge, then one step of flight";
    const Collisions::Boundary& centre = flight.world.base.field->targetFlightBoundary;
    // The point it returns to lies inside the target flight boundary.
    EXPECT_GE(helicopter->returnPointX, centre.minX);
    EXPECT_LE(helicopter->returnPointX, centre.maxX);
    int steps = 0;
    // Up to 5000 steps for it to fly back and hand over to cruising.
    while (helicopter->behavior == EnemyHelicopter::ReturnToField && steps < 5000) {
        flight.world.Step();
        ++steps;
    }
    EXPECT_EQ(helicopter->behavior, EnemyHelicopter::Cruise);
    const Collisions::Boundary& core = flight.world.base.field->innerFlightBoundary;
    EXPECT_LE(helicopter->x, core.maxX + 1.0) << "behaviour 1 ends on entering the core area";
}

TEST(EnemyHelicopterFlightTest, FourHuntersCloseTheHuntForTheRest)
{
    // Each pass starts that many hunters, alternating tail chase and head on with 100 s left so
    // none ends during the step, plus one more helicopter; the step must clear canHuntPlayer only
    // when four hunt.
    for (int hunters : {3, 4}) {
        SCOPED_TRACE(hunters);
        Flight flight(Gunship());
        for (int i = 0; i < hunters; ++i) {
            EnemyHelicopter* helicopter = flight.world.Start(0, 100.0 * i, 0.0);
            helicopter->behavior = i % 2 == 0 ? EnemyHelicopter::TailChase : EnemyHelicopter::HeadOn;
            helicopter->behaviorEndTime = flight.world.Now() + 100.0;
        }
        (void)flight.world.Start(0, -300.0, 0.0);
        flight.world.Step();
        EXPECT_EQ(EnemyHelicopter::canHuntPlayer, hunters < 4);
    }
}

TEST(EnemyHelicopterFlightTest, TheLimitRefusesAStartAndLeavesTheStartedPointerAlone)
{
    LogCapture log;
    Flight flight(Gunship());
    // The pool starts with a limit of 51, and a requested limit of 1 is ignored.
    EXPECT_EQ(flight.world.pool.GetActiveLimit(), 51u);
    flight.world.pool.SetActiveLimit(1);
    EXPECT_EQ(flight.world.pool.GetActiveLimit(), 51u) << "0 and 1 leave the limit";
    // With a limit of 2 the next two starts fill the pool, so the third is refused.
    flight.world.pool.SetActiveLimit(2);
    (void)flight.world.Start(0, 0.0, 0.0);
    (void)flight.world.Start(0, 0.0, 0.0);
    // The cast address of the fixture is only a recognisable value: a refused start must leave the
    // out pointer holding it.
    EnemyHelicopter* marker = reinterpret_cast<EnemyHelicopter*>(&flight);
    EnemyHelicopter* started = marker;
    EXPECT_FALSE(flight.world.pool.StartEnemyHelicopter(0, 0, 0, 0, 32.0, EnemyTargets::Carrier {}, &started));
    EXPECT_EQ(started, marker);
    EXPECT_TRUE(log.Contains("Cannot create additional helicopter."));
    // Record 1007 was never added, so this start fails even with a null out pointer.
    EXPECT_FALSE(flight.world.pool.StartEnemyHelicopterWithResourceID(1007, 0, 0, 0, 32.0, EnemyTargets::Carrier {},
        nullptr));
    // Clearing the pool frees its slots under the same limit of 2, so a start by record 1000
    // succeeds.
    flight.world.pool.RemoveAllHelicopters();
    EXPECT_EQ(flight.world.pool.ActiveCount(), 0);
    EXPECT_TRUE(flight.world.pool.StartEnemyHelicopterWithResourceID(1000, 0, 0, 0, 32.0, EnemyTargets::Carrier {},
        nullptr));

    // The limit of 51 is reached: the pool holds 51, and the 52nd is refused by the limit.
    flight.world.pool.RemoveAllHelicopters();
    flight.world.pool.SetActiveLimit(51);
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(flight.world.pool.StartEnemyHelicopter(0, 0, 0, 0, 32.0, EnemyTargets::Carrier {}, nullptr)) << i;
    EXPECT_EQ(flight.world.pool.ActiveCount(), 51);
    EXPECT_FALSE(flight.world.pool.StartEnemyHelicopter(0, 0, 0, 0, 32.0, EnemyTargets::Carrier {}, nullptr));
    flight.world.pool.RemoveAllHelicopters();
}

TEST(EnemyHelicopterFlightTest, TwoHelicoptersOfOneRecordDrawTheirOwnShieldAndSpeed)
{
    // Shield and speed are drawn per helicopter within the record's ranges, speed in [50, 150), so
    // two starts get different values.
    auto record = Gunship();
    record.shieldMinimum = 5.0f;
    record.shieldMaximum = 50.0f;
    record.speedMinimum = 50.0f;
    record.speedMaximum = 150.0f;
    Flight flight(record);
    EnemyHelicopter* first = flight.world.Start(0, 0.0, 0.0);
    EnemyHelicopter* second = flight.world.Start(0, 0.0, 0.0);
    EXPECT_NE(first->initialShield, second->initialShield);
    EXPECT_NE(first->speed, second->speed);
    EXPECT_GE(first->speed, 50.0);
    EXPECT_LT(first->speed, 150.0);
}

} // namespace
