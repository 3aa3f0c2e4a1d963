// Sprite sheets: the colour names, pixel reads, the radar copy and pictures drawn off screen.
#include "display/SpriteImage.h"

#include "foundation/Logger.h"
#include "platform/PictureFile.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

void CopyText(char* text, size_t size, const char* source)
{
    snprintf(text, size, "%s", source);
}

} // namespace

// Builds a colour name from hue in degrees and saturation and value on 0 to 255. Low saturation
// gives a gray shade named by value alone; any other colour gets a brightness prefix joined to a
// hue word. For example, h = 200, s = 180 and v = 240 give "bright turquoise".
void SpriteImage::HueDescription(double h, uint8_t s, uint8_t v, char* text, size_t size)
{
    // With no buffer or no room there is nothing to write, so the text is left untouched.
    if (text == nullptr || size == 0)
        return;
    // Saturation of 15 or less counts as colourless whatever the hue, so these pixels never reach
    // the hue checks below.
    if (s <= 15) {
        if (v <= 63)
            CopyText(text, size, "very dark gray");
        else if (v <= 127)
            CopyText(text, size, "dark gray");
        else if (v >= 224)
            CopyText(text, size, "light gray");
        else
            CopyText(text, size, "medium gray");
        return;
    }
    // Only a NaN or a hue above 360 is rejected. A negative hue passes, and the table names it
    // "red" because it lies below the first bound.
    if (std::isnan(h) || h > 360.0) {
        CopyText(text, size, "unknown");
        return;
    }
    // The value bands are the same as the gray bands above: up to 63, up to 127, and 224 and over,
    // with "medium " in between.
    const char* prefix = "medium ";
    if (v <= 63)
        prefix = "very dark ";
    else if (v <= 127)
        prefix = "dark ";
    else if (v >= 224)
        prefix = "bright ";

    struct HueWord {
        double below;
        const char* word;
    };
    // The bounds rise in steps of 30, so the first bound that exceeds the hue names it. A hue from
    // 345 up to 360 matches no entry and keeps the default "red", joining the 0 to 15 band.
    static constexpr HueWord kWords[] = {{15.0, "red"}, {45.0, "orange"}, {75.0, "yellow"}, {105.0, "lime"},
        {135.0, "green"}, {165.0, "aqua"}, {195.0, "cyan"}, {225.0, "turquoise"}, {255.0, "blue"},
        {285.0, "indigo"}, {315.0, "magenta"}, {345.0, "purple"}};
    const char* word = "red";
    for (const HueWord& entry : kWords) {
        if (h < entry.below) {
            word = entry.word;
            break;
        }
    }
    snprintf(text, size, "%s%s", prefix, word);
}

// Converts and names in one step. For example, 255, 0, 0 becomes hue 0, saturation 255 and value
// 255, which is "bright red"; 100, 100, 100 has saturation 0 and becomes "dark gray".
void SpriteImage::RGBDescription(uint8_t r, uint8_t g, uint8_t b, char* text, size_t size)
{
    double h = 0.0;
    uint8_t s = 0;
    uint8_t v = 0;
    RGBtoHSV(r, g, b, &h, &s, &v);
    HueDescription(h, s, v, text, size);
}

// Picks one popular colour with a chance in proportion to its share. The thresholds rise to 1000
// in ComputePopularColors, and the first record whose threshold exceeds random % 1000 is chosen.
// With thresholds 500, 800 and 1000, a random value of 2650 gives cutoff 650 and record 1.
const SpriteImage::PopularColor* SpriteImage::GetRandomColor(uint32_t random) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Trying to return a color for an uninitialized sprite.");
        return LOG_FAILURE(&popularColors[0]);
    }
    const uint32_t cutoff = random % 1000;
    LOG_VALUE("Cutoff value found was %d.", cutoff);
    for (int32_t place = 0; place < kPopularColorCount; ++place) {
        const PopularColor& record = popularColors[place];
        if (cutoff < record.threshold) {
            LOG_VALUE("Returning color index %d.", place);
            LOG_VALUE("  Red   = %d", record.red);
            LOG_VALUE("  Green = %d", record.green);
            LOG_VALUE("  Blue  = %d", record.blue);
            LOG_RETURN(&record);
        }
        LOG_VALUE("Cutoff is less than current value of %d.", record.threshold);
    }
    // Reached when no threshold exceeds the cutoff, for example when no colour was counted and
    // every threshold is 0; the first record is returned then as well.
    return LOG_FAILURE(&popularColors[0]);
}

// Reads one pixel in row-major order. At x = 3, y = 2 on a sheet 64 pixels wide, the index is 131,
// which is byte 524 for RGBA or byte 393 for RGB.
bool SpriteImage::GetPixelColor(uint32_t x, uint32_t y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const
{
    // Coordinates outside the sheet, or a sheet with no pixels, give false before any output is
    // written.
    if (x >= sheetWidth || y >= sheetHeight || pixels == nullptr)
        return false;
    if (r == nullptr || g == nullptr || b == nullptr || a == nullptr)
        return false;
    const size_t index = static_cast<size_t>(y) * sheetWidth + x;
    if (format == GL_RGBA) {
        const uint8_t* pixel = pixels + index * 4;
        *r = pixel[0];
        *g = pixel[1];
        *b = pixel[2];
        *a = pixel[3];
    } else if (format == GL_RGB) {
        // RGB has no alpha channel, so the pixel is reported as fully opaque.
        const uint8_t* pixel = pixels + index * 3;
        *r = pixel[0];
        *g = pixel[1];
        *b = pixel[2];
        *a = 255;
    }
    return true;
}

// Replaces this sprite with the source reduced 16 times on each side, where each new channel byte
// is the average of a 16 by 16 block. A 512 by 256 sheet of 4 by 2 frames becomes 32 by 16 with 8
// by 8 frames. The scales and the tiling carry over, and this sprite owns the new block.
bool SpriteImage::CreateRadarImage(const SpriteImage* source)
{
    LOG_FUNCTION();
    LOG_MESSAGE("Creating image suitable for radar display from another sprite.");
    // Cleared first, so any failure below leaves the sprite marked uninitialized.
    initialized = false;
    constexpr uint32_t kHeaderSize = SpriteSheetHeader::kHeaderSize;
    // The size check runs before the magic compare, so memcmp never reads past a short block. It
    // also keeps the subtraction on the next check from wrapping.
    if (source == nullptr || source == this || source->data == nullptr || source->dataSize < kHeaderSize
        || memcmp(source->data, SpriteSheetHeader::kMagic, sizeof(SpriteSheetHeader::magic)) != 0) {
        LOG_MESSAGE("Incoming image format invalid!");
        return LOG_FAILURE(false);
    }
    // A loaded sheet keeps its header in host order.
    SpriteSheetHeader sourceHeader;
    memcpy(&sourceHeader, source->data, kHeaderSize);
    const uint32_t bytesPerPixel = SpriteSheetHeader::BytesPerPixel(sourceHeader.format);
    // A bytes-per-pixel of 0 marks a format this code cannot read. The pixel block that the header
    // promises must also lie wholly inside the source data.
    if (bytesPerPixel == 0 || sourceHeader.PixelBytes() > source->dataSize - kHeaderSize) {
        LOG_MESSAGE("Incoming image format invalid!");
        return LOG_FAILURE(false);
    }
    // Both tables are indexed by the header's format word in the same order, so an entry added to
    // one needs a matching entry in the other.
    static constexpr GLenum kFormats[] = {GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_ALPHA};
    static constexpr const char* kFormatLines[] = {"  Format ................ GL_RGB",
        "  Format ................ GL_RGBA", "  Format ................ GL_LUMINANCE",
        "  Format ................ GL_LUMINANCE_ALPHA", "  Format ................ GL_ALPHA"};
    const uint16_t sourceWidth = SpriteSheetHeader::Low16(sourceHeader.width);
    const uint16_t sourceHeight = SpriteSheetHeader::Low16(sourceHeader.height);
    const uint16_t across = SpriteSheetHeader::Low16(sourceHeader.framesAcross);
    const uint16_t down = SpriteSheetHeader::Low16(sourceHeader.framesDown);
    // Both factors fit in 16 bits, so their product in 32 bits cannot overflow. Zero frames would
    // make the frame-size divisions below divide by zero.
    const uint32_t frames = static_cast<uint32_t>(across) * down;
    if (frames == 0 || frames > kMaximumFrames) {
        LOG_VALUE("  Too many frames used (more than 64) or none: %d", frames);
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }

    // Every field below is rewritten from here on, so this part runs only after the source has
    // passed all checks.
    CleanUpPredecessor();
    format = kFormats[sourceHeader.format];
    LOG_MESSAGE(kFormatLines[sourceHeader.format]);
    // Integer division drops any remainder: a source 520 pixels wide gives 32, and its last 8
    // columns are never sampled.
    sheetWidth = static_cast<uint16_t>(sourceWidth / 16);
    sheetHeight = static_cast<uint16_t>(sourceHeight / 16);
    framesAcross = across;
    framesDown = down;
    frameWidth = static_cast<uint16_t>(sheetWidth / framesAcross);
    frameHeight = static_cast<uint16_t>(sheetHeight / framesDown);
    frameCount = static_cast<uint16_t>(frames);
    LOG_VALUE("  Total sprite width .... %d", sheetWidth);
    LOG_VALUE("  Total sprite height ... %d", sheetHeight);
    LOG_VALUE("  Horizontal frames ..... %d", framesAcross);
    LOG_VALUE("  Vertical frames ....... %d", framesDown);
    LOG_VALUE("  Total frames .......... %d", frameCount);
    LOG_VALUE("  Frame width ........... %d", frameWidth);
    LOG_VALUE("  Frame height .......... %d", frameHeight);
    horizontalScale = SpriteSheetHeader::DecodeScale(sourceHeader.horizontalScale);
    verticalScale = SpriteSheetHeader::DecodeScale(sourceHeader.verticalScale);
    // A zero scale would collapse the drawn quad and a negative one would mirror it, so either
    // falls back to 1.
    if (horizontalScale <= 0.0)
        horizontalScale = 1.0;
    if (verticalScale <= 0.0)
        verticalScale = 1.0;
    char text[96];
    snprintf(text, sizeof(text), "  Horizontal scaling .... %f", horizontalScale);
    LOG_MESSAGE(text);
    snprintf(text, sizeof(text), "  Vertical scaling ...... %f", verticalScale);
    LOG_MESSAGE(text);

    // For an RGBA result of 32 by 16, the block holds the header plus 4 × 32 × 16 = 2048 pixel
    // bytes; the trailing () zero-fills it.
    const uint32_t size = kHeaderSize + bytesPerPixel * sheetWidth * sheetHeight;
    uint8_t* block = new (std::nothrow) uint8_t[size]();
    if (block == nullptr) {
        LOG_MESSAGE("Unable to create a new handle to store the new graphic!");
        return LOG_FAILURE(false);
    }
    // The texts and the format and tiling words of the source; the rest of the header as a new sheet has it.
    SpriteSheetHeader header {};
    // Only the bytes ahead of width come from the source; the size, frame and scale words are then
    // set for the reduced sheet.
    memcpy(&header, source->data, offsetof(SpriteSheetHeader, width));
    header.width = sheetWidth;
    header.height = sheetHeight;
    header.framesAcross = framesAcross;
    header.framesDown = framesDown;
    header.horizontalScale = sourceHeader.horizontalScale;
    header.verticalScale = sourceHeader.verticalScale;
    memcpy(block, &header, kHeaderSize);

    LOG_MESSAGE("Scaling radar image by 1/16.");
    const uint8_t* sourcePixels = source->data + kHeaderSize;
    uint8_t* target = block + kHeaderSize;
    for (uint32_t y = 0; y < sheetHeight; ++y) {
        for (uint32_t x = 0; x < sheetWidth; ++x) {
            for (uint32_t channel = 0; channel < bytesPerPixel; ++channel) {
                // The sum is at most 256 × 255 = 65280, and dividing by 256 truncates. A block
                // with 128 values of 200 and 128 of 201 sums to 51328 and averages to 200.
                uint32_t sum = 0;
                for (uint32_t row = y * 16; row < y * 16 + 16; ++row) {
                    const uint8_t* line = sourcePixels + (static_cast<size_t>(row) * sourceWidth + x * 16) * bytesPerPixel;
                    for (uint32_t column = 0; column < 16; ++column)
                        sum += line[column * bytesPerPixel + channel];
                }
                *target++ = static_cast<uint8_t>(sum / 256);
            }
        }
    }

    // The block becomes this sprite's data only after it is fully written, and pixels points just
    // past its header.
    data = block;
    ownsData = true;
    dataSize = size;
    pixels = data + kHeaderSize;
    tiled = sourceHeader.tiling == SpriteSheetHeader::kTiled;
    ComputeDrawnSizes();
    ComputeCorners();
    // If this step fails, the block stays attached but initialized remains false, so
    // GetRandomColor refuses the sprite.
    if (!FinalizeSpriteSetup()) {
        LOG_MESSAGE("Could not finalize texture so SpriteImage initialization failed!");
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_MESSAGE("Creation of radar image based on other graphic was successful.");
    LOG_RETURN(true);
}

// Reads a picture file and writes it into the world as 4-byte red, green, blue, alpha pixels with
// unpadded rows, then returns a status code. It also sets this sprite's sheet width and height to
// the picture's size.
int32_t SpriteImage::DrawPictureIntoGraphicsWorld(const char* path, GraphicsWorld* world, uint8_t** pixelAddress,
                                                  uint32_t* rowBytes)
{
    LOG_FUNCTION();
    if (path == nullptr || world == nullptr)
        return LOG_FAILURE(kPictureBadArgument);
    PictureFileData picture;
    if (!PictureFile::Read(path, &picture)) {
        LOG_TEXT("Could not read the picture \"%s\".", path);
        return LOG_FAILURE(kPictureUnreadable);
    }
    // The sheet's size fields are 16 bits wide; the picture reader's own limit keeps within them.
    static_assert(PictureFile::kMaximumSide <= UINT16_MAX);
    // A zero side is rejected before any field of the sprite or the world changes.
    if (picture.width == 0 || picture.height == 0)
        return LOG_FAILURE(kPictureEmpty);
    sheetWidth = static_cast<uint16_t>(picture.width);
    sheetHeight = static_cast<uint16_t>(picture.height);
    world->width = picture.width;
    world->height = picture.height;
    world->rowBytes = picture.width * 4;
    // Zero-filling first means any pixels the picture does not supply stay transparent black.
    world->pixels.assign(size_t(world->rowBytes) * world->height, 0);
    // The picture file gives alpha first; the world keeps red, green, blue, alpha.
    for (size_t i = 0; i + 3 < picture.pixels.size() && i + 3 < world->pixels.size(); i += 4) {
        world->pixels[i] = picture.pixels[i + 1];
        world->pixels[i + 1] = picture.pixels[i + 2];
        world->pixels[i + 2] = picture.pixels[i + 3];
        world->pixels[i + 3] = picture.pixels[i];
    }
    if (pixelAddress != nullptr)
        *pixelAddress = world->pixels.data();
    if (rowBytes != nullptr)
        *rowBytes = world->rowBytes;
    LOG_VALUE("Drew the picture into a graphics world %d pixels wide.", world->width);
    LOG_RETURN(kPictureDrawn);
}
