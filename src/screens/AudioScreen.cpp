// The audio screen.
#include "screens/AudioScreen.h"

#include "screens/MenuScreen.h"

#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/General.h"
#include "shell/Preferences.h"

#include <cstdio>

SwitchBar audioSwitchBars[kAudioBarCount];

namespace {

constexpr size_t kTextSize = 256;
// The bars follow the same order in every table here: effects, voices, drones, music.
constexpr int16_t kFirstControls[kAudioBarCount] = {
    kFirstEffectsVolumeControl, kFirstVoicesVolumeControl, kFirstDronesVolumeControl, kFirstMusicVolumeControl};
constexpr int16_t kTracks[kAudioBarCount] = {54, 60, 66, 72};
constexpr int16_t kTitles[kAudioBarCount] = {57, 63, 69, 75};
constexpr uint32_t kDefaultLevel = 10;

SpriteImage* audioSwitchBarImages[SwitchBar::kSpriteCount] = {};
char maxString[kTextSize] = {};
char offString[kTextSize] = {};

// Returns a reference to the General field for bar 0 to 3, in the order of kFirstControls. The bar
// is not range-checked, so it must be below kAudioBarCount.
uint32_t& Level(uint32_t bar)
{
    General& settings = *General::general;
    uint32_t* const fields[kAudioBarCount] = {&settings.soundEffectsVolumeSetting, &settings.vocalEffectsVolumeSetting,
        &settings.droneEffectsVolumeSetting, &settings.musicVolumeSetting};
    return *fields[bar];
}

// Bar 3, and any bar above 2, sets the music volume. The setter's result is returned, and every
// caller here discards it.
bool SetLevel(uint32_t bar, uint32_t level)
{
    General& settings = *General::general;
    switch (bar) {
    case 0: return settings.SetSoundEffectsVolumeSetting(level);
    case 1: return settings.SetVocalEffectsVolumeSetting(level);
    case 2: return settings.SetDroneEffectsVolumeSetting(level);
    default: return settings.SetMusicEffectsVolumeSetting(level);
    }
}

// The level chosen in the bar's group of kVolumeLevels controls, which starts at its first
// control, with kDefaultLevel passed as the default.
uint32_t ChosenLevel(uint32_t bar)
{
    return SwitchBar::ChosenPosition(kFirstControls[bar], kVolumeLevels, kDefaultLevel);
}

// Without a localizer, or when the copy fails, the key itself becomes the text. snprintf keeps the
// text within kTextSize, so at most 255 characters plus the terminator.
void Localize(const char* key, char* text)
{
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, text, kTextSize))
        std::snprintf(text, kTextSize, "%s", key);
}

} // namespace

void AudioScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    SetDefaultOkayButton(kAudioOkControl);
    SetDefaultCancelButton(kAudioCancelControl);
    // The controls first show the stored levels, so each bar is then set up on controls that
    // already hold the current volume.
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar) {
        SwitchBar::ShowPosition(kFirstControls[bar], kVolumeLevels, Level(bar));
        audioSwitchBars[bar].SetUpFromControls(kTracks[bar], kTitles[bar], kVolumeLevels);
    }
    SwitchBar::FindSprites(audioSwitchBarImages);
    Localize("Max", maxString);
    Localize("Off", offString);
    // Updating here means the first frame already shows the switches in place.
    AudioUpdateSwitches();
    LOG_EXIT();
}

void AudioUpdateSwitches()
{
    // All four bars are updated with one shared timestamp.
    const double now = VideoTimer::GetCurrentTime();
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar)
        audioSwitchBars[bar].Update(ChosenLevel(bar), now);
}

void AudioScreen()
{
    BeginMenuScreenFrame();
    // The id of the control activated this frame. The loop below matches it against each group's
    // range of level controls.
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar) {
        const int16_t first = kFirstControls[bar];
        // Heard at once: the level clicked becomes the volume.
        if (activated >= first && activated < first + static_cast<int16_t>(kVolumeLevels))
            (void)SetLevel(bar, ChosenLevel(bar));
    }
    AudioUpdateSwitches();
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar) {
        // For example, level 7 gives 0.7 and the title "70%". Level 0 shows the localized "Off",
        // and any level of 10 or more shows "Max".
        const double fraction = Level(bar) / 10.0;
        char title[kTextSize];
        if (Level(bar) == 0)
            std::snprintf(title, kTextSize, "%s", offString);
        else if (Level(bar) >= 10)
            std::snprintf(title, kTextSize, "%s", maxString);
        else
            std::snprintf(title, kTextSize, "%0.0f%%", fraction * 100.0);
        audioSwitchBars[bar].DrawTitle(title);
    }
    for (const SwitchBar& bar : audioSwitchBars)
        bar.Draw(audioSwitchBarImages);
    // OK stores the levels through AudioScreenEnd. Cancel reloads the volumes kept in the
    // preferences, which undoes the levels applied at once while the screen was open.
    if (HandleMenuScreenLeaving()) {
        if (activated == kAudioOkControl) {
            AudioScreenEnd();
            LeaveMenuScreen(kMainMode);
        } else if (activated == kAudioCancelControl) {
            (void)General::general->SetVolumesFromPreferences();
            LeaveMenuScreen(kMainMode);
        }
    }
    EndMenuScreenFrame();
}

// The chosen levels are applied again before saving, so the stored volumes match the switches even
// if no level was clicked.
void AudioScreenEnd()
{
    LOG_FUNCTION();
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar)
        (void)SetLevel(bar, ChosenLevel(bar));
    (void)General::general->SaveNewVolumesPreferences();
    // On disk at once, not only at the program's end: a crash keeps the accepted volumes.
    (void)SavePreferences();
    LOG_EXIT();
}
