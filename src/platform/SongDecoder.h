// Decodes one song file into the decoders' sound format, and reads its title, artist and album.
#pragma once

#include "platform/DecodedSound.h"

#include <cstdint>
#include <filesystem>
#include <memory>

// Owns the opened file, its sound decoder and the resampler. Open and Close write to the trace log and belong
// to the main thread; DecodeAhead, IsAtEnd and Rewind log nothing, so one worker thread may own the decoder
// between Open and Close. Not thread-safe.
class SongDecoder {
public:
    // Tag texts are kept in Mac Roman, up to this many bytes plus the terminator.
    static constexpr size_t kTagSize = 256;

    SongDecoder();
    ~SongDecoder();
    SongDecoder(const SongDecoder&) = delete;
    SongDecoder& operator=(const SongDecoder&) = delete;

    // Opens `name`, a plain file name inside `folder`; the file needs a sound track. Closes any song first.
    [[nodiscard]] bool Open(const std::filesystem::path& folder, const char* name);
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // The file's "title", "artist" and "album" tags in Mac Roman ("" when absent; Has... tells the two apart).
    [[nodiscard]] bool HasTitle() const { return hasTitle; }
    [[nodiscard]] bool HasArtist() const { return hasArtist; }
    [[nodiscard]] bool HasAlbum() const { return hasAlbum; }
    [[nodiscard]] const char* Title() const { return title; }
    [[nodiscard]] const char* Artist() const { return artist; }
    [[nodiscard]] const char* Album() const { return album; }
    // Seconds; 0 when the file does not say.
    [[nodiscard]] double Duration() const;

    void SetSoundSink(DecodedSound::Sink sink);
    // Decodes until at least `frames` frames have gone to the sink or the song has ended; returns the frames
    // delivered (fewer only at the end, or -1 when no song is open).
    [[nodiscard]] int32_t DecodeAhead(int32_t frames);
    [[nodiscard]] bool IsAtEnd() const;
    // Back to the start for looping.
    [[nodiscard]] bool Rewind();

private:
    void ClearTags();

    struct State;
    std::unique_ptr<State> state;
    DecodedSound::Sink soundSink;
    bool hasTitle = false;
    bool hasArtist = false;
    bool hasAlbum = false;
    char title[kTagSize] = {};
    char artist[kTagSize] = {};
    char album[kTagSize] = {};
};
