// Dear ImGui on an SDL window with an OpenGL context: the frame, the input it takes, and the dialog surface.
#include "platform/ImGuiDialogHost.h"

#include "foundation/Logger.h"

#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL_opengl.h>

ImGuiDialogHost* ImGuiDialogHost::runningHost = nullptr;

namespace {

// Maps SDL's buttons onto ImGui's 0 left, 1 right, 2 middle; other buttons give -1 and are left to
// the back end alone.
int32_t ButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

bool ImGuiDialogHost::Initialize(SDL_Window* newWindow, SDL_GLContext context)
{
    LOG_FUNCTION();
    // A second host is refused before any ImGui context is made, so the running host's state is
    // untouched.
    if (runningHost != nullptr || newWindow == nullptr || context == nullptr) {
        LOG_MESSAGE("The dialog toolkit is already running or has no window.");
        return LOG_FAILURE(false);
    }
    IMGUI_CHECKVERSION();
    imguiContext = ImGui::CreateContext();
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written beside the program.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(newWindow, context)) {
        LOG_MESSAGE("The dialog toolkit could not use the window.");
        // The SDL back end failed, so backendsReady is still false and Shutdown only destroys the
        // context.
        Shutdown();
        return LOG_FAILURE(false);
    }
    if (!ImGui_ImplOpenGL2_Init()) {
        LOG_MESSAGE("The dialog toolkit could not use OpenGL.");
        // The SDL back end did start, so it is shut down here; Shutdown will not do it while
        // backendsReady is false.
        ImGui_ImplSDL2_Shutdown();
        Shutdown();
        return LOG_FAILURE(false);
    }
    backendsReady = true;
    window = newWindow;
    runningHost = this;
    LOG_RETURN(true);
}

void ImGuiDialogHost::Shutdown()
{
    // Does nothing when no context exists, so a second call, or the destructor after a failed
    // Initialize, has no effect.
    if (imguiContext == nullptr)
        return;
    ImGui::SetCurrentContext(imguiContext);
    if (backendsReady) {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imguiContext);
    imguiContext = nullptr;
    backendsReady = false;
    window = nullptr;
    havePointer = false;
    if (runningHost == this)
        runningHost = nullptr;
}

bool ImGuiDialogHost::ProcessEvent(const SDL_Event& event)
{
    if (imguiContext == nullptr)
        return false;
    ImGui::SetCurrentContext(imguiContext);
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // The host keeps its own pointer copy before the back end sees the event; BeginFrame
        // writes it over what ImGui has.
        havePointer = true;
        pointerX = static_cast<float>(event.motion.x);
        pointerY = static_cast<float>(event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        havePointer = true;
        pointerX = static_cast<float>(event.button.x);
        pointerY = static_cast<float>(event.button.y);
        const int32_t index = ButtonIndex(event.button.button);
        if (index >= 0) {
            // A release clears held but not pressed, so a press and release between two frames
            // still reaches ImGui as a down button for one frame.
            held[index] = event.type == SDL_MOUSEBUTTONDOWN;
            if (held[index])
                pressed[index] = true;
        }
        break;
    }
    default:
        break;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool isMouse = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL;
    const bool isKeyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // The capture flags are set while a frame is built, so they answer for the last frame, not for
    // this event.
    return (isMouse && io.WantCaptureMouse) || (isKeyboard && io.WantCaptureKeyboard);
}

void ImGuiDialogHost::BeginFrame()
{
    if (imguiContext == nullptr)
        return;
    ImGui::SetCurrentContext(imguiContext);
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Written after the back ends' NewFrame and before ImGui::NewFrame, so these values are the
    // ones the frame uses.
    if (havePointer)
        io.MousePos = ImVec2(pointerX, pointerY);
    for (int32_t i = 0; i < 3; ++i) {
        // OR-ing keeps a press the back end already reported; pressed is cleared so a click lasts
        // one frame.
        io.MouseDown[i] = io.MouseDown[i] || held[i] || pressed[i];
        pressed[i] = false;
    }
    ImGui::NewFrame();
}

void ImGuiDialogHost::BeginDialog(const char* name)
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Zero padding makes control bounds count from the surface's top-left corner; EndDialog pops
    // it after End.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::Begin(name != nullptr ? name : "##dialog", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
            ImGuiWindowFlags_NoBringToFrontOnFocus);
}

void ImGuiDialogHost::EndDialog()
{
    ImGui::End();
    ImGui::PopStyleVar();
}

void ImGuiDialogHost::EndFrame()
{
    if (imguiContext == nullptr)
        return;
    ImGui::SetCurrentContext(imguiContext);
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    // The viewport covers the whole display size ImGui was given before its draw data is rendered.
    glViewport(0, 0, static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
}
