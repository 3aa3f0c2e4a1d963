// A software game device over SDL's virtual joysticks.
#include "platform/VirtualGameDevice.h"

#include "foundation/Logger.h"

#include <SDL.h>

// Detaching here releases the opened joystick, the virtual device and the joystick start taken by
// Attach.
VirtualGameDevice::~VirtualGameDevice()
{
    Detach();
}

bool VirtualGameDevice::Attach(int32_t axes, int32_t buttons, int32_t hats, uint16_t vendorID, uint16_t productID,
                               bool gamePad)
{
    // Any device already attached is taken down first, so a second Attach replaces the first
    // device instead of leaving it attached.
    Detach();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        LOG_TEXT("The joystick support could not be started: %s", SDL_GetError());
        return false;
    }
    SDL_VirtualJoystickDesc description {};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = gamePad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    description.naxes = static_cast<Uint16>(axes);
    description.nbuttons = static_cast<Uint16>(buttons);
    description.nhats = static_cast<Uint16>(hats);
    description.vendor_id = vendorID;
    description.product_id = productID;
    description.name = "Kestrova virtual device";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) {
        LOG_TEXT("The virtual device could not be attached: %s", SDL_GetError());
        // Each failure after the subsystem has started undoes that start, so a failed Attach
        // leaves the object detached and SDL's joystick start count as it was.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    SDL_Joystick* opened = SDL_JoystickOpen(index);
    if (opened == nullptr) {
        (void)SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    // The index is kept only to mark the object as attached; Detach finds the device again by its
    // instance ID.
    deviceIndex = index;
    joystick = opened;
    return true;
}

void VirtualGameDevice::Detach()
{
    // Not attached: there is nothing to undo.
    if (deviceIndex < 0)
        return;
    // If joystick support was already shut down elsewhere, the SDL calls are skipped and only the
    // fields are reset.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick));
        SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick));
        // Device indexes move as devices come and go: find this one again by its identity.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                (void)SDL_JoystickDetachVirtual(index);
                break;
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    deviceIndex = -1;
    joystick = nullptr;
}

bool VirtualGameDevice::SetAxis(int32_t axis, int16_t value)
{
    // False when no device is attached or when SDL returns an error for this axis or value.
    return joystick != nullptr && SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick), axis, value) == 0;
}

bool VirtualGameDevice::SetButton(int32_t button, bool pressed)
{
    return joystick != nullptr
        && SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick), button, pressed ? 1 : 0) == 0;
}

bool VirtualGameDevice::SetHat(int32_t hat, uint8_t directions)
{
    return joystick != nullptr && SDL_JoystickSetVirtualHat(static_cast<SDL_Joystick*>(joystick), hat, directions) == 0;
}
