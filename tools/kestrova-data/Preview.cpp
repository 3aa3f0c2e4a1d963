// PNG previews of generated pictures, written only when KESTROVA_PREVIEW names a folder.
#include "Preview.h"

#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Preview {

namespace {

// Reads the environment on every call. An unset variable and an empty value both give an empty
// string, which disables previews.
std::string Folder()
{
    const char* folder = std::getenv("KESTROVA_PREVIEW");
    return folder == nullptr ? std::string() : std::string(folder);
}

} // namespace

bool Enabled() { return !Folder().empty(); }

bool Write(const std::string& name, const SpritePicture& picture)
{
    if (!Enabled() || !picture.IsValid())
        return false;
    std::error_code error;
    // Errors are collected into error and not checked. If the folder can't be made, the failure
    // shows up as IMG_SavePNG failing further down.
    std::filesystem::create_directories(Folder(), error);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(picture.width),
                                                          static_cast<int>(picture.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    for (uint32_t y = 0; y < picture.height; ++y) {
        // Rows are addressed by the surface pitch, since an SDL row may be longer than width × 4
        // bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * static_cast<size_t>(surface->pitch);
        for (uint32_t x = 0; x < picture.width; ++x) {
            // Source pixels are four bytes with alpha first, then three colour bytes. WriteBlock
            // fills them in that order.
            const uint8_t* p = picture.Pixel(x, y);
            // A checkerboard of 8-pixel squares alternating between grey levels 90 and 60.
            const uint8_t check = ((x / 8 + y / 8) % 2) != 0 ? 90 : 60;
            for (int c = 0; c < 3; ++c)
                row[x * 4 + static_cast<uint32_t>(c)] = static_cast<uint8_t>((p[1 + c] * p[0] + check * (255 - p[0])) / 255);
            // The output is always opaque, since the checker has already been blended in.
            row[x * 4 + 3] = 255;
        }
    }
    const std::string path = Folder() + "/" + name + ".png";
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    // The surface is freed whether or not the save succeeded.
    SDL_FreeSurface(surface);
    return written;
}

bool WriteBlock(const std::string& name, const std::vector<uint8_t>& block)
{
    if (!Enabled())
        return false;
    SpriteSheetHeader header;
    if (!SpriteSheetHeader::ReadHeader(std::span<const uint8_t>(block.data(), block.size()), &header))
        return false;
    // A zero byte count from an unknown format is rejected below, before the pixel loop steps by
    // it.
    const uint32_t bytes = SpriteSheetHeader::BytesPerPixel(header.format);
    SpritePicture picture;
    picture.width = SpriteSheetHeader::Low16(header.width);
    picture.height = SpriteSheetHeader::Low16(header.height);
    // The block must hold the header plus every pixel at that format's size, or nothing is
    // converted.
    if (bytes == 0 || block.size() < SpriteSheetHeader::kHeaderSize + size_t(picture.width) * picture.height * bytes)
        return false;
    picture.pixels.resize(size_t(picture.width) * picture.height * 4);
    const uint8_t* in = block.data() + SpriteSheetHeader::kHeaderSize;
    for (size_t i = 0; i < size_t(picture.width) * picture.height; ++i, in += bytes) {
        uint8_t* out = &picture.pixels[i * 4];
        switch (header.format) {
        case SpriteSheetHeader::kFormatRGB:
            out[0] = 255, out[1] = in[0], out[2] = in[1], out[3] = in[2];
            break;
        case SpriteSheetHeader::kFormatRGBA: {
            // Premultiplied: shown over the checkerboard as the game's blending would.
            const uint8_t a = in[3];
            out[0] = a;
            for (int c = 0; c < 3; ++c)
                out[1 + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, in[c] * 255 / a));
            break;
        }
        case SpriteSheetHeader::kFormatLuminanceAlpha: {
            const uint8_t a = in[1];
            // Luminance is divided out by alpha the same way and copied into all three colour
            // bytes.
            const uint8_t l = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, in[0] * 255 / a));
            out[0] = a, out[1] = l, out[2] = l, out[3] = l;
            break;
        }
        case SpriteSheetHeader::kFormatAlpha:
            // An alpha-only format is shown as white at that coverage.
            out[0] = in[0], out[1] = 255, out[2] = 255, out[3] = 255;
            break;
        default:
            // Other formats are shown as opaque grey from their first byte only.
            out[0] = 255, out[1] = in[0], out[2] = in[0], out[3] = in[0];
            break;
        }
    }
    return Write(name, picture);
}

bool WriteGrid(const std::string& name, const std::vector<SpritePicture>& pictures, uint32_t across)
{
    if (!Enabled() || pictures.empty() || across == 0)
        return false;
    // Every cell is as large as the widest and the tallest picture, so smaller pictures sit in the
    // top-left of their cells.
    uint32_t cellWidth = 0;
    uint32_t cellHeight = 0;
    for (const SpritePicture& picture : pictures) {
        cellWidth = std::max(cellWidth, picture.width);
        cellHeight = std::max(cellHeight, picture.height);
    }
    // Rounds up. Example: 5 pictures with across 2 give 3 rows.
    const uint32_t down = static_cast<uint32_t>((pictures.size() + across - 1) / across);
    SpritePicture grid;
    grid.width = across * (cellWidth + 1);
    grid.height = down * (cellHeight + 1);
    // Zero-filled, so gaps and empty cells have alpha 0 and show the checkerboard once written.
    grid.pixels.assign(size_t(grid.width) * grid.height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const uint32_t x0 = static_cast<uint32_t>(i % across) * (cellWidth + 1);
        const uint32_t y0 = static_cast<uint32_t>(i / across) * (cellHeight + 1);
        for (uint32_t y = 0; y < pictures[i].height; ++y)
            for (uint32_t x = 0; x < pictures[i].width; ++x)
                std::copy_n(pictures[i].Pixel(x, y), 4, grid.Pixel(x0 + x, y0 + y));
    }
    return Write(name, grid);
}

} // namespace Preview
