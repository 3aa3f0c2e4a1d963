// The resource ID translator: first match wins, growth by 1024 entries, clearing, failed growth.
#include "foundation/MResourceIDTranslator.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSprite = 0x53505254; // 'SPRT'
constexpr uint32_t kWeapon = 0x57454150; // 'WEAP'

// Two translations are added for the same type and ID. The lookup returns 1500, so the first one
// added wins and the later 1600 is never reached. A pair with no entry comes back unchanged,
// including the same ID under another type.
TEST(MResourceIDTranslatorTest, LooksUpTheFirstMatchingTranslation)
{
    MResourceIDTranslator translator;
    // Constructing a translator points the static resourceIDTranslator at it. The last test checks
    // that the pointer goes back to null when that translator is destroyed.
    EXPECT_EQ(MResourceIDTranslator::resourceIDTranslator, &translator);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 1000), 1000u);

    ASSERT_TRUE(translator.AddNewTranslation(kSprite, 1000, 1500));
    ASSERT_TRUE(translator.AddNewTranslation(kSprite, 1000, 1600));
    ASSERT_TRUE(translator.AddNewTranslation(kWeapon, 7, 8));
    struct Case {
        uint32_t type;
        uint32_t oldID;
        uint32_t expected;
    };
    const Case cases[] = {
        {kSprite, 1000, 1500},
        {kWeapon, 1000, 1000},
        {kWeapon, 7, 8},
        {kSprite, 7, 7},
        {kSprite, 99999999, 99999999},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.oldID);
        EXPECT_EQ(translator.GetTranslatedResourceID(test.type, test.oldID), test.expected);
    }

    // Clear drops every entry but keeps the 1024-entry capacity, so the next add fits without
    // growing.
    translator.Clear();
    EXPECT_EQ(translator.Count(), 0u);
    EXPECT_EQ(translator.Capacity(), 1024u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 1000), 1000u);
    ASSERT_TRUE(translator.AddNewTranslation(kSprite, 1000, 2000));
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 1000), 2000u);
    EXPECT_EQ(translator.Capacity(), 1024u);
}

// Filling exactly 1024 entries leaves the capacity at 1024. The 1025th entry adds one step of
// 1024, giving 2048, and each of the first 1024 entries must still translate after the move.
TEST(MResourceIDTranslatorTest, GrowsBy1024AndKeepsEveryTranslation)
{
    MResourceIDTranslator translator;
    for (uint32_t index = 0; index < 1024; ++index)
        ASSERT_TRUE(translator.AddNewTranslation(kSprite, index, index + 50000));
    EXPECT_EQ(translator.Capacity(), 1024u);
    ASSERT_TRUE(translator.AddNewTranslation(kSprite, 1024, 51024));
    EXPECT_EQ(translator.Capacity(), 2048u);
    EXPECT_EQ(translator.Count(), 1025u);
    for (uint32_t index = 0; index <= 1024; ++index)
        ASSERT_EQ(translator.GetTranslatedResourceID(kSprite, index), index + 50000);
}

TEST(MResourceIDTranslatorTest, FailedGrowthStoresNothing)
{
    MResourceIDTranslator translator;
    for (uint32_t index = 0; index < 1024; ++index)
        ASSERT_TRUE(translator.AddNewTranslation(kSprite, index, index + 1));
    // One of the three new arrays cannot be had: the other two go back (the leak check would see them) and
    // the table stays as it was.
    MResourceIDTranslator::FailNextAllocationsForTesting(1);
    // With one allocation set to fail, the add that needs growth returns false. Count, capacity
    // and every existing entry stay as before, so 5000 still translates to itself and 1023 still
    // to 1024.
    EXPECT_FALSE(translator.AddNewTranslation(kSprite, 5000, 5001));
    // The hook is reset before the checks so that the retry below, and later tests, can allocate.
    MResourceIDTranslator::FailNextAllocationsForTesting(0);
    EXPECT_EQ(translator.Count(), 1024u);
    EXPECT_EQ(translator.Capacity(), 1024u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 5000), 5000u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 1023), 1024u);
    ASSERT_TRUE(translator.AddNewTranslation(kSprite, 5000, 5001));
    EXPECT_EQ(translator.GetTranslatedResourceID(kSprite, 5000), 5001u);
}

TEST(MResourceIDTranslatorTest, TheStaticPointerNeverOutlivesTheTranslator)
{
    {
        MResourceIDTranslator translator;
        EXPECT_EQ(MResourceIDTranslator::resourceIDTranslator, &translator);
    }
    EXPECT_EQ(MResourceIDTranslator::resourceIDTranslator, nullptr);
}

} // namespace
