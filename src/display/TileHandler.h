// The tile-sheet builder: one picture padded to whole 64 x 64 tiles, each tile written as its own "SPRT" block.
#pragma once

#include "display/SheetBuilderFolder.h"
#include "display/SheetBuilderFormat.h"
#include "display/SheetBuilderPreview.h"
#include "display/SpritePicture.h"
#include "foundation/MPath.h"

#include <cstdint>
#include <ctime>
#include <vector>

// Authoring side, like SpriteHandler: the game never builds one. Initialize reads one picture (and, when its name
// carries "(b)"/"(w)" or "(i)"/"(m)", the companion that gives its alpha), centres it in a frame of whole 64-pixel
// tiles, and CreateSpriteData then makes the block of any one tile (column, row), named after the picture with
// "%" and two letters for the tile's place. Main thread only.
class TileHandler {
public:
    static constexpr uint32_t kTileSize = 64;
    static constexpr size_t kNameSize = SheetBuilderFolder::kNameSize;
    static constexpr uint32_t kDefaultResourceID = 1000;
    // The largest picture side accepted (a sheet of 64 x 64 tiles).
    static constexpr uint32_t kMaximumPictureSide = 4096;

    // Results of Initialize and DrawPictureIntoGraphicsWorld (as SpriteHandler's).
    static constexpr int32_t kSuccess = SheetBuilderFolder::kSuccess;
    static constexpr int32_t kNoInput = 1;
    static constexpr int32_t kNoPictureMemory = 2;
    static constexpr int32_t kNoCollageMemory = 3;
    static constexpr int32_t kCannotReadPicture = SheetBuilderFolder::kCannotReadPicture;
    static constexpr int32_t kMissingBlackCompanion = SheetBuilderFolder::kMissingBlackCompanion;
    static constexpr int32_t kMissingWhiteCompanion = SheetBuilderFolder::kMissingWhiteCompanion;
    static constexpr int32_t kMissingImageCompanion = SheetBuilderFolder::kMissingImageCompanion;
    static constexpr int32_t kMissingMaskCompanion = SheetBuilderFolder::kMissingMaskCompanion;
    static constexpr int32_t kCannotReadCompanion = SheetBuilderFolder::kCannotReadCompanion;
    static constexpr int32_t kCompanionSizeDiffers = SheetBuilderFolder::kCompanionSizeDiffers;

    // Pixel formats (SpriteHandler's pixel modes): 1 ABGR (red, green, blue, alpha bytes), 2 BGR, 3 L, 4 AL, 5 A.
    static constexpr uint32_t kPixelABGR = SheetBuilderFormat::kPixelRGBA;
    static constexpr uint32_t kPixelBGR = SheetBuilderFormat::kPixelRGB;
    static constexpr uint32_t kPixelL = SheetBuilderFormat::kPixelLuminance;
    static constexpr uint32_t kPixelAL = SheetBuilderFormat::kPixelLuminanceAlpha;
    static constexpr uint32_t kPixelA = SheetBuilderFormat::kPixelAlpha;

    static constexpr uint16_t kAnimationLoop = SheetBuilderFormat::kAnimationLoop;
    static constexpr uint16_t kAnimationSeeSaw = SheetBuilderFormat::kAnimationSeeSaw;
    static constexpr uint16_t kAnimationReverse = SheetBuilderFormat::kAnimationReverse;

    using PreviewRectangle = SheetBuilderPreview::Rectangle;

    TileHandler();

    // `previewArea` is where a tool shows the preview (the 512 x 512 square when null).
    [[nodiscard]] int32_t Initialize(const MPath* folder, const char* pictureName,
                                     const PreviewRectangle* previewArea = nullptr);
    [[nodiscard]] int32_t DrawPictureIntoGraphicsWorld(uint32_t frame);

    // The block of tile (column, row): 160 + 4096 x bytes per pixel bytes, zero-filled, then filled.
    [[nodiscard]] bool CreateSpriteData(uint32_t tileColumn, uint32_t tileRow, uint32_t resourceID, const char* name,
                                        double xScale, double yScale, double newFrameRate, std::vector<uint8_t>* data);
    // Fills `data` (at least TileDataSize() bytes) with tile (column, row). False for a tile outside the frame.
    bool ConstructSpriteData(uint32_t tileColumn, uint32_t tileRow, uint8_t* data, uint32_t resourceID,
                             const char* name, double xScale, double yScale, double newFrameRate);
    // A sprite file in the picture's folder: one zero-filled block of 160 + collage width x height x bytes per
    // pixel bytes into which tile (0, 0) is written under the description as its name.
    [[nodiscard]] bool OutputSpriteFile(const char* fileName, uint32_t resourceID, const char* text, double xScale,
                                        double yScale, double newFrameRate);
    [[nodiscard]] bool GetDefaultResourceInformation(const char* fileName);
    [[nodiscard]] bool FileExists(const char* name) const;
    [[nodiscard]] int32_t GetImageSize(const char* name, uint32_t* width, uint32_t* height) const;
    [[nodiscard]] bool HasTransparency() const;
    // The most popular colour of the frames from the first to the last, logged with the histogram.
    void ComputeColorInformation();
    // The frame's and the collage's places in the preview area at the current zoom.
    void ComputeDestinationRectangle();
    void ComputeCollageDestinationRectangle();
    void Update();

    [[nodiscard]] uint32_t BytesPerPixel() const;
    [[nodiscard]] uint32_t TileDataSize() const { return 160 + kTileSize * kTileSize * BytesPerPixel(); }

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t FrameWidth() const { return frameWidth; }
    [[nodiscard]] uint32_t FrameHeight() const { return frameHeight; }
    [[nodiscard]] uint32_t TilesAcross() const { return tilesAcross; }
    [[nodiscard]] uint32_t TilesDown() const { return tilesDown; }
    [[nodiscard]] uint32_t CollageWidth() const { return collageWidth; }
    [[nodiscard]] uint32_t CollageHeight() const { return collageHeight; }
    [[nodiscard]] uint32_t AlphaMode() const { return alphaPair.mode; }
    [[nodiscard]] bool WhiteBackground() const { return whiteBackground; }
    [[nodiscard]] const char* SpriteFileName() const { return spriteFileName; }
    [[nodiscard]] const char* FailedPicture() const { return failedPicture; }
    [[nodiscard]] const SpritePicture& SolidImage() const { return solidImage; }
    [[nodiscard]] const SpritePicture& Collage() const { return collage; }
    [[nodiscard]] const SheetBuilderPreview::PopularColor& MostPopularColor() const { return popularColor; }
    [[nodiscard]] const PreviewRectangle& FrameDestination() const { return frameDestination; }
    [[nodiscard]] const PreviewRectangle& CollageDestination() const { return collageDestination; }

    uint32_t pixelFormat = kPixelABGR;
    bool tiled = false;
    uint16_t animationMode = kAnimationLoop;
    double frameRate = 10.0;
    double xScale = 1.0;
    double yScale = 1.0;
    uint32_t resourceID = kDefaultResourceID;
    char description[kNameSize] = "Sprite Description";
    std::tm creationTime = {};
    // 1 shows the frame and the collage at their size, 0 at half of it; Initialize sets 1.
    uint32_t zoom = 1;

private:
    bool initialized = false;
    SheetBuilderFolder folder;
    char inputName[kNameSize] = {};
    char rootName[kNameSize] = {};
    char tailName[kNameSize] = {};
    char spriteFileName[kNameSize] = {};
    char companionName[kNameSize] = {};
    char failedPicture[kNameSize] = {};
    SheetBuilderFolder::AlphaPair alphaPair;

    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;
    bool whiteBackground = false;
    SpritePicture solidImage; // the tile source, frame size
    SpritePicture alphaPreview;
    SpritePicture maskImage;
    SpritePicture paddedImage;

    uint32_t frameCount = 0;
    uint32_t totalFrames = 0;
    uint32_t framesAcross = 0;
    uint32_t framesDown = 0;
    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
    uint32_t tilesAcross = 0;
    uint32_t tilesDown = 0;
    uint32_t collageWidth = 0;
    uint32_t collageHeight = 0;
    SpritePicture collage;

    PreviewRectangle previewArea;
    double previewCentreX = 256.0;
    double previewCentreY = 256.0;
    PreviewRectangle frameDestination;
    PreviewRectangle collageDestination;
    SheetBuilderPreview::PopularColor popularColor;

    uint32_t firstFrame = 0;
    uint32_t lastFrame = 0;
    double currentFrame = 0.0;
    double direction = 1.0;
    double lastPreviewTime = 0.0;
    bool previewClockTaken = false;
};
