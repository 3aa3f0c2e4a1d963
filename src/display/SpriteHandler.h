// The sprite sheet builder: a numbered series of pictures (or pictures handed over in memory) made into one "SPRT"
// sheet of power-of-two frames, written as a sprite file or returned as a data block.
#pragma once

#include "display/SheetBuilderFolder.h"
#include "display/SheetBuilderFormat.h"
#include "display/SheetBuilderPreview.h"
#include "display/SpritePicture.h"
#include "foundation/MPath.h"

#include <cstdint>
#include <ctime>
#include <vector>

// Authoring side of the sheet format; the game never builds one. A tool calls Initialize with the chosen picture
// (the builder finds the rest of its numbered series beside it), Update once per frame while it shows the
// animated preview, and OutputSpriteFile or CreateSpriteData to produce the sheet. The data generator hands its
// painted pictures to InitializeFromPictures instead. Output may be made any number of times after a successful
// initialisation, with the settings changed in between.
//
// Pictures are centred in a common cell (their largest width and height, each raised to a power of two, at most
// 1024), cells are laid out in a power-of-two grid (1 x 1 up to 16 x 16) and the cells past the last picture are
// filled grey. Alpha comes from the picture itself, from a pair drawn over black and over white ("(b)" and "(w)" in
// the names) or from a picture and its mask ("(i)" and "(m)"). Main thread only.
class SpriteHandler {
public:
    // Results of Initialize and DrawPictureIntoGraphicsWorld.
    static constexpr int32_t kSuccess = SheetBuilderFolder::kSuccess;
    static constexpr int32_t kNoInput = 1;
    static constexpr int32_t kNoPictureMemory = 2;
    static constexpr int32_t kNoSheetMemory = 3;
    static constexpr int32_t kCannotReadPicture = SheetBuilderFolder::kCannotReadPicture;
    static constexpr int32_t kMissingBlackCompanion = SheetBuilderFolder::kMissingBlackCompanion;
    static constexpr int32_t kMissingWhiteCompanion = SheetBuilderFolder::kMissingWhiteCompanion;
    static constexpr int32_t kMissingImageCompanion = SheetBuilderFolder::kMissingImageCompanion;
    static constexpr int32_t kMissingMaskCompanion = SheetBuilderFolder::kMissingMaskCompanion;
    static constexpr int32_t kCannotReadCompanion = SheetBuilderFolder::kCannotReadCompanion;
    static constexpr int32_t kCompanionSizeDiffers = SheetBuilderFolder::kCompanionSizeDiffers;

    // Pixel modes: the texture format of the sheet.
    static constexpr uint32_t kPixelRGBA = SheetBuilderFormat::kPixelRGBA;
    static constexpr uint32_t kPixelRGB = SheetBuilderFormat::kPixelRGB;
    static constexpr uint32_t kPixelLuminance = SheetBuilderFormat::kPixelLuminance;
    static constexpr uint32_t kPixelLuminanceAlpha = SheetBuilderFormat::kPixelLuminanceAlpha;
    static constexpr uint32_t kPixelAlpha = SheetBuilderFormat::kPixelAlpha;

    // Animation types of the preview and the sheet's loop mode.
    static constexpr uint16_t kAnimationLoop = SheetBuilderFormat::kAnimationLoop;
    static constexpr uint16_t kAnimationSeeSaw = SheetBuilderFormat::kAnimationSeeSaw;
    static constexpr uint16_t kAnimationReverse = SheetBuilderFormat::kAnimationReverse;

    static constexpr uint32_t kMaximumPictures = 256;
    static constexpr uint32_t kMaximumFrameSide = 1024;
    static constexpr size_t kNameSize = SheetBuilderFolder::kNameSize;
    static constexpr uint32_t kDefaultResourceID = 1000;

    using PreviewRectangle = SheetBuilderPreview::Rectangle;
    // One colour of the summary, by hue, saturation and value (0 to 255), with the pixels that fell into its bin.
    using ColorRecord = SheetBuilderPreview::ColorRecord;

    SpriteHandler();

    // Reads the series that `pictureName` in `folder` belongs to and builds the frames, the sheet, the colour
    // summary and the preview. `previewArea` is where a tool shows the preview (the 512 x 512 square when null).
    [[nodiscard]] int32_t Initialize(const MPath* folder, const char* pictureName,
                                     const PreviewRectangle* previewArea = nullptr);
    // The same for pictures already in memory, in frame order, with their own alpha; nothing is read or written
    // beside them. At most kMaximumPictures.
    [[nodiscard]] int32_t InitializeFromPictures(const std::vector<SpritePicture>& pictures);

    // Advances the animated preview; nothing before a successful initialisation.
    void Update();

    // Output (the data block and the sprite file).
    // Fills `data`, which must hold DataSize() bytes, with the header and the pixels. Always true.
    bool ConstructSpriteData(uint8_t* data, uint32_t resourceID, const char* name, double horizontalScale,
                             double verticalScale);
    // A new zero-filled block of DataSize() bytes, filled as ConstructSpriteData does.
    [[nodiscard]] bool CreateSpriteData(uint32_t resourceID, const char* name, double horizontalScale,
                                        double verticalScale, std::vector<uint8_t>* data);
    // Writes the sprite file `fileName` in the pictures' folder: a container holding the one 'SPRT' resource.
    // False when not initialised or when the file cannot be written (the old file is then kept).
    [[nodiscard]] bool OutputSpriteFile(const char* fileName, uint32_t resourceID, const char* description,
                                        double horizontalScale, double verticalScale, double newFrameRate);

    // Takes over the settings of an existing sprite file in the folder (its first 'SPRT' resource).
    [[nodiscard]] bool GetDefaultResourceInformation(const char* fileName);
    [[nodiscard]] bool FileExists(const char* name) const;
    // 0 and the size, or kCannotReadPicture.
    [[nodiscard]] int32_t GetImageSize(const char* name, uint32_t* width, uint32_t* height) const;
    // True when the frame images' alpha bytes are not all equal.
    [[nodiscard]] bool HasTransparency() const;
    void ComputeColorInformation();
    void ComputeDestinationRectangle();
    void ComputeCollageDestinationRectangle();
    // Builds picture `index`'s four frame-size images (codes as Initialize).
    [[nodiscard]] int32_t DrawPictureIntoGraphicsWorld(uint32_t index);

    // Bytes per pixel of the current pixel mode; DataSize follows it.
    [[nodiscard]] uint32_t BytesPerPixel() const;
    [[nodiscard]] uint32_t DataSize() const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t PictureCount() const { return pictureCount; }
    [[nodiscard]] uint32_t TotalFrames() const { return totalFrames; }
    [[nodiscard]] uint32_t FramesAcross() const { return framesAcross; }
    [[nodiscard]] uint32_t FramesDown() const { return framesDown; }
    [[nodiscard]] uint32_t FrameWidth() const { return frameWidth; }
    [[nodiscard]] uint32_t FrameHeight() const { return frameHeight; }
    [[nodiscard]] uint32_t SheetWidth() const { return sheetWidth; }
    [[nodiscard]] uint32_t SheetHeight() const { return sheetHeight; }
    [[nodiscard]] uint32_t PixelsUsed() const { return pixelsUsed; }
    [[nodiscard]] bool IsSinglePicture() const { return singlePicture; }
    [[nodiscard]] uint32_t AlphaMode() const { return alphaPair.mode; }
    [[nodiscard]] const char* SpriteFileName() const { return spriteFileName; }
    [[nodiscard]] const char* FailedPicture() const { return failedPicture; }
    [[nodiscard]] const char* PictureName(uint32_t index) const;
    // Frame image `index` (frame size, alpha, red, green, blue), null past the picture count.
    [[nodiscard]] const SpritePicture* FrameImage(uint32_t index) const;
    // The whole sheet as shown in the tool, grey checkerboard in the unused cells.
    [[nodiscard]] const SpritePicture& Sheet() const { return sheet; }
    [[nodiscard]] double PreviewPosition() const { return previewPosition; }
    [[nodiscard]] const ColorRecord& DominantColor() const { return dominantColor; }
    [[nodiscard]] const PreviewRectangle& FrameDestination() const { return frameDestination; }
    [[nodiscard]] const PreviewRectangle& SheetDestination() const { return sheetDestination; }

    // Settings, read and changed by the tool (and taken over from an existing sprite file).
    uint32_t pixelMode = kPixelRGBA;
    bool tiling = false;
    uint16_t animationType = kAnimationLoop;
    double frameRate = 10.0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;
    uint32_t resourceID = kDefaultResourceID;
    char description[kNameSize] = "Sprite Description";
    uint32_t zoom = 1;
    // Treat a numbered name as one picture.
    bool forceSingle = false;
    // The build time written into the header; the constructor takes the local time (a generator fixes it so its
    // output is the same on every run).
    std::tm creationTime = {};

private:
    struct PictureRecord {
        char name[kNameSize] = {};
        char companionName[kNameSize] = {};
        uint32_t width = 0;
        uint32_t height = 0;
        bool lightBackground = false;
        SpritePicture frameImage;       // the pixels written to the sheet
        SpritePicture previewComposite; // over a blue gradient, for the tool's window
        SpritePicture alphaMask;
        SpritePicture paddedView; // the picture as it is, centred
    };

    [[nodiscard]] int32_t BuildSheet();
    void FindSeries(const char* inputName);
    void ResetSettings();
    [[nodiscard]] int32_t MakeFrameImages(PictureRecord& record, const SpritePicture& primary,
                                          const SpritePicture* alternate);

    bool initialized = false;
    SheetBuilderFolder folder;
    PreviewRectangle previewArea;
    double previewCentreX = 256.0;
    double previewCentreY = 256.0;
    PreviewRectangle frameDestination;
    PreviewRectangle sheetDestination;

    std::vector<PictureRecord> pictures;
    std::vector<SpritePicture> memoryPictures; // the pictures InitializeFromPictures was given
    SpritePicture sheet;

    uint32_t totalFrames = 0;
    uint32_t pictureCount = 0;
    uint32_t framesAcross = 0;
    uint32_t framesDown = 0;
    uint32_t largestWidth = 0;
    uint32_t largestHeight = 0;
    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
    uint32_t sheetWidth = 0;
    uint32_t sheetHeight = 0;
    uint32_t firstFrame = 0;
    uint32_t lastFrame = 0;
    uint32_t pixelsUsed = 0;

    char inputName[kNameSize] = {};
    char rootName[kNameSize] = {};
    char tailName[kNameSize] = {};
    char spriteFileName[kNameSize] = {};
    char failedPicture[kNameSize] = {};
    bool singlePicture = true;
    SheetBuilderFolder::AlphaPair alphaPair;
    uint32_t digitCount = 0;
    uint32_t startNumber = 0;

    double previewDirection = 1.0;
    double previewPosition = 0.0;
    double lastPreviewTime = 0.0;
    bool previewClockTaken = false;

    ColorRecord colors[8];
    ColorRecord dominantColor;
    uint8_t dominantRed = 0;
    uint8_t dominantGreen = 0;
    uint8_t dominantBlue = 0;
};
