// The player's global settings: game type, difficulty, detail levels, volumes, cheats, and their conversions.
#pragma once

#include <cstdint>

class MPreferences;
class VideoTimer;

// One object for the run, the global `general`; General::general points at it from static initialisation on.
// The screens read and write the settings directly, so the fields are public; every writer keeps difficulty and
// graphical complexity within 0 to 4 (a conversion given a level above 4 uses level 4's factor). The settings
// and volumes live in two preference records (OtherPreferences 3001, AudioPreferences 3000) that this object
// adds to the preference store; the store is written to disk elsewhere, once, at exit. The cheat settings live
// for the run only. Main thread only.
class General {
public:
    static constexpr uint32_t kNameSize = 256;
    static constexpr uint32_t kGameTypeCount = 4;
    static constexpr uint32_t kDifficultyCount = 5;
    static constexpr uint32_t kGraphicalComplexityCount = 5;
    static constexpr uint32_t kBackgroundComplexityCount = 3;
    static constexpr uint32_t kTextureDetailCount = 9;
    static constexpr uint32_t kMaximumVolumeSetting = 10;

    // Game types.
    static constexpr uint32_t kCampaign = 0;
    static constexpr uint32_t kSurvival = 1;
    static constexpr uint32_t kTimedScore = 2;
    static constexpr uint32_t kTimedLevel = 3;
    // Difficulties.
    static constexpr uint32_t kTrivial = 0;
    static constexpr uint32_t kEasy = 1;
    static constexpr uint32_t kMedium = 2;
    static constexpr uint32_t kChallenging = 3;
    static constexpr uint32_t kDiabolical = 4;

    General();
    ~General();
    General(const General&) = delete;
    General& operator=(const General&) = delete;

    // Takes the preference store and the frame timer, notes the time and fills the localized name tables.
    [[nodiscard]] bool Initialize();

    // Record 3001: the settings, or the first-start defaults (then stored at once). Always true.
    bool SetSettingsFromPreferences();
    bool SaveNewSettingsPreferences();
    // Record 3000: the volumes, or the defaults 4, 8, 2, 4 (then stored at once). Always true.
    bool SetVolumesFromPreferences();
    bool SaveNewVolumesPreferences();

    // A step above 10 is refused and changes nothing; otherwise every level is recomputed (step x 0.1) and, for
    // music, the song player is told. Nothing is saved here.
    [[nodiscard]] bool SetSoundEffectsVolumeSetting(uint32_t setting);
    [[nodiscard]] bool SetVocalEffectsVolumeSetting(uint32_t setting);
    [[nodiscard]] bool SetDroneEffectsVolumeSetting(uint32_t setting);
    [[nodiscard]] bool SetMusicEffectsVolumeSetting(uint32_t setting);

    // Record figures for the chosen difficulty ("round" adds 0.5 and truncates toward zero).
    [[nodiscard]] double ConvertVelocityForDifficulty(double value) const;
    [[nodiscard]] double ConvertDamageForDifficulty(double value) const;
    [[nodiscard]] double ConvertAngularRateForDifficulty(double value) const;
    [[nodiscard]] double ConvertDistanceForDifficulty(double value) const;
    [[nodiscard]] int64_t ConvertQuantityForDifficulty(int64_t value) const;
    // Record figures for the chosen graphical complexity.
    [[nodiscard]] int64_t ConvertQuantityForGraphicalComplexity(int64_t value) const;
    [[nodiscard]] double ConvertRateForGraphicalComplexity(double value) const;

    // Video and texture memory in megabytes, 0 when not measured; acts only on a first start.
    void SetVideoTextureMemory(double videoMemory, double textureMemory);

    // The detail of the screen distortions, chosen once at start-up (0 finest to 3 coarsest); the distortion list
    // sizes its grids from it.
    void SetDistortionDetail(uint32_t detail) { distortionDetail = detail; }
    [[nodiscard]] uint32_t GetDistortionDetail() const { return distortionDetail; }

    // The time of the latest user event, from the frame timer.
    void EventReceived();
    void HideMouse();
    void ShowMouse();
    void ResetCheats();
    void CheckCheats();
    [[nodiscard]] bool IsRezLibAvailable() const { return true; }
    [[nodiscard]] bool IsMouseHidden() const { return mouseHidden; }
    [[nodiscard]] bool MoveMouse() const { return moveMouse; }
    void SetMouse(bool) { moveMouse = false; }
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    bool initialized = false;
    MPreferences* preferences = nullptr;
    VideoTimer* videoTimer = nullptr;
    uint32_t soundEffectsVolumeSetting = 4;
    uint32_t vocalEffectsVolumeSetting = 8;
    uint32_t droneEffectsVolumeSetting = 2;
    uint32_t musicVolumeSetting = 4;
    double soundEffectsVolume = 0.4;
    double vocalEffectsVolume = 0.8;
    double droneEffectsVolume = 0.2;
    double musicVolume = 0.4;
    // Frame-timer seconds.
    double lastUserEventTime = 0.0;
    bool mouseHidden = false;
    bool moveMouse = false;
    uint32_t gameType = kCampaign;
    uint32_t difficulty = kMedium;
    uint32_t graphicalComplexity = 0;
    uint32_t backgroundComplexity = 0;
    uint32_t textureDetail = 0;
    uint32_t distortionDetail = 3;
    bool lowMemoryMode = true;
    char gameTypeLabel[kNameSize] = {};
    char gameTypeNames[kGameTypeCount][kNameSize] = {};
    char difficultyLabel[kNameSize] = {};
    char difficultyNames[kDifficultyCount][kNameSize] = {};
    char difficultyTitles[kDifficultyCount][kNameSize] = {};
    char graphicalComplexityNames[kGraphicalComplexityCount][kNameSize] = {};
    char backgroundComplexityNames[kBackgroundComplexityCount][kNameSize] = {};
    char textureDetailNames[kTextureDetailCount][kNameSize] = {};
    // True while no saved settings were found at start: the measured memory may then choose the texture detail.
    bool adjustForVideoMemory = true;
    // 1 once a level is set up, 2 or 3 as its stages advance.
    uint32_t levelPhase = 0;
    bool anyCheatActive = false;
    uint32_t shieldCheat = 0;
    bool shieldRegenerationCheat = false;
    uint32_t fuelCheat = 0;
    bool fastRefuelCheat = false;
    uint32_t weaponDamageCheat = 0;
    uint32_t cheatValue1 = 0;
    uint32_t weaponLevelCheat = 0;
    uint32_t cheatValue2 = 0;
    bool cheatSwitch1 = false;
    bool unlockAllAircraftCheat = false;
    bool cheatSwitch2 = false;
    bool cheatSwitch3 = false;
    bool cheatSwitch4 = false;

    static General* general;

private:
    // Recomputes the fractions and hands the four settings to the sound players' levels.
    void ApplyVolumeLevels();
    void TellMusicPlayer(double level);
    [[nodiscard]] uint32_t DifficultyLevel() const;
    [[nodiscard]] uint32_t ComplexityLevel() const;
    static void EventReceivedHook();
};

extern General general;
