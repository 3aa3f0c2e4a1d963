// The player plane hit and destroyed: damage only while flying free, the shake, shield warnings, invincibility,
// the collision circles, the death by explosion or by fall, the crash's slide, theft and the lost modes.
#include "FlightTestWorld.h"

#include "foundation/RandomNumber.h"
#include "shell/General.h"

#include <gtest/gtest.h>

using namespace flighttest;

namespace {

// Each test builds on the shared flight fixture, which starts a plane flying level at full shield
// and advances game time in fixed steps.
class PlayerDamageTest : public FlightTest {
protected:
    // Seeds the shared generator so that its next coin comes up as asked (false: the plane explodes at once).
    static void NextCoin(bool heads)
    {
        // Tries seeds from 1 upward and stops at the first one whose next coin matches; the loop
        // has no other exit, so it relies on some seed giving each side.
        for (uint32_t seed = 1;; ++seed) {
            RandomNumber::Seed(seed);
            // Predicts the generator's next draw by applying one multiply-and-add step to the seed
            // just set, without drawing from the generator itself.
            if (RandomNumber::CoinOf(seed * RandomNumber::kMultiplier + RandomNumber::kIncrement) == heads)
                return;
        }
    }
};

// Each case restarts the plane, starts its state, and then takes one 10-point hit with the impact
// flag set.
TEST_F(PlayerDamageTest, OnlyAPlaneFlyingFreeOrStrafingTakesDamage)
{
    struct Case {
        const char* name;
        std::function<void()> begin;
        bool hit;
    };
    const Case cases[] = {
        {"level flight", [] {}, true},
        {"strafing", [&] { plane.SetStrafing(); }, true},
        {"barrel roll", [&] { plane.StartRollManeuver(true); }, false},
        {"knife edge", [&] { plane.StartRollManeuver(true); }, false},
        {"loop", [&] { plane.StartLoopManeuver(); }, false},
        {"stall", [&] { plane.StartAerobrakeManeuver(); }, false},
        {"carrier run", [&] { plane.automaticControl = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The knife-edge case starts like the barrel roll but runs 60 steps instead of 2, so the
        // plane is checked later in the manoeuvre.
        Steps(std::string(c.name) == "knife edge" ? 60 : 2, c.begin);
        // False means the hit did not destroy the plane: 10 of 100 leaves 90, or leaves the shield
        // untouched when the hit is ignored.
        EXPECT_FALSE(plane.DamageAircraft(10.0, plane.x, plane.y, true));
        EXPECT_EQ(plane.shield, c.hit ? 90.0F : 100.0F);
        EXPECT_EQ(plane.shaking, c.hit);
        // A plane that cannot be damaged also reports no collision at its own centre.
        EXPECT_EQ(plane.IsColliding(plane.x, plane.y), c.hit);
    }
    // The mode is set directly, with no restart, to check that a plane on the carrier ignores hits
    // too.
    plane.mode = PlayerAircraft::kOnCarrier;
    EXPECT_FALSE(plane.DamageAircraft(10.0, 0.0, 0.0, true));
}

TEST_F(PlayerDamageTest, AHitShakesTheViewForASecondMoreThanItsShareOfTheShield)
{
    const double start = Now();
    plane.DamageAircraft(50.0, 0.0, 0.0, false);
    EXPECT_EQ(plane.shakeStartAmplitude, 20.0F);
    // Half the shield (50 of 100) gives 0.5 s, plus one second, for a 1.5 s shake.
    EXPECT_NEAR(plane.shakeEnd, start + 1.5, 1e-5);
    RunUntil(start + 0.75);
    EXPECT_TRUE(plane.shaking);
    // Halfway through the shake the amplitude has fallen from 20 to about 10, so it falls linearly
    // toward the end time.
    EXPECT_NEAR(plane.shakeAmplitude, 10.0, 0.2);
    EXPECT_LE(std::fabs(plane.shakeX), plane.shakeAmplitude);
    EXPECT_LE(std::fabs(plane.shakeY), plane.shakeAmplitude);
    RunUntil(start + 1.6);
    EXPECT_FALSE(plane.shaking);
    EXPECT_EQ(plane.shakeX, 0.0F);

    // The shield setting that keeps the shield full still shakes.
    General::general->shieldCheat = 2;
    plane.DamageAircraft(500.0, 0.0, 0.0, true);
    General::general->shieldCheat = 0;
    // The 500-point hit leaves the 50 that remained after the first hit, and the plane keeps
    // flying.
    EXPECT_EQ(plane.shield, 50.0F);
    EXPECT_EQ(plane.mode, PlayerAircraft::kFlying);
    EXPECT_TRUE(plane.shaking);
}

TEST_F(PlayerDamageTest, ShieldWarningsComeOnceEachAndOnlyWithImpacts)
{
    // The voice's third field is the category that the first voice played must carry.
    record.eventSounds[PlayerAircraftPropertiesResource::kLowShieldVoice] = {1, 1300, 21};
    Start();
    // 80 points without the impact flag brings the shield to 20 but gives no warning.
    EXPECT_FALSE(plane.DamageAircraft(80.0, 0.0, 0.0, false));
    EXPECT_TRUE(overlays.messages.empty());
    EXPECT_FALSE(plane.DamageAircraft(1.0, 0.0, 0.0, true));
    ASSERT_EQ(overlays.messages.size(), 1U);
    EXPECT_EQ(overlays.messages[0].text, "Shield level is low !");
    ASSERT_EQ(overlays.voices.size(), 1U);
    EXPECT_EQ(overlays.voices[0].category, 21U);
    EXPECT_NEAR(plane.nextWarningTime, Now() + 2.5, 1e-4);
    // A second impact at 18 repeats no low-shield warning.
    EXPECT_FALSE(plane.DamageAircraft(1.0, 0.0, 0.0, true));
    EXPECT_EQ(overlays.messages.size(), 1U);
    // Down to 8, the critical warning comes at once, even though the low warning set the next
    // warning time 2.5 s ahead.
    EXPECT_FALSE(plane.DamageAircraft(10.0, 0.0, 0.0, true));
    ASSERT_EQ(overlays.messages.size(), 2U);
    EXPECT_EQ(overlays.messages[1].text, "Shield level is critical !");
    EXPECT_EQ(overlays.messages[1].type, PlayerAircraftOverlays::kRed);
}

TEST_F(PlayerDamageTest, InvincibilityKeepsTheLongerTimeAndFadesOut)
{
    const double start = Now();
    plane.StartInvincibility(12.0);
    // 200 steps is 2 s, so 10 s of the 12 are left.
    Steps(200);
    plane.StartInvincibility(10.0); // 10 s left: nothing changes
    // At 12.25 s the fade is half done, and by 12.6 s invincibility has ended, so the fade lasts
    // about half a second.
    EXPECT_NEAR(plane.invincibleFadeStart, start + 12.0, 1e-4);
    EXPECT_FALSE(plane.DamageAircraft(50.0, 0.0, 0.0, true));
    EXPECT_FALSE(plane.IsColliding(plane.x, plane.y));
    EXPECT_EQ(plane.shield, 100.0F);
    RunUntil(start + 12.25);
    EXPECT_NEAR(plane.invincibleFade, 0.5, 0.02);
    RunUntil(start + 12.6);
    EXPECT_FALSE(plane.invincible);
    EXPECT_FALSE(plane.DamageAircraft(50.0, 0.0, 0.0, true));
    EXPECT_EQ(plane.shield, 50.0F);
    // A duration of 0 takes the record's time.
    plane.StartInvincibility(0.0);
    // The base record's invincibility time is 5.5 s.
    EXPECT_NEAR(plane.invincibleEnd - plane.invincibleStart, 5.5, 1e-4);
}

TEST_F(PlayerDamageTest, CollisionCirclesTurnWithTheHeading)
{
    record.collisionCircleY[0] = 20.0F;
    record.collisionCircleRadius[0] = 5.0F;
    Start();
    // A quarter turn puts the circle 20 units ahead along +x, and the step updates the circle
    // positions for the new heading.
    plane.heading = static_cast<float>(kPi / 2.0);
    Step();
    EXPECT_TRUE(plane.IsColliding(plane.x + 20.0, plane.y));
    EXPECT_TRUE(plane.IsColliding(plane.x + 24.9, plane.y));
    EXPECT_FALSE(plane.IsColliding(plane.x, plane.y + 20.0));
    // A restart is needed so the plane rereads the record; with the circle unused nothing collides
    // there.
    record.collisionCircleUsed[0] = 0;
    Start();
    EXPECT_FALSE(plane.IsColliding(plane.x, plane.y + 20.0));
}

TEST_F(PlayerDamageTest, DestroyedAtOnceTheWreckSlidesThenThePlaneIsLost)
{
    // Tails means the plane explodes at once instead of falling.
    NextCoin(false);
    const double start = Now();
    EXPECT_TRUE(plane.DamageAircraft(100.0, 0.0, 0.0, true));
    EXPECT_EQ(plane.mode, PlayerAircraft::kCrashed);
    EXPECT_EQ(plane.shield, 0.0F);
    EXPECT_FALSE(plane.targetable);
    EXPECT_TRUE(plane.dropGoodies);
    EXPECT_EQ(overlays.messages.back().text, "Plane destroyed !");
    // The slide of 0.5 s: crash fraction rising, speed falling to nothing.
    RunUntil(start + 0.25);
    EXPECT_NEAR(plane.crashFraction, 0.5, 0.03);
    const double slid = plane.y;
    // The speed falls from 100 to 0 over 0.5 s, so at 0.25 s the slide is 100 x 0.25 - 0.5 x 200 x
    // 0.25² = 18.75.
    EXPECT_NEAR(slid, 18.75, 1.5);
    RunUntil(start + 0.6);
    EXPECT_EQ(plane.mode, PlayerAircraft::kLost);
    RunUntil(start + 2.45);
    EXPECT_EQ(plane.mode, PlayerAircraft::kLost);
    // The lost mode lasts until about 2.5 s after the hit, then the plane is removed.
    RunUntil(start + 2.6);
    EXPECT_EQ(plane.mode, PlayerAircraft::kRemoved);
    EXPECT_TRUE(plane.lost);
    EXPECT_FALSE(plane.controlled);
    // A removed plane is never updated again.
    const double x = plane.x;
    Steps(10);
    EXPECT_EQ(plane.x, x);
}

TEST_F(PlayerDamageTest, FallingPlanesTurnTowardTheirLastRollFrameAsTheyReachTheGround)
{
    struct Case {
        const char* name;
        uint32_t rollImage;
        uint32_t rollImage2;
        float roll;
        double groundRoll; // NAN: the lean limit
        double turnSign;
    };
    const Case cases[] = {
        {"second roll image", 1, 1, 10.0F, 180.0, 1.0},
        {"first roll image only", 1, 0, -10.0F, NAN, -1.0},
        // Without roll frames there is no lean to show: the plane is drawn level and turns the other way.
        {"no roll image", 0, 0, 10.0F, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is reset each case so the roll-image fields of the previous case do not carry
        // over.
        record = BaseRecord();
        record.hasRollImage = c.rollImage;
        record.hasRollImage2 = c.rollImage2;
        Start();
        plane.roll = c.roll;
        // Heads makes a destroyed plane fall; this is seeded after Start, just before the hit.
        NextCoin(true);
        const double start = Now();
        EXPECT_TRUE(plane.DamageAircraft(150.0, 0.0, 0.0, true));
        ASSERT_EQ(plane.mode, PlayerAircraft::kFalling);
        // 64 units per second squared from a height of 32: on the ground after one second.
        RunUntil(start + 0.99);
        EXPECT_EQ(plane.mode, PlayerAircraft::kFalling);
        // Minus the lean limit, because that case begins with a negative lean.
        const double expected = std::isnan(c.groundRoll) ? -plane.maximumRoll : c.groundRoll;
        EXPECT_NEAR(plane.roll, expected, 3.0);
        // The heading is wrapped into the range from -pi to pi so the turn's sign can be compared,
        // as a quarter turn per second of fall.
        const double turned = plane.heading > kPi ? plane.heading - 2.0 * kPi : plane.heading;
        EXPECT_NEAR(turned, c.turnSign * 0.99 * kPi / 4.0, 0.01);
        RunUntil(start + 1.05);
        EXPECT_EQ(plane.mode, PlayerAircraft::kCrashed);
        EXPECT_EQ(plane.height, 0.0F);
    }
}

TEST_F(PlayerDamageTest, AStolenPlaneIsPulledToTheBossAndRemovedSixSecondsAfterRelease)
{
    const double start = Now();
    EXPECT_TRUE(plane.StealAircraft(200.0, 0.0, 2.0));
    // A plane that is already stolen cannot be stolen again.
    EXPECT_FALSE(plane.StealAircraft(0.0, 0.0, 5.0));
    EXPECT_EQ(plane.mode, PlayerAircraft::kStolen);
    EXPECT_EQ(plane.shield, 0.0F);
    RunUntil(start + 1.0);
    EXPECT_GT(plane.x, 20.0);
    EXPECT_NEAR(plane.stealShown, 0.5, 0.01);
    EXPECT_TRUE(plane.stealTrailUsed[1]);
    // The boss lets go only when the HUD is free.
    overlays.hudIdle = false;
    RunUntil(start + 3.0);
    EXPECT_TRUE(plane.stolen);
    EXPECT_EQ(plane.mode, PlayerAircraft::kStolen);
    overlays.hudIdle = true;
    Step();
    EXPECT_FALSE(plane.stolen);
    const double released = Now();
    Step();
    EXPECT_EQ(plane.mode, PlayerAircraft::kLost);
    // The loss time is the release frame plus one 0.01 s step plus 4 s; removal follows about 2 s
    // after it.
    EXPECT_NEAR(plane.lossTime, released + 0.01 + 4.0, 1e-4);
    RunUntil(released + 5.95);
    EXPECT_EQ(plane.mode, PlayerAircraft::kLost);
    RunUntil(released + 6.1);
    EXPECT_EQ(plane.mode, PlayerAircraft::kRemoved);
    // Unlike a destroyed plane, a stolen one drops no goodies.
    EXPECT_FALSE(plane.dropGoodies);
}

} // namespace
