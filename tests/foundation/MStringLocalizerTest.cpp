// The localized string table: the key as its own text, the data folder's table file, safe copies and formats.
#include "foundation/MStringLocalizer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Writes the text's bytes unchanged, so "\r\n" endings and escape sequences reach the table reader
// exactly as written.
void WriteText(const fs::path& file, const std::string& text)
{
    ASSERT_TRUE(testsupport::WriteWholeFile(file, std::vector<uint8_t>(text.begin(), text.end())));
}

// With no entry, the lookup returns the key itself. The first lookup also marks the localizer
// initialized, and a null key gives a fixed placeholder instead.
TEST(MStringLocalizerTest, AKeyWithoutEntryStandsForItself)
{
    MStringLocalizer localizer;
    EXPECT_EQ(MStringLocalizer::stringLocalizer, &localizer);
    EXPECT_STREQ(localizer.GetLocalizedString("Bingo fuel !"), "Bingo fuel !");
    EXPECT_TRUE(localizer.IsInitialized());
    EXPECT_STREQ(localizer.GetLocalizedString(nullptr), "<no string given>");
    EXPECT_TRUE(localizer.AddLocalizedString("Bingo fuel !", "Carburant minimum !"));
    EXPECT_STREQ(localizer.GetLocalizedString("Bingo fuel !"), "Carburant minimum !");

    // Texts longer than the result buffer are cut, never overrun.
    const std::string longKey(20000, 'k');
    // The 20000-character key, returned as its own text, is cut to kResultSize - 1 characters plus
    // the terminator.
    const char* result = localizer.GetLocalizedString(longKey.c_str());
    EXPECT_EQ(strlen(result), MStringLocalizer::kResultSize - 1);
}

TEST(MStringLocalizerTest, CopiesAreCutToTheDestinationAndTerminated)
{
    MStringLocalizer localizer;
    ASSERT_TRUE(localizer.AddLocalizedString("Plane destroyed !", "Avion d\x8Etruit !"));
    struct Case {
        const char* key;
        uint32_t size;
        bool copied;
        const char* expected;
    };
    // The size counts the terminator, so 6 gives the five characters "Avion" and 1 gives "". A
    // size of 0 or a null key returns false and leaves the destination alone. A key with no entry
    // is copied as itself.
    const Case cases[] = {
        {"Plane destroyed !", 256, true, "Avion d\x8Etruit !"},
        {"Plane destroyed !", 6, true, "Avion"},
        {"Plane destroyed !", 1, true, ""},
        {"Plane destroyed !", 0, false, "untouched"},
        {"Goody collected !", 64, true, "Goody collected !"},
        {nullptr, 64, false, "untouched"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.size));
        char destination[300];
        // Filling with 'X' beyond "untouched" means a missing terminator after a copy would show
        // up in the STREQ.
        memset(destination, 'X', sizeof(destination));
        strcpy(destination, "untouched");
        EXPECT_EQ(localizer.CopyLocalizedString(test.key, destination, test.size), test.copied);
        EXPECT_STREQ(destination, test.expected);
    }
    EXPECT_FALSE(localizer.CopyLocalizedString("Plane destroyed !", nullptr, 64));
}

TEST(MStringLocalizerTest, ATranslationMustAskForTheSameArgumentsAsItsKey)
{
    struct Case {
        const char* key;
        const char* text;
        bool accepted;
    };
    // A translation is accepted only if its conversions match the key's in kind, order and number.
    // %s for %d, swapped order, a missing conversion, %n, extra ones and a '*' width are refused;
    // %% and equal widths pass. A refused text leaves the key answering for itself.
    const Case cases[] = {
        {"There are %d planes", "Il y a %d avions", true},
        {"Level %d - %s", "Niveau %d : %s", true},
        {"100%% done", "fini \xE0 100%%", true},
        {"Score %7d", "Punkte %7d", true},
        {"There are %d planes", "Il y a %s avions", false},
        {"Level %d - %s", "%s - niveau %d", false},
        {"Level %d - %s", "Niveau %d", false},
        {"Carrier destroyed !", "Porte-avions %n d\x8Etruit", false},
        {"Carrier destroyed !", "%s%s%s%s", false},
        {"Score %7d", "Punkte %*d", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        MStringLocalizer localizer;
        EXPECT_EQ(localizer.AddLocalizedString(test.key, test.text), test.accepted);
        EXPECT_STREQ(localizer.GetLocalizedString(test.key), test.accepted ? test.text : test.key);
    }
}

TEST(MStringLocalizerTest, InitializeReadsTheTableFileOfTheDataFolder)
{
    TempFolder temp;
    // The variable is saved so it can be restored once Initialize has read the table from the
    // folder it names.
    const char* previous = getenv("KESTROVA_DATA");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("KESTROVA_DATA", temp.Path().c_str(), 1);

    WriteText(temp.Path() / MStringLocalizer::kStringTableName,
        "# Localized texts, key<TAB>text\n"
        "\n"
        "Fuel level is low !\tNiveau de carburant bas !\r\n"
        "Two\\tparts\tZwei\\nZeilen \\\\ fertig\n"
        "There are %d planes\tIl y a %s avions\n"
        "A line without a tab\n"
        "\tText without a key\n"
        "Empty text\t\n"
        "Last line\tDerni\x8Are ligne");
    MStringLocalizer localizer;
    ASSERT_TRUE(localizer.Initialize());
    if (previous != nullptr)
        setenv("KESTROVA_DATA", saved.c_str(), 1);
    else
        unsetenv("KESTROVA_DATA");

    struct Case {
        const char* key;
        const char* expected;
    };
    // The CRLF ending is stripped and the escapes are decoded in key and text. The %s line is
    // dropped by the argument check. An empty text is kept as a translation to "". The last line
    // is read even without a newline.
    const Case cases[] = {
        {"Fuel level is low !", "Niveau de carburant bas !"},
        {"Two\tparts", "Zwei\nZeilen \\ fertig"},
        {"There are %d planes", "There are %d planes"},
        {"A line without a tab", "A line without a tab"},
        {"", ""},
        {"Empty text", ""},
        {"Last line", "Derni\x8Are ligne"},
        {"# Localized texts, key", "# Localized texts, key"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        EXPECT_STREQ(localizer.GetLocalizedString(test.key), test.expected);
    }

    // LoadStringTable fails for a missing file and for a directory.
    EXPECT_FALSE(localizer.LoadStringTable(temp.Path() / "missing.txt"));
    EXPECT_FALSE(localizer.LoadStringTable(temp.Path()));
    // After ClearStringTable the former entry answers with its own key again.
    localizer.ClearStringTable();
    EXPECT_STREQ(localizer.GetLocalizedString("Last line"), "Last line");
}

TEST(MStringLocalizerTest, TheStaticPointerReturnsToTheGlobalLocalizer)
{
    {
        MStringLocalizer local;
        EXPECT_EQ(MStringLocalizer::stringLocalizer, &local);
    }
    // Once a local localizer is destroyed, the static pointer returns to the global
    // stringLocalizer object instead of being left dangling.
    EXPECT_EQ(MStringLocalizer::stringLocalizer, &stringLocalizer);
    char text[64];
    EXPECT_TRUE(MStringLocalizer::stringLocalizer->CopyLocalizedString("Bingo fuel !", text, sizeof(text)));
    EXPECT_STREQ(text, "Bingo fuel !");
}

} // namespace
