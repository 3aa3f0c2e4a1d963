// The tile-sheet builder: one picture padded to whole 64 x 64 tiles, each tile written as its own "SPRT" block.
#include "display/TileHandler.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/VideoTimer.h"
#include "platform/PictureFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void CopyName(char* destination, const char* source) { std::snprintf(destination, TileHandler::kNameSize, "%s", source); }

SpritePicture BlankPicture(uint32_t width, uint32_t height, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    SpritePicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i + 0] = a;
        picture.pixels[i + 1] = r;
        picture.pixels[i + 2] = g;
        picture.pixels[i + 3] = b;
    }
    return picture;
}

uint32_t RoundUpToTile(uint32_t value)
{
    return (value + TileHandler::kTileSize - 1) / TileHandler::kTileSize * TileHandler::kTileSize;
}

uint32_t FormatCodeFor(uint32_t pixelFormat)
{
    switch (pixelFormat) {
    case TileHandler::kPixelBGR:
        return SpriteSheetHeader::kFormatRGB;
    case TileHandler::kPixelL:
        return SpriteSheetHeader::kFormatLuminance;
    case TileHandler::kPixelAL:
        return SpriteSheetHeader::kFormatLuminanceAlpha;
    case TileHandler::kPixelA:
        return SpriteSheetHeader::kFormatAlpha;
    default:
        return SpriteSheetHeader::kFormatRGBA;
    }
}

} // namespace

TileHandler::TileHandler()
{
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &creationTime);
}

uint32_t TileHandler::BytesPerPixel() const
{
    switch (pixelFormat) {
    case kPixelABGR:
        return 4;
    case kPixelBGR:
        return 3;
    case kPixelAL:
        return 2;
    default:
        return 1;
    }
}

bool TileHandler::FileExists(const char* name) const
{
    LOG_FUNCTION();
    if (name == nullptr || !hasFolder) {
        LOG_MESSAGE("The file spec pointer was NULL.");
        return LOG_FAILURE(false);
    }
    LOG_TEXT("Checking existence of file \"%s\".", name);
    if (!MPath::IsPlainFileName(name) || !folder.FileExists(name)) {
        LOG_MESSAGE("The file doesn't exist.");
        return false;
    }
    LOG_MESSAGE("The file does exist.");
    return true;
}

int32_t TileHandler::GetImageSize(const char* name, uint32_t* width, uint32_t* height) const
{
    std::filesystem::path path;
    if (name == nullptr || !hasFolder || !MPath::IsPlainFileName(name) || !folder.GetFilePath(name, &path) ||
        !PictureFile::ReadSize(path.string(), width, height))
        return kCannotReadPicture;
    return kSuccess;
}

bool TileHandler::ReadPicture(const char* name, SpritePicture* picture) const
{
    std::filesystem::path path;
    PictureFileData data;
    if (!hasFolder || !MPath::IsPlainFileName(name) || !folder.GetFilePath(name, &path) ||
        !PictureFile::Read(path.string(), &data))
        return false;
    picture->width = data.width;
    picture->height = data.height;
    picture->pixels = std::move(data.pixels);
    return true;
}

int32_t TileHandler::Initialize(const MPath* pictureFolder, const char* pictureName)
{
    LOG_FUNCTION();
    initialized = false;
    failedPicture[0] = 0;
    if (pictureFolder == nullptr) {
        LOG_MESSAGE("The window reference passed was NULL.");
        return LOG_FAILURE(kNoInput);
    }
    if (pictureName == nullptr) {
        LOG_MESSAGE("The file specification passed was NULL.");
        return LOG_FAILURE(kNoInput);
    }
    folder = *pictureFolder;
    hasFolder = folder.IsInitialized();
    if (!hasFolder)
        LOG_MESSAGE("Couldn't initialize path to original file.");
    CopyName(inputName, pictureName);
    LOG_TEXT("Input file name: \"%s\".", inputName);

    alphaMode = 0;
    static constexpr const char* kIndicators[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(m)", "(I)", "(M)"};
    static constexpr char kPartners[8] = {'w', 'b', 'W', 'B', 'm', 'i', 'M', 'I'};
    for (int i = 0; i < 8; ++i) {
        const char* found = std::strstr(inputName, kIndicators[i]);
        if (found == nullptr)
            continue;
        alphaMode = i < 4 ? 1 : 2;
        indicatorPosition = static_cast<size_t>(found - inputName) + 1;
        indicatorLetter = kIndicators[i][1];
        partnerLetter = kPartners[i];
        break;
    }
    LOG_MESSAGE(alphaMode == 1   ? "Alpha computed from black and white image pairs."
                : alphaMode == 2 ? "Alpha computed from image and mask pairs."
                                 : "Alpha already encoded in image.");
    LOG_MESSAGE("We have a single image, so we check the root file name for periods.");
    const char* lastDot = std::strrchr(inputName, '.');
    const size_t rootLength = lastDot == nullptr ? std::strlen(inputName) : static_cast<size_t>(lastDot - inputName);
    std::snprintf(rootName, kNameSize, "%.*s", static_cast<int>(rootLength), inputName);
    CopyName(tailName, inputName + rootLength);
    LOG_TEXT("Root file name is \"%s\".", rootName);
    LOG_TEXT("Tail file name is \"%s\".", tailName);
    std::snprintf(spriteFileName, kNameSize, "%s.sprt", rootName);

    resourceID = kDefaultResourceID;
    CopyName(description, "Sprite Description");
    pixelFormat = kPixelABGR;
    frameRate = 10.0;
    xScale = 1.0;
    yScale = 1.0;
    tiled = false;
    animationMode = kAnimationLoop;
    (void)GetDefaultResourceInformation(spriteFileName);

    LOG_TEXT("Trying to open file \"%s\".", inputName);
    if (!FileExists(inputName) || GetImageSize(inputName, &pictureWidth, &pictureHeight) != kSuccess) {
        CopyName(failedPicture, inputName);
        LOG_MESSAGE("Was not able to draw picture into graphics world.");
        return LOG_FAILURE(kCannotReadPicture);
    }
    LOG_MESSAGE("The file exists.");
    LOG_MESSAGE("Stopping the loop because we only have a single file.");
    if (pictureWidth > kMaximumPictureSide || pictureHeight > kMaximumPictureSide) {
        CopyName(failedPicture, inputName);
        return LOG_FAILURE(kCannotReadPicture);
    }
    frameCount = 1;
    frameWidth = RoundUpToTile(pictureWidth);
    frameHeight = RoundUpToTile(pictureHeight);
    tilesAcross = frameWidth / kTileSize;
    tilesDown = frameHeight / kTileSize;
    const int32_t result = DrawPictureIntoGraphicsWorld(0);
    if (result != kSuccess) {
        LOG_MESSAGE("Was not able to draw picture into graphics world.");
        return LOG_FAILURE(result);
    }
    totalFrames = 1;
    framesAcross = 1;
    framesDown = 1;
    collageWidth = framesAcross * frameWidth;
    collageHeight = framesDown * frameHeight;
    LOG_VALUE("Total width .............. %lld pixels.", collageWidth);
    LOG_VALUE("Total height ............. %lld pixels.", collageHeight);
    collage = solidImage;

    if (VideoTimer::videoTimer != nullptr) {
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
        lastPreviewTime = VideoTimer::GetCurrentTime();
        previewClockTaken = true;
    }
    currentFrame = 0.0;
    firstFrame = 0;
    lastFrame = frameCount - 1;
    initialized = true;
    return kSuccess;
}

int32_t TileHandler::DrawPictureIntoGraphicsWorld(uint32_t frame)
{
    LOG_FUNCTION();
    if (frame != 0)
        return LOG_FAILURE(kNoInput);
    char primaryName[kNameSize];
    char alternateName[kNameSize] = {};
    CopyName(primaryName, inputName);
    if (alphaMode != 0) {
        CopyName(companionName, inputName);
        if (indicatorPosition < std::strlen(companionName))
            companionName[indicatorPosition] = partnerLetter;
        LOG_TEXT("Now checking existence of companion file %s.", companionName);
        if (!FileExists(companionName)) {
            CopyName(failedPicture, companionName);
            switch (partnerLetter) {
            case 'w':
            case 'W':
                return LOG_FAILURE(kMissingWhiteCompanion);
            case 'i':
            case 'I':
                return LOG_FAILURE(kMissingImageCompanion);
            case 'm':
            case 'M':
                return LOG_FAILURE(kMissingMaskCompanion);
            default:
                return LOG_FAILURE(kMissingBlackCompanion);
            }
        }
        CopyName(alternateName, companionName);
        if (indicatorLetter == 'w' || indicatorLetter == 'W' || indicatorLetter == 'm' || indicatorLetter == 'M') {
            CopyName(alternateName, inputName);
            CopyName(primaryName, companionName);
        }
    }
    SpritePicture primary;
    if (!ReadPicture(primaryName, &primary)) {
        CopyName(failedPicture, primaryName);
        LOG_VALUE("For image, got component result %lld.", kCannotReadPicture);
        return LOG_FAILURE(kCannotReadPicture);
    }
    SpritePicture alternate;
    if (alphaMode != 0) {
        if (!ReadPicture(alternateName, &alternate)) {
            CopyName(failedPicture, alternateName);
            LOG_VALUE("For alternate image, got component result %lld.", kCannotReadCompanion);
            return LOG_FAILURE(kCannotReadCompanion);
        }
        if (alternate.width != primary.width || alternate.height != primary.height) {
            CopyName(failedPicture, alternateName);
            LOG_MESSAGE("The sizes of the main image and alternate do not match.");
            return LOG_FAILURE(kCompanionSizeDiffers);
        }
    }
    if (primary.width > frameWidth || primary.height > frameHeight)
        return LOG_FAILURE(kCannotReadPicture);
    const uint8_t* first = primary.Pixel(0, 0);
    whiteBackground = !(first[1] == 0 && first[2] == 0 && first[3] == 0);
    LOG_MESSAGE(whiteBackground ? "The sprite has a white background." : "The sprite has a black background.");
    const uint8_t clear = whiteBackground ? 255 : 0;
    solidImage = BlankPicture(frameWidth, frameHeight, 0, clear, clear, clear);
    maskImage = BlankPicture(frameWidth, frameHeight, 0, 0, 0, 0);
    paddedImage = BlankPicture(frameWidth, frameHeight, 0, 0, 255, 0);
    alphaPreview = BlankPicture(frameWidth, frameHeight, 255, 0, 0, 0);
    for (uint32_t row = 0; row < frameHeight; ++row) {
        for (uint32_t x = 0; x < frameWidth; ++x) {
            uint8_t* p = alphaPreview.Pixel(x, row);
            p[1] = static_cast<uint8_t>(30 * row / frameHeight);
            p[2] = static_cast<uint8_t>(180 * row / frameHeight);
            p[3] = static_cast<uint8_t>(230 * row / frameHeight);
        }
    }
    const uint32_t offsetX = (frameWidth - primary.width) / 2;
    const uint32_t offsetY = (frameHeight - primary.height) / 2;
    for (uint32_t y = 0; y < primary.height; ++y) {
        for (uint32_t x = 0; x < primary.width; ++x) {
            const uint8_t* source = primary.Pixel(x, y);
            uint8_t a = source[0];
            if (alphaMode == 1)
                a = static_cast<uint8_t>(255 - std::abs(static_cast<int>(source[2]) - alternate.Pixel(x, y)[2]));
            else if (alphaMode == 2)
                a = alternate.Pixel(x, y)[2];
            // The mask's green is the tile's alpha too, so that the tiles show what the preview shows.
            uint8_t* solid = solidImage.Pixel(offsetX + x, offsetY + y);
            solid[0] = a;
            solid[1] = source[1];
            solid[2] = source[2];
            solid[3] = source[3];
            uint8_t* preview = alphaPreview.Pixel(offsetX + x, offsetY + y);
            for (int c = 1; c < 4; ++c) {
                uint32_t channel = source[c];
                if (whiteBackground)
                    channel = channel * a / 256;
                preview[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (channel * a + preview[c] * (255u - a)) / 255));
            }
            uint8_t* mask = maskImage.Pixel(offsetX + x, offsetY + y);
            if (alphaMode == 2)
                std::memcpy(mask, alternate.Pixel(x, y), 4);
            else
                std::memset(mask, a, 4);
            std::memcpy(paddedImage.Pixel(offsetX + x, offsetY + y), source, 4);
        }
    }
    LOG_MESSAGE("Drew solid and alpha images successfully.");
    return kSuccess;
}

bool TileHandler::HasTransparency() const
{
    for (size_t i = 4; i < solidImage.pixels.size(); i += 4)
        if (solidImage.pixels[i] != solidImage.pixels[0])
            return true;
    return false;
}

bool TileHandler::ConstructSpriteData(uint32_t tileColumn, uint32_t tileRow, uint8_t* data, uint32_t id,
                                      const char* name, double scaleX, double scaleY, double newFrameRate)
{
    LOG_FUNCTION();
    if (data == nullptr || !initialized || tileColumn >= tilesAcross || tileRow >= tilesDown)
        return LOG_FAILURE(false);
    LOG_VALUE("Storing header starting at address %lld.", 0);
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    char field[48];
    // The tile's place: the name cut or padded to 30 characters, "%", column and row as letters from "A".
    std::snprintf(field, sizeof(field), "%-30.30s%%%c%c ", name != nullptr ? name : "",
                  static_cast<char>('A' + std::min<uint32_t>(tileColumn, 25)),
                  static_cast<char>('A' + std::min<uint32_t>(tileRow, 25)));
    SpriteSheetHeader::SetText(header.name, field, ' ');
    std::snprintf(field, sizeof(field), "%04d/%02d/%02d %02d:%02d:%02d ", creationTime.tm_year + 1900,
                  creationTime.tm_mon + 1, creationTime.tm_mday, creationTime.tm_hour, creationTime.tm_min,
                  creationTime.tm_sec);
    SpriteSheetHeader::SetText(header.created, field, ' ');
    std::snprintf(field, sizeof(field), "%u", id);
    SpriteSheetHeader::SetText(header.idText, field, ' ');
    header.format = FormatCodeFor(pixelFormat);
    header.tiling = tiled ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
    header.width = kTileSize;
    header.height = kTileSize;
    header.framesAcross = framesAcross;
    header.framesDown = framesDown;
    switch (animationMode) {
    case kAnimationSeeSaw:
        header.loopMode = SpriteSheetHeader::kBackAndForth;
        LOG_MESSAGE("Wrote see-saw animation.");
        break;
    case kAnimationReverse:
        header.loopMode = SpriteSheetHeader::kReverseLooping;
        LOG_MESSAGE("Wrote reverse animation.");
        break;
    default:
        header.loopMode = SpriteSheetHeader::kLooping;
        LOG_MESSAGE("Wrote loop animation.");
        break;
    }
    header.firstFrame = firstFrame;
    header.lastFrame = lastFrame;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(scaleX);
    header.verticalScale = SpriteSheetHeader::EncodeFixed(scaleY);
    header.frameRate = SpriteSheetHeader::EncodeFixed(newFrameRate);
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    if (!SpriteSheetHeader::WriteHeader(header, std::span<uint8_t>(data, SpriteSheetHeader::kHeaderSize),
                                        MFile::hostEndianness))
        return LOG_FAILURE(false);
    LOG_MESSAGE("Finished storing header information.");

    const uint32_t bytes = BytesPerPixel();
    uint8_t* out = data + SpriteSheetHeader::kHeaderSize;
    LOG_VALUE("Storing y frame %lld.", 0);
    LOG_VALUE("  Storing x frame %lld.", 0);
    LOG_VALUE("  Storing image %lld now.", 0);
    for (uint32_t row = 0; row < kTileSize; ++row) {
        for (uint32_t x = 0; x < kTileSize; ++x) {
            const uint8_t* p = solidImage.Pixel(tileColumn * kTileSize + x, tileRow * kTileSize + row);
            uint32_t a = p[0], r = p[1], g = p[2], b = p[3];
            const uint32_t average = (r + g + b) / 3;
            if (whiteBackground && (pixelFormat == kPixelABGR || pixelFormat == kPixelAL)) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            switch (pixelFormat) {
            case kPixelBGR:
                out[0] = static_cast<uint8_t>(r);
                out[1] = static_cast<uint8_t>(g);
                out[2] = static_cast<uint8_t>(b);
                break;
            case kPixelL:
                out[0] = static_cast<uint8_t>(average);
                break;
            case kPixelAL:
                out[0] = static_cast<uint8_t>((r + g + b) / 3);
                out[1] = static_cast<uint8_t>(a);
                break;
            case kPixelA:
                out[0] = static_cast<uint8_t>(a);
                break;
            default:
                out[0] = static_cast<uint8_t>(r);
                out[1] = static_cast<uint8_t>(g);
                out[2] = static_cast<uint8_t>(b);
                out[3] = static_cast<uint8_t>(a);
                break;
            }
            out += bytes;
        }
    }
    return true;
}

bool TileHandler::CreateSpriteData(uint32_t tileColumn, uint32_t tileRow, uint32_t id, const char* name,
                                   double scaleX, double scaleY, double newFrameRate, std::vector<uint8_t>* data)
{
    LOG_FUNCTION();
    if (!initialized)
        return LOG_FAILURE(false);
    LOG_VALUE("Space required for sprite is %lld bytes.", TileDataSize());
    std::vector<uint8_t> block(TileDataSize(), 0);
    if (!ConstructSpriteData(tileColumn, tileRow, block.data(), id, name, scaleX, scaleY, newFrameRate)) {
        LOG_MESSAGE("Could not create the sprite data.");
        return LOG_FAILURE(false);
    }
    if (data != nullptr)
        *data = std::move(block);
    return true;
}

bool TileHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* text, double scaleX, double scaleY,
                                   double newFrameRate)
{
    LOG_FUNCTION();
    if (!initialized || fileName == nullptr || !hasFolder)
        return LOG_FAILURE(false);
    std::vector<uint8_t> block;
    if (!CreateSpriteData(0, 0, id, text, scaleX, scaleY, newFrameRate, &block))
        return LOG_FAILURE(false);
    LOG_MESSAGE("Outputting sprite file.");
    MResourceFile file;
    if (!file.CreateResourceFile(&folder, fileName))
        return LOG_FAILURE(false);
    LOG_MESSAGE("Created resource file successfully.");
    MResource resource;
    bool added = false;
    if (resource.CreateResource(SpriteSheetHeader::kResourceType, id, text, static_cast<uint32_t>(block.size()),
                                block.data())) {
        LOG_MESSAGE("Created resource successfully.");
        added = file.AddNewResource(&resource);
        if (added)
            LOG_MESSAGE("Added new resource successfully.");
    }
    const bool closed = file.CloseResourceFile();
    if (closed)
        LOG_MESSAGE("Closed resource file successfully.");
    if (!added || !closed)
        return LOG_FAILURE(false);
    return true;
}

bool TileHandler::GetDefaultResourceInformation(const char* fileName)
{
    LOG_FUNCTION();
    if (!hasFolder || fileName == nullptr || !MPath::IsPlainFileName(fileName) || !folder.FileExists(fileName))
        return LOG_FAILURE(false);
    MResourceFile file;
    if (!file.OpenResourceFile(&folder, fileName))
        return LOG_FAILURE(false);
    LOG_MESSAGE("Getting the resource information now.");
    std::unique_ptr<MResource> resource;
    uint32_t type = 0, id = 0, length = 0;
    for (uint32_t index = 0; file.GetResourceInformation(index, &type, &id, &length); ++index) {
        if (type == SpriteSheetHeader::kResourceType) {
            resource.reset(file.GetResource(type, id));
            break;
        }
    }
    const uint32_t fileOrder = file.GetFileEndianness();
    (void)file.CloseResourceFile();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    resourceID = resource->GetResourceID();
    CopyName(description, resource->GetResourceDescription());
    LOG_VALUE("Found the resource ID to be %lld.", resourceID);
    LOG_TEXT("Found the comment text to be \"%s\".", description);
    SpriteSheetHeader header;
    const uint32_t previousOrder = MFile::currentEndianness;
    MFile::currentEndianness = fileOrder;
    const bool read = SpriteSheetHeader::ReadHeader(
        std::span<const uint8_t>(resource->GetResourceDataPointer(), resource->GetResourceLength()), &header);
    MFile::currentEndianness = previousOrder;
    if (!read)
        return true;
    static constexpr uint32_t kFormatByCode[5] = {kPixelBGR, kPixelABGR, kPixelL, kPixelAL, kPixelA};
    if (header.format < 5)
        pixelFormat = kFormatByCode[header.format];
    xScale = SpriteSheetHeader::DecodeFixed(header.horizontalScale);
    yScale = SpriteSheetHeader::DecodeFixed(header.verticalScale);
    frameRate = SpriteSheetHeader::DecodeFixed(header.frameRate);
    animationMode = header.loopMode <= 2 ? static_cast<uint16_t>(header.loopMode + 1) : kAnimationLoop;
    LOG_VALUE("Got animation type %lld", animationMode);
    tiled = header.tiling == 1;
    return true;
}

void TileHandler::Update()
{
    if (!initialized || !previewClockTaken || VideoTimer::videoTimer == nullptr)
        return;
    VideoTimer::videoTimer->TimeFrame();
    const double now = VideoTimer::GetCurrentTime();
    const double dt = now - lastPreviewTime;
    lastPreviewTime = now;
    const double first = firstFrame;
    const double last = lastFrame;
    if (firstFrame == lastFrame) {
        currentFrame = first;
        return;
    }
    switch (animationMode) {
    case kAnimationSeeSaw:
        currentFrame += direction * frameRate * dt;
        if (currentFrame >= last + 1.0) {
            currentFrame = last - (currentFrame - (last + 1.0));
            direction = -1.0;
        } else if (currentFrame < first) {
            currentFrame = first + (first - currentFrame);
            direction = 1.0;
        }
        break;
    case kAnimationReverse:
        currentFrame -= dt * frameRate;
        if (currentFrame < first)
            currentFrame = last + 0.99;
        break;
    default:
        currentFrame += dt * frameRate;
        if (currentFrame >= last + 1.0)
            currentFrame = first;
        break;
    }
}
