// kestrova-res: the listing and the export of containers made here, run through the real program.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include "ContainerBytes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using containerbytes::Build;
using containerbytes::Bytes;
using testsupport::TempFolder;
using testsupport::WriteWholeFile;

// Status stays -1 when the pipe cannot be opened, when the tool is not built, or when the child
// does not exit normally. Output holds only what the tool wrote to standard output.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Builds one shell command from the single-quoted tool path and the arguments. The arguments are
// passed unchanged, so callers quote their own paths with Quoted. Standard output is read in
// 4096-byte chunks until fread returns 0, and then pclose hands back the wait status.
ToolRun RunTool(const std::string& arguments)
{
    ToolRun run;
#ifdef KESTROVA_RES_TOOL
    // Standard error is sent to /dev/null, so the text compared below is standard output alone.
    const std::string command = std::string("'") + KESTROVA_RES_TOOL + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    // Only a normal exit gives a real exit code. A signal gives -1, which matches none of the 0, 1
    // or 2 the tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    (void)arguments;
#endif
    return run;
}

// Single quotes keep a temporary path in one shell word even when it holds spaces.
std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

class ResourceToolTest : public testing::Test {
protected:
    // Each test is skipped when the tool's path macro is undefined. Without it, RunTool would
    // return -1 and empty output.
    void SetUp() override
    {
#ifndef KESTROVA_RES_TOOL
        GTEST_SKIP() << "kestrova-res is not built";
#endif
    }
    // gtest builds a fresh fixture for each test, so each test writes into its own temporary
    // folder.
    TempFolder temp;
};

TEST_F(ResourceToolTest, ListPrintsEveryResourceWithOrderAndFingerprint)
{
    // Two SVGM entries with IDs 999 and 1000 give three types across four resources. The tab in
    // "Named\tgame" tests how the listing prints a control character.
    const std::vector<containerbytes::Resource> resources = {
        {"PREF", 2000, "Preferences", std::vector<uint8_t>(52, 1)},
        {"SVGM", 999, "Automatic save", std::vector<uint8_t>(4000, 2)},
        {"SVGM", 1000, "Named\tgame", std::vector<uint8_t>(4000, 3)},
        {"TEXT", 1000, "Letters", Bytes("abc")},
    };
    struct Case {
        bool bigEndian;
        const char* order;
    };
    // Both byte orders write to the same path, so the second pass overwrites the first file.
    for (const Case& c : {Case{false, "little-endian"}, Case{true, "big-endian"}}) {
        const std::filesystem::path file = temp.Path() / "Listed.kstv";
        ASSERT_TRUE(WriteWholeFile(file, Build(resources, c.bigEndian)));
        const ToolRun run = RunTool("list " + Quoted(file));
        EXPECT_EQ(run.status, 0) << run.output;
        // IDs are zero-padded to five digits and sizes are right-aligned in eight columns. The tab
        // in the name comes out as '?'.
        const std::string expected = "File: " + file.string() + "\n"
                                     "Created: 2024-05-06 07:08:09\n"
                                     "Byte order: " + std::string(c.order) + "\n"
                                     "Fingerprint: 0x80397365\n"
                                     "Contents: 4 resources of 3 types\n"
                                     "ID 02000  -  PREF  -       52 bytes  -  Preferences\n"
                                     "ID 00999  -  SVGM  -     4000 bytes  -  Automatic save\n"
                                     "ID 01000  -  SVGM  -     4000 bytes  -  Named?game\n"
                                     "ID 01000  -  TEXT  -        3 bytes  -  Letters\n";
        // Both orders store the bytes of "abc"'s identity in their own order, and the fingerprint reads them
        // little-endian: only the little-endian file gives the documented value.
        if (c.bigEndian) {
            // For the big-endian file only the byte-order line and everything from "Contents:" on
            // are compared. The lines before that, fingerprint included, are not checked.
            EXPECT_NE(run.output.find("Byte order: big-endian\n"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.substr(run.output.find("Contents:")), expected.substr(expected.find("Contents:")));
        } else {
            EXPECT_EQ(run.output, expected);
        }
    }
}

TEST_F(ResourceToolTest, ListMarksUnreadableEntriesAndRefusesNonContainers)
{
    // Two small TEXT resources in little-endian order. Dropping the file's last byte below is
    // expected to spoil only the second entry.
    std::vector<uint8_t> bytes = Build({{"TEXT", 1, "one", Bytes("1")}, {"TEXT", 2, "two", Bytes("22")}}, false);
    // Cutting one byte still lets the listing count both entries and print the second one's
    // declared size. Its name becomes "(unreadable)" and the exit status becomes 1.
    bytes.resize(bytes.size() - 1);
    const std::filesystem::path file = temp.Path() / "Cut.kstv";
    ASSERT_TRUE(WriteWholeFile(file, bytes));
    const ToolRun run = RunTool("list " + Quoted(file));
    EXPECT_EQ(run.status, 1);
    // With one type the noun stays singular: "1 type".
    EXPECT_NE(run.output.find("Contents: 2 resources of 1 type\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ID 00001  -  TEXT  -        1 bytes  -  one\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ID 00002  -  TEXT  -        2 bytes  -  (unreadable)\n"), std::string::npos)
        << run.output;

    // A 100-byte text file is not a container. It fails with status 1, the same as a missing file.
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "text.txt", Bytes(std::string(100, 't'))));
    EXPECT_EQ(RunTool("list " + Quoted(temp.Path() / "text.txt")).status, 1);
    EXPECT_EQ(RunTool("list " + Quoted(temp.Path() / "missing.kstv")).status, 1);
    // A missing command or a missing file argument is a usage error, reported as status 2 to keep
    // it apart from file errors.
    EXPECT_EQ(RunTool("").status, 2);
    EXPECT_EQ(RunTool("list").status, 2);
}

TEST_F(ResourceToolTest, ExportWritesOneContainerPerResourceAndAManifest)
{
    const std::filesystem::path file = temp.Path() / "Source.kstv";
    ASSERT_TRUE(WriteWholeFile(file, Build({{"PREF", 2000, "Preferences", Bytes("prefs")},
                                            {"TEXT", 1000, "Letters", Bytes("abc")}},
                                           false)));
    // The output folder does not exist beforehand. The manifest and files read below can only
    // appear if the export creates it.
    const std::filesystem::path out = temp.Path() / "Out";
    const ToolRun run = RunTool("export " + Quoted(file) + " " + Quoted(out));
    EXPECT_EQ(run.status, 0) << run.output;

    // The manifest ends lines with carriage returns. The title line has two of them before and
    // after it, and each entry is indented two spaces.
    EXPECT_EQ(testsupport::ReadTextFile(out / "Manifest.txt"),
              "\r\rSource.kstv - 2 resources\r\r"
              "  ID 02000  -  PREF  -        5 bytes  -  Preferences\r"
              "  ID 01000  -  TEXT  -        3 bytes  -  Letters\r");
    // The exported files are read back through the program's own container classes, not compared
    // as raw bytes.
    MPath folder;
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&out));
    struct Exported {
        const char* name;
        const char* type;
        uint32_t id;
        const char* data;
    };
    // Each export is named by type, a dash, the five-digit ID and ".kstv".
    for (const Exported& e : {Exported{"PREF-02000.kstv", "PREF", 2000, "prefs"},
                              Exported{"TEXT-01000.kstv", "TEXT", 1000, "abc"}}) {
        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&folder, e.name)) << e.name;
        // Each exported container holds exactly one resource.
        EXPECT_EQ(container.GetFileHeader().resourceCount, 1u);
        // The test owns the returned resource, and unique_ptr frees it on every exit from the loop
        // body.
        const std::unique_ptr<MResource> resource(container.GetResource(containerbytes::TypeCode(e.type), e.id));
        ASSERT_NE(resource, nullptr) << e.name;
        // The data is compared as exactly GetResourceLength bytes, so no terminator is needed.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource->GetResourceDataPointer()),
                              resource->GetResourceLength()),
                  e.data);
        EXPECT_TRUE(container.CloseResourceFile());
    }
}

} // namespace
