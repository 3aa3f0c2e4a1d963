// Building a dialog's control records from its definition resource, and the property-tag parser.
#include "interface/DialogDefinition.h"
#include "interface/InterfaceText.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRendererFonts.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "interface/DialogResource.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Radians per degree; every angle tag is written in whole degrees and stored in radians.
constexpr double kDegreesToRadians = 0.017453292519943295;

// A coordinate truncated toward zero and kept in 16 bits as the control table stores it.
int16_t ToShort(double value)
{
    // The negated range test also sends NaN to 0. Inside the range the value is truncated toward
    // zero to 32 bits and then keeps only its low 16 bits, so 70000.7 becomes 70000 and then 4464.
    if (!(value > -2147483648.0 && value < 2147483647.0))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

// Reads the low 16 bits as a signed value, so 0x0001FFFF gives -1 and 0x00010064 gives 100.
int16_t LowShort(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

enum class Tag {
    None,
    FontType,
    Justification,
    TextColor,
    TextHighlight,
    TextAngle,
    TextScale,
    BackgroundColor,
    BorderColor,
    BorderWidth,
    ShadowDistance,
    ImageNormalID,
    ImageOverID,
    ImageClickID,
    ImageBadgeID,
    ImageNormalScaling,
    ImageOverScaling,
    ImageClickScaling,
    ImageNormalDarkening,
    ImageOverDarkening,
    ImageClickDarkening,
    ImageNormalDeltaX,
    ImageNormalDeltaY,
    ImageOverDeltaX,
    ImageOverDeltaY,
    ImageClickDeltaX,
    ImageClickDeltaY,
    ImageNormalAngle,
    ImageOverAngle,
    ImageClickAngle,
};

struct TagName {
    const char* text;
    Tag tag;
};

// Each name is exactly kTagNameLength characters ("<", two letters, "="), and FindTag compares all
// four.
constexpr TagName kTags[] = {
    {"<tf=", Tag::FontType},
    {"<tj=", Tag::Justification},
    {"<tc=", Tag::TextColor},
    {"<th=", Tag::TextHighlight},
    {"<ta=", Tag::TextAngle},
    {"<ts=", Tag::TextScale},
    {"<bg=", Tag::BackgroundColor},
    {"<bd=", Tag::BorderColor},
    {"<bw=", Tag::BorderWidth},
    {"<sd=", Tag::ShadowDistance},
    {"<in=", Tag::ImageNormalID},
    {"<io=", Tag::ImageOverID},
    {"<ic=", Tag::ImageClickID},
    {"<ib=", Tag::ImageBadgeID},
    {"<sn=", Tag::ImageNormalScaling},
    {"<so=", Tag::ImageOverScaling},
    {"<sc=", Tag::ImageClickScaling},
    {"<dn=", Tag::ImageNormalDarkening},
    {"<do=", Tag::ImageOverDarkening},
    {"<dc=", Tag::ImageClickDarkening},
    {"<xn=", Tag::ImageNormalDeltaX},
    {"<yn=", Tag::ImageNormalDeltaY},
    {"<xo=", Tag::ImageOverDeltaX},
    {"<yo=", Tag::ImageOverDeltaY},
    {"<xc=", Tag::ImageClickDeltaX},
    {"<yc=", Tag::ImageClickDeltaY},
    {"<an=", Tag::ImageNormalAngle},
    {"<ao=", Tag::ImageOverAngle},
    {"<ac=", Tag::ImageClickAngle},
};

constexpr size_t kTagNameLength = 4;
// "<xx=" + one character + ">".
constexpr size_t kOneCharacterTagLength = 6;
// "<xx=" + eight digits + ">".
constexpr size_t kColorTagLength = 13;
constexpr size_t kColorDigits = 8;
constexpr size_t kMaxResourceIDDigits = 6;

// Returns the tag whose four-character name starts the text. Fewer than four remaining characters,
// or no matching name, give None, which ends the parse.
Tag FindTag(const char* text, size_t remaining)
{
    if (remaining < kTagNameLength)
        return Tag::None;
    for (const TagName& name : kTags) {
        if (memcmp(text, name.text, kTagNameLength) == 0)
            return name.tag;
    }
    return Tag::None;
}

// The value of a one-digit tag: the character less "0", a character below "0" counting as 0.
int32_t DigitValue(char character)
{
    return character < '0' ? 0 : character - '0';
}

} // namespace

DialogDefinition::DialogDefinition() = default;

DialogDefinition::~DialogDefinition()
{
    Release();
}

// Frees the record array and zeroes ownsArray and the count, so HasControls and GetControlCount
// report an empty definition. The id and offsets stay for the caller to overwrite.
void DialogDefinition::Release()
{
    controls.reset();
    ownsArray = 0;
    controlCount = 0;
}

// The id and offsets are stored before the resource is read, so GetDialogID reports this id even
// after a failed build.
bool DialogDefinition::InitializeFromResourceFile(MResourceFile* file, uint32_t id, double x, double y)
{
    LOG_FUNCTION();
    Release();
    dialogID = id;
    xOffset = x;
    yOffset = y;
    DialogResource resource;
    if (!resource.InitializeFromResourceFile(file, id)) {
        LOG_VALUE("The dialog with resource ID %d could not be initialized.", id);
        return LOG_FAILURE(false);
    }
    if (!InitializeFromDialogResource(resource, x, y))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool DialogDefinition::InitializeFromDialogResource(const DialogResource& resource, double x, double y)
{
    LOG_FUNCTION();
    Release();
    dialogID = resource.GetDialogID();
    xOffset = x;
    yOffset = y;
    // Fails without the sprite manager singleton, before any array is allocated.
    if (SpriteManager::spriteManager == nullptr) {
        LOG_MESSAGE("The sprite manager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (!resource.IsInitialized()) {
        LOG_VALUE("The dialog with resource ID %d could not be initialized.", dialogID);
        return LOG_FAILURE(false);
    }
    const int16_t count = resource.GetControlCount();
    // Allocates two spare records past the built count. The nothrow form gives null instead of
    // throwing, and the next check turns that into failure.
    controls.reset(new (std::nothrow) DialogControl[static_cast<size_t>(count) + 2]);
    if (controls == nullptr) {
        LOG_VALUE("Could not allocate space for %d dialog controls.", count + 2);
        return LOG_FAILURE(false);
    }
    ownsArray = 1;
    controlCount = count;
    firstEditControl = kNoEditControl;
    // One counter is threaded through every build, so radio group numbers carry on from each
    // control to the next.
    uint16_t radioGroup = 0;
    for (int16_t index = 0; index < count; ++index)
        BuildControl(resource.GetDialogControlProperties(index), &radioGroup, index);
    LOG_RETURN(true);
}

bool DialogDefinition::Initialize(int16_t id, double x, double y)
{
    LOG_FUNCTION();
    Release();
    dialogID = static_cast<uint16_t>(id);
    xOffset = x;
    yOffset = y;
    // No platform dialog resources exist, so this stores the id and offsets, logs, and returns
    // false.
    LOG_VALUE("The dialog with resource ID %d could not be initialized.", dialogID);
    return LOG_FAILURE(false);
}

void DialogDefinition::BuildControl(const DialogControlResource* record, uint16_t* radioGroup, int32_t index)
{
    // The record is reset to its defaults first, so nothing from an earlier build survives. A null
    // record still takes a group number and advances the counter, as a non-radio control does.
    DialogControl& control = controls[index];
    control = DialogControl();
    if (record == nullptr) {
        control.kind = kNoControl;
        control.radioGroup = *radioGroup;
        ++*radioGroup;
        return;
    }

    // Bit 7 of the low byte is the old dialog editor's disable flag and carries nothing else.
    uint16_t kind = static_cast<uint16_t>(record->kind & 0xFFFF);
    // 0x0085 becomes 0x0005. Any kind left outside the six cases below becomes kNoControl, and the
    // control stays invalid, inactive and hidden.
    if ((kind & 0x80) != 0)
        kind = static_cast<uint16_t>(kind - 0x80);
    switch (kind) {
    case kUserAreaControl:
    case kButtonControl:
    case kCheckBoxControl:
    case kRadioButtonControl:
    case kStaticTextControl:
    case kEditTextControl:
        break;
    default:
        kind = kNoControl;
        break;
    }
    control.kind = kind;
    const bool built = kind != kNoControl;
    control.valid = built ? 1 : 0;
    control.active = built ? 1 : 0;
    control.visible = built ? 1 : 0;
    control.state = kControlOff;

    // The display area is the dialog space with the offsets on both sides.
    const double displayAreaHeight = kDialogHeight + 2.0 * yOffset;
    const int16_t fileLeft = LowShort(record->left);
    const int16_t fileRight = LowShort(record->right);
    const int16_t fileTop = LowShort(record->top);
    const int16_t fileBottom = LowShort(record->bottom);
    // The offsets centre the 800 x 600 space, so a file left of 100 with xOffset 112 becomes 212.
    control.bounds.left = ToShort(fileLeft + xOffset);
    control.bounds.right = ToShort(fileRight + xOffset);
    control.bounds.top = ToShort(fileTop + yOffset);
    control.bounds.bottom = ToShort(fileBottom + yOffset);
    control.drawBounds.left = control.bounds.left;
    control.drawBounds.right = control.bounds.right;
    // Flips y so it grows upward: 600 + yOffset − fileTop. File top 100 and bottom 130 with
    // yOffset 84 give 584 and 554.
    control.drawBounds.top = ToShort(displayAreaHeight - fileTop - yOffset);
    control.drawBounds.bottom = ToShort(displayAreaHeight - fileBottom - yOffset);
    // The rectangle runs left, bottom, right, top in the flipped space, so the height is top −
    // bottom: 584 − 554 = 30.
    control.rectangle = {static_cast<double>(control.drawBounds.left), static_cast<double>(control.drawBounds.bottom),
        static_cast<double>(control.drawBounds.right), static_cast<double>(control.drawBounds.top)};
    control.width = control.rectangle.right - control.rectangle.left;
    control.height = control.rectangle.top - control.rectangle.bottom;

    const double left = control.drawBounds.left;
    const double right = control.drawBounds.right;
    const double centreX = (left + right) / 2.0;
    const double centreY = (static_cast<double>(control.drawBounds.top) + control.drawBounds.bottom) / 2.0;

    // Per-kind defaults for anchor, justification, shadow, colour and font. Property tags read
    // below can override any of them.
    control.fontType = kMediumFont;
    control.textAngle = 0.0;
    control.textScale = 1.0;
    switch (kind) {
    case kUserAreaControl:
        control.textX = left;
        control.textY = centreY;
        control.justification = kJustifyLeft;
        control.shadowDistance = 1.0;
        control.textColor = defaultStaticTextColor;
        control.fontType = kMediumFont;
        break;
    case kButtonControl:
        control.textX = centreX;
        control.textY = centreY;
        control.justification = kJustifyCenter;
        control.shadowDistance = 2.0;
        control.textColor = defaultButtonTextColor;
        control.fontType = kLargeFont;
        break;
    case kCheckBoxControl:
        control.textX = left;
        control.textY = centreY;
        control.justification = kJustifyLeft;
        control.shadowDistance = 2.0;
        control.textColor = defaultCheckboxTextColor;
        control.fontType = kLargeFont;
        break;
    case kRadioButtonControl:
        control.textX = centreX;
        control.textY = centreY;
        control.justification = kJustifyCenter;
        control.shadowDistance = 2.0;
        control.textColor = defaultRadioButtonTextColor;
        control.fontType = kLargeFont;
        break;
    case kStaticTextControl:
        control.textX = left;
        control.textY = centreY;
        control.justification = kJustifyLeft;
        control.shadowDistance = 1.0;
        control.textColor = defaultStaticTextColor;
        control.fontType = kLargeFont;
        // Static text is drawn but never active.
        control.active = 0;
        break;
    case kEditTextControl:
        control.textX = centreX;
        control.textY = centreY;
        control.justification = kJustifyCenter;
        control.shadowDistance = 1.0;
        control.textColor = defaultEditTextColor;
        control.fontType = kLargeFont;
        // Records the index of the first edit text control only. Later ones leave it unchanged.
        if (firstEditControl == kNoEditControl)
            firstEditControl = static_cast<uint16_t>(index);
        break;
    default:
        break;
    }
    // Images start at the text anchor and are moved once AttachImages knows whether there is a
    // normal image.
    control.imageX = control.textX;
    control.imageY = control.textY;

    // Both texts were checked to be terminated within their fields when the resource was read.
    CopyText(control.text, record->text, DialogControl::kTextSize - 1);
    CopyText(control.properties, record->properties, DialogControl::kTextSize - 1);

    // Edit text is the only kind with a background by default. Any other kind gets one only
    // through a background colour tag.
    if (kind == kEditTextControl) {
        control.hasBackground = 1;
        control.backgroundColor = defaultEditTextBackgroundColor;
    } else {
        control.hasBackground = 0;
        control.backgroundColor = defaultBackgroundColor;
    }
    control.hasBorder = 0;
    control.borderColor = defaultBorderColor;
    control.borderWidth = 1;
    control.textHighlight = 0.2;

    // Tags are read from the control's copy. A text colour's TT pair becomes opacity: TT 25 leaves
    // alpha 74/99 from the parser, and this gives 25/99. Background and border colours keep (99 −
    // TT)/99.
    const uint32_t mask = ExtractProperties(control.properties, DialogControl::kTextSize, &control);
    if ((mask & kTextColorTagRead) != 0)
        control.textColor.alpha = 1.0 - control.textColor.alpha;
    // A colour tag also switches on the background or border it colours.
    if ((mask & kBackgroundColorTagRead) != 0)
        control.hasBackground = 1;
    if ((mask & kBorderColorTagRead) != 0)
        control.hasBorder = 1;

    // fontType is an index into the renderer's metric tables; "<tf=>" letters B, L, M, C, R, G
    // give 0 to 5. Metrics are read only for an index inside the tables.
    if (control.fontType < kTextRendererFontCount) {
        control.fontAscent = textRendererAscents[control.fontType];
        control.fontHeight = textRendererHeights[control.fontType];
    }

    // Runs after the tags so the image IDs are known. Left justification puts the image first:
    // left 200 with an image 40 wide gives imageX 220 and textX 244, a 4-unit gap.
    const double imageWidth = AttachImages(&control);
    switch (control.justification) {
    case kJustifyCenter:
        if (control.imageNormal != nullptr) {
            control.imageX = centreX;
            control.imageY = centreY;
        }
        control.textX = centreX;
        control.textY = centreY;
        break;
    case kJustifyRight:
        control.textX = right;
        control.textY = centreY;
        break;
    case kJustifyLeft:
        if (control.imageNormal != nullptr) {
            control.imageX = left + imageWidth / 2.0;
            control.imageY = centreY;
            control.textX = left + imageWidth + 4.0;
        } else {
            control.textX = left;
        }
        control.textY = centreY;
        break;
    default:
        break;
    }

    control.reserved[0] = 0;
    control.reserved[1] = 1;
    control.reserved[2] = 0;
    // A radio button takes the current number without advancing it. For button, radio, radio,
    // button the groups are 0, 1, 1, 1, then the counter is 2.
    control.radioGroup = *radioGroup;
    if (kind != kRadioButtonControl)
        ++*radioGroup;

    // The text doubles as a localization key. When the localizer finds it, the whole buffer is
    // replaced by the localized string; otherwise the text stays as stored.
    char localized[DialogControl::kTextSize];
    if (MStringLocalizer::stringLocalizer != nullptr
        && MStringLocalizer::stringLocalizer->CopyLocalizedString(control.text, localized, sizeof(localized)))
        memcpy(control.text, localized, sizeof(localized));
    // The edit cursor starts at the end of the final text.
    control.textLength = static_cast<int32_t>(strlen(control.text));
    control.cursor = control.textLength;
}

double DialogDefinition::AttachImages(DialogControl* control)
{
    // Without a sprite manager the image pointers keep their reset values and the width is 0.
    const SpriteManager* sprites = SpriteManager::spriteManager;
    if (sprites == nullptr)
        return 0.0;
    control->imageNormal = sprites->GetSpriteFromResourceID(control->imageNormalResourceID);
    control->imageOver = sprites->GetSpriteFromResourceID(control->imageOverResourceID);
    control->imageClick = sprites->GetSpriteFromResourceID(control->imageClickResourceID);
    control->imageBadge = sprites->GetSpriteFromResourceID(control->imageBadgeResourceID);
    if (control->imageNormal == nullptr)
        return 0.0;
    // A missing over or click image takes both the normal image and its ID, so later drawing of
    // those states has an image. This happens only when a normal image exists.
    if (control->imageOver == nullptr) {
        control->imageOverResourceID = control->imageNormalResourceID;
        control->imageOver = control->imageNormal;
    }
    if (control->imageClick == nullptr) {
        control->imageClickResourceID = control->imageNormalResourceID;
        control->imageClick = control->imageNormal;
    }
    // The width returned is the normal image's scaled frame width, which places left-justified
    // text after it.
    return control->imageNormal->scaledFrameWidth;
}

uint32_t DialogDefinition::ExtractProperties(const char* properties, size_t length, DialogControl* control)
{
    if (properties == nullptr || control == nullptr)
        return 0;
    // The text ends at the first NUL or at `length`. Positions past `end` are never read.
    const size_t end = strnlen(properties, length);
    if (end == 0 || properties[0] != '<')
        return 0;

    uint32_t mask = 0;
    size_t position = 0;
    // Each pass reads one tag and moves past it. An unknown tag ends the loop, and a cut-off or
    // bad value returns the mask gathered so far.
    while (position < end) {
        const char* tag = properties + position;
        const size_t remaining = end - position;
        const Tag kind = FindTag(tag, remaining);
        if (kind == Tag::None)
            break;
        const char* value = tag + kTagNameLength;
        const size_t valueLength = remaining - kTagNameLength;

        // Tags whose value is a single character or eight colour digits have a fixed length.
        switch (kind) {
        case Tag::FontType:
        case Tag::Justification:
        case Tag::TextHighlight:
        case Tag::BorderWidth:
        case Tag::ShadowDistance: {
            // These tags take exactly one character after "=", as in "<tf=M>".
            if (valueLength < 1)
                return mask;
            const char letter = value[0];
            if (kind == Tag::FontType) {
                static constexpr char kLetters[] = "BLMCRG";
                const char* found = letter != 0 ? strchr(kLetters, letter) : nullptr;
                if (found == nullptr)
                    return mask;
                // The tag's letter is stored as its index in the letter list. A letter not in the
                // list, or a NUL, stops the parse with this field unchanged.
                control->fontType = static_cast<uint32_t>(found - kLetters);
            } else if (kind == Tag::Justification) {
                static constexpr char kLetters[] = "LCR";
                const char* found = letter != 0 ? strchr(kLetters, letter) : nullptr;
                if (found == nullptr)
                    return mask;
                control->justification = static_cast<uint32_t>(found - kLetters);
            } else if (kind == Tag::TextHighlight) {
                // A digit gives tenths: "<th=5>" gives 0.5, and a character below "0" gives 0.
                control->textHighlight = DigitValue(letter) * 0.1;
            } else if (kind == Tag::BorderWidth) {
                control->borderWidth = DigitValue(letter);
            } else {
                control->shadowDistance = DigitValue(letter);
            }
            // Steps the fixed six characters, taking the character after the value to be ">".
            position += kOneCharacterTagLength;
            continue;
        }
        case Tag::TextColor:
        case Tag::BackgroundColor:
        case Tag::BorderColor: {
            // A colour cut short by the end of the text is not read.
            if (valueLength < kColorDigits)
                return mask;
            if (kind == Tag::TextColor) {
                ExtractColorProperty(value, &control->textColor);
                control->hasTextColor = 1;
                mask |= kTextColorTagRead;
            } else if (kind == Tag::BackgroundColor) {
                ExtractColorProperty(value, &control->backgroundColor);
                mask |= kBackgroundColorTagRead;
            } else {
                ExtractColorProperty(value, &control->borderColor);
                mask |= kBorderColorTagRead;
            }
            // Steps the fixed thirteen characters: name, eight digits and ">".
            position += kColorTagLength;
            continue;
        }
        case Tag::ImageNormalID:
        case Tag::ImageOverID:
        case Tag::ImageClickID:
        case Tag::ImageBadgeID: {
            uint32_t id = 0;
            size_t used = 0;
            // Up to six digits are read into the ID. Any further characters up to ">" are skipped,
            // and the ">" is consumed. "<in=12345>" gives 12345 and advances 4 + 6 = 10.
            while (used < valueLength && used < kMaxResourceIDDigits && value[used] != '>') {
                id = id * 10 + static_cast<uint32_t>(value[used] - '0');
                ++used;
            }
            while (used < valueLength && value[used] != '>')
                ++used;
            if (used < valueLength)
                ++used;
            if (kind == Tag::ImageNormalID)
                control->imageNormalResourceID = id;
            else if (kind == Tag::ImageOverID)
                control->imageOverResourceID = id;
            else if (kind == Tag::ImageClickID)
                control->imageClickResourceID = id;
            else
                control->imageBadgeResourceID = id;
            position += kTagNameLength + used;
            continue;
        }
        default:
            break;
        }

        // Every remaining tag is a signed number read by ExtractSignedShortProperty. "<ta=-90>"
        // gives −90 degrees, or −1.5708 radians, and advances 4 + 4 = 8.
        int16_t used = 0;
        const double number = ExtractSignedShortProperty(value, valueLength, &used);
        switch (kind) {
        case Tag::TextAngle:
            control->textAngle = number * kDegreesToRadians;
            break;
        case Tag::TextScale:
            // Percentages: "<ts=150>" gives a scale of 1.5.
            control->textScale = number * 0.01;
            break;
        case Tag::ImageNormalScaling:
            control->imageNormalScaling = number * 0.01;
            break;
        case Tag::ImageOverScaling:
            control->imageOverScaling = number * 0.01;
            break;
        case Tag::ImageClickScaling:
            control->imageClickScaling = number * 0.01;
            break;
        case Tag::ImageNormalDarkening:
            // Darkening is in tenths: "<dn=3>" gives 0.3.
            control->imageNormalDarkening = number * 0.1;
            break;
        case Tag::ImageOverDarkening:
            control->imageOverDarkening = number * 0.1;
            break;
        case Tag::ImageClickDarkening:
            control->imageClickDarkening = number * 0.1;
            break;
        case Tag::ImageNormalDeltaX:
            control->imageNormalDeltaX = number;
            break;
        case Tag::ImageNormalDeltaY:
            control->imageNormalDeltaY = number;
            break;
        case Tag::ImageOverDeltaX:
            control->imageOverDeltaX = number;
            break;
        case Tag::ImageOverDeltaY:
            control->imageOverDeltaY = number;
            break;
        case Tag::ImageClickDeltaX:
            control->imageClickDeltaX = number;
            break;
        case Tag::ImageClickDeltaY:
            control->imageClickDeltaY = number;
            break;
        case Tag::ImageNormalAngle:
            control->imageNormalAngle = number * kDegreesToRadians;
            break;
        case Tag::ImageOverAngle:
            control->imageOverAngle = number * kDegreesToRadians;
            break;
        case Tag::ImageClickAngle:
            control->imageClickAngle = number * kDegreesToRadians;
            break;
        default:
            break;
        }
        // Advances by the sign, digits and ">" that the number reader consumed.
        position += kTagNameLength + static_cast<size_t>(used);
    }
    return mask;
}

// Each pair of decimal digits is a value from 0 to 99, divided by 99. "99000050" gives red 1,
// green 0, blue 0 and alpha (99 − 50)/99 ≈ 0.495.
void DialogDefinition::ExtractColorProperty(const char* digits, OpenGLColor* color)
{
    if (digits == nullptr || color == nullptr)
        return;
    double values[4];
    for (int32_t pair = 0; pair < 4; ++pair) {
        int32_t value = 10 * (digits[2 * pair] - '0') + (digits[2 * pair + 1] - '0');
        // Characters outside "0" to "9" can push a pair past either end, so it is clamped to 0 to
        // 99.
        if (value < 0)
            value = 0;
        if (value > 99)
            value = 99;
        values[pair] = value;
    }
    color->red = values[0] / 99.0;
    color->green = values[1] / 99.0;
    color->blue = values[2] / 99.0;
    color->alpha = (99.0 - values[3]) / 99.0;
}

// "+12>x" gives 12 with four characters consumed. An empty or null text gives 0 with none
// consumed.
int16_t DialogDefinition::ExtractSignedShortProperty(const char* text, size_t length, int16_t* consumed)
{
    size_t used = 0;
    bool negative = false;
    if (text != nullptr && used < length && (text[used] == '+' || text[used] == '-')) {
        negative = text[used] == '-';
        ++used;
    }
    // Accumulated in 16 bits as the tags have always been read: a long number wraps.
    uint16_t value = 0;
    // Reading stops at the first non-digit or after `length` characters. "70000" wraps to 70000 −
    // 65536 = 4464.
    while (text != nullptr && used < length && text[used] >= '0' && text[used] <= '9') {
        value = static_cast<uint16_t>(value * 10 + static_cast<uint16_t>(text[used] - '0'));
        ++used;
    }
    if (text != nullptr && used < length && text[used] == '>')
        ++used;
    if (consumed != nullptr)
        *consumed = static_cast<int16_t>(used);
    // Negates in 16 bits and then reads the result as signed: "-5" gives 65531, then −5, and
    // "40000" gives −25536.
    const uint16_t result = negative ? static_cast<uint16_t>(0 - value) : value;
    return static_cast<int16_t>(result);
}
