// Get and set calls over the controls of a dialog window, each control reached by its control ID.
#pragma once

#include "foundation/Rect.h"
#include "platform/ControlWindow.h"

#include <cstdint>

class ControlMenu;
class MString;

// Every call looks the control up by ID in `window`; when there is none (or no window) it does nothing else
// and returns 0, false or null, except where a status is returned.
constexpr int32_t kControlNoErr = 0;
constexpr int32_t kControlParamErr = -50;
constexpr int32_t kControlNotFoundErr = -30584;

ControlWindow::Control* GetControlRef(ControlWindow* window, int32_t id);
bool SetControlActive(ControlWindow* window, int32_t id, bool active);
bool SetControlVisible(ControlWindow* window, int32_t id, bool visible);
bool SetControlRectangle(ControlWindow* window, int32_t id, const Rect* bounds);
bool GetControlRectangle(ControlWindow* window, int32_t id, Rect* bounds);
bool RedrawControl(ControlWindow* window, int32_t id);

// The minimum and maximum are kept in 32 bits; these read and write them as 16-bit values.
bool SetControlMinimumValue(ControlWindow* window, int32_t id, int16_t value);
bool SetControlMaximumValue(ControlWindow* window, int32_t id, int16_t value);
int16_t GetControlMinimumValue(ControlWindow* window, int32_t id);
int16_t GetControlMaximumValue(ControlWindow* window, int32_t id);

// Status results: kControlNoErr, kControlNotFoundErr, or kControlParamErr for a null text.
int32_t SetControlText(ControlWindow* window, int32_t id, const char* text);
int32_t SetControlEditText(ControlWindow* window, int32_t id, const char* text);
int32_t GetControlText(ControlWindow* window, int32_t id, MString* text);
int32_t GetControlEditText(ControlWindow* window, int32_t id, MString* text);

void SetSliderValue(ControlWindow* window, int32_t id, int32_t minimum, int32_t maximum, int32_t value);
int32_t GetSliderValue(ControlWindow* window, int32_t id);
int32_t GetRadioButton(ControlWindow* window, int32_t id);
int32_t GetCheckbox(ControlWindow* window, int32_t id);
void SetRadioButton(ControlWindow* window, int32_t id, int16_t value);
void SetCheckbox(ControlWindow* window, int32_t id, bool on);
bool SetPopupMenuValue(ControlWindow* window, int32_t id, int16_t value);
bool SetScrollbarValue(ControlWindow* window, int32_t id, int16_t value);
void SetTabValue(ControlWindow* window, int32_t id, int16_t value);
int16_t GetPopupMenuValue(ControlWindow* window, int32_t id);
int16_t GetTabValue(ControlWindow* window, int32_t id);
int16_t GetScrollbarValue(ControlWindow* window, int32_t id);
bool SetPopupMenuRef(ControlWindow* window, int32_t id, ControlMenu* menu);
ControlMenu* GetPopupMenuRef(ControlWindow* window, int32_t id);
// With a menu: maximum = the menu's item count, value = the item, or the item count when the item is larger.
void SetPopupMenuDefault(ControlWindow* window, int32_t id, int16_t item);
bool SetControlKeyboardFocus(ControlWindow* window, int32_t id);
bool SetControlTextFilter(ControlWindow* window, int32_t id, ControlKeyFilter filter);
bool SetScrollbarSize(ControlWindow* window, int32_t id, int16_t minimum, int16_t maximum, int32_t viewSize, int16_t value);
bool SetControlIcon(ControlWindow* window, int32_t id, int16_t iconID);
void DeleteAllMenuItems(ControlMenu* menu);
// Shows pane firstPaneID + tabValue - 1 of the paneCount panes (IDs from firstPaneID) and hides the others;
// the keyboard focus is cleared when the selected pane exists.
void SwitchItemOfTabControl(ControlWindow* window, int32_t tabID, int32_t tabValue, int32_t paneCount, int32_t firstPaneID);
