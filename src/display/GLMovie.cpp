// One movie at a time played into an OpenGL texture, drawn fitted into the visible area, faded out at its end.
#include "display/GLMovie.h"

#include "display/GLBuffer.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"
#include "platform/MediaFileName.h"
#include "platform/Mixer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// The pixel block starts on a 32-byte boundary. The allocation is 32 bytes larger than the picture
// so that the aligned start still leaves room for every row.
constexpr uint32_t kBlockAlignment = 32;

// The per-frame operations trace nothing when they succeed: a failure writes its entry, message, failure line
// and exit at once.
bool QuietFailure(const char* function, const char* format, int64_t value)
{
    // The log scope is opened only here, on failure, so a successful per-frame call writes nothing
    // at all.
    LogScope logScope_(function, __FILE__, __LINE__);
    LOG_VALUE(format, value);
    return LOG_FAILURE(false);
}

// Copies at most 255 characters and always terminates the copy. A 300-character name keeps only
// its first 255.
void CopyName(char (&destination)[256], const char* source)
{
    const size_t length = strnlen(source, sizeof(destination) - 1);
    memcpy(destination, source, length);
    destination[length] = 0;
}

// Smallest power of two not below `value`, capped at 0x80000000. For example, 640 gives 1024, 480
// gives 512, and 0 or 1 give 1.
uint32_t PowerOfTwoAtLeast(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

} // namespace

GLMovie glMovie;
GLMovie* GLMovie::glMovie = nullptr;

GLMovie::GLMovie()
{
    // The static pointer is constant-initialised to null before any constructor runs, so this
    // assignment is the value that lasts.
    glMovie = this;
}

GLMovie::~GLMovie() = default;

// Fetches the three singletons and copies the buffer's view rectangle as the area movies are
// fitted into. Because `initialized` then stays set, a later change to the buffer's view is not
// picked up. A repeat call returns false without counting as a failure. It also resets `looping`
// and `useDestination`, so values set before it are lost.
bool GLMovie::Initialize()
{
    LOG_FUNCTION();
    if (initialized) {
        LOG_MESSAGE("The OpenGL movie has already been initialized.");
        LOG_RETURN(false);
    }
    timer = VideoTimer::videoTimer;
    if (timer == nullptr) {
        LOG_MESSAGE("Could not set up VideoTimer singleton pointer.");
        return LOG_FAILURE(false);
    }
    buffer = GLBuffer::glBuffer;
    if (buffer == nullptr) {
        LOG_MESSAGE("Could not set up GLBuffer singleton pointer.");
        return LOG_FAILURE(false);
    }
    properties = MGLProperties::mGLProperties;
    if (properties == nullptr) {
        LOG_MESSAGE("Could not set up MGLProperties singleton pointer.");
        return LOG_FAILURE(false);
    }
    areaLeft = buffer->viewLeft;
    areaBottom = buffer->viewBottom;
    areaRight = buffer->viewRight;
    areaTop = buffer->viewTop;
    areaCenterX = (areaLeft + areaRight) * 0.5;
    areaCenterY = (areaBottom + areaTop) * 0.5;
    initialized = true;
    looping = false;
    useDestination = false;
    LOG_RETURN(true);
}

// The log scope carries the name "OpenMovieFile". Each name is copied into its field only after
// the folder step that uses it succeeds, and an open movie is closed before any of the checks.
bool GLMovie::OpenMovie(const char* directory, const char* subdirectory, const char* name)
{
    LogScope logScope_("OpenMovieFile", __FILE__, __LINE__);
    if (!initialized)
        Initialize();
    if (!initialized) {
        LOG_MESSAGE("The object is not initialized.");
        return LOG_FAILURE(false);
    }
    if (open) {
        LOG_MESSAGE("There is an initialized movie already.");
        CloseMovie();
    }
    if (directory == nullptr) {
        LOG_MESSAGE("Movie directory name was NULL.");
        return LOG_FAILURE(false);
    }
    if (subdirectory == nullptr) {
        LOG_MESSAGE("Movie subdirectory name was NULL.");
        return LOG_FAILURE(false);
    }
    if (name == nullptr) {
        LOG_MESSAGE("Movie file name was NULL.");
        return LOG_FAILURE(false);
    }
    if (!folder.InitializePathToApplicationDirectory(directory)) {
        LOG_TEXT("Could not initialize path to application directory \"%s\".", directory);
        return LOG_FAILURE(false);
    }
    CopyName(directoryName, directory);
    LOG_TEXT("Successfully found application directory \"%s\".", directory);
    if (!folder.MoveDownOneDirectory(subdirectory)) {
        LOG_TEXT("Could not initialize path to subdirectory \"%s\".", subdirectory);
        return LOG_FAILURE(false);
    }
    CopyName(subdirectoryName, subdirectory);
    LOG_TEXT("Successfully found subdirectory \"%s\".", subdirectory);
    // Movie names come from scenario data: only a plain name of a file in this folder is looked for.
    if (!MediaFileName::IsPlain(name) || !folder.FileExists(name)) {
        LOG_TEXT("Could not find movie file \"%s\".", name);
        return LOG_FAILURE(false);
    }
    CopyName(fileName, name);
    LOG_TEXT("Successfully found movie file \"%s\".", name);
    if (!PrepareMovie()) {
        LOG_TEXT("Could not prepare movie file \"%s\".", name);
        return LOG_FAILURE(false);
    }

    // The largest quad of the movie's own proportions that fits the area, centred in it.
    const double width = movieWidth;
    const double height = movieHeight;
    // For example, a 320×180 movie in a 640×480 area starting at (0, 0) gets scale min(2, 2.67) =
    // 2. That makes a 640×360 quad with bottom 60 and top 420.
    const double scale = std::min((areaRight - areaLeft) / width, (areaTop - areaBottom) / height);
    fittedLeft = areaCenterX - scale * width / 2.0;
    fittedRight = areaCenterX + scale * width / 2.0;
    fittedBottom = areaCenterY - scale * height / 2.0;
    fittedTop = areaCenterY + scale * height / 2.0;
    // A caller-set destination is shrunk in place to the movie's proportions about its own centre.
    // The fields are overwritten, so the next open starts from the shrunk rectangle.
    if (useDestination) {
        const double destinationScale =
            std::min((destinationRight - destinationLeft) / width, (destinationTop - destinationBottom) / height);
        const double centerX = (destinationLeft + destinationRight) * 0.5;
        const double centerY = (destinationBottom + destinationTop) * 0.5;
        destinationLeft = centerX - destinationScale * width / 2.0;
        destinationRight = centerX + destinationScale * width / 2.0;
        destinationBottom = centerY - destinationScale * height / 2.0;
        destinationTop = centerY + destinationScale * height / 2.0;
    } else {
        destinationLeft = fittedLeft;
        destinationRight = fittedRight;
        destinationBottom = fittedBottom;
        destinationTop = fittedTop;
    }
    LOG_RETURN(true);
}

// Opens the decoder, sizes and allocates the pixel block, makes the texture, hooks up sound and
// decodes the first picture. Only after all of that does it mark the movie open with a fresh
// clock.
bool GLMovie::PrepareMovie()
{
    LOG_FUNCTION();
    int32_t step = 0;
    // Every failure from here on releases what the steps before it made, and leaves texturing as it found it.
    auto fail = [&](const char* format, const char* text, int64_t value, bool restoreTexturing) {
        if (restoreTexturing) {
            glDisable(textureTarget);
            if (rectangleTextures)
                glEnable(GL_TEXTURE_2D);
        }
        ReleaseMovie();
        if (text != nullptr)
            LOG_TEXT(format, text);
        else
            LOG_VALUE(format, value);
        return false;
    };
    // Each checkpoint that is reached counts one step. When the count equals
    // `failPrepareAfterStep`, that checkpoint fails as if its own operation had failed.
    auto injected = [&]() { return ++step == failPrepareAfterStep; };

    std::filesystem::path location;
    if (!folder.GetFileFSSpec(fileName, &location))
        return LOG_FAILURE(fail("Could not get FSSpec for movie file \"%s\".", fileName, 0, false));
    // The sink is cleared before opening, so no earlier stream receives this movie's samples.
    decoder.SetSoundSink({});
    if (!decoder.Open(folder.GetFolder(), fileName) || injected())
        return LOG_FAILURE(fail("Got error %d trying to open the movie file.", nullptr, -1, false));
    movieWidth = decoder.Width();
    movieHeight = decoder.Height();
    // Rejecting a zero size here guards the divisions in the fitting code and the texture sizing.
    if (movieWidth <= 0 || movieHeight <= 0)
        return LOG_FAILURE(fail("Got error %d trying to get movie bounding box.", nullptr, -1, false));

    if (properties != nullptr && !properties->initialized)
        properties->Initialize();
    rectangleTextures = properties != nullptr && properties->textureRectangle;
    clientStorage = properties != nullptr && properties->clientStorage;
    if (rectangleTextures) {
        // Rows are padded to a multiple of 8 texels, so a 321-wide movie gets a 328-wide texture.
        // Rectangle textures take texel coordinates, which is why the extents below are in pixels.
        textureWidth = (static_cast<uint32_t>(movieWidth) + 7u) & ~7u;
        textureHeight = static_cast<uint32_t>(movieHeight);
        // The quad shows the movie's own picture, never the padding columns beside it.
        textureExtentS = movieWidth;
        textureExtentT = movieHeight;
        textureTarget = GL_TEXTURE_RECTANGLE_ARB;
    } else {
        textureWidth = PowerOfTwoAtLeast(static_cast<uint32_t>(movieWidth));
        textureHeight = PowerOfTwoAtLeast(static_cast<uint32_t>(movieHeight));
        // Texture coordinates here are fractions. A 320×240 movie in a 512×256 texture shows s up
        // to 0.625 and t up to 0.9375.
        textureExtentS = static_cast<double>(movieWidth) / textureWidth;
        textureExtentT = static_cast<double>(movieHeight) / textureHeight;
        textureTarget = GL_TEXTURE_2D;
    }

    // The size is computed in 64 bits. If it exceeds 32 bits, `pixelBufferSize` stays 0 and
    // nothing is allocated, which fails at the next check. For example, 1024×1024 needs 4,194,336
    // bytes.
    const uint64_t size = static_cast<uint64_t>(textureWidth) * textureHeight * 4 + kBlockAlignment;
    pixelBufferSize = size <= UINT32_MAX ? static_cast<uint32_t>(size) : 0;
    if (pixelBufferSize != 0)
        pixelBuffer.reset(new (std::nothrow) uint8_t[pixelBufferSize]());
    if (pixelBuffer == nullptr || injected())
        return LOG_FAILURE(fail("Could not allocate %d bytes for movie texture buffer.", nullptr, static_cast<int64_t>(size), false));
    const auto address = reinterpret_cast<uintptr_t>(pixelBuffer.get());
    // If the block starts 8 bytes past a boundary, the offset is 24. If it is already aligned, the
    // outer modulo makes the offset 0 rather than 32.
    pixels = pixelBuffer.get() + ((kBlockAlignment - address % kBlockAlignment) % kBlockAlignment);

    // The 2D target is switched off while the rectangle target is in use, and it is switched back
    // on at the end and on every failure after this point.
    if (rectangleTextures)
        glDisable(GL_TEXTURE_2D);
    glEnable(textureTarget);
    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    LOG_VALUE("Generated new texture identifier: %d", textureName);
    if (textureName == 0) {
        LOG_ASSERT("Generated texture ID was unexpectedly zero.");
        return LOG_FAILURE(fail("Could not create the movie texture %d.", nullptr, 0, true));
    }
    glBindTexture(textureTarget, textureName);
    if (clientStorage)
        glTexParameterf(textureTarget, GL_TEXTURE_PRIORITY, 0.0f);
    glTexParameteri(textureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(textureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(textureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(textureTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The decoder writes red, green, blue, alpha bytes: uploaded as they lie, the cheapest form for the driver.
    glTexImage2D(textureTarget, 0, GL_RGBA8, static_cast<GLsizei>(textureWidth), static_cast<GLsizei>(textureHeight), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, pixels);
    // This check follows the upload, so a failure to create the texture is caught before any sound
    // stream is opened.
    if (glGetError() != GL_NO_ERROR || injected())
        return LOG_FAILURE(fail("Could not create the movie texture %d.", nullptr, textureName, true));

    // The movie's sound plays through the mixer when one runs; without one it is not even decoded.
    if (Mixer::mixer != nullptr && decoder.HasSound()) {
        // The sink captures the raw stream pointer. ReleaseMovie closes the decoder before closing
        // the stream, so no write arrives after the stream is gone.
        soundStream = Mixer::mixer->OpenStream(DecodedSound::kSampleRate * kSoundBufferSeconds);
        if (SoundStream* stream = soundStream; stream != nullptr) {
            decoder.SetSoundSink([stream](const int16_t* samples, int32_t frameCount) { stream->Write(samples, frameCount); });
        }
    }

    // The first picture is in the block before anything is drawn.
    const MovieDecoder::FrameResult first = decoder.DecodeFrameAt(0.0, pixels, static_cast<int32_t>(textureWidth * 4));
    if (first == MovieDecoder::FrameResult::kFailed || injected())
        return LOG_FAILURE(fail("Got error %d trying to set movie graphics world.", nullptr, -1, true));
    // The first draw uploads this picture, even if no update has run yet.
    pictureChanged = true;

    open = true;
    done = false;
    faded = false;
    fadeStart = 0.0;
    alpha = 1.0;
    // The clock does not run until StartCurrentMovie, so MovieTime is 0 until then.
    playing = false;
    playedBefore = 0.0;
    clockStart = 0.0;
    glDisable(textureTarget);
    if (rectangleTextures)
        glEnable(GL_TEXTURE_2D);
    LOG_RETURN(true);
}

double GLMovie::MovieTime() const
{
    // Seconds played, counting only running time. For example, with 3 s played earlier, restarted
    // at clock 10 and now 12, it returns 5.
    return playedBefore + (playing ? VideoTimer::GetCurrentTime() - clockStart : 0.0);
}

bool GLMovie::HasOpenMovie() const
{
    if (!initialized) {
        LOG_MESSAGE("The object is not initialized.");
        return false;
    }
    if (!open) {
        LOG_MESSAGE("The movie has not been initialized.");
        return false;
    }
    return true;
}

// On success nothing is logged. On failure, a scope named after the caller records which of the
// two conditions is missing.
bool GLMovie::CheckOpenQuietly(const char* function) const
{
    if (initialized && open)
        return true;
    LogScope logScope_(function, __FILE__, __LINE__);
    (void)HasOpenMovie();
    return LOG_FAILURE(false);
}

bool GLMovie::StartCurrentMovie()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    // A repeated start keeps the running clock, but the sound stream is started on every call.
    if (!playing) {
        clockStart = VideoTimer::GetCurrentTime();
        playing = true;
    }
    if (soundStream != nullptr)
        soundStream->Start();
    return true;
}

bool GLMovie::UpdateCurrentMovie()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    // Decodes the frame due at the current movie time into the pixel block. Only a result of
    // kNewFrame triggers an upload at the next draw.
    const MovieDecoder::FrameResult result = decoder.DecodeFrameAt(MovieTime(), pixels, static_cast<int32_t>(textureWidth * 4));
    if (result == MovieDecoder::FrameResult::kFailed)
        return QuietFailure(__func__, "Got error %d trying to call MoviesTask().", -1);
    if (result == MovieDecoder::FrameResult::kNewFrame)
        pictureChanged = true;
    return true;
}

bool GLMovie::StopCurrentMovie()
{
    LOG_FUNCTION();
    if (!HasOpenMovie())
        return LOG_FAILURE(false);
    if (playing) {
        // Folds the elapsed run into `playedBefore`, so MovieTime stays frozen until the next
        // start.
        playedBefore += VideoTimer::GetCurrentTime() - clockStart;
        playing = false;
    }
    if (soundStream != nullptr)
        soundStream->Stop();
    LOG_RETURN(true);
}

bool GLMovie::RestartMovie()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    // The decoder is rewound and queued sound is dropped, and time restarts at 0. `playing` is
    // left unchanged, so a stopped movie stays at 0 until it is started.
    if (!decoder.Rewind())
        return QuietFailure(__func__, "Got error %d trying to call StopMovie().", -1);
    if (soundStream != nullptr)
        soundStream->Clear();
    playedBefore = 0.0;
    clockStart = VideoTimer::GetCurrentTime();
    done = false;
    return true;
}

bool GLMovie::DrawCurrentMovie()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    if (rectangleTextures)
        glDisable(GL_TEXTURE_2D);
    glEnable(textureTarget);
    glEnable(GL_BLEND);
    // Blending is left enabled after the draw. The alpha in glColor4d is what fades the quad.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(textureTarget, textureName);
    // Only a new picture is uploaded; the texture itself was made once, when the movie was prepared.
    if (pictureChanged) {
        glTexSubImage2D(textureTarget, 0, 0, 0, static_cast<GLsizei>(textureWidth), static_cast<GLsizei>(textureHeight), GL_RGBA,
            GL_UNSIGNED_BYTE, pixels);
        pictureChanged = false;
    }
    const auto s = static_cast<float>(textureExtentS);
    const auto t = static_cast<float>(textureExtentT);
    glColor4d(1.0, 1.0, 1.0, alpha);
    // Texture t = 0 goes to the top edge, so the first row of the pixel block is drawn at the top
    // of the quad.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t);
    glVertex2f(static_cast<float>(destinationLeft), static_cast<float>(destinationBottom));
    glTexCoord2f(s, t);
    glVertex2f(static_cast<float>(destinationRight), static_cast<float>(destinationBottom));
    glTexCoord2f(s, 0.0f);
    glVertex2f(static_cast<float>(destinationRight), static_cast<float>(destinationTop));
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(static_cast<float>(destinationLeft), static_cast<float>(destinationTop));
    glEnd();
    glDisable(textureTarget);
    if (rectangleTextures)
        glEnable(GL_TEXTURE_2D);

    // The fade runs on the timer's game time, not on movie time, so it continues while the movie
    // is stopped.
    const double gameTime = timer->gameTime;
    // End detection happens after drawing. A looping movie rewinds instead of fading, and
    // otherwise the fade starts at full opacity.
    if (!done) {
        done = decoder.IsAtEnd();
        if (done) {
            if (looping) {
                RestartMovie();
                return true;
            }
            faded = false;
            fadeStart = gameTime;
            alpha = 1.0;
        }
    } else if (!faded) {
        // Opacity falls at one unit per second of game time; for example, 0.25 s into the fade
        // gives alpha 0.75. This frame was already drawn with the previous alpha.
        if (gameTime >= fadeStart + kFadeSeconds)
            faded = true;
        else
            alpha = 1.0 - (gameTime - fadeStart);
    }
    return true;
}

// Starts the fade at once, even before the movie reaches its end. It is refused if a fade has
// already begun or has finished, and `alpha` is left at its current value.
bool GLMovie::FadeCurrentMovie()
{
    LOG_FUNCTION();
    if (!HasOpenMovie())
        return LOG_FAILURE(false);
    if (done) {
        LOG_MESSAGE("The movie is already fading.");
        return LOG_FAILURE(false);
    }
    if (faded) {
        LOG_MESSAGE("The movie is already faded.");
        return LOG_FAILURE(false);
    }
    done = true;
    faded = false;
    fadeStart = timer->gameTime;
    LOG_RETURN(true);
}

// Returns false when no movie is open, too, so a false result cannot tell "not done" from "nothing
// open".
bool GLMovie::IsCurrentMovieDone()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    return done;
}

bool GLMovie::IsCurrentMovieFaded()
{
    if (!CheckOpenQuietly(__func__))
        return false;
    return faded;
}

bool GLMovie::CloseMovie()
{
    LOG_FUNCTION();
    if (!HasOpenMovie())
        return LOG_FAILURE(false);
    // Stopping first freezes the clock and halts sound before anything is freed.
    StopCurrentMovie();
    open = false;
    ReleaseMovie();
    LOG_RETURN(true);
}

// Shared by CloseMovie and every PrepareMovie failure. It leaves `open`, `done`, `faded` and
// `alpha` for the caller to set.
void GLMovie::ReleaseMovie()
{
    if (textureName != 0) {
        const GLuint name = textureName;
        glDeleteTextures(1, &name);
        textureName = 0;
    }
    pixelBuffer.reset();
    pixels = nullptr;
    pixelBufferSize = 0;
    // The decoder goes first: once it is closed nothing writes to the stream any more.
    decoder.Close();
    decoder.SetSoundSink({});
    if (soundStream != nullptr) {
        // The stream is stopped before it is handed back to the mixer. It is closed only when a
        // mixer still exists, and the pointer is cleared in either case.
        soundStream->Stop();
        if (Mixer::mixer != nullptr)
            Mixer::mixer->CloseStream(soundStream);
        soundStream = nullptr;
    }
    pictureChanged = false;
    playing = false;
    playedBefore = 0.0;
}
