// Helpers for the sprite tests: a test-only "SPRT" writer, containers in either byte order, and a live OpenGL
// context with a pixel-for-unit projection and read-back.
#include "SpriteTestSupport.h"

#include "ContainerBytes.h"

#include "display/SpriteImage.h"

#include "foundation/MFile.h"
#include "foundation/Transformation.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

namespace spritetest {

// Copies the sheet's numbers into a blank header; the two scales and the frame rate go through
// EncodeFixed into 16.16 words, and the creation text is fixed so that every block built from the
// same Sheet is identical.
SpriteSheetHeader HeaderFor(const Sheet& sheet)
{
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    SpriteSheetHeader::SetText(header.name, sheet.name.c_str(), ' ');
    SpriteSheetHeader::SetText(header.created, "2024/05/06 07:08:09 ", ' ');
    header.format = sheet.format;
    header.tiling = sheet.tiling;
    header.width = sheet.width;
    header.height = sheet.height;
    header.framesAcross = sheet.across;
    header.framesDown = sheet.down;
    header.loopMode = sheet.loopMode;
    header.firstFrame = sheet.firstFrame;
    header.lastFrame = sheet.lastFrame;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(sheet.horizontalScale);
    header.verticalScale = SpriteSheetHeader::EncodeFixed(sheet.verticalScale);
    header.frameRate = SpriteSheetHeader::EncodeFixed(sheet.frameRate);
    // The layout tag always follows the format, so a Sheet cannot carry a mismatched tag.
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(sheet.format);
    return header;
}

// Grows a block that is too short up to the header size but never shrinks it, then overwrites only
// the header bytes, so any pixels after them stay in place.
void StoreHeader(std::vector<uint8_t>& block, const SpriteSheetHeader& header, bool bigEndian)
{
    if (block.size() < SpriteSheetHeader::kHeaderSize)
        block.resize(SpriteSheetHeader::kHeaderSize);
    // ASSERT_TRUE in this void helper returns only from the helper; the caller carries on with
    // whatever the block holds.
    ASSERT_TRUE(SpriteSheetHeader::WriteHeader(header, block, bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
}

std::vector<uint8_t> BuildBlock(const Sheet& sheet, bool bigEndian)
{
    std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize);
    StoreHeader(block, HeaderFor(sheet), bigEndian);
    // Explicit pixels are appended as they are, with no check against width × height × bytes per
    // pixel.
    if (!sheet.pixels.empty()) {
        block.insert(block.end(), sheet.pixels.begin(), sheet.pixels.end());
        return block;
    }
    // An unknown format has 0 bytes per pixel, so this is raised to 1; the min with 4 keeps each
    // copy inside the four-byte fill. For example, a 4×4 RGB sheet gets 16 copies of the fill's
    // first 3 bytes, which is 48 bytes.
    const uint32_t bytesPerPixel = std::max<uint32_t>(SpriteSheetHeader::BytesPerPixel(sheet.format), 1);
    for (uint32_t pixel = 0; pixel < sheet.width * sheet.height; ++pixel)
        block.insert(block.end(), sheet.fill.begin(), sheet.fill.begin() + std::min<uint32_t>(bytesPerPixel, 4));
    return block;
}

// The image stays owned by the unique_ptr until the manager has accepted it, so every early false
// return frees it.
bool AddPlainSheet(SpriteManager& sprites, uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
{
    Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.fill = colour;
    const std::vector<uint8_t> block = BuildBlock(sheet);
    auto image = std::make_unique<SpriteImage>();
    if (!image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())))
        return false;
    image->resourceID = id;
    if (!sprites.InitializeNewSpriteFromPointer(image.get()))
        return false;
    (void)image.release();
    return true;
}

void WriteSheetContainer(const std::filesystem::path& folder, const char* fileName,
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sheets, bool bigEndian)
{
    // Sorting by ID gives the container its resources in ascending ID order, whatever order the
    // caller passed them in.
    std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<containerbytes::Resource> resources;
    for (auto& [id, block] : sheets)
        resources.push_back({"SPRT", id, "Sheet " + std::to_string(id), std::move(block)});
    ASSERT_TRUE(testsupport::WriteWholeFile(folder / fileName, containerbytes::Build(resources, bigEndian)));
}

// The base video setup comes first, then the window system, and the GL attributes are set before
// the window is created so the window is made with them.
void GLTest::SetUp()
{
    VideoTest::SetUp();
    ASSERT_TRUE(window.Initialize());
    SDLGLContext::SetAttributes();
    const Rect area {0, 0, 768, 1024};
    ASSERT_TRUE(window.CreateWindow("Kestrova sprites", kWidth, kHeight, &area));
    ASSERT_TRUE(context.Create(window.GetWindow())) << SDL_GetError();
    // Starts every test with the projection and state that Clear sets and a black buffer.
    Clear(0, 0, 0);
}

// Undoes SetUp in reverse order, with the context destroyed before its window, and resets the byte
// order in case a test changed it.
void GLTest::TearDown()
{
    context.Destroy();
    EXPECT_TRUE(window.DisposeWindow());
    MFile::currentEndianness = MFile::hostEndianness;
    VideoTest::TearDown();
}

void GLTest::Clear(uint8_t red, uint8_t green, uint8_t blue)
{
    // The viewport and orthographic projection make one unit one pixel with the origin at the
    // bottom left; the identity modelview, with depth and scissor tests off, leaves nothing to
    // move or clip the drawing.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::array<int32_t, 4> GLTest::ReadPixel(int32_t x, int32_t y) const
{
    uint8_t pixel[4] = {};
    // A pack alignment of 1 keeps glReadPixels from padding rows, whatever the previous setting
    // was.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Reads the whole buffer once, rows bottom-up as glReadPixels returns them, so box[1] is the
// lowest row and box[3] the highest; alpha is ignored.
std::array<int32_t, 4> GLTest::DrawnBox(const std::array<int32_t, 3>& background, int32_t tolerance) const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::array<int32_t, 4> box = {-1, -1, -1, -1};
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = pixels.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
            bool differs = false;
            for (int32_t channel = 0; channel < 3; ++channel)
                differs = differs || std::abs(pixel[channel] - background[channel]) > tolerance;
            if (!differs)
                continue;
            // -1 in box[0] means nothing has been found yet, so the first differing pixel starts
            // the box on its own.
            if (box[0] < 0) {
                box = {x, y, x, y};
            } else {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
        }
    }
    return box;
}

SheetFiles::SheetFiles() = default;

// Puts the byte order back even when a loading test changed it and then failed.
SheetFiles::~SheetFiles()
{
    MFile::currentEndianness = MFile::hostEndianness;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return a value, and signals the
// failure by returning null.
std::unique_ptr<MResourceFile> SheetFiles::Open(const char* fileName) const
{
    MPath folder;
    const std::filesystem::path path = temp.Path();
    EXPECT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
    auto file = std::make_unique<MResourceFile>();
    EXPECT_TRUE(file->OpenResourceFile(&folder, fileName)) << fileName;
    if (!file->IsOpen())
        return nullptr;
    return file;
}

// Unlike AddPlainSheet, a failed build from memory only records a failure and still tries to list
// the image; when listing fails, the unique_ptr frees it.
SpriteImage* AddSolidSheet(SpriteManager& sprites, uint32_t id, uint32_t width, uint32_t height,
    std::array<uint8_t, 4> colour)
{
    Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.fill = colour;
    const std::vector<uint8_t> block = BuildBlock(sheet);
    auto image = std::make_unique<SpriteImage>();
    EXPECT_TRUE(image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    image->resourceID = id;
    if (!sprites.InitializeNewSpriteFromPointer(image.get())) {
        ADD_FAILURE() << "sheet " << id << " not listed";
        return nullptr;
    }
    // The image is handed back as a raw pointer once the manager has listed it.
    return image.release();
}

// The initializer saves the eight statics in a fixed order, and the destructor restores them by
// index in that same order.
PlayFieldView::PlayFieldView(double width, double height, double originX, double originY)
    : saved {Transformation::visibleAreaLeft, Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
          Transformation::visibleAreaTop, Transformation::shipTargetX, Transformation::shipTargetY,
          Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY}
{
    Transformation::visibleAreaLeft = 0.0;
    Transformation::visibleAreaRight = width;
    Transformation::visibleAreaBottom = 0.0;
    Transformation::visibleAreaTop = height;
    Transformation::shipTargetX = originX;
    Transformation::shipTargetY = originY;
    // Zeroing the display target leaves the play-field point (originX, originY) at the window
    // origin.
    Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
}

PlayFieldView::~PlayFieldView()
{
    Transformation::visibleAreaLeft = saved[0];
    Transformation::visibleAreaRight = saved[1];
    Transformation::visibleAreaBottom = saved[2];
    Transformation::visibleAreaTop = saved[3];
    Transformation::shipTargetX = saved[4];
    Transformation::shipTargetY = saved[5];
    Transformation::shipTargetDisplayX = saved[6];
    Transformation::shipTargetDisplayY = saved[7];
}

} // namespace spritetest
