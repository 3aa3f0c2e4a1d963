// The generated demo's enemy aircraft flying on a 1024 x 768 screen: a formation of light fighters led into view,
// a bomber pair, a banking heavy fighter and a rolling interceptor, drawn with their real sheets and read back.
// With KESTROVA_SCENE_SECONDS set the last frame stays shown that long, for a screenshot under Xvfb.
#include "EnemiesTestWorld.h"
#include "PlatformTestSupport.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/Transformation.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace enemiestest;

namespace {

#ifdef KESTROVA_DATA_TOOL
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

class EnemyAircraftSceneTest : public platformtest::WindowContextTest {
protected:
    void SetUp() override
    {
        OpenWindow("Kestrova enemy aircraft", kWidth, kHeight, {0, 0, kHeight, kWidth}, true);
        if (HasFatalFailure())
            return;
        placement = std::make_unique<ScreenPlacement>(kWidth, kHeight, kWidth / 2.0, kHeight / 2.0);
    }
    void TearDown() override
    {
        placement.reset();
        WindowContextTest::TearDown();
    }
    // The ground: a sea with a coast of gentle bands, so shadows and glows read as they do in play.
    static void DrawGround()
    {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBegin(GL_QUADS);
        glColor3ub(46, 92, 120);
        glVertex2i(0, 0);
        glVertex2i(kWidth, 0);
        glColor3ub(70, 120, 140);
        glVertex2i(kWidth, kHeight);
        glVertex2i(0, kHeight);
        glColor3ub(112, 140, 86);
        glVertex2i(0, 0);
        glVertex2i(300, 0);
        glColor3ub(96, 128, 76);
        glVertex2i(180, kHeight);
        glVertex2i(0, kHeight);
        glEnd();
        glColor4f(1, 1, 1, 1);
    }

    std::unique_ptr<ScreenPlacement> placement;
};

TEST_F(EnemyAircraftSceneTest, TheGeneratedAircraftFlyAndAreDrawn)
{
    const std::filesystem::path scenarioFolder = GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, "Kestrova Demo.kstv"));

    EnemiesTestWorld world;
    world.weapons.sprites.InitializeNewSprites(&file, 27000, 27099, nullptr);
    ASSERT_TRUE(world.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.manager.ReadEnemyAircraftResources(&file, nullptr));
    ASSERT_EQ(world.manager.GetResourceCount(), 4u);
    ASSERT_NE(world.manager.GetImages(0).normal, nullptr);

    // Light fighters (index 0) in a vee of five, led north; the others about them.
    EnemyAircraft* leader = world.Start(0, 0.0, 0.0, 0.0, false);
    ASSERT_TRUE(leader->IsFormationLeader());
    leader->formationIndex = 116; // a row of six or fewer: whatever its shape, it is drawn
    leader->behaviorEndTime = 1e9;
    for (int i = 0; i < 4; ++i)
        (void)world.Start(0, 0.0, 0.0, 0.0, false);
    EnemyAircraft* bomberA = world.Start(1, -260.0, -160.0, 0.3);
    EnemyAircraft* bomberB = world.Start(1, -200.0, -220.0, 0.3);
    EnemyAircraft* heavy = world.Start(3, 300.0, -80.0, 5.6);
    EnemyAircraft* interceptor = world.Start(2, 220.0, 200.0, 2.2);
    for (EnemyAircraft* aircraft : {bomberA, bomberB, heavy, interceptor})
        aircraft->behaviorEndTime = 1e9;
    world.Step(400); // the formation forms up
    heavy->behavior = EnemyAircraft::Wander;
    heavy->targetBearing = heavy->heading + 2.0;
    heavy->wanderTurnTime = 1e9;
    interceptor->maneuverPhaseStartTime = -100.0;
    interceptor->behavior = EnemyAircraft::Cruise;
    interceptor->StartRollManeuver();
    world.Step(30);
    // The others are brought about the formation for the picture.
    const double around[4][2] = {{-300.0, -150.0}, {-240.0, -215.0}, {280.0, -140.0}, {230.0, 180.0}};
    EnemyAircraft* others[4] = {bomberA, bomberB, heavy, interceptor};
    for (int i = 0; i < 4; ++i) {
        others[i]->x = leader->x + around[i][0];
        others[i]->y = leader->y + around[i][1];
    }

    Transformation::shipTargetX = leader->x;
    Transformation::shipTargetY = leader->y - 60.0;
    DrawGround();
    world.pool.DrawAircraft();
    std::array<uint8_t, 4> pixel {};
    const auto screen = [](const EnemyAircraft* a) {
        return std::array<int32_t, 2> {static_cast<int32_t>(Transformation::DisplayX(a->x)),
            static_cast<int32_t>(Transformation::DisplayY(a->y))};
    };
    for (const auto* node = world.pool.Head(); node != nullptr; node = node->Next()) {
        const auto [sx, sy] = screen(&node->element);
        if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight || node->element.image == nullptr)
            continue;
        // Somewhere within a few pixels of its centre the aircraft is not sea.
        bool drawn = false;
        for (int dy = -3; dy <= 3 && !drawn; ++dy) {
            for (int dx = -3; dx <= 3 && !drawn; ++dx) {
                glReadPixels(sx + dx, sy + dy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
                drawn = std::abs(pixel[2] - 120) > 30 || std::abs(pixel[0] - 46) > 30;
            }
        }
        EXPECT_TRUE(drawn) << node->element.displayName << " at " << sx << ", " << sy;
    }
    context.SwapBuffers();
    const char* seconds = std::getenv("KESTROVA_SCENE_SECONDS");
    if (seconds != nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(seconds));
        while (std::chrono::steady_clock::now() < end) {
            DrawGround();
            world.pool.DrawAircraft();
            context.SwapBuffers();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
}
#endif

} // namespace
