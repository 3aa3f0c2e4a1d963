// The display-selection dialog window: its controls and screen map drawn with Dear ImGui in a modal loop.
#include "platform/SelectionDialog.h"

#include "foundation/Logger.h"
#include "platform/ControlWindow.h"
#include "platform/ImGuiControls.h"
#include "platform/ImGuiDialogHost.h"
#include "platform/MacRomanText.h"
#include "platform/ScreenMap.h"
#include "platform/SDLGLContext.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace {

// Space kept free right of and below the lowest and rightmost control.
constexpr int32_t kWindowMargin = 16;
// How long the loop waits for an event before it draws the next frame anyway (the toolkit animates a little).
constexpr int32_t kIdleWaitMilliseconds = 50;

// Keeps the high byte of each 16-bit channel, so 0xFFFF becomes 255 and 0x8000 becomes 128; alpha
// is always fully opaque.
ImU32 ToImGui(const ScreenMap::Colour& colour)
{
    return IM_COL32(colour.red >> 8, colour.green >> 8, colour.blue >> 8, 255);
}

// Writes into the current ImGui context's global style, starting from the dark preset, so an ImGui
// context must already exist when this runs.
void ApplyStyle()
{
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.FrameRounding = 4.0f;
    style.GrabRounding = 4.0f;
    style.PopupRounding = 4.0f;
    style.FramePadding = ImVec2(8.0f, 4.0f);
    style.ItemSpacing = ImVec2(8.0f, 6.0f);
    ImVec4* colours = style.Colors;
    colours[ImGuiCol_WindowBg] = ImVec4(0.13f, 0.15f, 0.19f, 1.0f);
    colours[ImGuiCol_PopupBg] = ImVec4(0.16f, 0.18f, 0.23f, 1.0f);
    colours[ImGuiCol_FrameBg] = ImVec4(0.21f, 0.25f, 0.32f, 1.0f);
    colours[ImGuiCol_FrameBgHovered] = ImVec4(0.27f, 0.34f, 0.45f, 1.0f);
    colours[ImGuiCol_FrameBgActive] = ImVec4(0.31f, 0.44f, 0.62f, 1.0f);
    colours[ImGuiCol_Button] = ImVec4(0.19f, 0.44f, 0.69f, 1.0f);
    colours[ImGuiCol_ButtonHovered] = ImVec4(0.31f, 0.56f, 0.81f, 1.0f);
    colours[ImGuiCol_ButtonActive] = ImVec4(0.15f, 0.36f, 0.58f, 1.0f);
    colours[ImGuiCol_Header] = ImVec4(0.19f, 0.44f, 0.69f, 0.8f);
    colours[ImGuiCol_HeaderHovered] = ImVec4(0.31f, 0.56f, 0.81f, 0.8f);
    colours[ImGuiCol_CheckMark] = ImVec4(0.56f, 0.75f, 0.94f, 1.0f);
    colours[ImGuiCol_TextDisabled] = ImVec4(0.45f, 0.48f, 0.53f, 1.0f);
}

// Shapes are stored relative to the dialog's top-left corner, so each is shifted by the window's
// screen position. They go to the window's draw list in stored order, beneath the controls drawn
// after them.
void DrawMap(const ScreenMap& map)
{
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetWindowPos();
    for (const ScreenMap::Shape& shape : map.Shapes()) {
        const ImU32 colour = ToImGui(shape.colour);
        const ImVec2 topLeft(origin.x + shape.bounds.left, origin.y + shape.bounds.top);
        const ImVec2 bottomRight(origin.x + shape.bounds.right, origin.y + shape.bounds.bottom);
        // A pen size of zero or less is drawn one pixel wide.
        const float pen = static_cast<float>(std::max<int16_t>(shape.penSize, 1));
        // ImGui takes a single corner radius, so the smaller of the two corner sizes is halved:
        // corners of 8 by 12 give a radius of 4.
        const float rounding = static_cast<float>(std::min(shape.cornerWidth, shape.cornerHeight)) * 0.5f;
        switch (shape.kind) {
        case ScreenMap::ShapeKind::kPaintRect:
            drawList->AddRectFilled(topLeft, bottomRight, colour);
            break;
        case ScreenMap::ShapeKind::kPaintRoundRect:
            drawList->AddRectFilled(topLeft, bottomRight, colour, rounding);
            break;
        case ScreenMap::ShapeKind::kFrameRoundRect: {
            // The pen hangs inside the frame.
            const float half = pen * 0.5f;
            // ImGui centres the stroke on the path, so moving each side in by half the pen keeps
            // the whole stroke within bounds; with a pen of 2 the path runs 1 pixel inside.
            drawList->AddRect(ImVec2(topLeft.x + half, topLeft.y + half), ImVec2(bottomRight.x - half, bottomRight.y - half),
                colour, rounding, 0, pen);
            break;
        }
        case ScreenMap::ShapeKind::kLine: {
            // Shifting both ends by half the pen puts the stroke below and right of the given
            // points: a 2-pixel line from (0, 0) is centred on (1, 1).
            const float half = pen * 0.5f;
            drawList->AddLine(ImVec2(origin.x + shape.x0 + half, origin.y + shape.y0 + half),
                ImVec2(origin.x + shape.x1 + half, origin.y + shape.y1 + half), colour, pen);
            break;
        }
        }
    }
}

// The size that holds every control with a margin.
void DialogSize(ControlWindow& controls, int32_t* width, int32_t* height)
{
    // With no controls both extents stay 0 and the 320 by 240 minimum applies; controls reaching x
    // 400 and y 180 give 416 by 240, because the margin is added first and then each side is held
    // to its minimum.
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t i = 0; i < controls.CountControls(); ++i) {
        const ControlWindow::Control* control = controls.ControlAt(i);
        right = std::max<int32_t>(right, control->bounds.right);
        bottom = std::max<int32_t>(bottom, control->bounds.bottom);
    }
    *width = std::max(right + kWindowMargin, 320);
    *height = std::max(bottom + kWindowMargin, 240);
}

} // namespace

bool SelectionDialog::CanShowDialogs()
{
    // When SDL has no current video driver, which is the case until video has been initialised,
    // this returns false before any display is queried.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    // These drivers have no screen to put a window on, even though Run itself still works with
    // them.
    if (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)
        return false;
    return SDL_GetNumVideoDisplays() > 0;
}

bool SelectionDialog::Run(const char* title, ControlWindow* controls, const ScreenMap* map, const Callbacks* callbacks)
{
    LOG_FUNCTION();
    // Both pointers are dereferenced throughout the loop; title and map may be null.
    if (controls == nullptr || callbacks == nullptr) {
        LOG_MESSAGE("The dialog has no controls or no owner.");
        return LOG_FAILURE(false);
    }
    // Starts the video subsystem only when it is not already running, and never shuts it down
    // again.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOG_TEXT("Could not start the video subsystem: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    int32_t width = 0;
    int32_t height = 0;
    DialogSize(*controls, &width, &height);

    // The caller's current OpenGL window and context are remembered so that every exit after the
    // window is created can make them current again.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDLGLContext::SetAttributes();
    // The title is converted from Mac Roman to UTF-8 for SDL; the window starts hidden so that a
    // failed setup never appears on screen.
    SDL_Window* window = SDL_CreateWindow(MacRomanToUTF8(title != nullptr ? title : "").c_str(),
        SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0), width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        LOG_TEXT("Could not create the dialog window: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    SDLGLContext context;
    ImGuiDialogHost host;
    if (!context.Create(window) || !host.Initialize(window, context.Context())) {
        // Teardown runs in the reverse order of setup, and a context is restored only if one was
        // current before.
        host.Shutdown();
        context.Destroy();
        SDL_DestroyWindow(window);
        if (previousContext != nullptr)
            SDL_GL_MakeCurrent(previousWindow, previousContext);
        LOG_MESSAGE("Could not set up the dialog window.");
        return LOG_FAILURE(false);
    }
    // The style is set only after the host is up, since it writes into the ImGui context in use.
    ApplyStyle();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // Events are matched against this ID so that closes and clicks in other windows are ignored.
    const uint32_t windowID = SDL_GetWindowID(window);

    bool running = true;
    while (running) {
        SDL_Event event;
        // Waits at most 50 ms for the first event, then takes whatever else is queued without
        // waiting; on a timeout a frame is drawn anyway.
        bool haveEvent = SDL_WaitEventTimeout(&event, kIdleWaitMilliseconds) != 0;
        while (running && haveEvent) {
            // A program quit or this window's close button ends the loop at once, without passing
            // the event to ImGui or drawing another frame.
            if (event.type == SDL_QUIT
                || (event.type == SDL_WINDOWEVENT && event.window.windowID == windowID && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                if (callbacks->closeRequested != nullptr)
                    callbacks->closeRequested(callbacks->data);
                running = false;
                break;
            }
            // ImGui sees each event before the mouseDown callback, so a click on a control reaches
            // both.
            host.ProcessEvent(event);
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == windowID && event.button.button == SDL_BUTTON_LEFT
                && callbacks->mouseDown != nullptr) {
                // The coordinates are window-relative pixels narrowed to int16_t; a false answer
                // stops taking events and skips drawing.
                running = callbacks->mouseDown(callbacks->data, static_cast<int16_t>(event.button.x), static_cast<int16_t>(event.button.y));
            }
            haveEvent = SDL_PollEvent(&event) != 0;
        }
        // Leaving here skips the frame entirely.
        if (!running)
            break;

        // Rebinds the dialog's context before each frame, so drawing goes to this window even if a
        // callback made another context current.
        SDL_GL_MakeCurrent(window, context.Context());
        host.BeginFrame();
        host.BeginDialog("##displayselection");
        // The map is drawn first, so the controls paint over it.
        if (map != nullptr)
            DrawMap(*map);
        // A false answer from controlChanged stops drawing the remaining controls, but this frame
        // is still finished and shown before the outer loop ends.
        for (int32_t i = 0; i < controls->CountControls() && running; ++i) {
            const ControlWindow::Control* control = controls->ControlAt(i);
            const uint32_t id = control->id;
            // Long descriptions wrap inside their control's bounds.
            const bool wrap = control->kind == ControlWindow::Kind::kStaticText && control->bounds.right > control->bounds.left;
            // ImGui reads the wrap position as a window-local x, the same space as the control
            // bounds; text whose bounds have no positive width is not wrapped.
            if (wrap)
                ImGui::PushTextWrapPos(static_cast<float>(control->bounds.right));
            // DrawControl draws the control with this ID and reports whether the user changed it
            // in this frame.
            const bool changed = DrawControl(*controls, id);
            if (wrap)
                ImGui::PopTextWrapPos();
            if (changed && callbacks->controlChanged != nullptr)
                running = callbacks->controlChanged(callbacks->data, id);
        }
        host.EndDialog();
        int drawableWidth = 0;
        int drawableHeight = 0;
        // The drawable size can exceed the window size on high-density displays, so the viewport
        // takes it to cover the whole framebuffer.
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        host.EndFrame();
        context.SwapBuffers();
    }

    // The same teardown as the failure path, ending with the caller's context made current again.
    host.Shutdown();
    context.Destroy();
    SDL_DestroyWindow(window);
    if (previousContext != nullptr)
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    LOG_RETURN(true);
}
