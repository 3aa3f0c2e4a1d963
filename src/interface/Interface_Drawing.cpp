// The looks of the dialog controls: backgrounds, borders, images and texts of every kind in every state.
#include "interface/Interface.h"

#include "display/OpenGLUtilities.h"
#include "display/SpriteImage.h"
#include "display/TextRenderer.h"
#include "interface/DialogListItem.h"

namespace {

// Width of a list's scroll strip, in dialog units.
constexpr double kStrip = 16.0;
// Where a button's badge sits: this far left of the look's image.
constexpr double kBadgeOffset = 32.0;
// The row colour of every list: pale green.
constexpr double kRowRed = 0.6;
constexpr double kRowGreen = 1.0;
constexpr double kRowBlue = 0.8;

// Splits the colour into the four channels FillRectangle takes.
void Fill(double left, double bottom, double right, double top, const OpenGLColor& color)
{
    FillRectangle(left, bottom, right, top, color.red, color.green, color.blue, color.alpha);
}

// Null when there is no renderer or it is not initialized; callers then skip their text but still
// draw images and fills.
TextRenderer* Renderer()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    return renderer != nullptr && renderer->IsInitialized() ? renderer : nullptr;
}

TextRendererFontType Font(const DialogControl& control)
{
    return static_cast<TextRendererFontType>(control.fontType);
}

TextRendererJustification Justification(const DialogControl& control)
{
    return static_cast<TextRendererJustification>(control.justification);
}

void DrawBackgroundAndBorder(const DialogControl& control)
{
    const ControlRectangle& r = control.rectangle;
    // Without a border, w is 0 and the background fills the whole rectangle; with one, the
    // background is inset so the border strips do not overdraw it.
    const double w = control.hasBorder != 0 ? control.borderWidth : 0.0;
    if (control.hasBackground != 0)
        Fill(r.left + w, r.bottom + w, r.right - w, r.top - w, control.backgroundColor);
    if (control.hasBorder == 0)
        return;
    const OpenGLColor& c = control.borderColor;
    // The top strip is always drawn, between top - w and top.
    Fill(r.left, r.top - w, r.right, r.top, c);
    // The bottom strip is skipped for a rectangle one unit tall or less, where it would cover the
    // top strip again.
    if (r.top > r.bottom + 1.0)
        Fill(r.left, r.bottom, r.right, r.bottom + w, c);
    // The side strips run only between the top and bottom strips, so no corner is filled twice;
    // the right one is skipped for a rectangle one unit wide or less.
    Fill(r.left, r.bottom + w, r.left + w, r.top - w, c);
    if (r.right > r.left + 1.0)
        Fill(r.right - w, r.bottom + w, r.right, r.top - w, c);
}

// The frame outside an edit or list control: 2 units in the focus colour for the focused control, else 1 in black.
void DrawFrame(const DialogControl& control, bool focused)
{
    const ControlRectangle& r = control.rectangle;
    // The frame lies outside the rectangle, w units beyond each edge, so the fill drawn afterwards
    // does not cover it.
    const double w = focused ? 2.0 : 1.0;
    const OpenGLColor c = focused ? defaultFocusBorderColor : OpenGLColor {0.0, 0.0, 0.0, 0.0};
    Fill(r.left - w, r.top, r.right + w, r.top + w, c);
    Fill(r.left - w, r.bottom - w, r.right + w, r.bottom, c);
    Fill(r.left - w, r.bottom, r.left, r.top, c);
    Fill(r.right, r.bottom, r.right + w, r.top, c);
}

// One look of a control's image (and, for buttons, its badge 32 units to its left).
struct Look {
    // May be null; then only the badge, if there is one, is drawn.
    const SpriteImage* image;
    double deltaX;
    double deltaY;
    double angle;
    double scaling;
    PlayFieldTransform transform;
    double strength;
};

// The caller picks the transform: the inactive looks use FadeOut at 0.5, the resting active looks
// Darken at the normal darkening.
Look NormalLook(const DialogControl& c, PlayFieldTransform transform, double strength)
{
    return {c.imageNormal, c.imageNormalDeltaX, c.imageNormalDeltaY, c.imageNormalAngle, c.imageNormalScaling,
        transform, strength};
}

// The over and click looks always darken, each by its own amount.
Look OverLook(const DialogControl& c)
{
    return {c.imageOver, c.imageOverDeltaX, c.imageOverDeltaY, c.imageOverAngle, c.imageOverScaling,
        PlayFieldTransform::Darken, c.imageOverDarkening};
}

Look ClickLook(const DialogControl& c)
{
    return {c.imageClick, c.imageClickDeltaX, c.imageClickDeltaY, c.imageClickAngle, c.imageClickScaling,
        PlayFieldTransform::Darken, c.imageClickDarkening};
}

void DrawLook(const DialogControl& control, const Look& look, bool withBadge)
{
    // The look's deltas move both the image and the badge away from the control's image position;
    // the badge shares the look's angle, scale and transform.
    const double x = control.imageX + look.deltaX;
    const double y = control.imageY + look.deltaY;
    if (look.image != nullptr)
        look.image->Draw(x, y, look.angle, look.scaling, look.transform, look.strength);
    if (withBadge && control.imageBadge != nullptr)
        control.imageBadge->Draw(x - kBadgeOffset, y, look.angle, look.scaling, look.transform, look.strength);
}

// The text of an inactive control: darker by the highlight and half faded.
void DrawInactiveText(const DialogControl& control, double x, double y)
{
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const OpenGLColor& c = control.textColor;
    // The highlight is subtracted from each channel, and alpha is mapped from 0..1 onto 0.5..1: an
    // alpha of 0.4 draws at 0.7.
    const double h = control.textHighlight;
    renderer->DrawTextString(control.text, Font(control), x, y, kScreenCoordinates, Justification(control),
        c.red - h, c.green - h, c.blue - h, 0.5 + 0.5 * c.alpha, control.textScale);
}

enum class ButtonText { Inactive, Active, Clicked };

void DrawButtonText(const DialogControl& control, ButtonText look, double x, double y)
{
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const OpenGLColor& c = control.textColor;
    // The control's text colour is passed along with a flag that says whether the control has one.
    const bool useColor = control.hasTextColor != 0;
    switch (look) {
    case ButtonText::Inactive:
        renderer->DrawButtonTextInactive(control.text, x, y, Font(control), Justification(control), control.textScale,
            useColor, c.red, c.green, c.blue);
        break;
    case ButtonText::Active:
        renderer->DrawButtonTextActive(control.text, x, y, Font(control), Justification(control), control.textScale,
            useColor, c.red, c.green, c.blue);
        break;
    case ButtonText::Clicked:
        renderer->DrawButtonTextClicked(control.text, x, y, Font(control), Justification(control), control.textScale,
            useColor, c.red, c.green, c.blue);
        break;
    }
}

bool PointerInside(const DialogControl& control)
{
    return PointInsideRectangle(mouseX, mouseY, &control.bounds);
}

void DrawButton(const DialogControl& control, int16_t item)
{
    // Button text sits 4 units right of and 2 units below the control's text position, and each
    // branch then adds the drawn look's deltas so the text follows its image.
    const double textX = control.textX + 4.0;
    const double textY = control.textY - 2.0;
    if (control.active == 0) {
        DrawLook(control, NormalLook(control, PlayFieldTransform::FadeOut, 0.5), true);
        DrawInactiveText(control, textX + control.imageNormalDeltaX, textY + control.imageNormalDeltaY);
        return;
    }
    const bool inside = PointerInside(control);
    // The click look needs all three: the pointer inside, a press in progress, and that press
    // having started on this button. Moving off while still pressed shows the normal look.
    if (inside && dialogButtonClicked && dialogItemClicked == item) {
        DrawLook(control, ClickLook(control), true);
        DrawButtonText(control, ButtonText::Clicked, textX + control.imageClickDeltaX, textY + control.imageClickDeltaY);
    } else if (inside) {
        DrawLook(control, OverLook(control), true);
        DrawButtonText(control, ButtonText::Active, textX + control.imageOverDeltaX, textY + control.imageOverDeltaY);
    } else {
        DrawLook(control, NormalLook(control, PlayFieldTransform::Darken, control.imageNormalDarkening), true);
        DrawButtonText(control, ButtonText::Inactive, textX + control.imageNormalDeltaX,
            textY + control.imageNormalDeltaY);
    }
}

void DrawSwitch(const DialogControl& control)
{
    // An on switch always draws its click look, whether it is active or under the pointer. A state
    // that is neither on nor off draws nothing past the background.
    if (control.state == kControlOn) {
        DrawLook(control, ClickLook(control), false);
        DrawButtonText(control, ButtonText::Clicked, control.textX, control.textY);
        return;
    }
    if (control.state != kControlOff)
        return;
    if (control.active == 0) {
        DrawLook(control, NormalLook(control, PlayFieldTransform::FadeOut, 0.5), false);
        DrawInactiveText(control, control.textX, control.textY);
    } else if (PointerInside(control)) {
        // An off switch under the pointer shows its click look while any press is in progress, not
        // only a press on this switch.
        DrawLook(control, dialogButtonClicked ? ClickLook(control) : OverLook(control), false);
        DrawButtonText(control, ButtonText::Active, control.textX, control.textY);
    } else {
        DrawLook(control, NormalLook(control, PlayFieldTransform::Darken, control.imageNormalDarkening), false);
        DrawButtonText(control, ButtonText::Inactive, control.textX, control.textY);
    }
}

void DrawStaticText(const DialogControl& control)
{
    DrawLook(control, NormalLook(control, PlayFieldTransform::Darken, control.imageNormalDarkening), false);
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const OpenGLColor& c = control.textColor;
    // The angled call is used only when the text angle is nonzero.
    if (control.textAngle == 0.0)
        renderer->DrawTextString(control.text, Font(control), control.textX, control.textY, kScreenCoordinates,
            Justification(control), c.red, c.green, c.blue, c.alpha, control.textScale);
    else
        renderer->DrawTextStringAngled(control.text, Font(control), control.textX, control.textY, control.textAngle,
            kScreenCoordinates, Justification(control), c.red, c.green, c.blue, c.alpha, control.textScale);
}

void DrawEdit(const DialogControl& control, bool focused)
{
    // The frame is drawn first and lies outside the rectangle, so the background fill inside does
    // not cover it.
    DrawFrame(control, focused);
    const ControlRectangle& r = control.rectangle;
    Fill(r.left, r.bottom, r.right, r.top, control.backgroundColor);
    TextRenderer* renderer = Renderer();
    if (renderer != nullptr) {
        const OpenGLColor& c = control.textColor;
        // A grey copy is drawn one unit right and one lower first, as a shadow under the coloured
        // text.
        renderer->DrawTextString(control.text, Font(control), control.textX + 1.0, control.textY - 1.0,
            kScreenCoordinates, Justification(control), 0.5, 0.5, 0.5, 0.5, control.textScale);
        renderer->DrawTextString(control.text, Font(control), control.textX, control.textY, kScreenCoordinates,
            Justification(control), c.red, c.green, c.blue, c.alpha, control.textScale);
    }
    const double width = DialogTextWidth(control.text, control.textLength, control.fontType);
    // The text is taken as centred on textX: with a width of 80 and textX 200, x0 is 160, and a
    // caret after characters 24 units wide sits at 184.
    const double x0 = control.textX - width / 2.0;
    // The selection band and the caret both reach 0.6 of the font ascent above and below the text
    // line.
    const double half = 0.6 * control.fontAscent;
    if (focused && control.selectionActive != 0) {
        // The selection band is widened by one unit on each side of its boundaries.
        const double start = x0 + DialogTextWidth(control.text, control.selectionStart, control.fontType) - 1.0;
        const double end = x0 + DialogTextWidth(control.text, control.selectionEnd, control.fontType) + 1.0;
        FillRectangle(start, control.textY - half, end, control.textY + half, 0.0, 0.25, 0.25, 0.25);
    }
    // The caret appears only on a focused, active field, and is drawn over any selection.
    if (focused && control.active != 0) {
        const double x = x0 + DialogTextWidth(control.text, control.cursor, control.fontType);
        FillRectangle(x - 1.0, control.textY - half, x + 1.0, control.textY + half, 1.0, 1.0, 1.0, 0.0);
    }
}

void DrawList(const DialogControl& control, bool focused)
{
    // Unlike an edit field, a list gets a frame only while it has the focus.
    if (focused)
        DrawFrame(control, true);
    const ControlRectangle& r = control.rectangle;
    const OpenGLColor& b = control.backgroundColor;
    const double h = control.textHighlight;
    // The body stops kStrip short of the right edge; the strip is drawn lighter by the highlight.
    FillRectangle(r.left, r.bottom, r.right - kStrip, r.top, b.red, b.green, b.blue, b.alpha);
    FillRectangle(r.right - kStrip, r.bottom, r.right, r.top, b.red + h, b.green + h, b.blue + h, b.alpha);
    const DialogListItem* list = control.list;
    if (list == nullptr)
        return;
    // The thumb appears only when there are more items than visible rows. Its offset is
    // firstVisible / range × (height − 48): with 10 items, 4 visible, firstVisible 3 and a height
    // of 148, that is 3/6 × 100 = 50, so the 16-unit thumb spans top − 82 to top − 66.
    const int32_t range = list->numberItems - list->numberVisible;
    if (range > 0) {
        const double offset = static_cast<double>(list->firstVisible) / range * (control.height - 48.0);
        FillRectangle(r.right - kStrip, r.top - 32.0 - offset, r.right, r.top - 16.0 - offset, b.red - h + 0.5,
            b.green - h, b.blue - h, b.alpha);
    }
    // The last drawn row is cut to the item count when the view reaches past the end.
    int32_t end = list->firstVisible + list->numberVisible;
    if (end > list->numberItems)
        end = list->numberItems;
    TextRenderer* renderer = Renderer();
    // The first row's baseline sits half a font height below the top; each later row is one font
    // height lower.
    double y = r.top - 0.5 * control.fontHeight;
    for (int32_t row = list->firstVisible < 0 ? 0 : list->firstVisible; row < end; ++row) {
        // The selected row gets a band lighter by the highlight, with the blue raised twice as
        // much.
        if (row == list->selection)
            FillRectangle(r.left, y + control.fontAscent - control.fontHeight, r.right - kStrip, y + control.fontAscent,
                b.red + h, b.green + h, b.blue + 2.0 * h, b.alpha);
        // Row text is clipped to the body's width and drawn in the fixed row colour, not the
        // control's text colour.
        if (renderer != nullptr)
            renderer->DrawTextStringWithShadowConstrained(list->GetItemText(row), Font(control), r.left + 2.0, y,
                r.right - kStrip - r.left, control.shadowDistance, kScreenCoordinates, Justification(control), kRowRed,
                kRowGreen, kRowBlue, 0.0, control.textScale);
        y -= control.fontHeight;
    }
}

} // namespace

void DrawDialogControl(int16_t item)
{
    // Checks only the lower bound and numberControls; the background and border are drawn for
    // every kind, and a kind with no case below gets nothing more.
    if (item < 0 || item >= numberControls)
        return;
    const DialogControl& control = controls[item];
    DrawBackgroundAndBorder(control);
    // Compares as unsigned, so kNoDialogControl matches no index in the table.
    const bool focused = textFocus == static_cast<uint16_t>(item);
    switch (control.kind) {
    case kButtonControl:
        DrawButton(control, item);
        break;
    case kCheckBoxControl:
    case kRadioButtonControl:
        DrawSwitch(control);
        break;
    case kStaticTextControl:
        DrawStaticText(control);
        break;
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
