// The song player: inventory, picking, the play, fade and restart states, the volume and the caption.
#include "audio/Music.h"

#include "audio/MusicRandom.h"
#include "audio/SongCaptionDrawer.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/VideoTimer.h"
#include "platform/SoundCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One category's song sources. PreFlightSongs indexes the table by position, so entry i must
// describe category i. The subfolder names are fixed 256-byte arrays, and an empty name marks an
// unused slot.
struct MusicCategoryDefinition {
    uint32_t category;
    char subfolders[Music::kSubfolderCount][256];
};

// The subfolders of "Music" each category takes its songs from, in order; empty names are skipped.
constexpr MusicCategoryDefinition musicCategoryDefinitions[Music::kCategoryCount] = {
    {0, {"Interface", "Common"}},
    {1, {"Game", "Common"}},
    {2, {"Win", "Common"}},
};

// A tag text as the caption shows it: carriage returns become spaces.
MString CaptionText(const char* text)
{
    // Tag texts can hold carriage returns. A caption line is drawn as a single line, so each one
    // becomes a space: "A\rB" becomes "A B".
    MString caption(text);
    caption.ReplaceAll("\r", " ");
    return caption;
}

} // namespace

// Inside the constructor, `music` resolves to the static Music::music, not this global.
// Music::music is a constant-initialized null pointer, so it is already null when this global's
// constructor runs and registers it.
Music music;
Music* Music::music = nullptr;

// Keeps a stack of instances. Each new object becomes Music::music and remembers the one it
// replaced. The destructor restores that one only if this object is still the current one.
Music::Music()
    : previousInstance(music)
{
    music = this;
}

Music::~Music()
{
    movie.Close();
    if (music == this)
        music = previousInstance;
}

// All fade, caption and temporary-fade timing runs on game time. Before Initialize has found the
// VideoTimer, every time reads as 0.
double Music::Now() const
{
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

// Needs the VideoTimer singleton to exist already; without it the object stays uninitialized and
// every later call returns early. On success it rebuilds the inventory, sets full volume at level
// 1 and selects no category.
bool Music::Initialize(const char* dataFolderName)
{
    LOG_FUNCTION();
    initialized = false;
    LOG_MESSAGE("Initializing music system.");
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("Could not get VideoTimer singleton pointer successfully.");
        return LOG_FAILURE(false);
    }
    PreFlightSongs(dataFolderName);
    movieVolume = 255;
    level = 1.0;
    fullVolume = currentVolume = 255.0;
    initialized = true;
    currentCategory = kNoCategory;
    LOG_MESSAGE("Finished initializing music system.");
    LOG_RETURN(true);
}

// For each category, walks <data folder>/Music/<subfolder> for each named subfolder in table
// order. Every entry that is not a directory is recorded as a song. A file is opened only when
// picked, so unusable files are skipped then by StartPlayingSong's retry loop.
void Music::PreFlightSongs(const char* dataFolderName)
{
    LOG_FUNCTION();
    LOG_MESSAGE("Getting a full inventory of songs to use.");
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        // Resetting the count makes a repeated call rebuild the list instead of appending to it. A
        // subfolder shared by several categories is listed separately in each.
        songCounts[category] = 0;
        bool fullLogged = false;
        for (int32_t s = 0; s < kSubfolderCount; ++s) {
            const char* subfolder = musicCategoryDefinitions[category].subfolders[s];
            if (subfolder[0] == 0) {
                LOG_VALUE("No subfolder name for subfolder index %lld.", s);
                continue;
            }
            LOG_TEXT("Found subfolder name \"%s\".", subfolder);
            // The path is rebuilt from the application directory for every subfolder because
            // MoveDownOneDirectory changes it in place.
            MPath folder;
            if (!folder.InitializePathToApplicationDirectory(dataFolderName)) {
                LOG_MESSAGE("Could not initialize path to application directory.");
                continue;
            }
            if (!folder.MoveDownOneDirectory("Music")) {
                LOG_TEXT("Could not find the folder \"%s\".", "Music");
                continue;
            }
            if (!folder.MoveDownOneDirectory(subfolder)) {
                LOG_TEXT("Could not find the music subfolder \"%s\".", subfolder);
                continue;
            }
            uint32_t count = 0;
            if (!folder.CreateDirectoryList(&count)) {
                LOG_TEXT("Could not create directory list for the music subfolder \"%s\".", subfolder);
                continue;
            }
            LOG_VALUE("Found %lld files in the subfolder.", count);
            for (uint32_t entry = 0; entry < count; ++entry) {
                MString* entryName = nullptr;
                bool isDirectory = false;
                if (!folder.GetDirectoryEntry(entry, &entryName, &isDirectory) || entryName == nullptr) {
                    LOG_VALUE("Could not get information for directory entry %lld.", entry);
                    continue;
                }
                if (isDirectory)
                    continue;
                // A full category stops reading this subfolder. The next subfolder then stops at
                // its first file. fullLogged keeps the message to once per category.
                if (songCounts[category] >= kSongCapacity) {
                    if (!fullLogged)
                        LOG_VALUE("Music category %lld has room for no more than 128 songs.", category);
                    fullLogged = true;
                    break;
                }
                LOG_TEXT("Got next directory entry file name \"%s\".", entryName->Data());
                LOG_TEXT("The file \"%s\" is a movie file.", entryName->Data());
                MusicSong& song = songs[category][songCounts[category]];
                snprintf(song.subfolderName, sizeof(song.subfolderName), "%s", subfolder);
                snprintf(song.fileName, sizeof(song.fileName), "%s", entryName->Data());
                // Each song keeps its own folder, since songs of one category can come from
                // different subfolders.
                song.folder = folder.GetFolder();
                ++songCounts[category];
            }
        }
    }
    LogInventory();
    LOG_MESSAGE("Preflighting songs completed.");
    LOG_EXIT();
}

void Music::LogInventory() const
{
    LOG_MESSAGE("Song information:");
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        LOG_VALUE("Information for category %lld.", category);
        LOG_VALUE("  Number of songs in category is %lld.", songCounts[category]);
        for (int32_t i = 0; i < songCounts[category]; ++i) {
            const MusicSong& song = songs[category][i];
            LOG_VALUE("  Song %lld in catgegory:", i);
            LOG_TEXT("    Sub folder name:  \"%s\"", song.subfolderName);
            LOG_TEXT("    Song file name:   \"%s\"", song.fileName);
        }
    }
}

// Redraws a random index while it matches a recent pick. With 3 or more songs, the last two picks
// are avoided; with 2 songs, the last one; with 1, nothing. For example, count 3 with lastPick 1
// and previousPick 2 accepts only 0. `redraws` is shared by every call within one StartPlayingSong
// and caps the total at 100, so a run of bad luck cannot loop without end.
int16_t Music::AvoidRecentPick(int16_t index, int16_t count, int32_t& redraws) const
{
    const auto recent = [&](int16_t pick) {
        if (count >= 3)
            return pick == lastPick || pick == previousPick;
        if (count == 2)
            return pick == lastPick;
        return false;
    };
    while (recent(index) && redraws < 100) {
        index = static_cast<int16_t>(MusicRandom::IntegerBelow(static_cast<uint32_t>(count)));
        ++redraws;
        LOG_VALUE("Chose a different song with index %lld.", index);
    }
    return index;
}

void Music::StartPlayingSong(MusicSongCategory category)
{
    LOG_FUNCTION();
    // A zero level closes any open song, including a paused one, and turns the player off.
    if (level == 0.0) {
        // A paused song would otherwise be left open for good.
        DisposeCurrentSong();
        state = kStateOff;
        LOG_MESSAGE("The volume setting is zero, so a song cannot be started.");
        LOG_RETURN();
    }
    if (!initialized) {
        LOG_MESSAGE("Object is not initialized or music is unavailable.");
        LOG_RETURN();
    }
    const auto wanted = static_cast<int32_t>(category);
    if (wanted < 0 || wanted >= kCategoryCount) {
        LOG_MESSAGE("New song category is out of range.");
        LOG_RETURN();
    }
    LOG_VALUE("Current mode is %lld.", state);
    LOG_VALUE("Current song category is %lld.", currentCategory);
    LOG_VALUE("Desired song category is %lld.", wanted);
    // Replacing a song that is playing or fading keeps the pick history, so the next pick avoids
    // recent songs, and mutes the stream before it is closed. Any other state starts a fresh
    // history.
    if (state >= kStatePlaying && state <= kStateFadingOut) {
        LOG_VALUE("Song is playing, or fading in or out, %lld.", state);
        SetStreamVolume(0.0);
    } else {
        LOG_VALUE("Song mode is doing something else, %lld.", state);
        lastPick = kNoSong;
        previousPick = kNoSong;
    }
    // Also a song stopped or fading before a restart: the new song takes its place.
    DisposeCurrentSong();
    // OpenSong reads currentCategory, so it must be set before the first open.
    currentCategory = static_cast<int16_t>(wanted);
    const int16_t count = songCounts[wanted];
    LOG_VALUE("Getting a new song for category %lld.", wanted);
    LOG_VALUE("There are %lld songs available in this category.", count);
    // A category with no songs turns the player off with no category selected.
    if (count <= 0) {
        currentCategory = kNoCategory;
        state = kStateOff;
        LOG_RETURN();
    }
    auto index = static_cast<int16_t>(MusicRandom::IntegerBelow(static_cast<uint32_t>(count)));
    LOG_VALUE("Chose song with index %lld.", index);
    int32_t redraws = 0;
    index = AvoidRecentPick(index, count, redraws);
    // The history is updated before each open, so a file that fails also counts as recent. After a
    // failure the index steps forward modulo count, e.g. 3 of 4 becomes 0, and is checked against
    // recent picks again. The loop gives up after count failures.
    for (int16_t failures = 0;;) {
        previousPick = lastPick;
        lastPick = index;
        if (OpenSong(index)) {
            currentSong = index;
            break;
        }
        if (++failures >= count) {
            currentCategory = kNoCategory;
            currentSong = kNoSong;
            break;
        }
        index = static_cast<int16_t>((index + 1) % count);
        index = AvoidRecentPick(index, count, redraws);
    }
    // Playing state here only starts feeding. The movie itself starts in Update, through
    // FinishStartingMovie, once preroll has finished.
    if (currentSong != kNoSong) {
        state = kStatePlaying;
        StartNewSong();
    } else {
        state = kStateOff;
    }
    LOG_EXIT();
}

// On success, also loads the song's tags and resets the caption animation.
bool Music::OpenSong(int16_t index)
{
    const MusicSong& song = songs[currentCategory][index];
    if (!movie.Open(song.folder, song.fileName))
        return false;
    GetMovieData();
    return true;
}

// Each tag the decoder has is copied with its presence flag. Any one tag makes the caption
// present. The three lines then start 10, 13 and 16 units left of captionBaseX, e.g. 90, 87 and 84
// for a base of 100, and slide at increasing speeds so they spread apart.
void Music::GetMovieData()
{
    captionPresent = false;
    namePresent = artistPresent = albumPresent = false;
    const SongDecoder& decoder = movie.Decoder();
    struct Tag {
        bool present;
        const char* text;
        const char* type;
        bool* flag;
        MString* value;
    };
    // The type strings are used only in the log line.
    const Tag tags[] = {
        {decoder.HasTitle(), decoder.Title(), "\xA9nam", &namePresent, &name},
        {decoder.HasArtist(), decoder.Artist(), "\xA9" "ART", &artistPresent, &artist},
        {decoder.HasAlbum(), decoder.Album(), "\xA9" "alb", &albumPresent, &album},
    };
    bool any = false;
    for (const Tag& tag : tags) {
        if (!tag.present)
            continue;
        any = true;
        *tag.value = CaptionText(tag.text);
        *tag.flag = true;
        captionPresent = true;
        // snprintf cuts an over-long tag text to fit this buffer, so only the log line is
        // shortened.
        char line[400];
        snprintf(line, sizeof(line), "Got user data text for type %s: \"%s\".", tag.type, tag.value->Data());
        LOG_MESSAGE(line);
    }
    if (!any)
        LOG_MESSAGE("Could not obtain the user data from the movie.");
    lineX[0] = captionBaseX - 10.0;
    lineX[1] = captionBaseX - 13.0;
    lineX[2] = captionBaseX - 16.0;
    lineSpeed[0] = 1.0;
    lineSpeed[1] = 1.5;
    lineSpeed[2] = 2.0;
}

// Does nothing without an open, current song. The flag is raised before feeding starts so the
// completion callback's clear cannot be overwritten. movieStarted is reset so that Update calls
// FinishStartingMovie exactly once, after the flag drops.
void Music::StartNewSong()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Could not start song because it was not initialized or available.");
        LOG_RETURN();
    }
    if (currentSong == kNoSong || !movie.IsOpen()) {
        LOG_MESSAGE("Could not start song because it is invalid.");
        LOG_RETURN();
    }
    const double started = VideoTimer::GetCurrentTime();
    movieVolume = static_cast<int16_t>(SongStreamer::kFullVolume);
    // The stream volume is movieVolume scaled by the level. For example, 255 at level 0.5 gives
    // 127.5.
    fullVolume = currentVolume = movieVolume * level;
    SetStreamVolume(fullVolume);
    prerolling.store(1, std::memory_order_release);
    movieStarted = 0;
    (void)movie.StartFeeding(&Music::PrePrerollComplete, &prerolling);
    LOG_VALUE("Time for PrePrerollMovie is %9lld microseconds.",
        static_cast<int64_t>((VideoTimer::GetCurrentTime() - started) * 1e6));
    LOG_EXIT();
}

// Completion callback for StartFeeding. Its release store pairs with the acquire load in Update. A
// null flag is ignored.
void Music::PrePrerollComplete(std::atomic<uint32_t>* flag)
{
    if (flag != nullptr)
        flag->store(0, std::memory_order_release);
}

// Starts playback and the caption clock. The caption holds until captionFadeTime and then fades
// for another kCaptionHoldTime. Setting movieStarted stops repeat calls and lets Draw show the
// caption.
void Music::FinishStartingMovie()
{
    const double started = VideoTimer::GetCurrentTime();
    movie.Play();
    LOG_VALUE("Time for PrerollMovie    is %9lld microseconds.", 0);
    LOG_VALUE("Time for StartMovie      is %9lld microseconds.",
        static_cast<int64_t>((VideoTimer::GetCurrentTime() - started) * 1e6));
    const double now = Now();
    captionStart = now;
    captionFadeTime = now + kCaptionHoldTime;
    captionFade = 0.0;
    movieStarted = 1;
}

void Music::SetStreamVolume(double volume)
{
    const auto side = static_cast<uint16_t>(std::clamp(std::trunc(volume), 0.0, 1024.0));
    movie.SetVolume(SoundCommand::PackVolume(side, side));
}

// Leaves the state as it is; every caller sets the state itself.
void Music::DisposeCurrentSong()
{
    movie.Close();
    currentSong = kNoSong;
    captionPresent = false;
}

// Per-frame state machine. With the player off or at level zero nothing advances, not even the end
// of a temporary fade.
void Music::Update()
{
    if (!initialized || state == kStateOff || level == 0.0)
        return;
    const double now = Now();
    // The level saved by StartTemporaryFade comes back once its time has passed.
    if (temporaryFadeActive && now > temporaryFadeEnd) {
        SetVolumeLevel(savedLevel);
        temporaryFadeActive = false;
    }
    if (state == kStatePlaying) {
        if (currentSong == kNoSong) {
            state = kStateStopped;
        } else if (movie.IsDone()) {
            // A fadeStart of 0 dates the fade from game time 0. Once game time is past kFadeTime,
            // the next update ends it at once and starts a song from cuedCategory as it stands.
            state = kStateFadingBeforeRestart;
            fadeStart = 0.0;
        } else {
            if (prerolling.load(std::memory_order_acquire) != 0)
                LOG_MESSAGE("Currently prerolling.");
            else if (movieStarted == 0)
                FinishStartingMovie();
            // The caption's times are set when the movie starts; before that they are the last song's.
            if (captionPresent && movieStarted != 0) {
                // Past captionFadeTime, captionFade grows by 0.125 per second; 2 seconds past
                // gives 0.25. One hold time after that, the caption is hidden.
                if (now > captionFadeTime + kCaptionHoldTime)
                    captionPresent = false;
                else if (now > captionFadeTime)
                    captionFade = (now - captionFadeTime) * 0.125;
                else if (now >= captionStart)
                    captionFade = 0.0;
            }
        }
    } else if (state == kStateFadingOut || state == kStateFadingBeforeRestart) {
        // The volume drops linearly over one second from fadeStart. At 0.25 s with fullVolume 200
        // it is 150. It stays clamped at 0 until kFadeTime ends the fade.
        if (now >= fadeStart + kFadeTime) {
            DisposeCurrentSong();
            if (state == kStateFadingOut) {
                state = kStateStopped;
            } else {
                state = kStatePlaying;
                // The state is set to playing first, so StartPlayingSong mutes the old song and
                // keeps the pick history.
                StartPlayingSong(static_cast<MusicSongCategory>(cuedCategory));
            }
        } else {
            currentVolume = std::max(0.0, (1.0 - (now - fadeStart)) * fullVolume);
            SetStreamVolume(currentVolume);
        }
    }
}

// Only cues the change; Update fades the current song and then starts the cued category. With no
// current song, the new category starts at once.
void Music::FadeOutAndRestart(MusicSongCategory category)
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Object is not initialized or music is unavailable.");
        LOG_RETURN();
    }
    const auto wanted = static_cast<int32_t>(category);
    // The bound of 2 matches the three categories defined above.
    if (wanted < 0 || wanted > 2) {
        LOG_MESSAGE("New song category is out of range.");
        LOG_RETURN();
    }
    if (currentSong == kNoSong) {
        StartPlayingSong(category);
        LOG_MESSAGE("The current song is invalid.");
        LOG_RETURN();
    }
    state = kStateFadingBeforeRestart;
    cuedCategory = static_cast<int16_t>(wanted);
    fadeStart = Now();
    LOG_VALUE("The current song category is   %lld.", currentCategory);
    LOG_VALUE("The cued song category will be %lld.", cuedCategory);
    LOG_EXIT();
}

// Only a playing song can fade out. It ends in the stopped state, closed.
void Music::FadeOutSong()
{
    if (initialized && state == kStatePlaying && currentSong != kNoSong) {
        state = kStateFadingOut;
        fadeStart = Now();
    }
}

// NaN counts as 0. Rising from zero sets the level before starting an Interface song, so
// StartPlayingSong's zero check passes. For example, 0 → 0.5 starts that song at half volume.
// Dropping to zero pauses.
void Music::SetVolumeLevel(double newLevel)
{
    LOG_FUNCTION();
    if (std::isnan(newLevel))
        newLevel = 0.0;
    if (level == 0.0 && newLevel > 0.0) {
        level = std::min(newLevel, 1.0);
        StartPlayingSong(MusicSongCategory::Interface);
    }
    level = std::clamp(newLevel, 0.0, 1.0);
    fullVolume = currentVolume = movieVolume * level;
    if (currentSong != kNoSong)
        SetStreamVolume(fullVolume);
    if (level == 0.0)
        PauseSong();
    LOG_EXIT();
}

// Stops only a playing, current song. The song stays open, so RestartSong can resume it.
void Music::PauseSong()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Music system not initialized.");
        LOG_RETURN();
    }
    if (state != kStatePlaying) {
        LOG_MESSAGE("Music was not playing.");
        LOG_RETURN();
    }
    if (currentSong == kNoSong) {
        LOG_MESSAGE("Current song is invalid.");
        LOG_RETURN();
    }
    movie.Stop();
    state = kStateStopped;
    LOG_MESSAGE("Song paused.");
    LOG_EXIT();
}

// Resumes any open song at full volume from whatever state it was in, ending a fade early as well.
void Music::RestartSong()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Music system not initialized.");
        LOG_RETURN();
    }
    if (currentSong == kNoSong) {
        LOG_MESSAGE("Current song is invalid.");
        LOG_RETURN();
    }
    state = kStatePlaying;
    currentVolume = fullVolume;
    SetStreamVolume(currentVolume);
    movie.Play();
    LOG_MESSAGE("Song restarted.");
    LOG_EXIT();
}

// X takes effect when the next song's tags are read; Y takes effect at the next Draw.
void Music::SetCaptionBase(double x, double y)
{
    captionBaseX = x;
    captionBaseY = y;
}

// After captionFadeTime the lines speed up, each by a different amount. Positions advance even
// when there is no drawer.
void Music::Draw()
{
    // The caption appears with the song, once its movie has started.
    if (!captionPresent || movieStarted == 0)
        return;
    const double frameTime = videoTimer != nullptr ? videoTimer->GetTimeStep() : 0.0;
    if (Now() > captionFadeTime) {
        lineSpeed[0] += 4.0 * frameTime;
        lineSpeed[1] += 4.5 * frameTime;
        lineSpeed[2] += 5.0 * frameTime;
    }
    for (int32_t i = 0; i < 3; ++i)
        lineX[i] += lineSpeed[i] * frameTime;
    if (captionDrawer == nullptr)
        return;
    const double fade = captionFade;
    const bool present[3] = {namePresent, artistPresent, albumPresent};
    const MString* texts[3] = {&name, &artist, &album};
    const double green[3] = {1.0 - 0.5 * fade, 1.0 - 0.7 * fade, 1.0 - 0.9 * fade};
    // Lines stack upward 15 units apart, and missing tags take no space. With only title and album
    // present, they sit at base−10 and base−25.
    double y = captionBaseY - 10.0;
    for (int32_t i = 0; i < 3; ++i) {
        if (!present[i])
            continue;
        captionDrawer->DrawCaptionLine(texts[i]->Data(), lineX[i], y, 1.0, 1.0 - 0.2 * fade, green[i], 0.0, fade);
        y -= 15.0;
    }
}

// Closes the song but leaves the state unchanged.
void Music::ShutDown()
{
    LOG_FUNCTION();
    if (currentSong != kNoSong) {
        LOG_MESSAGE("Stopping the current movie.");
        movie.Stop();
        LOG_MESSAGE("Disposing the current movie.");
        DisposeCurrentSong();
    }
    LOG_MESSAGE("About to exit the movies.");
    LOG_MESSAGE("Exited the movies successfully.");
    LOG_EXIT();
}

// True only when the file exists in an initialized folder and the song decoder can open it. The
// decoder is closed again at once.
bool Music::IsMovieFile(MPath* folder, const char* fileName)
{
    LOG_FUNCTION();
    if (folder == nullptr) {
        LOG_MESSAGE("The path pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!folder->IsInitialized()) {
        LOG_MESSAGE("The path is not initialized.");
        return LOG_FAILURE(false);
    }
    if (!folder->FileExists(fileName)) {
        LOG_TEXT("The submitted file \"%s\" does not exist in the directory.", fileName);
        return LOG_FAILURE(false);
    }
    std::filesystem::path location;
    // The looked-up location is not used; the call only checks that the lookup succeeds.
    if (!folder->GetFileFSSpec(fileName, &location)) {
        LOG_TEXT("The file \"%s\" could not be found in the directory.", fileName);
        return LOG_FAILURE(false);
    }
    SongDecoder decoder;
    if (!decoder.Open(folder->GetFolder(), fileName)) {
        LOG_TEXT("The file \"%s\" is not a real movie file.", fileName);
        return LOG_FAILURE(false);
    }
    decoder.Close();
    LOG_TEXT("The file \"%s\" is a real movie file.", fileName);
    LOG_RETURN(true);
}

void Music::SetPlaybackRate(double)
{
}

// Lowers the level to 0.1 until the given number of seconds has passed, and Update then restores
// the saved level. At level zero, only the level is saved and nothing else changes.
void Music::StartTemporaryFade(double seconds)
{
    savedLevel = level;
    if (level > 0.0) {
        temporaryFadeActive = true;
        temporaryFadeEnd = Now() + seconds;
        SetVolumeLevel(0.1);
    }
}

// Extends an active temporary fade to end the given number of seconds from now. It does nothing
// when no temporary fade is active.
void Music::ResetTemporaryFade(double seconds)
{
    if (temporaryFadeActive)
        temporaryFadeEnd = Now() + seconds;
}
