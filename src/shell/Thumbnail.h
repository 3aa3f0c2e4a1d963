// A small square picture kept as pixels and as an OpenGL texture: a pilot's photograph or a score picture.
#pragma once

#include <cstdint>
#include <vector>

class MGLProperties;
class MResource;
class SpriteManager;
class VideoTimer;

// Pixels run from the top row down, R, G, B (and A) bytes; width and height are powers of two from 2 to 1024.
// The texture follows the pixels. Empty after construction and after CleanUpThumbnail. Every operation that
// touches the texture needs the game's OpenGL context current. Main thread only.
class Thumbnail {
public:
    static constexpr int32_t kFormatRGB = 0x1907;  // GL_RGB
    static constexpr int32_t kFormatRGBA = 0x1908; // GL_RGBA
    static constexpr uint32_t kSmallestSide = 2;
    static constexpr uint32_t kLargestSide = 1024;
    // The common property-record frame before the pixels of a 'THUM' resource.
    static constexpr uint32_t kHeaderSize = 32;

    Thumbnail() = default;
    ~Thumbnail();
    Thumbnail(const Thumbnail&) = delete;
    Thumbnail& operator=(const Thumbnail&) = delete;

    // Takes the sprite store, the frame timer and the OpenGL properties.
    [[nodiscard]] bool Initialize();
    // A white picture.
    [[nodiscard]] bool InitializeEmpty(int32_t format, uint32_t width, uint32_t height);
    // Copies from any interleaved byte image: pixel (x, y) starts at data + y x sourceRowBytes + x x
    // sourceBytesPerPixel, and red, green, blue, alpha are byte offsets inside it. For RGBA the alpha byte is
    // copied only from 4-byte pixels, else it is 255. The caller vouches that the source holds every pixel.
    [[nodiscard]] bool InitializeFromImageData(const uint8_t* data, int32_t format, uint32_t width, uint32_t height,
                                               uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                               uint32_t sourceBytesPerPixel, uint32_t sourceRowBytes);
    // The picture of a 'THUM' resource: the payload's length decides format and side (PayloadFormat).
    [[nodiscard]] bool InitializeFromResource(const MResource* resource);
    // Replaces the picture with the drawing buffer's pixels whose lower-left corner is (x, y), in window pixels.
    void CopyFromOpenGLContext(int32_t x, int32_t y);
    // A quad centred on (x, y), modulated by (1, 1, 1, 1 - fade), premultiplied blending; texture row 0 on top.
    void Draw(double x, double y, double width, double height, double fade) const;
    // The quad at full opacity, then brightness added over it.
    void DrawBright(double x, double y, double width, double height, double brightness) const;
    // The 'THUM' resource data: a zeroed 32-byte frame (the manager fills it) and the pixels.
    [[nodiscard]] bool StoreResourceData(std::vector<uint8_t>* data) const;
    void CleanUpThumbnail();

    // Format and side of a 'THUM' payload of `length` bytes: RGB when the length is a multiple of 3, else RGBA,
    // and the side whose square fills the length exactly. False for any other length.
    [[nodiscard]] static bool PayloadFormat(uint32_t length, int32_t* format, uint32_t* side);

    [[nodiscard]] bool HasImage() const { return hasImage; }
    [[nodiscard]] int32_t GetPixelFormat() const { return pixelFormat; }
    [[nodiscard]] uint32_t GetBytesPerPixel() const { return bytesPerPixel; }
    [[nodiscard]] uint32_t GetWidth() const { return width; }
    [[nodiscard]] uint32_t GetHeight() const { return height; }
    [[nodiscard]] const std::vector<uint8_t>& GetPixels() const { return pixels; }
    [[nodiscard]] uint32_t GetTexture() const { return texture; }

private:
    // Steps 1 to 4 of every set-up: checks and prepares the pixel buffer for a new picture.
    [[nodiscard]] bool PrepareImage(int32_t format, uint32_t newWidth, uint32_t newHeight);
    // Step 5 and 6: makes or refreshes the texture from the pixels.
    [[nodiscard]] bool UploadTexture();
    void DrawQuad(double x, double y, double quadWidth, double quadHeight) const;

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    MGLProperties* glProperties = nullptr;
    bool initialized = false;
    bool hasImage = false;
    std::vector<uint8_t> pixels;
    uint32_t texture = 0;
    // The size and format the texture was defined with; 0 when there is none.
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    int32_t textureFormat = 0;
    int32_t pixelFormat = kFormatRGB;
    uint32_t bytesPerPixel = 3;
    uint32_t width = 0;
    uint32_t height = 0;
};
