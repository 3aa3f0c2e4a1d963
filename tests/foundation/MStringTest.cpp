// The string class: buffer growth, search, edit, case, pattern match, strip, path names and allocation failures.
#include "foundation/MString.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Makes the next allocations fail and always switches the hook off again.
class AllocationFailure {
public:
    // Because the destructor resets the hook to 0, failures never leak into later tests, even when
    // an ASSERT leaves the test early.
    explicit AllocationFailure(int32_t count) { MString::FailNextAllocationsForTesting(count); }
    ~AllocationFailure() { MString::FailNextAllocationsForTesting(0); }
};

TEST(MStringTest, ConstructorsSetCapacityAndText)
{
    const MString empty;
    // A default string starts with 128 bytes of room.
    EXPECT_EQ(empty.Capacity(), 128);
    EXPECT_STREQ(empty.Data(), "");

    const MString text("abc");
    // Capacity is 16 bytes beyond the text length: 3 + 16 = 19.
    EXPECT_EQ(text.Capacity(), 19);
    EXPECT_EQ(text.Length(), 3);
    EXPECT_STREQ(text.Data(), "abc");

    // A number is room, not a character or a decimal text.
    const MString room(int32_t(5));
    // A number is room to reserve: 5 + 16 = 21 bytes, with the text left empty.
    EXPECT_EQ(room.Capacity(), 21);
    EXPECT_EQ(room.Length(), 0);
    EXPECT_STREQ(room.Data(), "");

    const MString copy(text);
    EXPECT_EQ(copy.Capacity(), 19);
    EXPECT_STREQ(copy.Data(), "abc");
    // The copy keeps the source's capacity but has its own buffer.
    EXPECT_NE(copy.Data(), text.Data());

    const MString fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ(fromNull.Data(), "");
    // A null source gives an empty string whose DataEnd points at the terminator.
    EXPECT_EQ(*fromNull.DataEnd(), 0);
}

TEST(MStringTest, BufferGrowsByWholeStepsOnlyWhenTheTextNoLongerFits)
{
    struct Case {
        const char* name;
        int32_t startLength;
        bool append;
        int32_t addedLength;
        int32_t expectedCapacity;
    };
    // Starting from MString() (capacity 128).
    const Case cases[] = {
        {"assignment that fits with its terminator", 0, false, 127, 128},
        {"assignment one byte too long", 0, false, 128, 128 * 2 + 16},
        {"assignment of 300", 0, false, 300, 128 * 3 + 16},
        {"append keeping 16 bytes of slack", 10, true, 101, 128},
        {"append reaching the slack", 10, true, 102, 128 * 2 + 16},
        {"append of 500", 20, true, 500, 128 * 5 + 16},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MString string;
        string = std::string(static_cast<size_t>(test.startLength), 'a').c_str();
        const std::string added(static_cast<size_t>(test.addedLength), 'b');
        if (test.append)
            string.Add(added.c_str());
        else
            string = added.c_str();
        const int32_t expectedLength = test.append ? test.startLength + test.addedLength : test.addedLength;
        EXPECT_EQ(string.Length(), expectedLength);
        EXPECT_EQ(string.Capacity(), test.expectedCapacity);
        EXPECT_EQ(strlen(string.Data()), static_cast<size_t>(expectedLength));
        EXPECT_FALSE(string.Error());
    }

    // Buffers never shrink.
    MString string;
    // Assigning a shorter text or calling Resize with a small size never gives bytes back.
    string = std::string(400, 'x').c_str();
    const int32_t grown = string.Capacity();
    string = "short";
    EXPECT_EQ(string.Capacity(), grown);
    string.Resize(10);
    EXPECT_EQ(string.Capacity(), grown);
}

TEST(MStringTest, ManyAppendsKeepTheWholeText)
{
    MString string;
    std::string expected;
    // 2000 rounds of two appends build 4000 characters through many growths; the whole text and
    // its length must still match.
    for (int32_t step = 0; step < 2000; ++step) {
        const char letter[] = {static_cast<char>('a' + step % 26), 0};
        string.Add(letter);
        string.Add('-');
        expected += letter;
        expected += '-';
    }
    EXPECT_EQ(std::string(string.Data()), expected);
    EXPECT_EQ(string.Length(), static_cast<int32_t>(expected.size()));
}

TEST(MStringTest, SearchesFindFirstLastAndOverlappingOccurrences)
{
    struct Case {
        const char* text;
        const char* search;
        int32_t index;
        int32_t reverseIndex;
        int32_t count;
    };
    // Overlapping matches count: "aa" occurs in "aaa" at 0 and 1, so the count is 2 and
    // ReverseIndex gives 1. An empty or null search, or one longer than the text, gives -1 and 0.
    // Bytes above 0x7F are matched like any other byte.
    const Case cases[] = {
        {"aaa", "aa", 0, 1, 2},
        {"abcabc", "bc", 1, 4, 2},
        {"abcabc", "abcabc", 0, 0, 1},
        {"abc", "abcd", -1, -1, 0},
        {"abc", "x", -1, -1, 0},
        {"abc", "", -1, -1, 0},
        {"abc", nullptr, -1, -1, 0},
        {"", "a", -1, -1, 0},
        {"GL_ARB_multitexture GL_EXT_texture", "GL_EXT", 20, 20, 1},
        {"Caf\x8E \x8E", "\x8E", 3, 5, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text) + " / " + (test.search != nullptr ? test.search : "(null)"));
        const MString string(test.text);
        EXPECT_EQ(string.Index(test.search), test.index);
        EXPECT_EQ(string.ReverseIndex(test.search), test.reverseIndex);
        EXPECT_EQ(string.Count(test.search), test.count);
        if (test.search != nullptr) {
            const MString search(test.search);
            EXPECT_EQ(string.Index(search), test.index);
            EXPECT_EQ(string.ReverseIndex(search), test.reverseIndex);
            EXPECT_EQ(string.Count(search), test.count);
        }
    }
    EXPECT_EQ(MString("banana").Count('a'), 3);
    EXPECT_EQ(MString("banana").Count('z'), 0);
}

TEST(MStringTest, IndexingAndComparisonsAreByteWise)
{
    const MString string("ab\xA1");
    // Index 3 is the terminator, and a negative index returns 0 rather than reading before the
    // buffer.
    EXPECT_EQ(string[0], 'a');
    EXPECT_EQ(string[2], '\xA1');
    EXPECT_EQ(string[3], 0);
    EXPECT_EQ(string[-1], 0);

    struct Case {
        const char* left;
        const char* right;
        int order; // sign of strcmp
    };
    // Order is by unsigned byte value, as with strcmp: 'Z' (0x5A) is below 'a' (0x61), and 0xA1 is
    // above 'z' (0x7A).
    const Case cases[] = {
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"Z", "a", -1},
        // Mac Roman letters sort after every ASCII character.
        {"\xA1", "z", 1},
        {"a", "A", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.left) + " vs " + test.right);
        const MString left(test.left);
        const MString right(test.right);
        // Each operator is checked against both another MString and a plain C string, and both
        // forms must agree.
        EXPECT_EQ(left == test.right, test.order == 0);
        EXPECT_EQ(left == right, test.order == 0);
        EXPECT_EQ(left != right, test.order != 0);
        EXPECT_EQ(left != test.right, test.order != 0);
        EXPECT_EQ(left < right, test.order < 0);
        EXPECT_EQ(left < test.right, test.order < 0);
        EXPECT_EQ(left <= right, test.order <= 0);
        EXPECT_EQ(left <= test.right, test.order <= 0);
        EXPECT_EQ(left > right, test.order > 0);
        EXPECT_EQ(left > test.right, test.order > 0);
        EXPECT_EQ(left >= right, test.order >= 0);
        EXPECT_EQ(left >= test.right, test.order >= 0);
    }
}

TEST(MStringTest, AddTakesTheFirstCountCharactersOrTheWholeText)
{
    struct Case {
        const char* start;
        const char* added;
        int32_t count;
        const char* expected;
    };
    // Add takes the first count characters only when count is above 0 and below the text's length.
    // Zero, a negative count or a count at or past the length appends the whole text.
    const Case cases[] = {
        {"x", "abcdef", 3, "xabc"},
        {"x", "abc", 0, "xabc"},
        {"x", "abc", 9, "xabc"},
        {"x", "abc", -4, "xabc"},
        {"x", "abc", 3, "xabc"},
        {"", "", 0, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.start) + " + " + test.added + " / " + std::to_string(test.count));
        MString text(test.start);
        text.Add(test.added, test.count);
        EXPECT_STREQ(text.Data(), test.expected);
        MString string(test.start);
        string.Add(MString(test.added), test.count);
        EXPECT_STREQ(string.Data(), test.expected);
    }

    MString string("ab");
    // Appending null and appending the zero character both leave the text unchanged.
    string.Add(static_cast<const char*>(nullptr));
    string += "c";
    string += MString("d");
    string.Add('e');
    string.Add('\0');
    EXPECT_STREQ(string.Data(), "abcde");
    EXPECT_EQ(string.Length(), 5);

    // A string appended to itself is left alone; its own characters given as text are appended.
    string.Add(string);
    string += string;
    EXPECT_STREQ(string.Data(), "abcde");
    string.Add(string.Data() + 3);
    EXPECT_STREQ(string.Data(), "abcdede");
    MString same("same");
    const MString& alias = same;
    // Self-assignment and Assign from null keep "same"; assigning a pointer into its own buffer
    // gives "me".
    same = alias;
    same.Assign(&same);
    same.Assign(static_cast<const MString*>(nullptr));
    EXPECT_STREQ(same.Data(), "same");
    same.Assign(same.Data() + 2);
    EXPECT_STREQ(same.Data(), "me");
}

TEST(MStringTest, SubStringCutsFromStartAndCount)
{
    struct Case {
        int32_t start;
        int32_t count;
        const char* expected;
    };
    // A count of 0 or below means "to the end", and a negative start is moved to 0, so (-3, 2)
    // gives "ab". A count past the end stops there, and a start at or past the end gives "".
    const Case cases[] = {
        {2, 0, "cdef"},
        {6, 3, ""},
        {-3, 2, "ab"},
        {0, 6, "abcdef"},
        {4, 100, "ef"},
        {1, -7, "bcdef"},
        {5, 1, "f"},
        {100, 1, ""},
    };
    const MString text("abcdef");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.start) + ", " + std::to_string(test.count));
        const MString part = text.SubString(test.start, test.count);
        EXPECT_STREQ(part.Data(), test.expected);
        EXPECT_EQ(part.Length(), static_cast<int32_t>(strlen(test.expected)));
    }
    // The empty result of SubString(6, 3) still gets a buffer of 17 bytes.
    EXPECT_EQ(text.SubString(6, 3).Capacity(), 17);
    // With a single argument the number is a count from the start, so 3 gives "abc" and 0 gives
    // the whole text.
    EXPECT_STREQ(text.SubString(3).Data(), "abc");
    EXPECT_STREQ(text.SubString(0).Data(), "abcdef");
}

TEST(MStringTest, ReplaceAndRemoveOperations)
{
    enum class Operation { kReplace, kReplaceLast, kReplaceAll, kRemove, kRemoveLast, kRemoveAll, kMinusEquals };
    struct Case {
        Operation operation;
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Replace acts on the first match and changes nothing for a missing, empty or null search or a
    // null replacement. ReplaceLast on "aaa" with "aa" uses the last start, 1, giving "ab".
    // ReplaceAll must not loop when the replacement contains the search ("x" to "xx").
    const Case cases[] = {
        {Operation::kReplace, "one two one", "one", "1", "1 two one"},
        {Operation::kReplace, "one two", "three", "3", "one two"},
        {Operation::kReplace, "one two", "", "3", "one two"},
        {Operation::kReplace, "one two", nullptr, "3", "one two"},
        {Operation::kReplace, "one two", "one", nullptr, "one two"},
        {Operation::kReplace, "abc", "abc", "", ""},
        {Operation::kReplace, "abc", "c", "cdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {Operation::kReplaceLast, "one two one", "one", "1", "one two 1"},
        {Operation::kReplaceLast, "aaa", "aa", "b", "ab"},
        {Operation::kReplaceAll, "aaaa", "aa", "a", "a"},
        {Operation::kReplaceAll, "a/b/c", "/", ":", "a:b:c"},
        {Operation::kReplaceAll, "x", "x", "xx", "xx"},
        {Operation::kReplaceAll, "axbxc", "x", "xyx", "axyxbxyxc"},
        {Operation::kReplaceAll, "abab", "ab", "b", "bb"},
        // A replacement that forms a new occurrence with the text before it is replaced again.
        {Operation::kReplaceAll, "aab", "ab", "b", "b"},
        {Operation::kReplaceAll, "ab", "ab", "ba", "ba"},
        {Operation::kReplaceAll, "abc", "", "x", "abc"},
        {Operation::kRemove, "a-b-c", "-", nullptr, "ab-c"},
        {Operation::kRemoveLast, "a-b-c", "-", nullptr, "a-bc"},
        {Operation::kRemoveAll, "a-b-c", "-", nullptr, "abc"},
        {Operation::kRemoveAll, "aabb", "ab", nullptr, ""},
        {Operation::kMinusEquals, "a-b-c", "-", nullptr, "ab-c"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text) + " : " + (test.from != nullptr ? test.from : "(null)") + " -> "
            + (test.to != nullptr ? test.to : "(null)"));
        MString text(test.text);
        MString string(test.text);
        switch (test.operation) {
        case Operation::kReplace:
            text.Replace(test.from, test.to);
            if (test.from != nullptr && test.to != nullptr)
                string.Replace(MString(test.from), MString(test.to));
            else
                string.Replace(test.from, test.to);
            break;
        case Operation::kReplaceLast:
            text.ReplaceLast(test.from, test.to);
            string.ReplaceLast(MString(test.from), MString(test.to));
            break;
        case Operation::kReplaceAll:
            text.ReplaceAll(test.from, test.to);
            // ReplaceAll is also called with an MString search and a plain-text replacement.
            string.ReplaceAll(MString(test.from), test.to);
            break;
        case Operation::kRemove:
            text.Remove(test.from);
            string.Remove(MString(test.from));
            break;
        case Operation::kRemoveLast:
            text.RemoveLast(test.from);
            string.RemoveLast(MString(test.from));
            break;
        case Operation::kRemoveAll:
            text.RemoveAll(test.from);
            string.RemoveAll(MString(test.from));
            break;
        case Operation::kMinusEquals:
            text -= test.from;
            string -= MString(test.from);
            break;
        }
        EXPECT_STREQ(text.Data(), test.expected);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(strlen(test.expected)));
        EXPECT_STREQ(string.Data(), test.expected);
    }

    // The replacement may be the string's own text.
    MString own("path/name");
    // The replacement "/name" points into the string's own buffer and contains the "/" being
    // searched. The result replaces the single original slash with the text as it was.
    own.ReplaceAll("/", own.Data() + 4);
    EXPECT_STREQ(own.Data(), "path/namename");
    MString big(std::string(1000, 'a').c_str());
    // 1000 replacements that each double a character drive repeated growth up to 2000 bytes.
    big.ReplaceAll("a", "bb");
    EXPECT_EQ(big, std::string(2000, 'b').c_str());
}

TEST(MStringTest, InsertSetAndOperators)
{
    struct Case {
        int32_t position;
        const char* expected;
    };
    // Insert clamps the position: negative goes to the start and past the end goes to the end.
    const Case cases[] = {{-5, "XYabc"}, {0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {99, "abcXY"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        MString string("abc");
        string.Insert(test.position, "XY");
        EXPECT_STREQ(string.Data(), test.expected);
    }
    MString self("ab");
    // Inserting a string into itself uses the text as it was before the insert: "a" + "ab" + "b".
    self.Insert(1, self);
    EXPECT_STREQ(self.Data(), "aabb");

    MString string("abcdef");
    // Set overwrites in place and never extends the string. Index 6, index -1, index 9 and a null
    // text are ignored, and Set(4, "XYZ") writes only "XY" before the end, so the length stays 6.
    string.Set(1, 'B');
    string.Set(6, 'X');
    string.Set(-1, 'X');
    string.Set(4, "XYZ");
    string.Set(0, MString("12"));
    string.Set(9, "Q");
    string.Set(2, static_cast<const char*>(nullptr));
    EXPECT_STREQ(string.Data(), "12cdXY");
    EXPECT_EQ(string.Length(), 6);

    EXPECT_STREQ((MString("ab") + MString("cd")).Data(), "abcd");
    EXPECT_STREQ((MString("ab") + "cd").Data(), "abcd");
    EXPECT_STREQ(("ab" + MString("cd")).Data(), "abcd");
    // Subtraction removes the first occurrence only, as the -= case above does.
    EXPECT_STREQ((MString("a-b-") - MString("-")).Data(), "ab-");
    EXPECT_STREQ((MString("a-b-") - "-").Data(), "ab-");
    EXPECT_STREQ(("a-b-" - MString("-")).Data(), "ab-");
    const MString original("keep");
    // Clone returns a separate string, so appending to it leaves the original alone.
    MString clone = original.Clone();
    clone.Add("!");
    EXPECT_STREQ(original.Data(), "keep");
    EXPECT_STREQ(clone.Data(), "keep!");
}

TEST(MStringTest, CaseChangesOnlyAsciiLetters)
{
    // Only A to Z and a to z change; the bytes 0x8A and 0xE7 and the digits pass through
    // untouched.
    MString string("Hello, W\x8Arld 42 \xE7");
    string.Upper();
    EXPECT_STREQ(string.Data(), "HELLO, W\x8A"
                                "RLD 42 \xE7");
    string.Lower();
    EXPECT_STREQ(string.Data(), "hello, w\x8A"
                                "rld 42 \xE7");
}

TEST(MStringTest, PatternMatchesTheWholeString)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // Escapes: /U uppercase, /L lowercase, /N digit, /A letter, /C letter or digit, /. any single
    // character, // a slash, and / before another letter that letter itself. The whole text must
    // match, so extra or missing characters fail. A pattern ending in a lone slash never matches,
    // and 0xE7 is not a lowercase letter.
    const Case cases[] = {
        {"/U/L/L", "Abc", true},
        {"/U/L/L", "Abcd", false},
        {"/U/L/L", "ABc", false},
        {"/U/L/L", "Ab", false},
        {"a/.c", "abc", true},
        {"a/.c", "a/c", true},
        {"a/.c", "ac", false},
        {"/N/N:/N/N", "12:34", true},
        {"/N/N:/N/N", "12:3x", false},
        {"/A/A", "zQ", true},
        {"/A", "5", false},
        {"/C/C/C", "a1Z", true},
        {"/C", "_", false},
        {"//", "/", true},
        {"//", "a", false},
        {"/x", "x", true},
        {"abc", "abc", true},
        {"abc", "abC", false},
        {"", "", true},
        {"", "a", false},
        {"a", "", false},
        {"/", "/", false},
        {"ab/", "ab", false},
        {"ab/", "abc", false},
        {"/L", "\xE7", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.pattern) + " ~ " + test.text);
        const MString text(test.text);
        EXPECT_EQ(text.HasPattern(test.pattern), test.matches);
        EXPECT_EQ(text.HasPattern(MString(test.pattern)), test.matches);
    }
    // A null pattern never matches, not even an empty text.
    EXPECT_FALSE(MString("").HasPattern(static_cast<const char*>(nullptr)));
}

TEST(MStringTest, PatternMatchingLogsCharactersNotTheirCodes)
{
    LogCapture capture;
    ASSERT_TRUE(capture.IsCapturing());
    EXPECT_TRUE(MString("Ab").HasPattern("/Ub"));
    // The trace must show the pattern and text characters themselves inside the angle brackets,
    // not their numeric codes.
    for (const char* message : {"Pattern index at </>", "String  index at <A>", "Going to next character <U>",
             "Character <A> IS in range [A-Z]", "Comparing pattern character <b>",
             "Character <b> in pattern and string match.", "PATTERNS MATCH"}) {
        EXPECT_TRUE(capture.Contains(message)) << message << "\n" << capture.Text();
    }
}

TEST(MStringTest, StripRemovesRunsAtTheChosenEnds)
{
    struct Case {
        const char* text;
        char character;
        MString::MStringStripLocation where;
        const char* expected;
    };
    // Only the given character is stripped, so the leading tab stays when spaces are stripped. A
    // text made wholly of that character becomes empty from either end.
    const Case cases[] = {
        {"  a b  ", ' ', MString::kStripBoth, "a b"},
        {"  a b  ", ' ', MString::kStripStart, "a b  "},
        {"  a b  ", ' ', MString::kStripEnd, "  a b"},
        {"xxx", 'x', MString::kStripStart, ""},
        {"xxx", 'x', MString::kStripEnd, ""},
        {"xxx", 'x', MString::kStripBoth, ""},
        {"\tname  ", ' ', MString::kStripBoth, "\tname"},
        {"", ' ', MString::kStripBoth, ""},
        {"abc", ' ', MString::kStripBoth, "abc"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("\"") + test.text + "\" " + std::to_string(test.where));
        MString string(test.text);
        string.Strip(test.character, test.where);
        EXPECT_STREQ(string.Data(), test.expected);
        EXPECT_EQ(string.Length(), static_cast<int32_t>(strlen(test.expected)));
    }
}

TEST(MStringTest, WhiteTextAndClear)
{
    // An empty text counts as white, as do spaces, tabs, CR and LF.
    EXPECT_TRUE(MString("").IsWhite());
    EXPECT_TRUE(MString(" \t\r\n").IsWhite());
    EXPECT_FALSE(MString(" a ").IsWhite());

    MString string("abc");
    const int32_t capacity = string.Capacity();
    string.Clear();
    EXPECT_EQ(string.Length(), 0);
    EXPECT_EQ(string.Capacity(), capacity);
    // Clear zeroes every byte of the buffer, not just the first, and keeps the capacity.
    for (int32_t index = 0; index < capacity; ++index)
        EXPECT_EQ(string.Data()[index], 0);
}

TEST(MStringTest, TruncateAndResizeSupportWritingIntoTheBuffer)
{
    MString string("hello");
    // Truncate(0) empties the text so the caller can write into the buffer directly; Truncate(3)
    // then sets the length and puts the terminator at 3.
    string.Truncate(0);
    memcpy(string.Data(), "xyz", 3);
    string.Truncate(3);
    EXPECT_STREQ(string.Data(), "xyz");
    EXPECT_EQ(string.Length(), 3);

    // Negative or at-capacity sizes are ignored.
    string.Truncate(-1);
    string.Truncate(string.Capacity());
    EXPECT_STREQ(string.Data(), "xyz");
    string.Truncate(1);
    EXPECT_STREQ(string.Data(), "x");
    // Cutting "xyz" to 1 zeroes the dropped bytes too, not only the one at the cut.
    EXPECT_EQ(string.Data()[2], 0);

    // A caller makes room, writes a text and re-reads the length.
    ASSERT_TRUE(string.Resize(300));
    // Resize with a size sets the capacity to exactly 300, with no 16-byte slack, and keeps the
    // text.
    EXPECT_EQ(string.Capacity(), 300);
    EXPECT_STREQ(string.Data(), "x");
    memset(string.Data(), 'q', 299);
    // Without an argument, Resize recounts the length up to the first zero: 299 after the 'q's
    // fill bytes 0 to 298, and 2 after "ab\0" is written.
    string.Resize();
    EXPECT_EQ(string.Length(), 299);
    EXPECT_EQ(string.Data()[299], 0);
    memcpy(string.Data(), "ab\0", 3);
    string.Resize();
    EXPECT_EQ(string.Length(), 2);
}

TEST(MStringTest, PascalFormIsLimitedTo255Characters)
{
    struct Case {
        int32_t length;
        uint8_t lengthByte;
    };
    // The length byte caps at 255, so 300 characters give 255. Nothing past the last copied
    // character is written, so the byte after it keeps 0xEE.
    const Case cases[] = {{0, 0}, {5, 5}, {255, 255}, {300, 255}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        const std::string text(static_cast<size_t>(test.length), 'p');
        uint8_t out[257];
        memset(out, 0xEE, sizeof(out));
        MString(text.c_str()).Convert(out);
        EXPECT_EQ(out[0], test.lengthByte);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), test.lengthByte), text.substr(0, test.lengthByte));
        EXPECT_EQ(out[1 + test.lengthByte], 0xEE);

        MString back("old text");
        // Reading back replaces "old text" entirely with the length-prefixed characters.
        back.CreateFromPascalString(out);
        EXPECT_EQ(back.Length(), test.lengthByte);
        EXPECT_EQ(std::string(back.Data()), text.substr(0, test.lengthByte));
    }
}

TEST(MStringTest, HashSumsShiftedCharacters)
{
    struct Case {
        const char* text;
        uint32_t hash;
    };
    // Each step doubles the running sum before adding the next character, so "abc" is ((97 * 2) +
    // 98) * 2 + 99. In the last case 31 of the forty 'z's carry weights 2^1 to 2^31, and 122 *
    // (2^32 - 2) wraps to -244 before the final 65 is added.
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 2 + 98},
        {"abc", 97 * 4 + 98 * 2 + 99},
        // Only the low seven bits of a character count.
        {"\xE1", 0x61},
        // Powers of two from 2^32 on fall away: only the last 32 characters count.
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzA", 0u - 122u * 2u + 65u},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(MString(test.text).Hash(), test.hash);
    }
}

TEST(MStringTest, PathNameHelpersForColonAndSlashPaths)
{
    struct Case {
        const char* text;
        bool absolute;
        const char* baseName;
        const char* directoryName;
        const char* withoutLast;
    };
    // A trailing slash leaves an empty base name and a directory name without the slash. Colon
    // paths split on colons the same way slash paths split on slashes. A text with no separator
    // keeps itself as both base and directory name, and RemoveLastComponent leaves it unchanged.
    const Case cases[] = {
        {"/usr/share/file.txt", true, "file.txt", "/usr/share", "/usr/share"},
        {"usr/share/", false, "", "usr/share", "usr/share"},
        {"/file", true, "file", "", ""},
        {"Disk:Folder:File", true, "File", "Disk:Folder", "Disk:Folder"},
        {":Folder:File", false, "File", ":Folder", ":Folder"},
        {"name", true, "name", "name", "name"},
        {"", true, "", "", ""},
        // Equal counts: a slash path that must not start with "/".
        {"a:b/c", true, "c", "a:b", "a:b"},
        {"/a:b", false, "a:b", "", ""},
        {"Scenarios/Default.kstv", false, "Default.kstv", "Scenarios", "Scenarios"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        MString string(test.text);
        EXPECT_EQ(string.IsAbsoluteDirectory(), test.absolute);
        EXPECT_EQ(string.IsRelativeDirectory(), !test.absolute);
        EXPECT_STREQ(string.GetBaseName().Data(), test.baseName);
        EXPECT_STREQ(string.GetDirectoryName().Data(), test.directoryName);
        string.RemoveLastComponent();
        EXPECT_STREQ(string.Data(), test.withoutLast);
    }
}

TEST(MStringTest, FailedAllocationKeepsTheOldText)
{
    const std::string longText(500, 'L');
    {
        MString string("keep");
        // The assignment of 500 characters needs a bigger buffer; that allocation fails, so Error
        // is set and "keep" stays.
        AllocationFailure failure(1);
        string = longText.c_str();
        EXPECT_TRUE(string.Error());
        EXPECT_STREQ(string.Data(), "keep");
        // The next assignment clears the flag.
        string = "next";
        EXPECT_FALSE(string.Error());
        EXPECT_STREQ(string.Data(), "next");
    }
    {
        MString string("keep");
        AllocationFailure failure(1);
        // A failed append behaves the same way: the flag is set and the old text stays.
        string.Add(longText.c_str());
        EXPECT_TRUE(string.Error());
        EXPECT_STREQ(string.Data(), "keep");
    }
    {
        MString string("keep");
        const int32_t capacity = string.Capacity();
        AllocationFailure failure(1);
        // A failed Resize returns false and leaves both capacity and text as they were.
        EXPECT_FALSE(string.Resize(1000));
        EXPECT_TRUE(string.Error());
        EXPECT_EQ(string.Capacity(), capacity);
        EXPECT_STREQ(string.Data(), "keep");
    }
    {
        // Every allocation fails while the edits run.
        MString string("a,b,c");
        AllocationFailure failure(1000);
        string.Replace(",", longText.c_str());
        string.ReplaceAll(",", longText.c_str());
        string.ReplaceLast(",", longText.c_str());
        string.Insert(1, longText.c_str());
        string.RemoveAll(",");
        EXPECT_TRUE(string.Error());
        // None of the five edits changes the text once its allocation fails, and the error flag
        // stays set after them.
        EXPECT_STREQ(string.Data(), "a,b,c");
    }
    {
        // A string whose constructor got no buffer still answers every operation safely.
        AllocationFailure failure(1);
        MString string("lost");
        // Failures are switched off right after the constructor, so the later += "back" can
        // allocate a buffer for the string.
        MString::FailNextAllocationsForTesting(0);
        EXPECT_TRUE(string.Error());
        // With no buffer, capacity is 0 but Data still returns an empty text, and searches answer
        // as for an empty string.
        EXPECT_EQ(string.Capacity(), 0);
        EXPECT_STREQ(string.Data(), "");
        EXPECT_EQ(string.Count("a"), 0);
        EXPECT_EQ(string.Index("a"), -1);
        string.Truncate(0);
        string.Clear();
        string.Strip(' ', MString::kStripBoth);
        string.Resize();
        string += "back";
        EXPECT_STREQ(string.Data(), "back");
    }
}

} // namespace
