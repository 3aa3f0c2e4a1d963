// The carrier's motion and runs in fixed 0.01 s steps: take-off and landing step tables, the capture test, the
// pilot taking over, steering, the return from the field edge, the escort to the warp point and the warp spin.
#include "CarrierTestWorld.h"

#include "player/CarrierDroneSource.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftCarrierPlane.h"
#include "player/PlayerAircraftList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace carriertest;

namespace {

constexpr double kPi = 3.141592653589793;

// A carrier that holds its heading (no turn rate), optionally moving, at the origin facing +y.
class CarrierRunTest : public testing::Test {
protected:
    void StartHolding(float velocity, double heading = 0.0)
    {
        auto record = CarrierTestWorld::BasicRecord();
        record.velocity = velocity;
        record.yawRate = 0.0f;
        world.Load(record);
        world.Start(1000, 0.0, 0.0, heading);
    }
    // The plane in the carrier's frame at its present heading.
    [[nodiscard]] double LocalX() const
    {
        const Carrier& c = *world.carrier;
        return (world.plane.x - c.x) * std::cos(c.heading) - (world.plane.y - c.y) * std::sin(c.heading);
    }
    [[nodiscard]] double LocalY() const
    {
        const Carrier& c = *world.carrier;
        return (world.plane.x - c.x) * std::sin(c.heading) + (world.plane.y - c.y) * std::cos(c.heading);
    }
    void PlacePlane(double localX, double localY, double heading)
    {
        const Carrier& c = *world.carrier;
        world.plane.x = c.WorldX(localX, localY);
        world.plane.y = c.WorldY(localX, localY);
        world.plane.heading = heading;
    }

    CarrierTestWorld world;
};

// Deck 128, plane cruising at 64 with base height 32: 1 s appearing, a 2 s roll over the rear half of the deck, a
// 1 s climb over the front half to the base height, then the plane is released with invincibility. The carrier
// moves at 20 units/s meanwhile, and the plane with it.
TEST_F(CarrierRunTest, TakeoffRunStepTable)
{
    StartHolding(20.0f);
    ASSERT_TRUE(world.carrier->BeginTakeoffRun());
    EXPECT_TRUE(world.plane.automaticControl);
    EXPECT_TRUE(world.plane.smokeSuppressed);
    EXPECT_DOUBLE_EQ(world.plane.carrierFade, 1.0);
    EXPECT_DOUBLE_EQ(world.plane.height, 2.0);
    EXPECT_NEAR(LocalY(), -64.0, 1e-9);
    struct Row {
        int step;
        uint32_t state;
        double localY;
        double height;
        double fade;
    };
    const Row rows[] = {
        {50, 1, -64.0, 2.0, 0.5},
        {99, 1, -64.0, 2.0, 0.01},
        {100, 2, -64.0, 2.0, 0.0},
        {200, 2, -47.84, 2.0, 0.0},   // a quarter of the way: 64 x (1/2)^2 / 2 plus one step's rounding
        {299, 2, -0.32, 2.0, 0.0},
        {300, 3, 0.32, 2.0, 0.0},     // at full speed mid-deck
        {350, 3, 32.32, 17.0, 0.0},   // climbing at 30 units/s
        {399, 3, 63.68, 31.7, 0.0},
        {400, 0, 64.32, 32.0, 0.0},   // released off the forward end
    };
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step);
        world.Steps(row.step - step);
        step = row.step;
        EXPECT_EQ(world.carrier->runState, row.state);
        EXPECT_NEAR(LocalY(), row.localY, 0.05);
        EXPECT_NEAR(LocalX(), 0.0, 1e-6);
        EXPECT_NEAR(world.plane.height, row.height, 1e-6);
        EXPECT_NEAR(world.plane.carrierFade, row.fade, 1e-6);
        EXPECT_NEAR(world.plane.heading, 0.0, 1e-9);
    }
    EXPECT_FALSE(world.plane.automaticControl);
    EXPECT_FALSE(world.plane.smokeSuppressed);
    EXPECT_EQ(world.plane.invincibilityStarts, 1);
    EXPECT_NEAR(world.carrier->y, 4.0 * 20.0, 1e-6);
}

// Caught from astern at 36 units behind the deck's rear end: the approach at cruise speed takes 0.5625 s, the
// touchdown roll 1 s down to deck height, braking 2 s to a stop at the forward end, 2 s standing, then parked.
// Each timed state ends on the step that reaches its time, after that step's travel.
TEST_F(CarrierRunTest, LandingFromAsternStepTable)
{
    StartHolding(0.0f);
    PlacePlane(0.0, -100.0, 0.0);
    world.Step();
    ASSERT_EQ(world.carrier->runState, Carrier::kApproachFromAstern);
    EXPECT_TRUE(world.plane.automaticControl);
    EXPECT_NEAR(world.carrier->approachTime, 0.5625, 1e-9);
    struct Row {
        int step;
        uint32_t state;
        double localY;
        double height;
    };
    const Row rows[] = {
        {30, 4, -80.8, 32.0},
        {57, 4, -63.52, 32.0},
        {58, 6, -62.88, 32.0},   // one step's travel past the deck end
        {108, 6, -30.88, 17.0},  // descending at 30 units/s
        {157, 6, 0.48, 2.3},
        {158, 8, 1.12, 2.0},
        {258, 8, 48.96, 2.0},
        {357, 8, 64.8, 2.0},
        {358, 10, 64.8, 2.0},
        {557, 10, 64.8, 2.0},
        {558, 11, 64.8, 2.0},
    };
    int step = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step);
        world.Steps(row.step - step);
        step = row.step;
        EXPECT_EQ(world.carrier->runState, row.state);
        EXPECT_NEAR(LocalY(), row.localY, 0.01);
        EXPECT_NEAR(world.plane.height, row.height, 1e-6);
    }
    EXPECT_TRUE(world.plane.smokeSuppressed);
    EXPECT_FALSE(world.carrier->nextTakeoffFromRear);
    // The next take-off starts at the forward end, heading against the carrier.
    world.carrier->runState = Carrier::kNoRun;
    ASSERT_TRUE(world.carrier->BeginTakeoffRun());
    EXPECT_NEAR(LocalY(), 64.0, 1e-9);
    EXPECT_NEAR(world.plane.heading, kPi, 1e-9);
}

// From ahead, flying against the carrier: caught in the forward area, it rolls aft and stops at the rear end.
TEST_F(CarrierRunTest, LandingFromAheadEndsAtTheRearEnd)
{
    StartHolding(0.0f);
    PlacePlane(0.0, 100.0, kPi);
    world.Step();
    ASSERT_EQ(world.carrier->runState, Carrier::kApproachFromAhead);
    const uint32_t expected[] = {Carrier::kTouchdownFromAhead, Carrier::kBrakingFromAhead, Carrier::kStopped,
        Carrier::kSortieOver};
    uint32_t seen = 0;
    for (int step = 0; step < 700 && seen < 4; ++step) {
        world.Step();
        if (world.carrier->runState == expected[seen])
            ++seen;
    }
    EXPECT_EQ(seen, 4u);
    EXPECT_NEAR(LocalY(), -64.8, 0.01);
    EXPECT_NEAR(world.plane.heading, kPi, 1e-6);
    EXPECT_TRUE(world.carrier->nextTakeoffFromRear);
}

// Where the plane is and how it heads decides whether it is caught and which lights show.
TEST_F(CarrierRunTest, CaptureTest)
{
    struct Case {
        const char* name;
        double localX, localY, heading;
        bool planeCarriable;
        uint32_t state;
        bool front, rear;
    };
    const double tolerance = 20.0 * kPi / 180.0;
    const Case cases[] = {
        {"astern, on the carrier's heading", 0, -100, 0.0, true, Carrier::kApproachFromAstern, false, true},
        {"astern, just within the tolerance", 20, -70, tolerance - 0.01, true, Carrier::kApproachFromAstern, false, true},
        {"astern, beyond the tolerance", 0, -100, tolerance + 0.01, true, Carrier::kNoRun, false, true},
        {"astern, beside the area", 40, -100, 0.0, true, Carrier::kNoRun, false, true},
        {"astern, flying against the carrier", 0, -100, kPi, true, Carrier::kNoRun, false, true},
        {"ahead, flying against the carrier", 0, 100, kPi, true, Carrier::kApproachFromAhead, true, false},
        {"ahead, a little off its reverse heading", 0, 100, kPi + 0.3, true, Carrier::kApproachFromAhead, true, false},
        {"ahead, flying the carrier's way", 0, 100, 0.0, true, Carrier::kNoRun, true, false},
        // Within reach of the forward reference point as well: behind the centre, the rear area takes it.
        {"in the rear area within reach of the front", 0, -66, 0.0, true, Carrier::kApproachFromAstern, false, true},
        {"behind the centre short of the rear area", 0, -40, 0.0, true, Carrier::kNoRun, false, true},
        {"far away", 0, -400, 0.0, true, Carrier::kNoRun, false, false},
        {"in a manoeuvre", 0, -100, 0.0, false, Carrier::kNoRun, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarrierTestWorld local;
        auto record = CarrierTestWorld::BasicRecord();
        record.velocity = 0.0f;
        record.yawRate = 0.0f;
        local.Load(record);
        local.Start(1000, 500.0, -300.0, 0.0);
        local.plane.x = local.carrier->WorldX(c.localX, c.localY);
        local.plane.y = local.carrier->WorldY(c.localX, c.localY);
        local.plane.heading = c.heading;
        local.plane.carriable = c.planeCarriable;
        local.Step();
        EXPECT_EQ(local.carrier->runState, c.state);
        EXPECT_EQ(local.carrier->frontLightsShown, c.front);
        EXPECT_EQ(local.carrier->rearLightsShown, c.rear);
    }
}

// Either area takes a plane inside it on the right heading whatever the carrier's heading. The reach round each
// area's reference point is a square on the world's axes: near the deck at any heading, and over much of the rear
// area near a diagonal one (45, 135, ... degrees), a plane astern is within reach of the forward point as well.
TEST_F(CarrierRunTest, EitherAreaTakesThePlaneWhateverTheCarriersHeading)
{
    struct Spot {
        const char* name;
        double localX, localY;
        bool fromAhead;
    };
    const Spot spots[] = {
        {"astern, next to the deck", 0, -66, false},
        {"astern, mid-area", 0, -100, false},
        {"astern, to starboard", 25, -80, false},
        {"astern, to port near the far end", -25, -125, false},
        {"ahead, next to the deck", 0, 66, true},
        {"ahead, mid-area", 0, 100, true},
        {"ahead, to port", -25, 120, true},
    };
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double heading = degrees * kPi / 180.0;
        CarrierTestWorld local;
        auto record = CarrierTestWorld::BasicRecord();
        record.velocity = 0.0f;
        record.yawRate = 0.0f;
        local.Load(record);
        local.Start(1000, 500.0, -300.0, heading);
        for (const Spot& spot : spots) {
            SCOPED_TRACE(testing::Message() << "heading " << degrees << ", " << spot.name);
            local.carrier->runState = Carrier::kNoRun;
            local.plane.automaticControl = false;
            local.plane.x = local.carrier->WorldX(spot.localX, spot.localY);
            local.plane.y = local.carrier->WorldY(spot.localX, spot.localY);
            local.plane.heading = std::fmod(heading + (spot.fromAhead ? kPi + 0.1 : -0.1) + 2.0 * kPi, 2.0 * kPi);
            local.Step();
            EXPECT_EQ(local.carrier->runState, spot.fromAhead ? Carrier::kApproachFromAhead : Carrier::kApproachFromAstern);
            EXPECT_EQ(local.carrier->frontLightsShown, spot.fromAhead);
            EXPECT_EQ(local.carrier->rearLightsShown, !spot.fromAhead);
        }
    }
}

TEST_F(CarrierRunTest, CaptureLightsPerRowFollowTheAreaLength)
{
    const std::pair<float, uint32_t> cases[] = {{1.0f, 3}, {31.0f, 3}, {32.0f, 3}, {48.0f, 4}, {64.0f, 5}, {1.0e9f, 64}};
    for (const auto& [length, lights] : cases) {
        CarrierTestWorld local;
        auto record = CarrierTestWorld::BasicRecord();
        record.captureLength = length;
        local.Load(record);
        local.Start(1000, 0.0, 0.0, 0.0);
        EXPECT_EQ(local.carrier->lightsPerRow, lights) << length;
        EXPECT_NEAR(local.carrier->lightSpacing * (lights - 1), length, length * 1e-6);
    }
}

TEST_F(CarrierRunTest, TheCaptureAreaTurnsWithTheCarrier)
{
    StartHolding(0.0f, kPi / 2.0); // facing +x: astern lies toward -x
    PlacePlane(0.0, -100.0, kPi / 2.0);
    EXPECT_NEAR(world.plane.x, -100.0, 1e-4);
    world.Step();
    EXPECT_EQ(world.carrier->runState, Carrier::kApproachFromAstern);
}

// A pilot command during the approach hands the plane back, and the capture test takes it again while it is still
// inside the area; during a take-off a command changes nothing.
TEST_F(CarrierRunTest, PilotCommandsAbortOnlyTheApproach)
{
    StartHolding(0.0f);
    PlacePlane(0.0, -120.0, 0.0);
    world.Step();
    ASSERT_EQ(world.carrier->runState, Carrier::kApproachFromAstern);
    world.carrier->PlayerAttemptingManeuver();
    EXPECT_EQ(world.carrier->runState, Carrier::kNoRun);
    EXPECT_FALSE(world.plane.automaticControl);
    world.Step();
    EXPECT_EQ(world.carrier->runState, Carrier::kApproachFromAstern);

    world.carrier->runState = Carrier::kNoRun;
    ASSERT_TRUE(world.carrier->BeginTakeoffRun());
    world.Steps(150);
    world.carrier->PlayerAttemptingManeuver();
    EXPECT_EQ(world.carrier->runState, Carrier::kTakeoffRoll);
    EXPECT_TRUE(world.plane.automaticControl);
}

TEST_F(CarrierRunTest, RunsNeedAPlaneThatCanBeCarried)
{
    StartHolding(0.0f);
    world.planePresent = false;
    EXPECT_FALSE(world.carrier->BeginTakeoffRun());
    EXPECT_FALSE(world.carrier->BeginLandingRun(true));
    world.planePresent = true;
    world.plane.carriable = false;
    EXPECT_FALSE(world.carrier->BeginTakeoffRun());
    EXPECT_EQ(world.carrier->runState, Carrier::kNoRun);
    EXPECT_FALSE(world.plane.automaticControl);
}

TEST_F(CarrierRunTest, SteeringTurnsTheShortWayWithinItsRates)
{
    auto record = CarrierTestWorld::BasicRecord();
    world.Load(record);
    world.Start(1000, 0.0, 0.0, 0.1);
    world.carrier->desiredHeading = 6.2;
    world.Step();
    EXPECT_LT(world.carrier->yawSpeed, 0.0f);
    double fastest = 0.0;
    bool crossedZero = false;
    for (int step = 0; step < 300; ++step) {
        const double before = world.carrier->heading;
        world.Step();
        fastest = std::max(fastest, static_cast<double>(std::fabs(world.carrier->yawSpeed)));
        crossedZero = crossedZero || world.carrier->heading > before + kPi;
        EXPECT_GE(world.carrier->heading, 0.0);
        EXPECT_LT(world.carrier->heading, 2.0 * kPi);
    }
    EXPECT_TRUE(crossedZero);
    EXPECT_LE(fastest, 10.0 * kPi / 180.0 + 1e-6);
}

// Leaving the inner flight boundary, the carrier heads for a random point of the field's middle half until it is
// back inside; it never gets farther than 512 beyond the flight boundary.
TEST_F(CarrierRunTest, ReturnsFromTheFieldEdge)
{
    world.SetField(-2000.0, 2000.0, -2000.0, 2000.0);
    auto record = CarrierTestWorld::BasicRecord();
    record.velocity = 150.0f;
    world.Load(record);
    world.Start(1000, 0.0, 900.0, 0.0);
    bool returned = false;
    bool wentBack = false;
    double farthest = 0.0;
    for (int step = 0; step < 6000; ++step) {
        world.Step();
        const Carrier& c = *world.carrier;
        farthest = std::max({farthest, std::fabs(c.x), std::fabs(c.y)});
        if (c.returningFromEdge) {
            returned = true;
            EXPECT_GE(c.returnPointX, -1000.0);
            EXPECT_LT(c.returnPointX, 1000.0);
            EXPECT_GE(c.returnPointY, -1000.0);
            EXPECT_LT(c.returnPointY, 1000.0);
        } else if (returned) {
            wentBack = true;
        }
    }
    EXPECT_TRUE(returned);
    EXPECT_TRUE(wentBack);
    EXPECT_LE(farthest, 1488.0 + 512.0);
}

// Escorted, the carrier turns toward the warp point at no more than its escort rate, speeds up to its escort speed,
// allows no capture until it faces the point, and comes to rest at the point.
TEST_F(CarrierRunTest, EscortToTheWarpPoint)
{
    auto record = CarrierTestWorld::BasicRecord();
    world.Load(record);
    world.Start(1000, 0.0, 0.0, kPi / 2.0);
    EXPECT_NEAR(world.carrier->properties.escortYawRate, 0.3927, 1e-4);
    EXPECT_NEAR(world.carrier->escortYawBrakingAngle, 0.0982, 1e-4);
    world.carrier->escortActive = true;
    world.carrier->escortTargetX = 0.0;
    world.carrier->escortTargetY = 3000.0;
    world.carrier->escortSpeed = world.carrier->speed;
    PlacePlane(0.0, -100.0, kPi / 2.0); // astern, on the carrier's heading
    world.Step();
    EXPECT_FALSE(world.carrier->facingEscortTarget);
    EXPECT_EQ(world.carrier->runState, Carrier::kNoRun);
    double fastestTurn = 0.0;
    double fastest = 0.0;
    for (int step = 0; step < 12000; ++step) {
        world.Step();
        fastestTurn = std::max(fastestTurn, static_cast<double>(std::fabs(world.carrier->yawSpeed)));
        fastest = std::max(fastest, static_cast<double>(world.carrier->escortSpeed));
    }
    EXPECT_LE(fastestTurn, 0.3927 + 1e-4);
    EXPECT_NEAR(fastest, 50.0, 1e-3);
    EXPECT_TRUE(world.carrier->facingEscortTarget);
    EXPECT_NEAR(world.carrier->x, 0.0, world.carrier->sizeRadius);
    EXPECT_NEAR(world.carrier->y, 3000.0, world.carrier->sizeRadius);
    EXPECT_LT(world.carrier->escortSpeed, 5.0f);
}

// Parked with the sortie over, the warp spins carrier and plane together, the spin rising to one turn a second.
TEST_F(CarrierRunTest, WarpSpinTurnsTheParkedPlane)
{
    StartHolding(0.0f);
    PlacePlane(0.0, -100.0, 0.0);
    world.Steps(600);
    ASSERT_EQ(world.carrier->runState, Carrier::kSortieOver);
    const double radius = std::hypot(world.plane.x, world.plane.y);
    world.carrier->warping = true;
    world.Steps(500);
    EXPECT_NEAR(world.carrier->warpSpinRate, 2.0 * kPi, 1e-4);
    EXPECT_NEAR(std::hypot(world.plane.x, world.plane.y), radius, 1e-3);
    EXPECT_NEAR(LocalY(), 64.8, 0.05);
    EXPECT_NEAR(std::remainder(world.plane.heading - world.carrier->heading, 2 * kPi), 0.0, 1e-3);
    EXPECT_FALSE(world.carrier->DamageCarrier(10.0, 0.0, 0.0));
}

} // namespace

namespace {

// The game's own plane: the controlled aircraft of the pool, driven through the carrier's view of its fields.
TEST(CarrierPlayerAircraftTest, TheControlledAircraftTakesOff)
{
    CarrierTestWorld world;
    auto record = CarrierTestWorld::BasicRecord();
    record.velocity = 0.0f;
    record.yawRate = 0.0f;
    world.Load(record);
    world.Start(1000, 100.0, 50.0, 0.0);
    auto aircraft = std::make_unique<PlayerAircraft>();
    aircraft->mode = PlayerAircraft::kFlying;
    aircraft->maneuver = PlayerAircraft::kLoop;
    aircraft->speed = 64.0f;
    aircraft->baseHeight = 32.0f;
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    ASSERT_NE(pool, nullptr);
    PlayerAircraft* saved = pool->controlledAircraft;
    pool->controlledAircraft = aircraft.get();
    PlayerAircraftCarrierPlane::Install();
    EXPECT_FALSE(world.carrier->BeginTakeoffRun()) << "not in the middle of a loop";
    aircraft->maneuver = PlayerAircraft::kStrafing;
    ASSERT_TRUE(world.carrier->BeginTakeoffRun());
    EXPECT_TRUE(aircraft->automaticControl);
    EXPECT_TRUE(aircraft->smokeSuppressed);
    EXPECT_FLOAT_EQ(aircraft->carrierFade, 1.0f);
    EXPECT_FLOAT_EQ(aircraft->height, 2.0f);
    EXPECT_DOUBLE_EQ(aircraft->x, 100.0);
    EXPECT_DOUBLE_EQ(aircraft->y, -14.0);
    world.Steps(400);
    EXPECT_EQ(world.carrier->runState, Carrier::kNoRun);
    EXPECT_FALSE(aircraft->automaticControl);
    EXPECT_FLOAT_EQ(aircraft->height, 32.0f);
    EXPECT_NEAR(aircraft->y, 50.0 + 64.32, 0.01);
    pool->controlledAircraft = saved;
}

} // namespace

namespace {

// The drone player hears the carrier's engines at its position while it is active, and stops with it.
TEST(CarrierDroneSourceTest, TheActiveCarrierHumsWhereItIs)
{
    CarrierTestWorld world;
    auto record = CarrierTestWorld::BasicRecord();
    record.droneSound.used = 1;
    world.Load(record);
    world.Start(1000, 300.0, -40.0, 0.0);
    const CarrierDroneSource source;
    EXPECT_TRUE(source.IsSetUp());
    std::vector<DroneSourceFamily::Object> heard;
    const auto listen = [](void* context, const DroneSourceFamily::Object& object) {
        static_cast<std::vector<DroneSourceFamily::Object>*>(context)->push_back(object);
        return true;
    };
    source.VisitActiveObjects(listen, &heard);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].droneInUse);
    EXPECT_EQ(heard[0].mode, Carrier::kAlive);
    EXPECT_DOUBLE_EQ(heard[0].x, 300.0);
    EXPECT_EQ(heard[0].slot, 0u);
    EXPECT_TRUE(world.carrier->DamageCarrier(1000.0, 300.0, -40.0));
    world.Step();
    heard.clear();
    source.VisitActiveObjects(listen, &heard);
    EXPECT_TRUE(heard.empty());
}

} // namespace
