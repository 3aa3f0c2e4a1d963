// The desktop's events routed to the window handlers and the application handler; waiting and display facts.
#include "platform/ApplicationEvents.h"

#include "foundation/MEventQueue.h"
#include "platform/MWindow.h"
#include "platform/SDLEventTranslator.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

// The whole SDL_Event is copied into the 64-byte field, so a larger event would overrun it.
static_assert(sizeof(SDL_Event) <= sizeof(ApplicationEvent::platformEvent), "the event copy must fit");

// The Ctrl+H shortcut is on until SetHideShortcutEnabled(false) is called.
bool ApplicationEvents::hideShortcutEnabled = true;

namespace {

bool IsKeyboard(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

bool IsMouse(const SDL_Event& event)
{
    return event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP
        || event.type == SDL_MOUSEWHEEL;
}

// The menu command a key press stands for, 0 for none. Ctrl (either side) with Q or H; the key's own symbol, so
// the letter follows the keyboard layout.
uint32_t CommandForKey(const SDL_KeyboardEvent& key)
{
    // Key repeats are ignored, so holding Ctrl+Q yields a single quit command.
    if (key.repeat != 0 || (key.keysym.mod & KMOD_CTRL) == 0)
        return 0;
    if (key.keysym.sym == SDLK_q)
        return ApplicationEvent::kCommandQuit;
    // With the shortcut off, Ctrl+H yields no command and goes on as an ordinary key event.
    if (key.keysym.sym == SDLK_h && ApplicationEvents::IsHideShortcutEnabled())
        return ApplicationEvent::kCommandHide;
    return 0;
}

ApplicationEvent MakeEvent(ApplicationEvent::Kind kind, const SDL_Event& event)
{
    ApplicationEvent made;
    made.kind = kind;
    // Every kind carries the event copy. The pointer position is read when the event is routed,
    // not taken from the event itself.
    std::memcpy(made.platformEvent, &event, sizeof(event));
    if (kind == ApplicationEvent::Kind::kKeyboard || kind == ApplicationEvent::Kind::kMouse) {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        made.mouseX = x;
        made.mouseY = y;
    }
    return made;
}

int32_t Deliver(ApplicationEvents::Handler handler, void* data, const ApplicationEvent& event)
{
    // A null handler counts as not handled.
    return handler != nullptr ? handler(event, data) : ApplicationEvents::kNotHandled;
}

void Route(const SDL_Event& event, ApplicationEvents::Handler handler, void* data)
{
    using Kind = ApplicationEvent::Kind;
    // Command keys are checked before the window handlers, so a command key press never reaches
    // MWindow.
    if (event.type == SDL_KEYDOWN) {
        const uint32_t command = CommandForKey(event.key);
        if (command != 0) {
            ApplicationEvent made = MakeEvent(Kind::kCommand, event);
            made.command = command;
            // An unhandled hide command still minimises the window; an unhandled quit command has
            // no default action.
            if (Deliver(handler, data, made) != ApplicationEvents::kHandled && command == ApplicationEvent::kCommandHide)
                ApplicationEvents::HideProgramWindow();
            return;
        }
    }
    switch (event.type) {
    case SDL_QUIT:
        Deliver(handler, data, MakeEvent(Kind::kQuitApplication, event));
        return;
    case SDL_DROPFILE: {
        ApplicationEvent made = MakeEvent(Kind::kOpenDocuments, event);
        // Each SDL_DROPFILE event carries one file. The name is freed here and its pointer zeroed
        // in the copy, so the handler cannot reach freed memory.
        made.documentCount = 1;
        // The name is the platform's; nothing here keeps it.
        std::memset(&reinterpret_cast<SDL_Event*>(made.platformEvent)->drop.file, 0, sizeof(char*));
        SDL_free(event.drop.file);
        Deliver(handler, data, made);
        return;
    }
    case SDL_WINDOWEVENT: {
        (void)MWindow::DispatchEvent(event);
        const bool gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (gained || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ApplicationEvent made = MakeEvent(gained ? Kind::kActivated : Kind::kDeactivated, event);
            made.windowID = event.window.windowID;
            Deliver(handler, data, made);
        }
        return;
    }
    default:
        break;
    }
    // Any other event type is dropped without reaching a handler.
    if (!IsKeyboard(event) && !IsMouse(event))
        return;
    // kNoErr means a window handler consumed the event.
    if (MWindow::DispatchEvent(event) == MWindow::kNoErr)
        return;
    Deliver(handler, data, MakeEvent(IsKeyboard(event) ? Kind::kKeyboard : Kind::kMouse, event));
}

} // namespace

int32_t ApplicationEvents::PumpEvents(Handler handler, void* data)
{
    int32_t count = 0;
    SDL_Event event;
    // The queue is drained completely. The count includes events that were dropped or consumed.
    while (SDL_PollEvent(&event) != 0) {
        ++count;
        Route(event, handler, data);
    }
    return count;
}

bool ApplicationEvents::WaitForEvent(int32_t milliseconds)
{
    // Without the events subsystem, this sleeps for the whole wait, treating negative times as 0,
    // and reports no event.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        Sleep(milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0);
        return false;
    }
    // A null event pointer leaves the pending event in the queue for PumpEvents.
    return SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
}

bool ApplicationEvents::PushQuitRequest()
{
    // The events subsystem is started if needed, so a quit request can be pushed before video
    // starts.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    SDL_Event event {};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 on success, 0 when the event is filtered out and a negative number
    // on error.
    return SDL_PushEvent(&event) == 1;
}

bool ApplicationEvents::HideProgramWindow()
{
    // Keyboard focus is tried first, then mouse focus. With neither, nothing is minimised.
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (window == nullptr)
        window = SDL_GetMouseFocus();
    if (window == nullptr)
        return false;
    SDL_MinimizeWindow(window);
    return true;
}

bool ApplicationEvents::QueueInputEvent(const ApplicationEvent& event)
{
    if (event.kind != ApplicationEvent::Kind::kKeyboard && event.kind != ApplicationEvent::Kind::kMouse)
        return false;
    SDL_Event copy;
    std::memcpy(&copy, event.platformEvent, sizeof(copy));
    MPlatformEvent translated[SDLEventTranslator::kMaxEventsPerSDLEvent];
    // One SDL event can translate to several queue events, up to kMaxEventsPerSDLEvent.
    const int32_t count = SDLEventTranslator::eventTranslator->Translate(copy, translated);
    if (MEventQueue::eventQueue == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
        MEventQueue::eventQueue->AddNewEvent(translated[i]);
    // The call is false when the translator produced nothing.
    return count > 0;
}

bool ApplicationEvents::HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no current driver, video has not started, so the answer is guessed from the
    // environment.
    if (driver == nullptr) {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        if (requested != nullptr && (std::strcmp(requested, "offscreen") == 0 || std::strcmp(requested, "dummy") == 0))
            return false;
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return (x != nullptr && x[0] != 0) || (wayland != nullptr && wayland[0] != 0);
    }
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    return SDL_GetNumVideoDisplays() > 0;
}

bool ApplicationEvents::SwapIsSynchronised()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    // Any nonzero interval, including -1 for adaptive sync, counts as synchronised.
    return SDL_GL_GetSwapInterval() != 0;
}

uint32_t ApplicationEvents::WindowID(SDL_Window* window)
{
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void ApplicationEvents::Sleep(uint32_t milliseconds)
{
    SDL_Delay(milliseconds);
}
