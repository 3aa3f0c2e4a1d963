// The 'CARR' record: both byte orders, validation, malformed records refused, references and the editor's checks.
#include "CarrierTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace carriertest;
using weaponstest::AddBytes;
using weaponstest::AddRecord;
using weaponstest::DefaultRecord;
using weaponstest::FileBytes;

namespace {

// The value the manager leaves in an ID or index slot whose reference found nothing, as the checks
// below expect after processing and resolving.
constexpr uint32_t kNone = 99999999;

// Tests set MFile::currentEndianness to read records in a chosen byte order, so the fixture saves
// it before each test and puts it back after, keeping the next test on the order it started with.
class CarrierRecordsTest : public testing::Test {
protected:
    void SetUp() override { savedOrder = MFile::currentEndianness; }
    void TearDown() override { MFile::currentEndianness = savedOrder; }
    uint32_t savedOrder = 0;
};

TEST_F(CarrierRecordsTest, RecordReadsTheSameFromEitherByteOrder)
{
    // The same record is written once in each byte order into a fresh world, and every field must
    // read back identically either way.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        CarrierTestWorld world;
        world.weapons.AddSprite(5000, 64, 200);
        world.AddTurretRecord(1010);
        auto record = CarrierTestWorld::BasicRecord();
        record.baseImageUsed = 1;
        record.baseImageID = 5000;
        record.collisionCircleCount = 3;
        record.collisionCircleX[2] = -12.5f;
        record.turretUsed[3] = 1;
        record.turretID[3] = 1010;
        record.turretOffsetY[3] = -48.25f;
        record.turretAngle[3] = 180.0f;
        record.shieldPerLevel = 12.5f;
        record.escortYawRate = 33.0f;
        record.landingVoice.used = 1;
        record.landingVoice.id = 1042;
        record.deathDistortionType = 17;
        world.weapons.Load();
        // The order is set before the record is added and processed so its bytes are read as they
        // were written, then set back to host order so the held record's fields are read natively.
        MFile::currentEndianness = order;
        ASSERT_TRUE(AddRecord(world.manager, 1000, record, order));
        world.manager.ProcessRecords();
        MFile::currentEndianness = MFile::hostEndianness;
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const CarrierPropertiesResource* held = world.manager.GetRecord(0);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->collisionCircleCount, 3u);
        // The unary plus hands EXPECT_EQ a plain float value rather than a reference to the
        // record's field.
        EXPECT_EQ(+held->collisionCircleX[2], -12.5f);
        EXPECT_EQ(+held->collisionCircleRadius[1], 30.0f);
        EXPECT_EQ(held->turretID[3], 1010u);
        // Only one turret record exists, so the slot 3 reference resolves to index 0 and the
        // resolved count is 1.
        EXPECT_EQ(held->turretIndex[3], 0u);
        EXPECT_EQ(held->turretCount, 1u);
        EXPECT_EQ(+held->turretOffsetY[3], -48.25f);
        EXPECT_EQ(+held->turretAngle[3], 180.0f);
        EXPECT_EQ(+held->shieldPerLevel, 12.5f);
        EXPECT_EQ(+held->escortYawRate, 33.0f);
        EXPECT_EQ(held->landingVoice.id, 1042u);
        EXPECT_EQ(held->landingVoice.index, kNone); // no such sound category held
        EXPECT_EQ(held->deathDistortionType, 17u);
        // Fields the test never set (radius 30, deck length 128) must also survive the byte swap,
        // so they are checked too.
        EXPECT_EQ(+held->deckLength, 128.0f);
        ASSERT_NE(world.manager.GetResolved(0), nullptr);
        EXPECT_NE(world.manager.GetResolved(0)->baseImage, nullptr);
    }
}

// Each row breaks one rule of the record; validation brings it back and reports the change.
TEST_F(CarrierRecordsTest, ValidationCorrectsEachRule)
{
    // Each case pairs a change that breaks one rule with a check of the value validation must put
    // back.
    struct Case {
        const char* name;
        std::function<void(CarrierPropertiesResource&)> breakIt;
        std::function<void(const CarrierPropertiesResource&)> check;
    };
    const Case cases[] = {
        {"16 collision circles become 15", [](auto& r) { r.collisionCircleCount = 16; },
            [](const auto& r) { EXPECT_EQ(r.collisionCircleCount, 15u); }},
        {"17 ring sprites become 16", [](auto& r) { r.ringSpriteCount = 17; },
            [](const auto& r) { EXPECT_EQ(r.ringSpriteCount, 16u); }},
        {"distortion 44 becomes none", [](auto& r) { r.deathDistortionType = 44; },
            [](const auto& r) { EXPECT_EQ(r.deathDistortionType, 0u); }},
        {"shield pair put in order",
            [](auto& r) {
                r.shieldMinimum = 5.0f;
                r.shieldMaximum = 3.0f;
            },
            [](const auto& r) {
                EXPECT_EQ(+r.shieldMinimum, 3.0f);
                EXPECT_EQ(+r.shieldMaximum, 5.0f);
            }},
        {"shield below 1", [](auto& r) { r.shieldMinimum = 0.25f; }, [](const auto& r) { EXPECT_EQ(+r.shieldMinimum, 1.0f); }},
        {"ring scale 0.2 becomes 0.5", [](auto& r) { r.ringSpriteScale = 0.2f; },
            [](const auto& r) { EXPECT_EQ(+r.ringSpriteScale, 0.5f); }},
        {"flag 7 becomes 1", [](auto& r) { r.landingVoice.used = 7; }, [](const auto& r) { EXPECT_EQ(r.landingVoice.used, 1u); }},
        {"negative speed", [](auto& r) { r.velocity = -3.0f; }, [](const auto& r) { EXPECT_EQ(+r.velocity, 0.0f); }},
        {"NaN escort speed takes the default", [](auto& r) { r.escortVelocity = std::numeric_limits<float>::quiet_NaN(); },
            [](const auto& r) { EXPECT_EQ(+r.escortVelocity, 50.0f); }},
        {"capture length below 1", [](auto& r) { r.captureLength = 0.0f; }, [](const auto& r) { EXPECT_EQ(+r.captureLength, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarrierTestWorld world;
        auto record = CarrierTestWorld::BasicRecord();
        c.breakIt(record);
        ASSERT_TRUE(AddRecord(world.manager, 1000, record));
        // Validation returns true when it changed something; the second call returning false shows
        // that a corrected record stays as it is.
        EXPECT_TRUE(world.manager.ValidateCarrierProperties(0));
        c.check(*world.manager.GetRecord(0));
        EXPECT_FALSE(world.manager.ValidateCarrierProperties(0)) << "a second pass changes nothing";
    }
}

// Reserved words set to any value are cleared, yet validation still reports no change, so a record
// whose only difference lies there counts as unchanged.
TEST_F(CarrierRecordsTest, ReservedWordsAreZeroedWithoutReportingAChange)
{
    CarrierTestWorld world;
    auto record = CarrierTestWorld::BasicRecord();
    record.reserved[0] = 0xdeadbeef;
    record.reserved[481] = 7;
    ASSERT_TRUE(AddRecord(world.manager, 1000, record));
    EXPECT_FALSE(world.manager.ValidateCarrierProperties(0));
    EXPECT_EQ(world.manager.GetRecord(0)->reserved[0], 0u);
    EXPECT_EQ(world.manager.GetRecord(0)->reserved[481], 0u);
}

// Five records go in under IDs 1000 to 1004: one full size, one of 20 bytes, one with a byte too
// many, one missing its last 4 bytes, and one whose header names another type. Only 1000 is kept.
TEST_F(CarrierRecordsTest, MalformedRecordsAreRefused)
{
    CarrierTestWorld world;
    const auto good = CarrierTestWorld::BasicRecord();
    std::vector<uint8_t> bytes = FileBytes(good, MFile::hostEndianness);
    ASSERT_TRUE(AddBytes(world.manager, CarrierPropertiesResource::kType, 1000, bytes));
    std::vector<uint8_t> shortRecord(bytes.begin(), bytes.begin() + 20);
    ASSERT_TRUE(AddBytes(world.manager, CarrierPropertiesResource::kType, 1001, shortRecord));
    std::vector<uint8_t> longRecord = bytes;
    longRecord.push_back(0);
    ASSERT_TRUE(AddBytes(world.manager, CarrierPropertiesResource::kType, 1002, longRecord));
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 4);
    ASSERT_TRUE(AddBytes(world.manager, CarrierPropertiesResource::kType, 1003, truncated));
    auto wrongType = good;
    wrongType.header = ResourceVersionHeader::Make(MResource::MakeType("TURR"), ResourceVersionHeader::kFirstVersion);
    ASSERT_TRUE(AddRecord(world.manager, 1004, wrongType));
    world.manager.ProcessRecords();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResourceIDFromIndex(0), 1000u);
}

// Slot 1 names sprite 5999, which was never added. Its ID becomes kNone and its image null, and
// the count of layer images becomes 2. Slot 2 stays in place rather than moving down, and the
// missing turret 1021 is cleared the same way.
TEST_F(CarrierRecordsTest, ReferencesResolveAndMissingLayersAreCleared)
{
    CarrierTestWorld world;
    world.weapons.AddSprite(5001, 16, 16);
    world.weapons.AddSprite(5002, 16, 16);
    world.AddTurretRecord(1020);
    auto record = CarrierTestWorld::BasicRecord();
    const uint32_t layerIDs[3] = {5001, 5999, 5002};
    for (uint32_t slot = 0; slot < 3; ++slot) {
        record.layerImageUsed[slot] = 1;
        record.layerImageID[slot] = layerIDs[slot];
    }
    record.turretUsed[0] = record.turretUsed[1] = 1;
    record.turretID[0] = 1020;
    record.turretID[1] = 1021;
    world.Load(record);
    const CarrierPropertiesResource* held = world.manager.GetRecord(0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->hasLayerImages, 1u);
    EXPECT_EQ(held->layerImageCount, 2u);
    EXPECT_EQ(held->layerImageID[0], 5001u);
    EXPECT_EQ(held->layerImageID[1], kNone);
    EXPECT_EQ(held->layerImageID[2], 5002u);
    EXPECT_EQ(held->turretCount, 1u);
    EXPECT_EQ(held->turretIndex[1], kNone);
    EXPECT_NE(world.manager.GetResolved(0)->layerImages[2], nullptr);
    EXPECT_EQ(world.manager.GetResolved(0)->layerImages[1], nullptr);
}

TEST_F(CarrierRecordsTest, EditorChecksCountPassingRecords)
{
    CarrierTestWorld world;
    // The count starts at 99 so that reading 0 proves the check wrote it.
    uint32_t count = 99;
    // A status check is true only when every held record passes, and it writes the number that
    // pass. With no records held, that is true with a count of 0.
    EXPECT_TRUE(world.manager.StatusCarriersHaveCaptureAreas(&count)) << "true with no records held";
    EXPECT_EQ(count, 0u);
    auto good = CarrierTestWorld::BasicRecord();
    // Two faults in one record: the capture width of 7 fails the capture-area check, and the
    // escort speed below its cruise fails the escort check. Each check therefore counts only the
    // good record.
    auto narrow = good;
    narrow.captureWidth = 7.0f;
    narrow.escortVelocity = 10.0f; // slower than its cruise
    ASSERT_TRUE(AddRecord(world.manager, 1000, good));
    ASSERT_TRUE(AddRecord(world.manager, 1001, narrow));
    world.manager.ProcessRecords();
    EXPECT_FALSE(world.manager.StatusCarriersHaveCaptureAreas(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(world.manager.StatusCarriersHaveEscortVelocity(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(world.manager.StatusCarriersHaveCollisionCircles(&count));
    EXPECT_EQ(count, 2u);
    // Neither record has a turret, so none pass.
    EXPECT_FALSE(world.manager.StatusCarriersHaveTurrets(&count));
    EXPECT_EQ(count, 0u);
    // The new default record is added at index 2 with ID 1002, the next after 1001.
    EXPECT_EQ(world.manager.CreateNewDefaultCarrier("spare"), 2u);
    EXPECT_EQ(world.manager.GetResourceIDFromIndex(2), 1002u);
    uint32_t sameID = 0;
    const MResource* held = world.manager.GetResource(2);
    // The check finds the record already held, here the new record itself, and reports the ID it
    // is held under.
    EXPECT_TRUE(world.manager.DoesResourceAlreadyExist(held, &sameID));
    EXPECT_EQ(sameID, 1002u);
}

} // namespace
