// Folder locations: the three roots with their overrides, plain-name checks, listing, moves, rename, delete, trash.
#include "foundation/MPath.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadTextFile;
using testsupport::TempFolder;

// ASSERT_TRUE inside this void helper only returns from the helper, so a failed write is recorded
// but the calling test keeps running.
void WriteText(const fs::path& file, const std::string& text)
{
    ASSERT_TRUE(testsupport::WriteWholeFile(file, std::vector<uint8_t>(text.begin(), text.end())));
}

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variable, const char* value)
        : name(variable)
    {
        const char* old = getenv(variable);
        hadValue = old != nullptr;
        if (hadValue)
            previous = old;
        if (value != nullptr)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name.c_str(), previous.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::string previous;
    // Tells the destructor whether to restore the saved value or to unset the variable.
    bool hadValue = false;
};

// The application folder, the user's home and every XDG and data setting inside one temporary folder.
class MPathTest : public testing::Test {
protected:
    MPathTest()
        : application(temp.Path() / "app")
        , configuration("XDG_CONFIG_HOME", (temp.Path() / "config").c_str())
        , dataHome("XDG_DATA_HOME", (temp.Path() / "share").c_str())
        , home("HOME", (temp.Path() / "home").c_str())
        , data("KESTROVA_DATA", nullptr)
    {
        fs::create_directories(application / MPath::kDataFolderName / "Scenarios");
        fs::create_directories(temp.Path() / "home");
        MPath::SetApplicationDirectoryLocation(application);
    }
    // Clears the application folder setting so that a later test never resolves paths into this
    // test's deleted temporary folder.
    ~MPathTest() override { MPath::SetApplicationDirectoryLocation({}); }

    // A path at the given folder.
    static MPath At(const fs::path& folder)
    {
        MPath path;
        EXPECT_TRUE(path.InitializePathFromDirectoryFSRef(&folder));
        return path;
    }

    TempFolder temp;
    fs::path application;
    ScopedEnvironment configuration;
    ScopedEnvironment dataHome;
    ScopedEnvironment home;
    ScopedEnvironment data;
};

// Names with a slash, empty or null names, and a name that is exactly "." or ".." are rejected. A
// name that only starts with dots, such as "..x", is accepted. Spaces, a leading '~' and escaped
// high bytes are all allowed.
TEST(MPathNameTest, PlainFileNamesStayInsideTheirFolder)
{
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"../x", false},
        {"/etc/passwd", false},
        {"a/b", false},
        {"", false},
        {nullptr, false},
        {".", false},
        {"..", false},
        {"x/", false},
        {"ok.mov", true},
        {"..x", true},
        {"Startup.mov", true},
        {"Level 1 movie.mov", true},
        {"Caf\x8E.kstv", true},
        {"~Default 1.kstv", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name != nullptr ? test.name : "(null)");
        EXPECT_EQ(MPath::IsPlainFileName(test.name), test.plain);
    }
}

// With no subfolder name, InitializePathToApplicationDirectory gives the application folder
// itself. kDataFolderName resolves to "Kestrova Data". Both InitializePath and
// InitializePathToResourcesDirectory give the application folder too.
TEST_F(MPathTest, RootsAreTheApplicationDataAndPreferencesFolders)
{
    MPath path;
    ASSERT_TRUE(path.InitializePathToApplicationDirectory(nullptr));
    EXPECT_EQ(path.GetFolder(), application);

    ASSERT_TRUE(path.InitializePathToApplicationDirectory(MPath::kDataFolderName));
    EXPECT_EQ(path.GetFolder(), application / "Kestrova Data");
    ASSERT_TRUE(path.MoveDownOneDirectory("Scenarios"));
    EXPECT_EQ(path.GetFolder(), application / "Kestrova Data" / "Scenarios");

    ASSERT_TRUE(path.InitializePathToDataDirectory());
    EXPECT_EQ(path.GetFolder(), application / "Kestrova Data");
    ASSERT_TRUE(path.InitializePath());
    EXPECT_EQ(path.GetFolder(), application);
    ASSERT_TRUE(path.InitializePathToResourcesDirectory());
    EXPECT_EQ(path.GetFolder(), application);

    // A named subfolder that does not exist makes the call fail instead of creating the folder.
    EXPECT_FALSE(path.InitializePathToApplicationDirectory("Missing"));

    // The preferences folder is made for the user alone when it is missing.
    const fs::path preferences = temp.Path() / "config" / "kestrova";
    ASSERT_FALSE(fs::exists(preferences));
    ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
    EXPECT_EQ(path.GetFolder(), preferences);
    struct stat status {};
    ASSERT_EQ(stat(preferences.c_str(), &status), 0);
    // Masking with 0777 keeps only the permission bits; 0700 means the owner can read, write and
    // enter the folder, and nobody else can do anything.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A second time finds it.
    ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
    EXPECT_EQ(path.GetFolder(), preferences);
}

// Each case sets XDG_CONFIG_HOME for one loop pass only; the ScopedEnvironment restores the
// fixture's value at the end of that pass. HOME still points at temp/home, which is where the
// fallback ".config" folder is expected.
TEST_F(MPathTest, EnvironmentSettingsMoveTheDataAndPreferencesFolders)
{
    struct Case {
        const char* name;
        const char* configurationHome; // relative to the temporary folder, or null to unset
        bool absolute;
        const char* expected; // relative to the temporary folder, or null for a failure
    };
    WriteText(temp.Path() / "plain file", "x");
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", "elsewhere/config", true, "elsewhere/config/kestrova"},
        {"XDG_CONFIG_HOME unset: HOME/.config", nullptr, true, "home/.config/kestrova"},
        {"relative XDG_CONFIG_HOME is ignored", "relative", false, "home/.config/kestrova"},
        {"XDG_CONFIG_HOME is a file", "plain file", true, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An absolute case is joined onto the temporary folder. The "relative" case is passed as
        // written, so the setting is not absolute, and the expected folder shows that it is
        // ignored.
        const std::string setting = test.configurationHome == nullptr ? std::string()
            : test.absolute                                           ? (temp.Path() / test.configurationHome).string()
                                                                      : std::string(test.configurationHome);
        const ScopedEnvironment variable("XDG_CONFIG_HOME", test.configurationHome != nullptr ? setting.c_str() : nullptr);
        MPath path;
        // When XDG_CONFIG_HOME names a plain file, the preferences folder cannot be made inside
        // it, and the failed call leaves the path uninitialized.
        if (test.expected == nullptr) {
            EXPECT_FALSE(path.InitializePathToPreferencesDirectory());
            EXPECT_FALSE(path.IsInitialized());
        } else {
            ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
            EXPECT_EQ(path.GetFolder(), temp.Path() / test.expected);
            EXPECT_TRUE(fs::is_directory(temp.Path() / test.expected));
        }
    }

    const fs::path otherData = temp.Path() / "other data";
    fs::create_directories(otherData);
    {
        // KESTROVA_DATA replaces only the "Kestrova Data" subfolder; the Movies lookup below still
        // resolves under the application folder.
        const ScopedEnvironment variable("KESTROVA_DATA", otherData.c_str());
        MPath path;
        ASSERT_TRUE(path.InitializePathToApplicationDirectory("Kestrova Data"));
        EXPECT_EQ(path.GetFolder(), otherData);
        // Other subfolders of the application folder are not moved.
        const fs::path movies = application / "Movies";
        fs::create_directories(movies);
        ASSERT_TRUE(path.InitializePathToApplicationDirectory("Movies"));
        EXPECT_EQ(path.GetFolder(), movies);
    }
    {
        // A KESTROVA_DATA folder that does not exist makes InitializePathToDataDirectory fail; it
        // does not fall back to the application's own data folder.
        const ScopedEnvironment variable("KESTROVA_DATA", (temp.Path() / "no such folder").c_str());
        MPath path;
        EXPECT_FALSE(path.InitializePathToDataDirectory());
    }
}

// InitializePathFromFSRef always takes the parent of the given item, so a folder gives its parent,
// not the folder itself. InitializePathFromDirectoryFSRef needs an existing folder and takes that
// folder.
TEST_F(MPathTest, InitialisingFromAFileOrAFolder)
{
    const fs::path file = application / "kestrova.prefs";
    WriteText(file, "p");
    MPath path;
    ASSERT_TRUE(path.InitializePathFromFSRef(&file));
    EXPECT_EQ(path.GetFolder(), application);
    const fs::path folder = application / "Kestrova Data";
    ASSERT_TRUE(path.InitializePathFromFSRef(&folder));
    EXPECT_EQ(path.GetFolder(), application);

    const fs::path missing = application / "missing";
    EXPECT_FALSE(path.InitializePathFromFSRef(&missing));
    // A failed call also clears the location that the earlier successful call had set.
    EXPECT_FALSE(path.IsInitialized());
    EXPECT_FALSE(path.InitializePathFromFSRef(nullptr));
    EXPECT_FALSE(path.InitializePathFromDirectoryFSRef(nullptr));
    EXPECT_FALSE(path.InitializePathFromDirectoryFSRef(&file));
    EXPECT_FALSE(path.InitializePathFromDirectoryFSRef(&missing));
    // The ".." step and the trailing empty element are normalized away, so the path compares equal
    // to the plain folder path.
    const fs::path withDots = application / "Kestrova Data" / ".." / "Kestrova Data" / "";
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&withDots));
    EXPECT_EQ(path.GetFolder(), folder);
}

// MoveDownOneDirectory accepts only a plain name that is an existing folder. Missing names, files,
// null, ".." and nested names all fail, and the folder stays where it was.
TEST_F(MPathTest, MovesChangeTheFolderOnlyWhenTheTargetExists)
{
    WriteText(application / "a file", "x");
    MPath path = At(application);
    EXPECT_FALSE(path.MoveDownOneDirectory("Missing"));
    EXPECT_FALSE(path.MoveDownOneDirectory("a file"));
    EXPECT_FALSE(path.MoveDownOneDirectory(nullptr));
    EXPECT_FALSE(path.MoveDownOneDirectory(".."));
    EXPECT_FALSE(path.MoveDownOneDirectory("Kestrova Data/Scenarios"));
    EXPECT_EQ(path.GetFolder(), application);

    ASSERT_TRUE(path.MoveDownOneDirectory("Kestrova Data"));
    ASSERT_TRUE(path.MoveDownOneDirectory("Scenarios"));
    ASSERT_TRUE(path.MoveUpOneDirectory());
    EXPECT_EQ(path.GetFolder(), application / "Kestrova Data");

    // Nothing works before a location is set.
    MPath unset;
    // Starts at 77 to show that listing an uninitialized path leaves the count untouched. Compare
    // the vanished-folder case at the end of the listing test, where the count is set to 0.
    uint32_t count = 77;
    EXPECT_FALSE(unset.MoveDownOneDirectory("Kestrova Data"));
    EXPECT_FALSE(unset.MoveUpOneDirectory());
    EXPECT_FALSE(unset.FileExists("a file"));
    EXPECT_FALSE(unset.CreateDirectoryList(&count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(unset.DeleteFile("a file"));
    fs::path joined;
    EXPECT_FALSE(unset.GetFilePath("a file", &joined));
    EXPECT_EQ(unset.NumberContainedFiles(), 0u);
    EXPECT_EQ(unset.NumberContainedDirectories(), 0u);
}

// The names are matched case-sensitively against the folder, and anything that is not a plain name
// is rejected, even when it would lead to an existing item.
TEST_F(MPathTest, FileExistsForFilesAndFolders)
{
    WriteText(application / "file.kstv", "x");
    const MPath path = At(application);
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"file.kstv", true},
        {"Kestrova Data", true},
        {"missing.kstv", false},
        {"FILE.KSTV", false},
        {"Kestrova Data/Scenarios", false},
        {"../app", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name != nullptr ? test.name : "(null)");
        EXPECT_EQ(path.FileExists(test.name), test.exists);
    }
    // GetFileFSSpec needs the item to exist. GetFilePath only joins a plain name onto the folder,
    // so it works for a file that has not been written yet.
    fs::path location;
    ASSERT_TRUE(path.GetFileFSSpec("file.kstv", &location));
    EXPECT_EQ(location, application / "file.kstv");
    EXPECT_FALSE(path.GetFileFSSpec("missing.kstv", &location));
    EXPECT_FALSE(path.GetFileFSSpec("../app", &location));
    ASSERT_TRUE(path.GetFilePath("not yet written.prefs", &location));
    EXPECT_EQ(location, application / "not yet written.prefs");
    EXPECT_FALSE(path.GetFilePath("../escape", &location));
}

// The expected order compares raw bytes as unsigned values: 'C' sorts before 'a', "a " sorts
// before "a." because a space is lower than a dot, and the escaped high byte sorts after '~'.
// Names longer than thirty-one bytes come back whole.
TEST_F(MPathTest, ListingIsSortedByNameAndTellsFoldersFromFiles)
{
    const fs::path folder = temp.Path() / "list";
    fs::create_directories(folder / "dir");
    for (const char* name : {"b.kstv", "a.kstv", "C.kstv", "\xA1"
                                                            "degree",
             "~a.kstv", "a very long name that certainly does not fit into thirty-one bytes.kstv"})
        WriteText(folder / name, "x");
    MPath path = At(folder);
    uint32_t count = 0;
    ASSERT_TRUE(path.CreateDirectoryList(&count));
    const std::vector<std::string> expected = {"C.kstv", "a very long name that certainly does not fit into thirty-one bytes.kstv",
        "a.kstv", "b.kstv", "dir", "~a.kstv",
        "\xA1"
        "degree"};
    ASSERT_EQ(count, expected.size());
    for (uint32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        MString* name = nullptr;
        // Starts at true so that a false result for a file proves that GetDirectoryEntry wrote the
        // flag.
        bool isDirectory = true;
        ASSERT_TRUE(path.GetDirectoryEntry(index, &name, &isDirectory));
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name->Data(), expected[index].c_str());
        EXPECT_EQ(isDirectory, expected[index] == "dir");
        // A null directory flag is allowed; only the name pointer is required, as the null-name
        // check below shows.
        EXPECT_TRUE(path.GetDirectoryEntry(index, &name, nullptr));
    }
    MString* name = nullptr;
    // An index equal to the count is past the end and fails.
    EXPECT_FALSE(path.GetDirectoryEntry(count, &name, nullptr));
    EXPECT_FALSE(path.GetDirectoryEntry(0, nullptr, nullptr));

    // A copy keeps the folder, not the listing.
    const MPath copy(path);
    EXPECT_EQ(copy.GetFolder(), folder);
    EXPECT_EQ(copy.ListedCount(), 0u);
    MPath assigned;
    assigned = path;
    EXPECT_EQ(assigned.GetFolder(), folder);
    EXPECT_EQ(assigned.ListedCount(), 0u);

    // A new listing replaces the old one.
    ASSERT_TRUE(path.MoveDownOneDirectory("dir"));
    ASSERT_TRUE(path.CreateDirectoryList(&count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(path.ListedCount(), 0u);
    EXPECT_FALSE(path.GetDirectoryEntry(0, &name, nullptr));

    // A folder that has gone away cannot be listed.
    fs::remove(folder / "dir");
    count = 5;
    EXPECT_FALSE(path.CreateDirectoryList(&count));
    EXPECT_EQ(count, 0u);
}

// RenameFile fails when the target exists, when the source is missing, or when either name is not
// plain. The checks on outside and escaped confirm that nothing was moved across the folder
// boundary.
TEST_F(MPathTest, RenameReplaceAndDelete)
{
    const fs::path folder = temp.Path() / "files";
    fs::create_directories(folder / "empty folder");
    fs::create_directories(folder / "full folder");
    WriteText(folder / "full folder" / "inside", "i");
    WriteText(folder / "one", "1");
    WriteText(folder / "two", "2");
    WriteText(temp.Path() / "outside", "o");
    MPath path = At(folder);

    ASSERT_TRUE(path.RenameFile("one", "three"));
    EXPECT_EQ(ReadTextFile(folder / "three"), "1");
    EXPECT_FALSE(fs::exists(folder / "one"));
    // Renaming never replaces an existing item.
    EXPECT_FALSE(path.RenameFile("three", "two"));
    EXPECT_EQ(ReadTextFile(folder / "three"), "1");
    EXPECT_EQ(ReadTextFile(folder / "two"), "2");
    EXPECT_FALSE(path.RenameFile("missing", "four"));
    EXPECT_FALSE(path.RenameFile("three", "../escaped"));
    EXPECT_FALSE(path.RenameFile("../outside", "inside now"));
    EXPECT_FALSE(path.RenameFile(nullptr, "x"));
    EXPECT_FALSE(path.RenameFile("three", nullptr));
    EXPECT_TRUE(fs::exists(temp.Path() / "outside"));
    EXPECT_FALSE(fs::exists(temp.Path() / "escaped"));

    // Replacing is the last step of a safe write.
    ASSERT_TRUE(path.ReplaceFile("three", "two"));
    EXPECT_EQ(ReadTextFile(folder / "two"), "1");
    EXPECT_FALSE(fs::exists(folder / "three"));
    EXPECT_FALSE(path.ReplaceFile("three", "two"));
    EXPECT_FALSE(path.ReplaceFile("two", "/tmp/x"));

    struct Case {
        const char* name;
        bool deleted;
    };
    // DeleteFile removes files and empty folders but leaves a folder that still has contents. The
    // cases run in order against the same folder.
    const Case cases[] = {
        {"two", true},
        {"empty folder", true},
        {"full folder", false},
        {"missing", false},
        {"../outside", false},
        {"", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(path.DeleteFile(test.name), test.deleted);
        if (test.deleted)
            EXPECT_FALSE(fs::exists(folder / test.name));
    }
    EXPECT_TRUE(fs::exists(folder / "full folder" / "inside"));
    EXPECT_TRUE(fs::exists(temp.Path() / "outside"));
}

// The trash is found under XDG_DATA_HOME, which the fixture points at temp/share. Each trashed
// item goes into files/, and a matching .trashinfo goes into info/.
TEST_F(MPathTest, TrashKeepsTheItemWithItsInformationOrDeletesADuplicate)
{
    const fs::path folder = temp.Path() / "saved";
    fs::create_directories(folder);
    WriteText(folder / "game 1.kstv", "first");
    MPath path = At(folder);

    ASSERT_TRUE(path.MoveFileToTrash("game 1.kstv"));
    const fs::path trash = temp.Path() / "share" / "Trash";
    EXPECT_FALSE(fs::exists(folder / "game 1.kstv"));
    EXPECT_EQ(ReadTextFile(trash / "files" / "game 1.kstv"), "first");
    const std::string information = ReadTextFile(trash / "info" / "game 1.kstv.trashinfo");
    // rfind with a start position of 0 can only match at the beginning, so this checks that the
    // information starts with the header and the Path key.
    EXPECT_EQ(information.rfind("[Trash Info]\nPath=", 0), 0u);
    // The space in the original path is written as %20 in the recorded path.
    EXPECT_NE(information.find((folder.string() + "/game%201.kstv").c_str()), std::string::npos);
    EXPECT_NE(information.find("\nDeletionDate="), std::string::npos);

    // The trash already holds that name: the item is deleted outright and the trashed one kept.
    WriteText(folder / "game 1.kstv", "second");
    ASSERT_TRUE(path.MoveFileToTrash("game 1.kstv"));
    EXPECT_FALSE(fs::exists(folder / "game 1.kstv"));
    EXPECT_EQ(ReadTextFile(trash / "files" / "game 1.kstv"), "first");

    EXPECT_FALSE(path.MoveFileToTrash("missing"));
    // Only plain names are accepted, so the item's own folder cannot be trashed through "..".
    EXPECT_FALSE(path.MoveFileToTrash("../saved"));
    EXPECT_TRUE(fs::exists(folder));
}

} // namespace
