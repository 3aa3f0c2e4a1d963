// The modifier keys held on the X server right now, read from the server rather than from window events.
#include "platform/X11Modifiers.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool KeyHeld(Display* display, const char (&keys)[32], KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    return code != 0 && (static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8))) != 0;
}

} // namespace

uint32_t X11HeldModifiers()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    uint32_t mask = 0;
    if (KeyHeld(display, keys, XK_Alt_L))
        mask |= 0x0800;
    if (KeyHeld(display, keys, XK_Alt_R) || KeyHeld(display, keys, XK_ISO_Level3_Shift))
        mask |= 0x4000;
    if (KeyHeld(display, keys, XK_Super_L) || KeyHeld(display, keys, XK_Super_R))
        mask |= 0x0100;
    XCloseDisplay(display);
    return mask;
}
