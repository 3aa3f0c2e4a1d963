// The goody and teleporter records: both byte orders, references, validation, malformed records refused.
#include "LogCapture.h"
#include "PickupTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace pickuptest;

namespace {

// The value that tests expect in an image index field that refers to no image, as both the default
// record and the read-back show.
constexpr uint32_t kNone = 99999999;

// Tests change the global MFile::currentEndianness, so it is saved before each test and restored
// after it.
class PickupRecordsTest : public testing::Test {
protected:
    void SetUp() override { savedOrder = MFile::currentEndianness; }
    void TearDown() override { MFile::currentEndianness = savedOrder; }
    uint32_t savedOrder = 0;
};

TEST_F(PickupRecordsTest, SizesRangesAndDefaults)
{
    // These are the byte sizes of the two records in the file. Truncated or padded copies of them
    // are built from these sizes.
    EXPECT_EQ(recordLayout<GoodyPropertiesResource>.Size(), 1960u);
    EXPECT_EQ(recordLayout<TeleporterPropertiesResource>.Size(), 2444u);
    PickupTestWorld world;
    EXPECT_EQ(world.goodies.GetCapacity(), 100u);
    EXPECT_EQ(world.teleporters.GetCapacity(), 100u);
    // CreateNewDefaultGoody returns the new record's index, or kNoIndex when it fails.
    const uint32_t index = world.goodies.CreateNewDefaultGoody("fresh");
    ASSERT_NE(index, ResourceManager::kNoIndex);
    const GoodyPropertiesResource* goody = world.goodies.GetRecord(index);
    EXPECT_STREQ(goody->collectedMessage, "Goody collected !");
    EXPECT_EQ(goody->hitCount, 2u);
    EXPECT_FLOAT_EQ(goody->pushFactor, 2.0f);
    EXPECT_FLOAT_EQ(goody->megaWeaponRechargeTime, 0.1f);
    EXPECT_EQ(goody->imageIndex, kNone) << "the image is missing";
    const auto tele = DefaultRecord<TeleporterPropertiesResource>();
    EXPECT_EQ(tele.teleportMode, 1u);
    EXPECT_EQ(tele.keepsHeading, 1u);
    EXPECT_FLOAT_EQ(tele.teleportRadius, 32.0f);
}

// Records written in one byte order read back the same, with their references resolved.
TEST_F(PickupRecordsTest, BothRecordsReadTheSameFromEitherByteOrder)
{
    // Records are added and processed while currentEndianness is set to the writing order. It is
    // then set back to host order before the values are read.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        PickupTestWorld world;
        SpriteImage* icon = world.AddSprite(21000, 24, 24);
        SpriteImage* ring = world.AddSprite(21001, 48, 48);
        auto goody = DefaultRecord<GoodyPropertiesResource>();
        goody.imageID = 21000;
        goody.haloImageUsed = 1;
        goody.haloImageID = 21001;
        goody.speedMinimum = 30.0f;
        goody.speedMaximum = 45.5f;
        goody.fuelUsed = 1;
        goody.fuelAmount = 250.0f;
        goody.scorePoints = 1500;
        goody.componentCount = 3;
        goody.timeAmount = -12.5f;
        snprintf(goody.collectedMessage, sizeof(goody.collectedMessage), "Fuel!");
        auto tele = DefaultRecord<TeleporterPropertiesResource>();
        tele.baseImageUsed = 1;
        tele.baseImageID = 21001;
        tele.teleportMode = 5;
        tele.teleportDistance = 700.0f;
        tele.damageParticleOffsetX[2] = -7.25f;
        tele.healthMinimum = 40.0f;
        tele.healthMaximum = 60.0f;
        MFile::currentEndianness = order;
        ASSERT_TRUE(AddRecord(world.goodies, 1000, goody, order));
        ASSERT_TRUE(AddRecord(world.teleporters, 1003, tele, order));
        world.goodies.ProcessRecords();
        world.teleporters.ProcessRecords();
        MFile::currentEndianness = MFile::hostEndianness;

        ASSERT_EQ(world.goodies.GetResourceCount(), 1u);
        const GoodyPropertiesResource* read = world.goodies.GetRecord(0);
        EXPECT_FLOAT_EQ(read->speedMaximum, 45.5f);
        EXPECT_FLOAT_EQ(read->fuelAmount, 250.0f);
        EXPECT_EQ(read->scorePoints, 1500u);
        EXPECT_EQ(read->componentCount, 3u);
        EXPECT_FLOAT_EQ(read->timeAmount, -12.5f);
        EXPECT_STREQ(read->collectedMessage, "Fuel!");
        // Processing leaves the stored index field untouched. The resolved sprite pointers are
        // kept apart and read through GetResolved.
        EXPECT_EQ(read->imageIndex, kNone) << "the index word is kept as stored";
        EXPECT_EQ(world.goodies.GetResolved(0)->image, icon);
        EXPECT_EQ(world.goodies.GetResolved(0)->haloImage, ring);
        ASSERT_EQ(world.teleporters.GetResourceCount(), 1u);
        const TeleporterPropertiesResource* readTele = world.teleporters.GetRecord(0);
        EXPECT_EQ(readTele->teleportMode, 5u);
        EXPECT_FLOAT_EQ(readTele->teleportDistance, 700.0f);
        EXPECT_FLOAT_EQ(readTele->damageParticleOffsetX[2], -7.25f);
        EXPECT_FLOAT_EQ(readTele->healthMaximum, 60.0f);
        EXPECT_EQ(world.teleporters.GetResolved(0)->baseImage, ring);
    }
}

TEST_F(PickupRecordsTest, MalformedRecordsAreRefusedAndTheRestLoads)
{
    LogCapture log;
    PickupTestWorld world;
    const auto goody = DefaultRecord<GoodyPropertiesResource>();
    std::vector<uint8_t> wrongType = FileBytes(goody, MFile::hostEndianness);
    // Flipping bit 0x20 of the first byte changes the record's leading byte, and this record must
    // be refused.
    wrongType[0] ^= 0x20;
    std::vector<uint8_t> shortRecord = FileBytes(goody, MFile::hostEndianness);
    // At 1196 bytes the record is shorter than its 1960-byte layout, and the log reports it as a
    // size discrepancy.
    shortRecord.resize(1196);
    std::vector<uint8_t> tiny = FileBytes(goody, MFile::hostEndianness);
    tiny.resize(12);
    ASSERT_TRUE(AddBytes(world.goodies, GoodyPropertiesResource::kType, 1000, wrongType));
    ASSERT_TRUE(AddBytes(world.goodies, GoodyPropertiesResource::kType, 1001, shortRecord));
    ASSERT_TRUE(AddBytes(world.goodies, GoodyPropertiesResource::kType, 1002, tiny));
    ASSERT_TRUE(AddRecord(world.goodies, 1003, goody));
    const auto tele = DefaultRecord<TeleporterPropertiesResource>();
    std::vector<uint8_t> longTele = FileBytes(tele, MFile::hostEndianness);
    // 2448 bytes is four more than the 2444-byte layout, so a record that is too long is refused
    // as well.
    longTele.resize(2448);
    ASSERT_TRUE(AddBytes(world.teleporters, TeleporterPropertiesResource::kType, 1000, longTele));
    ASSERT_TRUE(AddRecord(world.teleporters, 1001, tele));
    world.goodies.ProcessRecords();
    world.teleporters.ProcessRecords();

    ASSERT_EQ(world.goodies.GetResourceCount(), 1u);
    EXPECT_EQ(world.goodies.GetResourceIDFromIndex(0), 1003u);
    ASSERT_EQ(world.teleporters.GetResourceCount(), 1u);
    EXPECT_EQ(world.teleporters.GetResourceIDFromIndex(0), 1001u);
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
    EXPECT_FALSE(log.Contains("Could not get sprite image for image resource 99999999."))
        << "a record whose images are all none loads without a missing image";
}

// Each rule pairs a change to a default record with the condition that must hold once that record
// is processed.
template <typename Record>
struct Rule {
    const char* what;
    std::function<void(Record&)> set;
    std::function<bool(const Record&)> holds;
};

// Each rule gets its own record with id 1000 + i, and all are processed together. The count check
// means every record must survive validation, and rule i is compared with the record at index i.
template <typename Record, typename Manager>
void CheckRules(Manager& manager, const std::vector<Rule<Record>>& rules)
{
    for (size_t i = 0; i < rules.size(); ++i) {
        auto record = DefaultRecord<Record>();
        rules[i].set(record);
        ASSERT_TRUE(AddRecord(manager, static_cast<uint32_t>(1000 + i), record));
    }
    manager.ProcessRecords();
    ASSERT_EQ(manager.GetResourceCount(), rules.size());
    for (size_t i = 0; i < rules.size(); ++i)
        EXPECT_TRUE(rules[i].holds(*manager.GetRecord(static_cast<uint32_t>(i)))) << rules[i].what;
}

TEST_F(PickupRecordsTest, GoodyValidationBringsValuesIntoTheirRules)
{
    using G = GoodyPropertiesResource;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each rule puts an out-of-range value into one record. For example, speeds 80 and 20 are
    // swapped, a NaN recharge takes its default of 0.1, a particle count of 4000000000 is cut to
    // 256, and a distortion of 44 becomes 0 while 43 is kept.
    const std::vector<Rule<G>> rules = {
        {"flags above 1 become 1", [](G& r) { r.shootable = 7; r.pushable = 2; },
            [](const G& r) { return r.shootable == 1 && r.pushable == 1; }},
        {"reversed speeds are swapped", [](G& r) { r.speedMinimum = 80; r.speedMaximum = 20; },
            [](const G& r) { return r.speedMinimum == 20 && r.speedMaximum == 80; }},
        // 0.01f lies just below 0.01: the least float not below the limit, which the next validation keeps.
        {"recharge 0.005 becomes 0.01", [](G& r) { r.megaWeaponRechargeTime = 0.005f; },
            [](const G& r) { return r.megaWeaponRechargeTime == std::nextafter(0.01f, 1.0f); }},
        {"a NaN recharge takes its default", [nan](G& r) { r.megaWeaponRechargeTime = nan; },
            [](const G& r) { return r.megaWeaponRechargeTime == 0.1f; }},
        {"distortion 44 becomes 0", [](G& r) { r.megaBombDistortion = 44; r.megaBallDistortion = 43; },
            [](const G& r) { return r.megaBombDistortion == 0 && r.megaBallDistortion == 43; }},
        {"fade time -1 becomes 0", [](G& r) { r.fadeTime = -1.0f; }, [](const G& r) { return r.fadeTime == 0.0f; }},
        {"negative return radii are negated", [](G& r) { r.returnAttractionRadius = -100; r.returnArrivalRadius = -8; },
            [](const G& r) { return r.returnAttractionRadius == 100 && r.returnArrivalRadius == 8; }},
        {"push factor below 1 becomes 1", [](G& r) { r.pushFactor = 0.25f; }, [](const G& r) { return r.pushFactor == 1.0f; }},
        {"bomb damage 0 becomes 1", [](G& r) { r.megaBombDamage = 0.0f; }, [](const G& r) { return r.megaBombDamage == 1.0f; }},
        {"times below 1 become 1", [](G& r) { r.mechaTime = 0.5f; r.timeStopTime = -3; },
            [](const G& r) { return r.mechaTime == 1.0f && r.timeStopTime == 1.0f; }},
        {"colours are clamped", [](G& r) { r.glowRed = 3; r.haloBlue = -1; },
            [](const G& r) { return r.glowRed == 1.0f && r.haloBlue == 0.0f; }},
        {"a particle count cannot freeze a frame", [](G& r) { r.primaryParticleCount = 4000000000u; },
            [](const G& r) { return r.primaryParticleCount == 256u; }},
        {"an infinite speed is held finite", [](G& r) { r.speedMaximum = std::numeric_limits<float>::infinity(); },
            [](const G& r) { return std::isfinite(r.speedMaximum); }},
        {"an unterminated message is cut", [](G& r) { memset(r.collectedMessage, 'A', sizeof(r.collectedMessage)); },
            [](const G& r) { return r.collectedMessage[255] == 0; }},
        {"reserved words are zeroed", [](G& r) { r.reserved[10] = 5; }, [](const G& r) { return r.reserved[10] == 0; }},
    };
    PickupTestWorld world;
    CheckRules(world.goodies, rules);
}

TEST_F(PickupRecordsTest, TeleporterValidationBringsValuesIntoTheirRules)
{
    using T = TeleporterPropertiesResource;
    // As with goodies, each rule gets its own record. For example, mode 9 falls to 6 while 0
    // passes, health 0 and 0 rises to 1 and 1, and a negative turn rate maximum of −1 is read back
    // as 90.
    const std::vector<Rule<T>> rules = {
        {"mode 9 becomes 6", [](T& r) { r.teleportMode = 9; }, [](const T& r) { return r.teleportMode == 6; }},
        {"mode 0 passes", [](T& r) { r.teleportMode = 0; }, [](const T& r) { return r.teleportMode == 0; }},
        {"health 0 and 0 becomes 1 and 1", [](T& r) { r.healthMinimum = 0; r.healthMaximum = 0; },
            [](const T& r) { return r.healthMinimum == 1 && r.healthMaximum == 1; }},
        {"reversed health is swapped", [](T& r) { r.healthMinimum = 90; r.healthMaximum = 30; },
            [](const T& r) { return r.healthMinimum == 30 && r.healthMaximum == 90; }},
        {"overlay scale 5 becomes 10", [](T& r) { r.overlayScalePercent = 5; },
            [](const T& r) { return r.overlayScalePercent == 10; }},
        {"re-arm delay -2 becomes 1", [](T& r) { r.rearmDelay = -2; }, [](const T& r) { return r.rearmDelay == 1; }},
        {"keeps heading 3 becomes 1", [](T& r) { r.keepsHeading = 3; }, [](const T& r) { return r.keepsHeading == 1; }},
        {"negative radii become 1", [](T& r) { r.collisionRadius = -5; r.teleportRadius = -1; },
            [](const T& r) { return r.collisionRadius == 1 && r.teleportRadius == 1; }},
        {"negative rates become 0", [](T& r) { r.speedMinimum = -4; r.turnRateMaximum = -1; },
            [](const T& r) { return r.speedMinimum == 0 && r.turnRateMinimum == 0 && r.turnRateMaximum == 90; }},
        {"distortion 44 becomes 0", [](T& r) { r.activationDistortion = 44; },
            [](const T& r) { return r.activationDistortion == 0; }},
        {"reserved words are zeroed", [](T& r) { r.reserved[500] = 9; }, [](const T& r) { return r.reserved[500] == 0; }},
    };
    PickupTestWorld world;
    CheckRules(world.teleporters, rules);
}

} // namespace
