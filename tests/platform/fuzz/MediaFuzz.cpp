// Fuzz target: arbitrary bytes as a movie and as a song file, and as names and tag texts.
#include "platform/MediaFileName.h"
#include "platform/MovieDecoder.h"
#include "platform/SongDecoder.h"
#include "platform/SongTagText.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The scratch folder's path in plain storage, so the exit handler that removes it never outlives it.
char folderPath[4096] = {};

void RemoveFolder()
{
    std::error_code error;
    // Errors go into error_code, so the exit handler never throws.
    std::filesystem::remove_all(folderPath, error);
}

std::filesystem::path Folder()
{
    // The folder is made once per process; the length check keeps room for the terminating zero
    // already in folderPath, since copy adds none, and mkdtemp replaces the X's in place.
    static const bool made = [] {
        const std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
        if (pattern.size() >= sizeof(folderPath))
            return false;
        pattern.copy(folderPath, pattern.size());
        if (mkdtemp(folderPath) == nullptr)
            return false;
        std::atexit(RemoveFolder);
        return true;
    }();
    // On failure an empty path is returned and the fuzzer skips the file decoders.
    return made ? std::filesystem::path(folderPath) : std::filesystem::path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The string keeps every byte, but the c_str() callers see it only up to the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)MediaFileName::IsPlain(text.c_str());
    char roman[64];
    SongTagText::FromUtf8(text.c_str(), roman, sizeof(roman));

    if (Folder().empty())
        return 0;
    {
        // The file is closed at the end of this scope, before the decoders open it.
        std::ofstream file(Folder() / "input", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int64_t soundFrames = 0;
    MovieDecoder movie;
    movie.SetSoundSink([&soundFrames](const int16_t*, int32_t frames) { soundFrames += frames; });
    // Movies over a million pixels are skipped: 1024 by 1024 in RGBA already needs a 4 MiB buffer.
    if (movie.Open(Folder(), "input") && static_cast<int64_t>(movie.Width()) * movie.Height() <= 1024 * 1024) {
        std::vector<uint8_t> pixels(static_cast<size_t>(movie.Width()) * static_cast<size_t>(movie.Height()) * 4);
        // Up to 64 frames at 0.1 s steps, then a rewind and one decode from the start.
        for (int32_t step = 0; step < 64 && !movie.IsAtEnd(); ++step)
            (void)movie.DecodeFrameAt(step * 0.1, pixels.data(), movie.Width() * 4);
        if (movie.Rewind())
            (void)movie.DecodeFrameAt(0.0, pixels.data(), movie.Width() * 4);
    }
    SongDecoder song;
    if (song.Open(Folder(), "input")) {
        for (int32_t step = 0; step < 64 && !song.IsAtEnd(); ++step)
            (void)song.DecodeAhead(4096);
    }
    return 0;
}
