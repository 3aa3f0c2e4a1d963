// One movie at a time played into an OpenGL texture, drawn fitted into the visible area, faded out at its end.
#pragma once

#include "foundation/MPath.h"
#include "foundation/Transformation.h"
#include "platform/MovieDecoder.h"

#include <cstdint>
#include <memory>

class GLBuffer;
class MGLProperties;
class SoundStream;
class VideoTimer;

// Owns, while a movie is open, its decoder (and with it the open file), the pixel block the pictures are decoded
// into, the texture refreshed from that block and, when the mixer runs, the sound stream the movie's sound plays
// through. The movie keeps its own clock from the platform clock (running between Start and Stop); the fade at
// its end runs on the frame clock's game time. Closing, and every failed open, releases all of it. One global
// instance, `glMovie`; GLMovie::glMovie points at it. Main thread, with the game's OpenGL context current.
class GLMovie {
public:
    // Seconds of sound the stream to the mixer can hold ahead of playback.
    static constexpr int32_t kSoundBufferSeconds = 2;
    static constexpr double kFadeSeconds = 1.0;

    GLMovie();
    ~GLMovie();
    GLMovie(const GLMovie&) = delete;
    GLMovie& operator=(const GLMovie&) = delete;

    bool Initialize();
    // `directory` is a folder beside the application ("Kestrova Data" is the data folder), `subdirectory` a
    // folder in it, `fileName` a plain file name there; a name that could reach outside the folder is refused.
    bool OpenMovie(const char* directory, const char* subdirectory, const char* fileName);
    bool PrepareMovie();
    bool StartCurrentMovie();
    // Decodes the picture of the movie's current time into the pixel block.
    bool UpdateCurrentMovie();
    bool StopCurrentMovie();
    bool RestartMovie();
    bool DrawCurrentMovie();
    bool FadeCurrentMovie();
    bool IsCurrentMovieDone();
    bool IsCurrentMovieFaded();
    bool CloseMovie();

    // Seconds of movie time played so far.
    [[nodiscard]] double MovieTime() const;
    [[nodiscard]] const MovieDecoder& Decoder() const { return decoder; }
    [[nodiscard]] const SoundStream* GetSoundStream() const { return soundStream; }

    bool initialized = false;
    VideoTimer* timer = nullptr;
    GLBuffer* buffer = nullptr;
    MGLProperties* properties = nullptr;
    bool open = false;
    bool done = false;
    bool looping = false;
    bool faded = false;
    MPath folder;
    char directoryName[256] = {};
    char subdirectoryName[256] = {};
    char fileName[256] = {};
    int32_t movieWidth = 0;
    int32_t movieHeight = 0;
    double textureExtentS = 0.0;
    double textureExtentT = 0.0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    std::unique_ptr<uint8_t[]> pixelBuffer;
    // The first address in the block that is a multiple of 32.
    uint8_t* pixels = nullptr;
    uint32_t pixelBufferSize = 0;
    uint32_t textureTarget = 0;
    uint32_t textureName = 0;
    double areaLeft = 0.0;
    double areaBottom = 0.0;
    double areaRight = 0.0;
    double areaTop = 0.0;
    double areaCenterX = 0.0;
    double areaCenterY = 0.0;
    double fittedLeft = 0.0;
    double fittedBottom = 0.0;
    double fittedRight = 0.0;
    double fittedTop = 0.0;
    double destinationLeft = 0.0;
    double destinationBottom = 0.0;
    double destinationRight = 0.0;
    double destinationTop = 0.0;
    bool useDestination = false;
    double fadeStart = 0.0;
    double alpha = 1.0;
    bool rectangleTextures = false;
    bool clientStorage = false;
    Transformation transformation;

    static GLMovie* glMovie;
    // Tests only: PrepareMovie fails after this many of its steps (0 never), to show that every failure releases
    // what the steps before it made.
    static inline int32_t failPrepareAfterStep = 0;

private:
    // True with a movie open; otherwise logs whether the object or the movie is missing.
    [[nodiscard]] bool HasOpenMovie() const;
    // The same for the per-frame operations, which trace nothing on success: a failure writes the entry of
    // `function`, the message, the failure line and the exit at once.
    [[nodiscard]] bool CheckOpenQuietly(const char* function) const;
    // Frees the texture, the pixel block, the decoder with its file and the sound stream; safe to call twice.
    void ReleaseMovie();

    MovieDecoder decoder;
    SoundStream* soundStream = nullptr;
    bool pictureChanged = false;
    bool playing = false;
    // Platform time at the last start, and movie seconds played before it.
    double clockStart = 0.0;
    double playedBefore = 0.0;
};

extern GLMovie glMovie;
