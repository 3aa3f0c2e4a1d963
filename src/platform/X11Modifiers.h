// The modifier keys held on the X server right now, read from the server rather than from window events.
#pragma once

#include <cstdint>

// The old modifier mask of the Alt (option 0x0800), right Alt or AltGr (right option 0x4000) and Super (command
// 0x0100) keys held on the X server named by $DISPLAY; 0 when there is no server. Needs no window, so it works at
// start-up before any window has had the keyboard focus.
uint32_t X11HeldModifiers();
