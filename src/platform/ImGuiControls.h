// Draws the controls of a dialog window with Dear ImGui and writes back what the user changed.
#pragma once

#include "platform/ControlWindow.h"

#include <cstdint>

// Draws one control inside an ImGui window (between ImGuiDialogHost::BeginDialog and EndDialog). Invisible
// controls are not drawn and inactive ones are drawn greyed out. Radio groups, pop-up menus and tabs take their
// item texts from the control's menu and keep the chosen item (from 1) as the value. True when the user pressed
// the control or changed its value or text in this frame.
bool DrawControl(ControlWindow& window, uint32_t id);
// Draws every control in the order they were added; the ID of the last one the user pressed or changed, 0 for none.
uint32_t DrawControls(ControlWindow& window);
