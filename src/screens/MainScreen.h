// The main menu: logo with its looping emblem, the companion's picture, the panels of buttons, resuming the
// latest saved game and the typed code words.
#pragma once

#include <cstdint>

struct MEventStructure;

// Which panel is open; kept between visits.
enum class MainScreenPhase : uint16_t {
    kNone = 0,
    kGame = 1,
    kGameAndSettings = 2,
    kInformation = 3,
    kGameTypeChoice = 4,
};

// The controls of dialog 10000.
enum MainScreenControl : int16_t {
    kPlayControl = 0,
    kGamePanelControl = 1,
    kInformationPanelControl = 2,
    kQuitControl = 3,
    kSettingsPanelControl = 4,
    kPilotsControl = 5,
    kLoadGameControl = 6,
    kScenarioSelectControl = 7,
    kHelpControl = 8,
    kScoresControl = 9,
    kCreditsControl = 10,
    kPreferencesControl = 11,
    kAudioControl = 12,
    kKeyboardSetsControl = 13,
    kDeviceSetsControl = 14,
    kFirstGameTypeControl = 28,
    kCloseGameTypeChoiceControl = 32,
    kResumeControl = 33,
    kMainScreenControlCount = 34,
};

void MainScreenStart();
void MainScreen();
// Lays out the panels of the stored phase: which controls are visible and active.
void MainScreenSetControls();

// The parts of the main screen that tests and the screen share.

// What a typed key did to the code word buffer.
enum class MainScreenWord { kNone, kPlovik, kVaske, kKeyCheats, kWinScreen, kNameEntry };

extern MainScreenPhase controlVisibilityPhase;
extern char inputString[256];
// The companion picture's scale: starts at 1 and only grows, kept between visits.
extern double vixScale;

// Adds one key character to the buffer (a character that would not fit in 255 is not added), searches the code
// words in their order and applies the first one found, which empties the buffer so the next word can be typed;
// when none is found and the buffer holds more than 16 characters its first 8 are dropped. "plovik" opens the
// cheat screen, "vaske" turns every cheat off.
MainScreenWord MainScreenTypeCharacter(uint32_t keyCharacter);
// What an activated control does; `event` is the event the dialog update handed back with it (the play control
// starts a campaign at once for a key or a plain click of the first button, and offers the game types otherwise).
void MainScreenActOnControl(int16_t activated, const MEventStructure& event);
// The phase a top button leads to from the phase given.
[[nodiscard]] MainScreenPhase MainScreenNextPhase(MainScreenPhase phase, int16_t control);

// Centres of the parts of the picture, in drawing units (y upward), from the display area's size (width, height),
// the dialog's size and the sprites' scaled half sizes; a missing sprite is given as 0 half sizes.
struct MainScreenLayout {
    double logoX = 0.0;
    double logoY = 0.0;
    double kestrovX = 0.0;
    double kestrovY = 0.0;
    double vixX = 0.0;
    double vixTopY = 0.0;
    double vixBotY = 0.0;
    double vixScale = 1.0;
};
struct MainScreenSizes {
    double width = 0.0;
    double height = 0.0;
    double dialogWidth = 800.0;
    double dialogHeight = 600.0;
    double logoHalfWidth = 0.0;
    double logoHalfHeight = 0.0;
    double frameHalfHeight = 0.0;
    double vixTopHalfWidth = 0.0;
    double vixTopHalfHeight = 0.0;
    double vixBotHalfHeight = 0.0;
};
// `scale` is the picture's scale so far; the result's scale is at least that.
[[nodiscard]] MainScreenLayout ComputeMainScreenLayout(const MainScreenSizes& sizes, double scale);
