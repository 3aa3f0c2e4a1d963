// Get and set calls over the controls of a dialog window, each control reached by its control ID.
#include "platform/WindowControls.h"

#include "foundation/Logger.h"
#include "foundation/MString.h"
#include "platform/ControlMenu.h"

#include <algorithm>
#include <limits>

namespace {

// A null window or a negative ID gives null before any lookup, because control IDs are unsigned.
// Every call below uses this null as its not-found path.
ControlWindow::Control* Find(ControlWindow* window, int32_t id)
{
    return window != nullptr && id >= 0 ? window->FindControl(static_cast<uint32_t>(id)) : nullptr;
}

// Saturates rather than wraps: 40000 reads as 32767 and -40000 as -32768.
int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t SetText(ControlWindow* window, int32_t id, const char* text)
{
    ControlWindow::Control* control = Find(window, id);
    // The control is checked before the text, so a missing control reports kControlNotFoundErr
    // even when the text is also null.
    if (control == nullptr)
        return kControlNotFoundErr;
    if (text == nullptr)
        return kControlParamErr;
    control->text = text;
    return kControlNoErr;
}

int32_t GetText(ControlWindow* window, int32_t id, MString* text)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return kControlNotFoundErr;
    if (text == nullptr)
        return kControlParamErr;
    *text = control->text.c_str();
    return kControlNoErr;
}

} // namespace

ControlWindow::Control* GetControlRef(ControlWindow* window, int32_t id)
{
    return Find(window, id);
}

bool SetControlActive(ControlWindow* window, int32_t id, bool active)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    // Unlike SetControlVisible, this requests no redraw.
    control->active = active;
    return true;
}

bool SetControlVisible(ControlWindow* window, int32_t id, bool visible)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->visible = visible;
    // A redraw is requested even when the visibility does not change.
    control->redrawRequested = true;
    return true;
}

bool SetControlRectangle(ControlWindow* window, int32_t id, const Rect* bounds)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr || bounds == nullptr)
        return false;
    // Only the stored bounds change; no redraw is requested.
    control->bounds = *bounds;
    return true;
}

bool GetControlRectangle(ControlWindow* window, int32_t id, Rect* bounds)
{
    LOG_FUNCTION();
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr) {
        LOG_VALUE("Could not find control with ID %d.", id);
        return LOG_FAILURE(false);
    }
    if (bounds == nullptr) {
        LOG_VALUE("Could not get control bounds for control with ID %d.", id);
        return LOG_FAILURE(false);
    }
    *bounds = control->bounds;
    LOG_VALUE("Got control bounds for control with ID %d.", id);
    LOG_RETURN(true);
}

bool RedrawControl(ControlWindow* window, int32_t id)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->redrawRequested = true;
    return true;
}

bool SetControlMinimumValue(ControlWindow* window, int32_t id, int16_t value)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    // Writes only when the 16-bit view differs. A stored 40000 reads as 32767, so setting 32767
    // keeps 40000, while setting 100 stores 100.
    if (Clamp16(control->minimum) != value)
        control->minimum = value;
    return true;
}

bool SetControlMaximumValue(ControlWindow* window, int32_t id, int16_t value)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    if (Clamp16(control->maximum) != value)
        control->maximum = value;
    return true;
}

int16_t GetControlMinimumValue(ControlWindow* window, int32_t id)
{
    const ControlWindow::Control* control = Find(window, id);
    // The same 0 is returned for a missing control and for a real minimum of 0.
    return control != nullptr ? Clamp16(control->minimum) : 0;
}

int16_t GetControlMaximumValue(ControlWindow* window, int32_t id)
{
    const ControlWindow::Control* control = Find(window, id);
    return control != nullptr ? Clamp16(control->maximum) : 0;
}

int32_t SetControlText(ControlWindow* window, int32_t id, const char* text)
{
    // The plain and edit-text calls share one helper and one field, so they read and write the
    // same text.
    return SetText(window, id, text);
}

int32_t SetControlEditText(ControlWindow* window, int32_t id, const char* text)
{
    return SetText(window, id, text);
}

int32_t GetControlText(ControlWindow* window, int32_t id, MString* text)
{
    return GetText(window, id, text);
}

int32_t GetControlEditText(ControlWindow* window, int32_t id, MString* text)
{
    return GetText(window, id, text);
}

void SetSliderValue(ControlWindow* window, int32_t id, int32_t minimum, int32_t maximum, int32_t value)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return;
    // Unlike the 16-bit setters, the slider keeps all 32 bits of each value.
    control->minimum = minimum;
    control->maximum = maximum;
    control->value = value;
}

int32_t GetSliderValue(ControlWindow* window, int32_t id)
{
    const ControlWindow::Control* control = Find(window, id);
    return control != nullptr ? control->value : 0;
}

int32_t GetRadioButton(ControlWindow* window, int32_t id)
{
    // Radio buttons, checkboxes and sliders share the value field, so this returns the raw 32-bit
    // value.
    return GetSliderValue(window, id);
}

int32_t GetCheckbox(ControlWindow* window, int32_t id)
{
    return GetSliderValue(window, id);
}

void SetRadioButton(ControlWindow* window, int32_t id, int16_t value)
{
    if (ControlWindow::Control* control = Find(window, id))
        control->value = value;
}

void SetCheckbox(ControlWindow* window, int32_t id, bool on)
{
    if (ControlWindow::Control* control = Find(window, id))
        control->value = on ? 1 : 0;
}

bool SetPopupMenuValue(ControlWindow* window, int32_t id, int16_t value)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->value = value;
    return true;
}

bool SetScrollbarValue(ControlWindow* window, int32_t id, int16_t value)
{
    return SetPopupMenuValue(window, id, value);
}

// The result is dropped, so a missing control goes unnoticed by the caller.
void SetTabValue(ControlWindow* window, int32_t id, int16_t value)
{
    (void)SetPopupMenuValue(window, id, value);
}

int16_t GetPopupMenuValue(ControlWindow* window, int32_t id)
{
    const ControlWindow::Control* control = Find(window, id);
    // Clamped to 16 bits, so a value of 70000 stored through SetSliderValue reads here as 32767.
    return control != nullptr ? Clamp16(control->value) : 0;
}

int16_t GetTabValue(ControlWindow* window, int32_t id)
{
    return GetPopupMenuValue(window, id);
}

int16_t GetScrollbarValue(ControlWindow* window, int32_t id)
{
    return GetPopupMenuValue(window, id);
}

bool SetPopupMenuRef(ControlWindow* window, int32_t id, ControlMenu* menu)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->menu = menu;
    return true;
}

ControlMenu* GetPopupMenuRef(ControlWindow* window, int32_t id)
{
    const ControlWindow::Control* control = Find(window, id);
    return control != nullptr ? control->menu : nullptr;
}

void SetPopupMenuDefault(ControlWindow* window, int32_t id, int16_t item)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr || control->menu == nullptr)
        return;
    // With 5 items, an item of 9 gives value 5 and maximum 5. An item of 0 or a negative item is
    // stored as given.
    const int32_t count = control->menu->CountItems();
    control->maximum = count;
    control->value = item > count ? count : item;
}

bool SetControlKeyboardFocus(ControlWindow* window, int32_t id)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    // The window is given the control's own ID, which Find has matched to the requested one.
    window->SetKeyboardFocus(control->id);
    return true;
}

bool SetControlTextFilter(ControlWindow* window, int32_t id, ControlKeyFilter filter)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->keyFilter = filter;
    return true;
}

bool SetScrollbarSize(ControlWindow* window, int32_t id, int16_t minimum, int16_t maximum, int32_t viewSize, int16_t value)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->minimum = minimum;
    control->maximum = maximum;
    control->viewSize = viewSize;
    control->value = value;
    return true;
}

bool SetControlIcon(ControlWindow* window, int32_t id, int16_t iconID)
{
    ControlWindow::Control* control = Find(window, id);
    if (control == nullptr)
        return false;
    control->iconID = iconID;
    return true;
}

void DeleteAllMenuItems(ControlMenu* menu)
{
    // An empty menu is left untouched.
    if (menu != nullptr && menu->CountItems() > 0)
        menu->DeleteAllItems();
}

void SwitchItemOfTabControl(ControlWindow* window, int32_t tabID, int32_t tabValue, int32_t paneCount, int32_t firstPaneID)
{
    LOG_FUNCTION();
    LOG_VALUE("Tab control index = %d", tabID);
    LOG_VALUE("Tab control value = %d", tabValue);
    ControlWindow::Control* selected = nullptr;
    // Panes are counted from 1 to match tab values. With firstPaneID 200, paneCount 3 and tabValue
    // 2, pane 201 is shown and panes 200 and 202 are hidden.
    for (int32_t i = 1; i <= paneCount; ++i) {
        LOG_VALUE("Handling index = %d", i - 1);
        const int32_t paneID = firstPaneID + i - 1;
        LOG_VALUE("  Looking for tab control ID = %d", paneID);
        ControlWindow::Control* pane = Find(window, paneID);
        // A tabValue outside 1..paneCount selects nothing, so every pane is hidden and the
        // keyboard focus stays where it is.
        if (i == tabValue) {
            selected = pane;
            LOG_MESSAGE(selected != nullptr ? "  Got a good selected pane control ref." : "  The selected pane control ref is zero!");
            LOG_VALUE("  Found index = currentTabValue = %d", tabValue);
        } else {
            if (pane != nullptr) {
                pane->visible = false;
                pane->redrawRequested = true;
            }
            LOG_VALUE("  Setting visibility of tab %d to false.", i);
        }
    }
    if (selected != nullptr) {
        LOG_MESSAGE("Setting selected pane visibility to true.");
        // Focus is cleared only when a pane is actually shown.
        window->ClearKeyboardFocus();
        selected->visible = true;
        selected->redrawRequested = true;
    }
    (void)RedrawControl(window, tabID);
    LOG_EXIT();
}
