// Names from data must stay plain entries of their folder before FFmpeg sees them.
#include "platform/MediaFileName.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Dots are refused only as a whole name ("." and ".."). A separator ('/' or '\\'), a colon (which
// covers prefixes such as concat: and file:), a control character or DEL, an empty or null name,
// or a name longer than kMaximumLength each fail.
TEST(MediaFileNameTest, OnlyPlainNamesPass)
{
    // The length bound is checked at exactly kMaximumLength, which passes, and at one more, which
    // fails.
    const std::string longest(MediaFileName::kMaximumLength, 'a');
    const std::string tooLong(MediaFileName::kMaximumLength + 1, 'a');
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        { "Startup.mov", true },
        { "Level 1 opening.mov", true },
        { "..hidden", true },
        { "a..b.mov", true },
        { "Caf\x8E.ogg", true }, // a Mac Roman byte is an ordinary character
        { longest.c_str(), true },
        { nullptr, false },
        { "", false },
        { ".", false },
        { "..", false },
        { "../x.mov", false },
        { "/etc/passwd", false },
        { "Movies/x.mov", false },
        { "x.mov/", false },
        { "concat:a|b", false },
        { "file:x.mov", false },
        { "http:", false },
        { "a\\b.mov", false },
        { "line\nbreak", false },
        { "tab\tname", false },
        { "del\x7F", false },
        { tooLong.c_str(), false },
    };
    for (const auto& test : cases)
        EXPECT_EQ(MediaFileName::IsPlain(test.name), test.plain) << (test.name != nullptr ? test.name : "(null)");
}

// Only a regular file, or a symbolic link to one, resolves, and the result is the path inside the
// folder rather than the link's target. A missing file, a folder, a FIFO, an upward path, an empty
// name or an empty folder each give an empty path.
TEST(MediaFileNameTest, ResolvesOnlyRegularFilesInsideTheFolder)
{
    testsupport::TempFolder temp;
    const auto folder = temp.Path();
    ASSERT_TRUE(testsupport::WriteWholeFile(folder / "song.ogg", { 1, 2, 3 }));
    std::filesystem::create_directory(folder / "folder.ogg");
    ASSERT_EQ(mkfifo((folder / "pipe.ogg").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "song.ogg", folder / "link.ogg");

    EXPECT_EQ(MediaFileName::ResolveInFolder(folder, "song.ogg"), folder / "song.ogg");
    EXPECT_EQ(MediaFileName::ResolveInFolder(folder, "link.ogg"), folder / "link.ogg");
    for (const char* refused : { "missing.ogg", "folder.ogg", "pipe.ogg", "../song.ogg", "" })
        EXPECT_TRUE(MediaFileName::ResolveInFolder(folder, refused).empty()) << refused;
    EXPECT_TRUE(MediaFileName::ResolveInFolder({}, "song.ogg").empty());
}

} // namespace
