// Draws the controls of a dialog window with Dear ImGui and writes back what the user changed.
#include "platform/ImGuiControls.h"

#include "platform/ControlMenu.h"
#include "platform/MacRomanText.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

namespace {

// Refuses the typed character when the control's key filter does.
int FilterCharacter(ImGuiInputTextCallbackData* data)
{
    // ImGui hands back the control that was passed to InputText as user data; a control without a
    // key filter takes every character.
    const auto* control = static_cast<const ControlWindow::Control*>(data->UserData);
    if (control == nullptr || control->keyFilter == nullptr)
        return 0;
    // The character is judged as a Mac Roman byte; a zero from the conversion is refused outright,
    // since returning 1 makes ImGui drop the character.
    const char byte = MacRomanFromUnicode(data->EventChar);
    if (byte == 0)
        return 1;
    return control->keyFilter(static_cast<uint8_t>(byte)) ? 0 : 1;
}

bool DrawItems(ControlWindow::Control& control)
{
    const ControlMenu* menu = control.menu;
    // Items are numbered from 1 to the menu's count; without a menu there are none and nothing can
    // change.
    const int32_t count = menu != nullptr ? menu->CountItems() : 0;
    bool changed = false;
    if (control.kind == ControlWindow::Kind::kRadioGroup) {
        for (int32_t item = 1; item <= count; ++item) {
            // A radio button reports a click even on the item already chosen, so a repeated click
            // still counts as a change.
            if (ImGui::RadioButton(MacRomanToUTF8(menu->ItemText(item)).c_str(), control.value == item)) {
                control.value = item;
                changed = true;
            }
        }
    } else if (control.kind == ControlWindow::Kind::kPopupMenu) {
        const char* current = menu != nullptr ? menu->ItemText(control.value) : nullptr;
        if (ImGui::BeginCombo(MacRomanToUTF8(control.text.c_str()).c_str(), MacRomanToUTF8(current).c_str())) {
            for (int32_t item = 1; item <= count; ++item) {
                // Pushing the item number keeps two items with the same text apart in ImGui's ID
                // stack.
                ImGui::PushID(item);
                if (ImGui::Selectable(MacRomanToUTF8(menu->ItemText(item)).c_str(), control.value == item)) {
                    // Unlike the radio group, picking the item already chosen is no change.
                    changed = control.value != item;
                    control.value = item;
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    } else if (ImGui::BeginTabBar("##tabs")) {
        for (int32_t item = 1; item <= count; ++item) {
            if (ImGui::BeginTabItem(MacRomanToUTF8(menu->ItemText(item)).c_str())) {
                // BeginTabItem is true for the open tab every frame, so only a switch to another
                // tab is a change; nothing here asks ImGui to open the tab the value names.
                if (control.value != item) {
                    control.value = item;
                    changed = true;
                }
                ImGui::EndTabItem();
            }
        }
        ImGui::EndTabBar();
    }
    return changed;
}

} // namespace

bool DrawControl(ControlWindow& window, uint32_t id)
{
    ControlWindow::Control* found = window.FindControl(id);
    if (found == nullptr || !found->visible)
        return false;
    ControlWindow::Control& control = *found;
    // Cleared for every visible control drawn, whether or not the user touches it.
    control.redrawRequested = false;

    // The control's ID scopes the fixed labels such as "##value" and "##text", so several controls
    // of one kind do not share ImGui state.
    ImGui::PushID(static_cast<int>(control.id));
    ImGui::BeginDisabled(!control.active);
    const Rect& bounds = control.bounds;
    // Only a non-empty rectangle places the control; otherwise ImGui's own layout position and
    // width are kept. Bounds 10,20 to 110,40 put it at (10,20), 100 pixels wide.
    if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
        ImGui::SetCursorPos(ImVec2(bounds.left, bounds.top));
        ImGui::SetNextItemWidth(static_cast<float>(bounds.right - bounds.left));
    }

    const std::string label = MacRomanToUTF8(control.text.c_str());
    bool changed = false;
    switch (control.kind) {
    case ControlWindow::Kind::kPushButton:
        changed = ImGui::Button(label.c_str());
        break;
    case ControlWindow::Kind::kCheckbox: {
        bool on = control.value != 0;
        if (ImGui::Checkbox(label.c_str(), &on)) {
            control.value = on ? 1 : 0;
            changed = true;
        }
        break;
    }
    case ControlWindow::Kind::kRadioGroup:
    case ControlWindow::Kind::kPopupMenu:
    case ControlWindow::Kind::kTabs:
        changed = DrawItems(control);
        break;
    case ControlWindow::Kind::kSlider:
    case ControlWindow::Kind::kScrollbar: {
        int value = control.value;
        if (ImGui::SliderInt("##value", &value, control.minimum, control.maximum)) {
            control.value = value;
            changed = true;
        }
        break;
    }
    case ControlWindow::Kind::kEditText: {
        // The request is taken when it is read, so it moves the keyboard focus in one frame only.
        if (window.TakeFocusRequest(control.id))
            ImGui::SetKeyboardFocusHere();
        std::string text = label;
        if (ImGui::InputText("##text", &text, ImGuiInputTextFlags_CallbackCharFilter, FilterCharacter, &control)) {
            control.text = UTF8ToMacRoman(text.c_str());
            changed = true;
        }
        break;
    }
    case ControlWindow::Kind::kStaticText:
        ImGui::TextUnformatted(label.c_str());
        break;
    case ControlWindow::Kind::kPane:
    case ControlWindow::Kind::kIcon:
        break;
    }

    ImGui::EndDisabled();
    ImGui::PopID();
    return changed;
}

uint32_t DrawControls(ControlWindow& window)
{
    uint32_t last = 0;
    // Every control is drawn even after one has changed; a later change replaces the ID of an
    // earlier one.
    for (int32_t i = 0; i < window.CountControls(); ++i) {
        const uint32_t id = window.ControlAt(i)->id;
        if (DrawControl(window, id))
            last = id;
    }
    return last;
}
