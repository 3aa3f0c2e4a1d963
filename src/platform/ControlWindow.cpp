// The controls of one dialog window, keyed by control ID, as the window-control utilities read and change them.
#include "platform/ControlWindow.h"

ControlWindow::Control* ControlWindow::AddControl(uint32_t id, Kind kind, const char* text, int32_t minimum, int32_t maximum)
{
    if (Control* existing = FindControl(id))
        return existing;
    Control& control = controls.emplace_back();
    control.id = id;
    control.kind = kind;
    control.text = text != nullptr ? text : "";
    control.minimum = minimum;
    control.maximum = maximum;
    control.value = minimum;
    return &control;
}

ControlWindow::Control* ControlWindow::FindControl(uint32_t id)
{
    for (Control& control : controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

ControlWindow::Control* ControlWindow::ControlAt(int32_t index)
{
    return index >= 0 && index < CountControls() ? &controls[static_cast<size_t>(index)] : nullptr;
}
