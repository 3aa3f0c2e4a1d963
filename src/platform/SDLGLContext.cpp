// The OpenGL context of an SDL window: the attributes the game asks for, creation, current, swap.
#include "platform/SDLGLContext.h"

#include "foundation/Logger.h"

#include <SDL_opengl.h>

#include <cstring>

void SDLGLContext::SetAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // SDL_GL_ACCELERATED_VISUAL stays at "don't care": asking for 1 refuses Mesa's software renderer.
}

SDL_GLContext SDLGLContext::CreateContext(SDL_Window* window)
{
    if (window == nullptr) {
        LOG_MESSAGE("There is no window for the OpenGL context.");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        LOG_TEXT("Could not create the OpenGL context: %s", SDL_GetError());
    return context;
}

bool SDLGLContext::Create(SDL_Window* newWindow)
{
    LOG_FUNCTION();
    Destroy();
    context = CreateContext(newWindow);
    if (context == nullptr)
        return LOG_FAILURE(false);
    window = newWindow;
    LOG_RETURN(true);
}

void SDLGLContext::Destroy()
{
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    context = nullptr;
    window = nullptr;
}

bool SDLGLContext::MakeCurrent() const
{
    return context != nullptr && SDL_GL_MakeCurrent(window, context) == 0;
}

void SDLGLContext::SwapBuffers() const
{
    if (context != nullptr)
        SwapWindow(window);
}

bool SDLGLContext::SwapLeavesFrameUnfinished(const char* videoDriver)
{
    return videoDriver != nullptr && std::strcmp(videoDriver, "offscreen") == 0;
}

void SDLGLContext::SwapWindow(SDL_Window* window)
{
    // The offscreen driver draws into a pbuffer, whose swap does nothing: a software renderer then never runs the
    // frames it was given and keeps queueing them, by the megabyte a frame. Finishing the frame is its showing.
    if (SwapLeavesFrameUnfinished(SDL_GetCurrentVideoDriver()))
        glFinish();
    SDL_GL_SwapWindow(window);
}
