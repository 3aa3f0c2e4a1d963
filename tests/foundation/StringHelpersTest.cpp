// Free text helpers and the key map: Pascal strings both ways, type codes as text, key bits.
#include "foundation/KeyMap.h"
#include "foundation/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringHelpersTest, PascalStringsBothWays)
{
    struct Case {
        std::string text;
        uint8_t lengthByte;
    };
    // The cases are empty, 8 characters, exactly 255, and 300 characters cut to 255. The length
    // byte can never exceed 255.
    const Case cases[] = {{"", 0}, {"Kestrova", 8}, {std::string(255, 'x'), 255}, {std::string(300, 'y'), 255}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text.size());
        // 256 bytes: one length byte plus at most 255 characters.
        uint8_t pascal[256];
        CToPStr(test.text.c_str(), pascal);
        EXPECT_EQ(pascal[0], test.lengthByte);
        EXPECT_EQ(memcmp(pascal + 1, test.text.data(), test.lengthByte), 0);
        char back[257];
        // Filling with 'Z' first means a missing terminator would show up as extra characters in
        // the comparison.
        memset(back, 'Z', sizeof(back));
        PToCStr(pascal, back);
        EXPECT_EQ(std::string(back), test.text.substr(0, test.lengthByte));
    }
    // A null source still writes a length of 0. A null Pascal source empties the C string. Null
    // destinations must be ignored without crashing.
    uint8_t pascal[4] = {9, 9, 9, 9};
    CToPStr(nullptr, pascal);
    EXPECT_EQ(pascal[0], 0);
    char text[4] = "abc";
    PToCStr(nullptr, text);
    EXPECT_STREQ(text, "");
    CToPStr("x", nullptr);
    PToCStr(pascal, nullptr);
}

TEST(StringHelpersTest, TypeTextFollowsHostMemoryOrder)
{
    char text[5];
    // The type word's bytes are copied in memory order, so a little-endian host prints them
    // reversed.
    ConvertTypeToText(0x54455854, text); // 'TEXT'
    const uint32_t probe = 1;
    // The byte at the lowest address of 1 is 1 only on a little-endian host.
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    EXPECT_STREQ(text, littleEndian ? "TXET" : "TEXT");
    ConvertTypeToText(0x54455854, nullptr);

    // The fraction of the current day, in hours, must lie in [0, 24).
    const double hours = GetCurrentHourFraction();
    EXPECT_GE(hours, 0.0);
    EXPECT_LT(hours, 24.0);
}

TEST(KeyMapTest, BitCodeMod8OfByteCodeDiv8)
{
    struct Case {
        int16_t keyCode;
        int32_t byte;
        uint8_t bit;
    };
    // Code k sets byte k/8 to bit 1 << (k%8). For example, 49 gives byte 6 and 49 % 8 = 1, so
    // 0x02. 127 gives byte 15, bit 7, so 0x80.
    const Case cases[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 1, 0x01}, {49, 6, 0x02}, {56, 7, 0x01}, {127, 15, 0x80}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.keyCode);
        uint32_t keyMap[kKeyMapWords] = {};
        SetKeyDown(keyMap, test.keyCode, true);
        uint8_t bytes[16];
        // The map is read as bytes in memory order, so the byte layout is checked the same way on
        // any host.
        memcpy(bytes, keyMap, sizeof(bytes));
        for (int32_t index = 0; index < 16; ++index)
            EXPECT_EQ(bytes[index], index == test.byte ? test.bit : 0);
        // Exactly one code may read as down: the one just set.
        for (int16_t code = 0; code < kKeyCodeCount; ++code)
            EXPECT_EQ(CheckKeyDown(keyMap, code), code == test.keyCode);
        SetKeyDown(keyMap, test.keyCode, false);
        EXPECT_FALSE(CheckKeyDown(keyMap, test.keyCode));
    }

    // Codes outside the map are never down and setting them changes nothing.
    uint32_t keyMap[kKeyMapWords] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // -1 and 128 lie just outside the 0..127 codes exercised above. They read as up even when
    // every bit is set.
    EXPECT_FALSE(CheckKeyDown(keyMap, -1));
    EXPECT_FALSE(CheckKeyDown(keyMap, 128));
    EXPECT_FALSE(CheckKeyDown(nullptr, 5));
    uint32_t empty[kKeyMapWords] = {};
    SetKeyDown(empty, 128, true);
    SetKeyDown(empty, -3, true);
    SetKeyDown(nullptr, 3, true);
    EXPECT_EQ(empty[0] | empty[1] | empty[2] | empty[3], 0u);
}

} // namespace
