// The songs: an inventory of the music folders, one song of a category at a time, fades and the caption.
#pragma once

#include "audio/MusicSong.h"
#include "audio/SongStreamer.h"
#include "foundation/MString.h"

#include <atomic>
#include <cstdint>

class MPath;
class SongCaptionDrawer;
class VideoTimer;

// The song categories, by the subfolders of "Music" they take their songs from ("Common" is in every one).
enum class MusicSongCategory : int32_t {
    Interface = 0,
    Game = 1,
    Win = 2,
};

// The global `music`. Songs are files in "Music/Interface", "Music/Game", "Music/Win" and "Music/Common" of the
// data folder, listed in name order at start-up (at most 128 per category). A category's song is picked at random
// without repeating the last two picks, decoded ahead into the mixer's song stream and looped; it follows the
// music volume, fades out over 1 s, pauses and restarts with the game timer, and its title, artist and album
// drift in the top right corner as a caption for 16 s. "Now" is the game clock's frame time. Main thread only,
// except PrePrerollComplete, which the song's feeding thread calls and which only clears the pre-roll flag.
class Music {
public:
    static constexpr uint32_t kStateOff = 0;
    static constexpr uint32_t kStatePlaying = 1;
    static constexpr uint32_t kStateFadingOut = 3;
    static constexpr uint32_t kStateStopped = 6;
    static constexpr uint32_t kStateFadingBeforeRestart = 7;
    static constexpr int32_t kCategoryCount = 3;
    static constexpr int32_t kSubfolderCount = 8;
    static constexpr int32_t kSongCapacity = 128;
    static constexpr int16_t kNoCategory = 99;
    static constexpr int16_t kNoSong = -1;
    static constexpr double kFadeTime = 1.0;
    static constexpr double kCaptionHoldTime = 8.0;

    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Takes the clock and takes the inventory of the songs under the data folder of that name.
    [[nodiscard]] bool Initialize(const char* dataFolderName);
    void StartPlayingSong(MusicSongCategory category);
    void FadeOutAndRestart(MusicSongCategory category);
    void FadeOutSong();
    void Update();
    void Draw();
    void SetVolumeLevel(double level);
    void PauseSong();
    void RestartSong();
    // The song's pre-roll completion: clears the flag it is given.
    static void PrePrerollComplete(std::atomic<uint32_t>* prerolling);

    // The display's width and height: the caption's top right corner.
    void SetCaptionBase(double x, double y);
    void SetCaptionDrawer(SongCaptionDrawer* drawer) { captionDrawer = drawer; }

    // Operations the game does not call.
    void ShutDown();
    [[nodiscard]] bool IsMovieFile(MPath* folder, const char* name);
    // The song stream has no playback rate: ignored.
    void SetPlaybackRate(double rate);
    void StartTemporaryFade(double seconds);
    void ResetTemporaryFade(double seconds);
    void StartPlayingSongVolumized() {}
    void StartPlayingSongDelayed() {}
    void CueNewSong() {}
    void CloseAllSongs() {}
    void HandleMovieError() {}

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetState() const { return state; }
    [[nodiscard]] int16_t GetCurrentCategory() const { return currentCategory; }
    [[nodiscard]] int16_t GetCurrentSong() const { return currentSong; }
    [[nodiscard]] int16_t GetSongCount(int32_t category) const { return songCounts[category]; }
    [[nodiscard]] const MusicSong& GetSong(int32_t category, int32_t index) const { return songs[category][index]; }
    [[nodiscard]] double GetLevel() const { return level; }
    [[nodiscard]] double GetCurrentVolume() const { return currentVolume; }
    [[nodiscard]] bool IsCaptionPresent() const { return captionPresent; }
    [[nodiscard]] bool HasName() const { return namePresent; }
    [[nodiscard]] bool HasArtist() const { return artistPresent; }
    [[nodiscard]] bool HasAlbum() const { return albumPresent; }
    [[nodiscard]] const MString& GetName() const { return name; }
    [[nodiscard]] const MString& GetArtist() const { return artist; }
    [[nodiscard]] const MString& GetAlbum() const { return album; }
    [[nodiscard]] double GetCaptionFade() const { return captionFade; }
    [[nodiscard]] bool IsPrerolling() const { return prerolling.load(std::memory_order_acquire) != 0; }
    [[nodiscard]] bool IsMovieStarted() const { return movieStarted != 0; }

    static Music* music;

private:
    void PreFlightSongs(const char* dataFolderName);
    void LogInventory() const;
    // Picks a song index of the current category that repeats neither recent pick, redrawing at most while
    // `redraws` stays below 100.
    [[nodiscard]] int16_t AvoidRecentPick(int16_t index, int16_t count, int32_t& redraws) const;
    [[nodiscard]] bool OpenSong(int16_t index);
    void StartNewSong();
    void FinishStartingMovie();
    void GetMovieData();
    void DisposeCurrentSong();
    void SetStreamVolume(double volume);
    [[nodiscard]] double Now() const;

    bool initialized = false;
    uint32_t state = kStateOff;
    VideoTimer* videoTimer = nullptr;
    SongCaptionDrawer* captionDrawer = nullptr;
    SongStreamer movie;
    double currentVolume = 0.0;
    double fullVolume = 0.0;
    double level = 1.0;
    int16_t movieVolume = 255;
    double fadeStart = 0.0;
    int16_t currentCategory = kNoCategory;
    int16_t currentSong = kNoSong;
    int16_t cuedCategory = 0;
    MusicSong songs[kCategoryCount][kSongCapacity];
    int16_t songCounts[kCategoryCount] = {};
    int16_t lastPick = kNoSong;
    int16_t previousPick = kNoSong;
    bool captionPresent = false;
    bool namePresent = false;
    MString name;
    bool artistPresent = false;
    MString artist;
    bool albumPresent = false;
    MString album;
    double captionBaseX = 800.0;
    double captionBaseY = 600.0;
    double lineX[3] = {};
    double lineSpeed[3] = {};
    double captionStart = 0.0;
    double captionFadeTime = 0.0;
    double captionFade = 0.0;
    std::atomic<uint32_t> prerolling{0};
    uint32_t movieStarted = 0;
    bool temporaryFadeActive = false;
    double temporaryFadeEnd = 0.0;
    double savedLevel = 0.0;
    Music* previousInstance = nullptr;
};

extern Music music;
