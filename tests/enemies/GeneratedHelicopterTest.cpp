// The enemy helicopters the data generator writes into both scenarios: a gunship and a heavy transport load whole
// and name what the scenario holds.
#include "HelicopterTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enemiestest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Parameterised by scenario file name and compiled only when KESTROVA_DATA_TOOL is defined.
class GeneratedHelicopterTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedHelicopterTest, AGunshipAndATransportLoadAndNameWhatTheScenarioHolds)
{
    const std::filesystem::path scenarioFolder = GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    HelicopterTestWorld world;
    // The weapons go into the base enemies world's store and are read before the helicopters, so
    // the helicopters' gun and bomb IDs can resolve.
    ASSERT_TRUE(world.base.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.manager.ReadEnemyHelicopterResources(&file, nullptr));
    ASSERT_EQ(world.manager.GetResourceCount(), 2u);

    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    uint32_t rotors = 0;
    uint32_t carrierAttackers = 0;
    for (uint32_t i = 0; i < world.manager.GetResourceCount(); ++i) {
        const EnemyHelicopterPropertiesResource* record = world.manager.GetRecord(i);
        SCOPED_TRACE(record->modelName);
        // All five sheets must exist in the file, whether or not their use flags are set.
        for (uint32_t sheet : {record->normalImageID, record->rollImageID, record->pitchImageID, record->rotor1ImageID,
                 record->glowImageID})
            EXPECT_TRUE(held(kSprite, sheet)) << sheet;
        EXPECT_EQ(record->usePitchImage, 1u) << "the manoeuvres need the pitch sheet";
        EXPECT_NE(record->primaryWeaponIndex, 99999999u) << "its gun is a weapon of the scenario";
        for (uint32_t category : {record->droneSoundID, record->impactSoundID, record->deathSoundID,
                 record->fallingSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        EXPECT_TRUE(held(MResource::MakeType("EXPL"), record->deathExplosionID));
        EXPECT_EQ(record->spareFlag2, 0u) << "shown on the radar";
        EXPECT_GT(record->collisionCircleCount, 0u);
        // useRotor1 and useRotor2 are summed as flags, so a total of 3 fits one type with one
        // rotor and one type with two.
        rotors += record->useRotor1 + record->useRotor2;
        // Exactly one of the two types must carry a resolved bomb weapon.
        carrierAttackers += record->useBombWeapon == 1 && record->bombWeaponIndex != 99999999u ? 1 : 0;
    }
    EXPECT_EQ(rotors, 3u) << "one rotor on the gunship, two on the transport";
    EXPECT_EQ(carrierAttackers, 1u);
}

// Runs once for each scenario file.
INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedHelicopterTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
