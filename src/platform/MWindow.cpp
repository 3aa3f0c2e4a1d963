// The game window on SDL: creation centred in an area, adoption, show, hide, dispose and the input handler.
#include "platform/MWindow.h"

#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "platform/MacRomanText.h"
#include "platform/SDLEventTranslator.h"
#include "platform/SDLGLContext.h"

#include <cstddef>

namespace {

// The window data key that marks a window whose event handler is installed.
constexpr const char* kHandlerKey = "Kestrova.WindowEventHandler";
// Only its address is used: a window whose handler data points here has the handler installed.
int handlerMarker = 0;

// The SDL events the window handler takes.
constexpr uint32_t kHandledEvents[] = {
    SDL_WINDOWEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYDOWN, SDL_KEYUP,
};

enum class EventClass { kWindow, kKeyboard, kMouse, kOther };

EventClass ClassOf(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return EventClass::kWindow;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return EventClass::kKeyboard;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return EventClass::kMouse;
    default:
        return EventClass::kOther;
    }
}

// Events of other types give 0; DispatchEvent returns before calling this for any class ClassOf
// does not list.
uint32_t WindowIDOf(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        return 0;
    }
}

// Translates the event (which updates the key state) and queues what it gives when the queue exists.
void TranslateAndQueue(const SDL_Event& event)
{
    // Translation runs even without a queue, because it also keeps the key state that GetKeys
    // reads.
    MPlatformEvent platformEvents[SDLEventTranslator::kMaxEventsPerSDLEvent];
    const int32_t count = SDLEventTranslator::eventTranslator->Translate(event, platformEvents);
    if (MEventQueue::eventQueue == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        MEventQueue::eventQueue->AddNewEvent(platformEvents[i]);
}

} // namespace

MWindow gameWindow;
MWindow::EventReceivedHook MWindow::eventReceived = nullptr;
uint32_t MWindow::lastHandlerWindowID = 0;

std::span<const HookSlot> MWindow::HookList()
{
    // One static slot list for the eventReceived hook; the span points into function-local storage
    // that lives for the run.
    static constexpr HookSlot list[] = {KESTROVA_STATIC_HOOK(MWindow, eventReceived)};
    return list;
}

bool MWindow::Initialize()
{
    LOG_FUNCTION();
    // Resets the flags without touching any SDL window, so a window still held is forgotten rather
    // than destroyed.
    created = false;
    visible = false;
    window = nullptr;
    initialised = true;
    LOG_RETURN(true);
}

bool MWindow::CreateWindow(const char* title, int32_t width, int32_t height, const Rect* area)
{
    LOG_FUNCTION();
    window = nullptr;
    // The bounds are stored as 16-bit values, hence the INT16_MAX limit on the size.
    if (area == nullptr || width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) {
        LOG_MESSAGE("The window size or area is not usable.");
        return LOG_FAILURE(false);
    }

    // The window is centred in the area: a 640-pixel width in an area from 0 to 1024 gives an
    // offset of 192, so left 192 and right 832; a window larger than the area gets a negative
    // offset.
    const int32_t horizontalOffset = static_cast<int32_t>((area->right - area->left - width) * 0.5);
    const int32_t verticalOffset = static_cast<int32_t>((area->bottom - area->top - height) * 0.5);
    Rect bounds;
    bounds.left = static_cast<int16_t>(area->left + horizontalOffset);
    bounds.top = static_cast<int16_t>(area->top + verticalOffset);
    bounds.right = static_cast<int16_t>(bounds.left + width);
    bounds.bottom = static_cast<int16_t>(bounds.top + height);
    contentBounds = bounds;

    // Video is started only when SDL has not started it, so a running subsystem is not initialised
    // a second time.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOG_TEXT("Could not start the video subsystem: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    // The OpenGL attributes must be set before the window is created for its context to use them.
    SDLGLContext::SetAttributes();
    // The title is set below, as a separate step that can fail on its own.
    SDL_Window* newWindow = SDL_CreateWindow("", bounds.left, bounds.top, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (newWindow == nullptr) {
        LOG_VALUE("Got error %d trying to create a new window.", -1);
        LOG_TEXT("%s", SDL_GetError());
        return LOG_FAILURE(false);
    }

    if (title == nullptr) {
        // A window that cannot be titled is not kept: nothing could dispose of it later.
        SDL_SetWindowTitle(newWindow, "Window");
        SDL_DestroyWindow(newWindow);
        return LOG_FAILURE(false);
    }
    SDL_SetWindowTitle(newWindow, MacRomanToUTF8(title).c_str());

    window = newWindow;
    // Only a titled window is kept and marked as created, and it then gets the event handler
    // marker.
    created = true;
    SetWindowEventHandler();
    LOG_RETURN(true);
}

bool MWindow::InitializeWindow(SDL_Window* newWindow)
{
    LOG_FUNCTION();
    // The pointer is stored even when null, which leaves the object with no window.
    window = newWindow;
    if (newWindow == nullptr) {
        LOG_MESSAGE("The window bounds could not be obtained.");
        return LOG_FAILURE(false);
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(newWindow, &x, &y);
    SDL_GetWindowSize(newWindow, &width, &height);
    // Bounds come from the window's position and size: at 100,50 with 800 by 600 they run from
    // 100,50 to 900,650.
    contentBounds.left = static_cast<int16_t>(x);
    contentBounds.top = static_cast<int16_t>(y);
    contentBounds.right = static_cast<int16_t>(x + width);
    contentBounds.bottom = static_cast<int16_t>(y + height);

    created = true;
    SetWindowEventHandler();
    LOG_RETURN(true);
}

bool MWindow::HasWindow() const
{
    if (!initialised) {
        LOG_MESSAGE("The window object has not been initialized yet.");
        return false;
    }
    if (!created) {
        LOG_MESSAGE("The window itself has not been created yet.");
        return false;
    }
    return true;
}

bool MWindow::ShowWindow()
{
    LOG_FUNCTION();
    if (!HasWindow())
        return LOG_FAILURE(false);
    SDL_ShowWindow(window);
    visible = true;
    LOG_RETURN(true);
}

bool MWindow::HideWindow()
{
    LOG_FUNCTION();
    if (!HasWindow())
        return LOG_FAILURE(false);
    SDL_HideWindow(window);
    visible = false;
    LOG_RETURN(true);
}

bool MWindow::DisposeWindow()
{
    LOG_FUNCTION();
    if (!HasWindow())
        return LOG_FAILURE(false);
    // A visible window is hidden first; if that fails, the window is neither destroyed nor
    // forgotten.
    if (visible && !HideWindow()) {
        LOG_MESSAGE("The window could not be hidden.");
        return LOG_FAILURE(false);
    }
    visible = false;
    SDL_DestroyWindow(window);
    // The reference is cleared so that nothing can reach the destroyed window through this object.
    window = nullptr;
    created = false;
    LOG_RETURN(true);
}

bool MWindow::SetWindowEventHandler()
{
    LOG_FUNCTION();
    if (window == nullptr) {
        LOG_MESSAGE("Could not create the UPP for the window event handler.");
        return LOG_FAILURE(false);
    }
    SDL_SetWindowData(window, kHandlerKey, &handlerMarker);
    // The last window given the handler is where DispatchEvent sends events that name no live
    // window.
    lastHandlerWindowID = SDL_GetWindowID(window);
    // The count logged is the number of entries in kHandledEvents; nothing else in this file reads
    // that list.
    LOG_VALUE("Installed %d events for window handler.", std::size(kHandledEvents));
    LOG_RETURN(true);
}

bool MWindow::RemoveWindowEventHandler()
{
    LOG_FUNCTION();
    // Fails when the window is null or carries no marker, so removing twice fails the second time.
    if (!HasEventHandler(window)) {
        LOG_VALUE("Got error %d trying to remove the window event handler.", kParamErr);
        return LOG_FAILURE(false);
    }
    SDL_SetWindowData(window, kHandlerKey, nullptr);
    LOG_RETURN(true);
}

bool MWindow::DisableWindow()
{
    LOG_FUNCTION();
    if (!RemoveWindowEventHandler()) {
        LOG_MESSAGE("Unable to remove the window event handler successfully.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MWindow::HasEventHandler(SDL_Window* window)
{
    return window != nullptr && SDL_GetWindowData(window, kHandlerKey) == &handlerMarker;
}

int32_t MWindow::WindowEventHandler(const SDL_Event& event, SDL_Window* window)
{
    LOG_FUNCTION();
    const EventClass eventClass = ClassOf(event);
    // The hook fires for every window, keyboard and mouse event before it is handled.
    if (eventClass != EventClass::kOther && eventReceived != nullptr)
        eventReceived();
    switch (eventClass) {
    case EventClass::kWindow:
        LOG_MESSAGE("Got a window event.");
        LOG_RETURN(kEventNotHandledErr);
    case EventClass::kKeyboard:
        LOG_MESSAGE("Got a keyboard event.");
        TranslateAndQueue(event);
        // Keyboard events answer kNoErr, so PumpEvents gives them to no other handler; window and
        // mouse events answer not-handled and go on to it as well.
        LOG_RETURN(kNoErr);
    case EventClass::kMouse:
        LOG_MESSAGE("Got a mouse event.");
        if (MEventQueue::eventQueue == nullptr)
            LOG_ASSERT("Got a NULL for the singleton!");
        TranslateAndQueue(event);
        LOG_RETURN(kEventNotHandledErr);
    case EventClass::kOther:
    default:
        LOG_VALUE("Got a different class: %d", event.type);
        LOG_RETURN(kEventNotHandledErr);
    }
}

int32_t MWindow::DispatchEvent(const SDL_Event& event)
{
    const EventClass eventClass = ClassOf(event);
    if (eventClass == EventClass::kOther)
        return kEventNotHandledErr;

    // An event of another window stays with that window, handled or not; only events that name no live
    // window look for the focused window or the game window.
    SDL_Window* target = SDL_GetWindowFromID(WindowIDOf(event));
    // Window events are never redirected. A key event whose window is gone goes to the
    // keyboard-focus window if it carries the marker, otherwise to the last window given the
    // handler.
    if (target == nullptr && eventClass != EventClass::kWindow) {
        SDL_Window* focus = eventClass == EventClass::kKeyboard ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus();
        target = HasEventHandler(focus) ? focus : SDL_GetWindowFromID(lastHandlerWindowID);
    }
    if (HasEventHandler(target))
        return WindowEventHandler(event, target);

    // The key state follows every key, also those that reach no handler.
    if (eventClass == EventClass::kKeyboard) {
        MPlatformEvent ignored[SDLEventTranslator::kMaxEventsPerSDLEvent];
        SDLEventTranslator::eventTranslator->Translate(event, ignored);
    }
    return kEventNotHandledErr;
}

int32_t MWindow::PumpEvents(OtherEventProc other, void* data)
{
    int32_t count = 0;
    SDL_Event event;
    // Drains SDL's queue; the count includes the events the game window handled.
    while (SDL_PollEvent(&event) != 0) {
        ++count;
        // Only events answered with something other than kNoErr are passed to the other procedure,
        // together with its data pointer.
        if (DispatchEvent(event) != kNoErr && other != nullptr)
            other(event, data);
    }
    return count;
}
