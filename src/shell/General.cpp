// The global settings: preference records 3000 and 3001, volume steps, difficulty and detail conversions.
#include "shell/General.h"

#include "shell/AudioPreferences.h"
#include "shell/OtherPreferences.h"

#include "audio/AudioVolumeLevels.h"
#include "audio/Music.h"
#include "foundation/Logger.h"
#include "foundation/MPreferences.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "platform/MWindow.h"
#include "platform/PointerVisibility.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

// Holds the player's global settings in one object and ties them to the preference store, the
// sound players and the frame timer. Initialize must run first: it captures the preference store
// and the timer, then fills the localized name tables. The two loaders then read records 3001 and
// 3000; when a record is missing or too short they apply defaults and save them at once. Volume
// setters keep steps within 0..10 and push derived fractions to the shared volume levels and the
// music player, while the difficulty and complexity conversions multiply figures by per-level
// factor tables.
General* General::general = nullptr;
// General::general is constant-initialized to null before any dynamic initialization runs, so this
// object's constructor later sets it without being overwritten.
General general;

namespace {

// These English strings are both the localization keys and the fallback text, in the order of the
// kCampaign..kTimedLevel constants.
const char* const generalSourceGameTypeNames[General::kGameTypeCount] = {
    "campaign", "survival", "timed score", "timed level"};
// Fills difficultyNames, while the title-case table below fills difficultyTitles; both are indexed
// kTrivial..kDiabolical.
const char* const generalSourceLowercaseDifficultyNames[General::kDifficultyCount] = {
    "trivial", "easy", "medium", "challenging", "diabolical"};
const char* const generalSourceDifficultyNames[General::kDifficultyCount] = {
    "Trivial", "Easy", "Medium", "Challenging", "Diabolical"};
const char* const generalSourceGraphicalComplexityNames[General::kGraphicalComplexityCount] = {
    "Maximum", "Heavy", "Moderate", "Light", "Spartan"};
const char* const generalSourceBackgroundComplexityNames[General::kBackgroundComplexityCount] = {
    "Maximum", "Need Speed", "Desperate"};
const char* const generalSourceTextureDetailNames[General::kTextureDetailCount] = {
    "Maximum", "Heavy", "Serious", "Reasonable", "Medium", "Light", "Airy", "Limited", "Spartan"};

// Factors by level 0 to 4.
constexpr double kMotionFactors[General::kDifficultyCount] = {0.8, 0.9, 1.0, 1.1, 1.2};
// Damage spans a wider range than motion: at kTrivial a hit counts half, at kDiabolical one and a
// half times.
constexpr double kDamageFactors[General::kDifficultyCount] = {0.5, 0.75, 1.0, 1.25, 1.5};
// Indexed by graphical complexity: level 0 keeps a figure whole, level 4 keeps a fifth of it.
constexpr double kComplexityFactors[General::kGraphicalComplexityCount] = {1.0, 0.8, 0.6, 0.4, 0.2};

// destination must hold kNameSize bytes; when there is no localizer or the lookup fails, the key
// itself is copied, cut to 255 characters plus the terminator.
void Localize(const char* key, char* destination)
{
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, General::kNameSize))
        snprintf(destination, General::kNameSize, "%s", key);
}

// Add 0.5 and truncate toward zero; a result beyond the 64-bit range stops at its end.
int64_t RoundFigure(double value)
{
    // Worked cases: 2.4 gives 2.9 and then 2; 2.5 gives 3; -2.4 gives -1.9 and then -1, so
    // negative halves move up, not away from zero.
    const double rounded = value + 0.5;
    // Casting a double outside int64_t's range is undefined behaviour, so values at or beyond
    // either bound saturate instead.
    if (rounded >= 9.2233720368547748e18)
        return INT64_MAX;
    if (rounded <= -9.2233720368547748e18)
        return INT64_MIN;
    return static_cast<int64_t>(rounded);
}

} // namespace

// The static hook has no object argument, so it reaches the object through General::general, which
// always names the most recently constructed instance.
General::General()
{
    general = this;
    // The game window reports every user event through this hook; it reaches whichever object is current.
    MWindow::SetEventReceivedHook(&General::EventReceivedHook);
}

// Only clears the pointer if it still names this object, so destroying some other instance leaves
// the current one reachable.
General::~General()
{
    if (general == this)
        general = nullptr;
}

// Events arriving before construction or after destruction are dropped.
void General::EventReceivedHook()
{
    if (general != nullptr)
        general->EventReceived();
}

// On either null singleton it returns false with initialized still false and the name tables left
// empty.
bool General::Initialize()
{
    LOG_FUNCTION();
    preferences = MPreferences::preferences;
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Seeds the last-event time so that idle time is counted from initialization rather than from
    // zero.
    lastUserEventTime = videoTimer->gameTime;
    initialized = true;
    Localize("Game type", gameTypeLabel);
    Localize("Difficulty", difficultyLabel);
    // Each table entry gets its localized text, or the English key when no localization exists.
    for (uint32_t index = 0; index < kGameTypeCount; ++index)
        Localize(generalSourceGameTypeNames[index], gameTypeNames[index]);
    for (uint32_t index = 0; index < kDifficultyCount; ++index) {
        Localize(generalSourceLowercaseDifficultyNames[index], difficultyNames[index]);
        Localize(generalSourceDifficultyNames[index], difficultyTitles[index]);
    }
    for (uint32_t index = 0; index < kGraphicalComplexityCount; ++index)
        Localize(generalSourceGraphicalComplexityNames[index], graphicalComplexityNames[index]);
    for (uint32_t index = 0; index < kBackgroundComplexityCount; ++index)
        Localize(generalSourceBackgroundComplexityNames[index], backgroundComplexityNames[index]);
    for (uint32_t index = 0; index < kTextureDetailCount; ++index)
        Localize(generalSourceTextureDetailNames[index], textureDetailNames[index]);
    LOG_RETURN(true);
}

// Without a preference store the record counts as missing: defaults are applied and the save
// attempt fails quietly, but the result is still true.
bool General::SetSettingsFromPreferences()
{
    LOG_FUNCTION();
    uint32_t size = 0;
    const uint8_t* stored = preferences != nullptr ? preferences->GetPreferenceResource(OtherPreferences::kResourceID,
                                                         &size)
                                                   : nullptr;
    // A record shorter than the field bytes lacks some settings, so it is treated as absent and
    // replaced by defaults.
    if (stored != nullptr && size < OtherPreferences::kFieldBytes) {
        LOG_VALUE("The other preferences are too short (%d bytes) and are replaced by the defaults.", size);
        stored = nullptr;
    }
    if (stored == nullptr) {
        // adjustForVideoMemory stays true only on this first-start path, which lets
        // SetVideoTextureMemory choose the texture detail later.
        adjustForVideoMemory = true;
        difficulty = kMedium;
        graphicalComplexity = 0;
        backgroundComplexity = 0;
        textureDetail = 0;
        lowMemoryMode = false;
        (void)SaveNewSettingsPreferences();
        LOG_RETURN(true);
    }
    // The bytes past the fields are padding: a record cut short there still carries every setting.
    OtherPreferences record {};
    // At most sizeof(record) bytes are copied; a stored record of between kFieldBytes and
    // sizeof(record) bytes leaves the zeroed tail in place.
    memcpy(&record, stored, size < sizeof(record) ? size : sizeof(record));
    const auto bytes = std::span(reinterpret_cast<uint8_t*>(&record), sizeof(record));
    (void)recordLayout<OtherPreferences>.Validate(bytes);
    // Loaded settings count as the player's choice, so measured memory no longer overrides the
    // texture detail.
    adjustForVideoMemory = false;
    difficulty = record.difficulty;
    graphicalComplexity = record.graphicalComplexity;
    backgroundComplexity = record.backgroundComplexity;
    textureDetail = record.textureDetail;
    // Any stored value other than exactly 1 reads as false.
    lowMemoryMode = record.lowMemoryMode == 1;
    LOG_RETURN(true);
}

// The fresh, zero-initialized record means that bytes outside the five fields are stored as zeros.
// The result is false when there is no store or adding fails.
bool General::SaveNewSettingsPreferences()
{
    LOG_FUNCTION();
    OtherPreferences record {};
    record.difficulty = difficulty;
    record.graphicalComplexity = graphicalComplexity;
    record.backgroundComplexity = backgroundComplexity;
    record.textureDetail = textureDetail;
    record.lowMemoryMode = lowMemoryMode ? 1 : 0;
    if (preferences == nullptr
        || !preferences->AddPreferenceResource(OtherPreferences::kResourceID, "Other preferences", sizeof(record),
            reinterpret_cast<const uint8_t*>(&record))) {
        LOG_VALUE("Could not save other preferences with resource ID %d.", OtherPreferences::kResourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Unlike the settings loader, the defaults here come from the record layout, and the levels and
// the music player are updated on both paths.
bool General::SetVolumesFromPreferences()
{
    LOG_FUNCTION();
    uint32_t size = 0;
    const uint8_t* stored = preferences != nullptr ? preferences->GetPreferenceResource(AudioPreferences::kResourceID,
                                                         &size)
                                                   : nullptr;
    if (stored != nullptr && size < AudioPreferences::kFieldBytes) {
        LOG_VALUE("The audio preferences are too short (%d bytes) and are replaced by the defaults.", size);
        stored = nullptr;
    }
    AudioPreferences record {};
    const auto bytes = std::span(reinterpret_cast<uint8_t*>(&record), sizeof(record));
    if (stored != nullptr) {
        memcpy(&record, stored, size < sizeof(record) ? size : sizeof(record));
        (void)recordLayout<AudioPreferences>.Validate(bytes);
    } else {
        (void)recordLayout<AudioPreferences>.SetDefaults(bytes);
    }
    soundEffectsVolumeSetting = record.soundEffectsVolumeSetting;
    vocalEffectsVolumeSetting = record.vocalEffectsVolumeSetting;
    droneEffectsVolumeSetting = record.droneEffectsVolumeSetting;
    musicVolumeSetting = record.musicVolumeSetting;
    ApplyVolumeLevels();
    // The music player takes a fraction: step 4 becomes 0.4, matching musicVolume.
    TellMusicPlayer(musicVolumeSetting / 10.0);
    // The save happens after the fields have been set from the default record, so those defaults
    // are what gets stored.
    if (stored == nullptr)
        (void)SaveNewVolumesPreferences();
    LOG_RETURN(true);
}

bool General::SaveNewVolumesPreferences()
{
    LOG_FUNCTION();
    AudioPreferences record {};
    record.soundEffectsVolumeSetting = soundEffectsVolumeSetting;
    record.vocalEffectsVolumeSetting = vocalEffectsVolumeSetting;
    record.droneEffectsVolumeSetting = droneEffectsVolumeSetting;
    record.musicVolumeSetting = musicVolumeSetting;
    if (preferences == nullptr
        || !preferences->AddPreferenceResource(AudioPreferences::kResourceID, "Audio preferences", sizeof(record),
            reinterpret_cast<const uint8_t*>(&record))) {
        LOG_VALUE("Could not save audio preferences with resource ID %d.", AudioPreferences::kResourceID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Each fraction is its step times 0.1: step 8 gives 0.8 and step 0 gives silence.
void General::ApplyVolumeLevels()
{
    soundEffectsVolume = soundEffectsVolumeSetting * 0.1;
    vocalEffectsVolume = vocalEffectsVolumeSetting * 0.1;
    droneEffectsVolume = droneEffectsVolumeSetting * 0.1;
    musicVolume = musicVolumeSetting * 0.1;
    // The sound players read their levels from there; the settings here are always within 0..10.
    if (AudioVolumeLevels::audioVolumeLevels != nullptr)
        (void)AudioVolumeLevels::audioVolumeLevels->SetLevels(soundEffectsVolumeSetting, vocalEffectsVolumeSetting,
            droneEffectsVolumeSetting, musicVolumeSetting);
}

// With no music player the level is simply dropped; musicVolume still holds it.
void General::TellMusicPlayer(double level)
{
    if (Music::music != nullptr)
        Music::music->SetVolumeLevel(level);
}

// Step 11 is refused with false and the old value is kept; any accepted step is applied to the
// levels immediately but not saved.
bool General::SetSoundEffectsVolumeSetting(uint32_t setting)
{
    if (setting > kMaximumVolumeSetting)
        return false;
    soundEffectsVolumeSetting = setting;
    ApplyVolumeLevels();
    return true;
}

bool General::SetVocalEffectsVolumeSetting(uint32_t setting)
{
    if (setting > kMaximumVolumeSetting)
        return false;
    vocalEffectsVolumeSetting = setting;
    ApplyVolumeLevels();
    return true;
}

bool General::SetDroneEffectsVolumeSetting(uint32_t setting)
{
    if (setting > kMaximumVolumeSetting)
        return false;
    droneEffectsVolumeSetting = setting;
    ApplyVolumeLevels();
    return true;
}

bool General::SetMusicEffectsVolumeSetting(uint32_t setting)
{
    if (setting > kMaximumVolumeSetting)
        return false;
    musicVolumeSetting = setting;
    ApplyVolumeLevels();
    // Only the music setter tells the song player, because the effect players take their levels
    // through ApplyVolumeLevels.
    TellMusicPlayer(setting / 10.0);
    return true;
}

// Clamps an out-of-range difficulty to the last level so that table lookups stay in bounds:
// difficulty 7 is treated as level 4.
uint32_t General::DifficultyLevel() const
{
    return difficulty < kDifficultyCount ? difficulty : kDifficultyCount - 1;
}

uint32_t General::ComplexityLevel() const
{
    return graphicalComplexity < kGraphicalComplexityCount ? graphicalComplexity : kGraphicalComplexityCount - 1;
}

// Velocity, angular rate and distance share the motion factors: at kEasy a value of 100 becomes
// 90.
double General::ConvertVelocityForDifficulty(double value) const
{
    return value * kMotionFactors[DifficultyLevel()];
}

double General::ConvertDamageForDifficulty(double value) const
{
    return value * kDamageFactors[DifficultyLevel()];
}

double General::ConvertAngularRateForDifficulty(double value) const
{
    return value * kMotionFactors[DifficultyLevel()];
}

double General::ConvertDistanceForDifficulty(double value) const
{
    return value * kMotionFactors[DifficultyLevel()];
}

// Medium returns the value untouched, avoiding the double round trip. kChallenging turns 10 into
// 11.0 and then, after adding 0.5, into 11, and kTrivial turns 7 into 5.6 and then 6.
int64_t General::ConvertQuantityForDifficulty(int64_t value) const
{
    const uint32_t level = DifficultyLevel();
    if (level == kMedium)
        return value;
    return RoundFigure(static_cast<double>(value) * kMotionFactors[level]);
}

// Level 0 returns the value unchanged; at level 4, 13 becomes 2.6 and then 3 after rounding.
int64_t General::ConvertQuantityForGraphicalComplexity(int64_t value) const
{
    const uint32_t level = ComplexityLevel();
    if (level == 0)
        return value;
    return RoundFigure(static_cast<double>(value) * kComplexityFactors[level]);
}

// Rates stay fractional and are not rounded.
double General::ConvertRateForGraphicalComplexity(double value) const
{
    return value * kComplexityFactors[ComplexityLevel()];
}

// The values are in megabytes. Zero, meaning unmeasured, or 32 or less on either value selects
// texture detail 3 with low-memory mode. Up to 64 on either value selects detail 1; for example,
// video 48 and texture 128 give detail 1. Larger values keep the current detail.
void General::SetVideoTextureMemory(double videoMemory, double textureMemory)
{
    LOG_FUNCTION();
    // Once saved settings have been loaded, the player's choices are left alone.
    if (!adjustForVideoMemory)
        LOG_RETURN();
    if (videoMemory == 0.0 || textureMemory == 0.0 || videoMemory <= 32.0 || textureMemory <= 32.0) {
        textureDetail = 3;
        lowMemoryMode = true;
    } else if (videoMemory <= 64.0 || textureMemory <= 64.0) {
        textureDetail = 1;
        lowMemoryMode = false;
    } else {
        lowMemoryMode = false;
    }
    LOG_EXIT();
}

// Without a timer the previous time stays in place.
void General::EventReceived()
{
    if (videoTimer != nullptr)
        lastUserEventTime = videoTimer->gameTime;
}

// The flag makes repeated calls harmless, so the pointer visibility is changed only on a real
// transition; a failed change still sets the flag.
void General::HideMouse()
{
    if (!mouseHidden) {
        (void)SetPointerVisible(false);
        mouseHidden = true;
    }
}

void General::ShowMouse()
{
    if (mouseHidden) {
        (void)SetPointerVisible(true);
        mouseHidden = false;
    }
}

// Also clears the summary flag, so it agrees with the zeroed cheats without calling CheckCheats.
void General::ResetCheats()
{
    anyCheatActive = false;
    shieldCheat = 0;
    shieldRegenerationCheat = false;
    fuelCheat = 0;
    fastRefuelCheat = false;
    weaponDamageCheat = 0;
    cheatValue1 = 0;
    weaponLevelCheat = 0;
    cheatValue2 = 0;
    cheatSwitch1 = false;
    unlockAllAircraftCheat = false;
    cheatSwitch2 = false;
    cheatSwitch3 = false;
    cheatSwitch4 = false;
}

// Must be called after any cheat field changes, because anyCheatActive is recomputed only here.
void General::CheckCheats()
{
    anyCheatActive = shieldCheat != 0 || shieldRegenerationCheat || fuelCheat != 0 || fastRefuelCheat
        || weaponDamageCheat != 0 || cheatValue1 != 0 || weaponLevelCheat != 0 || cheatValue2 != 0 || cheatSwitch1
        || unlockAllAircraftCheat || cheatSwitch2 || cheatSwitch3 || cheatSwitch4;
}
