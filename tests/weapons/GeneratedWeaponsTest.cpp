// The weapons records the data generator writes into both scenarios: every family loads whole, every reference
// between them resolves, and every sprite and sound category they name is in the scenario.
#include "WeaponsTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace weaponstest;

namespace {

// The value an emitter's projectileIndex holds when it names no projectile, going by the check
// below.
constexpr uint32_t kNone = 99999999;

#ifdef KESTROVA_DATA_TOOL
// Each instance receives one scenario file name as its parameter.
class GeneratedWeaponsTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedWeaponsTest, RecordsLoadAndNameWhatTheScenarioHolds)
{
    MPath scenarios;
    // ASSERT ends the test when generation failed, before an empty path is joined with Scenarios.
    ASSERT_FALSE(testsupport::GeneratedData().empty());
    const std::filesystem::path scenarioFolder = testsupport::GeneratedData() / "Scenarios";
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    // GetParam gives the scenario's file name inside the Scenarios folder.
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    WeaponsTestWorld world;
    // Each reader must succeed, or the test stops: later checks would read records that were never
    // loaded.
    ASSERT_TRUE(world.projectiles.ReadProjectileResources(&file, nullptr));
    ASSERT_TRUE(world.emitters.ReadEmitterResources(&file, nullptr));
    ASSERT_TRUE(world.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(world.tentacles.ReadTentacleResources(&file, nullptr));
    // These are the counts the generator writes into both scenarios; the weapons' count is not
    // checked, only the references they make.
    EXPECT_EQ(world.projectiles.GetResourceCount(), 10u);
    EXPECT_EQ(world.emitters.GetResourceCount(), 11u);
    EXPECT_EQ(world.turrets.GetResourceCount(), 3u);
    EXPECT_EQ(world.tentacles.GetResourceCount(), 1u);

    // The returned resource is owned here and freed at once; only whether the file holds that type
    // and ID matters.
    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t sprite = MResource::MakeType("SPRT");
    const uint32_t category = MResource::MakeType("SCAT");
    // Indexed by the projectile's kind, 0 to 4; only kinds 1 to 4 must each appear at least once.
    bool kinds[5] = {};
    for (uint32_t i = 0; i < world.projectiles.GetResourceCount(); ++i) {
        const auto* p = world.projectiles.GetRecord(i);
        // The streamed ID names the missing sprite in the failure message.
        EXPECT_TRUE(held(sprite, p->imageID)) << p->imageID;
        // Optional images and the death sound are looked up only when their Used flag is 1.
        if (p->glowImageUsed == 1)
            EXPECT_TRUE(held(sprite, p->glowImageID));
        if (p->craterImageUsed == 1)
            EXPECT_TRUE(held(sprite, p->craterImageID));
        if (p->deathSoundUsed == 1)
            EXPECT_TRUE(held(category, p->deathSoundID));
        kinds[p->kind] = true;
    }
    EXPECT_TRUE(kinds[1] && kinds[2] && kinds[3] && kinds[4]) << "every kind of shot";
    for (uint32_t i = 0; i < world.emitters.GetResourceCount(); ++i) {
        // Unary plus passes the field to the macro as a plain value; the macro otherwise takes its
        // arguments by reference.
        EXPECT_NE(+world.emitters.GetRecord(i)->projectileIndex, kNone);
        if (world.emitters.GetRecord(i)->hasSound == 1)
            EXPECT_TRUE(held(category, world.emitters.GetRecord(i)->soundCategoryID));
    }
    // All four checks share one counter, and its final value is not examined.
    uint32_t passed = 0;
    EXPECT_TRUE(world.weapons.StatusWeaponsHaveEmitters(&passed));
    EXPECT_TRUE(world.weapons.StatusWeaponsHaveProjectiles(&passed));
    EXPECT_TRUE(world.turrets.StatusTurretsHaveWeapons(&passed));
    EXPECT_TRUE(world.tentacles.StatusTentaclesHaveTurrets(&passed));
    uint32_t index = 0;
    // Record ID 1004 is mapped to its position, because the Weapon queries take an index.
    ASSERT_TRUE(world.weapons.GetResourceIndex(1004, &index));
    EXPECT_TRUE(world.weapons.WeaponHasBomb(index)) << "the tertiary bombs";
    ASSERT_TRUE(world.weapons.GetResourceIndex(1003, &index));
    EXPECT_TRUE(world.weapons.WeaponHasMissile(index)) << "the secondary missiles";
    // Every turret's gun image must be a sprite in the file.
    for (uint32_t i = 0; i < world.turrets.GetResourceCount(); ++i)
        EXPECT_TRUE(held(sprite, world.turrets.GetRecord(i)->gunImageID));
    // Exactly one tentacle was counted above, so record 0 is the only one.
    const auto* tentacle = world.tentacles.GetRecord(0);
    EXPECT_TRUE(held(sprite, tentacle->segmentImageID));
    EXPECT_TRUE(held(sprite, tentacle->tipImageID));
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedWeaponsTest, testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
