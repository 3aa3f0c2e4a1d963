// Decodes one movie file: its pictures, by movie time, into RGBA memory, and its sound into a sink.
#pragma once

#include "platform/DecodedSound.h"

#include <cstdint>
#include <filesystem>
#include <memory>

// Owns the opened file, its decoders and the converters. The caller keeps the movie clock (seconds from the
// start, restarting at 0 after Rewind) and asks for the picture of each moment; pictures are decoded in order,
// so time only moves forward between rewinds. The sound track is decoded as the file is read and handed to the
// sink in file order, a little ahead of the pictures. Not thread-safe; Open and Close write to the trace log
// and belong to the main thread.
class MovieDecoder {
public:
    enum class FrameResult : int32_t {
        kNewFrame,  // the picture for the time was written to the pixels
        kSameFrame, // the picture last written is still the one for the time; pixels untouched
        kEnded,     // the movie has ended; pixels untouched
        kFailed,    // no movie open, bad arguments, or the picture could not be converted
    };

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens `name`, which must be a plain file name inside `folder` (no separators, "..", or protocol prefix).
    // Closes a movie already open first. A movie needs a picture track; the sound track is optional.
    [[nodiscard]] bool Open(const std::filesystem::path& folder, const char* name);
    void Close();
    [[nodiscard]] bool IsOpen() const;

    [[nodiscard]] int32_t Width() const;
    [[nodiscard]] int32_t Height() const;
    // Seconds; 0 when the file does not say.
    [[nodiscard]] double Duration() const;
    // Pictures per second; 0 when the file does not say.
    [[nodiscard]] double FrameRate() const;
    [[nodiscard]] bool HasSound() const;

    // Where the sound goes; an empty sink skips sound decoding. Kept across Open, Close and Rewind.
    void SetSoundSink(DecodedSound::Sink sink);

    // Brings the picture up to `seconds` of movie time and, when it changed, writes it as Width() × Height()
    // RGBA pixels (top row first, rows `rowBytes` apart, rowBytes ≥ Width() × 4). Pictures whose time has
    // passed are decoded but not converted.
    [[nodiscard]] FrameResult DecodeFrameAt(double seconds, uint8_t* pixels, int32_t rowBytes);
    // True once the last picture has been reached and the time has passed its end.
    [[nodiscard]] bool IsAtEnd() const;
    // Back to the start of the movie (pictures and sound) for looping; the movie clock restarts at 0.
    [[nodiscard]] bool Rewind();
    // Pictures that have become current since Open or Rewind.
    [[nodiscard]] int64_t FramesShown() const;

private:
    struct State;
    std::unique_ptr<State> state;
    DecodedSound::Sink soundSink;
};
