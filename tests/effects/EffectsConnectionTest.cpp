// The effects library's connections to the scenario loader and the flying texts.
#include "EffectsTestWorld.h"
#include "LogCapture.h"

#include "effects/Effects.h"
#include "interface/FlyingText.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

// Removes the global links made by InstallEffects before the world restores the rest of the shared
// state.
class EffectsConnectionTest : public effectstest::EffectsWorld {
protected:
    void TearDown() override
    {
        ScenarioConnections::DisconnectAll();
        FlyingText::SetParticleStarter(nullptr);
        EffectsWorld::TearDown();
    }
};

TEST_F(EffectsConnectionTest, TheStoresLoadItemsAndFlyingTextParticlesAreConnected)
{
    LogCapture log;
    // Installing links the fixture's four stores into the scenario connections, as the checks
    // below confirm.
    InstallEffects();
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Particles), &particles);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Debris), &debris);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Explosions), &explosions);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Clouds), &clouds);
    // Scenario item numbers 7, 9, 10 and 17, with the message each one logs when it cannot read.
    const struct {
        uint32_t item;
        const char* failure;
    } items[] = {{7, "Could not load particle resources from the resource file."},
        {9, "Could not load debris resources from the resource file."},
        {10, "Could not load explosion resources from the resource file."},
        {17, "Could not load cloud resources from the resource file."}};
    for (const auto& item : items) {
        const ScenarioConnections::ItemReader reader = ScenarioConnections::GetItemReader(item.item);
        ASSERT_NE(reader, nullptr) << item.item;
        // With no file, each reader fails and logs its family's message.
        EXPECT_FALSE(reader(nullptr, nullptr)) << "no file";
        EXPECT_TRUE(log.Contains(item.failure)) << item.failure;
    }

    auto record = effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.imageResourceID = kSheet;
    Load(particles, std::vector {std::pair {1000u, record}}, MFile::kLittleEndian);
    const FlyingText::ParticleStarter starter = FlyingText::GetParticleStarter();
    ASSERT_NE(starter, nullptr);
    // Kind 0 uses particle record index 0 and starts four particles.
    starter(0, 4, 10.0, 20.0, 1.0, 0.0);
    // With only one record loaded, kArrivalParticle resolves to nothing, so the total stays at
    // four.
    starter(FlyingText::kArrivalParticle, 1, 10.0, 20.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), 4u) << "a kind that names no record starts nothing";
}

} // namespace
