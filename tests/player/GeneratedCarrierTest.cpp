// The carrier record the data generator writes into both scenarios: it loads whole, passes the editor's checks,
// names sprites, sounds and turrets the scenario holds, and every level names it.
#include "CarrierTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "shell/GameLevelPropertiesResource.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace carriertest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Each instance opens one generated scenario file, named by the parameter, from the Scenarios
// folder of the generated data.
class GeneratedCarrierTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedCarrierTest, CarrierLoadsAndEveryLevelNamesIt)
{
    // An empty path means no generated data is available, and the test stops at once.
    ASSERT_FALSE(testsupport::GeneratedData().empty());
    MPath scenarios;
    const std::filesystem::path scenarioFolder = testsupport::GeneratedData() / "Scenarios";
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    CarrierTestWorld world;
    ASSERT_TRUE(world.weapons.projectiles.ReadProjectileResources(&file, nullptr));
    ASSERT_TRUE(world.weapons.emitters.ReadEmitterResources(&file, nullptr));
    ASSERT_TRUE(world.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.weapons.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(world.manager.ReadCarrierResources(&file, nullptr));
    // Exactly one carrier, so index 0 below is the generated one.
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    const CarrierPropertiesResource* record = world.manager.GetRecord(0);
    ASSERT_NE(record, nullptr);

    // One counter shared by every check; only each check's own result is tested.
    uint32_t passed = 0;
    EXPECT_TRUE(world.manager.StatusCarriersHaveTurrets(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveTurretWeapons(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveCaptureAreas(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveCollisionCircles(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveAwarenessDistance(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveEscortVelocity(&passed));
    EXPECT_TRUE(world.manager.StatusCarriersHaveEscortYawRate(&passed));

    // The unique_ptr frees the resource at once; only whether GetResource found it matters.
    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t sprite = MResource::MakeType("SPRT");
    const uint32_t category = MResource::MakeType("SCAT");
    EXPECT_TRUE(held(sprite, record->baseImageID));
    EXPECT_TRUE(held(sprite, record->damageScarImageID));
    EXPECT_TRUE(held(sprite, record->captureLightImageID));
    EXPECT_TRUE(held(sprite, record->ringImageID));
    // The layer's ID as the file holds it: the test's sprite store holds none of the scenario's sprites.
    std::unique_ptr<MResource> raw(file.GetResource(CarrierPropertiesResource::kType, 1000));
    ASSERT_NE(raw, nullptr);
    const auto* stored = reinterpret_cast<const CarrierPropertiesResource*>(raw->GetResourceDataPointer());
    EXPECT_EQ(stored->layerImageUsed[0], 1u);
    EXPECT_TRUE(held(sprite, stored->layerImageID[0]));
    // Each of the nine sound and voice entries must be marked used and name a category the file
    // holds; the failing ID is printed.
    for (const CarrierSoundEntry& sound : {record->droneSound, record->impactSound, record->deathSound,
             record->underAttackVoice, record->halfShieldVoice, record->criticalShieldVoice, record->destroyedVoice,
             record->takeoffVoice, record->landingVoice}) {
        EXPECT_EQ(sound.used, 1u);
        EXPECT_TRUE(held(category, sound.id)) << sound.id;
    }

    uint32_t levels = 0;
    // IDs 1000 through 1050 inclusive are probed; any absent level is skipped.
    for (uint32_t id = 1000; id <= 1050; ++id) {
        std::unique_ptr<MResource> level(file.GetResource(MResource::MakeType("GLVL"), id));
        if (level == nullptr)
            continue;
        // The length check comes before the cast, so a short level resource is never read past its
        // end.
        ASSERT_GE(level->GetResourceLength(), sizeof(GameLevelPropertiesResource));
        const auto* fields = reinterpret_cast<const GameLevelPropertiesResource*>(level->GetResourceDataPointer());
        // Every level present must name this file's single carrier by its resource ID.
        EXPECT_EQ(fields->carrierID, world.manager.GetResourceIDFromIndex(0)) << "level " << id;
        ++levels;
    }
    // Requires at least one level, so the loop cannot pass by finding none.
    EXPECT_GT(levels, 0u);

    // The generated carrier catches a plane flying into its rear capture area.
    world.Start(world.manager.GetResourceIDFromIndex(0), 0.0, 0.0, 0.0);
    const Carrier& carrier = *world.carrier;
    // The plane goes to carrier-local X 0 and Y 10 less than rearCaptureNear, turned into world
    // coordinates by WorldX and WorldY; a single step must then set the astern approach.
    world.plane.x = carrier.WorldX(0.0, carrier.rearCaptureNear - 10.0);
    world.plane.y = carrier.WorldY(0.0, carrier.rearCaptureNear - 10.0);
    world.Step();
    EXPECT_EQ(carrier.runState, Carrier::kApproachFromAstern);
}

// Both generated scenarios run the same checks.
INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedCarrierTest, testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
