// The control table, its interface state and the operations the screens use on it.
#include "interface/Interface.h"

#include "foundation/Logger.h"
#include "interface/DialogList.h"
#include "interface/DialogListItem.h"

#include <cstring>

// The controls of the current screen. Only the first numberControls entries count; entries past it
// keep whatever an earlier screen copied there.
DialogControl controls[kMaxDialogControls];
int16_t numberControls = 0;
// Index of the edit or list control that receives keys, or kNoDialogControl. Because it is
// unsigned, kNoDialogControl is never below numberControls, so no control matches it.
uint16_t textFocus = kNoDialogControl;
uint16_t defaultOkayButton = kNoDialogControl;
uint16_t defaultCancelButton = kNoDialogControl;
uint16_t lastItemOver = kNoDialogControl;
int16_t mouseX = 0;
int16_t mouseY = 0;
bool mouseButtonDown = false;
bool mouseDragging = false;
bool shiftMouseDown = false;
// Index chosen by the press, or -1 when the press hit no clickable control. The update resets it
// once the button is seen up.
int32_t dialogItemClicked = 0;
// Stays true from a press until the end of the frame that finds the button up, so each press is
// decided once.
bool dialogButtonClicked = false;
bool specialKeyEventHandling = false;

namespace {

// Maps an index to its entry, or null for a negative index, an index at or past numberControls, or
// one past the array. Every public operation goes through it, so an item outside the table is
// ignored.
DialogControl* Control(int16_t item)
{
    return item >= 0 && item < numberControls && item < kMaxDialogControls ? &controls[item] : nullptr;
}

// Null unless the control exists and is of list kind; a list control whose model was never set
// also gives null.
DialogListItem* ListOf(int16_t item)
{
    DialogControl* control = Control(item);
    return control != nullptr && control->kind == kListControl ? control->list : nullptr;
}

} // namespace

bool InitializeDialogControls(int16_t dialogID)
{
    LOG_FUNCTION();
    // The defaults are cleared before the lookup, so a failed setup also leaves no default
    // buttons.
    defaultOkayButton = kNoDialogControl;
    defaultCancelButton = kNoDialogControl;
    const DialogDefinition* definition = nullptr;
    if (DialogList::dialogList->SetUpDialog(dialogID))
        definition = DialogList::dialogList->GetCurrentDialog();
    if (definition == nullptr) {
        // A screen must never act on the controls of the screen before it.
        numberControls = 0;
        textFocus = kNoDialogControl;
        LOG_VALUE("The dialog with ID %d could not be set up; the screen has no controls.", dialogID);
        return LOG_FAILURE(false);
    }
    // A negative count or a missing control array gives an empty table, and a larger count is cut
    // to the array size (150 controls copy only the first 128).
    int32_t count = definition->GetControlCount();
    if (count < 0 || definition->GetControls() == nullptr)
        count = 0;
    if (count > kMaxDialogControls)
        count = kMaxDialogControls;
    numberControls = static_cast<int16_t>(count);
    textFocus = definition->GetFirstEditControl();
    // Cleared on every screen entry, so a screen that wants it must call
    // SetSpecialKeyEventHandling after initializing.
    specialKeyEventHandling = false;
    // The controls are copied by value, so later changes to state, text or lists do not touch the
    // definition.
    for (int32_t index = 0; index < count; ++index)
        controls[index] = definition->GetControls()[index];
    mouseButtonDown = false;
    mouseX = 0;
    mouseY = 0;
    LOG_RETURN(true);
}

void SetDialogControlState(int16_t item, ControlState state)
{
    if (DialogControl* control = Control(item))
        control->state = state;
}

ControlState GetDialogControlState(int16_t item)
{
    const DialogControl* control = Control(item);
    // An item outside the table reads as off.
    return control != nullptr ? static_cast<ControlState>(control->state) : kControlOff;
}

void DialogControlOn(int16_t item)
{
    SetDialogControlState(item, kControlOn);
}

void DialogControlOff(int16_t item)
{
    SetDialogControlState(item, kControlOff);
}

void SetDialogControlActive(int16_t item, bool active)
{
    if (DialogControl* control = Control(item))
        control->active = active ? 1 : 0;
}

bool GetDialogControlActive(int16_t item)
{
    const DialogControl* control = Control(item);
    return control != nullptr && control->active != 0;
}

void SetDialogControlVisible(int16_t item, bool visible)
{
    if (DialogControl* control = Control(item))
        control->visible = visible ? 1 : 0;
}

void SetDefaultOkayButton(int16_t item)
{
    // Not checked against the table; -1 becomes 65535, the same as kNoDialogControl, and the key
    // handler checks that the index is in range and active before using it.
    defaultOkayButton = static_cast<uint16_t>(item);
}

void SetDefaultCancelButton(int16_t item)
{
    defaultCancelButton = static_cast<uint16_t>(item);
}

void SetEditItemText(int16_t item, const char* text)
{
    DialogControl* control = Control(item);
    if (control == nullptr || text == nullptr)
        return;
    // The whole buffer is zeroed first, so whatever follows the copy is already a terminator, and
    // a rejected text leaves the field empty.
    memset(control->text, 0, sizeof(control->text));
    // A length equal to kTextSize means no terminator was found within the buffer size, so nothing
    // is copied.
    const size_t length = strnlen(text, DialogControl::kTextSize);
    if (length < DialogControl::kTextSize)
        memcpy(control->text, text, length);
    // The length is recomputed from the buffer (0 for a rejected text), and the caret goes to the
    // end.
    control->textLength = static_cast<int32_t>(strlen(control->text));
    control->cursor = control->textLength;
}

char* GetEditItemText(int16_t item)
{
    // One shared writable buffer for every invalid item; it is reset on each call because a caller
    // may have written into it.
    static char empty[1] = {};
    DialogControl* control = Control(item);
    if (control == nullptr) {
        empty[0] = 0;
        return empty;
    }
    return control->text;
}

void SetEditItemSelection(int16_t item)
{
    if (DialogControl* control = Control(item)) {
        // Selects the whole text with the caret at its end; an empty text gives the selection
        // 0..0.
        control->selectionActive = 1;
        control->selectionStart = 0;
        control->selectionEnd = control->textLength;
        control->cursor = control->textLength;
    }
}

void GetDialogControlRectangle(int16_t item, ControlRectangle* rectangle)
{
    const DialogControl* control = Control(item);
    if (control != nullptr && rectangle != nullptr)
        *rectangle = control->rectangle;
}

void GetDialogControlTextInfo(int16_t item, double* x, double* y, uint32_t* font, uint32_t* justification)
{
    const DialogControl* control = Control(item);
    if (control == nullptr)
        return;
    if (x != nullptr)
        *x = control->textX;
    if (y != nullptr)
        *y = control->textY;
    if (font != nullptr)
        *font = control->fontType;
    if (justification != nullptr)
        *justification = control->justification;
}

void SetDialogControlBorderOn(int16_t item, int16_t width)
{
    if (DialogControl* control = Control(item)) {
        control->hasBorder = 1;
        control->borderWidth = width;
    }
}

void SetDialogControlBorderOff(int16_t item)
{
    if (DialogControl* control = Control(item))
        control->hasBorder = 0;
}

void SetDialogListItem(int16_t item, DialogListItem* list)
{
    DialogControl* control = Control(item);
    if (control == nullptr || list == nullptr)
        return;
    control->list = list;
    control->kind = kListControl;
    // The number of visible rows comes from the height of the integer bounds.
    list->ComputeNumberVisibleItems(static_cast<int16_t>(control->bounds.bottom - control->bounds.top));
    // The list background colour is used only when the definition gave the control no background
    // of its own.
    if (control->hasBackground == 0)
        control->backgroundColor = defaultListBackgroundColor;
    // With no focus yet, focus goes to the first list control in table order, which need not be
    // this one.
    if (textFocus == kNoDialogControl) {
        for (int16_t index = 0; index < numberControls; ++index) {
            if (controls[index].kind == kListControl) {
                textFocus = static_cast<uint16_t>(index);
                break;
            }
        }
    }
}

bool SetDialogListSelection(int16_t item, int32_t row)
{
    DialogListItem* list = ListOf(item);
    if (list == nullptr)
        return false;
    // The row is counted from the first visible item: with firstVisible 5, row 2 selects item 7. A
    // result outside the model leaves the selection unchanged, but the call still returns true.
    const int32_t selected = row + list->firstVisible;
    if (selected >= 0 && selected < list->numberItems)
        list->selection = selected;
    return true;
}

int32_t GetDialogListSelection(int16_t item)
{
    const DialogListItem* list = ListOf(item);
    return list != nullptr ? list->selection : -1;
}

const char* GetDialogListSelectedText(int16_t item)
{
    const DialogListItem* list = ListOf(item);
    // Passes the model's current selection as it stands, including -1 or any other value the model
    // holds.
    return list != nullptr ? list->GetItemText(list->selection) : nullptr;
}

const char* GetDialogListSelectedText(const DialogListItem* list, int32_t index)
{
    return list != nullptr ? list->GetItemText(index) : nullptr;
}

bool DeleteDialogListSelection(int16_t item)
{
    DialogListItem* list = ListOf(item);
    return list != nullptr && list->DeleteSelectedItem();
}

bool IsDialogListEmpty(int16_t item)
{
    const DialogListItem* list = ListOf(item);
    // A control without a list model reads as not empty.
    return list != nullptr && list->numberItems == 0;
}

void ExpandDialogControlHorizontally(int16_t item)
{
    DialogControl* control = Control(item);
    // The offset is read before the item is checked, so DialogList::dialogList must exist even for
    // an invalid item.
    const double offset = DialogList::dialogList->xOffset;
    // A control whose left edge is already left of the offset is not moved.
    if (control == nullptr || control->bounds.left < offset)
        return;
    // The integer bounds move by the whole part of the offset and the rectangle by all of it: with
    // an offset of 10.7, bounds 100..200 become 90..210 while the rectangle's left goes from 100
    // to 89.3.
    const int16_t whole = static_cast<int16_t>(static_cast<int32_t>(offset));
    control->bounds.left = static_cast<int16_t>(control->bounds.left - whole);
    control->bounds.right = static_cast<int16_t>(control->bounds.right + whole);
    control->rectangle.left -= offset;
    control->rectangle.right += offset;
}

void SetSpecialKeyEventHandling()
{
    specialKeyEventHandling = true;
}

bool PointInsideRectangle(int16_t x, int16_t y, const ControlBounds* bounds)
{
    // Comparisons are strict on all four sides, and a null bounds pointer contains no point.
    return bounds != nullptr && bounds->left < x && x < bounds->right && bounds->top < y && y < bounds->bottom;
}

void SetUpDialogBackground()
{
}

void DrawDialogBackground()
{
}
