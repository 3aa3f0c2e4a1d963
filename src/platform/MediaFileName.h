// Decides whether a name taken from data may be opened as a media file inside a given folder.
#pragma once

#include <filesystem>

// Movie and song names come from scenario records and folder listings, so they may be hostile. A name is
// accepted only when it can mean nothing but one entry of its folder: no path separator, no "." or "..", no
// protocol prefix (FFmpeg would read "concat:a|b" or "http:..." as a protocol), no control characters.
class MediaFileName {
public:
    static constexpr size_t kMaximumLength = 255;

    [[nodiscard]] static bool IsPlain(const char* name);
    // The path of `name` inside `folder` when the name is plain and names a regular file (after links);
    // empty otherwise. A FIFO or device would block or never end, so only regular files qualify.
    [[nodiscard]] static std::filesystem::path ResolveInFolder(const std::filesystem::path& folder, const char* name);
};
