// The tile-sheet builder: one picture padded to whole 64 x 64 tiles, each tile written as its own "SPRT" block.
#include "display/TileHandler.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/VideoTimer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void CopyName(char* destination, const char* source) { std::snprintf(destination, TileHandler::kNameSize, "%s", source); }

uint32_t RoundUpToTile(uint32_t value)
{
    return (value + TileHandler::kTileSize - 1) / TileHandler::kTileSize * TileHandler::kTileSize;
}

} // namespace

TileHandler::TileHandler()
{
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &creationTime);
}

uint32_t TileHandler::BytesPerPixel() const { return SheetBuilderFormat::BytesPerPixel(pixelFormat); }

bool TileHandler::FileExists(const char* name) const
{
    LOG_FUNCTION();
    LOG_RETURN(folder.FileExists(name));
}

int32_t TileHandler::GetImageSize(const char* name, uint32_t* width, uint32_t* height) const
{
    return folder.ReadImageSize(name, width, height) ? kSuccess : kCannotReadPicture;
}

int32_t TileHandler::Initialize(const MPath* pictureFolder, const char* pictureName, const PreviewRectangle* area)
{
    LOG_FUNCTION();
    // Initialized is cleared first, so a failed call leaves the handler refusing tile output until
    // a later call succeeds, and failedPicture is emptied so it only names a picture from this
    // call.
    initialized = false;
    failedPicture[0] = 0;
    if (!folder.TakeFolder(pictureFolder, pictureName))
        return LOG_FAILURE(kNoInput);
    CopyName(inputName, pictureName);
    LOG_TEXT("Input file name: \"%s\".", inputName);

    alphaPair = SheetBuilderFolder::FindAlphaPair(inputName);
    LOG_MESSAGE("We have a single image, so we check the root file name for periods.");
    const char* lastDot = std::strrchr(inputName, '.');
    // The root is everything before the last period and the tail is the rest. For example,
    // "tree.b.png" gives root "tree.b" and tail ".png". A name with no period gives the whole name
    // as root and an empty tail.
    const size_t rootLength = lastDot == nullptr ? std::strlen(inputName) : static_cast<size_t>(lastDot - inputName);
    std::snprintf(rootName, kNameSize, "%.*s", static_cast<int>(rootLength), inputName);
    CopyName(tailName, inputName + rootLength);
    LOG_TEXT("Root file name is \"%s\".", rootName);
    LOG_TEXT("Tail file name is \"%s\".", tailName);
    // For example, root "tree.b" gives the sprite file name "tree.b.sprt", which the next lines
    // read stored settings from.
    std::snprintf(spriteFileName, kNameSize, "%s.sprt", rootName);

    // These defaults are set before the stored sheet is read. Because the read's result is
    // discarded, a missing or unreadable sprite file leaves exactly these values in place.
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
    // Frame size is only worked out after this check, so the round-up below works on sides of at
    // most 4096.
    if (pictureWidth > kMaximumPictureSide || pictureHeight > kMaximumPictureSide) {
        CopyName(failedPicture, inputName);
        return LOG_FAILURE(kCannotReadPicture);
    }
    frameCount = 1;
    // The picture is padded, never scaled. For example, a 100 x 70 picture gives a 128 x 128
    // frame, 2 tiles across and 2 down.
    frameWidth = RoundUpToTile(pictureWidth);
    frameHeight = RoundUpToTile(pictureHeight);
    tilesAcross = frameWidth / kTileSize;
    tilesDown = frameHeight / kTileSize;
    // This must come after the frame and tile sizes are set, because drawing allocates frame-sized
    // pictures and rejects a picture larger than the frame.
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
    LOG_VALUE("Horizontal frames ........ %lld.", framesAcross);
    LOG_VALUE("Vertical frames .......... %lld.", framesDown);

    // With no area given, a default-built rectangle is used and the centre is taken from it.
    previewArea = area != nullptr ? *area : PreviewRectangle();
    previewCentreX = SheetBuilderPreview::CentreX(previewArea);
    previewCentreY = SheetBuilderPreview::CentreY(previewArea);
    zoom = 1;
    ComputeDestinationRectangle();
    collage = solidImage;
    ComputeCollageDestinationRectangle();

    // Update does nothing unless the preview clock was taken here, so with no video timer the
    // preview frame never advances.
    if (VideoTimer::videoTimer != nullptr) {
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
        lastPreviewTime = VideoTimer::GetCurrentTime();
        previewClockTaken = true;
    }
    currentFrame = 0.0;
    firstFrame = 0;
    // With frameCount set to 1 above, the first and last frames are both 0.
    lastFrame = frameCount - 1;
    ComputeColorInformation();
    initialized = true;
    LOG_RETURN(kSuccess);
}

int32_t TileHandler::DrawPictureIntoGraphicsWorld(uint32_t frame)
{
    LOG_FUNCTION();
    if (frame != 0)
        return LOG_FAILURE(kNoInput);
    SpritePicture primary;
    SpritePicture alternate;
    const int32_t result =
        folder.ReadPicturePair(inputName, alphaPair, companionName, failedPicture, &primary, &alternate);
    if (result != kSuccess)
        return LOG_FAILURE(result);
    // A primary larger than the frame would make the centring offsets below wrap around, so it is
    // rejected.
    if (primary.width > frameWidth || primary.height > frameHeight)
        return LOG_FAILURE(kCannotReadPicture);
    const uint8_t* first = primary.Pixel(0, 0);
    // The background is judged from the three colour bytes of the top-left pixel. It counts as
    // black only when all three are 0, so for example (0, 0, 1) already means white.
    whiteBackground = !(first[1] == 0 && first[2] == 0 && first[3] == 0);
    LOG_MESSAGE(whiteBackground ? "The sprite has a white background." : "The sprite has a black background.");
    const uint8_t clear = whiteBackground ? 255 : 0;
    // Every pixel of the frame outside the centred picture keeps these blank values, with alpha 0
    // in the solid image.
    solidImage = SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, clear, clear, clear);
    maskImage = SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, 0, 0, 0);
    paddedImage = SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, 0, 255, 0);
    alphaPreview = SheetBuilderFormat::PreviewBackdrop(frameWidth, frameHeight);
    // The picture is centred, with odd padding dropped on the left and top. For example, a 100 x
    // 70 picture in a 128 x 128 frame lands at offset (14, 29).
    const uint32_t offsetX = (frameWidth - primary.width) / 2;
    const uint32_t offsetY = (frameHeight - primary.height) / 2;
    for (uint32_t y = 0; y < primary.height; ++y) {
        for (uint32_t x = 0; x < primary.width; ++x) {
            const uint8_t* source = primary.Pixel(x, y);
            uint8_t a = source[0];
            // Alpha comes from the picture's own first byte, unless a companion pair is in use, in
            // which case the pair decides it.
            if (alphaPair.mode != 0)
                a = SheetBuilderFormat::PairAlpha(alphaPair.mode, source, alternate.Pixel(x, y));
            // The mask's green is the tile's alpha too, so that the tiles show what the preview shows.
            uint8_t* solid = solidImage.Pixel(offsetX + x, offsetY + y);
            solid[0] = a;
            solid[1] = source[1];
            solid[2] = source[2];
            solid[3] = source[3];
            uint8_t* preview = alphaPreview.Pixel(offsetX + x, offsetY + y);
            // On a white background each colour is first scaled by alpha, and then blended over
            // the backdrop. For example, channel 200, alpha 128 and backdrop 100 give 200·128/256
            // = 100, then (100·128 + 100·127)/255 = 100.
            for (int c = 1; c < 4; ++c) {
                uint32_t channel = source[c];
                if (whiteBackground)
                    channel = channel * a / 256;
                preview[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (channel * a + preview[c] * (255u - a)) / 255));
            }
            uint8_t* mask = maskImage.Pixel(offsetX + x, offsetY + y);
            // Mode 2 keeps the companion pixel itself as the mask; every other mode writes the
            // alpha into all four mask bytes.
            if (alphaPair.mode == 2)
                std::memcpy(mask, alternate.Pixel(x, y), 4);
            else
                std::memset(mask, a, 4);
            // The padded image keeps the source bytes as read, without the paired alpha.
            std::memcpy(paddedImage.Pixel(offsetX + x, offsetY + y), source, 4);
        }
    }
    LOG_MESSAGE("Drew solid and alpha images successfully.");
    LOG_RETURN(kSuccess);
}

bool TileHandler::HasTransparency() const
{
    // Byte 0 of each 4-byte pixel holds alpha, so the check is whether any alpha differs from the
    // first pixel's. A uniform alpha, even a uniformly half-transparent one, or an empty picture
    // gives false.
    for (size_t i = 4; i < solidImage.pixels.size(); i += 4)
        if (solidImage.pixels[i] != solidImage.pixels[0])
            return true;
    return false;
}

bool TileHandler::ConstructSpriteData(uint32_t tileColumn, uint32_t tileRow, uint8_t* data, uint32_t id,
                                      const char* name, double scaleX, double scaleY, double newFrameRate)
{
    LOG_FUNCTION();
    // Because the column and row are below the tile counts, every pixel read below lies inside the
    // frame-sized solid image.
    if (data == nullptr || !initialized || tileColumn >= tilesAcross || tileRow >= tilesDown)
        return LOG_FAILURE(false);
    LOG_VALUE("Storing header starting at address %lld.", 0);
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    // The formatted place text is 34 characters plus the terminator: 30 of name, "%", two letters
    // and a space.
    char field[48];
    // The tile's place: the name cut or padded to 30 characters, "%", column and row as letters from "A".
    std::snprintf(field, sizeof(field), "%-30.30s%%%c%c ", name != nullptr ? name : "",
                  static_cast<char>('A' + std::min<uint32_t>(tileColumn, 25)),
                  static_cast<char>('A' + std::min<uint32_t>(tileRow, 25)));
    SpriteSheetHeader::SetText(header.name, field, ' ');
    SheetBuilderFormat::SetBuildTexts(&header, creationTime, id);
    header.format = SheetBuilderFormat::FormatCodeFor(pixelFormat);
    header.tiling = tiled ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
    header.width = kTileSize;
    header.height = kTileSize;
    header.framesAcross = framesAcross;
    header.framesDown = framesDown;
    // An unknown animation type is written as a loop.
    if (!SheetBuilderFormat::LoopModeFor(animationMode, &header.loopMode))
        SheetBuilderFormat::LoopModeFor(kAnimationLoop, &header.loopMode);
    header.firstFrame = firstFrame;
    header.lastFrame = lastFrame;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(scaleX);
    header.verticalScale = SpriteSheetHeader::EncodeFixed(scaleY);
    header.frameRate = SpriteSheetHeader::EncodeFixed(newFrameRate);
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    // The header fills the first kHeaderSize bytes in the host's byte order, and the pixels follow
    // straight after it.
    if (!SpriteSheetHeader::WriteHeader(header, std::span<uint8_t>(data, SpriteSheetHeader::kHeaderSize),
                                        MFile::hostEndianness))
        return LOG_FAILURE(false);
    LOG_MESSAGE("Finished storing header information.");

    const uint32_t bytes = BytesPerPixel();
    uint8_t* out = data + SpriteSheetHeader::kHeaderSize;
    LOG_VALUE("Storing y frame %lld.", 0);
    LOG_VALUE("  Storing x frame %lld.", 0);
    LOG_VALUE("  Storing image %lld now.", 0);
    // Rows are written top to bottom from the tile's origin at (column·64, row·64) in the solid
    // image, packed with no padding at BytesPerPixel bytes each.
    for (uint32_t row = 0; row < kTileSize; ++row) {
        for (uint32_t x = 0; x < kTileSize; ++x) {
            const uint8_t* p = solidImage.Pixel(tileColumn * kTileSize + x, tileRow * kTileSize + row);
            uint32_t a = p[0], r = p[1], g = p[2], b = p[3];
            // The luminance-only format uses this average, taken before any alpha scaling.
            const uint32_t average = (r + g + b) / 3;
            // Only the formats that carry alpha are premultiplied on a white background. For
            // example, r = 200 with a = 128 becomes 100, while BGR and L keep the full colour.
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
                // Luminance-with-alpha averages the already premultiplied colours.
                out[0] = static_cast<uint8_t>((r + g + b) / 3);
                out[1] = static_cast<uint8_t>(a);
                break;
            case kPixelA:
                out[0] = static_cast<uint8_t>(a);
                break;
            // ABGR, and any format not listed, writes the colour bytes followed by alpha.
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
    LOG_RETURN(true);
}

bool TileHandler::CreateSpriteData(uint32_t tileColumn, uint32_t tileRow, uint32_t id, const char* name,
                                   double scaleX, double scaleY, double newFrameRate, std::vector<uint8_t>* data)
{
    LOG_FUNCTION();
    if (!initialized)
        return LOG_FAILURE(false);
    LOG_VALUE("Space required for sprite is %lld bytes.", TileDataSize());
    // The block is zero-filled, then filled by ConstructSpriteData. For ABGR that is 160 + 4096·4
    // = 16544 bytes.
    std::vector<uint8_t> block(TileDataSize(), 0);
    if (!ConstructSpriteData(tileColumn, tileRow, block.data(), id, name, scaleX, scaleY, newFrameRate)) {
        LOG_MESSAGE("Could not create the sprite data.");
        return LOG_FAILURE(false);
    }
    // With a null output the block is built and then dropped, so the call only reports whether the
    // tile can be made.
    if (data != nullptr)
        *data = std::move(block);
    LOG_RETURN(true);
}

bool TileHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* text, double scaleX, double scaleY,
                                   double newFrameRate)
{
    LOG_FUNCTION();
    if (!initialized || fileName == nullptr || !folder.HasFolder())
        return LOG_FAILURE(false);
    LOG_MESSAGE("Outputting sprite file.");
    // The block has room for the whole collage; only tile (0, 0) is written into it.
    std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize + size_t(collageWidth) * collageHeight * BytesPerPixel(), 0);
    if (!ConstructSpriteData(0, 0, block.data(), id, text, scaleX, scaleY, newFrameRate)) {
        LOG_MESSAGE("Could not create the sprite data.");
        return LOG_FAILURE(false);
    }
    // The file goes into the folder taken in Initialize, with text passed both as the tile name
    // and to the folder writer.
    if (!folder.WriteSpriteFile(fileName, id, text, block))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool TileHandler::GetDefaultResourceInformation(const char* fileName)
{
    LOG_FUNCTION();
    SheetBuilderFolder::StoredSheet stored;
    // A failure leaves every field as it was, which for Initialize means the defaults it had just
    // set.
    if (!folder.ReadStoredSheet(fileName, &stored))
        return LOG_FAILURE(false);
    resourceID = stored.resourceID;
    CopyName(description, stored.description);
    // A stored sheet without a readable header supplies only the resource ID and description.
    if (!stored.headerRead)
        LOG_RETURN(true);
    const SpriteSheetHeader& header = stored.header;
    // Format, scales, frame rate, animation mode and tiling all come from the stored header and
    // replace the defaults.
    SheetBuilderFormat::PixelModeFor(header.format, &pixelFormat);
    xScale = SpriteSheetHeader::DecodeFixed(header.horizontalScale);
    yScale = SpriteSheetHeader::DecodeFixed(header.verticalScale);
    frameRate = SpriteSheetHeader::DecodeFixed(header.frameRate);
    animationMode = SheetBuilderFormat::AnimationTypeFor(header.loopMode);
    LOG_VALUE("Got animation type %lld", animationMode);
    // Only a tiling value of exactly 1 counts as tiled, and that is also the value
    // ConstructSpriteData writes back through kTiled.
    tiled = header.tiling == 1;
    LOG_RETURN(true);
}

void TileHandler::ComputeColorInformation()
{
    LOG_FUNCTION();
    // One picture makes the one frame; the range is kept so a longer series would count its frames alike.
    std::vector<const SpritePicture*> frames;
    // With the single picture the list holds the solid image once; an empty or out-of-range span
    // passes an empty list.
    if (firstFrame <= lastFrame && firstFrame < frameCount)
        frames.push_back(&solidImage);
    popularColor = SheetBuilderPreview::ComputeColorInformation(frames);
    LOG_EXIT();
}

void TileHandler::ComputeDestinationRectangle()
{
    // The frame is centred on the preview centre taken in Initialize, so a change to zoom needs
    // this to be called again.
    frameDestination = SheetBuilderPreview::Centred(previewCentreX, previewCentreY, frameWidth, frameHeight, zoom);
}

void TileHandler::ComputeCollageDestinationRectangle()
{
    collageDestination = SheetBuilderPreview::Collage(previewArea, collageWidth, collageHeight, zoom);
}

void TileHandler::Update()
{
    // The timer's frame is still taken before the equal-frame check, so the preview clock keeps
    // advancing even while a single frame shows.
    if (!initialized || !previewClockTaken || VideoTimer::videoTimer == nullptr)
        return;
    VideoTimer::videoTimer->TimeFrame();
    const double now = VideoTimer::GetCurrentTime();
    const double dt = now - lastPreviewTime;
    lastPreviewTime = now;
    const double first = firstFrame;
    const double last = lastFrame;
    // Initialize sets the first and last frames both to 0, so a single picture always stays on
    // frame 0 here.
    if (firstFrame == lastFrame) {
        currentFrame = first;
        return;
    }
    switch (animationMode) {
    case kAnimationSeeSaw:
        // See-saw reflects any overshoot back into the range. For example, with last 3, a position
        // of 4.2 becomes 2.8 and the direction turns to backward.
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
        // Loop drops any overshoot and restarts exactly at the first frame.
        if (currentFrame >= last + 1.0)
            currentFrame = first;
        break;
    }
}
