// Tag texts convert from UTF-8 to Mac Roman: known characters, '?' for the rest, malformed input, the size.
#include "platform/SongTagText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(SongTagTextTest, ConvertsKnownCharactersAndReplacesTheRest)
{
    const struct {
        const char* utf8;
        const char* roman;
    } cases[] = {
        { "Plain ASCII 123", "Plain ASCII 123" },
        { "", "" },
        { "\xC2\xB0", "\xA1" },        // degree sign
        { "\xC3\xA9\xC3\x89", "\x8E\x83" }, // é É
        { "\xE2\x82\xAC", "\xDB" },     // euro sign
        { "\xE2\x84\xA2", "\xAA" },     // trade mark
        { "\xCF\x80", "\xB9" },         // pi
        { "\xEF\xAC\x81", "\xDE" },     // fi ligature
        { "\xC5\xB8", "\xD9" },         // Y with diaeresis
        { "\xCB\x87", "\xFF" },         // caron
        { "\xC2\xA0", "\xCA" },         // no-break space
        { "\xEF\xA3\xBF", "\xF0" },     // the private-use logo character
        { "\xE2\x98\x83", "?" },        // snowman: not in Mac Roman
        { "\xF0\x9F\x8E\xB5", "?" },    // musical note, four bytes
        { "\xC2\xA4", "?" },            // currency sign: replaced by the euro in current Mac Roman
        { "a\xFF" "b", "a?b" },         // invalid byte
        { "a\xC3", "a?" },              // truncated sequence at the end
        { "a\xE2\x82" "b", "a?b" },     // truncated sequence before an ASCII byte
        { "\xC0\xAF", "?" },            // overlong two-byte '/'
        { "\xE0\x80\xAF", "?" },        // overlong three-byte '/'
        { "\xED\xA0\x80", "?" },        // a surrogate
        { "\xF4\x90\x80\x80", "?" },    // beyond U+10FFFF
        { "\x80\x80", "??" },           // lone continuations
    };
    for (const auto& test : cases) {
        char text[64];
        const size_t length = SongTagText::FromUtf8(test.utf8, text, sizeof(text));
        EXPECT_STREQ(text, test.roman) << test.utf8;
        EXPECT_EQ(length, std::string(test.roman).size()) << test.utf8;
    }
}

TEST(SongTagTextTest, StaysInsideTheGivenSize)
{
    char text[8];
    memset(text, '#', sizeof(text));
    EXPECT_EQ(SongTagText::FromUtf8("\xC3\xA9" "abcdefghij", text, 4), 3u);
    EXPECT_STREQ(text, "\x8E" "ab");
    EXPECT_EQ(text[4], '#');
    EXPECT_EQ(SongTagText::FromUtf8("abc", text, 1), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SongTagText::FromUtf8(nullptr, text, sizeof(text)), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SongTagText::FromUtf8("abc", nullptr, 8), 0u);
}

TEST(SongTagTextTest, EveryUpperByteHasExactlyOneCodePoint)
{
    // A duplicated or missing table entry shows as a byte reached twice or never.
    std::set<uint8_t> reached;
    size_t mapped = 0;
    for (uint32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
        const uint8_t byte = SongTagText::MacRomanByte(codePoint);
        if (byte != 0) {
            EXPECT_GE(byte, 0x80) << codePoint;
            reached.insert(byte);
            ++mapped;
        }
    }
    EXPECT_EQ(mapped, 128u);
    EXPECT_EQ(reached.size(), 128u);
    EXPECT_EQ(SongTagText::MacRomanByte('A'), 'A');
}

} // namespace
