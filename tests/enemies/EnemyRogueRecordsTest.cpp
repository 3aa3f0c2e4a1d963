// The rogue store: records read in both byte orders, references resolved, validation, refusals, the default record.
#include "EnemyRogueTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enemiestest;

namespace {

// Builds a record whose references use ID 1000 everywhere except the second gun, so one load
// exercises both resolved and unresolved references. The two floats and the two names are
// distinctive values that would come out wrong if any field were read in the wrong byte order.
EnemyRoguePropertiesResource Referencing()
{
    auto record = Ace();
    record.useNormalImage = 1;
    record.normalImageID = EnemiesTestWorld::kAircraftSheet;
    record.usePrimaryWeapon[0] = record.usePrimaryWeapon[1] = 1;
    record.primaryWeaponID[0] = 1000;
    record.primaryWeaponID[1] = 4242; // not in the scenario
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    record.escapeUnitImageID = EnemyRogueTestWorld::kParachuteSheet;
    record.useEscapeUnitExplosion = 1;
    record.escapeUnitExplosionID = 1000;
    record.escapeSmoke2ID = 1000;
    record.carrierAttackShare = 25.0f;
    record.voiceIntervalMinimum = 12.5f;
    strcpy(record.firstName, "Mirek");
    strcpy(record.nickname, "Kestrel");
    return record;
}

// Two separate worlds each hold weapon 1000 and the same rogue record. One stores it little-endian
// and the other big-endian, and each is processed in its own order. The loop checks both worlds
// the same way, and the memcmp afterwards requires the two decoded records to match byte for byte.
TEST(EnemyRogueRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    LogCapture log;
    EnemyRogueTestWorld little;
    ASSERT_TRUE(weaponstest::AddRecord(little.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    EnemyRogueTestWorld big;
    ASSERT_TRUE(weaponstest::AddRecord(big.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    little.AddRogue(1000, Referencing(), MFile::kLittleEndian);
    little.LoadRogues(MFile::kLittleEndian);
    big.AddRogue(1000, Referencing(), MFile::kBigEndian);
    big.LoadRogues(MFile::kBigEndian);

    for (EnemyRogueTestWorld* read : {&little, &big}) {
        ASSERT_EQ(read->rogueManager.GetResourceCount(), 1u);
        const EnemyRoguePropertiesResource* record = read->rogueManager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        // Index 0 is the first and only entry of the weapon store, which is where ID 1000 resolves
        // to.
        EXPECT_EQ(record->primaryWeaponIndex[0], 0u);
        // 99999999 is what an unresolved reference is expected to read as, because ID 4242 was
        // never added.
        EXPECT_EQ(record->primaryWeaponIndex[1], 99999999u) << "the gun that is not found";
        EXPECT_EQ(record->deathExplosionIndex, 0u);
        EXPECT_EQ(record->escapeUnitExplosionIndex, 0u);
        EXPECT_EQ(record->useEscapeUnitExplosion, 1u) << "a flag reads as written in either order";
        EXPECT_EQ(record->escapeSmoke2Index, 0u);
        EXPECT_EQ(record->spareWord, 99999999u);
        EXPECT_EQ(record->carrierAttackShare, 25.0f);
        EXPECT_EQ(record->voiceIntervalMinimum, 12.5f);
        // Referencing does not set this field, so this value and the particle count below are the
        // layout's defaults after the round trip through bytes.
        EXPECT_EQ(record->voiceIntervalMaximum, 30.0f);
        EXPECT_EQ(record->escapeStartParticleCount, 16u);
        EXPECT_STREQ(record->nickname, "Kestrel");
        // The normal and escape-unit images are found from their sheet IDs. No roll sheet is
        // named, so the roll image stays null.
        EXPECT_NE(read->rogueManager.GetImages(0).normal, nullptr);
        EXPECT_NE(read->rogueManager.GetImages(0).escapeUnit, nullptr);
        EXPECT_EQ(read->rogueManager.GetImages(0).roll, nullptr);
    }
    // Comparing every byte, not just the fields checked above, catches any field that only one of
    // the two byte orders decodes correctly.
    EXPECT_EQ(memcmp(little.rogueManager.GetRecord(0), big.rogueManager.GetRecord(0), sizeof(EnemyRoguePropertiesResource)),
        0);
    // One missing weapon makes the store log both the specific failure and the general warning,
    // and the record is still kept.
    EXPECT_TRUE(log.Contains("Could not get index for weapon ID 4242."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the enemy rogue."));

    // A rogue of that record never uses the gun that was not found.
    EnemyRogue* rogue = little.StartRogue(0, 0.0, 0.0);
    ASSERT_NE(rogue, nullptr);
    // Starting a rogue clears the use flag of a gun whose index did not resolve, while the
    // resolved first gun stays enabled.
    EXPECT_EQ(rogue->properties.usePrimaryWeapon[0], 1u);
    EXPECT_EQ(rogue->properties.usePrimaryWeapon[1], 0u);
}

// An escape-unit image ID with no sheet behind it (777 is never added) overwrites spareWord with
// 99999999, whatever it held before, and leaves the escape-unit image null.
TEST(EnemyRogueRecordsTest, AMissingParachuteImageMarksTheSpareWord)
{
    EnemyRogueTestWorld world;
    auto record = Ace();
    record.escapeUnitImageID = 777;
    record.spareWord = 5;
    world.AddRogue(1000, record);
    world.LoadRogues();
    EXPECT_EQ(world.rogueManager.GetRecord(0)->spareWord, 99999999u);
    EXPECT_EQ(world.rogueManager.GetImages(0).escapeUnit, nullptr);
}

TEST(EnemyRogueRecordsTest, ValidationCorrectsEachFieldByItsRule)
{
    struct Case {
        const char* what;
        void (*damage)(EnemyRoguePropertiesResource&);
        bool (*holds)(const EnemyRoguePropertiesResource&);
    };
    // Each case damages one or two fields of a fresh Ace record, loads it alone and checks the
    // correction. Voice intervals 5 and 8 both rise to 10, while 60 and 20 come back as 20 and 60.
    // Distortion type 43 stays, while 44 and 900 become 0. Shields 50 and 0.5 end as 1 and 50, the
    // low value raised to 1 and the pair put in order. A carrier share of 250 becomes 100. Placard
    // type 77 and particle count 5000 pass through untouched.
    const Case cases[] = {
        {"voice intervals below 10 seconds become 10",
            [](auto& r) { r.voiceIntervalMinimum = 5.0f; r.voiceIntervalMaximum = 8.0f; },
            [](const auto& r) { return r.voiceIntervalMinimum == 10.0f && r.voiceIntervalMaximum == 10.0f; }},
        {"voice intervals out of order are swapped",
            [](auto& r) { r.voiceIntervalMinimum = 60.0f; r.voiceIntervalMaximum = 20.0f; },
            [](const auto& r) { return r.voiceIntervalMinimum == 20.0f && r.voiceIntervalMaximum == 60.0f; }},
        {"distortion type 43 stays", [](auto& r) { r.escapeDistortionType = 43; r.deathDistortionType = 43; },
            [](const auto& r) { return r.escapeDistortionType == 43u && r.deathDistortionType == 43u; }},
        {"distortion type 44 becomes none", [](auto& r) { r.escapeDistortionType = 44; r.deathDistortionType = 900; },
            [](const auto& r) { return r.escapeDistortionType == 0u && r.deathDistortionType == 0u; }},
        {"a full spare text ends in 0", [](auto& r) { memset(r.spareText, 'x', sizeof(r.spareText)); },
            [](const auto& r) { return r.spareText[63] == 0 && r.spareText[62] == 'x'; }},
        {"an unterminated nickname ends within its field", [](auto& r) { memset(r.nickname, 'n', sizeof(r.nickname)); },
            [](const auto& r) { return r.nickname[255] == 0; }},
        {"a gun flag above 1 becomes 1", [](auto& r) { r.usePrimaryWeapon[3] = 9; },
            [](const auto& r) { return r.usePrimaryWeapon[3] == 1u; }},
        {"a roll allowed without the second roll sheet is cleared", [](auto& r) { r.canRoll = 1; },
            [](const auto& r) { return r.canRoll == 0u; }},
        {"a half loop allowed with the loop sheet stays", [](auto& r) { r.canFlyInverted = 1; r.useLoopImage = 1; },
            [](const auto& r) { return r.canFlyInverted == 1u; }},
        {"shields below 1 become 1 and are ordered", [](auto& r) { r.shieldMinimum = 50.0f; r.shieldMaximum = 0.5f; },
            [](const auto& r) { return r.shieldMinimum == 1.0f && r.shieldMaximum == 50.0f; }},
        {"a carrier share above 100 percent becomes 100", [](auto& r) { r.carrierAttackShare = 250.0f; },
            [](const auto& r) { return r.carrierAttackShare == 100.0f; }},
        {"escape smoke flags and negative rates", [](auto& r) { r.escapeSmoke1ByFraction = 4; r.escapeSmoke2Rate = -3.0f; },
            [](const auto& r) { return r.escapeSmoke1ByFraction == 1u && r.escapeSmoke2Rate == 0.0f; }},
        {"the parachute-hit voice flag above 1 becomes 1", [](auto& r) { r.useParachuteHitVoice = 2; },
            [](const auto& r) { return r.useParachuteHitVoice == 1u; }},
        {"the placard type and particle counts are kept as they are",
            [](auto& r) { r.hudEnemyType = 77; r.escapeEndParticleCount = 5000; },
            [](const auto& r) { return r.hudEnemyType == 77u && r.escapeEndParticleCount == 5000u; }},
        {"the reserved tail reads as zeros", [](auto& r) { r.reserved2[0] = 1; r.reserved2[1767] = 0x5a; },
            [](const auto& r) { return r.reserved2[0] == 0 && r.reserved2[1767] == 0; }},
    };
    // A new world per case keeps each record at store index 0 and stops one case's damage from
    // reaching the next. SCOPED_TRACE names the case that fails.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemyRogueTestWorld world;
        auto record = Ace();
        test.damage(record);
        world.AddRogue(1000, record);
        world.LoadRogues();
        ASSERT_NE(world.rogueManager.GetRecord(0), nullptr);
        EXPECT_TRUE(test.holds(*world.rogueManager.GetRecord(0)));
    }
}

// Five records are added and four of them are malformed. Record 1000 carries the header of another
// type code, 1001 has its end tag zeroed, 1003 is one byte longer than the layout and 1004 is cut
// to 2000 bytes. Only 1002 may survive, so the refusals must leave the good record intact.
TEST(EnemyRogueRecordsTest, MalformedRecordsAreRefusedAndTheOthersKept)
{
    LogCapture log;
    EnemyRogueTestWorld world;
    auto wrongType = Ace();
    wrongType.header = ResourceVersionHeader::Make(MResource::MakeType("EAIR"), ResourceVersionHeader::kFirstVersion);
    world.AddRogue(1000, wrongType);
    auto damagedFrame = Ace();
    damagedFrame.header.endTag = 0;
    world.AddRogue(1001, damagedFrame);
    world.AddRogue(1002, Ace());
    // FileBytes gives the record's stored bytes in host order, so the only fault in 1003 and 1004
    // is their length.
    std::vector<uint8_t> longer = weaponstest::FileBytes(Ace(), MFile::hostEndianness);
    longer.push_back(0);
    ASSERT_TRUE(weaponstest::AddBytes(world.rogueManager, EnemyRoguePropertiesResource::kType, 1003, longer));
    std::vector<uint8_t> shorter = weaponstest::FileBytes(Ace(), MFile::hostEndianness);
    shorter.resize(2000);
    ASSERT_TRUE(weaponstest::AddBytes(world.rogueManager, EnemyRoguePropertiesResource::kType, 1004, shorter));
    world.LoadRogues();
    // Refused records leave no entry behind, so only the good record is counted.
    ASSERT_EQ(world.rogueManager.GetResourceCount(), 1u);
    EXPECT_EQ(world.rogueManager.GetResource(0)->GetResourceID(), 1002u);
    // Length faults are logged by resource ID. The header faults of 1000 and 1001 are not checked
    // against the log here.
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1004."));
}

// A default record made after loading an empty store gets a valid index. Checking its references
// is expected to return false, yet must not log the escape-unit explosion, because that unused
// field holds 99999999 rather than a real ID.
TEST(EnemyRogueRecordsTest, AFreshDefaultRecordHasTheDefaultsAndStaysHeld)
{
    LogCapture log;
    EnemyRogueTestWorld world;
    world.LoadRogues();
    const uint32_t index = world.rogueManager.CreateNewDefaultEnemyRogue("new rogue");
    ASSERT_NE(index, ResourceManager::kNoIndex);
    EXPECT_FALSE(world.rogueManager.UpdateExternalReferences());
    EXPECT_FALSE(log.Contains("Could not get index for escape unit explosion ID 99999999."))
        << "the fresh record's unused explosion refers to none";
    const EnemyRoguePropertiesResource& record = *world.rogueManager.GetRecord(index);
    // These are the layout defaults, the same ones the loaded records showed: a start particle
    // count of 16 and a longest voice interval of 30. An unused gun's ID reads 99999999.
    EXPECT_EQ(record.escapeStartParticleCount, 16u);
    EXPECT_EQ(record.voiceIntervalMaximum, 30.0f);
    EXPECT_EQ(record.escapeSmoke1ByFraction, 1u);
    EXPECT_EQ(record.escapeSmoke2Rate, 16.0f);
    EXPECT_EQ(record.primaryWeaponAim, 2u);
    EXPECT_EQ(record.primaryWeaponID[3], 99999999u);
    EXPECT_EQ(record.destructionScore, 100u);
}

} // namespace
