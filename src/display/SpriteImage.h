// One sprite sheet: an "SPRT" block held in memory and uploaded as one texture with its frame table, its draws,
// and its popular colours.
#pragma once

#include "display/PlayFieldTransform.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/MString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MGLProperties;
class MResource;
class MResourceFile;

// A grid of up to 64 equally sized frames in one OpenGL texture. Other code reads the fields directly (sizes,
// radius, animation settings, texture name) and writes the draw colour before drawing with transforms 24 and 25.
//
// Ownership: the block is either the data of `resource` (which the sheet owns) or a separate allocation
// (`ownsData`). The block stays for the sheet's whole life after the upload, its header words converted to host
// order, unless the sheet was loaded while `keepPixelsAfterUpload` was false: then only the header stays. The
// texture is released only by DeleteSpriteResource, which needs the game's OpenGL context; the destructor frees
// memory only. A sheet whose initialisation failed is not initialized and must not be drawn.
//
// Loading, upload and drawing run on the main thread with the game's OpenGL context current; the draws expect
// GL_TEXTURE_2D enabled and leave GL_BLEND enabled with the texture environment, blend function, colour and bound
// texture they set (callers of RenderImage rely on that).
class SpriteImage {
public:
    static constexpr uint32_t kMaximumFrames = SpriteSheetHeader::kMaximumFrames;
    static constexpr int32_t kPopularColorCount = 8;
    // Room HueDescription needs: "very dark turquoise" and its terminator.
    static constexpr size_t kHueDescriptionSize = 20;
    // Radians to degrees, negated: the turn RenderImage hands to glRotate, so that a positive angle turns the image
    // clockwise on a display whose y axis points up.
    static constexpr double kRadiansToNegativeDegrees = -57.29577951308232;

    struct PopularColor {
        uint8_t red;
        uint8_t green;
        uint8_t blue;
        uint32_t count;     // sampled pixels that fell into the colour's bin
        uint32_t threshold; // cumulative share in thousandths; the last valid record holds 1000
    };

    SpriteImage();
    ~SpriteImage();
    SpriteImage(const SpriteImage&) = delete;
    SpriteImage& operator=(const SpriteImage&) = delete;

    // Loading (SpriteImage.cpp). Each releases what an earlier initialisation left first.
    [[nodiscard]] bool InitializeFromFile(MResourceFile* file, uint32_t id);
    // The sheet takes `source` over, also when the parse fails.
    [[nodiscard]] bool InitializeFromResource(MResource* source);
    // Copies the block; the copy belongs to the sheet.
    [[nodiscard]] bool InitializeFromMemory(const uint8_t* block, uint32_t size);
    [[nodiscard]] bool ParseSpriteImageData();
    bool ApplyReductionFactor();
    [[nodiscard]] bool FinalizeSpriteSetup();
    bool CleanUpPredecessor();
    void SetSpriteName(const MString& newName);
    [[nodiscard]] bool ConvertToResource(uint32_t id, const char* description);
    void DeleteSpriteResource();

    // Drawing (SpriteImage_Drawing.cpp): x, y in the units of the current model-view matrix, angles in radians
    // (a positive angle turns clockwise on a display whose y axis points up). A frame at or beyond the frame count
    // draws frame 0. RenderImage and RenderImageRotated use the caller's colour and blending.
    void RenderImage(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY) const;
    void RenderImageRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                            double scaleY) const;
    void Draw(double x, double y, double angle) const;
    void Draw(double x, double y, double angle, double scale) const;
    void Draw(double x, double y, uint16_t frame, double angle, double scale) const;
    void Draw(double x, double y, double angle, double scale, PlayFieldTransform transform, double strength) const;
    void Draw(double x, double y, uint16_t frame, double angle, double scale, PlayFieldTransform transform,
              double strength) const;
    void DrawScaled(double x, double y, double angle, double scaleX, double scaleY) const;
    void DrawScaled(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY) const;
    void DrawScaled(double x, double y, double angle, double scaleX, double scaleY, PlayFieldTransform transform,
                    double strength) const;
    void DrawScaled(double x, double y, uint16_t frame, double angle, double scaleX, double scaleY,
                    PlayFieldTransform transform, double strength) const;
    void DrawScaledRotated(double x, double y, double angle, double scaleAngle, double scaleX, double scaleY) const;
    void DrawScaledRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                           double scaleY) const;
    void DrawScaledRotated(double x, double y, double angle, double scaleAngle, double scaleX, double scaleY,
                           PlayFieldTransform transform, double strength) const;
    void DrawScaledRotated(double x, double y, uint16_t frame, double angle, double scaleAngle, double scaleX,
                           double scaleY, PlayFieldTransform transform, double strength) const;
    // The texture environment, blend function and colour the transform draws set (for DrawColorFading and
    // AdditiveDrawColor from this sheet's draw colour), with blending on; for callers that draw this sheet's texture
    // from geometry of their own. The flashes' second pass is not part of it.
    void ApplyTransform(PlayFieldTransform transform, double strength) const;
    // Frame 0 plainly, inside the scissor box (window pixels); the scissor test and box are then put back as
    // they were found.
    void Draw(double x, double y, double angle, int32_t clipLeft, int32_t clipBottom, int32_t clipWidth,
              int32_t clipHeight) const;

    // Analysis (SpriteImage_Colors.cpp).
    void ComputePopularColors();
    // The record chosen by random mod 1000 with the popularity as weight; the first record when none qualifies.
    // Points into the sheet.
    [[nodiscard]] const PopularColor* GetRandomColor(uint32_t random) const;
    // Hue in degrees [0, 360), saturation and value 0..255. Null outputs: nothing is written.
    static void RGBtoHSV(uint8_t r, uint8_t g, uint8_t b, double* h, uint8_t* s, uint8_t* v);
    static void HSVtoRGB(double h, uint8_t s, uint8_t v, uint8_t* r, uint8_t* g, uint8_t* b);
    // A colour name such as "bright turquoise" or "dark gray", cut to `size` - 1 characters.
    static void HueDescription(double h, uint8_t s, uint8_t v, char* text, size_t size);
    static void RGBDescription(uint8_t r, uint8_t g, uint8_t b, char* text, size_t size);
    // Pixel (x, y) of an RGB or RGBA sheet (a = 255 for RGB); other formats write nothing and answer true.
    [[nodiscard]] bool GetPixelColor(uint32_t x, uint32_t y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const;
    // Makes this sheet a copy of `source`'s block at 1/16 of its resolution, drawn at the same size.
    [[nodiscard]] bool CreateRadarImage(const SpriteImage* source);

    // An off-screen picture of 32 bits a pixel: red, green, blue and alpha bytes, top row first.
    struct GraphicsWorld {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t rowBytes = 0;
        std::vector<uint8_t> pixels;
    };
    static constexpr int32_t kPictureDrawn = 0;
    static constexpr int32_t kPictureEmpty = 1;
    static constexpr int32_t kPictureUnreadable = -43;
    static constexpr int32_t kPictureBadArgument = -50;
    // Reads the picture file at `path`, takes its size as the sheet's width and height, makes `world` that size
    // and draws the picture into it; `pixels` and `rowBytes`, when given, receive the world's first pixel and its
    // row length. kPictureDrawn, kPictureEmpty for a picture without pixels, kPictureUnreadable when the file is
    // missing or no picture, kPictureBadArgument for a null path or world; the sheet size is kept on failure.
    [[nodiscard]] int32_t DrawPictureIntoGraphicsWorld(const char* path, GraphicsWorld* world, uint8_t** pixels,
                                                       uint32_t* rowBytes);

    // The texture rectangle of one frame: the whole sheet for a single frame, the first frame for one beyond the
    // sheet's count.
    struct FrameRect {
        double s0 = 0.0, s1 = 1.0, t0 = 0.0, t1 = 1.0;
    };
    [[nodiscard]] FrameRect FrameTextureRect(uint16_t frame) const;

    // The sheet's byte count per pixel by its OpenGL format (1, 2, 3 or 4; 0 with no format).
    [[nodiscard]] uint32_t BytesPerPixel() const;

    MGLProperties* properties = nullptr;
    bool initialized = false;
    uint32_t resourceID = 0;
    uint32_t dataSize = 0;
    MResource* resource = nullptr;
    MString name;
    uint16_t sheetWidth = 0;
    uint16_t sheetHeight = 0;
    double drawnWidth = 0.0;
    double drawnHeight = 0.0;
    uint16_t frameWidth = 0;
    uint16_t frameHeight = 0;
    double scaledFrameWidth = 0.0;
    double scaledFrameHeight = 0.0;
    double halfScaledFrameWidth = 0.0;
    double halfScaledFrameHeight = 0.0;
    double inverseDrawnWidth = 0.0;
    double inverseDrawnHeight = 0.0;
    uint16_t framesAcross = 0;
    uint16_t framesDown = 0;
    double columnStep = 0.0;
    double rowStep = 0.0;
    uint16_t frameCount = 0;
    // The quad's corners in sheet pixels (fw / 2, fh / 2, -fw / 2, -fh / 2) and the same times the scales.
    double right = 0.0;
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double scaledRight = 0.0;
    double scaledTop = 0.0;
    double scaledLeft = 0.0;
    double scaledBottom = 0.0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;
    // Half the diagonal of a scaled frame, for culling.
    double radius = 0.0;
    uint32_t texture = 0;
    // GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA or GL_ALPHA; 0 before the first parse.
    uint32_t format = 0;
    uint32_t layoutTag = 0;
    uint16_t loopMode = 0;
    uint16_t firstFrame = 0;
    uint16_t lastFrame = 0;
    double frameRate = 0.0;
    bool tiled = false;
    // Every texel's alpha is full and no edge of the sheet samples the transparent border: drawn at full colour
    // alpha, the texture covers what lies below exactly, so blending it changes nothing. Known at the upload.
    bool opaque = false;
    uint8_t* data = nullptr;
    bool ownsData = false;
    uint8_t* pixels = nullptr;
    // Texture coordinates of each frame's edges; t = 0 is the top row of the sheet.
    double frameLeft[kMaximumFrames] = {};
    double frameRight[kMaximumFrames] = {};
    double frameTop[kMaximumFrames] = {};
    double frameBottom[kMaximumFrames] = {};
    double drawRed = 1.0;
    double drawGreen = 1.0;
    double drawBlue = 1.0;
    uint32_t textureBytes = 0;
    PopularColor popularColors[kPopularColorCount] = {};
    uint32_t popularColorTotal = 0;
    int32_t popularColorCount = 0;

    // 0 none; 1, 2, 3 halve, quarter or eighth the resolution of sheets loaded while set.
    static uint32_t loadingReductionFactor;
    // A sheet is reduced only when its width or height is at least this many pixels.
    static uint32_t minimumReductionSize;
    // While false, a sheet loaded lets its pixels go once they are on the display card and keeps only its header:
    // the driver holds the texture's own copy, so sheets nothing reads back cost half. Such a sheet has no pixel
    // colours, radar copy or resource to give.
    static bool keepPixelsAfterUpload;

private:
    // Forgets the resource and the block, releasing whichever the sheet owns.
    void ReleaseBlock();
    // Keeps a copy of the header as the block and lets the rest go.
    void ReleasePixels();
    // Whether every texel of the pixels as uploaded has a full alpha (formats without alpha have).
    [[nodiscard]] bool AllTexelsOpaque() const;
    // Drawn sizes and their inverses from the sheet size and the scales.
    void ComputeDrawnSizes();
    // The quad's corners, scaled corners and scaled frame sizes from the frame size and the scales.
    void ComputeCorners();
    // Frame `frame` (frame 0 when past the last) as a textured quad over the corners, in the current matrix.
    void DrawFrameQuad(uint16_t frame) const;
    void ApplyStandardBlending() const;
    [[nodiscard]] static bool IsFlash(PlayFieldTransform transform);
    static void ApplyFlashSecondPass(double strength);
};
