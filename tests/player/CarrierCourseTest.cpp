// The carrier's look-ahead over test maps: where its way is open water, or where the map tells no water at all, it
// sails exactly as its steering always did; on a lake it keeps its hull on the water through its wandering, the
// escort's warp point is drawn where the way to it is water, and a hull put ashore is brought back onto the water.
#include "CarrierTestWorld.h"

#include "foundation/RandomNumber.h"
#include "player/CarrierConnections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

using namespace carriertest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLakeRadius = 2000.0;

// A round lake at the origin, or a map all water, or one with no water marked at all.
bool Lake(double x, double y) { return x * x + y * y < kLakeRadius * kLakeRadius; }
bool AllWater(double, double) { return true; }
bool NoWater(double, double) { return false; }

CarrierPropertiesResource CruisingRecord()
{
    CarrierPropertiesResource record = CarrierTestWorld::BasicRecord();
    record.velocity = 20.0f;
    record.yawRate = 6.0f;
    record.yawAcceleration = 4.0f;
    record.escortVelocity = 60.0f;
    record.escortAcceleration = 20.0f;
    record.escortYawRate = 20.0f;
    record.escortYawAcceleration = 30.0f;
    return record;
}

// The centre and both deck ends on the lake.
bool HullOnLake(const Carrier& ship)
{
    const double s = std::sin(ship.heading);
    const double c = std::cos(ship.heading);
    for (const double along : {0.0, static_cast<double>(ship.frontDeckEnd), static_cast<double>(ship.rearDeckEnd)})
        if (!Lake(ship.x + ship.deckX * c + along * s, ship.y - ship.deckX * s + along * c))
            return false;
    return true;
}

// The carrier's track (a point every ten seconds) and the shared generator's steps, over `seconds` of cruising on
// a field 6000 units across, so that its edges turn it back too.
struct Track {
    std::vector<double> points;
    uint32_t cranks = 0;
    int offLake = 0;
};

Track Cruise(bool (*water)(double, double), int seconds)
{
    CarrierTestWorld world;
    world.SetField(-3000.0, 3000.0, -3000.0, 3000.0);
    world.planePresent = false;
    world.Load(CruisingRecord());
    RandomNumber::Seed(2026);
    world.Start(1000, 0.0, 0.0, kPi / 2.0);
    CarrierConnections::isWater = water;
    Track track;
    const Carrier& ship = *world.carrier;
    for (int step = 0; step < seconds * 100; ++step) {
        world.Step();
        if (step % 1000 == 0) {
            track.points.push_back(ship.x);
            track.points.push_back(ship.y);
        }
        track.offLake += HullOnLake(ship) ? 0 : 1;
    }
    track.cranks = RandomNumber::numberCranks;
    return track;
}

TEST(CarrierCourse, WhereTheWayIsOpenWaterOrTheMapMarksNoWaterTheCarrierSailsAsItsSteeringAlwaysDid)
{
    const Track blind = Cruise(nullptr, 1200);
    ASSERT_GT(blind.cranks, 2u) << "the steering drew new courses and return points";
    const struct {
        const char* name;
        bool (*water)(double, double);
    } maps[] = {{"all water", AllWater}, {"no water", NoWater}};
    for (const auto& map : maps) {
        const Track track = Cruise(map.water, 1200);
        EXPECT_EQ(track.points, blind.points) << map.name;
        EXPECT_EQ(track.cranks, blind.cranks) << map.name << ": the shared generator steps as it always did";
    }
}

TEST(CarrierCourse, OnALakeTheHullStaysOnTheWaterThroughHalfAnHourOfWandering)
{
    EXPECT_GT(Cruise(nullptr, 1800).offLake, 0) << "without the lake known the carrier sails off it";
    EXPECT_EQ(Cruise(Lake, 1800).offLake, 0);
}

TEST(CarrierCourse, TheWarpPointIsDrawnWhereTheEscortToItKeepsToTheWater)
{
    CarrierTestWorld world;
    world.planePresent = false;
    world.Load(CruisingRecord());
    world.Start(1000, 1500.0, 0.0, 0.0);
    Carrier& ship = *world.carrier;
    // Due east of a carrier 1500 units out from the lake's centre, 640 units on, lies the shore and beyond.
    double x = 0.0, y = 0.0, partX = 0.0, partY = 0.0;
    Carrier::WarpPointAt(ship.x, ship.y, 0.0, 640.0, &partX, &partY);
    ASSERT_FALSE(Lake(partX, partY));

    CarrierConnections::isWater = NoWater;
    ship.ChooseWarpPoint(0.0, 640.0, &x, &y);
    EXPECT_EQ(x, partX) << "with no water marked the drawn angle holds";
    EXPECT_EQ(y, partY);

    CarrierConnections::isWater = Lake;
    ship.ChooseWarpPoint(0.0, 640.0, &x, &y);
    EXPECT_NEAR(std::hypot(x - ship.x, y - ship.y), 640.0, 1e-6);
    EXPECT_TRUE(Lake(x, y));
    Carrier::Course course;
    course.kind = Carrier::CourseKind::Escort;
    course.pointX = x;
    course.pointY = y;
    EXPECT_EQ(ship.CourseClearance(course), std::numeric_limits<double>::infinity());

    // The escort sailed there by the frames keeps the hull on the lake.
    ship.escortActive = true;
    ship.escortTargetX = x;
    ship.escortTargetY = y;
    ship.escortSpeed = ship.speed;
    for (int step = 0; step < 6000; ++step) {
        world.Step();
        ASSERT_TRUE(HullOnLake(ship)) << "step " << step << " at " << ship.x << " " << ship.y;
    }
    EXPECT_LT(std::hypot(ship.x - x, ship.y - y), ship.boundingRadius);
}

// A carrier put with its hull across the lake's east shore, its centre on the water and its bow or stern over land,
// on a field wide enough that its edges do not turn it back before it is far inland.
struct Stranding {
    const char* name;
    double heading;
};
constexpr Stranding kStrandings[] = {
    {"bow ashore", kPi / 2.0},
    {"stern ashore", 3.0 * kPi / 2.0},
    {"side ashore, bow out", kPi / 3.0},
};

void StrandOnTheShore(CarrierTestWorld& world, const Stranding& stranding, uint32_t seed)
{
    world.planePresent = false;
    world.Load(CruisingRecord());
    RandomNumber::Seed(seed);
    world.Start(1000, 1960.0, 0.0, stranding.heading);
    CarrierConnections::isWater = Lake;
    ASSERT_FALSE(world.carrier->HullOnWater(world.carrier->x, world.carrier->y, world.carrier->heading))
        << stranding.name;
}

TEST(CarrierCourse, AHullAshoreTakesTheWarpPointThatBringsItWholeOntoWaterSoonest)
{
    for (const Stranding& stranding : kStrandings) {
        CarrierTestWorld world;
        StrandOnTheShore(world, stranding, 2026);
        Carrier& ship = *world.carrier;
        // The other warp points it may draw come from its own generator, in this order.
        uint32_t seed = ship.courseSeed;
        auto measure = [&ship](double angle) {
            Carrier::Course course;
            course.kind = Carrier::CourseKind::Escort;
            Carrier::WarpPointAt(ship.x, ship.y, angle, 640.0, &course.pointX, &course.pointY);
            return ship.CourseClearance(course);
        };
        // Due east, onto the land.
        double best = measure(0.0);
        for (int draw = 0; draw < 24; ++draw) {
            seed = seed * RandomNumber::kMultiplier + 1013904223U;
            best = std::max(best, measure(2.0 * kPi * RandomNumber::FractionOf(seed)));
        }
        ASSERT_LT(best, 0.0) << stranding.name << ": from ashore every course measures the way back to water";
        ASSERT_GT(best, -640.0) << stranding.name << ": some warp point brings the hull onto water within 640 units";

        double x = 0.0, y = 0.0;
        ship.ChooseWarpPoint(0.0, 640.0, &x, &y);
        Carrier::Course chosen;
        chosen.kind = Carrier::CourseKind::Escort;
        chosen.pointX = x;
        chosen.pointY = y;
        EXPECT_EQ(ship.CourseClearance(chosen), best) << stranding.name << ": the soonest afloat of those drawn";
        EXPECT_TRUE(Lake(x, y)) << stranding.name;
    }
}

// Through the frames: the heading drawn when the turn is over and the guard of the course held, over a few of the
// shared generator's seeds, since the blind steering recovers too when its random heading happens to point home.
TEST(CarrierCourse, AHullAshoreIsSailedBackOntoTheWaterAndKeptThere)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        for (const Stranding& stranding : kStrandings) {
            CarrierTestWorld world;
            StrandOnTheShore(world, stranding, seed);
            const Carrier& ship = *world.carrier;
            int firstAfloat = -1;
            int ashoreAfter = 0;
            for (int step = 0; step < 10 * 60 * 100; ++step) {
                world.Step();
                const bool afloat = HullOnLake(ship);
                if (firstAfloat < 0 && afloat)
                    firstAfloat = step;
                else if (firstAfloat >= 0 && !afloat)
                    ++ashoreAfter;
            }
            EXPECT_GE(firstAfloat, 0) << stranding.name << ", seed " << seed;
            EXPECT_LT(firstAfloat, 60 * 100) << stranding.name << ", seed " << seed
                                             << ": afloat within a minute, as long as it takes to turn about";
            EXPECT_EQ(ashoreAfter, 0) << stranding.name << ", seed " << seed << ": and kept on the water";
        }
    }
}

} // namespace
