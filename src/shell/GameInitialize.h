// The two start-up phases around the display selection, and the steps that load the fixed content files.
#pragma once

#include <cstdint>

// Before the display is chosen: event handlers, menus, globals (each fatal, with its own error window), then the
// player's files and settings. False after a fatal error window.
bool PrimaryInitialization();
// After the game display mode is entered: sound library, splash, songs, fixed graphics, text renderer, dialogs and
// overlays, volumes, control sets and the scenario list. False at the first failing fixed-content step (no error
// window of its own: the caller shows one after its shut-down saves).
bool SecondaryInitialization();

// The fixed-content steps, each run once, in this order by SecondaryInitialization. The ones that always succeed
// log and pass over a missing file. The floater list and warp nexus steps join them with their objects.
bool InitializeAudioEffects();
bool InitializeSplashScreen();
bool InitializeMusic();
bool InitializeGraphics();
bool InitializeDialogs();
bool InitializeFaderList();
bool InitializeFlyingTextList();
bool InitializeBackgroundDisplay();
bool InitializeItemIndicator();
bool InitializeHudItems();
bool InitializeBillboard();

// The detail of the screen distortions (0 finest to 3 coarsest): the texture detail when it is 0, 1 or 2, else 3;
// always 3 with 32.01 MB of video memory or less.
[[nodiscard]] uint32_t ChooseDistortionDetail(uint32_t textureDetail, double videoMemory);

// Kept for the old start-up's shape; they do nothing and nothing calls them.
bool InitializeAudioWelcome();
bool InitializeAudioResources();

// The sprite files InitializeGraphics loads, in its order, with the ID range each gives, and whether its sheets keep
// their pixels once uploaded: the titles, portraits and interface pieces are only ever drawn, while the graphics
// hold the height map the menus' terrain is built from.
struct FixedSpriteFile {
    const char* name;
    uint32_t firstID;
    uint32_t lastID;
    bool keepsPixels = true;
};
inline constexpr FixedSpriteFile kFixedSpriteFiles[] = {
    {"Miscellaneous.kstv", 51000, 51002},
    {"Titles.kstv", 52000, 52050, false},
    {"Graphics.kstv", 53000, 53054},
    {"Pilots.kstv", 54000, 54042, false},
    {"Interface.kstv", 55000, 55022, false},
    {"Vix.kstv", 56000, 56011, false},
};
