// The generated scenarios' particle, debris, explosion and cloud records, read with the scenario's own sheets.
#include "display/SpriteImage.h"
#include "effects/CloudManager.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include "LogCapture.h"
#include "SpriteTestSupport.h"
#include "TestSupport.h"

#include <filesystem>

namespace {

class GeneratedEffectsTest : public spritetest::GLTest {};

// Runs once per generated scenario file: open it, load its sprites, read all four effect families,
// check the record counts, then check that every particle, debris and cloud record found its image
// sheet. A log line containing "A size discrepancy" fails the case.
TEST_F(GeneratedEffectsTest, EveryScenarioReadsItsEffectsWithEveryImageFound)
{
    for (const char* name : {"Kestrova Demo.kstv", "Kestrova Test.kstv"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        // Each scenario file is looked up in the Scenarios folder under the generated data.
        const std::filesystem::path folder = testsupport::GeneratedData() / "Scenarios";
        MPath path;
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&folder));
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, name));
        // The static manager pointer is saved before the local SpriteManager exists and put back
        // once the inner block has destroyed it. Any change made to the static while the local
        // managers live does not carry over to the next scenario.
        SpriteManager* saved = SpriteManager::spriteManager;
        {
            SpriteManager sprites;
            ASSERT_TRUE(sprites.Initialize());
            (void)sprites.InitializeNewSprites(&file, 20000, 29999, nullptr);
            ParticleManager particles;
            DebrisManager debris;
            ParticleList particleList;
            DebrisList debrisList;
            ExplosionManager explosions;
            CloudManager clouds;
            // All four stores must initialize before any reads. An ASSERT failure here returns
            // from the whole test, so the second scenario is not run either.
            ASSERT_TRUE(particles.Initialize() && debris.Initialize() && explosions.Initialize() && clouds.Initialize());
            EXPECT_TRUE(particles.ReadParticleResources(&file, nullptr));
            EXPECT_TRUE(debris.ReadDebrisResources(&file, nullptr));
            EXPECT_TRUE(explosions.ReadExplosionResources(&file, nullptr));
            EXPECT_TRUE(clouds.ReadCloudResources(&file, nullptr));
            EXPECT_EQ(particles.GetResourceCount(), 8u);
            // The effects' own three pieces and six explosions, and each player plane's wreck and explosion.
            EXPECT_EQ(debris.GetResourceCount(), 8u);
            EXPECT_EQ(explosions.GetResourceCount(), 11u);
            EXPECT_EQ(clouds.GetResourceCount(), 3u);
            // Particle images are resolved in one call that reports on all records. Debris and
            // cloud images are checked record by record, and the failing index goes into the
            // message.
            EXPECT_TRUE(particles.UpdateImageReferences()) << "every particle has its sheet";
            for (uint32_t index = 0; index < debris.GetResourceCount(); ++index)
                EXPECT_NE(debris.GetImage(index), nullptr) << index;
            for (uint32_t index = 0; index < clouds.GetResourceCount(); ++index)
                EXPECT_NE(clouds.GetImage(index), nullptr) << index;
            uint32_t usable = 0;
            // Only the returned flag is checked here, not the count written to usable.
            EXPECT_TRUE(explosions.StatusExplosionsHaveItems(&usable));
            EXPECT_FALSE(log.Contains("A size discrepancy")) << log.Text();
            // Each sprite image's resource is released before the local SpriteManager goes out of
            // scope at the end of the block.
            for (uint32_t index = 0; index < sprites.GetSpriteCount(); ++index)
                sprites.GetSpriteImage(index)->DeleteSpriteResource();
        }
        // Restored after the block, so the local SpriteManager is already destroyed when the old
        // pointer returns.
        SpriteManager::spriteManager = saved;
        (void)file.CloseResourceFile();
    }
}

} // namespace
