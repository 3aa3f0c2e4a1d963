// The sprite sheet builder: finding a picture series, alpha from pairs, frame images, the sheet, colour summary
// and the animated preview.
#include "display/SpriteHandler.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Smallest power of two at or above `value`; 0 and 1 give 1.
uint32_t NextPowerOfTwo(uint32_t value)
{
    // Doubles until it reaches the value, so 50 gives 64 and 64 stays 64.
    uint32_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

void CopyName(char* destination, const char* source)
{
    // Makes a bounded copy into a kNameSize buffer, truncating and terminating.
    std::snprintf(destination, SpriteHandler::kNameSize, "%s", source);
}

} // namespace

SpriteHandler::SpriteHandler()
{
    // The build time is captured once, at construction, in local time.
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &creationTime);
}

uint32_t SpriteHandler::BytesPerPixel() const { return SheetBuilderFormat::BytesPerPixel(pixelMode); }

// A fixed 160 bytes plus the sheet's pixels at the current mode's size: a 256 x 256 RGB sheet
// gives 160 + 196608 bytes.
uint32_t SpriteHandler::DataSize() const { return 160 + sheetWidth * sheetHeight * BytesPerPixel(); }

const char* SpriteHandler::PictureName(uint32_t index) const
{
    // An index out of range gives nullptr instead of reading past the vector.
    return index < pictures.size() ? pictures[index].name : nullptr;
}

const SpritePicture* SpriteHandler::FrameImage(uint32_t index) const
{
    // Only pictures already counted in pictureCount are exposed.
    return index < pictureCount && index < pictures.size() ? &pictures[index].frameImage : nullptr;
}

bool SpriteHandler::FileExists(const char* name) const
{
    LOG_FUNCTION();
    // Delegates to the folder, which refuses names outside it and refuses every name when it has
    // no folder.
    LOG_RETURN(folder.FileExists(name));
}

int32_t SpriteHandler::GetImageSize(const char* name, uint32_t* width, uint32_t* height) const
{
    LOG_FUNCTION();
    if (!folder.ReadImageSize(name, width, height))
        return LOG_FAILURE(kCannotReadPicture);
    LOG_RETURN(kSuccess);
}

void SpriteHandler::ResetSettings()
{
    pixelMode = kPixelRGBA;
    frameRate = 10.0;
    horizontalScale = 1.0;
    verticalScale = 1.0;
    tiling = false;
    animationType = kAnimationLoop;
    // Initialize calls this before GetDefaultResourceInformation, so these are the values in place
    // when that call runs.
    resourceID = kDefaultResourceID;
    CopyName(description, "Sprite Description");
}

void SpriteHandler::FindSeries(const char* name)
{
    LOG_FUNCTION();
    const size_t length = std::strlen(name);
    // The last run of digits, scanning back from the end.
    size_t runEnd = length;
    // Skips the trailing non-digits: for "walk012.png", runEnd stops just after the '2' at 7, and
    // runStart then backs up to 4.
    while (runEnd > 0 && !std::isdigit(static_cast<unsigned char>(name[runEnd - 1])))
        --runEnd;
    size_t runStart = runEnd;
    while (runStart > 0 && std::isdigit(static_cast<unsigned char>(name[runStart - 1])))
        --runStart;
    bool numbered = runEnd > runStart;
    if (numbered) {
        const char* tail = name + runEnd;
        // "walk012.png" qualifies because its tail is ".png", and so does "frame5", but "a1.b.png"
        // does not, because its tail holds a second dot.
        const char* firstDot = std::strchr(tail, '.');
        // After the digits: nothing, no ".", or the one and only "." (the extension) at once.
        numbered = firstDot == nullptr || (firstDot == tail && std::strchr(tail + 1, '.') == nullptr);
    }
    // The name counts as a single picture until the next number of the series is found.
    singlePicture = true;
    if (!numbered) {
        LOG_MESSAGE("Only a single image was given.");
    } else if (!forceSingle) {
        // At most 9 digits are kept, so the number fits the unsigned field. "walk012.png" gives 3
        // digits, start 12, root "walk" and tail ".png".
        digitCount = static_cast<uint32_t>(std::min<size_t>(runEnd - runStart, 9));
        startNumber = static_cast<uint32_t>(std::strtoul(std::string(name + runStart, name + runEnd).c_str(), nullptr, 10));
        LOG_VALUE("Starting digit is %lld.", startNumber);
        std::snprintf(rootName, kNameSize, "%.*s", static_cast<int>(runStart), name);
        CopyName(tailName, name + runEnd);
        char next[kNameSize];
        // The next name keeps the zero padding, giving "walk013.png"; only when that file exists
        // is the input treated as a series.
        std::snprintf(next, kNameSize, "%s%0*u%s", rootName, static_cast<int>(digitCount), startNumber + 1, tailName);
        if (FileExists(next)) {
            LOG_MESSAGE("We have more than a single image.");
            singlePicture = false;
        }
    }
    // A single picture's root is everything before the last dot, so "hero.png" gives root "hero",
    // tail ".png" and sprite file "hero.sprt". A numbered name with no next picture, such as
    // "walk012.png", keeps its digits in the root.
    if (singlePicture) {
        const char* lastDot = std::strrchr(name, '.');
        const size_t rootLength = lastDot == nullptr ? length : static_cast<size_t>(lastDot - name);
        std::snprintf(rootName, kNameSize, "%.*s", static_cast<int>(rootLength), name);
        CopyName(tailName, name + rootLength);
    }
    std::snprintf(spriteFileName, kNameSize, "%s.sprt", rootName);
    LOG_EXIT();
}

int32_t SpriteHandler::Initialize(const MPath* pictureFolder, const char* pictureName, const PreviewRectangle* area)
{
    LOG_FUNCTION();
    // Everything from a previous build is cleared first, so a failure below leaves the handler
    // uninitialised with no stale pictures.
    initialized = false;
    singlePicture = false;
    pictures.clear();
    memoryPictures.clear();
    failedPicture[0] = 0;
    // On failure the previous folder is kept, but the pictures have already been cleared.
    if (!folder.TakeFolder(pictureFolder, pictureName))
        return LOG_FAILURE(kNoInput);
    CopyName(inputName, pictureName);
    previewArea = area != nullptr ? *area : PreviewRectangle();

    // The alpha indicator is found before the series, so its position refers to the input name
    // that the series names are built from.
    alphaPair = SheetBuilderFolder::FindAlphaPair(inputName);
    FindSeries(inputName);

    ResetSettings();
    // When GetDefaultResourceInformation returns false, the ID and the description go back to
    // their defaults.
    if (!GetDefaultResourceInformation(spriteFileName)) {
        resourceID = kDefaultResourceID;
        CopyName(description, "Sprite Description");
    }
    totalFrames = 0;
    pictureCount = 0;
    previewPosition = 0.0;
    pixelsUsed = 0;

    // Names are generated from startNumber upward until a file is missing; a single picture stops
    // after its one name.
    for (uint32_t n = 0;; ++n) {
        PictureRecord record;
        if (singlePicture)
            std::snprintf(record.name, kNameSize, "%s%s", rootName, tailName);
        else
            std::snprintf(record.name, kNameSize, "%s%0*u%s", rootName, static_cast<int>(digitCount), startNumber + n,
                          tailName);
        // Writes the input's own indicator letter at the recorded position, so every series name
        // asks for the same member of its alpha pair.
        if (alphaPair.mode != 0 && alphaPair.position < std::strlen(record.name))
            record.name[alphaPair.position] = alphaPair.letter;
        if (!FileExists(record.name))
            break;
        // The limit is checked after the existence test, so it is logged only when a further
        // picture actually exists.
        if (n >= kMaximumPictures) {
            LOG_VALUE("Only the first %lld pictures of the series are used.", kMaximumPictures);
            break;
        }
        // A picture that exists but cannot be read still counts; drawing it fails below.
        if (GetImageSize(record.name, &record.width, &record.height) != kSuccess) {
            record.width = 0;
            record.height = 0;
        }
        pictures.push_back(record);
        pictureCount = n + 1;
        if (singlePicture)
            break;
    }
    // No picture was found at all, not even the input, so the input's name is reported.
    if (pictureCount == 0) {
        CopyName(failedPicture, inputName);
        LOG_MESSAGE("The file doesn't exist.");
        return LOG_FAILURE(kCannotReadPicture);
    }
    const int32_t result = BuildSheet();
    if (result != kSuccess)
        return LOG_FAILURE(result);
    LOG_RETURN(kSuccess);
}

int32_t SpriteHandler::InitializeFromPictures(const std::vector<SpritePicture>& given)
{
    LOG_FUNCTION();
    initialized = false;
    pictures.clear();
    memoryPictures.clear();
    failedPicture[0] = 0;
    folder = SheetBuilderFolder();
    alphaPair = SheetBuilderFolder::AlphaPair();
    singlePicture = given.size() == 1;
    previewArea = PreviewRectangle();
    CopyName(inputName, "picture");
    CopyName(rootName, "picture");
    tailName[0] = 0;
    std::snprintf(spriteFileName, kNameSize, "%s.sprt", rootName);
    ResetSettings();
    totalFrames = 0;
    pictureCount = 0;
    previewPosition = 0.0;
    pixelsUsed = 0;
    // An empty list, or one longer than kMaximumPictures, fails after the reset and leaves the
    // handler uninitialised.
    if (given.empty() || given.size() > kMaximumPictures) {
        LOG_VALUE("Cannot build a sheet of %lld pictures.", given.size());
        return LOG_FAILURE(kNoInput);
    }
    // The pictures are copied and kept; DrawPictureIntoGraphicsWorld reads from this copy instead
    // of the folder for as long as it is not empty.
    memoryPictures = given;
    for (uint32_t n = 0; n < memoryPictures.size(); ++n) {
        PictureRecord record;
        std::snprintf(record.name, kNameSize, "picture %u", n);
        // An invalid picture keeps a 0 x 0 record and fails when it is drawn.
        if (memoryPictures[n].IsValid()) {
            record.width = memoryPictures[n].width;
            record.height = memoryPictures[n].height;
        }
        pictures.push_back(record);
    }
    pictureCount = static_cast<uint32_t>(memoryPictures.size());
    const int32_t result = BuildSheet();
    if (result != kSuccess)
        return LOG_FAILURE(result);
    LOG_RETURN(kSuccess);
}

int32_t SpriteHandler::BuildSheet()
{
    LOG_FUNCTION();
    largestWidth = 0;
    largestHeight = 0;
    for (const PictureRecord& record : pictures) {
        largestWidth = std::max(largestWidth, record.width);
        largestHeight = std::max(largestHeight, record.height);
        // pixelsUsed is not cleared here; both callers set it to 0 before building.
        pixelsUsed += record.width * record.height;
    }
    // Every oversize picture is checked, so failedPicture ends up naming the last one.
    if (largestWidth > kMaximumFrameSide || largestHeight > kMaximumFrameSide) {
        for (const PictureRecord& record : pictures)
            if (record.width > kMaximumFrameSide || record.height > kMaximumFrameSide)
                CopyName(failedPicture, record.name);
        LOG_VALUE("Pictures may be at most %lld pixels wide and high.", kMaximumFrameSide);
        return LOG_FAILURE(kCannotReadPicture);
    }
    // Frames are padded to powers of two, so a largest picture of 50 x 70 gives 64 x 128 frames.
    frameWidth = NextPowerOfTwo(largestWidth);
    frameHeight = NextPowerOfTwo(largestHeight);

    for (uint32_t n = 0; n < pictureCount; ++n) {
        // The frame images must exist before the sheet is assembled from them below.
        const int32_t result = DrawPictureIntoGraphicsWorld(n);
        if (result != kSuccess) {
            LOG_MESSAGE("Was not able to draw picture into graphics world.");
            return LOG_FAILURE(result);
        }
    }

    // The frame count is rounded up to a power of two and laid out nearly square. For example, 5
    // pictures give 8 cells, 4 across and 2 down, and with 64 x 128 frames the sheet is 256 x 256.
    totalFrames = NextPowerOfTwo(pictureCount);
    if (totalFrames <= 1)
        framesAcross = 1;
    else if (totalFrames <= 4)
        framesAcross = 2;
    else if (totalFrames <= 16)
        framesAcross = 4;
    else if (totalFrames <= 64)
        framesAcross = 8;
    else
        framesAcross = 16;
    framesDown = totalFrames / framesAcross;
    sheetWidth = framesAcross * frameWidth;
    sheetHeight = framesDown * frameHeight;
    LOG_VALUE("Total width .............. %lld pixels.", sheetWidth);
    LOG_VALUE("Total height ............. %lld pixels.", sheetHeight);
    LOG_VALUE("Horizontal frames ........ %lld.", framesAcross);
    LOG_VALUE("Vertical frames .......... %lld.", framesDown);

    // The preview centre follows the area given to Initialize (the default rectangle for in-memory
    // pictures), and the zoom starts at 1.
    previewCentreX = (previewArea.left + previewArea.right) * 0.5;
    previewCentreY = (previewArea.top + previewArea.bottom) * 0.5;
    zoom = 1;
    ComputeDestinationRectangle();

    sheet = SheetBuilderFormat::BlankPicture(sheetWidth, sheetHeight, 0, 0, 0, 0);
    for (uint32_t y = 0; y < framesDown; ++y) {
        for (uint32_t x = 0; x < framesAcross; ++x) {
            const uint32_t cell = y * framesAcross + x;
            for (uint32_t row = 0; row < frameHeight; ++row) {
                uint8_t* out = sheet.Pixel(x * frameWidth, y * frameHeight + row);
                if (cell < pictureCount) {
                    // Each sheet row of a cell copies one full frame row, frameWidth x 4 bytes,
                    // from the picture's frame image.
                    std::memcpy(out, pictures[cell].frameImage.Pixel(0, row), size_t(frameWidth) * 4);
                } else {
                    // Unused cells get 128 or 160 in every byte, alpha included, alternating with
                    // the cell's parity to form a checkerboard.
                    std::memset(out, (x + y) % 2 != 0 ? 160 : 128, size_t(frameWidth) * 4);
                }
            }
        }
    }
    ComputeCollageDestinationRectangle();

    firstFrame = 0;
    // pictureCount is at least 1 here, so the preview spans all the pictures starting with the
    // first.
    lastFrame = pictureCount - 1;
    ComputeColorInformation();

    // Without a video timer the preview clock is never taken, and Update then does nothing.
    if (VideoTimer::videoTimer != nullptr) {
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
        lastPreviewTime = VideoTimer::videoTimer->gameTime;
        previewClockTaken = true;
    }
    previewPosition = 0.0;
    previewDirection = 1.0;
    initialized = true;
    LOG_RETURN(kSuccess);
}

int32_t SpriteHandler::DrawPictureIntoGraphicsWorld(uint32_t index)
{
    LOG_FUNCTION();
    if (index >= pictures.size())
        return LOG_FAILURE(kNoInput);
    PictureRecord& record = pictures[index];
    // In-memory pictures carry their own alpha, so no companion is used.
    if (!memoryPictures.empty()) {
        if (!memoryPictures[index].IsValid()) {
            CopyName(failedPicture, record.name);
            return LOG_FAILURE(kCannotReadPicture);
        }
        LOG_RETURN(MakeFrameImages(record, memoryPictures[index], nullptr));
    }

    SpritePicture primary;
    SpritePicture alternate;
    // Reads the picture and, for an alpha pair, its companion; on an error failedPicture names the
    // picture at fault.
    const int32_t result =
        folder.ReadPicturePair(record.name, alphaPair, record.companionName, failedPicture, &primary, &alternate);
    if (result != kSuccess)
        return LOG_FAILURE(result);
    LOG_RETURN(MakeFrameImages(record, primary, alphaPair.mode != 0 ? &alternate : nullptr));
}

int32_t SpriteHandler::MakeFrameImages(PictureRecord& record, const SpritePicture& primary,
                                       const SpritePicture* alternate)
{
    LOG_FUNCTION();
    record.width = primary.width;
    record.height = primary.height;
    // The frame size came from the sizes read earlier, so a picture now larger than its frame is
    // refused instead of overrunning it.
    if (primary.width > frameWidth || primary.height > frameHeight) {
        CopyName(failedPicture, record.name);
        return LOG_FAILURE(kCannotReadPicture);
    }
    const uint8_t* first = primary.Pixel(0, 0);
    // The top-left pixel decides the background: any colour other than pure black counts as light,
    // and the frame's padding is then filled with white instead of black.
    record.lightBackground = !(first[1] == 0 && first[2] == 0 && first[3] == 0);
    LOG_MESSAGE(record.lightBackground ? "The sprite has a white background." : "The sprite has a black background.");
    const uint8_t clearColour = record.lightBackground ? 255 : 0;
    record.frameImage =
        SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, clearColour, clearColour, clearColour);
    record.alphaMask = SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, 0, 0, 0);
    // Padding in this view is green with alpha 0, which marks what lies outside the picture.
    record.paddedView = SheetBuilderFormat::BlankPicture(frameWidth, frameHeight, 0, 0, 255, 0);
    record.previewComposite = SheetBuilderFormat::PreviewBackdrop(frameWidth, frameHeight);
    // A 50-wide picture in a 64-wide frame starts at x = 7; an odd difference leaves the extra
    // pixel on the right or at the bottom.
    const uint32_t offsetX = (frameWidth - primary.width) / 2;
    const uint32_t offsetY = (frameHeight - primary.height) / 2;
    for (uint32_t y = 0; y < primary.height; ++y) {
        for (uint32_t x = 0; x < primary.width; ++x) {
            const uint8_t* source = primary.Pixel(x, y);
            uint8_t a = source[0];
            if (alternate != nullptr)
                a = SheetBuilderFormat::PairAlpha(alphaPair.mode, source, alternate->Pixel(x, y));
            uint8_t* frame = record.frameImage.Pixel(offsetX + x, offsetY + y);
            frame[0] = a;
            frame[1] = source[1];
            frame[2] = source[2];
            frame[3] = source[3];
            uint8_t* preview = record.previewComposite.Pixel(offsetX + x, offsetY + y);
            for (int c = 1; c < 4; ++c) {
                // Blends the picture over the backdrop by a; the sum is at most 65025, which gives
                // 255 after the division. For example, backdrop 100, source 200 and a = 51 give
                // (100 x 204 + 200 x 51) / 255 = 120.
                const uint32_t sum = preview[c] * (255u - a) + source[c] * uint32_t(a);
                preview[c] = sum >= 65025 ? 255 : static_cast<uint8_t>(sum / 255);
            }
            preview[0] = a;
            uint8_t* mask = record.alphaMask.Pixel(offsetX + x, offsetY + y);
            // For an image and mask pair the mask pixel is copied as it is; otherwise the alpha is
            // spread over all four bytes as grey.
            if (alphaPair.mode == 2)
                std::memcpy(mask, alternate->Pixel(x, y), 4);
            else
                std::memset(mask, a, 4);
            std::memcpy(record.paddedView.Pixel(offsetX + x, offsetY + y), source, 4);
        }
    }
    LOG_MESSAGE("Drew solid and alpha images successfully.");
    LOG_RETURN(kSuccess);
}

bool SpriteHandler::HasTransparency() const
{
    bool seen = false;
    uint8_t firstAlpha = 0;
    for (uint32_t n = 0; n < pictureCount && n < pictures.size(); ++n) {
        const SpritePicture& image = pictures[n].frameImage;
        // Any alpha that differs from the first one seen makes the pictures count as transparent,
        // and the padding pixels, with alpha 0, are compared as well.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            if (!seen) {
                firstAlpha = image.pixels[i];
                seen = true;
            } else if (image.pixels[i] != firstAlpha) {
                return true;
            }
        }
    }
    return false;
}

void SpriteHandler::ComputeColorInformation()
{
    LOG_FUNCTION();
    // Every slot is cleared, but only slot 0 is refilled, and only when some pixel was counted.
    for (ColorRecord& record : colors)
        record = ColorRecord();
    std::vector<const SpritePicture*> frames;
    // Only the frames from firstFrame to lastFrame that are counted pictures enter the histogram.
    for (uint32_t cell = firstFrame; cell <= lastFrame && cell < pictureCount; ++cell)
        frames.push_back(&pictures[cell].frameImage);
    const SheetBuilderPreview::PopularColor popular = SheetBuilderPreview::ComputeColorInformation(frames);
    dominantColor = popular.color;
    dominantRed = popular.red;
    dominantGreen = popular.green;
    dominantBlue = popular.blue;
    if (dominantColor.count != 0)
        colors[0] = dominantColor;
    LOG_EXIT();
}

void SpriteHandler::ComputeDestinationRectangle()
{
    frameDestination = SheetBuilderPreview::Centred(previewCentreX, previewCentreY, frameWidth, frameHeight, zoom);
}

void SpriteHandler::ComputeCollageDestinationRectangle()
{
    sheetDestination = SheetBuilderPreview::Collage(previewArea, sheetWidth, sheetHeight, zoom);
}

void SpriteHandler::Update()
{
    // Needs a built sheet and the clock taken in BuildSheet.
    if (!initialized || !previewClockTaken || VideoTimer::videoTimer == nullptr)
        return;
    VideoTimer::videoTimer->TimeFrame();
    const double now = VideoTimer::GetCurrentTime();
    // dt is the seconds since the previous Update, and the position moves by dt x frameRate
    // frames.
    const double dt = now - lastPreviewTime;
    const double first = firstFrame;
    const double last = lastFrame;
    // A range of one frame simply holds that frame.
    if (firstFrame == lastFrame) {
        previewPosition = first;
    } else {
        switch (animationType) {
        case kAnimationLoop:
            // At 10 frames per second, 0.05 s moves the position 0.5 frames; reaching last + 1
            // restarts at first and drops the overshoot.
            previewPosition += dt * frameRate;
            if (previewPosition >= last + 1.0)
                previewPosition = first;
            break;
        case kAnimationSeeSaw:
            previewPosition += previewDirection * frameRate * dt;
            if (first > previewPosition) {
                // An overshoot reflects back into the range: with first at 0, -0.4 becomes 1.4
                // going forward, and with last at 3, 4.3 becomes 2.7 going back.
                previewPosition = (first - previewPosition) + 1.0;
                previewDirection = 1.0;
            } else if (previewPosition >= last + 1.0) {
                previewPosition = last - (previewPosition - (last + 1.0));
                previewDirection = -1.0;
            }
            break;
        case kAnimationReverse:
            previewPosition -= dt * frameRate;
            // Falling below first wraps to just under last + 1, so the last frame is the one shown
            // next.
            if (first > previewPosition)
                previewPosition = last + 0.99;
            break;
        default:
            break;
        }
    }
    // The time is updated even for a one-frame range, so widening the range later does not cause a
    // large jump.
    lastPreviewTime = now;
}
