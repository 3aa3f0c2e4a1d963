// A hold on the OpenGL driver across a stretch of start-up with no OpenGL window open.
#include "platform/GLLibraryHold.h"

#include <SDL.h>

GLLibraryHold::GLLibraryHold()
    : held(SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_LoadLibrary(nullptr) == 0)
{
}

void GLLibraryHold::Release()
{
    if (held)
        SDL_GL_UnloadLibrary();
    held = false;
}
