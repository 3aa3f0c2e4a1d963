// A small picture as pixels and texture: set-up from bytes or a 'THUM' resource, readback, drawing, storing.
#include "shell/Thumbnail.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// A valid side is a power of two within 2..1024; the bit test clears the lowest set bit, so 64 &
// 63 is 0 and passes, while 48 & 47 is 32 and is rejected.
bool IsSide(uint32_t side)
{
    return side >= Thumbnail::kSmallestSide && side <= Thumbnail::kLargestSide && (side & (side - 1)) == 0;
}

// Any format other than RGBA counts as 3 bytes, so callers check the format separately.
uint32_t BytesPerPixel(int32_t format)
{
    return format == Thumbnail::kFormatRGBA ? 4 : 3;
}

} // namespace

Thumbnail::~Thumbnail()
{
    // The texture belongs to the game's context, which may already be gone at exit: only the pixels are freed.
    pixels.clear();
}

// Set-up methods call this lazily while `initialized` is false, so a failure here is retried on
// the next set-up.
bool Thumbnail::Initialize()
{
    LOG_FUNCTION();
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr) {
        LOG_MESSAGE("The MGLProperties singleton was NULL.");
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}

// RGBA payloads are 4 × 4^k bytes and never a multiple of 3, while RGB payloads always are, so the
// remainder alone picks the format. For example, 12288 is RGB with side 64, and 16384 is RGBA with
// side 64. A null out-pointer is skipped, so the method can serve as a pure check.
bool Thumbnail::PayloadFormat(uint32_t length, int32_t* format, uint32_t* side)
{
    const int32_t kind = length % 3 == 0 ? kFormatRGB : kFormatRGBA;
    const uint32_t bytes = BytesPerPixel(kind);
    for (uint32_t size = kSmallestSide; size <= kLargestSide; size *= 2) {
        if (size * size * bytes == length) {
            if (format != nullptr)
                *format = kind;
            if (side != nullptr)
                *side = size;
            return true;
        }
    }
    return false;
}

bool Thumbnail::PrepareImage(int32_t format, uint32_t newWidth, uint32_t newHeight)
{
    if (!initialized && !Initialize())
        return false;
    // A new shape or format drops the old picture and deletes its texture, so UploadTexture
    // defines a fresh one. A matching shape keeps the texture for a sub-image update.
    if (hasImage && (format != pixelFormat || newWidth != width || newHeight != height))
        CleanUpThumbnail();
    // This check runs after the clean-up above, so an unsupported request following a differing
    // picture leaves the thumbnail empty.
    if (!IsSide(newWidth) || !IsSide(newHeight) || (format != kFormatRGB && format != kFormatRGBA)) {
        LOG_MESSAGE("The thumbnail size or format is not supported.");
        return false;
    }
    pixelFormat = format;
    bytesPerPixel = BytesPerPixel(format);
    width = newWidth;
    height = newHeight;
    // The buffer is tightly packed; for example, 64 × 64 RGBA gives 16384 bytes. Each caller
    // overwrites every byte.
    pixels.resize(static_cast<size_t>(width) * height * bytesPerPixel);
    return true;
}

bool Thumbnail::UploadTexture()
{
    // A texture name is made only once and lives until CleanUpThumbnail. If no name can be made,
    // the thumbnail reports no image.
    if (texture == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            LOG_MESSAGE("Could not create a texture for the thumbnail.");
            hasImage = false;
            return false;
        }
        texture = name;
        glBindTexture(GL_TEXTURE_2D, texture);
        // The properties are initialized on demand only to learn whether edge clamping is
        // available.
        if (glProperties != nullptr && !glProperties->initialized)
            (void)glProperties->Initialize();
        const GLint wrap = glProperties != nullptr && glProperties->edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    // Rows have no padding, and an RGB row of 2 pixels is 6 bytes, so the unpack alignment must be
    // 1 rather than the default 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto glWidth = static_cast<GLsizei>(width);
    const auto glHeight = static_cast<GLsizei>(height);
    // Storage defined with the same size and format is refilled in place. Otherwise it is
    // redefined and its shape recorded; after CleanUpThumbnail the recorded shape is 0, which
    // always forces this branch.
    if (textureWidth == width && textureHeight == height && textureFormat == pixelFormat) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glWidth, glHeight, static_cast<GLenum>(pixelFormat),
            GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat, glWidth, glHeight, 0, static_cast<GLenum>(pixelFormat),
            GL_UNSIGNED_BYTE, pixels.data());
        textureWidth = width;
        textureHeight = height;
        textureFormat = pixelFormat;
    }
    hasImage = true;
    return true;
}

bool Thumbnail::InitializeEmpty(int32_t format, uint32_t newWidth, uint32_t newHeight)
{
    LOG_FUNCTION();
    if (!PrepareImage(format, newWidth, newHeight))
        return LOG_FAILURE(false);
    // Filling every byte with 255 gives opaque white, including the alpha channel of RGBA.
    memset(pixels.data(), 255, pixels.size());
    if (!UploadTexture())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool Thumbnail::InitializeFromImageData(const uint8_t* data, int32_t format, uint32_t newWidth, uint32_t newHeight,
                                        uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                        uint32_t sourceBytesPerPixel, uint32_t sourceRowBytes)
{
    LOG_FUNCTION();
    if (data == nullptr || !PrepareImage(format, newWidth, newHeight))
        return LOG_FAILURE(false);
    // Alpha is taken from the source only when both the target is RGBA and the source has 4-byte
    // pixels.
    const bool copyAlpha = pixelFormat == kFormatRGBA && sourceBytesPerPixel == 4;
    uint8_t* out = pixels.data();
    for (uint32_t row = 0; row < height; ++row) {
        // Each row starts at the caller's stride, so padded source rows work while the output
        // stays tight. A BGRA source, for example, passes red 2, green 1, blue 0, alpha 3 and 4
        // bytes per pixel.
        const uint8_t* source = data + static_cast<size_t>(row) * sourceRowBytes;
        for (uint32_t column = 0; column < width; ++column) {
            const uint8_t* pixel = source + static_cast<size_t>(column) * sourceBytesPerPixel;
            *out++ = pixel[red];
            *out++ = pixel[green];
            *out++ = pixel[blue];
            if (pixelFormat == kFormatRGBA)
                *out++ = copyAlpha ? pixel[alpha] : 255;
        }
    }
    if (!UploadTexture())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool Thumbnail::InitializeFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    if (!initialized && !Initialize())
        return LOG_FAILURE(false);
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr)
        return LOG_FAILURE(false);
    const uint32_t length = resource->GetResourceLength();
    int32_t format = 0;
    uint32_t side = 0;
    // The length must exceed the 32-byte frame, and the remainder alone must give a square, so a
    // 12320-byte resource holds a 64 × 64 RGB picture.
    if (length <= kHeaderSize || !PayloadFormat(length - kHeaderSize, &format, &side)) {
        LOG_VALUE("The thumbnail data of %d bytes has no picture size.", length);
        return LOG_FAILURE(false);
    }
    const uint32_t bytes = BytesPerPixel(format);
    // Stored pixels are already in R, G, B(, A) order with tight rows, hence offsets 0..3 and a
    // row of side × bytes, such as 192 for side 64 RGB.
    if (!InitializeFromImageData(resource->GetResourceDataPointer() + kHeaderSize, format, side, side, 0, 1, 2, 3,
            bytes, side * bytes))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void Thumbnail::CopyFromOpenGLContext(int32_t x, int32_t y)
{
    // The read size and format come from the current picture, so one must already exist.
    if (!hasImage)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    std::vector<uint8_t> buffer(pixels.size());
    // Tight packing on readback matches the layout of `pixels`, which lets whole rows be copied
    // with memcpy.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height), static_cast<GLenum>(pixelFormat),
        GL_UNSIGNED_BYTE, buffer.data());
    // The buffer reads bottom row first; the picture runs from its top row.
    for (uint32_t row = 0; row < height; ++row)
        memcpy(pixels.data() + row * rowBytes, buffer.data() + (height - 1 - row) * rowBytes, rowBytes);
    (void)UploadTexture();
}

void Thumbnail::DrawQuad(double x, double y, double quadWidth, double quadHeight) const
{
    // The quad is centred on (x, y) with y growing upward, so the top edge is y + height / 2.
    const double left = x - quadWidth / 2.0;
    const double right = x + quadWidth / 2.0;
    const double top = y + quadHeight / 2.0;
    const double bottom = y - quadHeight / 2.0;
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(left, top);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(left, bottom);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(right, bottom);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(right, top);
    glEnd();
}

void Thumbnail::Draw(double x, double y, double drawWidth, double drawHeight, double fade) const
{
    if (!hasImage)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // With this blend function and colour (1, 1, 1, 1 - fade), only alpha is scaled. The texture
    // colour is added in full, and the destination keeps 1 - (1 - fade) × alpha. For an opaque
    // texel, fade 0 replaces the destination and fade 0.25 keeps a quarter of it. Blending is left
    // enabled afterwards.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(1.0, 1.0, 1.0, 1.0 - fade);
    DrawQuad(x, y, drawWidth, drawHeight);
    glDisable(GL_TEXTURE_2D);
}

void Thumbnail::DrawBright(double x, double y, double drawWidth, double drawHeight, double brightness) const
{
    if (!hasImage)
        return;
    // Draw turns texturing off at its end, so the second quad is a flat grey added over the
    // picture's rectangle. A brightness of 0.2 raises each channel by 0.2, clamped at 1. The blend
    // function Draw sets is restored afterwards.
    Draw(x, y, drawWidth, drawHeight, 0.0);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4d(brightness, brightness, brightness, brightness);
    DrawQuad(x, y, drawWidth, drawHeight);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

bool Thumbnail::StoreResourceData(std::vector<uint8_t>* data) const
{
    if (data == nullptr || !hasImage)
        return false;
    // The zeroed frame keeps the length at 32 plus the payload, so PayloadFormat recognizes the
    // data when it is read back. AddThumbnailResource writes the frame.
    data->assign(kHeaderSize + pixels.size(), 0);
    memcpy(data->data() + kHeaderSize, pixels.data(), pixels.size());
    return true;
}

void Thumbnail::CleanUpThumbnail()
{
    // Deleting the texture needs the game's context current.
    if (texture != 0) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    // Resetting the recorded texture shape makes the next upload define new storage. `initialized`
    // and the singleton pointers are kept.
    texture = 0;
    textureWidth = 0;
    textureHeight = 0;
    textureFormat = 0;
    pixels.clear();
    hasImage = false;
    pixelFormat = kFormatRGB;
    bytesPerPixel = 3;
    width = 0;
    height = 0;
}
