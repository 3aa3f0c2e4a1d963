// The controls of one dialog window, keyed by control ID, as the window-control utilities read and change them.
#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <deque>
#include <string>

class ControlMenu;

// Accepts (true) or refuses a character typed into an edit-text control.
using ControlKeyFilter = bool (*)(uint32_t character);

// Holds the state of every control of a dialog: the window-control utilities change it by control ID and the
// dialog draws from it each frame, writing back what the user changed. Control references stay valid for the
// life of the window. The pop-up menus are owned by the caller.
class ControlWindow {
public:
    enum class Kind : uint8_t {
        kPushButton,
        kCheckbox,
        kRadioGroup,
        kPopupMenu,
        kSlider,
        kScrollbar,
        kEditText,
        kStaticText,
        kTabs,
        kPane,
        kIcon,
    };

    struct Control {
        uint32_t id = 0;
        Kind kind = Kind::kStaticText;
        bool active = true;
        bool visible = true;
        // Position and size in the dialog, in pixels from the top-left of its content; empty for automatic layout.
        Rect bounds {};
        int32_t value = 0;
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t viewSize = 0;
        int16_t iconID = 0;
        // Mac Roman text: the title of buttons and boxes, the contents of text controls.
        std::string text;
        ControlMenu* menu = nullptr;
        ControlKeyFilter keyFilter = nullptr;
        // Set by RedrawControl and cleared by the drawing code; immediate-mode dialogs redraw every frame anyway.
        bool redrawRequested = false;
    };

    // Adds a control, or returns the one that already has this ID unchanged.
    Control* AddControl(uint32_t id, Kind kind, const char* text = "", int32_t minimum = 0, int32_t maximum = 0);
    [[nodiscard]] Control* FindControl(uint32_t id);
    [[nodiscard]] int32_t CountControls() const { return static_cast<int32_t>(controls.size()); }
    [[nodiscard]] Control* ControlAt(int32_t index);

    // The control whose text edit takes typed keys; 0 for none.
    void SetKeyboardFocus(uint32_t id)
    {
        keyboardFocus = id;
        focusPending = id != 0;
    }
    void ClearKeyboardFocus()
    {
        keyboardFocus = 0;
        focusPending = false;
    }
    [[nodiscard]] uint32_t KeyboardFocus() const { return keyboardFocus; }
    // True once after SetKeyboardFocus(id): the drawing code then moves the edit focus to that control.
    bool TakeFocusRequest(uint32_t id)
    {
        if (!focusPending || keyboardFocus != id)
            return false;
        focusPending = false;
        return true;
    }

private:
    std::deque<Control> controls;
    uint32_t keyboardFocus = 0;
    bool focusPending = false;
};
