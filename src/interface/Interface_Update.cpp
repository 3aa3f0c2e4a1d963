// The per-frame dialog update: event intake, press and release, keys, text editing, list navigation, hover.
#include "interface/Interface.h"

#include "audio/AudioManager.h"
#include "audio/Music.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "interface/DialogListItem.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// Converted key characters the dialog handles.
constexpr uint32_t kHomeKey = 2;
constexpr uint32_t kEndKey = 4;
constexpr uint32_t kBackspaceKey = 7;
constexpr uint32_t kTabKey = 8;
constexpr uint32_t kLineFeedKey = 9;
constexpr uint32_t kPageUpKey = 11;
constexpr uint32_t kPageDownKey = 13;
constexpr uint32_t kReturnKey = 14;
constexpr uint32_t kEscapeKey = 20;
constexpr uint32_t kLeftArrowKey = 22;
constexpr uint32_t kRightArrowKey = 23;
constexpr uint32_t kUpArrowKey = 24;
constexpr uint32_t kDownArrowKey = 25;
constexpr uint32_t kDeleteKey = 26;
constexpr uint32_t kFirstPrintable = 32;
constexpr uint32_t kLastPrintable = 127;

// Modifier bits of an event.
constexpr uint32_t kCommandModifier = 2;
constexpr uint32_t kShiftModifier = 4;
constexpr uint32_t kRightShiftModifier = 64;

// Width of the scroll strip and of its arrow ends, and the thumb's travel margin, in dialog units.
constexpr int32_t kScrollStripWidth = 16;
constexpr int32_t kScrollThumbMargin = 24;

void DefaultInterfaceSound(uint32_t category);
// Starts at the default player; SetInterfaceSoundFunction replaces it.
InterfaceSoundFunction soundFunction = &DefaultInterfaceSound;

void DefaultInterfaceSound(uint32_t category)
{
    // Plays nothing when no audio manager exists.
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->PlaySound(category, nullptr);
}

// Saturates rather than wraps: 40000 becomes 32767 and -40000 becomes -32768.
int16_t ToShort(int32_t value)
{
    if (value < -32768)
        return -32768;
    if (value > 32767)
        return 32767;
    return static_cast<int16_t>(value);
}

bool IsShift(uint32_t modifier)
{
    // Compares for equality, so shift held together with any other modifier bit does not count as
    // shift.
    return modifier == kShiftModifier || modifier == kRightShiftModifier;
}

DialogControl* EditFocus()
{
    // An unsigned focus of kNoDialogControl is never below numberControls, so no focus gives null.
    if (textFocus >= numberControls)
        return nullptr;
    DialogControl& control = controls[textFocus];
    // An inactive edit field takes no keys, but an inactive list still does (see ListFocus).
    return control.kind == kEditTextControl && control.active != 0 ? &control : nullptr;
}

DialogListItem* ListFocus()
{
    if (textFocus >= numberControls)
        return nullptr;
    DialogControl& control = controls[textFocus];
    return control.kind == kListControl ? control.list : nullptr;
}

bool IsActiveControl(uint16_t item)
{
    // Guards the default buttons: the index must be inside the table and the control active.
    return item < numberControls && controls[item].active != 0;
}

// Keeps the caret and the selection within the text, whatever a screen left in them.
void ClampEditState(DialogControl& control)
{
    // A length outside the buffer is rebuilt from the text, then the caret is clamped into
    // 0..textLength. The selection is left alone, since DeleteSelection and InsertCharacter clamp
    // it themselves.
    if (control.textLength < 0 || control.textLength >= static_cast<int32_t>(DialogControl::kTextSize))
        control.textLength = static_cast<int32_t>(strnlen(control.text, DialogControl::kTextSize - 1));
    if (control.cursor < 0)
        control.cursor = 0;
    if (control.cursor > control.textLength)
        control.cursor = control.textLength;
}

void DeleteSelection(DialogControl& control)
{
    control.selectionActive = 0;
    // The selection is clamped into the text first. For "hello" with the selection 1..3, three
    // bytes ("lo" and the terminator) move to index 1, giving "hlo" with length 3 and the caret at
    // 1.
    int32_t start = control.selectionStart < 0 ? 0 : control.selectionStart;
    int32_t end = control.selectionEnd > control.textLength ? control.textLength : control.selectionEnd;
    if (end < start)
        end = start;
    if (start > control.textLength)
        start = control.textLength;
    memmove(control.text + start, control.text + end, static_cast<size_t>(control.textLength - end + 1));
    control.textLength -= end - start;
    control.cursor = start;
}

void DeleteCharacterAt(DialogControl& control, int32_t position)
{
    // Requires position < textLength; the byte count covers every character after position plus
    // the terminator.
    memmove(control.text + position, control.text + position + 1, static_cast<size_t>(control.textLength - position));
    --control.textLength;
}

void InsertCharacter(DialogControl& control, char character)
{
    // The length limit is checked before any selection is replaced, so a full field ignores typing
    // even over a selection.
    if (control.textLength >= DialogControl::kMaxTypedLength)
        return;
    if (control.selectionActive != 0 && control.selectionStart != control.selectionEnd) {
        int32_t start = control.selectionStart < 0 ? 0 : control.selectionStart;
        int32_t end = control.selectionEnd > control.textLength ? control.textLength : control.selectionEnd;
        if (start > control.textLength)
            start = control.textLength;
        if (end < start)
            end = start;
        // The first selected character is overwritten and the tail pulled in behind it: "hello"
        // with the selection 1..4 and 'x' typed becomes "hxo", length 5 − (3 − 1) = 3, caret 2.
        if (end > start) {
            control.text[start] = character;
            memmove(control.text + start + 1, control.text + end, static_cast<size_t>(control.textLength - end + 1));
            control.textLength -= end - start - 1;
        } else {
            memmove(control.text + start + 1, control.text + start, static_cast<size_t>(control.textLength - start + 1));
            control.text[start] = character;
            ++control.textLength;
        }
        control.cursor = start + 1;
    } else {
        // Without a selection the tail from the caret, terminator included, moves one byte right
        // before the character goes in.
        memmove(control.text + control.cursor + 1, control.text + control.cursor,
            static_cast<size_t>(control.textLength - control.cursor + 1));
        control.text[control.cursor] = character;
        ++control.textLength;
        ++control.cursor;
    }
    PlayInterfaceSound(kTypeSound);
    // Cleared in every case, including a selection flag that was set over an empty range.
    control.selectionActive = 0;
}

void ShiftLeft(DialogControl& control)
{
    // With a selection, the caret steps left and becomes the selection's start, while the end
    // stays. Without one, the character left of the caret becomes a one-character selection.
    if (control.selectionActive != 0) {
        if (control.cursor > 0) {
            --control.cursor;
            control.selectionStart = control.cursor;
        }
    } else if (control.cursor > 0) {
        control.selectionActive = 1;
        control.selectionStart = control.cursor - 1;
        control.selectionEnd = control.cursor;
        --control.cursor;
    } else {
        control.selectionActive = 0;
    }
}

void ShiftRight(DialogControl& control)
{
    // The mirror of ShiftLeft: the caret steps right and becomes the selection's end, or the
    // character right of the caret is selected.
    if (control.selectionActive != 0) {
        if (control.cursor < control.textLength) {
            ++control.cursor;
            control.selectionEnd = control.cursor;
        }
    } else if (control.cursor < control.textLength) {
        control.selectionActive = 1;
        control.selectionStart = control.cursor;
        control.selectionEnd = control.cursor + 1;
        ++control.cursor;
    } else {
        control.selectionActive = 0;
    }
}

void ScrollToSelection(DialogListItem& list)
{
    // Scrolls only as far as needed to show the selection as the top or bottom visible row.
    if (list.selection < list.firstVisible)
        list.firstVisible = list.selection;
    else if (list.selection > list.firstVisible + list.numberVisible - 1)
        list.firstVisible = list.selection - list.numberVisible + 1;
}

void MoveListSelection(DialogListItem& list, int32_t steps, bool down)
{
    // Moves one row per step, clamped to 0..numberItems − 1 and scrolled after each step;
    // numberItems − 1 steps are enough to reach either end from anywhere.
    for (int32_t step = 0; step < steps; ++step) {
        if (down) {
            if (list.selection < list.numberItems - 1)
                ++list.selection;
        } else if (list.selection > 0) {
            --list.selection;
        }
        ScrollToSelection(list);
    }
}

void HandleTab()
{
    // The search starts after the current focus (or at index 0 when the focus is outside the
    // table) and wraps through the table in order; with no controls, the focus is left unchanged.
    int32_t candidate = textFocus < numberControls ? textFocus : -1;
    for (int32_t step = 0; step < numberControls; ++step) {
        ++candidate;
        if (candidate >= numberControls)
            candidate = 0;
        const uint16_t kind = controls[candidate].kind;
        if (kind == kEditTextControl || kind == kListControl)
            break;
    }
    if (candidate >= 0)
        textFocus = static_cast<uint16_t>(candidate);
}

void HandleKey(const MEventStructure& key, int16_t* keyResult)
{
    const uint32_t character = key.keyCharacter;
    DialogControl* edit = EditFocus();
    DialogListItem* list = ListFocus();
    if (edit != nullptr)
        ClampEditState(*edit);
    switch (character) {
    case kLineFeedKey:
    case kReturnKey:
        // Return and line feed give the default okay button as the frame's key result, and Escape
        // the cancel button, but only when that control exists and is active.
        if (defaultOkayButton != kNoDialogControl && IsActiveControl(defaultOkayButton))
            *keyResult = static_cast<int16_t>(defaultOkayButton);
        return;
    case kEscapeKey:
        if (defaultCancelButton != kNoDialogControl && IsActiveControl(defaultCancelButton))
            *keyResult = static_cast<int16_t>(defaultCancelButton);
        return;
    case kTabKey:
        // Special key handling turns off Tab and the two delete keys; arrows, Home, End and typing
        // still work.
        if (!specialKeyEventHandling)
            HandleTab();
        return;
    case kBackspaceKey:
        if (specialKeyEventHandling || edit == nullptr || edit->textLength <= 0)
            return;
        // Backspace removes the selection if there is one, otherwise the character before the
        // caret, which moves back first.
        if (edit->selectionActive != 0)
            DeleteSelection(*edit);
        else if (edit->cursor > 0) {
            --edit->cursor;
            DeleteCharacterAt(*edit, edit->cursor);
        }
        return;
    case kDeleteKey:
        if (specialKeyEventHandling || edit == nullptr || edit->textLength <= 0)
            return;
        if (edit->selectionActive != 0)
            DeleteSelection(*edit);
        else if (edit->cursor < edit->textLength)
            DeleteCharacterAt(*edit, edit->cursor);
        return;
    case kLeftArrowKey:
        if (edit == nullptr)
            return;
        if (IsShift(key.modifier)) {
            ShiftLeft(*edit);
        } else {
            if (edit->cursor > 0)
                --edit->cursor;
            edit->selectionActive = 0;
        }
        return;
    case kRightArrowKey:
        if (edit == nullptr)
            return;
        if (IsShift(key.modifier)) {
            ShiftRight(*edit);
        } else {
            if (edit->cursor < edit->textLength)
                ++edit->cursor;
            edit->selectionActive = 0;
        }
        return;
    case kUpArrowKey:
    case kDownArrowKey:
        if (list != nullptr)
            MoveListSelection(*list, 1, character == kDownArrowKey);
        return;
    case kPageUpKey:
    case kPageDownKey:
        // A page is one row less than the view; with one visible row or none, nothing moves.
        if (list != nullptr)
            MoveListSelection(*list, list->numberVisible - 1, character == kPageDownKey);
        return;
    case kHomeKey:
    case kEndKey:
        if (list != nullptr) {
            MoveListSelection(*list, list->numberItems - 1, character == kEndKey);
        } else if (edit != nullptr) {
            // In an edit field, Home and End move the caret to either end and drop the selection.
            edit->cursor = character == kHomeKey ? 0 : edit->textLength;
            edit->selectionActive = 0;
        }
        return;
    default:
        break;
    }
    if (character >= kFirstPrintable && character <= kLastPrintable && edit != nullptr) {
        // Command-A selects the whole text; any other printable character, with or without
        // command, is typed.
        if ((key.modifier & kCommandModifier) != 0 && (character == 'a' || character == 'A')) {
            edit->selectionActive = 1;
            edit->selectionStart = 0;
            edit->selectionEnd = edit->textLength;
            edit->cursor = edit->textLength;
        } else {
            InsertCharacter(*edit, static_cast<char>(character));
        }
    }
}

void LogMouseEvent(uint32_t type)
{
    switch (type) {
    case MEventStructure::kMouseDown:
        LOG_MESSAGE("Got a mouse down event.");
        break;
    case MEventStructure::kMouseUp:
        LOG_MESSAGE("Got a mouse up event.");
        break;
    case MEventStructure::kMouseDrag:
        LOG_MESSAGE("Got a mouse drag event.");
        break;
    case MEventStructure::kMouseMove:
        LOG_MESSAGE("Got a mouse move event.");
        break;
    case MEventStructure::kMouseWheel:
        LOG_MESSAGE("Got a mouse wheel event.");
        break;
    default:
        break;
    }
}

// The caret boundary nearest to the pointer, the text taken as centred on the control.
int32_t CaretFromPointer(const DialogControl& control)
{
    // The text is taken as centred between the left and right bounds. A pointer left of it gives
    // boundary 0, and one right of it gives the end.
    const double width = DialogTextWidth(control.text, control.textLength, control.fontType);
    const double start = (control.bounds.left + control.bounds.right) / 2.0 - width / 2.0;
    if (mouseX < start)
        return 0;
    if (mouseX > start + width)
        return control.textLength;
    int32_t best = 0;
    double bestDistance = -1.0;
    for (int32_t boundary = 0; boundary <= control.textLength; ++boundary) {
        const double x = start + DialogTextWidth(control.text, boundary, control.fontType);
        const double distance = x > mouseX ? x - mouseX : mouseX - x;
        // Uses <=, so a tie between two boundaries goes to the later one.
        if (bestDistance < 0.0 || distance <= bestDistance) {
            best = boundary;
            bestDistance = distance;
        }
    }
    return best;
}

void AdjustSelection(DialogControl& control)
{
    // A caret outside the selection stretches the nearer end to it. A caret strictly inside moves
    // whichever end is closer: with the selection 2..8 and the caret at 4, the start becomes 4; at
    // equal distance the end moves.
    const int32_t caret = control.cursor;
    if (caret < control.selectionStart) {
        control.selectionStart = caret;
    } else if (caret > control.selectionEnd) {
        control.selectionEnd = caret;
    } else if (caret > control.selectionStart && caret < control.selectionEnd) {
        if (caret - control.selectionStart < control.selectionEnd - caret)
            control.selectionStart = caret;
        else
            control.selectionEnd = caret;
    }
}

void HandleEditMouse(DialogControl& control)
{
    ClampEditState(control);
    const double width = DialogTextWidth(control.text, control.textLength, control.fontType);
    const double start = (control.bounds.left + control.bounds.right) / 2.0 - width / 2.0;
    const bool insideText = mouseX >= start && mouseX <= start + width;
    const int32_t previousCursor = control.cursor;
    // The caret follows the pointer on every frame of the press, including the frame in which the
    // button came up.
    control.cursor = CaretFromPointer(control);
    if (!mouseButtonDown)
        return;
    if (control.selectionActive != 0) {
        if (mouseDragging) {
            AdjustSelection(control);
        } else if (shiftMouseDown) {
            if (control.cursor < control.selectionStart)
                control.selectionStart = control.cursor;
            else
                control.selectionEnd = control.cursor;
        } else {
            // A plain click while a selection exists just drops the selection, leaving the caret
            // where the click put it.
            control.selectionActive = 0;
        }
    } else if (mouseDragging) {
        control.selectionActive = 1;
        AdjustSelection(control);
    } else if (insideText && shiftMouseDown) {
        control.selectionActive = 1;
        // A shift-click inside the text selects from the old caret to the new one, in either
        // order, and marks dragging so that later frames extend it through AdjustSelection.
        control.selectionStart = previousCursor < control.cursor ? previousCursor : control.cursor;
        control.selectionEnd = previousCursor < control.cursor ? control.cursor : previousCursor;
        mouseDragging = true;
    } else {
        // A plain click starts an empty selection at the caret, which a later drag widens.
        control.selectionActive = 1;
        control.selectionStart = control.cursor;
        control.selectionEnd = control.cursor;
    }
}

void HandleListMouse(DialogControl& control)
{
    DialogListItem* list = control.list;
    if (list == nullptr)
        return;
    // Offsets are taken from the bounds' top-left corner, with y growing downward in screen
    // coordinates.
    const int32_t dy = mouseY - control.bounds.top;
    const int32_t dx = mouseX - control.bounds.left;
    // The scroll strip reacts only when there are more items than rows. The top kScrollStripWidth
    // units scroll up one row, the bottom ones scroll down one, and the part between is passed to
    // ScrollToFraction with the thumb margins taken off.
    if (dx > control.width - kScrollStripWidth && list->numberItems > list->numberVisible) {
        if (dy <= kScrollStripWidth) {
            if (list->firstVisible > 0)
                --list->firstVisible;
        } else if (dy >= control.height - kScrollStripWidth) {
            if (list->firstVisible < list->numberItems - list->numberVisible)
                ++list->firstVisible;
        } else {
            list->ScrollToFraction((dy - kScrollThumbMargin) / (control.height - 2 * kScrollThumbMargin));
        }
        return;
    }
    if (!(control.fontHeight > 0.0))
        return;
    // Rows are fontHeight tall from the top: with a fontHeight of 20, dy 45 gives row 2, which
    // selects item 5 when firstVisible is 3. A row past the view or the items changes nothing.
    const int16_t row = static_cast<int16_t>(static_cast<int32_t>(dy / control.fontHeight));
    const int32_t selected = list->firstVisible + row;
    if (row < list->numberVisible && selected >= 0 && selected < list->numberItems)
        list->selection = selected;
}

bool IsClickableKind(uint16_t kind)
{
    switch (kind) {
    case kUserAreaControl:
    case kButtonControl:
    case kCheckBoxControl:
    case kRadioButtonControl:
    case kStaticTextControl:
    case kEditTextControl:
    case kListControl:
        return true;
    default:
        return false;
    }
}

// The press: the clickable control under the pointer where the button went down, if any.
void PressAt(int16_t x, int16_t y)
{
    dialogItemClicked = -1;
    // Every control is tested, so where active clickable controls overlap, the last one in table
    // order wins.
    for (int16_t index = 0; index < numberControls; ++index) {
        const DialogControl& control = controls[index];
        if (control.active != 0 && IsClickableKind(control.kind) && PointInsideRectangle(x, y, &control.bounds))
            dialogItemClicked = index;
    }
    // Set even when nothing was hit, so the rest of that press is never taken as a new press.
    dialogButtonClicked = true;
}

// The release at (x, y) of the press made earlier: what it activates.
int16_t DecideClick(int16_t keyResult, int16_t x, int16_t y)
{
    // A press that hit nothing yields the key result and plays no sound.
    if (dialogItemClicked < 0 || dialogItemClicked >= numberControls)
        return keyResult;
    PlayInterfaceSound(kClickSound);
    DialogControl& clicked = controls[dialogItemClicked];
    // The click sound plays for any press on a control, but a release outside it or on a control
    // made inactive gives -1, discarding the key result.
    if (!PointInsideRectangle(x, y, &clicked.bounds) || clicked.active == 0)
        return -1;
    switch (clicked.kind) {
    case kButtonControl:
        // A click sets a button on; nothing in this update sets it off again.
        clicked.state = kControlOn;
        break;
    case kCheckBoxControl:
        if (clicked.state == kControlOff)
            clicked.state = kControlOn;
        else if (clicked.state == kControlOn)
            clicked.state = kControlOff;
        break;
    case kRadioButtonControl:
        // Every radio button in the group, this one included, is turned off before this one is
        // turned on. Clicking a button that is already on changes nothing but still reports it.
        if (clicked.state == kControlOff) {
            for (int16_t index = 0; index < numberControls; ++index) {
                if (controls[index].kind == kRadioButtonControl && controls[index].radioGroup == clicked.radioGroup)
                    controls[index].state = kControlOff;
            }
            clicked.state = kControlOn;
        }
        break;
    case kEditTextControl:
    case kListControl:
        // Clicking an edit field or a list gives it the keyboard focus.
        textFocus = static_cast<uint16_t>(dialogItemClicked);
        break;
    default:
        break;
    }
    return static_cast<int16_t>(dialogItemClicked);
}

} // namespace

void SetInterfaceSoundFunction(InterfaceSoundFunction function)
{
    // A null function puts back the default player.
    soundFunction = function != nullptr ? function : &DefaultInterfaceSound;
}

void PlayInterfaceSound(uint32_t category)
{
    soundFunction(category);
}

double DialogTextWidth(const char* text, int32_t count, uint32_t font)
{
    const TextRenderer* renderer = TextRenderer::textRenderer;
    // Zero when there is no renderer or the count is not positive; unlike the drawing code, this
    // does not check that the renderer is initialized.
    if (renderer == nullptr || count <= 0)
        return 0.0;
    return renderer->GetStringWidth(text, static_cast<TextRendererFontType>(font), count);
}

int16_t UpdateDialogControls(int16_t* itemOver, MEventStructure* event)
{
    // Blending stays on for the whole update, drawing included, and is turned off before
    // returning.
    glEnable(GL_BLEND);
    int16_t over = -1;
    int16_t keyResult = -1;
    if (itemOver != nullptr)
        *itemOver = -1;

    // A fast click can bring its press and its release in the same frame: both are taken where they happened.
    bool releaseTaken = false;
    int16_t releaseX = 0;
    int16_t releaseY = 0;
    MEventQueue* queue = MEventQueue::eventQueue;
    while (queue != nullptr && queue->EventPending()) {
        const MEventStructure taken = queue->GetNextEvent();
        // Every event type numbered from kMouseDown to kMouseWheel moves the pointer to its
        // position.
        if (taken.type >= MEventStructure::kMouseDown && taken.type <= MEventStructure::kMouseWheel) {
            // Event positions arrive in screen coordinates: the input translator converts them once.
            mouseX = ToShort(taken.mouseX);
            mouseY = ToShort(taken.mouseY);
            LogMouseEvent(taken.type);
        }
        // Overwritten for each event taken, so the caller ends up with a copy of the last one.
        if (event != nullptr)
            *event = taken;
        switch (taken.type) {
        case MEventStructure::kMouseDown:
            mouseButtonDown = true;
            mouseDragging = false;
            shiftMouseDown = IsShift(taken.modifier);
            // A second press that arrives while one is still pending is ignored.
            if (!dialogButtonClicked)
                PressAt(mouseX, mouseY);
            break;
        case MEventStructure::kMouseUp:
            mouseButtonDown = false;
            mouseDragging = false;
            shiftMouseDown = false;
            // Only the first release of the pending press is kept, with its own position.
            if (dialogButtonClicked && !releaseTaken) {
                releaseTaken = true;
                releaseX = mouseX;
                releaseY = mouseY;
            }
            break;
        case MEventStructure::kMouseMove:
            // A move event means the button is up; this is what lets the fallback after the loop
            // decide a press whose release was never seen.
            mouseButtonDown = false;
            shiftMouseDown = false;
            break;
        case MEventStructure::kMouseDrag:
            mouseDragging = true;
            break;
        case MEventStructure::kKeyDown:
        case MEventStructure::kKeyRepeat:
            HandleKey(taken, &keyResult);
            break;
        default:
            break;
        }
    }

    // Key results stand unless a release decides a click, which replaces them.
    int16_t result = keyResult;
    if (releaseTaken) {
        result = DecideClick(keyResult, releaseX, releaseY);
    } else if (mouseButtonDown && !dialogButtonClicked) {
        // The button was already down when the dialog came up.
        PressAt(mouseX, mouseY);
    } else if (dialogButtonClicked && !mouseButtonDown) {
        // The release was never seen (a move came without the button): it happened where the pointer is now.
        result = DecideClick(keyResult, mouseX, mouseY);
    }

    for (int16_t index = 0; index < numberControls; ++index) {
        DialogControl& control = controls[index];
        if (control.visible == 0)
            continue;
        // The edit and list mouse handling runs on every frame of the press, and only for the
        // control the press began on; inactive edit fields are skipped.
        const bool pressedHere = dialogButtonClicked && dialogItemClicked == index;
        if (control.kind == kEditTextControl && pressedHere && control.active != 0)
            HandleEditMouse(control);
        else if (control.kind == kListControl && pressedHere)
            HandleListMouse(control);
        // The hover result is the last visible, active control in table order whose bounds hold
        // the pointer.
        if (control.kind != kNoControl && control.active != 0 && PointInsideRectangle(mouseX, mouseY, &control.bounds))
            over = index;
        DrawDialogControl(index);
    }
    if (itemOver != nullptr)
        *itemOver = over;

    // The hover sound plays when the pointer reaches a different control. Leaving all controls
    // resets lastItemOver, so re-entering the same control plays it again.
    if (over != -1 && static_cast<uint16_t>(over) != lastItemOver)
        PlayInterfaceSound(kHoverSound);
    lastItemOver = over == -1 ? kNoDialogControl : static_cast<uint16_t>(over);

    // The press is cleared only after drawing, so the release frame still draws the click look.
    if (!mouseButtonDown) {
        dialogButtonClicked = false;
        dialogItemClicked = -1;
    }
    // The music is drawn after every control.
    if (Music::music != nullptr)
        Music::music->Draw();
    glDisable(GL_BLEND);
    return result;
}
