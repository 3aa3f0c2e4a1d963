// The dialog controls of the current screen: the control table, its interface state, the operations screens use
// on it, and the per-frame update that handles and draws it.
#pragma once

#include "interface/DialogControl.h"

#include "foundation/MEventStructure.h"

#include <cstdint>

class DialogListItem;

// The table is filled from a dialog definition each time a screen is entered (InitializeDialogControls) and
// changed afterwards only by the operations below and UpdateDialogControls. Controls are addressed by index;
// an index outside 0 .. numberControls - 1 is ignored by every operation (getters answer off, inactive, empty
// or -1). 65535 (or -1) names no control. Main thread only, inside the game loop's tick.
inline constexpr int32_t kMaxDialogControls = 128;
inline constexpr uint16_t kNoDialogControl = 65535;

// Interface sound categories played by the dialog update.
inline constexpr uint32_t kClickSound = 0;
inline constexpr uint32_t kTypeSound = 1;
inline constexpr uint32_t kHoverSound = 2;

extern DialogControl controls[kMaxDialogControls];
extern int16_t numberControls;
extern uint16_t textFocus;
extern uint16_t defaultOkayButton;
extern uint16_t defaultCancelButton;
extern uint16_t lastItemOver;
// The pointer in screen coordinates (the display area, y downward), as the last mouse event gave it.
extern int16_t mouseX;
extern int16_t mouseY;
extern bool mouseButtonDown;
extern bool mouseDragging;
extern bool shiftMouseDown;
extern int32_t dialogItemClicked;
extern bool dialogButtonClicked;
extern bool specialKeyEventHandling;

// Lays out a dialog from the dialog cache. False when the id can be neither found nor built; the table is then
// left empty (no controls, no focus, no default controls) rather than holding the previous screen's controls.
bool InitializeDialogControls(int16_t dialogID);

void SetDialogControlState(int16_t item, ControlState state);
[[nodiscard]] ControlState GetDialogControlState(int16_t item);
void DialogControlOn(int16_t item);
void DialogControlOff(int16_t item);
void SetDialogControlActive(int16_t item, bool active);
[[nodiscard]] bool GetDialogControlActive(int16_t item);
void SetDialogControlVisible(int16_t item, bool visible);
// -1 or 65535 for none.
void SetDefaultOkayButton(int16_t item);
void SetDefaultCancelButton(int16_t item);
// Clears the text and copies one of at most 255 characters (a longer one leaves the control empty); the caret
// goes to the end. Any kind of control.
void SetEditItemText(int16_t item, const char* text);
// The control's own text buffer ("" for an index outside the table).
[[nodiscard]] char* GetEditItemText(int16_t item);
void SetEditItemSelection(int16_t item);
void GetDialogControlRectangle(int16_t item, ControlRectangle* rectangle);
void GetDialogControlTextInfo(int16_t item, double* x, double* y, uint32_t* font, uint32_t* justification);
void SetDialogControlBorderOn(int16_t item, int16_t width);
void SetDialogControlBorderOff(int16_t item);
// Makes the control a list showing the model, which must outlive the dialog; nothing for a null model.
void SetDialogListItem(int16_t item, DialogListItem* list);
// Selects the model's row `row` counted from the first visible one; false when the control has no model.
bool SetDialogListSelection(int16_t item, int32_t row);
[[nodiscard]] int32_t GetDialogListSelection(int16_t item);
[[nodiscard]] const char* GetDialogListSelectedText(int16_t item);
[[nodiscard]] const char* GetDialogListSelectedText(const DialogListItem* list, int32_t index);
bool DeleteDialogListSelection(int16_t item);
[[nodiscard]] bool IsDialogListEmpty(int16_t item);
void ExpandDialogControlHorizontally(int16_t item);
void SetSpecialKeyEventHandling();
// Strictly inside: a point on an edge is outside.
[[nodiscard]] bool PointInsideRectangle(int16_t x, int16_t y, const ControlBounds* bounds);
void SetUpDialogBackground();
void DrawDialogBackground();

// Once per frame: takes every queued input event, turns them into clicks, focus, edits and list moves, draws
// every visible control and plays the interface sounds. Returns the control activated in this frame or -1;
// `itemOver` (when given) receives the visible, active control under the pointer or -1, and `event` (when given)
// a copy of the last event taken.
int16_t UpdateDialogControls(int16_t* itemOver, MEventStructure* event);

// The interface sounds go through this function; the default plays them from the interface sound library.
// Tests install a recorder. Null restores the default.
using InterfaceSoundFunction = void (*)(uint32_t category);
void SetInterfaceSoundFunction(InterfaceSoundFunction function);
void PlayInterfaceSound(uint32_t category);

// Width of the first `count` characters of a text in a sprite font at scale 1.
[[nodiscard]] double DialogTextWidth(const char* text, int32_t count, uint32_t font);

// Drawing of one control, by kind (the looks of the controls); called by the update for each visible control.
void DrawDialogControl(int16_t item);
