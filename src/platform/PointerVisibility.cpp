// The mouse pointer's visibility through SDL.
#include "platform/PointerVisibility.h"

#include <SDL.h>

bool SetPointerVisible(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) >= 0;
}
