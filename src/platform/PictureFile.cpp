// Picture files read and written through SDL_image.
#include "platform/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The regular-file check makes missing paths and folders fail before IMG_Load, and the error-code
// form keeps it from throwing.
SDL_Surface* LoadSurface(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    return IMG_Load(path.c_str());
}

bool SizeAcceptable(const SDL_Surface* surface)
{
    // The positive checks come first, so a negative side is refused before its cast to uint32_t
    // could wrap it into range.
    return surface->w > 0 && surface->h > 0 && static_cast<uint32_t>(surface->w) <= PictureFile::kMaximumSide &&
           static_cast<uint32_t>(surface->h) <= PictureFile::kMaximumSide;
}

} // namespace

// Clears `data` first, so every false return leaves it empty; the size is checked before the
// costly conversion to ARGB32.
bool PictureFile::Read(const std::string& path, PictureFileData* data)
{
    if (data == nullptr)
        return false;
    *data = PictureFileData();
    SDL_Surface* loaded = LoadSurface(path);
    if (loaded == nullptr)
        return false;
    if (!SizeAcceptable(loaded)) {
        SDL_FreeSurface(loaded);
        return false;
    }
    // ARGB32 is the byte order alpha, red, green, blue whatever the host's order.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr)
        return false;
    data->width = static_cast<uint32_t>(converted->w);
    data->height = static_cast<uint32_t>(converted->h);
    // Rows are packed with no padding; for example a 3 × 2 picture takes 24 bytes.
    data->pixels.resize(size_t(data->width) * data->height * 4);
    // Locking gives direct access to the pixels; each row is copied without the surface's pitch
    // padding.
    SDL_LockSurface(converted);
    for (uint32_t y = 0; y < data->height; ++y) {
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch);
        std::memcpy(&data->pixels[size_t(y) * data->width * 4], row, size_t(data->width) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool PictureFile::ReadSize(const std::string& path, uint32_t* width, uint32_t* height)
{
    SDL_Surface* loaded = LoadSurface(path);
    if (loaded == nullptr)
        return false;
    // The outputs are written only for an acceptable size, and either may be null.
    const bool acceptable = SizeAcceptable(loaded);
    if (acceptable) {
        if (width != nullptr)
            *width = static_cast<uint32_t>(loaded->w);
        if (height != nullptr)
            *height = static_cast<uint32_t>(loaded->h);
    }
    SDL_FreeSurface(loaded);
    return acceptable;
}

bool PictureFile::WritePNG(const std::string& path, const PictureFileData& data)
{
    // The pixel count must match exactly; a 2 × 2 picture needs 16 bytes.
    if (data.width == 0 || data.height == 0 || data.width > kMaximumSide || data.height > kMaximumSide ||
        data.pixels.size() != size_t(data.width) * data.height * 4)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(data.width),
                                                          static_cast<int>(data.height), 32, SDL_PIXELFORMAT_ARGB32);
    if (surface == nullptr)
        return false;
    for (uint32_t y = 0; y < data.height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    &data.pixels[size_t(y) * data.width * 4], size_t(data.width) * 4);
    // The PNG is written beside the target and renamed over it only once complete; on either
    // failure the temporary file is removed and the old file stays.
    const std::string temporary = path + ".tmp";
    const bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
