// The model of a list control: rows of text with a selection and a scroll position.
#pragma once

#include <cstdint>

// Belongs to the screen that shows it and must outlive the dialog it is attached to (SetDialogListItem). Rows
// are fixed buffers, each terminated within its 128 bytes; 0 <= numberItems <= capacity <= kMaxItems holds after
// every operation. Main thread only.
class DialogListItem {
public:
    static constexpr int32_t kMaxItems = 1024;
    static constexpr int32_t kItemSize = 128;
    // Rows per unit of height: the medium font's line height.
    static constexpr int32_t kRowHeight = 18;

    DialogListItem();

    // Clears the counts and sets the capacity; false (left unset) for a negative capacity. A capacity above
    // kMaxItems is taken as kMaxItems. Rows keep their old text.
    [[nodiscard]] bool Initialize(int32_t newCapacity);
    // Appends a copy of the text, cut to 127 characters; nothing when unset, full or null.
    void AddItemText(const char* text);
    // Row index: a negative index gives row 0, one at or past the rows in use the last row; "" when there are no
    // rows.
    [[nodiscard]] const char* GetItemText(int32_t index) const;
    void ComputeNumberVisibleItems(int16_t height);
    // Sets the first visible row from a fraction of the scroll range (clamped to 0 .. 1).
    void ScrollToFraction(double fraction);
    // Removes a row; true when the list is empty afterwards.
    bool DeleteItem(int32_t index);
    bool DeleteSelectedItem();

    [[nodiscard]] bool IsSetUp() const { return setUp != 0; }

    uint8_t setUp = 0;
    int32_t numberItems = 0;
    int32_t capacity = 0;
    int32_t selection = 0;
    int32_t firstVisible = 0;
    int32_t numberVisible = 0;
    char items[kMaxItems][kItemSize] = {};
};
