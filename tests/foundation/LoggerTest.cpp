// The trace log: written only with a "Log Files" folder, fixed line layout, trace depth, asserts, no link following.
#include "foundation/Logger.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using testsupport::TempFolder;

// A private logger so the process-wide one is left alone; Logger::logger is pointed at it for the LogScope macros.
class LoggerTest : public testing::Test {
protected:
    // The global pointer is swapped so that the LOG_ macros and LogScope reach this logger;
    // TearDown closes the file before it puts the old pointer back.
    void SetUp() override
    {
        previous = Logger::logger;
        Logger::logger = &log;
    }
    void TearDown() override
    {
        log.CloseLogFile();
        Logger::logger = previous;
    }
    // The logger writes only into an existing folder named "Log Files", so the folder is made
    // before the logger is pointed at it.
    std::filesystem::path OpenInFolder()
    {
        const std::filesystem::path folder = temp.Path() / "Log Files";
        std::filesystem::create_directory(folder);
        log.SetLogFolderLocation(folder);
        EXPECT_TRUE(log.Initialize("Kestrova"));
        EXPECT_TRUE(log.OpenLogFile());
        return folder;
    }
    std::string LogText(const std::filesystem::path& folder)
    {
        // Returns the first file found; each test that reads the text opens one log, so there is
        // only one.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            return testsupport::ReadTextFile(entry.path());
        return {};
    }

    Logger log;
    Logger* previous = nullptr;
    TempFolder temp;
};

// LOG_FAILURE logs an error line and passes its argument through, so this returns false after the
// entry, message and error lines.
bool TracedFailure()
{
    LOG_FUNCTION();
    LOG_MESSAGE("working");
    return LOG_FAILURE(false);
}

// The folder is named but never created, so no file is made, the macros write nothing and the
// trace depth never leaves -1.
TEST_F(LoggerTest, WithoutLogFolderNothingIsWrittenAndDepthStays)
{
    log.SetLogFolderLocation(temp.Path() / "Log Files");
    ASSERT_TRUE(log.Initialize("Kestrova"));
    EXPECT_FALSE(log.CreateLogFile());
    EXPECT_FALSE(log.OpenLogFile());
    EXPECT_FALSE(TracedFailure());
    EXPECT_EQ(log.Depth(), -1);
    // The temporary folder staying empty shows that the logger did not create the missing folder.
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST_F(LoggerTest, NullNameFailsInitialize)
{
    EXPECT_FALSE(log.Initialize(nullptr));
    EXPECT_FALSE(log.OpenLogFile());
}

TEST_F(LoggerTest, EntryMessageFailureAndExitLinesHaveTheFixedLayout)
{
    const auto folder = OpenInFolder();
    EXPECT_FALSE(TracedFailure());
    EXPECT_EQ(log.Depth(), -1);
    EXPECT_STREQ(log.Indentation(), "");
    log.CloseLogFile();

    const std::string text = LogText(folder);
    EXPECT_NE(text.find("Kestrova: Log file for "), std::string::npos);
    EXPECT_NE(text.find("Compilation date: "), std::string::npos);
    // Indentation, path filled to 24, line in four places, name filled to 24, message.
    char expected[512];
    // The path column is padded to 24 characters, and the bracket that opens the line number
    // follows it.
    snprintf(expected, sizeof(expected), " -> %-24s [", __FILE__);
    EXPECT_NE(text.find(expected), std::string::npos);
    // The name column is 24 wide too: "TracedFailure()" has 15 characters, so 9 spaces follow it
    // before the colon.
    EXPECT_NE(text.find(": TracedFailure()         : Function Entry: TracedFailure()\n"), std::string::npos);
    EXPECT_NE(text.find(": TracedFailure()         : working\n"), std::string::npos);
    const size_t error = text.find(": TracedFailure()         : ERROR: Function ended unsuccessfully.\n");
    const size_t exit = text.find(": TracedFailure()         : Function Exit:  TracedFailure()\n");
    ASSERT_NE(error, std::string::npos);
    ASSERT_NE(exit, std::string::npos);
    // The error line must come before the exit line of the same function.
    EXPECT_LT(error, exit);
}

// Each way out records its own line; the lines are kept so the test does not restate them by hand.
int earlyReturnLine = 0;
int lateReturnLine = 0;
int closingLine = 0;

int TracedReturns(int choice)
{
    LOG_FUNCTION();
    if (choice == 0) {
        // __LINE__ + 1 is the line of the LOG_RETURN just below, which the exit line has to
        // report.
        earlyReturnLine = __LINE__ + 1;
        LOG_RETURN(10);
    }
    lateReturnLine = __LINE__ + 1;
    LOG_RETURN(choice * 2);
}

void TracedFallsOff()
{
    LOG_FUNCTION();
    LOG_MESSAGE("no return");
    closingLine = __LINE__ + 1;
    LOG_EXIT();
}

// Each call opens one trace scope, so levels gives the depth reached.
void Nest(int levels)
{
    LOG_FUNCTION();
    if (levels > 1)
        Nest(levels - 1);
    else
        LOG_MESSAGE("deepest");
    LOG_EXIT();
}

TEST_F(LoggerTest, ExitLinesCarryTheLineWhereTheFunctionEnds)
{
    const auto folder = OpenInFolder();
    EXPECT_EQ(TracedReturns(0), 10);
    EXPECT_EQ(TracedReturns(4), 8);
    TracedFallsOff();
    {
        // A scope built directly with a name, file and line; leaving the block closes it with no
        // stated end.
        LogScope unmarked("Unmarked", "c.cpp", 77);
    }
    EXPECT_EQ(log.Depth(), -1);
    log.CloseLogFile();

    const std::string text = LogText(folder);
    auto exitAt = [&](int line, const char* name) {
        char expected[512];
        // The line number sits in a 4-wide field in brackets, followed by the name padded to 24.
        snprintf(expected, sizeof(expected), "[%4d]: %-24s: Function Exit:  %s\n", line, name, name);
        return text.find(expected) != std::string::npos;
    };
    EXPECT_TRUE(exitAt(earlyReturnLine, "TracedReturns()")) << text;
    EXPECT_TRUE(exitAt(lateReturnLine, "TracedReturns()")) << text;
    EXPECT_TRUE(exitAt(closingLine, "TracedFallsOff()")) << text;
    // A scope that states no end keeps its entry line.
    EXPECT_TRUE(exitAt(77, "Unmarked()")) << text;
}

TEST_F(LoggerTest, SourcePathsAreRelativeToTheSourceTree)
{
    // The build must pass source paths relative to the tree, or the path column checks above would
    // not match.
    EXPECT_STREQ(__FILE__, "tests/foundation/LoggerTest.cpp");
}

TEST_F(LoggerTest, DeeperThanTheStackUsesTheNestedFormAndUnwinds)
{
    const auto folder = OpenInFolder();
    // 70 levels go past the 64 that the nested form names; once every call has returned, the depth
    // and indentation are back where they started.
    Nest(70);
    EXPECT_EQ(log.Depth(), -1);
    EXPECT_STREQ(log.Indentation(), "");
    log.CloseLogFile();
    const std::string text = LogText(folder);
    EXPECT_NE(text.find(": Nested Function >= 64: deepest\n"), std::string::npos);
}

TEST_F(LoggerTest, AssertReportsCallersOutermostFirst)
{
    const auto folder = OpenInFolder();
    // Called outside any scope, so the report has no function to name.
    log.Assert("outside.cpp", 7, "no function");
    {
        LogScope outer("Outer", "a.cpp", 10);
        {
            LogScope inner("Inner", "b.cpp", 20);
            // The report lists the open callers outermost first: Outer at index 0, its file padded
            // to 24 and its line in a 4-wide field.
            log.Assert("b.cpp", 21, "bad value");
        }
    }
    log.CloseLogFile();
    const std::string text = LogText(folder);
    EXPECT_NE(text.find("  Function: Unknown\n  Line:     7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Function: Inner()\n  Line:     21\n  Error:    bad value\n  Functions called:\n"
                        "     0: a.cpp                    :: Outer()                  (line   10)\n"),
        std::string::npos)
        << text;
}

// Links to a file outside the folder are planted under every name the logger might choose; opening
// must fail and the linked file must keep its contents.
TEST_F(LoggerTest, NeverFollowsASymbolicLinkInTheLogFolder)
{
    const std::filesystem::path folder = temp.Path() / "Log Files";
    std::filesystem::create_directory(folder);
    const std::filesystem::path victim = temp.Path() / "victim";
    testsupport::WriteWholeFile(victim, {'k', 'e', 'e', 'p'});
    // Plant links under every name this run could choose (the current second and the next few).
    const time_t now = time(nullptr);
    for (int offset = 0; offset < 5; ++offset) {
        const time_t moment = now + offset;
        struct tm local {};
        localtime_r(&moment, &local);
        char name[64];
        snprintf(name, sizeof(name), "Log %04d%02d%02d %02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        std::filesystem::create_symlink(victim, folder / name);
    }
    log.SetLogFolderLocation(folder);
    ASSERT_TRUE(log.Initialize("Kestrova"));
    EXPECT_FALSE(log.OpenLogFile());
    EXPECT_EQ(testsupport::ReadTextFile(victim), "keep");
}

// Each format gets one 64-bit value: integer conversions print it whole, the first conversion of
// any kind takes the value, later ones stay literal, %% gives one percent sign and %c prints the
// value as one character with its padding.
TEST_F(LoggerTest, IntegerMessagesTakeTheWholeValueWhateverTheirConversion)
{
    const auto folder = OpenInFolder();
    const struct {
        const char* format;
        int64_t value;
        const char* expected;
    } cases[] = {
        {"Count %d.", 5000000000LL, ": Count 5000000000.\n"},
        {"Hex 0x%08X", 0x80397365, ": Hex 0x80397365\n"},
        {"Signed %ld", -7, ": Signed -7\n"},
        {"Not a number %s then %d", 3, ": Not a number 3 then %d\n"},
        {"Percent %% %d", 9, ": Percent % 9\n"},
        {"Pattern index at <%c>", 'A', ": Pattern index at <A>\n"},
        {"Padded <%-3c>", 'b', ": Padded <b  >\n"},
        {"High <%c>", static_cast<unsigned char>('\xE7'), ": High <\xE7>\n"},
    };
    for (const auto& entry : cases)
        log.WriteToLogFile("x.cpp", 1, entry.format, entry.value);
    log.CloseLogFile();
    const std::string text = LogText(folder);
    for (const auto& entry : cases)
        EXPECT_NE(text.find(entry.expected), std::string::npos) << entry.format << "\n" << text;
}

// 3000 lines are more than one buffer fill holds; each search starts past the previous match, so
// every line must be whole and in order.
TEST_F(LoggerTest, ManyLinesComeOutWholeAndInOrderAcrossTheBuffersFills)
{
    const auto folder = OpenInFolder();
    constexpr int kLines = 3000;
    for (int line = 0; line < kLines; ++line)
        log.WriteToLogFile("x.cpp", line, "line %d of the run", line);
    log.CloseLogFile();
    const std::string text = LogText(folder);
    size_t at = 0;
    for (int line = 0; line < kLines; ++line) {
        const std::string expected = ": line " + std::to_string(line) + " of the run\n";
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected;
        at = found + expected.size();
    }
}

// The file is read without closing or flushing, so the error line must have forced out both itself
// and the message before it.
TEST_F(LoggerTest, AnErrorLineIsInTheFileAtOnceWithEverythingBeforeIt)
{
    const auto folder = OpenInFolder();
    EXPECT_FALSE(TracedFailure());
    const std::string text = LogText(folder);
    EXPECT_NE(text.find(": working\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": ERROR: Function ended unsuccessfully.\n"), std::string::npos) << text;
}

// The lines written before the program ends abnormally, with the log never closed, are all in the file.
TEST_F(LoggerTest, TheLinesBeforeACrashOrAnExitWithoutCloseAreKept)
{
    // The fast style forks the test process, so each child writes through this same open logger.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto folder = OpenInFolder();
    // Flushing first leaves nothing held in memory for the children to inherit and write out
    // again.
    log.Flush();
    const struct {
        const char* name;
        void (*end)();
        bool exits;
    } ends[] = {
        {"abort", [] { std::abort(); }, false},
        {"segmentation fault", [] { std::raise(SIGSEGV); }, false},
        {"exit", [] { std::exit(3); }, true},
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        {"sanitizer report",
            [] {
                // volatile keeps the out-of-range read from being optimised away.
                volatile char* block = new char[4];
                // Read one past the end on purpose: the sanitizer ends the program with its report.
                const char past = block[4];
                (void)past;
                delete[] block;
            },
            false},
#endif
#endif
    };
    // Each end has its own marker, so lines from earlier children in the same file are not
    // counted.
    for (const auto& end : ends) {
        const std::string marker = std::string("last words before ") + end.name;
        auto run = [&] {
            for (int line = 0; line < 20; ++line)
                log.WriteToLogFile("x.cpp", line, "%s", marker.c_str());
            end.end();
        };
        // std::exit ends the child normally with code 3, which EXPECT_EXIT checks; the other ends
        // die by a signal.
        if (end.exits)
            EXPECT_EXIT(run(), testing::ExitedWithCode(3), "") << end.name;
        else
            EXPECT_DEATH(run(), "") << end.name;
        const std::string text = LogText(folder);
        int found = 0;
        // Exactly 20 copies of the marker must be in the file, so every line the child wrote
        // before it died reached the disk.
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
            ++found;
        EXPECT_EQ(found, 20) << end.name;
    }
}

} // namespace
