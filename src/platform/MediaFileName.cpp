// Plain-name checks for media files named by data.
#include "platform/MediaFileName.h"

#include <cstring>
#include <system_error>

bool MediaFileName::IsPlain(const char* name)
{
    if (name == nullptr)
        return false;
    const size_t length = strnlen(name, kMaximumLength + 1);
    if (length == 0 || length > kMaximumLength)
        return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    for (size_t index = 0; index < length; ++index) {
        const unsigned char character = static_cast<unsigned char>(name[index]);
        // ':' is FFmpeg's protocol separator and '\\' a separator on other systems; neither belongs in our names.
        if (character == '/' || character == '\\' || character == ':' || character < 0x20 || character == 0x7F)
            return false;
    }
    return true;
}

std::filesystem::path MediaFileName::ResolveInFolder(const std::filesystem::path& folder, const char* name)
{
    if (!IsPlain(name) || folder.empty())
        return {};
    std::filesystem::path file = folder / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    return file;
}
