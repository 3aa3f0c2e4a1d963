// The collision grid, parachutes, clouds, the weather overlay and the distortion rings, without a display.
#include "EffectsTestWorld.h"
#include "LogCapture.h"

#include "effects/CloudList.h"
#include "effects/Collisions.h"
#include "effects/Distortion.h"
#include "effects/DistortionList.h"
#include "effects/Parachute.h"
#include "effects/WeatherEffects.h"
#include "foundation/RandomNumber.h"

#include "audio/SoundEffects.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixture that extends the shared effects world with a collision grid, a cloud list and a weather
// overlay. Each is initialised before every test, and an ASSERT failing in SetUp skips the test
// body.
class SceneryTest : public effectstest::EffectsWorld {
protected:
    void SetUp() override
    {
        EffectsWorld::SetUp();
        ASSERT_TRUE(grid.Initialize());
        ASSERT_TRUE(cloudList.InitializeClouds());
        ASSERT_TRUE(weather.Initialize());
    }
    Collisions grid;
    CloudList cloudList;
    WeatherEffects weather;
};

TEST_F(SceneryTest, TheCollisionFieldAndItsBoundaries)
{
    // For a 10000 by 6000 field, the grid spans the field width plus 1024. The counts fit 128-unit
    // cells rounded up: 11024 / 128 = 86.1 gives 87 columns, and 7024 / 128 = 54.9 gives 55 rows.
    // The flight boundaries are checked at fixed insets from the field edges.
    grid.SetCollisionField(0.0, 10000.0, 0.0, 6000.0);
    EXPECT_EQ(grid.gridMaxX - grid.gridMinX, 11024.0);
    EXPECT_EQ(grid.columnCount, 87u);
    EXPECT_EQ(grid.rowCount, 55u);
    EXPECT_EQ(grid.outerFlightBoundary.minX, 512.0);
    EXPECT_EQ(grid.innerFlightBoundary.maxY, 6000.0 - 1024.0);
    EXPECT_EQ(grid.targetFlightBoundary.minX, -512.0 + 2500.0);
    EXPECT_EQ(grid.targetFlightBoundary.minY, -512.0 + 2048.0);

    // A 20000-unit-wide field gives a grid of only 16384 (128 columns), so the grid width is
    // capped. A height of 1500 leaves no room for the inner inset, so the inner and target
    // boundaries meet at the field centre.
    grid.SetCollisionField(0.0, 20000.0, 0.0, 1500.0);
    EXPECT_EQ(grid.gridMaxX - grid.gridMinX, 16384.0);
    EXPECT_EQ(grid.columnCount, 128u);
    EXPECT_EQ(grid.innerFlightBoundary.minY, grid.fieldCentreY) << "a small field collapses to its centre";
    EXPECT_EQ(grid.targetFlightBoundary.maxY, grid.fieldCentreY);

    // A square across the folding point is not registered; the 5001st entry of a frame is dropped.
    grid.SetCollisionField(0.0, 10000.0, 0.0, 10000.0);
    // Clearing first puts entryCount at zero, so the following counts measure only this test's
    // additions.
    grid.ClearCollisionField();
    // A unit at the grid's own minimum corner with size 300 straddles the folding point and is
    // expected to add no entry.
    grid.AddLargeUnit(grid.gridMinX, grid.gridMinY, 300.0, 1, Collisions::kEnemyAircraft);
    EXPECT_EQ(grid.entryCount, 0u);
    grid.AddLargeUnit(5000.0, 5000.0, 100.0, 7, Collisions::kParachute);
    EXPECT_EQ(grid.entryCount, 4u) << "a square over a cell corner covers four cells";
    // The cell under the unit's centre must start its list with the entry just added, carrying the
    // given index and type flags.
    const Collisions::CollisionCell& cell = grid.Cell(grid.ColumnOf(5000.0), grid.RowOf(5000.0));
    ASSERT_NE(cell.first, nullptr);
    EXPECT_EQ(cell.first->objectIndex, 7u);
    EXPECT_EQ(cell.first->typeFlags, Collisions::kParachute);
    // 6000 tiny units over 90 x positions ask for more entries than the capacity. The count stops
    // at kEntryCapacity instead of growing past it.
    for (int unit = 0; unit < 6000; ++unit)
        grid.AddLargeUnit(100.0 * (unit % 90), 2000.0, 1.0, 0, Collisions::kGoody);
    EXPECT_EQ(grid.entryCount, Collisions::kEntryCapacity);
    grid.ClearCollisionField();
    // After a clear, the capped counter is reset and a single unit registers exactly one entry
    // again.
    grid.AddLargeUnit(3000.0, 3000.0, 1.0, 2, Collisions::kGoody);
    EXPECT_EQ(grid.entryCount, 1u);

    double speed = 0.0;
    double turn = 0.0;
    // At the right field edge with heading pi/2 (moving outward), speed is scaled to 0 and the
    // turn factor doubled. With heading -pi/2 (moving inward), both stay at 1.
    grid.GetEdgeMovementParameters(grid.fieldMaxX, grid.fieldCentreY, kPi / 2.0, &speed, &turn);
    EXPECT_NEAR(speed, 0.0, 1e-9) << "on the edge heading away";
    EXPECT_EQ(turn, 2.0);
    grid.GetEdgeMovementParameters(grid.fieldMaxX, grid.fieldCentreY, -kPi / 2.0, &speed, &turn);
    EXPECT_NEAR(speed, 1.0, 1e-9);
    EXPECT_NEAR(turn, 1.0, 1e-9);
}

// A unit placed past the grid maximum folds into a column index at or beyond columnCount.
// ClearCollisionField must also empty that cell, not just the counted columns.
TEST_F(SceneryTest, ClearingEmptiesTheCellAUnitBeyondTheGridFoldedInto)
{
    grid.SetCollisionField(0.0, 10000.0, 0.0, 6000.0);
    const double beyondX = grid.gridMaxX + 500.0;
    const double y = 3000.0;
    // Guards the premise: if the column did not fold past the counted range, the rest of the test
    // would check nothing new.
    ASSERT_GE(grid.ColumnOf(beyondX), grid.columnCount) << "folded past the counted columns";
    grid.ClearCollisionField();
    grid.AddLargeUnit(beyondX, y, 1.0, 1, Collisions::kEnemyAircraft);
    // The second clear must leave the folded cell with no list head and a zero count.
    grid.ClearCollisionField();
    const Collisions::CollisionCell& beyond = grid.Cell(grid.ColumnOf(beyondX), grid.RowOf(y));
    EXPECT_EQ(beyond.first, nullptr);
    EXPECT_EQ(beyond.count, 0u);

    // The next step reuses the entries: each cell's list holds its own entry and ends there.
    grid.AddLargeUnit(3000.0, y, 1.0, 2, Collisions::kGoody);
    grid.AddLargeUnit(beyondX, y, 1.0, 3, Collisions::kEnemyAircraft);
    const Collisions::CollisionCell& inside = grid.Cell(grid.ColumnOf(3000.0), grid.RowOf(y));
    ASSERT_NE(inside.first, nullptr);
    EXPECT_EQ(inside.first->objectIndex, 2u);
    // A next pointer surviving from the previous step would chain this cell into another cell's
    // list.
    EXPECT_EQ(inside.first->next, nullptr) << "no link left over from the last step";
    ASSERT_NE(beyond.first, nullptr);
    EXPECT_EQ(beyond.first->objectIndex, 3u);
    EXPECT_EQ(beyond.first->next, nullptr);
}

TEST_F(SceneryTest, AParachuteRisesSinksDriftsAndLands)
{
    // The global sound pointer is saved here and put back at the end, so later tests see the
    // original.
    SoundEffects* savedSounds = SoundEffects::soundEffects;
    SoundEffects::soundEffects = reinterpret_cast<SoundEffects*>(&grid); // present; a parachute never uses it
    grid.SetCollisionField(-10000.0, 10000.0, -10000.0, 10000.0);
    // Per-case expectations: whether the parachute registers in the grid, its starting climb rate,
    // its peak rise above the start height of 100, and the time until it first sinks.
    struct ClimbCase {
        bool collides;
        double climbRate, rise, sinkTime;
    };
    // The colliding and non-colliding cases are expected to start with different climb rates and
    // so reach different heights.
    for (const ClimbCase& test : {ClimbCase {false, 49.67, 25.7, 1.37}, ClimbCase {true, 73.88, 56.9, 1.87}}) {
        SCOPED_TRACE(test.collides);
        Parachute parachute;
        ASSERT_TRUE(parachute.Initialize());
        parachute.collisionIndex = 3;
        parachute.StartParachute(sprites.GetSpriteFromResourceID(kSheet), false, 0, 0, false, 0, 0, 0.0, 0.0, 100.0,
            test.collides, 20.0);
        ASSERT_TRUE(parachute.active);
        // Drift has magnitude 250 and points toward smaller x and y. The 0.5 slack absorbs the
        // table sines.
        EXPECT_NEAR(std::hypot(parachute.driftX, parachute.driftY), 250.0, 0.5);
        EXPECT_LE(parachute.driftX, 0.5) << "toward smaller x (table sines near pi are a hair off)";
        EXPECT_LE(parachute.driftY, 0.5);
        EXPECT_NEAR(parachute.climbRate, test.climbRate, 0.05);
        double top = parachute.height;
        double sinking = -1.0;
        grid.ClearCollisionField();
        // Runs up to 300 fixed steps, stopping early if the parachute lands. Each step advances
        // game time before the update, as the parachute reads time from the global timer.
        for (int frame = 1; frame <= 300 && parachute.active; ++frame) {
            VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
            parachute.Update();
            top = std::max(top, parachute.height);
            // Records only the first step at which the climb rate has fallen to the sink rate.
            if (sinking < 0.0 && parachute.climbRate <= Parachute::kSinkRate)
                sinking = frame * VideoTimer::kFixedStep;
        }
        // Peak height minus the start height of 100 must match the case's rise to within 0.6.
        EXPECT_NEAR(top - 100.0, test.rise, 0.6);
        EXPECT_NEAR(sinking, test.sinkTime, 0.02);
        EXPECT_EQ(grid.entryCount > 0, test.collides) << "only a rogue's parachute registers";
        // A push of (-100, 0) is expected to set a push strength of 100, its length.
        parachute.InitiateExtraPush(-100.0, 0.0);
        EXPECT_EQ(parachute.pushStrength, 100.0f);
    }
    Parachute low;
    ASSERT_TRUE(low.Initialize());
    // Starts at height -500. The particle record is loaded after the start but before the update,
    // and the landing cluster draws five particles from it.
    low.StartParachute(sprites.GetSpriteFromResourceID(kSheet), false, 0, 0, true, 0, 5, 0.0, 0.0, -500.0, false, 0.0);
    auto record = effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.imageResourceID = kSheet;
    Load(particles, std::vector {std::pair {1000u, record}}, MFile::kLittleEndian);
    low.Update();
    EXPECT_FALSE(low.active) << "started far below the ground: lands on its first update";
    EXPECT_EQ(particleList.ActiveCount(), 5u) << "with its landing cluster";
    SoundEffects::soundEffects = savedSounds;
}

TEST_F(SceneryTest, CloudsDriftTurnBackAtTheEdgeAndFillThePoolToItsLimit)
{
    // Captures log output so the failure messages below can be checked.
    LogCapture log;
    grid.SetCollisionField(0.0, 4096.0, 0.0, 4096.0);
    auto cloud = effectstest::DefaultRecord<CloudPropertiesResource>();
    cloud.imageID = kSheet;
    // Equal minimum and maximum speeds make the drift speed exactly 100.
    cloud.minimumSpeed = cloud.maximumSpeed = 100.0f;
    Load(clouds, std::vector {std::pair {1000u, cloud}}, MFile::kBigEndian);
    Cloud* drifting = nullptr;
    // Starts just past the outer boundary's right edge, so the first update must react to the
    // edge.
    ASSERT_TRUE(cloudList.StartCloud(0, grid.outerFlightBoundary.maxX + 10.0, 2000.0, &drifting));
    drifting->heading = drifting->targetHeading = static_cast<float>(kPi / 2.0);
    const float before = drifting->heading;
    cloudList.UpdateClouds();
    // Turning back reflects the heading: 2 pi - pi/2 = 3 pi/2.
    EXPECT_NEAR(drifting->heading, 2.0 * kPi - before, 1e-5) << "moving right past the edge turns back";
    const float x = drifting->x;
    cloudList.UpdateClouds();
    EXPECT_LT(drifting->x, x);

    // Two requests of 60 clouds each (120 in all) exceed the list capacity. The list fills up and
    // each further start fails with a logged message.
    const uint32_t indexes[] = {0, 0};
    const uint32_t counts[] = {60, 60};
    cloudList.StartLevelClouds(indexes, counts, 2);
    EXPECT_EQ(cloudList.ActiveCount(), CloudList::kCapacity);
    EXPECT_TRUE(log.Contains("A new cloud could not be started."));
    // Every level cloud must be placed at least 512 units inside the field edges.
    for (auto* node = cloudList.Head(); node != nullptr; node = node->Next()) {
        EXPECT_GE(node->element.x, 512.0f);
        EXPECT_LE(node->element.x, 4096.0f - 512.0f);
    }
    // Only one cloud record is loaded, so index 7 finds no resource and the start fails without
    // touching the out-pointer.
    EXPECT_FALSE(cloudList.StartCloud(7, 0.0, 0.0, nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

TEST_F(SceneryTest, TheWeatherQuadAndItsGusts)
{
    LogCapture log;
    // The coloured sheet cannot be used as the weather sprite. The call fails and logs the sprite
    // ID.
    EXPECT_FALSE(weather.SetUpWeatherEffect(kColoredSheet, 3, true, 0.8, 0.5, 2.0, 1.0, 10.0, 608.0, 600.0));
    EXPECT_TRUE(log.Contains("Could not access weather sprite with ID 5004."));
    EXPECT_FALSE(weather.setUp) << "a failed set-up keeps the overlay off";
    ASSERT_TRUE(weather.SetUpWeatherEffect(kSheet, 40, true, 0.8, 0.5, 2.0, 1.0, 10.0, 608.0, 600.0) == false)
        << "a count above 16 asks for sheets that are not there";
    // The arguments that follow are frame count 4, maximum alpha 0.8, alpha factor 0.5, gust
    // interval 2, spread 1, rate 10 and a 608 by 600 screen. The tests below check against these
    // values.
    ASSERT_TRUE(weather.SetUpWeatherEffect(kSheet, 4, true, 0.8, 0.5, 2.0, 1.0, 10.0, 608.0, 600.0));
    weather.StartWeatherEffects();

    // With the camera centred and zoom 1, the quad covers exactly the 608 by 600 screen.
    const WeatherEffects::Quad plain = weather.QuadFor(304.0, 300.0, 304.0, 300.0, 1.0);
    EXPECT_EQ(plain.left, 0.0);
    EXPECT_EQ(plain.right, 608.0);
    EXPECT_EQ(plain.top, 600.0);
    // At zoom 0.5 the quad doubles around the centre: 304 - 608 = -304 and 304 + 608 = 912 = 1.5 ×
    // 608.
    const WeatherEffects::Quad zoomed = weather.QuadFor(304.0, 300.0, 304.0, 300.0, 0.5);
    EXPECT_EQ(zoomed.left, -304.0);
    EXPECT_EQ(zoomed.right, 1.5 * 608.0);
    // A 30-unit offset between the two centres is expected to give left -30 and right 638.
    const WeatherEffects::Quad aside = weather.QuadFor(304.0, 300.0, 334.0, 300.0, 1.0);
    EXPECT_EQ(aside.left, -30.0);
    EXPECT_EQ(aside.right, 638.0);

    std::vector<uint32_t> frames;
    for (int frame = 0; frame < 600; ++frame) {
        VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
        weather.Update();
        // Samples the animation frame every 10 updates, five times.
        if (frame % 10 == 4 && frames.size() < 5)
            frames.push_back(weather.currentFrame);
        for (int corner = 0; corner < 4; ++corner) {
            // Each corner's gust lasts between 1.5 and 2.5, which is the interval 2 give or take
            // half the spread.
            const double length = weather.gustEnd[corner] - weather.gustStart[corner];
            EXPECT_GT(length, 1.5);
            EXPECT_LE(length, 2.5);
            // The alpha bounds are checked only after the first 300 updates. They are 0.8 × 0.5 =
            // 0.4 to 0.8.
            if (frame > 300) {
                EXPECT_GE(weather.cornerAlpha[corner], 0.4 - 1e-9);
                EXPECT_LE(weather.cornerAlpha[corner], 0.8 + 1e-9);
            }
        }
    }
    EXPECT_EQ(frames, (std::vector<uint32_t> {0, 1, 2, 3, 0})) << "four frames at 10 per second";
    // A gust interval of 0 and a rate of 1000 on a one-frame sheet: the corner alpha must stay at
    // the 0.7 maximum and the frame index at 0.
    ASSERT_TRUE(weather.SetUpWeatherEffect(kSheet, 1, true, 0.7, 0.5, 0.0, 1.0, 1000.0, 608.0, 600.0));
    weather.StartWeatherEffects();
    weather.Update();
    EXPECT_EQ(weather.cornerAlpha[2], 0.7) << "an interval of 0 turns gusts off";
    EXPECT_EQ(weather.currentFrame, 0u) << "a rate past the frame count stays within the frames";
}

TEST_F(SceneryTest, DistortionRingsAtHalfTheirLife)
{
    Distortion wave;
    // Type 0 with four rings at progress 0.5. Each expected ring radius is its table entry times
    // 0.75, for example 0.333 × 0.75 = 0.24975.
    wave.type = 0;
    wave.ringCount = 4;
    const double table[] = {0, 0.333, 0.667, 1.0};
    for (int ring = 0; ring < 4; ++ring)
        wave.ringTable[ring] = table[ring];
    wave.progress = 0.5;
    wave.ComputeRings();
    EXPECT_NEAR(wave.ringRadius[1], 0.24975, 1e-12);
    EXPECT_NEAR(wave.ringRadius[2], 0.50025, 1e-12);
    EXPECT_NEAR(wave.ringRadius[3], 0.75, 1e-12);
    EXPECT_NEAR(wave.textureRadius[1], 0.11236875, 1e-12);
    EXPECT_NEAR(wave.textureRadius[2], 0.243871875, 1e-12);
}

} // namespace
