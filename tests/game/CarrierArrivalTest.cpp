// The carrier escorted to the warp point, as the level's stages see it: it never stands exactly on the point, and
// still arrives.
#include "CarrierTestWorld.h"

#include "game/PlayerFamilies.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace carriertest;

namespace {

// Headings are in radians, so kPi / 2 turns a heading a quarter turn from 0.
constexpr double kPi = 3.14159265358979323846;

// Arrival is a square test rather than a circle: each axis must lie within the tolerance on its
// own, and a carrier with no course set never counts as arrived.
bool Arrived(const LevelStageWorld::CarrierView& view)
{
    return view.courseSet && std::fabs(view.x - view.courseTargetX) <= view.arrivalTolerance
        && std::fabs(view.y - view.courseTargetY) <= view.arrivalTolerance;
}

TEST(CarrierArrival, TheEscortedCarrierSlowsShortOfTheWarpPointAndStillArrives)
{
    CarrierTestWorld world;
    world.Load(CarrierTestWorld::BasicRecord());
    world.Start(1000, 0.0, 0.0, kPi / 2.0);
    Carrier& carrier = *world.carrier;
    carrier.escortActive = true;
    carrier.escortTargetX = 0.0;
    carrier.escortTargetY = 3000.0;
    // The escort moves at the carrier's own speed.
    carrier.escortSpeed = carrier.speed;
    // The plane sits at the carrier-local offset (0, -100), turned into world coordinates with the
    // carrier's own transform, and shares its heading.
    world.plane.x = carrier.WorldX(0.0, -100.0);
    world.plane.y = carrier.WorldY(0.0, -100.0);
    world.plane.heading = kPi / 2.0;

    LevelStageWorld::CarrierView view = ViewOfCarrier(carrier);
    EXPECT_TRUE(view.courseSet);
    EXPECT_FALSE(Arrived(view)) << "it starts 3000 away";
    EXPECT_GT(view.arrivalTolerance, 0.0);
    EXPECT_LE(view.arrivalTolerance, view.radius) << "the carrier covers the point when it arrives";
    int arrivalStep = -1;
    // Stops at the first step that passes the check; after 12000 steps without arriving,
    // arrivalStep stays -1 and the assertion below fails.
    for (int step = 0; step < 12000 && arrivalStep < 0; ++step) {
        world.Step();
        if (Arrived(ViewOfCarrier(carrier)))
            arrivalStep = step;
    }
    ASSERT_GE(arrivalStep, 0) << "still " << std::hypot(carrier.x, carrier.y - 3000.0) << " from the point";
    view = ViewOfCarrier(carrier);
    // A distance above zero shows that arrival came from the tolerance and not from an exact
    // landing on the point.
    EXPECT_GT(std::hypot(view.x - view.courseTargetX, view.y - view.courseTargetY), 0.0)
        << "standing exactly on the point is not needed";
}

} // namespace
