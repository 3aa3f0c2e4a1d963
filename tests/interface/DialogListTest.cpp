// The dialog cache (adding, duplicates, the 50-dialog limit, failed builds) and the list model (rows, scrolling,
// deletion and its selection rules).
#include "InterfaceTestSupport.h"

#include "interface/DialogList.h"
#include "interface/DialogListItem.h"
#include "interface/Interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using interfacetest::InstallDialogs;

DialogResourceBuilder OneButton(const char* label)
{
    DialogResourceBuilder builder;
    builder.AddControl(kButtonControl, 0, 0, 10, 10, label, "");
    return builder;
}

TEST(DialogListTest, CachesEachIdOnceAndHoldsAtMostFifty)
{
    testsupport::TempFolder temp;
    std::vector<std::pair<uint32_t, DialogResourceBuilder>> dialogs;
    for (uint32_t id = 1000; id < 1051; ++id)
        dialogs.emplace_back(id, OneButton(std::to_string(id).c_str()));
    dialogs.emplace_back(1000, OneButton("again"));
    // 51 different ids: the last one no longer fits; the repeated id is found and not built again.
    EXPECT_FALSE(InstallDialogs(temp.Path(), dialogs));
    EXPECT_EQ(dialogList.GetDialogCount(), DialogList::kMaxDialogs);
    EXPECT_EQ(dialogList.FindDialog(1050), nullptr);
    ASSERT_NE(dialogList.FindDialog(1000), nullptr);
    EXPECT_STREQ(dialogList.FindDialog(1000)->GetControls()[0].text, "1000");
    // A cached dialog is still set up; an unknown one fails, with no room left for the platform build.
    EXPECT_TRUE(dialogList.SetUpDialog(1049));
    EXPECT_EQ(dialogList.GetCurrentDialog(), dialogList.FindDialog(1049));
    EXPECT_FALSE(dialogList.SetUpDialog(1050));
    EXPECT_EQ(dialogList.GetCurrentDialog(), dialogList.FindDialog(1049));
}

TEST(DialogListTest, AFailedBuildKeepsItsSlotAndLaysOutEmpty)
{
    testsupport::TempFolder temp;
    ASSERT_TRUE(InstallDialogs(temp.Path(), {{10000, OneButton("Play")}}));
    // No file and no platform dialogs: the id takes a slot and the request fails.
    EXPECT_FALSE(dialogList.AddNewDialog(nullptr, 11000));
    EXPECT_EQ(dialogList.GetDialogCount(), 2u);
    ASSERT_TRUE(InitializeDialogControls(10000));
    EXPECT_EQ(numberControls, 1);
    // A later request finds the failed slot and lays out an empty dialog.
    EXPECT_TRUE(InitializeDialogControls(11000));
    EXPECT_EQ(numberControls, 0);
    // An id never seen fails: the platform build has no dialogs. The table is then left empty, never holding the
    // previous screen's controls.
    ASSERT_TRUE(InitializeDialogControls(10000));
    EXPECT_FALSE(InitializeDialogControls(12345));
    EXPECT_EQ(numberControls, 0);
    EXPECT_EQ(textFocus, kNoDialogControl);
    EXPECT_EQ(defaultOkayButton, kNoDialogControl);
}

TEST(DialogListItemTest, RowsAreCutAndLookedUpWithinTheList)
{
    DialogListItem list;
    EXPECT_FALSE(list.Initialize(-1));
    list.AddItemText("ignored");
    EXPECT_EQ(list.numberItems, 0);
    EXPECT_STREQ(list.GetItemText(0), "");

    ASSERT_TRUE(list.Initialize(3));
    list.AddItemText(std::string(200, 'x').c_str());
    list.AddItemText("second");
    list.AddItemText("third");
    list.AddItemText("over capacity");
    EXPECT_EQ(list.numberItems, 3);
    EXPECT_EQ(std::string(list.GetItemText(0)), std::string(127, 'x'));
    EXPECT_STREQ(list.GetItemText(-5), list.GetItemText(0));
    EXPECT_STREQ(list.GetItemText(99), "third");

    ASSERT_TRUE(list.Initialize(5000));
    EXPECT_EQ(list.capacity, DialogListItem::kMaxItems);
    for (int32_t row = 0; row < 1100; ++row)
        list.AddItemText("row");
    EXPECT_EQ(list.numberItems, DialogListItem::kMaxItems);
}

TEST(DialogListItemTest, ScrollsToAFractionOfItsRange)
{
    struct Case {
        double fraction;
        int32_t first;
    };
    const Case cases[] = {{1.0, 6}, {0.5, 3}, {2.0, 6}, {-1.0, 0}, {0.0, 0}, {0.33, 1}};
    for (const Case& test : cases) {
        DialogListItem list;
        ASSERT_TRUE(list.Initialize(10));
        for (int32_t row = 0; row < 10; ++row)
            list.AddItemText("row");
        list.ComputeNumberVisibleItems(4 * 18 + 17);
        ASSERT_EQ(list.numberVisible, 4);
        list.firstVisible = 1;
        list.ScrollToFraction(test.fraction);
        EXPECT_EQ(list.firstVisible, test.first) << test.fraction;
    }
    // A list that shows all its rows does not scroll.
    DialogListItem shortList;
    ASSERT_TRUE(shortList.Initialize(3));
    shortList.AddItemText("a");
    shortList.ComputeNumberVisibleItems(100);
    shortList.ScrollToFraction(1.0);
    EXPECT_EQ(shortList.firstVisible, 0);
}

TEST(DialogListItemTest, DeletionMovesRowsAndKeepsTheSelectionSensible)
{
    struct Case {
        const char* name;
        int32_t rows;
        int32_t selection;
        int32_t deleted;
        bool result;
        int32_t rowsAfter;
        int32_t selectionAfter;
    };
    const Case cases[] = {
        {"row above the selection", 5, 4, 2, false, 4, 3},
        {"the selected last row", 5, 4, 4, false, 4, 3},
        {"the only row", 1, 0, 0, true, 0, 0},
        {"row below the selection", 5, 1, 3, false, 4, 1},
        {"index past the rows drops the last row", 3, 0, 7, false, 2, 0},
        {"negative index", 3, 0, -1, false, 3, 0},
        {"index past the capacity", 3, 0, 10, false, 3, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DialogListItem list;
        ASSERT_TRUE(list.Initialize(10));
        for (int32_t row = 0; row < test.rows; ++row)
            list.AddItemText(std::to_string(row).c_str());
        list.selection = test.selection;
        EXPECT_EQ(list.DeleteItem(test.deleted), test.result);
        EXPECT_EQ(list.numberItems, test.rowsAfter);
        EXPECT_EQ(list.selection, test.selectionAfter);
    }
    DialogListItem list;
    ASSERT_TRUE(list.Initialize(5));
    for (const char* text : {"a", "b", "c"})
        list.AddItemText(text);
    list.selection = 1;
    EXPECT_FALSE(list.DeleteSelectedItem());
    EXPECT_STREQ(list.GetItemText(0), "a");
    EXPECT_STREQ(list.GetItemText(1), "c");
    list.selection = -1;
    EXPECT_FALSE(list.DeleteSelectedItem());
    EXPECT_EQ(list.numberItems, 2);
}

} // namespace
