// The generated levels' particle emitters against the generated particle records of the same scenario file.
#include "effects/ParticleManager.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "map/MapConnections.h"
#include "map/ParticleLayer.h"
#include "map/ParticleLayerManager.h"
#include "shell/ScenarioConnections.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using Store = ScenarioConnections::Store;

// Every emitter of every level names a record that exists, and that record is the smoke or the steam the map
// painted a chimney or a vent for.
TEST(GeneratedEmitters, EveryLevelsEmittersNameTheScenariosSmokeOrSteam)
{
    // Map connections are installed once for both files and removed after the loop, so every file
    // below reads its layers with them in place.
    MapConnections::Install();
    // Both generated scenario files are checked in turn, each with its own file and particle
    // manager, and the shared layer manager and layer are emptied at the end of each pass so the
    // next file starts from no records.
    for (const char* name : {"Kestrova Demo.kstv", "Kestrova Test.kstv"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = testsupport::GeneratedData() / "Scenarios";
        MPath path;
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&folder));
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, name));
        ParticleManager particles;
        ASSERT_TRUE(particles.Initialize());
        ASSERT_TRUE(particles.ReadParticleResources(&file, nullptr));
        // The particles are connected as the particle store before any layer is read; the checks
        // below then expect each emitter's particleIndex to index this manager.
        ASSERT_TRUE(ScenarioConnections::ConnectStore(Store::Particles, &particles));
        (void)particleLayerManager.DeleteResources(0, 0xFFFFFFFE);
        ASSERT_TRUE(particleLayerManager.ReadParticleLayerResources(&file, nullptr));
        // A file with no particle layers fails here rather than passing with nothing checked.
        ASSERT_GT(particleLayerManager.GetResourceCount(), 0u);
        uint32_t smoke = 0;
        uint32_t steam = 0;
        for (uint32_t layer = 0; layer < particleLayerManager.GetResourceCount(); ++layer) {
            // Every layer record is loaded into the one shared particleLayer in turn, and its
            // emitter list is walked before the next one is loaded.
            ASSERT_TRUE(particleLayer.InitializeLayerFromResource(particleLayerManager.GetResource(layer)));
            for (const auto* emitter = particleLayer.GetEmitterListHead(); emitter != nullptr;
                 emitter = emitter->next) {
                // The valid flag is checked before particleIndex is used on the next line; the
                // message gives the layer and the resourceID so an emitter naming a missing record
                // can be found.
                ASSERT_EQ(emitter->valid, 1) << "layer " << layer << " names particle " << emitter->resourceID;
                const char* named = particles.GetResource(emitter->particleIndex)->GetResourceDescription();
                // Both names are counted as well as accepted, so a file whose emitters are all
                // Smoke passes the per-emitter check but fails the steam count after the loop.
                smoke += std::strcmp(named, "Smoke") == 0 ? 1 : 0;
                steam += std::strcmp(named, "Steam") == 0 ? 1 : 0;
                EXPECT_TRUE(std::strcmp(named, "Smoke") == 0 || std::strcmp(named, "Steam") == 0) << named;
            }
        }
        EXPECT_GT(smoke, 0u);
        EXPECT_GT(steam, 0u);
        // The shared layer is reset before its records are deleted and the file closes, leaving it
        // empty for the next file.
        particleLayer.Reset();
        (void)particleLayerManager.DeleteResources(0, 0xFFFFFFFE);
        (void)ScenarioConnections::ConnectStore(Store::Particles, nullptr);
        (void)file.CloseResourceFile();
    }
    MapConnections::Uninstall();
}

} // namespace
