// Pilots: first-start defaults, loading whole records, the byte-order probe, indexes from the file, names,
// the pilot list, control-set compaction, statistics, and links that never reach the file.
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

#include "ShellTestEnvironment.h"

#include "foundation/MPreferences.h"
#include "foundation/MResource.h"
#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUsersID = UserInfo::kUserInformationID;
constexpr uint32_t kGeneralID = GeneralUserPreferences::kResourceID;
constexpr uint32_t kRecordSize = UserInformation::kSize;

// Copies a resource's bytes out of the preferences, or returns an empty vector when the resource
// does not exist, so callers can compare sizes and contents without holding the store's pointer.
std::vector<uint8_t> Stored(uint32_t id)
{
    uint32_t size = 0;
    const uint8_t* data = preferences.ResourceExists(id) ? preferences.GetPreferenceResource(id, &size) : nullptr;
    return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Adds a preferences resource with the given bytes under the description "test". A refusal records
// a fatal failure, which returns only from this helper.
void Store(uint32_t id, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(preferences.AddPreferenceResource(id, "test", static_cast<uint32_t>(bytes.size()), bytes.data()));
}

// The record's raw bytes in this machine's byte order, as they sit one after another in the stored
// resource.
std::vector<uint8_t> BytesOf(const UserInformation& record)
{
    const auto* first = reinterpret_cast<const uint8_t*>(&record);
    return {first, first + sizeof(record)};
}

// Each test starts from reset preferences, an empty thumbnail store and freshly initialized user
// info. Pilots are loaded only when a test calls SetUserInformationFromPreferences.
class UserInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        shelltest::FreshPreferences();
        if (!thumbnailManager.IsInitialized())
            ASSERT_TRUE(thumbnailManager.Initialize());
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        // Every test in this file starts with an empty thumbnail store, so any photograph a pilot
        // names counts as not held unless the test adds it.
        ASSERT_TRUE(userInfo.Initialize());
    }

    // A pilot record as the system makes it, named and with some statistics.
    UserInformation Pilot(const char* name, uint32_t character)
    {
        // The record starts as a copy of pilot 0, so pilots must already be loaded; every caller
        // loads the defaults first.
        UserInformation record = *userInfo.GetSpecificUserInformation(0);
        // snprintf cuts and terminates a name longer than the field.
        snprintf(record.name, sizeof(record.name), "%s", name);
        record.character = character;
        return record;
    }

    // Stores the records back to back as one resource. When extraBytes is nonzero, that many 0x5A
    // filler bytes follow, which makes a trailing partial record.
    void StorePilots(const std::vector<UserInformation>& pilots, size_t extraBytes = 0)
    {
        std::vector<uint8_t> bytes;
        for (const UserInformation& pilot : pilots) {
            const std::vector<uint8_t> record = BytesOf(pilot);
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        bytes.resize(bytes.size() + extraBytes, 0x5A);
        Store(kUsersID, bytes);
    }

    // Loading from reset preferences, which hold no pilots, makes the four default pilots.
    void LoadDefaultsFirst()
    {
        userInfo.SetUserInformationFromPreferences();
        ASSERT_EQ(userInfo.GetNumberUsers(), 4u);
    }
};

TEST_F(UserInfoTest, AFirstStartMakesFourDefaultPilotsAndStoresThem)
{
    userInfo.SetUserInformationFromPreferences();
    ASSERT_EQ(userInfo.GetNumberUsers(), 4u);
    EXPECT_EQ(userInfo.GetCurrentUserIndex(), 0u);
    // Each default pilot's character equals its index. Both control-set lists start with one
    // active set, and unused slots such as 7 are named undefined.
    for (uint32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const UserInformation* pilot = userInfo.GetSpecificUserInformation(index);
        EXPECT_EQ(+pilot->character, index);
        EXPECT_EQ(+pilot->inUse, 1u);
        EXPECT_GT(strlen(pilot->name), 0u);
        EXPECT_EQ(+pilot->photograph, UserInfo::kNoPhotograph);
        EXPECT_EQ(+pilot->numberKeyboardSets, 1u);
        EXPECT_EQ(+pilot->numberDeviceSets, 1u);
        EXPECT_STREQ(pilot->keyboardSets[0].name, "Default control set");
        EXPECT_STREQ(pilot->deviceSets[0].name, "Default control set");
        EXPECT_EQ(+pilot->keyboardSets[0].active, 1u);
        EXPECT_EQ(+pilot->keyboardSets[1].active, 0u);
        EXPECT_STREQ(pilot->keyboardSets[7].name, "undefined");
        EXPECT_GE(+pilot->creationDate[0], 2024);
    }
    // A first start stores the four records and a general block of 348 bytes at once.
    EXPECT_EQ(Stored(kUsersID).size(), 4u * kRecordSize);
    EXPECT_EQ(Stored(kGeneralID).size(), 348u);

    // Every command of the built-in keyboard set has its key; the tertiary weapon sits on Left Shift.
    struct Key {
        uint32_t code;
        const char* name;
    };
    // The table is indexed by command number and gives the expected key code and key name of each
    // command.
    const Key keys[kControlCommandCount] = {{53, "Escape"}, {50, "`"}, {123, "Left Arrow"}, {124, "Right Arrow"},
        {126, "Up Arrow"}, {49, "Space"}, {58, "Alt"}, {56, "Shift"}, {59, "Ctrl"}, {6, "z"}, {7, "x"},
        {125, "Down Arrow"}};
    const UserKeyboardControlSet* set = userInfo.GetCurrentKeyboardControlSet();
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        SCOPED_TRACE(command);
        EXPECT_EQ(+set->definitions[command].active, 1u);
        EXPECT_EQ(+set->definitions[command].command, command);
        EXPECT_EQ(+set->definitions[command].keyCode, keys[command].code);
        EXPECT_STREQ(set->definitions[command].keyName, keys[command].name);
    }
    // The default device set leaves command 5 unassigned.
    EXPECT_EQ(+userInfo.GetCurrentDeviceControlSet()->definitions[5].active, 0u);
}

TEST_F(UserInfoTest, OnlyWholeStoredRecordsBecomePilots)
{
    LoadDefaultsFirst();
    // Every stored record is this one with character 5, so a loaded pilot is recognised by its
    // name and character.
    const UserInformation pilot = Pilot("Stored", 5);
    struct Case {
        const char* name;
        size_t records;
        size_t extraBytes;
        uint32_t pilots;
        const char* firstName;
    };
    // Trailing bytes short of a record are dropped (two and a half records give two), at most
    // eight records are taken (nine give eight), and anything shorter than one record counts as no
    // pilots at all.
    const Case cases[] = {
        {"two and a half", 2, kRecordSize / 2, 2, "Stored"},
        {"one", 1, 0, 1, "Stored"},
        {"nine", 9, 0, 8, "Stored"},
        {"half of one", 0, kRecordSize / 2, 4, nullptr},
        {"a few bytes", 0, 3, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty preferences, so only its own bytes are present.
        shelltest::FreshPreferences();
        StorePilots(std::vector<UserInformation>(c.records, pilot), c.extraBytes);
        userInfo.SetUserInformationFromPreferences();
        EXPECT_EQ(userInfo.GetNumberUsers(), c.pilots);
        if (c.firstName != nullptr) {
            EXPECT_STREQ(userInfo.GetUserName(), c.firstName);
            EXPECT_EQ(+userInfo.GetSpecificUserInformation(0)->character, 5u);
        } else {
            // Too short for one record: replaced by the default pilots, stored at once.
            EXPECT_EQ(Stored(kUsersID).size(), 4u * kRecordSize);
        }
    }
}

TEST_F(UserInfoTest, StoringThePilotsAgainWritesThemWhateverTheStoreHeldBefore)
{
    struct Case {
        const char* name;
        size_t storedRecords; // 0: the store keeps the pilots it wrote itself
    };
    // The store holds either the pilots written at loading, or a resource the test stored under
    // the description "test" with four or three Old records.
    const Case cases[] = {{"the pilots stored before", 0}, {"another description", 4}, {"another size", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::FreshPreferences();
        LoadDefaultsFirst();
        if (c.storedRecords > 0)
            StorePilots(std::vector<UserInformation>(c.storedRecords, Pilot("Old", 6)));
        userInfo.SetSpecificUserName(2, "Renamed");
        // A link is set in memory, including a nonzero value in the link's unused word, to show
        // that neither reaches the store.
        UserDeviceControlDefinition& linked = userInfo.GetSpecificUserInformation(1)->deviceSets[0].definitions[3];
        linked.linked = 1;
        linked.deviceLink.unused = 0xDEADBEEF;
        // Storing replaces whatever the store held with the four pilots in memory.
        ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());

        const std::vector<uint8_t> stored = Stored(kUsersID);
        ASSERT_EQ(stored.size(), 4u * kRecordSize);
        // The description is set to User Information even when the test stored the resource under
        // another description.
        EXPECT_STREQ(preferences.GetResourceFromResourceID(kUsersID)->GetResourceDescription(), "User Information");
        UserInformation second {};
        memcpy(&second, stored.data() + kRecordSize, kRecordSize);
        EXPECT_EQ(+second.deviceSets[0].definitions[3].linked, 0u) << "links never reach the store";
        EXPECT_EQ(+second.deviceSets[0].definitions[3].deviceLink.unused, 0u);
        for (uint32_t index = 0; index < 4; ++index) {
            UserInformation record {};
            memcpy(&record, stored.data() + index * kRecordSize, kRecordSize);
            EXPECT_EQ(+record.character, index);
            // Records keep their order and characters; only pilot 2 was renamed.
            EXPECT_STREQ(record.name, index == 2 ? "Renamed" : userInfo.GetSpecificUserInformation(index)->name);
        }
        // Reading back gives the same four pilots, the rename included.
        userInfo.SetUserInformationFromPreferences();
        ASSERT_EQ(userInfo.GetNumberUsers(), 4u);
        EXPECT_STREQ(userInfo.GetSpecificUserInformation(2)->name, "Renamed");
    }
}

// Pilots whose number changes are written into a block the store borrows; the same number, over it in place. Every
// store must hold exactly the pilots of that moment, survive the store dropping its records and reach the file.
TEST_F(UserInfoTest, PilotsStoredAsTheirNumberChangesAreWhatTheStoreAndTheFileGiveBack)
{
    LoadDefaultsFirst();
    // Checks that the stored resource holds exactly one record per pilot in memory, in the same
    // order and with the same names.
    const auto expectStored = [](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<uint8_t> stored = Stored(kUsersID);
        ASSERT_EQ(stored.size(), userInfo.GetNumberUsers() * static_cast<size_t>(kRecordSize));
        for (uint32_t index = 0; index < userInfo.GetNumberUsers(); ++index) {
            UserInformation record {};
            memcpy(&record, stored.data() + static_cast<size_t>(index) * kRecordSize, kRecordSize);
            EXPECT_STREQ(record.name, userInfo.GetSpecificUserInformation(index)->name) << index;
        }
    };
    // A snapshot of the four default records, kept to show that the later stores changed the
    // bytes.
    const std::vector<uint8_t> first = Stored(kUsersID);
    ASSERT_TRUE(userInfo.AddUserInformation("Fifth", 5, nullptr));
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    expectStored("five pilots after four");
    // Deleting pilot 0 twice leaves three of the five pilots.
    ASSERT_TRUE(userInfo.DeleteUserInformation(0));
    ASSERT_TRUE(userInfo.DeleteUserInformation(0));
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    expectStored("three after five");
    userInfo.SetSpecificUserName(1, "Renamed");
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    expectStored("three again, renamed");
    EXPECT_NE(Stored(kUsersID), first);

    // The store lets go of the borrowed block without releasing it, and the pilots can be stored again.
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    expectStored("three into an empty store");

    // The records are saved to the file, the store is emptied, and the file is read back, so the
    // final checks see only what reached the file.
    ASSERT_TRUE(preferences.SavePreferencesFile());
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    ASSERT_TRUE(preferences.ReadPreferencesFile());
    // User info is initialized again before it loads the pilots read from the file.
    ASSERT_TRUE(userInfo.Initialize());
    userInfo.SetUserInformationFromPreferences();
    ASSERT_EQ(userInfo.GetNumberUsers(), 3u);
    // After the two deletions, the order is the third default pilot, the renamed fourth, then
    // Fifth.
    EXPECT_STREQ(userInfo.GetSpecificUserInformation(1)->name, "Renamed");
    EXPECT_STREQ(userInfo.GetSpecificUserInformation(2)->name, "Fifth");
}

TEST_F(UserInfoTest, ARecordOfTheOtherByteOrderIsConvertedAsAWhole)
{
    LoadDefaultsFirst();
    // The values make each field's byte order show: multi-byte counters, a date field, set counts
    // and indexes, a key code, signed device fields and a cookie.
    UserInformation pilot = Pilot("Swapped", 3);
    pilot.counters[0] = 17;
    pilot.laterCounters[4] = 0x01020304;
    pilot.creationDate[0] = 2031;
    pilot.numberKeyboardSets = 2;
    pilot.keyboardSets[1].active = 1;
    pilot.currentKeyboardSet = 1;
    pilot.keyboardSets[1].definitions[7].keyCode = 0x2A;
    UserDeviceControlDefinition& definition = pilot.deviceSets[0].definitions[4];
    definition.active = 1;
    definition.vendorID = 0x1234;
    definition.threshold = -41;
    definition.scaledMaximum = -127;
    definition.SetCookie(0x0A0B0C0D);
    pilot.photograph = 10001;
    UserInformation swapped = pilot;
    // SwapBytes swaps every field as the record layout describes, so the character 3 then reads
    // 0x03000000.
    ASSERT_TRUE(recordLayout<UserInformation>.SwapBytes({reinterpret_cast<uint8_t*>(&swapped), sizeof(swapped)}));
    ASSERT_EQ(+swapped.character, 0x03000000u);
    // A record whose character is out of range in both orders stays as it is, its character brought within 0 to 7.
    UserInformation odd = Pilot("Odd", 9);
    odd.counters[0] = 5;
    // The swapped record is stored next to a record in this machine's byte order.
    StorePilots({swapped, odd});

    userInfo.SetUserInformationFromPreferences();
    ASSERT_EQ(userInfo.GetNumberUsers(), 2u);
    const UserInformation* loaded = userInfo.GetSpecificUserInformation(0);
    // The swapped record is converted back as a whole, so every field returns to its value before
    // the swap.
    EXPECT_EQ(+loaded->character, 3u);
    EXPECT_EQ(+loaded->counters[0], 17u);
    EXPECT_EQ(+loaded->laterCounters[4], 0x01020304u);
    EXPECT_EQ(+loaded->creationDate[0], 2031);
    EXPECT_EQ(+loaded->currentKeyboardSet, 1u);
    EXPECT_EQ(+loaded->keyboardSets[1].definitions[7].keyCode, 0x2Au);
    EXPECT_EQ(+loaded->deviceSets[0].definitions[4].vendorID, 0x1234u);
    EXPECT_EQ(+loaded->deviceSets[0].definitions[4].threshold, -41);
    EXPECT_EQ(+loaded->deviceSets[0].definitions[4].scaledMaximum, -127);
    EXPECT_EQ(loaded->deviceSets[0].definitions[4].Cookie(), 0x0A0B0C0Du) << "the cookie keeps its bytes";
    EXPECT_STREQ(loaded->name, "Swapped");
    // Photograph 10001 is not held by the thumbnail store: it becomes "none".
    EXPECT_EQ(+loaded->photograph, UserInfo::kNoPhotograph);
    const UserInformation* kept = userInfo.GetSpecificUserInformation(1);
    // The odd record is not swapped: its counter stays 5, and only its character is brought down
    // from 9 to 7.
    EXPECT_EQ(+kept->counters[0], 5u);
    EXPECT_EQ(+kept->character, 7u);
}

TEST_F(UserInfoTest, IndexesFromTheFileThatAreOutOfRangeAreNeverUsed)
{
    LoadDefaultsFirst();
    struct Case {
        const char* name;
        // Each case gives the stored set indexes and counts and the general block's current pilot,
        // followed by what each must be after loading.
        uint32_t keyboardIndex, keyboardCount, deviceIndex, deviceCount, currentPilot;
        uint32_t wantKeyboardIndex, wantKeyboardCount, wantDeviceIndex, wantDeviceCount, wantPilot;
    };
    // A count above eight becomes eight, and a count of zero becomes one. A set index at or beyond
    // the corrected count becomes 0, as does a pilot index beyond the two stored pilots.
    const Case cases[] = {
        {"in range", 1, 2, 0, 1, 1, 1, 2, 0, 1, 1},
        {"set index at the count", 2, 2, 1, 1, 0, 0, 2, 0, 1, 0},
        {"huge set index", 0xFFFFFFFF, 3, 40, 8, 0, 0, 3, 0, 8, 0},
        {"count above eight", 7, 12, 0, 9, 0, 7, 8, 0, 8, 0},
        {"count zero", 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
        {"pilot index beyond the pilots", 0, 1, 0, 1, 7, 0, 1, 0, 1, 0},
        {"huge pilot index", 0, 1, 0, 1, 0x80000000, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::FreshPreferences();
        UserInformation pilot = Pilot("Indexed", 1);
        pilot.currentKeyboardSet = c.keyboardIndex;
        pilot.numberKeyboardSets = c.keyboardCount;
        pilot.currentDeviceSet = c.deviceIndex;
        pilot.numberDeviceSets = c.deviceCount;
        // Both stored pilots carry the same indexes, so the checks hold whichever pilot ends up
        // current.
        StorePilots({pilot, pilot});
        // The general block is stored at its full size and carries the current pilot index under
        // test.
        GeneralUserPreferences block {};
        block.currentUser = c.currentPilot;
        Store(kGeneralID, {reinterpret_cast<uint8_t*>(&block), reinterpret_cast<uint8_t*>(&block) + sizeof(block)});

        userInfo.SetUserInformationFromPreferences();
        ASSERT_EQ(userInfo.GetNumberUsers(), 2u);
        EXPECT_EQ(userInfo.GetCurrentUserIndex(), c.wantPilot);
        EXPECT_EQ(userInfo.GetCurrentKeyboardControlSetIndex(), c.wantKeyboardIndex);
        EXPECT_EQ(userInfo.GetNumberKeyboardControlSets(), c.wantKeyboardCount);
        EXPECT_EQ(userInfo.GetCurrentDeviceControlSetIndex(), c.wantDeviceIndex);
        EXPECT_EQ(userInfo.GetNumberDeviceControlSets(), c.wantDeviceCount);
        const UserInformation* current = userInfo.GetUserInformation();
        // The current-set accessors must point into the current pilot's own arrays at the
        // corrected index.
        EXPECT_EQ(userInfo.GetCurrentKeyboardControlSet(), &current->keyboardSets[c.wantKeyboardIndex]);
        EXPECT_EQ(userInfo.GetCurrentDeviceControlSet(), &current->deviceSets[c.wantDeviceIndex]);
    }
    // A caller's pilot index beyond the pilots is refused too.
    EXPECT_FALSE(userInfo.SetCurrentUserIndex(2));
    EXPECT_FALSE(userInfo.SetCurrentUserIndex(7));
    EXPECT_EQ(userInfo.GetCurrentUserIndex(), 0u);
    // An accepted index is also recorded in the general block.
    EXPECT_TRUE(userInfo.SetCurrentUserIndex(1));
    EXPECT_EQ(userInfo.GetGeneralPreferences().currentUser, 1u);
}

TEST_F(UserInfoTest, AGeneralBlockOfTheWrongSizeIsDeletedAndThePilotsStay)
{
    LoadDefaultsFirst();
    // One game is counted before the general block is stored at its correct size.
    userInfo.IncrementStatistic(kGamesBegunStatistic);
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    StorePilots({Pilot("One", 0), Pilot("Two", 1)});
    // The block is then overwritten with 347 bytes, one short of the 348 that a first start
    // stores.
    Store(kGeneralID, std::vector<uint8_t>(347, 0));

    userInfo.SetUserInformationFromPreferences();
    EXPECT_EQ(userInfo.GetNumberUsers(), 2u);
    // Loading deletes the short block but keeps the two stored pilots.
    EXPECT_FALSE(preferences.ResourceExists(kGeneralID));
    EXPECT_EQ(userInfo.GetGeneralPreferences().counters[0], 1u) << "the block in memory is kept";
}

TEST_F(UserInfoTest, NamesAreReadBackWithAtMost32Characters)
{
    LoadDefaultsFirst();
    // Two records have names that overflow. One holds forty N characters, as many as snprintf fits
    // into the field. The other fills its name, a set name and a key name with no terminator.
    UserInformation longName = Pilot("", 0);
    const std::string forty(40, 'N');
    snprintf(longName.name, sizeof(longName.name), "%s", forty.c_str());
    UserInformation unterminated = Pilot("", 1);
    memset(unterminated.name, 'U', sizeof(unterminated.name));
    memset(unterminated.keyboardSets[0].name, 'K', sizeof(unterminated.keyboardSets[0].name));
    memset(unterminated.keyboardSets[0].definitions[0].keyName, 'k', 256);
    StorePilots({longName, unterminated});

    userInfo.SetUserInformationFromPreferences();
    // Loaded pilot names are cut to 32 characters whether terminated or not.
    EXPECT_EQ(std::string(userInfo.GetSpecificUserInformation(0)->name), std::string(32, 'N'));
    EXPECT_EQ(std::string(userInfo.GetSpecificUserInformation(1)->name), std::string(32, 'U'));
    // Set names and key names are cut to 255 characters, so a terminator falls within their first
    // 256 bytes.
    EXPECT_EQ(strnlen(userInfo.GetSpecificUserInformation(1)->keyboardSets[0].name, 256), 255u);
    EXPECT_EQ(strnlen(userInfo.GetSpecificUserInformation(1)->keyboardSets[0].definitions[0].keyName, 256), 255u);

    // Renaming cuts a name to 32 characters the same way.
    userInfo.SetSpecificUserName(0, forty.c_str());
    EXPECT_EQ(std::string(userInfo.GetSpecificUserInformation(0)->name), std::string(32, 'N'));
    // A rename of pilot 2, beyond the two pilots, is ignored and adds no pilot.
    userInfo.SetSpecificUserName(2, "Nobody");
    EXPECT_EQ(userInfo.GetNumberUsers(), 2u);
}

TEST_F(UserInfoTest, PilotsAreAddedAndRetiredWithinTheirLimits)
{
    LoadDefaultsFirst();
    // The current pilot's counter is raised so that the check below shows a new pilot does not
    // inherit it.
    userInfo.IncrementStatistic(kGamesBegunStatistic);
    uint32_t index = 99;
    // The new pilot's index is written through the last argument.
    ASSERT_TRUE(userInfo.AddUserInformation("Fifth", 6, &index));
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(userInfo.GetCurrentUserIndex(), 0u) << "adding does not change the current pilot";
    EXPECT_EQ(+userInfo.GetSpecificUserInformation(4)->counters[0], 0u) << "a new pilot starts from the template";

    // A character of -1 or above 8 is drawn from the shared generator: the new state's top three bits.
    RandomNumber::Seed(0x12345678);
    // This is one step of the generator in 32-bit arithmetic (state times multiplier plus
    // increment), keeping the top three bits for a character from 0 to 7.
    const uint32_t expected = (0x12345678u * RandomNumber::kMultiplier + RandomNumber::kIncrement) >> 29;
    ASSERT_TRUE(userInfo.AddUserInformation("Random", UserInfo::kRandomCharacter, &index));
    EXPECT_EQ(+userInfo.GetSpecificUserInformation(index)->character, expected);
    // Exactly one draw is made for the random character.
    EXPECT_EQ(RandomNumber::numberCranks, 1u);
    ASSERT_TRUE(userInfo.AddUserInformation("Eight", 8, nullptr));
    EXPECT_EQ(+userInfo.GetSpecificUserInformation(6)->character, 7u) << "8 is kept, then held within 0 to 7";
    // Character 9 is also drawn at random, which makes a second draw.
    ASSERT_TRUE(userInfo.AddUserInformation("Nine", 9, nullptr));
    EXPECT_EQ(RandomNumber::numberCranks, 2u);
    // A ninth pilot is refused once eight exist.
    EXPECT_FALSE(userInfo.AddUserInformation("Ninth", 0, nullptr));
    EXPECT_EQ(userInfo.GetNumberUsers(), 8u);

    // Deleting a lower pilot moves the later ones down; deleting the current last makes the new last current.
    ASSERT_TRUE(userInfo.SetCurrentUserIndex(7));
    // Deleting pilot 1 moves Fifth from 4 to 3, and the current pilot, then 7, follows its record
    // to 6.
    ASSERT_TRUE(userInfo.DeleteUserInformation(1));
    EXPECT_STREQ(userInfo.GetSpecificUserInformation(3)->name, "Fifth");
    EXPECT_EQ(userInfo.GetCurrentUserIndex(), 6u);
    // Deleting pilot 6, which is now both current and last, makes the new last pilot, 5, current.
    ASSERT_TRUE(userInfo.DeleteUserInformation(6));
    EXPECT_EQ(userInfo.GetCurrentUserIndex(), 5u);
    // Index 6 no longer exists.
    EXPECT_FALSE(userInfo.DeleteUserInformation(6));
    while (userInfo.GetNumberUsers() > 1)
        ASSERT_TRUE(userInfo.DeleteUserInformation(0));
    // The one remaining pilot cannot be deleted.
    EXPECT_FALSE(userInfo.DeleteUserInformation(0));
    EXPECT_EQ(userInfo.GetNumberUsers(), 1u);
    // Deleting from the front leaves the last record, Eight.
    EXPECT_STREQ(userInfo.GetUserName(), "Eight");
}

TEST_F(UserInfoTest, ControlSetsStayCompactedWithTheCurrentIndexInRange)
{
    LoadDefaultsFirst();
    // Member pointers let one loop drive the keyboard and device set operations alike.
    struct Kind {
        const char* name;
        bool (UserInfo::*create)(const char*);
        bool (UserInfo::*remove)(uint32_t);
        uint32_t (UserInfo::*count)();
        uint32_t (UserInfo::*current)();
        void (UserInfo::*select)(uint32_t);
        const char* (UserInfo::*setName)(uint32_t);
    };
    const Kind kinds[] = {
        {"keyboard", &UserInfo::CreateKeyboardControlSet, &UserInfo::DeleteKeyboardControlSet,
            &UserInfo::GetNumberKeyboardControlSets, &UserInfo::GetCurrentKeyboardControlSetIndex,
            &UserInfo::SetCurrentKeyboardControlSetIndex, &UserInfo::GetKeyboardControlSetName},
        {"device", &UserInfo::CreateDeviceControlSet, &UserInfo::DeleteDeviceControlSet,
            &UserInfo::GetNumberDeviceControlSets, &UserInfo::GetCurrentDeviceControlSetIndex,
            &UserInfo::SetCurrentDeviceControlSetIndex, &UserInfo::GetDeviceControlSetName},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE((userInfo.*k.create)("Second"));
        EXPECT_EQ((userInfo.*k.current)(), 1u) << "a new set becomes current";
        ASSERT_TRUE((userInfo.*k.create)("Third"));
        EXPECT_EQ((userInfo.*k.count)(), 3u);
        (userInfo.*k.select)(3);
        EXPECT_EQ((userInfo.*k.current)(), 2u) << "an index beyond the sets is not taken";

        // Deleting set 1 of three moves set 2 into its slot and the current index follows the count.
        ASSERT_TRUE((userInfo.*k.remove)(1));
        EXPECT_EQ((userInfo.*k.count)(), 2u);
        EXPECT_STREQ((userInfo.*k.setName)(1), "Third");
        EXPECT_STREQ((userInfo.*k.setName)(2), "undefined");
        EXPECT_EQ((userInfo.*k.current)(), 1u);
        // Index 8 is past the eight slots, so deleting it fails and its name is null.
        EXPECT_FALSE((userInfo.*k.remove)(8));
        EXPECT_EQ((userInfo.*k.setName)(8), nullptr);

        // Six more sets fill all eight slots, and the last one created is current.
        for (int more = 0; more < 6; ++more)
            ASSERT_TRUE((userInfo.*k.create)("More"));
        EXPECT_EQ((userInfo.*k.count)(), 8u);
        EXPECT_FALSE((userInfo.*k.create)("Ninth"));
        EXPECT_EQ((userInfo.*k.current)(), 7u);
        // Deleting from slot 7 down to slot 1 leaves only the default set, which becomes current.
        for (uint32_t slot = 7; slot >= 1; --slot)
            ASSERT_TRUE((userInfo.*k.remove)(slot));
        EXPECT_EQ((userInfo.*k.count)(), 1u);
        EXPECT_EQ((userInfo.*k.current)(), 0u);
        EXPECT_STREQ((userInfo.*k.setName)(0), "Default control set");
    }
}

TEST_F(UserInfoTest, CompactionMatchesTheOnePassThatMovesTheSetsDownOneByOne)
{
    LoadDefaultsFirst();
    // Every pattern of sets in use over the eight slots, each set named by its slot, against the pass written out.
    for (uint32_t pattern = 0; pattern < 256; ++pattern) {
        SCOPED_TRACE(pattern);
        std::vector<std::string> expected;
        std::vector<bool> expectedActive;
        for (uint32_t slot = 0; slot < 8; ++slot) {
            UserKeyboardControlSet* set = userInfo.GetSpecificKeyboardControlSet(slot);
            // Bit n of the pattern decides whether slot n is active.
            set->active = (pattern >> slot & 1u) != 0 ? 1u : 0u;
            snprintf(set->name, sizeof(set->name), "set %u", slot);
            expected.push_back(set->name);
            expectedActive.push_back(set->active == 1);
        }
        // In the reference pass, an inactive slot's set is removed and an undefined set is
        // appended, shifting the later sets down one. The set that slides into the slot is counted
        // if active but is not examined again. For example, pattern 2 (only slot 1 active) moves
        // set 1 to slot 0 and gives a count of 1.
        uint32_t count = 0;
        for (uint32_t slot = 0; slot < 8; ++slot) {
            if (expectedActive[slot]) {
                ++count;
                continue;
            }
            expected.erase(expected.begin() + slot);
            expectedActive.erase(expectedActive.begin() + slot);
            expected.push_back("undefined");
            expectedActive.push_back(false);
            if (expectedActive[slot])
                ++count;
        }
        // The current index is put at the last slot before compaction, so the check shows it is
        // brought to the last counted set, or to 0 when no set is active.
        userInfo.GetUserInformation()->currentKeyboardSet = 7;
        userInfo.ConsolidateKeyboardControlSets();
        EXPECT_EQ(userInfo.GetNumberKeyboardControlSets(), count);
        EXPECT_EQ(userInfo.GetCurrentKeyboardControlSetIndex(), count > 0 ? count - 1 : 0);
        for (uint32_t slot = 0; slot < 8; ++slot) {
            EXPECT_STREQ(userInfo.GetKeyboardControlSetName(slot), expected[slot].c_str()) << slot;
            EXPECT_EQ(userInfo.IsKeyboardControlSetActive(slot), expectedActive[slot]) << slot;
        }
    }
}

TEST_F(UserInfoTest, StatisticsCountForThePilotAndForEveryone)
{
    LoadDefaultsFirst();
    const uint32_t counters[] = {kGamesBegunStatistic, kStrafingRunsStatistic, kRoguesDestroyedStatistic,
        kHelicoptersDestroyedStatistic};
    // Each statistic is raised twice, both for the current pilot and in the general block, whose
    // counters are indexed from statistic 1.
    for (const uint32_t counter : counters) {
        SCOPED_TRACE(counter);
        userInfo.IncrementStatistic(counter);
        userInfo.IncrementStatistic(counter);
        EXPECT_EQ(userInfo.GetUserInformation()->GetCounter(counter), 2u);
        EXPECT_EQ(userInfo.GetGeneralPreferences().counters[counter - 1], 2u);
    }
    EXPECT_EQ(+userInfo.GetUserInformation()->laterCounters[0], 2u) << "counter 24 lies after the device sets";
    // After switching to pilot 1, one game is counted for that pilot.
    ASSERT_TRUE(userInfo.SetCurrentUserIndex(1));
    userInfo.IncrementStatistic(kGamesBegunStatistic);
    // Statistics 0 and 29 leave the games counts unchanged, as the totals checked below show.
    userInfo.IncrementStatistic(0);
    userInfo.IncrementStatistic(29);
    // The total of games is the current pilot's, 1, while the general block holds all three.
    EXPECT_EQ(userInfo.GetTotalNumberGames(), 1u);
    EXPECT_EQ(userInfo.GetGeneralPreferences().counters[0], 3u);
}

TEST_F(UserInfoTest, PhotographsArePilotsOnlyWhileTheStoreHoldsThem)
{
    LoadDefaultsFirst();
    // The picture's bytes are arbitrary; only its identifier 10002 matters below.
    const std::vector<uint8_t> picture(32 + 12, 7);
    MResource* resource = new MResource;
    ASSERT_TRUE(resource->CreateResource(MResource::MakeType("THUM"), 10002, "Thumbnail Image",
        static_cast<uint32_t>(picture.size()), picture.data()));
    // The thumbnail store now holds photograph 10002, and SetUp emptied it of all others.
    ASSERT_TRUE(thumbnailManager.AddResourceSorted(resource));
    UserInformation held = Pilot("Held", 0);
    held.photograph = 10002;
    UserInformation missing = Pilot("Missing", 0);
    missing.photograph = 10003;
    StorePilots({held, missing});
    userInfo.SetUserInformationFromPreferences();
    EXPECT_EQ(+userInfo.GetSpecificUserInformation(0)->photograph, 10002u);
    // Photograph 10003 is not held, so it becomes none on loading.
    EXPECT_EQ(+userInfo.GetSpecificUserInformation(1)->photograph, UserInfo::kNoPhotograph);
}

} // namespace
