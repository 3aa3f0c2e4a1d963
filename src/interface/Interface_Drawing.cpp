// The looks of the dialog controls: backgrounds, borders, images and texts of every kind in every state.
#include "interface/Interface.h"

#include "display/SpriteImage.h"
#include "interface/DialogListItem.h"

#include <GL/gl.h>

namespace {

// An untextured rectangle in one colour; alpha above 0 blends (one, one minus source alpha), 0 draws opaque.
void Fill(double x1, double y1, double x2, double y2, double red, double green, double blue, double alpha)
{
    glDisable(GL_TEXTURE_2D);
    if (alpha > 0.0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glColor4d(red, green, blue, alpha);
    glBegin(GL_QUADS);
    glVertex2d(x1, y1);
    glVertex2d(x2, y1);
    glVertex2d(x2, y2);
    glVertex2d(x1, y2);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void Fill(const ControlRectangle& r, const OpenGLColor& c)
{
    Fill(r.left, r.bottom, r.right, r.top, c.red, c.green, c.blue, c.alpha);
}

void DrawBackgroundAndBorder(const DialogControl& control)
{
    const ControlRectangle& r = control.rectangle;
    const double w = control.hasBorder != 0 ? control.borderWidth : 0.0;
    if (control.hasBackground != 0)
        Fill({r.left + w, r.bottom + w, r.right - w, r.top - w}, control.backgroundColor);
    if (control.hasBorder != 0) {
        const OpenGLColor& c = control.borderColor;
        Fill({r.left, r.top - w, r.right, r.top}, c);
        if (r.top > r.bottom + 1.0)
            Fill({r.left, r.bottom, r.right, r.bottom + w}, c);
        Fill({r.left, r.bottom + w, r.left + w, r.top - w}, c);
        if (r.right > r.left + 1.0)
            Fill({r.right - w, r.bottom + w, r.right, r.top - w}, c);
    }
}

// The frame of an edit or list control: 2 units in the focus colour for the focused control, else 1 in black.
void DrawFocusFrame(const DialogControl& control, bool focused)
{
    const ControlRectangle& r = control.rectangle;
    const double w = focused ? 2.0 : 1.0;
    const OpenGLColor c = focused ? defaultFocusBorderColor : OpenGLColor {0.0, 0.0, 0.0, 0.0};
    Fill({r.left - w, r.top, r.right + w, r.top + w}, c);
    Fill({r.left - w, r.bottom - w, r.right + w, r.bottom}, c);
    Fill({r.left - w, r.bottom, r.left, r.top}, c);
    Fill({r.right, r.bottom, r.right + w, r.top}, c);
}

void DrawList(const DialogControl& control, bool focused)
{
    const DialogListItem* list = control.list;
    const ControlRectangle& r = control.rectangle;
    const OpenGLColor& b = control.backgroundColor;
    const double h = control.textHighlight;
    if (focused)
        DrawFocusFrame(control, true);
    Fill(r.left, r.bottom, r.right - 16.0, r.top, b.red, b.green, b.blue, b.alpha);
    Fill(r.right - 16.0, r.bottom, r.right, r.top, b.red + h, b.green + h, b.blue + h, b.alpha);
    if (list == nullptr)
        return;
    const int32_t range = list->numberItems - list->numberVisible;
    if (range > 0) {
        const double offset = static_cast<double>(list->firstVisible) / range * (control.height - 48.0);
        Fill(r.right - 16.0, r.top - 32.0 - offset, r.right, r.top - 16.0 - offset, b.red - h + 0.5, b.green - h,
            b.blue - h, b.alpha);
    }
    int32_t last = list->firstVisible + list->numberVisible;
    if (last > list->numberItems)
        last = list->numberItems;
    double y = r.top - 0.5 * control.fontHeight;
    for (int32_t row = list->firstVisible; row < last; ++row) {
        if (row == list->selection)
            Fill(r.left, y + control.fontAscent - control.fontHeight, r.right - 16.0, y + control.fontAscent,
                b.red + h, b.green + h, b.blue + 2.0 * h, b.alpha);
        y -= control.fontHeight;
    }
}

void DrawEdit(const DialogControl& control, bool focused)
{
    DrawFocusFrame(control, focused);
    Fill(control.rectangle, control.backgroundColor);
    const double width = DialogTextWidth(control.text, control.textLength, control.fontType);
    const double x0 = control.textX - width / 2.0;
    const double half = 0.6 * control.fontAscent;
    if (focused && control.selectionActive != 0) {
        const double start = x0 + DialogTextWidth(control.text, control.selectionStart, control.fontType) - 1.0;
        const double end = x0 + DialogTextWidth(control.text, control.selectionEnd, control.fontType) + 1.0;
        Fill(start, control.textY - half, end, control.textY + half, 0.0, 0.25, 0.25, 0.25);
    }
    if (focused && control.active != 0) {
        const double x = x0 + DialogTextWidth(control.text, control.cursor, control.fontType);
        Fill(x - 1.0, control.textY - half, x + 1.0, control.textY + half, 1.0, 1.0, 1.0, 0.0);
    }
}

} // namespace

void DrawDialogControl(int16_t item)
{
    if (item < 0 || item >= numberControls)
        return;
    const DialogControl& control = controls[item];
    DrawBackgroundAndBorder(control);
    const bool focused = textFocus == static_cast<uint16_t>(item);
    switch (control.kind) {
    case kEditTextControl:
        DrawEdit(control, focused);
        break;
    case kListControl:
        DrawList(control, focused);
        break;
    default:
        break;
    }
}
