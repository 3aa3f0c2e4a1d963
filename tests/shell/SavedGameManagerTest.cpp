// The saved-games file: byte orders, check value, renumbering, lasting deletion, interrupted writes, repairs.
#include "foundation/CRC32.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MString.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"

#include "../foundation/ContainerBytes.h"
#include "../foundation/LogCapture.h"
#include "PreferencesFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The field layout WriteRecord uses to write a record in a chosen byte order.
const RecordLayout& layout = recordLayout<SavedGamePropertiesResource>;
constexpr const char* kFileName = SavedGameManager::kDefaultFileName;

// A complete, intact record whose values all differ with n.
SavedGamePropertiesResource SampleGame(uint32_t n)
{
    SavedGamePropertiesResource game {};
    game.header = ResourceVersionHeader::Make(SavedGamePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    snprintf(game.scenarioFileName, sizeof(game.scenarioFileName), "Campaign %u.kstv", n);
    snprintf(game.scenarioName, sizeof(game.scenarioName), "The Campaign %u", n);
    game.scenarioFingerprint = 0xA1B2C3D4u + n;
    snprintf(game.pilotName, sizeof(game.pilotName), "Pilot %u", n);
    // n % 28 + 1 keeps the day between 1 and 28 for any n.
    game.date = {2024, 5, static_cast<int32_t>(n % 28 + 1), 13, 45, 7};
    game.gameType = n % 4;
    game.difficulty = n % 5;
    game.levelIndex = n % 40;
    game.score = 123456 + n;
    game.playTime = 601.25f + static_cast<float>(n);
    game.numberAircraft = 3;
    for (uint32_t k = 0; k < 3; ++k) {
        SavedGameAircraftEntry& plane = game.aircraft[k];
        plane.active = 1;
        plane.shipID = 1000 + k + n;
        plane.lost = k == 1 ? 1 : 0;
        plane.shield = 50.5f + static_cast<float>(k);
        plane.fuel = 75.25f;
        plane.primaryWeaponLevel = 3;
        plane.secondaryWeaponLevel = 2;
        plane.tertiaryWeaponLevel = 7;
        plane.gunMode = 2;
        plane.acquired = 1;
        plane.fuelMaximumBonus = 10.0f;
        plane.shieldMaximumBonus = 20.0f;
    }
    // Unused entries carry ship ID 99999999, as the manager's own cache fills them, so byte
    // comparisons with written records can match.
    for (uint32_t k = 3; k < SavedGamePropertiesResource::kMaxAircraft; ++k)
        game.aircraft[k].shipID = 99999999;
    game.cheatUsed = 1;
    game.weaponLevelCheat = 4;
    game.cheatSwitch3 = 1;
    game.money = -250 + static_cast<int32_t>(n);
    game.controlledEntry = 2;
    // The check value is computed last, over the finished host-order record.
    game.checksum = SavedGameManager::ComputeChecksum(game);
    return game;
}

std::vector<uint8_t> HostBytes(const SavedGamePropertiesResource& game)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&game);
    return {bytes, bytes + sizeof(game)};
}

bool HostIsBigEndian()
{
    return MFile::hostEndianness == MFile::kBigEndian;
}

// The record as a machine of the given byte order writes it, its check value taken over its own bytes.
std::vector<uint8_t> FileBytes(const SavedGamePropertiesResource& game, bool bigEndian)
{
    std::vector<uint8_t> bytes(sizeof(game));
    EXPECT_TRUE(layout.WriteRecord({reinterpret_cast<const uint8_t*>(&game), sizeof(game)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    // 32 + 3964 = 3996, so the value covers bytes 32 to 3995. It sits at 3996 to 3999 in the
    // file's byte order, closing the 4000-byte record.
    const uint32_t checksum = CRC32::Compute(bytes.data() + 32, 3964);
    containerbytes::Put32(bytes, 3996, checksum, bigEndian);
    return bytes;
}

// The bytes up to the check value, which differs between writers of the two orders.
std::vector<uint8_t> Body(const SavedGamePropertiesResource& game)
{
    std::vector<uint8_t> bytes = HostBytes(game);
    // Truncating at kChecksumEnd lets records written in either byte order be compared once
    // converted to host order.
    bytes.resize(SavedGamePropertiesResource::kChecksumEnd);
    return bytes;
}

std::vector<uint32_t> HeldIDs(const ResourceManager& store)
{
    std::vector<uint32_t> ids;
    for (uint32_t index = 0; index < store.GetResourceCount(); ++index)
        ids.push_back(store.GetResourceIDFromIndex(index));
    return ids;
}

std::vector<std::string> HeldNames(const ResourceManager& store)
{
    std::vector<std::string> names;
    for (uint32_t index = 0; index < store.GetResourceCount(); ++index)
        names.emplace_back(store.GetResource(index)->GetResourceDescription());
    return names;
}

class SavedGameManagerTest : public testing::Test {
protected:
    // A manager as the game has it after start-up, its cache holding `game`.
    static void Prepare(SavedGameManager& manager)
    {
        // A missing file makes ReadSavedGamesFile return false, which is normal on a first start,
        // so its result is ignored.
        ASSERT_TRUE(manager.Initialize(kFileName));
        (void)manager.ReadSavedGamesFile();
    }
    static void CacheGame(SavedGameManager& manager, const SavedGamePropertiesResource& record)
    {
        SavedGame game;
        ASSERT_TRUE(game.Initialize(&record, 99999999));
        ASSERT_TRUE(manager.CacheGameInformation(&game));
    }
    void WriteContainer(const std::vector<std::pair<uint32_t, std::string>>& games, bool bigEndian)
    {
        std::vector<containerbytes::Resource> resources;
        for (const auto& [id, name] : games)
            resources.push_back({"SVGM", id, name, FileBytes(SampleGame(id), bigEndian)});
        ASSERT_TRUE(
            testsupport::WriteWholeFile(preferences.File(kFileName), containerbytes::Build(resources, bigEndian)));
    }

    PreferencesFolder preferences;
};

TEST_F(SavedGameManagerTest, FilesOfEitherByteOrderReadBackWithEveryFieldButOnlyHostOrderGamesCanStart)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        WriteContainer({{999, "Auto saved game"}, {1000, "Alpha"}, {1001, "Beta"}}, bigEndian);
        SavedGameManager manager;
        ASSERT_TRUE(manager.Initialize(kFileName));
        ASSERT_TRUE(manager.ReadSavedGamesFile());
        ASSERT_EQ(HeldIDs(manager), (std::vector<uint32_t> {999, 1000, 1001}));
        EXPECT_EQ(HeldNames(manager), (std::vector<std::string> {"Auto saved game", "Alpha", "Beta"}));
        for (uint32_t index = 0; index < 3; ++index) {
            const uint32_t id = manager.GetResourceIDFromIndex(index);
            EXPECT_EQ(Body(*manager.GetSavedGameRecord(index)), Body(SampleGame(id))) << id;
            SavedGame game;
            ASSERT_TRUE(manager.GetSavedGame(index, &game));
            EXPECT_EQ(game.GetResourceID(), id);
            EXPECT_EQ(game.GetNumberAircraftActive(), 2u);
            EXPECT_EQ(game.GetNumberAircraftLost(), 1u);
            // The check value was taken over the writer's bytes, so a converted record no longer matches it.
            EXPECT_EQ(game.CompleteInitialization(), bigEndian == HostIsBigEndian()) << id;
        }
        EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness) << "the reader leaves the host order current";
    }
}

TEST_F(SavedGameManagerTest, WhatTheGameWritesItReadsBackIntactAfterARestart)
{
    {
        SavedGameManager manager;
        Prepare(manager);
        CacheGame(manager, SampleGame(7));
        // The automatic save takes ID 999. The named games get 1000 and 1001 in save order, and a
        // leading blank in a name is kept.
        ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
        CacheGame(manager, SampleGame(8));
        ASSERT_TRUE(manager.SaveGameInformation("Before the storm"));
        CacheGame(manager, SampleGame(9));
        ASSERT_TRUE(manager.SaveGameInformation("  leading blank"));
    }
    SavedGameManager restarted;
    Prepare(restarted);
    ASSERT_EQ(HeldIDs(restarted), (std::vector<uint32_t> {999, 1000, 1001}));
    EXPECT_EQ(HeldNames(restarted),
        (std::vector<std::string> {"Auto saved game", "Before the storm", "  leading blank"}));
    const uint32_t samples[] = {7, 8, 9};
    for (uint32_t index = 0; index < 3; ++index) {
        SavedGame game;
        ASSERT_TRUE(restarted.GetSavedGame(index, &game));
        EXPECT_TRUE(game.CompleteInitialization());
        // This comparison includes the check value, unlike Body.
        EXPECT_EQ(HostBytes(game.GetRecord()), HostBytes(SampleGame(samples[index])));
    }
    SavedGame autoSaved;
    ASSERT_TRUE(restarted.GetAutoSavedGame(&autoSaved));
    EXPECT_EQ(autoSaved.GetName(), "Auto saved game");
}

TEST_F(SavedGameManagerTest, TheCheckValueCoversBytes32To3995AndItself)
{
    struct Case {
        uint32_t offset;
        bool intact;
    };
    // The offsets test the edges of the covered range. Bytes 0 to 31 are outside it; 852 + 96 * 29
    // + 95 = 3731 lies inside; 3996 to 3999 are the check value itself.
    const Case cases[] = {{0, true}, {12, true}, {31, true}, {32, false}, {544, false}, {852 + 96 * 29 + 95, false},
        {3995, false}, {3996, false}, {3999, false}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.offset);
        SavedGamePropertiesResource record = SampleGame(3);
        // Flips one bit at the offset.
        reinterpret_cast<uint8_t*>(&record)[testCase.offset] ^= 0x20;
        SavedGame game;
        ASSERT_TRUE(game.Initialize(&record, 99999999));
        EXPECT_EQ(game.CompleteInitialization(), testCase.intact);
        // The returned value equals the stored check value only when the record is intact.
        EXPECT_EQ(SavedGame::InitializeSavedGameFromResource(&record) == record.checksum, testCase.intact);
    }
    EXPECT_FALSE(SavedGame().CompleteInitialization()) << "a game never initialised is not intact";
}

TEST_F(SavedGameManagerTest, WritingRenumbersNamedGamesWithoutGapsAndANewGameTakesTheNextNumber)
{
    // The gaps 1003 and 1007 must close on the next write.
    WriteContainer({{999, "Auto saved game"}, {1000, "First"}, {1003, "Second"}, {1007, "Third"}}, HostIsBigEndian());
    {
        SavedGameManager manager;
        Prepare(manager);
        ASSERT_TRUE(manager.SaveSavedGamesFile());
        // Renumbering also changes the IDs held in memory, not only those in the file.
        EXPECT_EQ(HeldIDs(manager), (std::vector<uint32_t> {999, 1000, 1001, 1002}));
    }
    SavedGameManager restarted;
    Prepare(restarted);
    EXPECT_EQ(HeldIDs(restarted), (std::vector<uint32_t> {999, 1000, 1001, 1002}));
    EXPECT_EQ(HeldNames(restarted), (std::vector<std::string> {"Auto saved game", "First", "Second", "Third"}));
    // The records moved with their numbers: the third game still holds what was stored as 1007.
    EXPECT_EQ(HostBytes(*restarted.GetSavedGameRecord(3)), HostBytes(SampleGame(1007)));
    CacheGame(restarted, SampleGame(1));
    ASSERT_TRUE(restarted.SaveGameInformation("Fourth"));
    // After renumbering, a new named game takes 1003, one past the highest.
    EXPECT_EQ(HeldIDs(restarted), (std::vector<uint32_t> {999, 1000, 1001, 1002, 1003}));
}

TEST_F(SavedGameManagerTest, TheAutomaticSaveIsReplacedAndOnlyAGame999CountsAsIt)
{
    SavedGameManager manager;
    Prepare(manager);
    SavedGame game;
    CacheGame(manager, SampleGame(1));
    ASSERT_TRUE(manager.SaveGameInformation("Named"));
    EXPECT_FALSE(manager.GetAutoSavedGame(&game)) << "named games are not the automatic save";
    ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
    CacheGame(manager, SampleGame(2));
    ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
    // The second automatic save replaces 999 instead of adding a game, so two games remain and 999
    // holds sample 2.
    EXPECT_EQ(HeldIDs(manager), (std::vector<uint32_t> {999, 1000}));
    ASSERT_TRUE(manager.GetAutoSavedGame(&game));
    EXPECT_EQ(HostBytes(game.GetRecord()), HostBytes(SampleGame(2)));
    EXPECT_FALSE(manager.GetAutoSavedGame(nullptr));
    // Index 2 is past the two held games.
    EXPECT_FALSE(manager.GetSavedGame(2, &game));
}

TEST_F(SavedGameManagerTest, NothingIsSavedWithoutACachedGame)
{
    LogCapture log;
    SavedGameManager manager;
    Prepare(manager);
    EXPECT_FALSE(manager.SaveGameInformation("Nothing"));
    EXPECT_FALSE(manager.SaveAutoSaveGameInformation());
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    // A failed save creates no file at all.
    EXPECT_FALSE(std::filesystem::exists(preferences.File(kFileName)));
    EXPECT_TRUE(log.Contains("There is no cached game to save."));
}

TEST_F(SavedGameManagerTest, DeletedGamesStayDeletedAfterARestartEvenTheLastOne)
{
    {
        SavedGameManager manager;
        Prepare(manager);
        CacheGame(manager, SampleGame(1));
        ASSERT_TRUE(manager.SaveGameInformation("One"));
        CacheGame(manager, SampleGame(2));
        ASSERT_TRUE(manager.SaveGameInformation("Two"));
        // Deleting index 0 leaves one game, so index 1 no longer exists.
        ASSERT_TRUE(manager.DeleteSavedGame(0));
        EXPECT_FALSE(manager.DeleteSavedGame(1)) << "no game at that index";
    }
    {
        SavedGameManager manager;
        Prepare(manager);
        ASSERT_EQ(HeldNames(manager), (std::vector<std::string> {"Two"}));
        // The remaining game "Two" was renumbered to 1000 when the deletion was written.
        EXPECT_EQ(HeldIDs(manager), (std::vector<uint32_t> {1000}));
        LogCapture log;
        ASSERT_TRUE(manager.DeleteSavedGame(0));
        // Deleting the last game logs that there is nothing to save, and the file is removed
        // rather than written empty.
        EXPECT_TRUE(log.Contains("There are no resources to save."));
    }
    EXPECT_TRUE(preferences.Listing().empty()) << "an empty store leaves no file behind";
    SavedGameManager restarted;
    Prepare(restarted);
    EXPECT_EQ(restarted.GetResourceCount(), 0u);
}

TEST_F(SavedGameManagerTest, AnInterruptedSaveKeepsThePreviousFileReadableAndIntact)
{
    {
        SavedGameManager manager;
        Prepare(manager);
        CacheGame(manager, SampleGame(1));
        ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
        CacheGame(manager, SampleGame(2));
        ASSERT_TRUE(manager.SaveGameInformation("Kept"));
    }
    const std::vector<uint8_t> before = preferences.Contents(kFileName);
    const std::vector<std::string> listing = preferences.Listing();
    // Every write of the save in turn fails as a full disk would, until the save gets through.
    int32_t failures = 0;
    // FailWriteAfter(n) lets n writes succeed and fails the next. Raising n walks the failure
    // through every write of the save until the save completes, with 1000 as a bound on the loop.
    for (int32_t successfulWrites = 0;; ++successfulWrites) {
        SCOPED_TRACE(successfulWrites);
        SavedGameManager manager;
        Prepare(manager);
        CacheGame(manager, SampleGame(3));
        MFile::FailWriteAfter(successfulWrites);
        const bool saved = manager.SaveGameInformation("New");
        // Cleared at once so the checks below can read and write normally.
        MFile::FailWriteAfter(-1);
        if (saved)
            break;
        ++failures;
        // After any failed write the old file must be byte-identical, and the folder must hold the
        // same names.
        EXPECT_EQ(preferences.Contents(kFileName), before);
        EXPECT_EQ(preferences.Listing(), listing) << "no temporary file is left behind";
        SavedGameManager restarted;
        Prepare(restarted);
        ASSERT_EQ(HeldNames(restarted), (std::vector<std::string> {"Auto saved game", "Kept"}));
        SavedGame kept;
        ASSERT_TRUE(restarted.GetSavedGame(1, &kept));
        EXPECT_TRUE(kept.CompleteInitialization());
        ASSERT_LT(successfulWrites, 1000);
    }
    // At least three failed attempts show the header, table and records are written separately.
    EXPECT_GE(failures, 3) << "header, table and records are separate writes";
    SavedGameManager restarted;
    Prepare(restarted);
    EXPECT_EQ(HeldNames(restarted), (std::vector<std::string> {"Auto saved game", "Kept", "New"}));
}

// A record as the reader receives it, changed by `damage` after its check value was taken.
void AddDamaged(SavedGameManager& manager, uint32_t id, const std::function<void(SavedGamePropertiesResource&)>& damage,
                uint32_t length = sizeof(SavedGamePropertiesResource))
{
    // The damage is applied after SampleGame set the check value, so any change leaves the check
    // value stale. Resizing truncates, or pads with zero bytes, to the requested length.
    SavedGamePropertiesResource record = SampleGame(id);
    damage(record);
    std::vector<uint8_t> bytes = HostBytes(record);
    bytes.resize(length);
    auto* resource = new MResource;
    ASSERT_TRUE(resource->CreateResource(SavedGamePropertiesResource::kType, id, "damaged", length, bytes.data()));
    ASSERT_TRUE(manager.AddResourceSorted(resource));
}

TEST_F(SavedGameManagerTest, TheReaderRepairsDamagedValuesAndTheRepairedGameNoLongerMatchesItsCheckValue)
{
    using Record = SavedGamePropertiesResource;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Record&)> damage;
        std::function<void(const Record&)> check;
    };
    const std::vector<Case> cases = {
        {"unterminated texts end within their fields",
            [](Record& r) {
                memset(r.scenarioFileName, 'F', sizeof(r.scenarioFileName));
                memset(r.scenarioName, 'N', sizeof(r.scenarioName));
                memset(r.pilotName, 'P', sizeof(r.pilotName));
            },
            [](const Record& r) {
                // Each text of 256 'F', 'N' or 'P' bytes is cut to 255 characters.
                EXPECT_EQ(strlen(r.scenarioFileName), 255u);
                EXPECT_EQ(strlen(r.scenarioName), 255u);
                EXPECT_EQ(strlen(r.pilotName), 255u);
            }},
        {"a completed level beyond the last resumable one", [](Record& r) { r.levelIndex = 200; },
            [](const Record& r) { EXPECT_EQ(+r.levelIndex, 48u); }},
        {"a level to resume at beyond the last level",
            [](Record& r) {
                r.levelIndex = 200;
                r.resumeAtLevel = 1;
            },
            [](const Record& r) { EXPECT_EQ(+r.levelIndex, 49u); }},
        {"a resume word beyond 1",
            [](Record& r) {
                r.levelIndex = 49;
                r.resumeAtLevel = 7;
            },
            [](const Record& r) {
                // A resume word of 7 becomes 1, and level 49 stays valid because the game resumes
                // at it.
                EXPECT_EQ(+r.resumeAtLevel, 1u);
                EXPECT_EQ(+r.levelIndex, 49u);
            }},
        {"a negative play time", [](Record& r) { r.playTime = -3.0f; },
            [](const Record& r) { EXPECT_EQ(+r.playTime, 0.0f); }},
        {"a play time that is no number", [&](Record& r) { r.playTime = nan; },
            [](const Record& r) { EXPECT_EQ(+r.playTime, 0.0f); }},
        {"no aircraft entries", [](Record& r) { r.numberAircraft = 0; },
            [](const Record& r) { EXPECT_EQ(+r.numberAircraft, 1u); }},
        {"too many aircraft entries", [](Record& r) { r.numberAircraft = 31; },
            [](const Record& r) { EXPECT_EQ(+r.numberAircraft, 30u); }},
        {"damaged plane entries",
            [&](Record& r) {
                // Positional fields give active 5, lost 2, shield -1, fuel -2, weapon levels 8, 9,
                // 70 and gun mode 3. The repair makes them 1, 1, 0, 1, three 7s and 0. Entry 29
                // lies past numberAircraft yet is still repaired.
                r.aircraft[0] = {5, 1000, 2, -1.0f, -2.0f, 8, 9, 70, 3, 0, 0, 0.0f, 0.0f, {}};
                r.aircraft[29].fuel = nan;
                r.aircraft[29].gunMode = 1;
            },
            [](const Record& r) {
                const SavedGameAircraftEntry& plane = r.aircraft[0];
                EXPECT_EQ(+plane.active, 1u);
                EXPECT_EQ(+plane.lost, 1u);
                EXPECT_EQ(+plane.shield, 0.0f);
                EXPECT_EQ(+plane.fuel, 1.0f);
                EXPECT_EQ(+plane.primaryWeaponLevel, 7u);
                EXPECT_EQ(+plane.secondaryWeaponLevel, 7u);
                EXPECT_EQ(+plane.tertiaryWeaponLevel, 7u);
                EXPECT_EQ(+plane.gunMode, 0u);
                EXPECT_EQ(+r.aircraft[29].fuel, 1.0f);
                EXPECT_EQ(+r.aircraft[29].gunMode, 1u) << "a valid gun mode stays";
            }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SavedGameManager manager;
        ASSERT_TRUE(manager.Initialize(kFileName));
        // An undamaged neighbour shows that repairing one record leaves the others and their check
        // values alone.
        AddDamaged(manager, 1000, [](Record&) {});
        AddDamaged(manager, 1001, testCase.damage);
        manager.ProcessSavedGameResources();
        ASSERT_EQ(HeldIDs(manager), (std::vector<uint32_t> {1000, 1001}));
        testCase.check(*manager.GetSavedGameRecord(1));
        SavedGame neighbour;
        SavedGame repaired;
        ASSERT_TRUE(manager.GetSavedGame(0, &neighbour));
        ASSERT_TRUE(manager.GetSavedGame(1, &repaired));
        EXPECT_TRUE(neighbour.CompleteInitialization());
        // The repaired record no longer matches its stale check value.
        EXPECT_FALSE(repaired.CompleteInitialization());
        // A second validation of the same record returns false, as nothing is left to change.
        EXPECT_FALSE(manager.ValidateSavedGameProperties(1)) << "a repaired record needs no second repair";
    }
}

TEST_F(SavedGameManagerTest, RecordsWithABadFrameOrLengthAreDroppedAndTheRestKept)
{
    using Record = SavedGamePropertiesResource;
    struct Case {
        const char* name;
        std::function<void(Record&)> damage;
        uint32_t length;
        const char* message;
    };
    const Case cases[] = {
        {"a score table's frame", [](Record& r) { r.header.recordType = MResource::MakeType("SCOR"); }, 4000,
            "The version header information does not exist."},
        {"no end tag", [](Record& r) { r.header.endTag = 0; }, 4000, "The version header information does not exist."},
        {"one byte short", [](Record&) {}, 3999, "A size discrepancy was found for resource 1001."},
        {"one byte long", [](Record&) {}, 4001, "A size discrepancy was found for resource 1001."},
        {"shorter than a frame", [](Record&) {}, 20, "The version header information does not exist."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture log;
        SavedGameManager manager;
        ASSERT_TRUE(manager.Initialize(kFileName));
        AddDamaged(manager, 999, [](Record&) {});
        AddDamaged(manager, 1001, testCase.damage, testCase.length);
        AddDamaged(manager, 1002, [](Record&) {});
        manager.ProcessSavedGameResources();
        // Only the bad record is dropped; the records before and after it stay.
        EXPECT_EQ(HeldIDs(manager), (std::vector<uint32_t> {999, 1002}));
        EXPECT_TRUE(log.Contains(testCase.message));
    }
}

TEST_F(SavedGameManagerTest, AMissingOrUnreadableFileLeavesTheStoreEmpty)
{
    LogCapture log;
    SavedGameManager manager;
    ASSERT_TRUE(manager.Initialize(kFileName));
    EXPECT_FALSE(manager.ReadSavedGamesFile());
    // The message names only the file name, not the folder.
    EXPECT_TRUE(log.Contains("Could not open saved games file \"kestrova.games\"."));
    // 300 bytes of 0x5A are not a readable container, so the read fails and the store stays empty.
    ASSERT_TRUE(testsupport::WriteWholeFile(preferences.File(kFileName), std::vector<uint8_t>(300, 0x5A)));
    EXPECT_FALSE(manager.ReadSavedGamesFile());
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    SavedGameManager uninitialized;
    // A name that climbs out with ".." is refused by Initialize.
    EXPECT_FALSE(uninitialized.Initialize("../escape.games")) << "the file stays inside the preferences folder";
}

} // namespace
