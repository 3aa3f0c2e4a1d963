// The player's planes and plane ladder the data generator writes into both scenarios: the records load whole, name
// what the scenario holds, rise in strength, and the ladder gives a new game its planes.
#include "PlayerTestWorld.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "shell/GameControl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <memory>
#include <string>

using namespace playertest;

namespace {

// Each instance is run with one scenario file name. SetUp opens that file from the generated
// Scenarios folder and fills the weapon managers, the plane manager and the ladder from it, so
// both test bodies work on fully loaded managers.
class GeneratedPlayerAircraftTest : public testing::TestWithParam<const char*> {
protected:
    // The reads go in a fixed order: projectiles, emitters and weapons first, then the planes,
    // then the ladder. Any failed read is a fatal failure, and gtest then skips the test body.
    void SetUp() override
    {
        const std::filesystem::path scenarioFolder = testsupport::GeneratedData() / "Scenarios";
        ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
        ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
        ASSERT_TRUE(world.weapons.projectiles.ReadProjectileResources(&file, nullptr));
        ASSERT_TRUE(world.weapons.emitters.ReadEmitterResources(&file, nullptr));
        ASSERT_TRUE(world.weapons.weapons.ReadWeaponResources(&file, nullptr));
        ASSERT_TRUE(world.manager.ReadPlayerAircraftResources(&file, nullptr));
        ASSERT_TRUE(world.ladder.ReadAircraftProgressionPropertiesResources(&file));
    }
    // The close result is discarded. TearDown also runs after a SetUp that failed partway.
    void TearDown() override { (void)file.CloseResourceFile(); }

    // The unique_ptr releases the resource at once, so this only tests whether the open scenario
    // holds that type and id.
    bool Held(uint32_t type, uint32_t id)
    {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    }
    // The frames of a sprite sheet of the scenario (its animation range); 0 when it is not there.
    uint32_t Frames(uint32_t id)
    {
        std::unique_ptr<MResource> resource(file.GetResource(SpriteSheetHeader::kResourceType, id));
        // A resource shorter than the header counts as absent, so the memcpy below never reads
        // past the resource's data.
        if (resource == nullptr || resource->GetResourceLength() < sizeof(SpriteSheetHeader))
            return 0;
        SpriteSheetHeader header;
        memcpy(&header, resource->GetResourceDataPointer(), sizeof(header));
        uint32_t first = header.firstFrame;
        uint32_t last = header.lastFrame;
        // A framesAcross above kMaximumFrames is read as a sign that the header is in the other
        // byte order, so first and last are flipped before use. framesAcross itself is used only
        // for this check.
        if (header.framesAcross > SpriteSheetHeader::kMaximumFrames) {
            first = MFile::Flip4Bytes(first);
            last = MFile::Flip4Bytes(last);
        }
        // The range is inclusive: first 0 and last 11 give 12 frames.
        return last - first + 1;
    }

    MPath scenarios;
    MResourceFile file;
    PlayerTestWorld world {false};
};

TEST_P(GeneratedPlayerAircraftTest, PlanesLoadWholeAndNameWhatTheScenarioHolds)
{
    // The scenario holds five plane records. Each one is checked against the sprite, explosion,
    // particle and sound-category resources of the same file.
    ASSERT_EQ(world.manager.GetResourceCount(), 5u);
    const uint32_t sprite = MResource::MakeType("SPRT");
    const uint32_t category = MResource::MakeType("SCAT");
    const uint32_t explosion = MResource::MakeType("EXPL");
    const uint32_t particle = MResource::MakeType("PART");
    for (uint32_t index = 0; index < world.manager.GetResourceCount(); ++index) {
        const PlayerAircraftPropertiesResource* plane = world.manager.GetRecord(index);
        SCOPED_TRACE(plane->nameLine1);
        // The normal image only needs some frames, while the roll and loop sheets must have
        // exactly the frame counts the record gives.
        EXPECT_GT(Frames(plane->normalImageID), 0u);
        EXPECT_EQ(Frames(plane->rollImageID), plane->rollImageFrameCount);
        EXPECT_EQ(plane->rollImageFrameCount % 2, 0u) << "half the roll frames to each side";
        EXPECT_EQ(Frames(plane->loopImageID), plane->loopImageFrameCount);
        if (plane->hasRollImage2 == 1) {
            EXPECT_EQ(Frames(plane->rollImage2ID), plane->rollImage2FrameCount);
            // The two roll ranges plus one frame must make a full turn of 24 frames, for example
            // 12 + 1 + 11.
            EXPECT_EQ(plane->rollImageFrameCount + 1 + plane->rollImage2FrameCount, 24u) << "15 degrees a frame";
        }
        if (plane->hasGlow == 1)
            EXPECT_TRUE(Held(sprite, plane->glowImageID));
        if (plane->hasMechaImage == 1)
            EXPECT_TRUE(Held(sprite, plane->mechaImageID));
        EXPECT_TRUE(Held(sprite, plane->invincibilityImageID));
        EXPECT_TRUE(Held(sprite, plane->parachuteImageID));
        EXPECT_TRUE(Held(explosion, plane->impactExplosionID));
        EXPECT_TRUE(Held(explosion, plane->deathExplosionID));
        EXPECT_TRUE(Held(particle, plane->damageSmokeParticleID));
        EXPECT_TRUE(Held(particle, plane->exhaustParticleID));
        // Every sound slot must name a held sound category, whether or not the slot is marked
        // used.
        for (uint32_t sound = 0; sound < PlayerAircraftPropertiesResource::kAircraftSoundCount; ++sound)
            EXPECT_TRUE(Held(category, plane->aircraftSoundIDs[sound])) << sound;
        EXPECT_EQ(plane->aircraftSoundUsed[PlayerAircraftPropertiesResource::kEngineSound], 1u)
            << "every plane's engine drone is heard";
        for (const AircraftSoundReference& event : plane->eventSounds)
            EXPECT_TRUE(Held(category, event.id)) << event.id;
        EXPECT_EQ(plane->hasPrimaryWeapon + plane->hasSecondaryWeapon + plane->hasTertiaryWeapon, 3u);
        EXPECT_GE(plane->primaryWeaponLevels, 2u);
        EXPECT_GT(plane->maximumSpeed, plane->minimumSpeed);
    }
    // All six status calls write into this one counter, and it must end at 5 even though all six
    // calls are expected to return true.
    uint32_t passed = 0;
    EXPECT_TRUE(world.manager.StatusAircraftHavePrimaryWeapons(&passed));
    EXPECT_TRUE(world.manager.StatusAircraftHaveSecondaryWeapons(&passed));
    EXPECT_TRUE(world.manager.StatusAircraftHaveTertiaryWeapons(&passed));
    EXPECT_TRUE(world.manager.StatusAircraftHaveShootingWeapons(&passed));
    EXPECT_TRUE(world.manager.StatusAircraftHaveCollisionCircles(&passed));
    EXPECT_TRUE(world.manager.StatusAircraftHaveBombingWeapons(&passed)) << "bombs are the tertiary weapon";
    EXPECT_EQ(passed, 5u);

    // Rising strength: trainer, fighter, heavy fighter, interceptor.
    const auto* trainer = world.manager.GetRecord(0);
    const auto* fighter = world.manager.GetRecord(1);
    const auto* heavy = world.manager.GetRecord(2);
    const auto* interceptor = world.manager.GetRecord(3);
    // Speed is compared only along trainer, fighter and interceptor. The heavy fighter is placed
    // by its shields and price instead.
    EXPECT_LT(trainer->maximumSpeed, fighter->maximumSpeed);
    EXPECT_LT(fighter->maximumSpeed, interceptor->maximumSpeed);
    EXPECT_GT(heavy->shieldCapacity, fighter->shieldCapacity);
    EXPECT_LT(trainer->primaryWeaponLevels, fighter->primaryWeaponLevels);
    EXPECT_LT(fighter->primaryWeaponLevels, interceptor->primaryWeaponLevels);
    EXPECT_LT(trainer->price, fighter->price);
    EXPECT_LT(heavy->price, interceptor->price);
}

// The ladder reads the score and level from the shared GameControl object. Each
// UpdateCurrentAircraft call adds to the pool the planes whose conditions are now met.
TEST_P(GeneratedPlayerAircraftTest, TheLadderGivesTheTrainerFirstAndTheRestByScoreAndLevel)
{
    const AircraftProgressionPropertiesResource& ladder = world.ladder.GetRecord();
    EXPECT_EQ(ladder.slotCount, 6u);
    EXPECT_TRUE(world.ladder.StatusProgressionStartsWithAircraft());
    // The global score and level are reset first, so that values left by another test cannot
    // unlock more than the trainer.
    GameControl::gameControl->currentLevel = 0;
    GameControl::gameControl->score = 0;
    world.ladder.InitializeStartingAircraft();
    ASSERT_EQ(world.pool.totalAircraft, 1u) << "the trainer; the escort and the spare trainer wait in reserve";
    EXPECT_EQ(world.pool.controlledAircraft->propertiesID, 1000u);
    EXPECT_STREQ(world.pool.controlledAircraft->fullName, "Wren T-1 (trainer)");

    // The score is set to exactly slot 1's unlock score, and that is enough to add the fighter, so
    // reaching the score counts as unlocking.
    GameControl::gameControl->score = ladder.unlockScore[1];
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(world.pool.totalAircraft, 2u) << "the fighter by score";
    // Level 2 is counted from zero, so it is the third level.
    GameControl::gameControl->currentLevel = 2;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(world.pool.totalAircraft, 3u) << "the heavy fighter from the third level";
    // Jumping to slot 3's unlock score adds only the interceptor: the total goes from 3 to 4.
    GameControl::gameControl->score = ladder.unlockScore[3];
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(world.pool.totalAircraft, 4u) << "the interceptor by a higher score";
    // The escort in slot 4 joins only once the first four slots are all marked lost.
    for (uint32_t slot = 0; slot < 4; ++slot)
        world.ladder.slotAircraft[slot]->lost = true;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(world.pool.totalAircraft, 5u) << "the escort comes when every plane is lost";
    EXPECT_EQ(world.ladder.slotAircraft[4]->propertiesID, 1004u);
}

// Each test body runs once for each of the two scenario files.
INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedPlayerAircraftTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));

} // namespace
