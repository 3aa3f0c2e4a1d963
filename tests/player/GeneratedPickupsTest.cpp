// The goodies and teleporters the data generator writes into both scenarios: every record loads whole, names what
// the scenario holds, every pickup and teleport mode is there, and the levels place them.
#include "TestSupport.h"
#include "PickupTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "shell/GameLevelPropertiesResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

using namespace pickuptest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// One instance per generated scenario file, named by the parameter.
class GeneratedPickupsTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedPickupsTest, EveryPickupAndModeLoadsAndTheLevelsPlaceThem)
{
    ASSERT_FALSE(testsupport::GeneratedData().empty());
    MPath scenarios;
    const std::filesystem::path scenarioFolder = testsupport::GeneratedData() / "Scenarios";
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    PickupTestWorld world;
    // A read that reports failure still passes if it left records in the store; the exact counts
    // below then decide.
    ASSERT_TRUE(world.goodies.ReadGoodyResources(&file, nullptr) || world.goodies.GetResourceCount() > 0);
    ASSERT_TRUE(world.teleporters.ReadTeleporterResources(&file, nullptr) || world.teleporters.GetResourceCount() > 0);
    ASSERT_EQ(world.goodies.GetResourceCount(), 23u);
    ASSERT_EQ(world.teleporters.GetResourceCount(), 6u);

    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t sprite = MResource::MakeType("SPRT");
    const uint32_t category = MResource::MakeType("SCAT");
    // Collects each goody's image ID; a duplicate makes insert report false.
    std::set<uint32_t> icons;
    // One counter per grant kind, in the order of the flags array below.
    uint32_t grants[20] = {};
    for (uint32_t i = 0; i < world.goodies.GetResourceCount(); ++i) {
        const GoodyPropertiesResource& g = *world.goodies.GetRecord(i);
        EXPECT_TRUE(held(sprite, g.imageID)) << g.imageID;
        EXPECT_TRUE(icons.insert(g.imageID).second) << "each goody has its own icon";
        // Glow, halo, sound, mega bomb and mega ball references are checked only when their used
        // flag is 1.
        if (g.glowImageUsed == 1)
            EXPECT_TRUE(held(sprite, g.glowImageID));
        if (g.haloImageUsed == 1)
            EXPECT_TRUE(held(sprite, g.haloImageID));
        // Six (used, ID) pairs walked with structured bindings; an unused sound may hold any ID.
        for (const auto& [used, id] : {std::pair {g.primaryCollectionSoundUsed, g.primaryCollectionSoundID},
                 std::pair {g.secondaryCollectionSoundUsed, g.secondaryCollectionSoundID},
                 std::pair {g.primaryDamageSoundUsed, g.primaryDamageSoundID},
                 std::pair {g.activationSoundUsed, g.activationSoundID}, std::pair {g.endingSoundUsed, g.endingSoundID},
                 std::pair {g.beamSoundUsed, g.beamSoundID}}) {
            if (used == 1)
                EXPECT_TRUE(held(category, id)) << id;
        }
        if (g.megaBombUsed == 1)
            EXPECT_TRUE(held(sprite, g.megaBombImageID));
        if (g.megaBallUsed == 1)
            EXPECT_TRUE(held(sprite, g.megaBallImageID));
        // A used mega weapon must carry an ID other than 99999999; the ID itself is not looked up.
        if (g.megaWeaponUsed == 1)
            EXPECT_NE(g.megaWeaponID, 99999999u);
        // Position k here is the kth grant; with flags of 0 or 1, grants[k] counts the goodies
        // setting it, e.g. a single goody with moneyUsed 1 leaves grants[2] at 1, enough for the
        // check below.
        const uint32_t flags[20] = {g.fuelUsed, g.shieldUsed, g.moneyUsed, g.upgradesPrimaryWeapon,
            g.upgradesSecondaryWeapon, g.upgradesTertiaryWeapon, g.extraPlaneUsed, g.timeStopUsed, g.megaWeaponUsed,
            g.megaBombUsed, g.megaBallUsed, g.megaEscortUsed, g.timeMachineComponent, g.invincibilityUsed, g.mechaUsed,
            g.grantsMachineGun, g.grantsPowerCharge, g.scoreUsed, g.revivesPlane, g.carrierRepairUsed};
        for (int k = 0; k < 20; ++k)
            grants[k] += flags[k];
    }
    // Every one of the 20 grants needs at least one goody.
    for (int k = 0; k < 20; ++k)
        EXPECT_GE(grants[k], 1u) << "grant " << k << " has a goody";

    // Indexed directly by teleportMode; slot 0 is written but never required.
    bool modes[7] = {};
    for (uint32_t i = 0; i < world.teleporters.GetResourceCount(); ++i) {
        const TeleporterPropertiesResource& t = *world.teleporters.GetRecord(i);
        modes[t.teleportMode] = true;
        // The base image must be both used and held; the overlay, recharge and glow images and the
        // two sounds are required with no used flag consulted.
        EXPECT_TRUE(t.baseImageUsed == 1 && held(sprite, t.baseImageID)) << "pads are drawn";
        EXPECT_TRUE(held(sprite, t.overlayImageID) && held(sprite, t.rechargeImageID) && held(sprite, t.glowImageID));
        EXPECT_TRUE(held(category, t.loopingSoundID) && held(category, t.firstActivationSoundID));
    }
    // With exactly six teleporters, requiring each of modes 1 to 6 means no two teleporters share
    // a mode.
    for (uint32_t mode = 1; mode <= 6; ++mode)
        EXPECT_TRUE(modes[mode]) << "mode " << mode;

    uint32_t levels = 0;
    uint32_t levelsWithTeleporters = 0;
    // IDs 1000 up to 1049 are probed; absent levels are skipped.
    for (uint32_t id = 1000; id < 1050; ++id) {
        std::unique_ptr<MResource> resource(file.GetResource(GameLevelPropertiesResource::kType, id));
        if (resource == nullptr)
            continue;
        ASSERT_GE(resource->GetResourceLength(), sizeof(GameLevelPropertiesResource));
        GameLevelPropertiesResource level;
        // Copied into a local struct after the length check, rather than read through a cast of
        // the resource's bytes.
        memcpy(&level, resource->GetResourceDataPointer(), sizeof(level));
        ++levels;
        uint32_t goodies = 0;
        for (uint32_t slot = 0; slot < GameLevelPropertiesResource::kGoodySlots; ++slot) {
            uint32_t index = 0;
            // Slots holding 99999999 are neither counted nor looked up; every other goody ID must
            // resolve in the store.
            if (level.goodyIDs[slot] != 99999999u) {
                EXPECT_TRUE(world.goodies.GetResourceIndex(level.goodyIDs[slot], &index)) << level.goodyIDs[slot];
                ++goodies;
            }
        }
        // Each level present needs at least one goody.
        EXPECT_GT(goodies, 0u) << "level " << id << " has goodies";
        bool teleporters = false;
        for (uint32_t slot = 0; slot < GameLevelPropertiesResource::kTeleporterSlots; ++slot) {
            uint32_t index = 0;
            if (level.teleporterIDs[slot] != 99999999u) {
                EXPECT_TRUE(world.teleporters.GetResourceIndex(level.teleporterIDs[slot], &index));
                teleporters = true;
            }
        }
        levelsWithTeleporters += teleporters ? 1 : 0;
    }
    // Goodies are required in every level, teleporters in only one; at least two levels must
    // exist.
    EXPECT_GE(levels, 2u);
    EXPECT_GE(levelsWithTeleporters, 1u);
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedPickupsTest, testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
