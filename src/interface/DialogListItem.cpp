// Rows, selection, scrolling and deletion of a list control's model.
#include "interface/DialogListItem.h"
#include "interface/InterfaceText.h"

#include <cmath>
#include <cstring>

DialogListItem::DialogListItem() = default;

bool DialogListItem::Initialize(int32_t newCapacity)
{
    // Every count is cleared before the capacity is checked, so a refused call leaves the list
    // unset and empty.
    setUp = 0;
    numberItems = 0;
    capacity = 0;
    selection = 0;
    firstVisible = 0;
    numberVisible = 0;
    if (newCapacity < 0)
        return false;
    // A capacity above the row buffers is clamped to them: 2000 gives 1024.
    capacity = newCapacity > kMaxItems ? kMaxItems : newCapacity;
    setUp = 1;
    return true;
}

void DialogListItem::AddItemText(const char* text)
{
    if (setUp == 0 || text == nullptr || numberItems >= capacity)
        return;
    char* row = items[numberItems];
    // Zeroing the whole row keeps its last byte a terminator whatever CopyText writes.
    memset(row, 0, kItemSize);
    CopyText(row, text, kItemSize - 1);
    ++numberItems;
}

const char* DialogListItem::GetItemText(int32_t index) const
{
    if (numberItems <= 0)
        return "";
    if (index < 0)
        index = 0;
    if (index >= numberItems)
        index = numberItems - 1;
    return items[index];
}

void DialogListItem::ComputeNumberVisibleItems(int16_t height)
{
    // Integer division drops a partial row: a height of 100 shows 5 rows.
    numberVisible = height / kRowHeight;
}

void DialogListItem::ScrollToFraction(double fraction)
{
    // The range is the number of rows that do not fit; when every row fits, the scroll position is
    // left as it is.
    const int32_t range = numberItems - numberVisible;
    if (range <= 0)
        return;
    // Written as a negated comparison so that a NaN fraction also becomes 0.
    if (!(fraction >= 0.0))
        fraction = 0.0;
    if (fraction > 1.0)
        fraction = 1.0;
    // The 0.01 keeps a product that should be whole but lies a hair below it from rounding down a
    // row.
    int32_t first = static_cast<int16_t>(static_cast<int32_t>(fraction * range + 0.01));
    if (first < 0)
        first = 0;
    if (first > range)
        first = range;
    firstVisible = first;
}

bool DialogListItem::DeleteItem(int32_t index)
{
    if (index < 0 || index >= capacity)
        return false;
    if (numberItems < 1)
        return true;
    const int32_t oldCount = numberItems;
    --numberItems;
    if (index < numberItems)
        memmove(items[index], items[index + 1], static_cast<size_t>(oldCount - 1 - index) * kItemSize);
    // A deletion above the selection moves it up with its row; deleting the selected last row
    // selects the new last row, so 5 rows with row 4 selected leave row 3 selected.
    if (index < selection) {
        --selection;
        if (selection < 0)
            selection = 0;
    } else if (index == selection && index >= numberItems) {
        selection = numberItems > 0 ? numberItems - 1 : 0;
    }
    return numberItems == 0;
}

bool DialogListItem::DeleteSelectedItem()
{
    if (selection < 0 || selection >= capacity)
        return false;
    return DeleteItem(selection);
}
