// Test helper: the effect singletons as fresh instances over a sprite store of test sheets, and records added as a
// file of either byte order would hold them.
#pragma once

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "effects/CloudManager.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace effectstest {

// A record of the layout's defaults with its frame, in host order.
template <typename Record>
Record DefaultRecord(uint32_t version = ResourceVersionHeader::kFirstVersion)
{
    Record record;
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, version);
    return record;
}

// The bytes a file in `order` holds for a host-order record (cut or grown to `length` when given).
template <typename Record>
std::vector<uint8_t> FileBytes(const Record& record, uint32_t order, size_t length = sizeof(Record))
{
    std::vector<uint8_t> bytes(sizeof(Record));
    EXPECT_TRUE(recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        order));
    bytes.resize(length);
    return bytes;
}

inline void AddBytes(ResourceManager& store, uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes)
{
    auto resource = std::make_unique<MResource>();
    ASSERT_TRUE(resource->CreateResource(type, id, "effect", static_cast<uint32_t>(bytes.size()), bytes.data()));
    ASSERT_TRUE(store.AddResource(resource.get()));
    (void)resource.release();
}

// Every effect singleton, fresh, with the clock in fixed steps at game time 100 and a plain white sheet under
// each of the sprite IDs 5000 to 5003 (5001 animates frames 0 to 3 forward at 10 per second, 5002 back and forth).
class EffectsWorld : public testing::Test {
public:
    static constexpr uint32_t kSheet = 5000;
    static constexpr uint32_t kForwardSheet = 5001;
    static constexpr uint32_t kBackAndForthSheet = 5002;
    static constexpr uint32_t kColoredSheet = 5003;

protected:

    void SetUp() override
    {
        savedOrder = MFile::currentEndianness;
        savedTimer = *VideoTimer::videoTimer;
        savedComplexity = General::general->graphicalComplexity;
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        VideoTimer::videoTimer->gameTime = 100.0;
        (void)Trigonometry::Initialize();
        ASSERT_TRUE(sprites.Initialize());
        AddSheet(kSheet, 0, 0, 0);
        AddSheet(kForwardSheet, 0, 3, 0);
        AddSheet(kBackAndForthSheet, 0, 3, 1);
        AddSheet(kColoredSheet, 0, 0, 0);
        ASSERT_TRUE(particles.Initialize());
        ASSERT_TRUE(debris.Initialize());
        ASSERT_TRUE(particleList.InitializeParticles());
        ASSERT_TRUE(debrisList.InitializeDebris());
        ASSERT_TRUE(explosions.Initialize());
        ASSERT_TRUE(clouds.Initialize());
    }
    void TearDown() override
    {
        MFile::currentEndianness = savedOrder;
        *VideoTimer::videoTimer = savedTimer;
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
        General::general->graphicalComplexity = savedComplexity;
        SpriteManager::spriteManager = savedSprites;
    }

    SpriteImage* AddSheet(uint32_t id, uint16_t first, uint16_t last, uint16_t loopMode)
    {
        auto* image = new SpriteImage();
        image->resourceID = id;
        image->initialized = true;
        image->radius = 8.0;
        image->firstFrame = first;
        image->lastFrame = last;
        image->loopMode = loopMode;
        image->frameRate = 10.0;
        EXPECT_TRUE(sprites.InitializeNewSpriteFromPointer(image));
        return image;
    }

    // Adds a host-order record as a file in `order` holds it and runs the reading steps on the whole store.
    template <typename Manager, typename Record>
    void Load(Manager& manager, const std::vector<std::pair<uint32_t, Record>>& records, uint32_t order)
    {
        MFile::currentEndianness = order;
        for (const auto& [id, record] : records)
            AddBytes(manager, Record::kType, id, FileBytes(record, order));
        manager.ProcessRecords();
        MFile::currentEndianness = savedOrder;
    }

    // One frame of play at the fixed step.
    void Step(uint32_t frames = 1)
    {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
            particleList.UpdateParticles();
            debrisList.UpdateDebris();
        }
    }

    uint32_t savedOrder = 0;
    VideoTimer savedTimer;
    uint32_t savedComplexity = 0;
    SpriteManager* savedSprites = SpriteManager::spriteManager;
    SpriteManager sprites;
    ParticleManager particles;
    DebrisManager debris;
    ParticleList particleList;
    DebrisList debrisList;
    ExplosionManager explosions;
    CloudManager clouds;
};

} // namespace effectstest
