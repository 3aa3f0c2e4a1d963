// Goodies in play: fade-in, drift, wander and edges, the push to the carrier, hits and collection.
#include "PickupTestWorld.h"

#include "player/PickupConnections.h"
#include "player/PickupDrones.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pickuptest;

namespace {

// Goody headings are in radians. The tests build turns and flash phases from this constant.
constexpr double kPi = 3.141592653589793;

// A goody record that neither drifts nor turns unless the test says so.
GoodyPropertiesResource Still()
{
    auto record = DefaultRecord<GoodyPropertiesResource>();
    // 21000 is the 20 by 20 sprite that Load adds, so records made from this helper find their
    // image.
    record.imageID = 21000;
    record.speedMinimum = record.speedMaximum = 0.0f;
    return record;
}

// Records must be added before Load, because Load adds the sprite and then processes the records.
// The tests' numbers show that a step is a hundredth of a second: 100 steps at 50 units per second
// move a goody 50 units.
class GoodyTest : public testing::Test {
protected:
    void Add(uint32_t id, const GoodyPropertiesResource& record) { ASSERT_TRUE(AddRecord(world.goodies, id, record)); }
    void Load()
    {
        world.AddSprite(21000, 20, 20);
        world.Load();
    }
    PickupTestWorld world;
};

TEST_F(GoodyTest, FadesInOverTwoSecondsShakingLessAndLess)
{
    Add(1000, Still());
    Load();
    Goody* goody = world.StartGoody(1000, 2000, 2000);
    ASSERT_NE(goody, nullptr);
    EXPECT_FALSE(goody->fadedIn);
    // After 10 steps (0.1 s of the two-second fade-in) the fraction has fallen from 1 to 0.95.
    world.Steps(10);
    const double early = std::fabs(goody->sprite.x - 2000.0) + std::fabs(goody->sprite.y - 2000.0);
    EXPECT_NEAR(goody->fadeInFraction, 0.95, 1e-3);
    // The shake is at most 16 units per axis, scaled by the fraction, so the sum over both axes is
    // at most 2 × 16 × 0.95 = 30.4.
    EXPECT_LE(early, 2 * 16 * 0.95 + 1e-3);
    // After 190 steps the fraction is 0.05, so the shake on x is at most 0.8 units.
    world.Steps(180);
    EXPECT_FALSE(goody->fadedIn);
    EXPECT_LE(std::fabs(goody->sprite.x - 2000.0), 16 * 0.05 + 1e-3) << "the shake dies down";
    // Once 201 steps have passed, the fade-in ends and the sprite sits exactly on the drop point.
    world.Steps(11);
    EXPECT_TRUE(goody->fadedIn);
    EXPECT_EQ(goody->sprite.x, 2000.0);
    EXPECT_EQ(goody->x, 2000.0f) << "a still goody stays where it was dropped";
}

TEST_F(GoodyTest, DriftsAwayFromThePlaneWhenDroppedByAnEnemy)
{
    auto record = Still();
    record.speedMinimum = record.speedMaximum = 50.0f;
    Add(1000, record);
    Load();
    PickupTestWorld::planeX = 2000;
    PickupTestWorld::planeY = 2500; // straight ahead of heading 0
    // The drift heading is random, so the check repeats 20 times. Every heading must lie within 45
    // degrees of pi, the opposite of heading 0, which points at the plane.
    for (int i = 0; i < 20; ++i) {
        Goody* goody = world.StartGoody(1000, 2000, 2000, true);
        ASSERT_NE(goody, nullptr);
        EXPECT_GE(goody->heading, kPi - kPi / 4 - 1e-6);
        EXPECT_LE(goody->heading, kPi + kPi / 4 + 1e-6);
    }
    // Any of the 20 goodies will do here, since all of them drift at the same speed.
    Goody* goody = world.goodyList.GetFirstActiveObject();
    const double heading = goody->heading;
    world.Steps(100);
    // x follows the sine and y the cosine of the heading, so heading 0 is +y. 100 steps at 50
    // units per second move the goody 50 units.
    EXPECT_NEAR(goody->x, 2000 + std::sin(heading) * 50, 0.5);
    EXPECT_NEAR(goody->y, 2000 + std::cos(heading) * 50, 0.5);
}

TEST_F(GoodyTest, WandersByRandomTurnsAndBouncesOffTheMovementBounds)
{
    auto wanderer = Still();
    wanderer.wanders = 1;
    wanderer.turnAngleMinimum = wanderer.turnAngleMaximum = 30.0f;
    wanderer.turnRateMinimum = wanderer.turnRateMaximum = 60.0f;
    wanderer.turnIntervalMinimum = wanderer.turnIntervalMaximum = 1.0f;
    Add(1000, wanderer);
    auto drifter = Still();
    drifter.speedMinimum = drifter.speedMaximum = 100.0f;
    Add(1001, drifter);
    Load();

    Goody* turning = world.StartGoody(1000, 2000, 2000);
    const float start = turning->heading;
    world.Step();
    // Right after one step, the target heading is already 30 degrees (about 0.5236 rad) away, on
    // either side.
    EXPECT_NEAR(std::fabs(turning->targetHeading - start), 30.0 * kPi / 180.0, 1e-4) << "a first turn at once";
    world.Steps(50);
    // The heading must equal the target exactly, so the turn stops at the target rather than
    // overshooting.
    EXPECT_EQ(turning->heading, turning->targetHeading) << "30 degrees at 60 per second take half a second";
    const float reached = turning->heading;
    // The turn ended about 51 steps in, so 90 more steps are still inside the one-second pause.
    world.Steps(90);
    EXPECT_EQ(turning->heading, reached) << "then a pause of one second";
    // After another 20 steps the pause has passed and a new random turn has begun.
    world.Steps(20);
    EXPECT_NE(turning->heading, reached);

    // Past the right bound (4096 - 512) while moving right: mirrored; one already turning back is left alone.
    Goody* out = world.StartGoody(1001, 3590, 2000);
    // Heading pi/2 moves the goody along +x, which is toward the right bound it has already
    // crossed.
    out->heading = out->targetHeading = static_cast<float>(kPi / 2);
    world.Steps(10);
    // The heading is mirrored to 2pi − pi/2 = 3pi/2, which points along −x.
    EXPECT_NEAR(out->heading, 2 * kPi - kPi / 2, 1e-5);
    const float back = out->heading;
    world.Steps(3);
    EXPECT_EQ(out->heading, back);
    // At 100 units per second, 10 steps move the goody at most 10 units, so it never got far past
    // its start.
    EXPECT_LT(out->x, 3590.0f + 10.0f);
}

TEST_F(GoodyTest, APushedGoodyHomesOnTheCarrierAndIsCollectedThere)
{
    auto record = Still();
    record.pushable = 1;
    record.pushFactor = 2.0f;
    record.returnAttractionRadius = 256.0f;
    record.returnArrivalRadius = 32.0f;
    Add(1000, record);
    Load();
    // The vector is static so that the capture-free lambda can reach it. It is cleared because it
    // outlives the test.
    static std::vector<std::pair<bool, double>> pickups;
    pickups.clear();
    PickupConnections::pickUpGoody = [](bool byPlayer, Goody*, double x, double) { pickups.push_back({byPlayer, x}); };
    PickupTestWorld::carrierX = 2000;
    PickupTestWorld::carrierY = 2500;
    Goody* goody = world.StartGoody(1000, 2000, 2000);
    // 201 steps finish the fade-in before any touch.
    world.Steps(201);

    // From behind (the goody is not ahead of the plane): no push, but the notice and one counted attempt.
    goody->BounceGoody(2000, 2100, 0.0, 300.0);
    EXPECT_FALSE(goody->pushed);
    ASSERT_EQ(PickupTestWorld::messages.size(), 1u);
    EXPECT_EQ(PickupTestWorld::messages[0].text, "Push goody back to the carrier !");
    EXPECT_EQ(goody->pushCount, 1u);
    // This touch comes from behind at y 1900 while the plane moves along +y, but it falls within
    // 0.1 s of the first touch.
    goody->BounceGoody(2000, 1900, 0.0, 300.0);
    EXPECT_EQ(goody->pushCount, 1u) << "a second touch within 0.1 s does nothing";
    // 11 steps (0.11 s) take the next touch past the 0.1 s guard.
    world.Steps(11);
    goody->BounceGoody(2000, 1900, 0.0, 300.0);
    ASSERT_TRUE(goody->pushed);
    // The push speed is the plane's speed times the push factor: 300 × 2 = 600.
    EXPECT_NEAR(goody->pushSpeed, 600.0, 1e-3);
    EXPECT_NEAR(goody->pushDeceleration, 300.0, 1e-3);

    PickupTestWorld::carrierActive = false;
    world.Steps(60);
    EXPECT_FALSE(goody->returning) << "no pull while the carrier is away";
    PickupTestWorld::carrierActive = true;
    world.Steps(1);
    ASSERT_TRUE(goody->returning);
    int frames = 0;
    // The loop is capped at 300 frames, so a goody that never arrives fails the test instead of
    // hanging it. CollectArrivedGoodies runs every step, and that is what calls pickUpGoody.
    while (!goody->HasArrived() && frames++ < 300) {
        world.Step();
        world.goodyList.CollectArrivedGoodies();
    }
    ASSERT_TRUE(pickups.size() == 1 && !pickups[0].first) << "collected once, by the carrier";
    EXPECT_EQ(pickups[0].second, 2000.0) << "at the carrier's position";
    int trail = 0;
    for (bool used : goody->trailUsed)
        trail += used ? 1 : 0;
    EXPECT_EQ(trail, 5);

    // The notice comes back after 25 pushes.
    Goody* other = world.StartGoody(1000, 1000, 1000);
    PickupTestWorld::messages.clear();
    // Each touch comes 11 steps after the last, so none is cut by the 0.1 s guard. 27 touches show
    // the notice twice: once at the start and again after 25 pushes.
    for (int push = 0; push < 27; ++push) {
        world.Steps(11);
        other->BounceGoody(1000, 900, 0.0, 10.0);
    }
    EXPECT_EQ(PickupTestWorld::messages.size(), 2u);
}

TEST_F(GoodyTest, AShotGoodyFlashesFasterAsItsHitsRunOutAndIsDestroyedByTheLast)
{
    auto record = Still();
    record.shootable = 1;
    // With a hit count of 2, two hits leave the goody alive and the third destroys it.
    record.hitCount = 2;
    record.fadeTime = 0.5f;
    Add(1000, record);
    auto once = record;
    once.hitCount = 0;
    Add(1001, once);
    Load();
    Goody* goody = world.StartGoody(1000, 2000, 2000);
    world.Steps(201);
    struct Hit {
        bool destroys;
        double flashesPerSecond;
    };
    // The flash phase restarts at each hit. After 10 steps (0.1 s) it is 0.1 × rate × 2pi: about
    // 1.257 at 2 flashes per second and 2.513 at 4.
    for (const Hit hit : {Hit {false, 2.0}, Hit {false, 4.0}}) {
        EXPECT_EQ(goody->DamageGoody(2000, 2000, false), hit.destroys);
        world.Steps(10);
        EXPECT_NEAR(goody->flashPhase, 0.1 * hit.flashesPerSecond * 2 * kPi, 1e-3);
    }
    ASSERT_GE(PickupTestWorld::messages.size(), 1u);
    EXPECT_EQ(PickupTestWorld::messages[0].text, "Don't fire at the goodies !");
    EXPECT_TRUE(goody->DamageGoody(2000, 2000, false));
    // A destroying hit starts the fade. A fade time of 0.5 s is 50 steps, so 52 steps take the
    // goody past its end.
    EXPECT_EQ(goody->state, Goody::kFading);
    EXPECT_TRUE(goody->destroyed);
    world.Steps(52);
    EXPECT_FALSE(goody->active);

    Goody* fragile = world.StartGoody(1001, 1000, 1000);
    world.Steps(201);
    EXPECT_TRUE(fragile->DamageGoody(1000, 1000, true)) << "hit count 0: the first hit destroys it";
}

TEST_F(GoodyTest, AQuietHitShowsNothingButDelaysTheNextMessage)
{
    auto record = Still();
    record.hitCount = 5;
    record.secondaryDamageSoundUsed = 1;
    Add(1000, record);
    Load();
    Goody* goody = world.StartGoody(1000, 2000, 2000);
    world.Steps(201);
    // A hit with the last argument true shows nothing, but still moves the next message one second
    // ahead.
    EXPECT_FALSE(goody->DamageGoody(2000, 2000, true));
    EXPECT_TRUE(PickupTestWorld::messages.empty());
    EXPECT_TRUE(PickupTestWorld::voices.empty());
    EXPECT_NEAR(goody->nextMessageTime, world.Now() + 1.0, 1e-3);
    // After 50 steps (0.5 s) the next message is still blocked.
    world.Steps(50);
    (void)goody->DamageGoody(2000, 2000, false);
    EXPECT_TRUE(PickupTestWorld::messages.empty()) << "still within the second";
    // 51 more steps make 1.01 s, past the block, so this ordinary hit shows the warning.
    world.Steps(51);
    (void)goody->DamageGoody(2000, 2000, false);
    EXPECT_EQ(PickupTestWorld::messages.size(), 1u);
    EXPECT_EQ(PickupTestWorld::voices.size(), 1u) << "the pilot's voice with the warning";
}

TEST_F(GoodyTest, CollectionRemovesOrFadesAsTheRecordSays)
{
    auto vanishing = Still();
    // A message of only spaces counts as blank, so the default text is shown.
    snprintf(vanishing.collectedMessage, sizeof(vanishing.collectedMessage), "   ");
    Add(1000, vanishing);
    auto fading = Still();
    fading.fadesOut = 1;
    fading.fadeTime = 0.5f;
    fading.speedMinimum = fading.speedMaximum = 40.0f;
    // The spaces around the text are trimmed when it is shown.
    snprintf(fading.collectedMessage, sizeof(fading.collectedMessage), "  Shields up  ");
    Add(1001, fading);
    Load();
    Goody* gone = world.StartGoody(1000, 1500, 1500);
    Goody* fades = world.StartGoody(1001, 2500, 2500);
    world.Steps(201);
    gone->GoodyCollected();
    fades->GoodyCollected();
    ASSERT_EQ(PickupTestWorld::messages.size(), 2u);
    EXPECT_EQ(PickupTestWorld::messages[0].text, "Goody collected !") << "a blank message shows the default";
    EXPECT_EQ(PickupTestWorld::messages[1].text, "Shields up");
    // One step is enough to remove the goody that does not fade. The other one enters kFading.
    world.Step();
    EXPECT_FALSE(gone->active) << "gone the next frame";
    EXPECT_EQ(fades->state, Goody::kFading);
    const float x = fades->x;
    world.Steps(25);
    EXPECT_NEAR(fades->fadeFraction, 0.52, 0.01);
    EXPECT_NE(fades->x, x) << "it keeps drifting while it fades";
    // 51 steps in all since the fade began are more than its 0.5 s, so the fading goody is gone
    // too.
    world.Steps(26);
    EXPECT_FALSE(fades->active);
    EXPECT_EQ(world.goodyList.ActiveCount(), 0u);
}

} // namespace

namespace {

// The drone player finds each goody with a looping sound by its slot, with its state.
TEST_F(GoodyTest, TheDronePlayerSeesGoodiesWithALoopingSound)
{
    auto humming = Still();
    humming.loopingSoundUsed = 1;
    Add(1000, humming);
    // The second goody has no looping sound. It is still visited, but it does not count as
    // humming.
    Add(1001, Still());
    Load();
    Goody* loud = world.StartGoody(1000, 1500, 1600);
    (void)world.StartGoody(1001, 100, 100);
    struct Seen {
        int count = 0;
        int humming = 0;
        uint32_t slot = 0;
    } seen;
    GoodyDrones drones;
    ASSERT_TRUE(drones.IsSetUp());
    // The visitor lambda has no capture, so the counters reach it through the context pointer.
    drones.VisitActiveObjects(
        [](void* context, const DroneSourceFamily::Object& object) {
            auto* s = static_cast<Seen*>(context);
            ++s->count;
            if (object.droneInUse) {
                ++s->humming;
                s->slot = object.slot;
            }
            return true;
        },
        &seen);
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.humming, 1);
    EXPECT_EQ(seen.slot, loud->slotIndex);
    DroneSourceFamily::Object object;
    // Looking up the looping goody by its slotIndex gives back the position it was started at.
    ASSERT_TRUE(drones.GetObjectInSlot(loud->slotIndex, &object));
    EXPECT_EQ(object.x, 1500.0);
    EXPECT_EQ(object.mode, 1u);
}

} // namespace
