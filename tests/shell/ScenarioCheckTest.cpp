// The scenario descriptor's texts and the scenario check record: playable flag, kind and the stamp of a loaded file.
#include "shell/GameCheckManager.h"
#include "shell/GameCheckPropertiesResource.h"
#include "shell/Scenario.h"

#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include "LogCapture.h"
#include "ScenarioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace scenariotest;
using Kind = GameCheckManager::GameCheckScenarioType;
using Record = GameCheckPropertiesResource;

// The test expects an empty file name to be replaced by "Untitled.kstv", dates to be written
// zero-padded as "YYYY/MM/DD hh:mm:ss", and the creation period to be the gap from creation to
// modification in days with one decimal.
TEST(ScenarioDescriptor, FileNamesDatesAndFigures)
{
    Scenario descriptor;
    descriptor.SetScenarioFileName(MString(""));
    EXPECT_EQ(descriptor.fileName, "Untitled.kstv");
    descriptor.SetScenarioFileName(MString("Campaign.kstv"));
    EXPECT_EQ(descriptor.fileName, "Campaign.kstv");

    Scenario::ScenarioDate date {2006, 6, 12, 22, 7, 54};
    // first is held as its own MString while date is overwritten, so the check below shows it does
    // not change when the formatter runs again.
    const MString first = descriptor.FormatDateString(&date);
    date = {1999, 12, 31, 1, 2, 3};
    EXPECT_EQ(first, "2006/06/12 22:07:54") << "a returned text outlives the next call";
    EXPECT_EQ(descriptor.FormatDateString(&date), "1999/12/31 01:02:03");

    struct Period {
        Scenario::ScenarioDate created;
        Scenario::ScenarioDate modified;
        const char* text;
    };
    // Worked row: 2006/01/01 00:00:00 to 2006/01/02 12:00:00 is 36 hours, and 36 / 24 = 1.5,
    // written "1.5 days". Equal dates give "0.0 days".
    const Period periods[] = {
        {{2006, 1, 1, 0, 0, 0}, {2006, 1, 2, 12, 0, 0}, "1.5 days"},
        {{2006, 3, 25, 12, 0, 0}, {2006, 3, 26, 12, 0, 0}, "1.0 days"}, // across a summer-time change
        {{2006, 1, 1, 0, 0, 0}, {2006, 1, 1, 0, 0, 0}, "0.0 days"},
    };
    for (const Period& period : periods) {
        descriptor.creationDate = period.created;
        descriptor.modificationDate = period.modified;
        EXPECT_EQ(descriptor.GetCreationPeriod(), period.text);
    }
    // A new scenario gets the same creation and modification moment, so its period is "0.0 days"
    // and the two date texts match.
    ASSERT_TRUE(descriptor.InitializeNewScenario());
    EXPECT_EQ(descriptor.GetCreationPeriod(), "0.0 days");
    EXPECT_EQ(descriptor.GetCreationDate(), descriptor.GetModificationDate());

    // The scale is written with two decimals and the counts as bare integers, so 128.0 becomes
    // "128.00".
    descriptor.distanceUnitScale = 128.0;
    descriptor.startingMoney = 2500;
    descriptor.numberEdits = 7;
    EXPECT_EQ(descriptor.GetScenarioDistanceUnitScaleString(), "128.00");
    EXPECT_EQ(descriptor.GetScenarioStartingMoneyString(), "2500");
    EXPECT_EQ(descriptor.GetNumberEditsString(), "7");
    // After Clear the descriptor reports itself uninitialised and its creation year is back to 0.
    descriptor.Clear();
    EXPECT_FALSE(descriptor.IsInitialized());
    EXPECT_EQ(descriptor.creationDate.year, 0);
    // descriptor is destroyed when the test returns, so the static pointer is set back to the
    // support's descriptor first.
    Scenario::scenario = &scenario; // the test's own descriptor took the pointer
}

// A check record as a file holds it, in either byte order.
std::vector<uint8_t> RecordBytes(const std::function<void(Record&)>& change, bool bigEndian)
{
    // The record starts from the manager's defaults, so only the fields changed by the callback
    // differ. recordLayout then writes exactly sizeof(Record) bytes in the requested byte order.
    Record record {};
    GameCheckManager::MakeDefaultRecord(record);
    change(record);
    std::vector<uint8_t> bytes(sizeof(record));
    EXPECT_TRUE(recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    return bytes;
}

// Opens a scenario file holding the given check record (none when empty).
class CheckFile {
public:
    // Builds Checked.kstv in a fresh data folder with TEXT 1000 and, when given, the record under
    // Record::kType and kResourceID. It then opens the file through an MPath to the Scenarios
    // folder.
    explicit CheckFile(std::optional<std::vector<uint8_t>> record, bool bigEndian = false)
    {
        std::vector<Resource> resources = {{MResource::MakeType("TEXT"), 1000, TextData("Checked")}};
        if (record.has_value())
            resources.push_back({Record::kType, Record::kResourceID, *record});
        EXPECT_TRUE(WriteScenario(data.Scenarios() / "Checked.kstv", resources, bigEndian));
        const std::filesystem::path scenarios = data.Scenarios();
        EXPECT_TRUE(folder.InitializePathFromDirectoryFSRef(&scenarios));
        EXPECT_TRUE(file.OpenResourceFile(&folder, "Checked.kstv"));
    }
    // MFile::currentEndianness is a static. It is put back to the host order on every close,
    // whichever byte order the file used, so the next test starts from the host order.
    ~CheckFile()
    {
        (void)file.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
    }
    MResourceFile* operator->() { return &file; }
    MResourceFile* get() { return &file; }

private:
    // Declaration order makes data, folder and file be built in that order and destroyed in
    // reverse, so the resource file is closed before the folder it lives in goes away.
    DataFolder data;
    MPath folder;
    MResourceFile file;
};

TEST(ScenarioCheck, PlayableFlagAndKindOfAListedFileInEitherByteOrder)
{
    SetUpManagers();
    // length is the size the written record is cut or zero-padded to. A case with no change writes
    // no record at all.
    struct Case {
        const char* name;
        std::optional<std::function<void(Record&)>> change; // none: the file has no record
        uint32_t length;
        bool playable;
        Kind kind;
    };
    const auto kind8 = [](Record& r) {
        r.playable = 1;
        GameCheckManager::SetKindFlags(r, Kind::kKind8);
    };
    // The test expects the lowest set kind to win: 2 over 8. A flag counts only when its byte is
    // 1, so the case with a 2 and a 1 among kinds 5 to 8 yields kKind7. A missing or wrongly sized
    // record reports kKind4 and not playable. A playable word of 2 is unplayable, but its kind 8
    // is still reported.
    const std::vector<Case> cases = {
        {"playable, kind 8", kind8, Record::kSize, true, Kind::kKind8},
        {"kinds 2 and 8 both set", [&](Record& r) { kind8(r); r.kindFlags1To4[1] = 1; }, Record::kSize, true,
            Kind::kKind2},
        {"no kind flag", [](Record& r) { r.playable = 1; GameCheckManager::SetKindFlags(r, static_cast<Kind>(0)); },
            Record::kSize, true, Kind::kKind4},
        {"a flag of 2 is not set", [](Record& r) { r.playable = 1; r.kindFlags1To4[3] = 0; r.kindFlags5To8[0] = 2;
            r.kindFlags5To8[2] = 1; }, Record::kSize, true, Kind::kKind7},
        {"playable word 2", [&](Record& r) { kind8(r); r.playable = 2; }, Record::kSize, false, Kind::kKind8},
        {"no record", std::nullopt, 0, false, Kind::kKind4},
        {"one byte short", kind8, Record::kSize - 1, false, Kind::kKind4},
        {"one byte long", kind8, Record::kSize + 1, false, Kind::kKind4},
        {"only a frame", kind8, 32, false, Kind::kKind4},
    };
    // RecordBytes and CheckFile get the same flag, so the record's byte order matches the file's.
    for (const bool bigEndian : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            std::optional<std::vector<uint8_t>> bytes;
            if (test.change.has_value()) {
                bytes = RecordBytes(*test.change, bigEndian);
                // resize pads with zero bytes. Record::kSize + 1 therefore appends a single zero,
                // and that record must still be rejected for its length.
                bytes->resize(test.length);
            }
            CheckFile file(bytes, bigEndian);
            // kKind1 is not expected by any case. Even the failing cases expect kKind4, so the
            // reader must write kind on every path.
            Kind kind = Kind::kKind1;
            EXPECT_EQ(gameCheckManager.IsScenarioPlayable(file.get(), &kind), test.playable);
            EXPECT_EQ(kind, test.kind);
            // A null kind pointer is accepted and must give the same playable answer.
            EXPECT_EQ(gameCheckManager.IsScenarioPlayable(file.get(), nullptr), test.playable);
        }
    }
}

TEST(ScenarioCheck, ALoadedScenarioIsComparedWithItsStamp)
{
    SetUpManagers();
    // Every case expects the read record's stamps to equal these two names, whatever stamps the
    // file held.
    Scenario::scenario->fileName = "Checked.kstv";
    Scenario::scenario->name = "Checked";
    struct Case {
        const char* name;
        std::optional<std::function<void(Record&)>> change;
        uint32_t length;
        bool playable;
        const char* fileNameStamp;
        const char* nameStamp;
    };
    // stamped returns a change that marks the record playable with kind 8 and copies both stamps.
    // strcpy relies on each literal fitting its stamp array.
    const auto stamped = [](const char* fileName, const char* name) {
        return [=](Record& r) {
            r.playable = 1;
            GameCheckManager::SetKindFlags(r, Kind::kKind8);
            strcpy(r.fileNameStamp, fileName);
            strcpy(r.nameStamp, name);
        };
    };
    const std::vector<Case> cases = {
        {"matching stamp", stamped("Checked.kstv", "Checked"), Record::kSize, true, "Checked.kstv", "Checked"},
        {"renamed file", stamped("Old name.kstv", "Checked"), Record::kSize, true, "Checked.kstv", "Checked"},
        {"renamed scenario", stamped("Checked.kstv", "Old"), Record::kSize, true, "Checked.kstv", "Checked"},
        {"empty stamps", stamped("", ""), Record::kSize, true, "Checked.kstv", "Checked"},
        {"stamp without its terminator", [](Record& r) { memset(r.nameStamp, 'x', sizeof(r.nameStamp)); },
            Record::kSize, false, "Checked.kstv", "Checked"},
        {"record of the wrong length", stamped("Checked.kstv", "Checked"), Record::kSize - 4, false,
            "Checked.kstv", "Checked"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case here uses a big-endian record and file.
        std::optional<std::vector<uint8_t>> bytes = RecordBytes(*test.change, true);
        bytes->resize(test.length);
        CheckFile file(bytes, true);
        // The test expects the read to succeed even for a malformed or wrongly sized record. Only
        // IsPlayable shows the difference.
        EXPECT_TRUE(gameCheckManager.ReadGameCheckPropertiesResource(file.get()));
        EXPECT_EQ(gameCheckManager.IsPlayable(), test.playable);
        // Although stamped sets kind 8, both the scenario type and the kind derived from the held
        // record are kKind4 after every read.
        EXPECT_EQ(gameCheckManager.GetScenarioType(), Kind::kKind4);
        EXPECT_STREQ(gameCheckManager.GetRecord().fileNameStamp, test.fileNameStamp);
        EXPECT_STREQ(gameCheckManager.GetRecord().nameStamp, test.nameStamp);
        EXPECT_EQ(GameCheckManager::KindOf(gameCheckManager.GetRecord()), Kind::kKind4);
    }
    // A scenario without a record keeps the record of the one before.
    CheckFile playable(RecordBytes(stamped("Checked.kstv", "Checked"), false));
    // The first read is of a little-endian record holding a matching stamp, so the manager holds a
    // playable record before the file without one is read.
    ASSERT_TRUE(gameCheckManager.ReadGameCheckPropertiesResource(playable.get()));
    CheckFile without(std::nullopt);
    EXPECT_TRUE(gameCheckManager.ReadGameCheckPropertiesResource(without.get()));
    EXPECT_TRUE(gameCheckManager.IsPlayable());
}

// A GameCheckManager built directly has not been initialised. Each reader is expected to log the
// message once (two in all), return false and leave kind at kKind3.
TEST(ScenarioCheck, AManagerThatIsNotInitialisedRefusesBothReaders)
{
    SetUpManagers();
    CheckFile file(RecordBytes([](Record& r) { r.playable = 1; }, false));
    {
        GameCheckManager fresh;
        LogCapture log;
        Kind kind = Kind::kKind3;
        EXPECT_FALSE(fresh.IsScenarioPlayable(file.get(), &kind));
        EXPECT_EQ(kind, Kind::kKind3);
        EXPECT_FALSE(fresh.ReadGameCheckPropertiesResource(file.get()));
        EXPECT_EQ(log.Count("GameCheckManager object is not initialized."), 2);
    }
    // fresh has been destroyed at the end of the block, so the static is pointed back at the
    // support's manager for later tests.
    GameCheckManager::gameCheckManager = &gameCheckManager;
}

// A round trip: the record is set from the manager and saved, then both the list reader and the
// full reader see it. After the full read, the stamps equal the descriptor's file name and name.
TEST(ScenarioCheck, TheEditorSideWritesTheRecordTheListReads)
{
    SetUpManagers();
    Scenario::scenario->fileName = "Written.kstv";
    Scenario::scenario->name = "Written";
    DataFolder data;
    MPath folder;
    const std::filesystem::path scenarios = data.Scenarios();
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&scenarios));
    {
        MResourceFile file;
        ASSERT_TRUE(file.CreateResourceFile(&folder, "Written.kstv"));
        ASSERT_TRUE(gameCheckManager.Initialize()) << "a fresh record, with empty stamps";
        gameCheckManager.SetPlayable(true);
        gameCheckManager.SetScenarioType(Kind::kKind8);
        ASSERT_TRUE(gameCheckManager.SaveGameCheckPropertiesResource(&file));
        // The writing handle is closed inside its own block, before the same file is opened again
        // for reading.
        ASSERT_TRUE(file.CloseResourceFile());
    }
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Written.kstv"));
    Kind kind = Kind::kKind1;
    EXPECT_TRUE(gameCheckManager.IsScenarioPlayable(&file, &kind));
    EXPECT_EQ(kind, Kind::kKind8);
    ASSERT_TRUE(gameCheckManager.ReadGameCheckPropertiesResource(&file));
    EXPECT_STREQ(gameCheckManager.GetRecord().fileNameStamp, "Written.kstv");
    EXPECT_STREQ(gameCheckManager.GetRecord().nameStamp, "Written");
    (void)file.CloseResourceFile();
}

} // namespace
