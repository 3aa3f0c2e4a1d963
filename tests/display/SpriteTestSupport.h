// Helpers for the sprite tests: a test-only "SPRT" writer, containers in either byte order, and a live OpenGL
// context with a pixel-for-unit projection and read-back.
#pragma once

#include "PlatformTestSupport.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include "TestSupport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spritetest {

// What a fixture sheet holds; the header numbers in host order, the pixels as the block stores them.
struct Sheet {
    uint32_t format = SpriteSheetHeader::kFormatRGBA;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t across = 1;
    uint32_t down = 1;
    uint32_t loopMode = SpriteSheetHeader::kLooping;
    uint32_t firstFrame = 0;
    uint32_t lastFrame = 0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;
    double frameRate = 10.0;
    uint32_t tiling = SpriteSheetHeader::kNotTiled;
    std::string name = "Test sheet";
    // Empty: every pixel takes `fill` (its first BytesPerPixel bytes).
    std::vector<uint8_t> pixels;
    std::array<uint8_t, 4> fill = {255, 255, 255, 255};
};

// The header the writer would make for `sheet`, in host order.
SpriteSheetHeader HeaderFor(const Sheet& sheet);
// A complete block: header in the chosen byte order, then the pixels.
std::vector<uint8_t> BuildBlock(const Sheet& sheet, bool bigEndian = false);
// A one-frame sheet of one colour, with its texture (a context must be current), listed in `sprites` under `id`.
[[nodiscard]] bool AddPlainSheet(SpriteManager& sprites, uint32_t id, uint32_t width, uint32_t height,
    std::array<uint8_t, 4> colour);
// Replaces the header of a block with `header` (host order) stored in the chosen order.
void StoreHeader(std::vector<uint8_t>& block, const SpriteSheetHeader& header, bool bigEndian = false);

// Writes a container holding one "SPRT" resource per (ID, block), in ascending ID order, into `folder`.
void WriteSheetContainer(const std::filesystem::path& folder, const char* fileName,
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sheets, bool bigEndian = false);

// A live OpenGL context on an offscreen window of kWidth x kHeight pixels: one unit is one pixel, the origin at
// the bottom left, texturing on, the buffer cleared to the background colour.
class GLTest : public platformtest::VideoTest {
protected:
    static constexpr int32_t kWidth = 256;
    static constexpr int32_t kHeight = 256;

    void SetUp() override;
    void TearDown() override;

    // Clears to the colour (0..255 each) and puts the drawing state back to the display's defaults.
    void Clear(uint8_t red, uint8_t green, uint8_t blue);
    [[nodiscard]] std::array<int32_t, 4> ReadPixel(int32_t x, int32_t y) const;
    // Bounds (left, bottom, right, top, inclusive) of the pixels differing from `background` by more than
    // `tolerance` in any channel; all -1 when none do.
    [[nodiscard]] std::array<int32_t, 4> DrawnBox(const std::array<int32_t, 3>& background, int32_t tolerance = 8) const;

    MWindow window;
    SDLGLContext context;
};

// A container folder for the loading tests, with the current byte order put back afterwards.
class SheetFiles {
public:
    SheetFiles();
    ~SheetFiles();
    [[nodiscard]] const std::filesystem::path& Folder() const { return temp.Path(); }
    // Opens `fileName` in the folder; null (and a failed expectation) when it cannot be opened.
    [[nodiscard]] std::unique_ptr<MResourceFile> Open(const char* fileName) const;

private:
    testsupport::TempFolder temp;
};

// A one-colour sheet of that size built from memory (its texture made in the current context) and listed in the
// store as `id`; null after a failed expectation.
SpriteImage* AddSolidSheet(SpriteManager& sprites, uint32_t id, uint32_t width, uint32_t height,
    std::array<uint8_t, 4> colour);

// The view statics of Transformation for a play-field test, put back when it ends: the visible area is the
// window (one unit a pixel) and the play-field point (originX, originY) is drawn at the window's origin.
class PlayFieldView {
public:
    PlayFieldView(double width, double height, double originX = 0.0, double originY = 0.0);
    ~PlayFieldView();
    PlayFieldView(const PlayFieldView&) = delete;
    PlayFieldView& operator=(const PlayFieldView&) = delete;

private:
    std::array<double, 8> saved {};
};

} // namespace spritetest
