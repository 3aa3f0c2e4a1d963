// The enemy aircraft the data generator writes into both scenarios: four types load whole, and every sheet, sound,
// weapon, explosion and particle they name is in the scenario.
#include "EnemiesTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace enemiestest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Parameterised by scenario file name and compiled only when KESTROVA_DATA_TOOL is defined.
class GeneratedEnemyAircraftTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedEnemyAircraftTest, FourTypesLoadAndNameWhatTheScenarioHolds)
{
    // Fails at once if no generated scenario folder is known, then opens the parameter's file
    // inside it.
    const std::filesystem::path scenarioFolder = GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    EnemiesTestWorld world;
    // Weapons are read before the aircraft so the aircraft's weapon references can resolve to
    // indices, which the index checks below rely on.
    ASSERT_TRUE(world.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.manager.ReadEnemyAircraftResources(&file, nullptr));
    ASSERT_EQ(world.manager.GetResourceCount(), 4u);

    // Returns true when the file holds a resource of that type and ID. The unique_ptr releases
    // whatever the lookup returned.
    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    const uint32_t kExplosion = MResource::MakeType("EXPL");
    std::set<std::string> names;
    uint32_t formationTypes = 0;
    uint32_t carrierAttackers = 0;
    for (uint32_t i = 0; i < world.manager.GetResourceCount(); ++i) {
        const EnemyAircraftPropertiesResource* record = world.manager.GetRecord(i);
        SCOPED_TRACE(record->modelName);
        for (uint32_t sheet : {record->normalImageID, record->rollImageID, record->rollImage2ID, record->loopImageID,
                 record->glowImageID})
            EXPECT_TRUE(held(kSprite, sheet)) << sheet;
        // Adding the four aerobatic flags counts the allowed manoeuvres, and at least one must be
        // set.
        EXPECT_EQ(record->canRoll + record->canLoop + record->canFlyInverted + record->canBank > 0, true)
            << "every type has an aerobatic: the sheets are there";
        EXPECT_NE(record->primaryWeaponIndex, 99999999u) << "its gun is a weapon of the scenario";
        for (uint32_t category : {record->droneSoundID, record->impactSoundID, record->deathSoundID, record->rollSoundID,
                 record->loopSoundID, record->fallingSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        EXPECT_TRUE(held(kExplosion, record->impactExplosionID));
        EXPECT_TRUE(held(kExplosion, record->deathExplosionID));
        EXPECT_TRUE(held(MResource::MakeType("PART"), record->damageParticleID));
        EXPECT_EQ(record->spareFlag2, 0u) << "shown on the radar";
        EXPECT_GT(record->collisionCircleCount, 0u);
        // Both counters run across all types. joinsFormations is summed as a flag, and a carrier
        // attacker needs its bomb flag set and its bomb weapon resolved.
        formationTypes += record->joinsFormations;
        carrierAttackers += record->useBombWeapon == 1 && record->bombWeaponIndex != 99999999u ? 1 : 0;
        names.insert(record->modelName);
    }
    // Four distinct model names show that the four records are different types rather than
    // repeats.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_GE(formationTypes, 2u);
    EXPECT_GE(carrierAttackers, 1u);
}

// Runs the whole test once for each scenario file.
INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedEnemyAircraftTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
