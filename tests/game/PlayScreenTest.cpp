// The families' registry, and the two ways back into a level: after the pause and after the mid-level hangar.
#include "game/FrameDraw.h"
#include "game/GameLoop.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayScreen.h"

#include "foundation/VideoTimer.h"
#include "shell/GameControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log of the recorders' calls, such as "empty doodads" or "glow groundUnits". SetUp clears it.
std::vector<std::string> calls;

// Maps a pass to the word used in the log. Any pass other than Shadow or Glow is logged as "body".
const char* PassName(PlayDrawPass pass)
{
    return pass == PlayDrawPass::Shadow ? "shadow" : pass == PlayDrawPass::Glow ? "glow" : "body";
}

// Returns an unregistered family that logs its empty, update and draw calls, and whose count is
// always 3.
template <PlayFamilyId id>
PlayFamily Recorder()
{
    PlayFamily family;
    family.id = id;
    family.emptyPool = [] { calls.push_back(std::string("empty ") + PlayFamilies::Name(id)); };
    family.update = [] { calls.push_back(std::string("update ") + PlayFamilies::Name(id)); };
    family.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        calls.push_back(std::string(PassName(pass)) + " " + PlayFamilies::Name(id));
    };
    family.count = [] { return 3u; };
    return family;
}

class PlayScreenTest : public testing::Test {
protected:
    // Each test starts from an empty registry and with all connections cut.
    void SetUp() override
    {
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
        calls.clear();
    }
    void TearDown() override
    {
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
    }
};

// Register refuses a second family with the same id, keeping the first, and also refuses a
// default-constructed family.
TEST_F(PlayScreenTest, FamiliesRegisterOnceByNameAndDrawTheirPassesAtTheirPlaces)
{
    EXPECT_TRUE(PlayFamilies::Register(Recorder<PlayFamilyId::groundUnits>()));
    EXPECT_TRUE(PlayFamilies::Register(Recorder<PlayFamilyId::doodads>()));
    EXPECT_FALSE(PlayFamilies::Register(Recorder<PlayFamilyId::doodads>())) << "the first registration stays";
    PlayFamily unnamed;
    EXPECT_FALSE(PlayFamilies::Register(unnamed));
    // Name and IdOf round-trip for every id below count. An unknown name maps to count.
    for (uint32_t id = 0; id < static_cast<uint32_t>(PlayFamilyId::count); ++id)
        EXPECT_EQ(PlayFamilies::IdOf(PlayFamilies::Name(static_cast<PlayFamilyId>(id))), static_cast<PlayFamilyId>(id));
    EXPECT_EQ(PlayFamilies::IdOf("dragons"), PlayFamilyId::count);

    // Doodads, then ground units, at the ground place; the ground units' glows at their own later place.
    PlayFamilies::Draw(PlayDrawPlace::groundUnits, PlayView {});
    PlayFamilies::Draw(PlayDrawPlace::groundUnitGlows, PlayView {});
    PlayFamilies::Draw(PlayDrawPlace::enemyAircraft, PlayView {});
    const std::vector<std::string> expected = {"shadow doodads", "glow doodads", "body doodads", "shadow groundUnits",
        "glow groundUnits", "body groundUnits", "shadow groundUnits", "glow groundUnits", "body groundUnits"};
    EXPECT_EQ(calls, expected);
    uint32_t count = 0;
    EXPECT_TRUE(PlayFamilies::Count(PlayFamilyId::doodads, &count));
    EXPECT_EQ(count, 3u);
    // Count reports false for a family that was never registered.
    EXPECT_FALSE(PlayFamilies::Count(PlayFamilyId::enemyAircraft, &count)) << "not registered: passed over";
}

// A trace of the resume. gameTime goes from 99 back to the pause time of 12.5, and the timer
// switches to fixed steps. The update count and game-over flag are cleared. Frame statistics are
// refilled with 0.01, and slot 24 is checked as a sample.
TEST_F(PlayScreenTest, ThePausedGameResumesAtTheGameTimeItWasLeft)
{
    gamePauseTime = 12.5;
    numberUpdates = 40;
    gameOverStarted = true;
    VideoTimer::videoTimer->gameTime = 99.0;
    RestartPausedGame();
    EXPECT_EQ(VideoTimer::videoTimer->gameTime, 12.5);
    EXPECT_EQ(VideoTimer::videoTimer->mode, VideoTimer::VideoTimerMode::FixedStep);
    EXPECT_EQ(numberUpdates, 0u);
    EXPECT_FALSE(gameOverStarted);
    EXPECT_EQ(frameStatistics.averageFrameTime, 0.01);
    EXPECT_EQ(frameStatistics.frameTimes[24], 0.01);
}

// Four families are registered, but only projectiles, debris and particles are emptied. One update
// then runs over all four, enemyAircraft first. gameTime is the hangar's 33.0 plus one 0.01 step,
// giving 33.01.
TEST_F(PlayScreenTest, BackFromTheHangarTheShotsAndEffectsAreGoneAndThePlaneTakesOffZoomedIn)
{
    for (const PlayFamily& family : {Recorder<PlayFamilyId::projectiles>(), Recorder<PlayFamilyId::debris>(),
                                     Recorder<PlayFamilyId::particles>(), Recorder<PlayFamilyId::enemyAircraft>()})
        ASSERT_TRUE(PlayFamilies::Register(family));
    // Statics, so the capture-less hooks below can write to them. They are reset at the start of
    // each run.
    static bool tookOff = false;
    static std::vector<uint32_t> billboards;
    tookOff = false;
    billboards.clear();
    PlayConnections::carrier.view = [](LevelStageWorld::CarrierView* view) {
        view->active = true;
        return true;
    };
    PlayConnections::carrier.beginTakeoffRun = [] { tookOff = true; };
    PlayConnections::overlays.startBillboard = [](uint32_t event, double delay) {
        billboards.push_back(event);
        // Every billboard started on the way back must come with a 5-second delay.
        EXPECT_EQ(delay, 5.0);
    };
    shipSelected = true;
    shipSelectStartTime = 33.0;
    screenScale = 1.0;
    RestartGameMode();
    EXPECT_FALSE(shipSelected);
    EXPECT_EQ(shipSelectStartTime, 0.0);
    EXPECT_NEAR(VideoTimer::videoTimer->gameTime, 33.01, 1e-9) << "the hangar's time, then one step";
    const std::vector<std::string> expected = {"empty projectiles", "empty debris", "empty particles",
        "update enemyAircraft", "update particles", "update projectiles", "update debris"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(screenScale, 2.0);
    EXPECT_EQ(billboards, (std::vector<uint32_t> {1}));
}

} // namespace
