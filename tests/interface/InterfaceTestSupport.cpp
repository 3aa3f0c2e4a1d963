// Helpers for the interface tests: dialog installation, synthetic input, sound recording and the GL context.
#include "InterfaceTestSupport.h"

#include "ContainerBytes.h"
#include "SpriteTestSupport.h"

#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "display/TextRendererFonts.h"

#include "foundation/MEventQueue.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "interface/DialogList.h"
#include "interface/Interface.h"
#include "platform/SDLEventTranslator.h"

#include <GL/gl.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace interfacetest {

namespace {

// Shared by every SoundRecorder. The hook is the plain function RecordSound, which has nowhere
// else to write.
std::vector<uint32_t> playedSounds;

void RecordSound(uint32_t category)
{
    playedSounds.push_back(category);
}

} // namespace

bool InstallDialogs(const std::filesystem::path& folder, const std::vector<std::pair<uint32_t, DialogResourceBuilder>>& dialogs,
    double xOffset, double yOffset, bool bigEndian)
{
    std::vector<containerbytes::Resource> resources;
    for (const auto& [id, builder] : dialogs)
        resources.push_back({"DLOG", id, "Dialog", builder.Build(bigEndian ? MFile::kBigEndian : MFile::kLittleEndian)});
    // The container receives the resources in ascending ID order, whatever the order of `dialogs`.
    std::sort(resources.begin(), resources.end(),
        [](const containerbytes::Resource& a, const containerbytes::Resource& b) { return a.id < b.id; });
    // The container is written to disk and then read back through MPath and MResourceFile, just as
    // the program reads dialogs.
    if (!testsupport::WriteWholeFile(folder / "Dialogs.kstv", containerbytes::Build(resources, bigEndian)))
        return false;
    MPath path;
    if (!path.InitializePathFromDirectoryFSRef(&folder))
        return false;
    MResourceFile file;
    if (!file.OpenResourceFile(&path, "Dialogs.kstv"))
        return false;
    // The cache is emptied before the offsets are set, and the offsets are set before any dialog
    // is added.
    dialogList.Initialize();
    dialogList.xOffset = xOffset;
    dialogList.yOffset = yOffset;
    bool added = true;
    for (const auto& [id, builder] : dialogs)
        added = dialogList.AddNewDialog(&file, id) && added;
    (void)file.CloseResourceFile();
    // Reset after the file is closed, so later reads in the same process use the host byte order
    // again.
    MFile::currentEndianness = MFile::hostEndianness;
    return added;
}

bool LoadTestFonts()
{
    // Initialises the sprite manager only when needed, so repeated calls within one context are
    // allowed.
    if (!spriteManager.IsInitialized() && !spriteManager.Initialize())
        return false;
    // A 128 x 128 sheet split 8 by 8 into 64 frames (0 to 63), each a 16 x 16 glyph cell.
    spritetest::Sheet sheet;
    sheet.width = 128;
    sheet.height = 128;
    sheet.across = 8;
    sheet.down = 8;
    sheet.lastFrame = 63;
    sheet.name = "Test font";
    const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
    // The same block goes under every font sheet ID. IDs that already exist are left as they are,
    // so a second call does not fail on them.
    for (uint32_t id = kFirstFontSheetID; id <= kLastFontSheetID; ++id) {
        if (!spriteManager.SpriteExists(id)
            && !spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), id))
            return false;
    }
    // The renderer is initialised only after every sheet exists.
    return textRenderer.Initialize();
}

void UnloadTestFonts()
{
    // The sheets are deleted first, then the renderer is initialised again. The result of that
    // call is ignored.
    spriteManager.DeleteSprites(kFirstFontSheetID, kLastFontSheetID);
    (void)textRenderer.Initialize();
}

void ResetInterfaceState()
{
    // Every entry of the control table goes back to a default-constructed control, not only the
    // first numberControls.
    for (DialogControl& control : controls)
        control = DialogControl();
    numberControls = 0;
    textFocus = kNoDialogControl;
    defaultOkayButton = kNoDialogControl;
    defaultCancelButton = kNoDialogControl;
    lastItemOver = kNoDialogControl;
    mouseX = 0;
    mouseY = 0;
    mouseButtonDown = false;
    mouseDragging = false;
    shiftMouseDown = false;
    dialogItemClicked = -1;
    dialogButtonClicked = false;
    specialKeyEventHandling = false;
    // Points the global queue at this file's eventQueue before initialising it.
    MEventQueue::eventQueue = &eventQueue;
    // ASSERT_TRUE in a void function returns at once on failure, so the translator and the
    // converter would then not be reset.
    ASSERT_TRUE(eventQueue.Initialize());
    eventQueue.StartEventQueue();
    SDLEventTranslator::eventTranslator->Reset();
    SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
}

// The constructor empties the record and installs the hook; the destructor removes it.
SoundRecorder::SoundRecorder()
{
    playedSounds.clear();
    SetInterfaceSoundFunction(&RecordSound);
}

SoundRecorder::~SoundRecorder()
{
    SetInterfaceSoundFunction(nullptr);
}

const std::vector<uint32_t>& SoundRecorder::Played() const
{
    return playedSounds;
}

void SoundRecorder::Clear()
{
    playedSounds.clear();
}

void Input::Send(const SDL_Event& event)
{
    // One SDL event can become up to kMaxEventsPerSDLEvent queued events, which are added in the
    // translator's order.
    MPlatformEvent translated[SDLEventTranslator::kMaxEventsPerSDLEvent];
    const int32_t count = SDLEventTranslator::eventTranslator->Translate(event, translated);
    for (int32_t index = 0; index < count; ++index)
        eventQueue.AddNewEvent(translated[index]);
}

void Input::KeyDown(SDL_Scancode scancode, SDL_Keycode symbol)
{
    Send(platformtest::KeyEvent(SDL_KEYDOWN, scancode, symbol, 0));
}

void Input::KeyUp(SDL_Scancode scancode, SDL_Keycode symbol)
{
    Send(platformtest::KeyEvent(SDL_KEYUP, scancode, symbol, 0));
}

void Input::Key(SDL_Scancode scancode, SDL_Keycode symbol)
{
    KeyDown(scancode, symbol);
    KeyUp(scancode, symbol);
}

void Input::Type(const std::string& text)
{
    for (const char character : text) {
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        bool shift = false;
        // Capitals use the same scancode as lower case, with left shift held around the key.
        if (character >= 'a' && character <= 'z') {
            scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (character - 'a'));
        } else if (character >= 'A' && character <= 'Z') {
            scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (character - 'A'));
            shift = true;
        } else if (character >= '1' && character <= '9') {
            // SDL numbers the scancodes 1 to 9 in a row with 0 after 9, so '0' needs its own case.
            scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (character - '1'));
        } else if (character == '0') {
            scancode = SDL_SCANCODE_0;
        } else if (character == ' ') {
            scancode = SDL_SCANCODE_SPACE;
        } else {
            // Any other character fails the test and is skipped; no key is sent for it.
            ADD_FAILURE() << "no key for '" << character << "'";
            continue;
        }
        if (shift)
            KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
        // The keycode comes from SDL's current keyboard layout for that scancode.
        Key(scancode, SDL_GetKeyFromScancode(scancode));
        if (shift)
            KeyUp(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    }
}

void Input::Press(int32_t x, int32_t y)
{
    Send(platformtest::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y, 0));
}

void Input::Release(int32_t x, int32_t y)
{
    Send(platformtest::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y, 0));
}

void Input::Move(int32_t x, int32_t y)
{
    Send(platformtest::MotionEvent(x, y, 0, 0));
}

void Input::Drag(int32_t x, int32_t y)
{
    // A motion with the left button held, where Move sends one with no buttons.
    Send(platformtest::MotionEvent(x, y, SDL_BUTTON_LMASK, 0));
}

void GLContextTest::OpenContext(int32_t width, int32_t height)
{
    // The video subsystem is set up before the window is initialised.
    VideoTest::SetUp();
    contextWidth = width;
    contextHeight = height;
    ASSERT_TRUE(window.Initialize());
    SDLGLContext::SetAttributes();
    const Rect area {0, 0, 768, 1024};
    ASSERT_TRUE(window.CreateWindow("Kestrova interface", width, height, &area));
    // On failure, SDL's error message goes into the test output.
    ASSERT_TRUE(context.Create(window.GetWindow())) << SDL_GetError();
    ResetProjection();
    Clear(0.0, 0.0, 0.0);
}

void GLContextTest::TearDown()
{
    // The context is destroyed before its window, and the byte order is reset before the video
    // teardown.
    context.Destroy();
    EXPECT_TRUE(window.DisposeWindow());
    MFile::currentEndianness = MFile::hostEndianness;
    VideoTest::TearDown();
}

void GLContextTest::ResetProjection() const
{
    // One unit per pixel with the origin at the bottom left. For 800 x 600, x runs 0 to 800 and y
    // runs 0 to 600.
    glViewport(0, 0, contextWidth, contextHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, contextWidth, 0.0, contextHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void GLContextTest::Clear(double red, double green, double blue) const
{
    glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<int32_t, 4> GLContextTest::ReadPixel(int32_t x, int32_t y) const
{
    uint8_t pixel[4] = {};
    // An alignment of 1 keeps the rows tightly packed for any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<uint8_t> GLContextTest::ReadBuffer() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(contextWidth) * contextHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, contextWidth, contextHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool GLContextTest::SavePicture(const std::filesystem::path& file) const
{
    const std::vector<uint8_t> pixels = ReadBuffer();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, contextWidth, contextHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    const size_t row = static_cast<size_t>(contextWidth) * 4;
    // GL rows run bottom first, while the surface runs top first. With a height of 600, surface
    // row 0 takes GL row 599. The destination uses surface->pitch, which can be wider than width *
    // 4.
    for (int32_t y = 0; y < contextHeight; ++y) {
        memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            pixels.data() + static_cast<size_t>(contextHeight - 1 - y) * row, row);
    }
    // IMG_SavePNG returns 0 on success. The surface is freed whether or not the save worked.
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace interfacetest
