// The sprite sheet builder's output: the "SPRT" data block in each pixel format, and the sprite file.
#include "display/SpriteHandler.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void CopyName(char* destination, const char* source)
{
    std::snprintf(destination, SpriteHandler::kNameSize, "%s", source);
}

// Format code and layout tag by pixel mode (modes 1 to 5).
uint32_t FormatCodeFor(uint32_t pixelMode)
{
    switch (pixelMode) {
    case SpriteHandler::kPixelRGB:
        return SpriteSheetHeader::kFormatRGB;
    case SpriteHandler::kPixelLuminance:
        return SpriteSheetHeader::kFormatLuminance;
    case SpriteHandler::kPixelLuminanceAlpha:
        return SpriteSheetHeader::kFormatLuminanceAlpha;
    case SpriteHandler::kPixelAlpha:
        return SpriteSheetHeader::kFormatAlpha;
    default:
        return SpriteSheetHeader::kFormatRGBA;
    }
}

} // namespace

bool SpriteHandler::ConstructSpriteData(uint8_t* data, uint32_t id, const char* name, double scaleX, double scaleY)
{
    LOG_FUNCTION();
    if (data == nullptr || !initialized)
        return LOG_FAILURE(false);
    // The header is filled field by field over what the block holds, so that, as in every sheet written so far,
    // a name of fewer than four characters is followed by 30 blanks and a zero byte and the rest of its field
    // keeps the block's bytes.
    SpriteSheetHeader header;
    std::memcpy(&header, data, SpriteSheetHeader::kHeaderSize);
    SpriteSheetHeader::SetText(header.magic, SpriteSheetHeader::kMagic, ' ');
    SpriteSheetHeader::SetText(header.version, SpriteSheetHeader::kVersionText, ' ');
    const char* text = name != nullptr ? name : "";
    const size_t nameLength = std::strlen(text);
    if (nameLength < 4) {
        std::memcpy(header.name, text, nameLength);
        std::memset(header.name + nameLength, ' ', 30);
        header.name[nameLength + 30] = 0;
    } else {
        SpriteSheetHeader::SetText(header.name, text, ' ');
    }
    char field[32];
    std::snprintf(field, sizeof(field), "%04d/%02d/%02d %02d:%02d:%02d ", creationTime.tm_year + 1900,
                  creationTime.tm_mon + 1, creationTime.tm_mday, creationTime.tm_hour, creationTime.tm_min,
                  creationTime.tm_sec);
    SpriteSheetHeader::SetText(header.created, field, ' ');
    std::snprintf(field, sizeof(field), "%u", id);
    SpriteSheetHeader::SetText(header.idText, field, ' ');

    header.format = FormatCodeFor(pixelMode);
    header.tiling = tiling ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
    header.width = sheetWidth;
    header.height = sheetHeight;
    header.framesAcross = framesAcross;
    header.framesDown = framesDown;
    // Loop mode: read in host order so that an unknown animation type leaves the block's word as it was.
    switch (animationType) {
    case kAnimationLoop:
        header.loopMode = SpriteSheetHeader::kLooping;
        LOG_MESSAGE("Wrote loop animation.");
        break;
    case kAnimationSeeSaw:
        header.loopMode = SpriteSheetHeader::kBackAndForth;
        LOG_MESSAGE("Wrote see-saw animation.");
        break;
    case kAnimationReverse:
        header.loopMode = SpriteSheetHeader::kReverseLooping;
        LOG_MESSAGE("Wrote reverse animation.");
        break;
    default:
        break;
    }
    header.firstFrame = 0;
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
                    uint32_t a = 128, r = 128, g = 128, b = 128;
                    if (hasPicture) {
                        const uint8_t* p = pictures[cell].frameImage.Pixel(x, row);
                        a = p[0];
                        r = p[1];
                        g = p[2];
                        b = p[3];
                    }
                    const double f = a / 255.0;
                    switch (pixelMode) {
                    case kPixelRGB:
                        out[0] = static_cast<uint8_t>(r);
                        out[1] = static_cast<uint8_t>(g);
                        out[2] = static_cast<uint8_t>(b);
                        break;
                    case kPixelLuminance:
                        out[0] = static_cast<uint8_t>((r + g + b) * 0.3333333333333333);
                        break;
                    case kPixelLuminanceAlpha:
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
                    out += bytes;
                }
            }
        }
    }
    return true;
}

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
    return true;
}

bool SpriteHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* text, double scaleX,
                                     double scaleY, double newFrameRate)
{
    LOG_FUNCTION();
    if (!initialized || fileName == nullptr)
        return LOG_FAILURE(false);
    frameRate = newFrameRate;
    std::vector<uint8_t> block;
    if (!CreateSpriteData(id, text, scaleX, scaleY, &block))
        return LOG_FAILURE(false);
    if (!hasFolder) {
        LOG_MESSAGE("Couldn't initialize path to original file.");
        return LOG_FAILURE(false);
    }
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

bool SpriteHandler::GetDefaultResourceInformation(const char* fileName)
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
    static constexpr uint32_t kModeByFormat[5] = {kPixelRGB, kPixelRGBA, kPixelLuminance, kPixelLuminanceAlpha,
                                                  kPixelAlpha};
    if (header.format < 5)
        pixelMode = kModeByFormat[header.format];
    horizontalScale = SpriteSheetHeader::DecodeFixed(header.horizontalScale);
    verticalScale = SpriteSheetHeader::DecodeFixed(header.verticalScale);
    frameRate = SpriteSheetHeader::DecodeFixed(header.frameRate);
    animationType = header.loopMode <= 2 ? static_cast<uint16_t>(header.loopMode + 1) : kAnimationLoop;
    if (header.tiling == 0)
        tiling = false;
    else if (header.tiling == 1)
        tiling = true;
    LOG_VALUE("Got animation type %lld", animationType);
    return true;
}
