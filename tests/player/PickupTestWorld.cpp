// Test helper: goody and teleporter stores and pools over in-memory records, with recorded services.
#include "PickupTestWorld.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "player/PickupConnections.h"

#include <gtest/gtest.h>

namespace pickuptest {

// previousSprites is filled from the global in the initializer list, so it holds whatever manager
// was the program's one before this world's own manager was built; the destructor puts it back.
PickupTestWorld::PickupTestWorld()
    : previousSprites(SpriteManager::spriteManager)
{
    // The global is pointed at this world's manager, so every sprite lookup during the test goes
    // to the sprites added through AddSprite.
    SpriteManager::spriteManager = &sprites;
    EXPECT_TRUE(sprites.Initialize());
    EXPECT_TRUE(Trigonometry::Initialize());
    // In fixed-step mode each Step adds exactly kStep (0.01 s), and the clock is set to 10 s. The
    // previous game time is kept so the destructor can restore it.
    VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
    VideoTimer::videoTimer->fixedStep = kStep;
    previousTime = VideoTimer::videoTimer->gameTime;
    VideoTimer::videoTimer->gameTime = 10.0;
    // A fixed seed makes every random draw repeat from run to run, so expected values stay stable.
    RandomNumber::Seed(20261214);
    // The collision singleton is shared by every test and is initialised only the first time. Each
    // world then resets its field to the square from 0 to kFieldSize on both axes.
    if (!Collisions::collisions->initialized)
        EXPECT_TRUE(Collisions::collisions->Initialize());
    Collisions::collisions->SetCollisionField(0.0, kFieldSize, 0.0, kFieldSize);
    EXPECT_TRUE(goodies.Initialize());
    EXPECT_TRUE(teleporters.Initialize());
    // The recorded services are static and outlive a world, so they are reset here before the
    // hooks are installed.
    messages.clear();
    voices.clear();
    hudIdle = true;
    planePresent = true;
    planeX = planeY = 0.0;
    carrierActive = true;
    carrierX = carrierY = 0.0;
    // Each started message is appended with its text, type and position, and the hook always
    // reports success. The last argument is ignored.
    PickupConnections::startMessage = [](const char* text, uint32_t type, double x, double y, double) {
        messages.push_back({text, type, x, y});
        return true;
    };
    PickupConnections::hudIdle = [] { return hudIdle; };
    // Only the sound index is recorded, and every voice entry reports a fixed length of 2.5 s to
    // its caller.
    PickupConnections::startVixEntry = [](uint32_t, uint32_t soundIndex, double* duration, double) {
        voices.push_back(soundIndex);
        *duration = 2.5;
    };
    // The position is always written out, but the return value is planePresent, so a test can
    // report that no plane exists by clearing that flag.
    PickupConnections::controlledPlanePosition = [](double* x, double* y) {
        *x = planeX;
        *y = planeY;
        return planePresent;
    };
    PickupConnections::carrierActive = [] { return carrierActive; };
    PickupConnections::carrierPosition = [](double* x, double* y) {
        *x = carrierX;
        *y = carrierY;
    };
}

PickupTestWorld::~PickupTestWorld()
{
    // The hooks are cut first, then the clock and the sprite manager are handed back, in reverse
    // of the constructor's setup.
    PickupConnections::DisconnectAll();
    VideoTimer::videoTimer->gameTime = previousTime;
    SpriteManager::spriteManager = previousSprites;
}

SpriteImage* PickupTestWorld::AddSprite(uint32_t id, uint16_t width, uint16_t height, uint16_t frames)
{
    return weaponstest::AddTestSprite(sprites, id, width, height, frames);
}

void PickupTestWorld::Load()
{
    // Records are processed before the pools are initialised. A failing initialisation is flagged
    // by EXPECT_TRUE but does not stop the test.
    goodies.ProcessRecords();
    teleporters.ProcessRecords();
    EXPECT_TRUE(goodyList.InitializeGoodies());
    EXPECT_TRUE(teleporterList.InitializeTeleporters());
}

void PickupTestWorld::Step()
{
    // The clock moves first so the updates see the new time. The field is cleared before the pools
    // update, so each frame registers collisions afresh.
    VideoTimer::videoTimer->gameTime += kStep;
    Collisions::collisions->ClearCollisionField();
    goodyList.UpdateGoodies();
    teleporterList.UpdateTeleporters();
}

void PickupTestWorld::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Step();
}

double PickupTestWorld::Now() const
{
    return VideoTimer::videoTimer->gameTime;
}

Goody* PickupTestWorld::StartGoody(uint32_t id, double x, double y, bool awayFromPlayer)
{
    Goody* goody = nullptr;
    // The height is fixed at 32. If the start fails, the expectation fails and nullptr is
    // returned.
    EXPECT_TRUE(goodyList.StartGoodyWithResourceID(id, x, y, 32.0, awayFromPlayer, &goody));
    return goody;
}

Teleporter* PickupTestWorld::StartTeleporter(uint32_t id, double x, double y, double heading)
{
    Teleporter* teleporter = nullptr;
    EXPECT_TRUE(teleporterList.StartTeleporterWithResourceID(id, x, y, heading, 32.0, &teleporter));
    return teleporter;
}

} // namespace pickuptest
