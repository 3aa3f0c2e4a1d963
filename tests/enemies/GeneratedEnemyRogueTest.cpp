// The rogues the data generator writes into both scenarios: three named pilots load whole, and every sheet, placard,
// voice, sound, weapon, explosion and particle they name is in the scenario.
#include "EnemyRogueTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace enemiestest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Uses the same scenario parameter and the same build condition as the aircraft test.
class GeneratedEnemyRogueTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedEnemyRogueTest, ThreeNamedPilotsLoadAndNameWhatTheScenarioHolds)
{
    const std::filesystem::path scenarioFolder = GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    EnemyRogueTestWorld world;
    // Weapons are read first, so each rogue's guns and bomb resolve against them.
    ASSERT_TRUE(world.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.rogueManager.ReadEnemyRogueResources(&file, nullptr));
    ASSERT_EQ(world.rogueManager.GetResourceCount(), 3u);

    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    const uint32_t kParticle = MResource::MakeType("PART");
    const uint32_t kExplosion = MResource::MakeType("EXPL");
    std::set<std::string> nicknames;
    uint32_t carrierAttackers = 0;
    for (uint32_t i = 0; i < world.rogueManager.GetResourceCount(); ++i) {
        const EnemyRoguePropertiesResource* record = world.rogueManager.GetRecord(i);
        SCOPED_TRACE(record->nickname);
        // Both name fields must be non-empty strings.
        EXPECT_NE(record->firstName[0], 0);
        EXPECT_NE(record->lastName[0], 0);
        for (uint32_t sheet : {record->normalImageID, record->rollImageID, record->rollImage2ID, record->loopImageID,
                 record->glowImageID, record->escapeUnitImageID})
            EXPECT_TRUE(held(kSprite, sheet)) << sheet;
        // Only guns whose use flag is exactly 1 are counted, and each of them must resolve. A
        // rogue needs at least two such guns.
        uint32_t guns = 0;
        for (uint32_t gun = 0; gun < EnemyRoguePropertiesResource::kGuns; ++gun) {
            if (record->usePrimaryWeapon[gun] == 1) {
                ++guns;
                EXPECT_NE(record->primaryWeaponIndex[gun], 99999999u) << "gun " << gun << " is a weapon of the scenario";
            }
        }
        EXPECT_GE(guns, 2u);
        // A voice ID of 99999999 means the line is absent and is skipped. Each present voice must
        // exist in the file, and at least three of the five must be present.
        uint32_t lines = 0;
        for (uint32_t voice : {record->arrivalVoiceID, record->departureVoiceID, record->tauntVoiceID,
                 record->defeatVoiceID, record->parachuteHitVoiceID}) {
            if (voice != 99999999u) {
                EXPECT_TRUE(held(kCategory, voice)) << voice;
                ++lines;
            }
        }
        EXPECT_GE(lines, 3u);
        // Sound, particle and explosion IDs are checked without conditions, so every one of them
        // must name a resource in the file.
        for (uint32_t category : {record->droneSoundID, record->impactSoundID, record->deathSoundID,
                 record->fallingSoundID, record->entranceSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        for (uint32_t particle : {record->escapeSmoke1ID, record->escapeSmoke2ID, record->escapeStartParticleID,
                 record->escapeEndParticleID, record->damageParticleID})
            EXPECT_TRUE(held(kParticle, particle)) << particle;
        EXPECT_TRUE(held(kExplosion, record->deathExplosionID));
        EXPECT_TRUE(held(kExplosion, record->escapeUnitExplosionID));
        // Every generated rogue must use an escape unit and a placard type inside the range the
        // layout defines.
        EXPECT_EQ(record->useEscapeUnit, 1u);
        EXPECT_LT(record->hudEnemyType, EnemyRoguePropertiesResource::kHudEnemyTypes);
        // A carrier attacker has its bomb flag set and its bomb weapon resolved, and at least one
        // rogue must be one.
        carrierAttackers += record->useBombWeapon == 1 && record->bombWeaponIndex != 99999999u ? 1 : 0;
        nicknames.insert(record->nickname);
    }
    // Three distinct nicknames mean three different pilots.
    EXPECT_EQ(nicknames.size(), 3u);
    EXPECT_GE(carrierAttackers, 1u);
}

// Runs once for each scenario file.
INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedEnemyRogueTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
