// The modal error window through SDL's simple message box.
#include "platform/ErrorMessageWindow.h"

#include "platform/ApplicationEvents.h"
#include "platform/MacRomanText.h"

#include <SDL.h>

bool ErrorMessageWindow::Show(const char* title, const char* message)
{
    if (message == nullptr || !ApplicationEvents::HasDisplay())
        return false;
    const std::string text = MacRomanToUTF8(message);
    const std::string heading = MacRomanToUTF8(title != nullptr ? title : "");
    // The box runs its own modal loop and returns when OK is pressed.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, heading.c_str(), text.c_str(), nullptr) == 0;
}
