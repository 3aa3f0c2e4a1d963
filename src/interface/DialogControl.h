// One control of a laid-out dialog: its kind, state, geometry, text, looks and images, and the small value types
// of its fields.
#pragma once

#include <cstdint>

class DialogListItem;
class SpriteImage;

// Values of DialogControl::kind. A dialog file holds only the first six; lists exist at run time alone
// (SetDialogListItem), and every other value builds a control of kind none, which is neither drawn nor hit.
enum DialogControlKind : uint16_t {
    kUserAreaControl = 0,
    kButtonControl = 4,
    kCheckBoxControl = 5,
    kRadioButtonControl = 6,
    kStaticTextControl = 8,
    kEditTextControl = 16,
    kNoControl = 128,
    kListControl = 256,
};

enum ControlState : uint32_t {
    kControlOff = 0,
    kControlOn = 1,
};

// Screen coordinates: origin at the top left of the display area, y downward, dialog units.
struct ControlBounds {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// Drawing coordinates: origin at the bottom left, y upward.
struct ControlRectangle {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// Red, green, blue from 0 to 1 and a fourth value: alpha for fills and borders as FillRectangle takes it (0 draws
// opaque), a fade for text (0 opaque, 1 invisible).
struct OpenGLColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
};

inline constexpr OpenGLColor defaultBorderColor = {0.8, 0.8, 0.8, 0.0};
inline constexpr OpenGLColor defaultBackgroundColor = {0.2, 0.2, 0.2, 0.0};
inline constexpr OpenGLColor defaultEditTextBackgroundColor = {0.0, 0.0, 0.2, 0.5};
inline constexpr OpenGLColor defaultListBackgroundColor = {0.0, 0.0, 0.4, 0.5};
inline constexpr OpenGLColor defaultFocusBorderColor = {0.2, 0.7, 0.7, 0.0};
inline constexpr OpenGLColor defaultEditTextColor = {1.0, 1.0, 0.0, 0.0};
inline constexpr OpenGLColor defaultStaticTextColor = {1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultRadioButtonTextColor = {1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultCheckboxTextColor = {1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultButtonTextColor = {1.0, 1.0, 1.0, 0.0};

// A plain record, copied whole from its dialog definition into the control table each time the dialog is laid
// out; the table's copy is what the screens and the dialog update change. The images belong to the sprite store
// and the list model to the screen that attached it; the record owns neither. `text` and `properties` are always
// terminated within their 256 bytes.
struct DialogControl {
    static constexpr uint32_t kTextSize = 256;
    // Characters a player can type into an edit control; screens may set longer texts.
    static constexpr int32_t kMaxTypedLength = 32;

    uint16_t kind = kNoControl;
    uint8_t valid = 0;
    uint8_t active = 0;
    uint8_t visible = 0;
    uint32_t state = kControlOff;
    ControlBounds bounds;
    ControlBounds drawBounds;
    double textX = 0.0;
    double textY = 0.0;
    ControlRectangle rectangle;
    double width = 0.0;
    double height = 0.0;
    char text[kTextSize] = {};
    char properties[kTextSize] = {};
    int32_t textLength = 0;
    int32_t cursor = 0;
    uint8_t selectionActive = 0;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    uint32_t fontType = 0;
    uint32_t justification = 0;
    double fontAscent = 0.0;
    double fontHeight = 0.0;
    double textHighlight = 0.0;
    double shadowDistance = 0.0;
    OpenGLColor textColor;
    uint8_t hasTextColor = 0;
    double textAngle = 0.0;  // radians
    double textScale = 1.0;
    uint8_t hasBackground = 0;
    OpenGLColor backgroundColor;
    uint8_t hasBorder = 0;
    int32_t borderWidth = 0;
    OpenGLColor borderColor;
    double imageX = 0.0;
    double imageY = 0.0;
    uint32_t imageNormalResourceID = 0;
    uint32_t imageOverResourceID = 0;
    uint32_t imageClickResourceID = 0;
    uint32_t imageBadgeResourceID = 0;
    SpriteImage* imageNormal = nullptr;
    SpriteImage* imageOver = nullptr;
    SpriteImage* imageClick = nullptr;
    SpriteImage* imageBadge = nullptr;
    double imageNormalScaling = 1.0;
    double imageOverScaling = 1.0;
    double imageClickScaling = 1.0;
    double imageNormalDarkening = 0.0;
    double imageOverDarkening = 0.0;
    double imageClickDarkening = 0.0;
    double imageNormalDeltaX = 0.0;
    double imageNormalDeltaY = 0.0;
    double imageOverDeltaX = 0.0;
    double imageOverDeltaY = 0.0;
    double imageClickDeltaX = 0.0;
    double imageClickDeltaY = 0.0;
    double imageNormalAngle = 0.0;  // radians
    double imageOverAngle = 0.0;
    double imageClickAngle = 0.0;
    uint16_t reserved[3] = {};
    // The run of consecutive radio buttons the control belongs to.
    uint16_t radioGroup = 0;
    DialogListItem* list = nullptr;
};
