// The sprite sheet builder's output: the "SPRT" data block in each pixel format, and the sprite file.
#include "display/SpriteHandler.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies at most kNameSize - 1 characters of the source and always ends the destination with a
// zero byte, so a longer description read from a file is cut short rather than running past the
// field.
void CopyName(char* destination, const char* source)
{
    std::snprintf(destination, SpriteHandler::kNameSize, "%s", source);
}

} // namespace

// Writes the header at the front of `data`, then the pixels of every grid cell right after it; the
// block must already be DataSize() bytes long, which CreateSpriteData makes sure of.
bool SpriteHandler::ConstructSpriteData(uint8_t* data, uint32_t id, const char* name, double scaleX, double scaleY)
{
    LOG_FUNCTION();
    if (data == nullptr || !initialized)
        return LOG_FAILURE(false);
    // The header is filled field by field over what the block holds, so that, as in every sheet written so far,
    // a name of fewer than four characters is followed by 30 blanks and a zero byte and the rest of its field
    // keeps the block's bytes.
    SpriteSheetHeader header;
    // The header starts as a copy of the block's own bytes, so any field left unset below keeps
    // what the block held (zeros when CreateSpriteData made it).
    std::memcpy(&header, data, SpriteSheetHeader::kHeaderSize);
    SpriteSheetHeader::SetText(header.magic, SpriteSheetHeader::kMagic, ' ');
    SpriteSheetHeader::SetText(header.version, SpriteSheetHeader::kVersionText, ' ');
    const char* text = name != nullptr ? name : "";
    const size_t nameLength = std::strlen(text);
    // For example "ab" puts the two letters first, blanks at offsets 2 to 31 and a zero byte at
    // 32.
    if (nameLength < 4) {
        std::memcpy(header.name, text, nameLength);
        std::memset(header.name + nameLength, ' ', 30);
        header.name[nameLength + 30] = 0;
    } else {
        SpriteSheetHeader::SetText(header.name, text, ' ');
    }
    SheetBuilderFormat::SetBuildTexts(&header, creationTime, id);

    header.format = SheetBuilderFormat::FormatCodeFor(pixelMode);
    header.tiling = tiling ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
    header.width = sheetWidth;
    header.height = sheetHeight;
    header.framesAcross = framesAcross;
    header.framesDown = framesDown;
    // Loop mode: read in host order so that an unknown animation type leaves the block's word as it was.
    SheetBuilderFormat::LoopModeFor(animationType, &header.loopMode);
    header.firstFrame = 0;
    // Only cells that hold pictures count as frames: with 5 pictures in a 4 x 2 grid the range is
    // 0 to 4 and cells 5 to 7 are just padding.
    header.lastFrame = pictureCount - 1;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(scaleX);
    header.verticalScale = SpriteSheetHeader::EncodeFixed(scaleY);
    header.frameRate = SpriteSheetHeader::EncodeFixed(frameRate);
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    for (int i = 0; i < 5; ++i)
        header.reserved[i] = SpriteSheetHeader::kReservedCodes[i];
    header.dataTag = SpriteSheetHeader::kDataCode;
    // Every word of the header struct is in host order here, the one the writer stores.
    if (!SpriteSheetHeader::WriteHeader(header, std::span<uint8_t>(data, SpriteSheetHeader::kHeaderSize),
                                        MFile::hostEndianness))
        return LOG_FAILURE(false);

    const uint32_t bytes = BytesPerPixel();
    uint8_t* out = data + SpriteSheetHeader::kHeaderSize;
    // Pixels are stored in sheet scanline order: for each grid row, each pixel row runs across
    // every cell in turn. With a 2 x 2 grid of 4 x 4 frames, the first 8 pixels are row 0 of cell
    // 0 and then row 0 of cell 1.
    for (uint32_t cellY = 0; cellY < framesDown; ++cellY) {
        LOG_VALUE("Storing y frame %lld.", cellY);
        for (uint32_t row = 0; row < frameHeight; ++row) {
            for (uint32_t cellX = 0; cellX < framesAcross; ++cellX) {
                const uint32_t cell = cellY * framesAcross + cellX;
                if (row == 0) {
                    LOG_VALUE("  Storing x frame %lld.", cellX);
                    LOG_VALUE("  Storing image %lld now.", cell);
                }
                const bool hasPicture = cell < pictureCount;
                const bool light = hasPicture && pictures[cell].lightBackground;
                for (uint32_t x = 0; x < frameWidth; ++x) {
                    // Cells past the last picture are filled with mid grey at half alpha in every
                    // pixel mode.
                    uint32_t a = 128, r = 128, g = 128, b = 128;
                    if (hasPicture) {
                        const uint8_t* p = pictures[cell].frameImage.Pixel(x, row);
                        a = p[0];
                        r = p[1];
                        g = p[2];
                        b = p[3];
                    }
                    // The RGBA default premultiplies colour by alpha and truncates: r = 200 with a
                    // = 128 gives f ≈ 0.502 and a stored 100.
                    const double f = a / 255.0;
                    switch (pixelMode) {
                    case kPixelRGB:
                        out[0] = static_cast<uint8_t>(r);
                        out[1] = static_cast<uint8_t>(g);
                        out[2] = static_cast<uint8_t>(b);
                        break;
                    case kPixelLuminance:
                        // Luminance is the plain average of the three channels, truncated: 10 + 20
                        // + 31 = 61 becomes 20.
                        out[0] = static_cast<uint8_t>((r + g + b) * 0.3333333333333333);
                        break;
                    case kPixelLuminanceAlpha:
                        // Only pictures marked as having a light background are premultiplied in
                        // this mode; the others keep their full colour under the stored alpha.
                        if (light) {
                            r = static_cast<uint32_t>(r * f);
                            g = static_cast<uint32_t>(g * f);
                            b = static_cast<uint32_t>(b * f);
                        }
                        out[0] = static_cast<uint8_t>((r + g + b) * 0.3333333333333333);
                        out[1] = static_cast<uint8_t>(a);
                        break;
                    case kPixelAlpha:
                        out[0] = static_cast<uint8_t>(a);
                        break;
                    default:
                        out[0] = static_cast<uint8_t>(r * f);
                        out[1] = static_cast<uint8_t>(g * f);
                        out[2] = static_cast<uint8_t>(b * f);
                        out[3] = static_cast<uint8_t>(a);
                        break;
                    }
                    // Each case writes exactly BytesPerPixel() bytes, so the cursor stays in step
                    // with the size DataSize() counts.
                    out += bytes;
                }
            }
        }
    }
    LOG_RETURN(true);
}

// Builds into a local block and hands it over only on success. A null `data` still runs the whole
// build but discards the result.
bool SpriteHandler::CreateSpriteData(uint32_t id, const char* name, double scaleX, double scaleY,
                                     std::vector<uint8_t>* data)
{
    LOG_FUNCTION();
    if (!initialized)
        return LOG_FAILURE(false);
    const uint32_t size = DataSize();
    LOG_VALUE("Space required for sprite is %lld bytes.", size);
    std::vector<uint8_t> block;
    try {
        // A failed allocation is caught and reported as false instead of being thrown to the tool.
        block.assign(size, 0);
    } catch (const std::bad_alloc&) {
        LOG_MESSAGE("Could not allocate the required memory.");
        return LOG_FAILURE(false);
    }
    if (!ConstructSpriteData(block.data(), id, name, scaleX, scaleY)) {
        LOG_MESSAGE("Could not create the sprite data.");
        return LOG_FAILURE(false);
    }
    if (data != nullptr)
        *data = std::move(block);
    LOG_RETURN(true);
}

bool SpriteHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* text, double scaleX,
                                     double scaleY, double newFrameRate)
{
    LOG_FUNCTION();
    if (!initialized || fileName == nullptr)
        return LOG_FAILURE(false);
    // The new frame rate becomes the handler's setting before anything is built, so it stays
    // changed even when the build or the write fails.
    frameRate = newFrameRate;
    std::vector<uint8_t> block;
    if (!CreateSpriteData(id, text, scaleX, scaleY, &block))
        return LOG_FAILURE(false);
    if (!folder.WriteSpriteFile(fileName, id, text, block))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SpriteHandler::GetDefaultResourceInformation(const char* fileName)
{
    LOG_FUNCTION();
    SheetBuilderFolder::StoredSheet stored;
    // Only a failed read returns false. The resource ID and the description are taken over even
    // when the header itself could not be read.
    if (!folder.ReadStoredSheet(fileName, &stored))
        return LOG_FAILURE(false);
    resourceID = stored.resourceID;
    CopyName(description, stored.description);
    if (!stored.headerRead)
        LOG_RETURN(true);
    const SpriteSheetHeader& header = stored.header;
    SheetBuilderFormat::PixelModeFor(header.format, &pixelMode);
    horizontalScale = SpriteSheetHeader::DecodeFixed(header.horizontalScale);
    verticalScale = SpriteSheetHeader::DecodeFixed(header.verticalScale);
    frameRate = SpriteSheetHeader::DecodeFixed(header.frameRate);
    animationType = SheetBuilderFormat::AnimationTypeFor(header.loopMode);
    // Any tiling value other than 0 or 1 leaves the current setting as it is.
    if (header.tiling == 0)
        tiling = false;
    else if (header.tiling == 1)
        tiling = true;
    LOG_VALUE("Got animation type %lld", animationType);
    LOG_RETURN(true);
}
