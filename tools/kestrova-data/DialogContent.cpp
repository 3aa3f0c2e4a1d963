// The dialog definitions of every screen: layouts, labels and looks of the controls in "Dialogs.kstv".
#include "DialogContent.h"

#include "interface/DialogControl.h"

#include <array>
#include <map>
#include <string>

namespace {

// The looks, as property tags. Fill colours are premultiplied by their opacity (transparency "TT" 99 draws
// opaque); text colours fade by their transparency. Images come from "Interface.kstv": 55000-55002 the wide
// button (240 x 48 face), 55003-55005 the check box, 55011-55013 the radio button, 55014-55016 the square
// button, 55017 and 55018 the arrows, 55022 the badge.
std::string Images(int32_t normal, int32_t over, int32_t click, int32_t scale)
{
    const std::string percent = std::to_string(scale);
    return "<in=" + std::to_string(normal) + "><io=" + std::to_string(over) + "><ic=" + std::to_string(click)
        + "><sn=" + percent + "><so=" + percent + "><sc=" + percent + ">";
}
const std::string kGold = "<tc=99950000>";
// Wide buttons keep the face's 5 : 1 shape: 200 x 40 in menus, 160 x 32 in the bottom row.
const std::string kMenuButton = "<tf=L>" + Images(55000, 55001, 55002, 83);
const std::string kButton = "<tf=L>" + Images(55000, 55001, 55002, 67);
const std::string kStrongButton = kButton + kGold;
const std::string kSquareButton = "<tf=L>" + Images(55014, 55015, 55016, 88);
const std::string kLeftArrow = Images(55017, 55017, 55017, 100);
const std::string kRightArrow = Images(55018, 55018, 55018, 100);
// Rows of a table the player picks from: flat faces with a thin edge.
const std::string kRow = "<tf=M><bg=02040c30><bd=15405099><bw=1>";
const std::string kLeftRow = "<tf=M><tj=L><bg=02040c30><bd=15405099><bw=1>";
const std::string kRadio = "<tf=M><tj=L>" + Images(55011, 55012, 55013, 75);
const std::string kLargeRadio = "<tf=L><tj=L>" + Images(55011, 55012, 55013, 100);
const std::string kCheck = "<tf=M><tj=L>" + Images(55003, 55004, 55005, 75);
const std::string kTitle = "<tf=B><tj=C><tc=99850000>";
const std::string kHeading = "<tf=L><tj=C><tc=99850000>";
const std::string kLabel = "<tf=M><tc=60859900>";
const std::string kCentredLabel = "<tf=M><tj=C><tc=60859900>";
const std::string kValue = "<tf=M><tc=99999900>";
const std::string kWarning = "<tf=M><tc=99303000>";
const std::string kEdit = "<tf=L>";
const std::string kList = "<tf=M><bd=25659099><bw=1>";
const std::string kAccent = "<bg=20709099>";
const std::string kIndicator = "<bg=99650099>";
const std::string kPanel = "<bg=01030826><bd=15405099><bw=1>";
// A rectangle a screen reads and draws into itself: an empty static text, neither drawn nor hovered.
const std::string kArea;

// The bottom row where every screen keeps its leave buttons: four places of 160 x 32.
constexpr int32_t kBottomTop = 548;
constexpr int32_t kBottomBottom = 580;
constexpr int32_t kBottomLeft[4] = {40, 220, 420, 600};

// The controls of one dialog by index; gaps become inert fillers.
class Dialog {
public:
    void Add(int32_t index, uint32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
        const std::string& text, const std::string& properties)
    {
        controls[index] = {kind, left, top, right, bottom, text, properties};
    }
    void Button(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom, const std::string& text,
        const std::string& look = kButton)
    {
        Add(index, kButtonControl, left, top, right, bottom, text, look);
    }
    void Static(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom, const std::string& text,
        const std::string& look)
    {
        Add(index, kStaticTextControl, left, top, right, bottom, text, look);
    }
    void Area(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        Add(index, kStaticTextControl, left, top, right, bottom, "", kArea);
    }
    void Title(int32_t index, const std::string& text) { Static(index, 40, 20, 760, 60, text, kTitle); }
    // The usual leave buttons at the bottom right: OK at the far right, Cancel before it.
    void Okay(int32_t index, const std::string& text) { Bottom(index, 3, text, kStrongButton); }
    void Cancel(int32_t index, const std::string& text) { Bottom(index, 2, text); }
    void Bottom(int32_t index, int32_t place, const std::string& text, const std::string& look = kButton)
    {
        Button(index, kBottomLeft[place], kBottomTop, kBottomLeft[place] + 160, kBottomBottom, text, look);
    }

    [[nodiscard]] DialogResourceBuilder Build() const
    {
        DialogResourceBuilder builder;
        const int32_t count = controls.empty() ? 0 : controls.rbegin()->first + 1;
        for (int32_t index = 0; index < count; ++index) {
            const auto found = controls.find(index);
            if (found == controls.end()) {
                builder.AddFiller();
                continue;
            }
            const Control& c = found->second;
            builder.AddControl(c.kind, c.left, c.top, c.right, c.bottom, c.text.c_str(), c.properties.c_str());
        }
        return builder;
    }

private:
    struct Control {
        uint32_t kind;
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
        std::string text;
        std::string properties;
    };
    std::map<int32_t, Control> controls;
};

DialogResourceBuilder Help()
{
    Dialog d;
    d.Okay(0, "Back");
    d.Title(1, "How to play");
    // Twelve tips with an empty line between two: about 28 lines of the medium font 16 apart.
    d.Static(2, 20, 64, 780, 540, "", kPanel);
    d.Area(4, 34, 76, 766, 536);
    return d.Build();
}

DialogResourceBuilder MainMenu()
{
    Dialog d;
    // The logo (128 units high) and the emblem turning 16 units below it (128 units, centred under the logo's
    // middle) take the top left down to 272, the character picture the right: the menu runs in columns below the
    // emblem. Panel headings and accent bars sit above their buttons and never overlap one, since the screen makes
    // them active.
    constexpr int32_t columnA = 40;
    constexpr int32_t columnB = 270;
    constexpr int32_t columnC = 500;
    constexpr int32_t width = 200;
    constexpr int32_t headingTop = 280;
    const auto row = [](int32_t n) { return headingTop + 44 + 50 * n; };
    const auto button = [&](int32_t index, int32_t column, int32_t n, const char* text,
                            const std::string& look = kMenuButton) {
        d.Button(index, column, row(n), column + width, row(n) + 40, text, look);
    };
    button(0, columnA, 0, "Play", kMenuButton + kGold + "<ib=55022>");
    button(1, columnA, 1, "Game");
    button(2, columnA, 2, "Information");
    button(3, columnA, 3, "Quit");
    d.Button(33, columnA, row(4) + 10, columnA + width, row(4) + 50, "Resume", kMenuButton);

    button(5, columnB, 0, "Pilots");
    button(6, columnB, 1, "Load game");
    button(7, columnB, 2, "Scenarios");
    button(4, columnB, 3, "Settings");
    button(8, columnB, 0, "Help");
    button(9, columnB, 1, "Top aces");
    button(10, columnB, 2, "Credits");
    button(11, columnC, 0, "Preferences");
    button(12, columnC, 1, "Audio");
    button(13, columnC, 2, "Keyboard sets");
    button(14, columnC, 3, "Device sets");
    button(28, columnB, 0, "Campaign", kMenuButton + kGold);
    button(29, columnB, 1, "Survival");
    button(30, columnB, 2, "Timed score");
    button(31, columnB, 3, "Timed level");
    button(32, columnB, 4, "Back");

    // Headings and accents: 15 and 21-23 with the game panel (21-23 also with the game-type choice, 20 its
    // heading), 16-19 with the information panel, 24-27 with the settings panel.
    const auto heading = [&](int32_t index, int32_t column, const char* text) {
        d.Static(index, column, headingTop, column + width, headingTop + 28, text, kHeading);
    };
    const auto accents = [&](int32_t first, int32_t column) {
        for (int32_t part = 0; part < 3; ++part)
            d.Static(first + part, column + part * 68, headingTop + 32, column + part * 68 + 64, headingTop + 36, "",
                kAccent);
    };
    heading(15, columnB, "Game");
    accents(21, columnB);
    heading(16, columnB, "Information");
    accents(17, columnB);
    heading(20, columnB, "Game type");
    heading(24, columnC, "Settings");
    accents(25, columnC);
    return d.Build();
}

DialogResourceBuilder Loading()
{
    Dialog d;
    d.Bottom(0, 2, "Cancel");
    d.Static(1, 40, 20, 760, 60, "Loading", kTitle);
    d.Static(2, 40, 500, 760, 530, "", kLabel);
    d.Static(3, 40, 470, 760, 500, "", kLabel);
    d.Area(7, 100, 120, 700, 260);
    d.Area(8, 100, 290, 700, 350);
    d.Area(9, 340, 380, 460, 500);
    return d.Build();
}

DialogResourceBuilder Briefing()
{
    Dialog d;
    // The portrait stands at the bottom right, where the usual OK place would be: the buttons keep to its left.
    d.Bottom(0, 2, "Continue", kStrongButton);
    d.Bottom(1, 0, "Back");
    d.Bottom(2, 1, "Save game");
    // Texts on the left; the map and the portrait take the right of the screen.
    d.Area(3, 40, 20, 560, 56);
    d.Area(4, 40, 64, 560, 92);
    d.Area(5, 40, 116, 440, 140);
    d.Area(6, 40, 148, 460, 330);
    d.Area(7, 40, 352, 440, 376);
    d.Area(8, 40, 384, 760, 500);
    return d.Build();
}

DialogResourceBuilder Play()
{
    Dialog d;
    // Activating this control abandons the running game at once, with no question asked. It is drawn under the
    // play field yet would stay clickable, so it is given no area at all: a game is ended from the pause screen.
    d.Button(0, 0, 0, 0, 0, "Abandon game");
    return d.Build();
}

DialogResourceBuilder Hangar()
{
    Dialog d;
    d.Okay(0, "Launch");
    d.Title(1, "Hangar");
    d.Static(2, 40, 500, 400, 526, "", kLabel);
    // The plane strip: across the dialog space, widened by the screen across the whole display area.
    d.Add(3, kUserAreaControl, 0, 72, 800, 238, "", "");
    for (int32_t index = 4; index <= 8; ++index)
        d.Static(index, 40, 500, 400, 526, "", kLabel);
    d.Area(9, 160, 256, 640, 520);
    return d.Build();
}

// A column of level controls, the first (each column's highest level) at the top: the switch bar's position counts
// up the column, from 0 beside the last control at the bottom.
struct SwitchColumn {
    int32_t firstControl;
    int32_t levels;
    int32_t left;
    int32_t track;
    int32_t title;
    int32_t heading;
    const char* headingText;
    std::vector<std::string> labels; // from the first control on
};

constexpr int32_t kSwitchTop = 132;
constexpr int32_t kSwitchSpan = 280;

void AddSwitchColumn(Dialog& d, const SwitchColumn& column, int32_t columnWidth)
{
    const int32_t radioWidth = columnWidth - 64;
    for (int32_t level = 0; level < column.levels; ++level) {
        // Control first + level sits `level` steps below the top.
        const int32_t step = level;
        const int32_t centre = kSwitchTop + step * kSwitchSpan / (column.levels - 1);
        d.Add(column.firstControl + level, kRadioButtonControl, column.left, centre - 12, column.left + radioWidth,
            centre + 12, column.labels[static_cast<size_t>(level)], kRadio);
    }
    const int32_t trackCentre = column.left + radioWidth + 34;
    d.Area(column.track, trackCentre - 28, kSwitchTop, trackCentre + 28, kSwitchTop + kSwitchSpan);
    d.Area(column.title, column.left, kSwitchTop + kSwitchSpan + 24, column.left + columnWidth, kSwitchTop + kSwitchSpan + 50);
    d.Static(column.heading, column.left, 84, column.left + columnWidth, 110, column.headingText, kHeading);
}

DialogResourceBuilder Preferences()
{
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, "Preferences");
    constexpr int32_t width = 176;
    AddSwitchColumn(d, {5, 5, 40, 33, 36, 32, "Difficulty", {"Diabolical", "Challenging", "Medium", "Easy", "Trivial"}},
        width);
    AddSwitchColumn(d, {11, 5, 226, 39, 42, 38, "Graphics", {"Maximum", "Heavy", "Moderate", "Light", "Spartan"}},
        width);
    AddSwitchColumn(d, {17, 3, 412, 45, 48, 44, "Background", {"Maximum", "Need Speed", "Desperate"}}, width);
    AddSwitchColumn(d, {21, 9, 598, 51, 54, 50, "Textures",
                           {"Maximum", "Heavy", "Serious", "Reasonable", "Medium", "Light", "Airy", "Limited", "Spartan"}},
        width);
    d.Area(31, 40, 476, 760, 500);
    d.Add(56, kCheckBoxControl, 40, 506, 300, 532, "Low memory mode", kCheck);
    return d.Build();
}

DialogResourceBuilder Audio()
{
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, "Audio");
    std::vector<std::string> levels;
    for (int32_t level = 10; level >= 0; --level)
        levels.push_back(level == 10 ? "Max" : (level == 0 ? "Off" : std::to_string(level * 10) + "%"));
    constexpr int32_t width = 176;
    AddSwitchColumn(d, {5, 11, 40, 54, 57, 53, "Effects", levels}, width);
    AddSwitchColumn(d, {17, 11, 226, 60, 63, 59, "Voices", levels}, width);
    AddSwitchColumn(d, {29, 11, 412, 66, 69, 65, "Drones", levels}, width);
    AddSwitchColumn(d, {41, 11, 598, 72, 75, 71, "Music", levels}, width);
    return d.Build();
}

// Eight pilot buttons down the left, their centres `spacing` apart from `firstCentre`.
void AddPilotButtons(Dialog& d, int32_t firstCentre, int32_t spacing, int32_t right)
{
    for (int32_t slot = 0; slot < 8; ++slot) {
        const int32_t centre = firstCentre + slot * spacing;
        d.Add(5 + slot, kRadioButtonControl, 40, centre - 17, right, centre + 17, "Pilot " + std::to_string(slot + 1),
            kLargeRadio);
    }
}

DialogResourceBuilder Pilots()
{
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, "Pilots");
    // The photograph column: 128 wide (the photograph's size), the chosen pilot's photograph beside its button,
    // one button step (height - width) / 7 further down per slot.
    constexpr int32_t columnTop = 80;
    constexpr int32_t step = 44;
    AddPilotButtons(d, columnTop + 64, step, 280);
    d.Area(22, 300, columnTop, 428, columnTop + 128 + 7 * step);
    d.Area(23, 510, 96, 730, 276);
    d.Button(24, 540, 316, 700, 348, "Take picture", kButton);
    d.Static(3, 470, 372, 760, 396, "New pilot", kLabel);
    d.Add(16, kEditTextControl, 470, 400, 760, 436, "", kEdit);
    d.Button(17, 470, 452, 610, 480, "Create", "<tf=L>" + Images(55000, 55001, 55002, 58));
    d.Button(20, 620, 452, 760, 480, "Retire", "<tf=L>" + Images(55000, 55001, 55002, 58));
    return d.Build();
}

DialogResourceBuilder ControlSets(const char* title)
{
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, title);
    d.Static(3, 40, 64, 250, 88, "Pilot", kLabel);
    d.Static(4, 320, 64, 600, 88, "Control sets", kLabel);
    constexpr int32_t firstCentre = 110;
    constexpr int32_t spacing = 40;
    AddPilotButtons(d, firstCentre, spacing, 250);
    for (int32_t slot = 0; slot < 8; ++slot) {
        const int32_t centre = firstCentre + slot * spacing;
        d.Static(13 + slot, 258, centre - 8, 274, centre + 8, "", kIndicator);
        d.Add(30 + slot, kRadioButtonControl, 320, centre - 17, 600, centre + 17, "Set " + std::to_string(slot + 1),
            kLargeRadio);
        d.Button(38 + slot, 612, centre - 14, 752, centre + 14, "Edit", "<tf=L>" + Images(55000, 55001, 55002, 58));
    }
    d.Add(49, kEditTextControl, 320, 444, 600, 480, "", kEdit);
    d.Button(50, 612, 448, 752, 476, "Create", "<tf=L>" + Images(55000, 55001, 55002, 58));
    d.Bottom(53, 0, "Delete");
    return d.Build();
}

DialogResourceBuilder ControlSetEditor(const char* title, bool devices)
{
    static const std::array<const char*, 12> kCommands = {"Pause", "Pause (second key)", "Turn left", "Turn right",
        "Thrust", "Fire primary weapon", "Fire secondary weapon", "Fire tertiary weapon", "Loop", "Roll", "Aerobrake",
        "Strafe"};
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, title);
    d.Static(3, 40, 70, 160, 96, "Pilot:", kLabel);
    d.Static(5, 170, 70, 500, 96, "", kValue);
    d.Static(4, 40, 106, 160, 138, "Set name:", kLabel);
    d.Add(9, kEditTextControl, 170, 104, 470, 140, "", kEdit);
    d.Add(36, kCheckBoxControl, 490, 104, 660, 140, "Rename", kCheck);
    for (int32_t command = 0; command < 12; ++command) {
        const int32_t top = 160 + 30 * command;
        d.Static(10 + command, 40, top, 300, top + 26, kCommands[static_cast<size_t>(command)], kLabel);
        d.Button(23 + command, 310, top, 760, top + 26, "", kRow);
    }
    if (devices) {
        d.Bottom(38, 0, "Find devices");
        d.Static(39, 220, kBottomTop, 410, kBottomBottom, "Devices found", kLabel);
    }
    return d.Build();
}

DialogResourceBuilder Win()
{
    Dialog d;
    d.Bottom(0, 3, "Continue", kStrongButton);
    d.Static(2, 40, 360, 760, 390, "You have defeated the Margrave's armada.", "<tf=L><tj=C><tc=60859900>");
    d.Area(4, 100, 200, 700, 320);
    return d.Build();
}

DialogResourceBuilder Pause()
{
    Dialog d;
    d.Button(0, 560, 500, 760, 540, "Resume", kMenuButton + kGold);
    d.Button(1, 40, 500, 240, 540, "End game", kMenuButton);
    d.Title(2, "Paused");
    d.Static(3, 144, 136, 656, 160, "Objectives", kLabel);
    d.Button(5, 300, 500, 500, 540, "Restart level", kMenuButton);
    d.Area(6, 144, 168, 656, 468);
    return d.Build();
}

DialogResourceBuilder Scores()
{
    Dialog d;
    d.Bottom(0, 3, "Done", kStrongButton);
    // Column headings centred over the table's columns (left + 20, 150, 300, 400, 500 and 650).
    const std::array<std::pair<int32_t, const char*>, 6> headings = {
        {{1, "#"}, {2, "Pilot"}, {3, "Score"}, {11, "Result"}, {12, "Level"}, {13, "Date"}}};
    const std::array<int32_t, 6> columns = {20, 150, 300, 400, 500, 650};
    for (size_t column = 0; column < headings.size(); ++column) {
        const int32_t centre = 40 + columns[column];
        d.Static(headings[column].first, centre - 50, 84, centre + 50, 106, headings[column].second, kCentredLabel);
    }
    d.Bottom(4, 2, "Next file");
    d.Button(5, 40, kBottomTop, 72, kBottomBottom, "", kLeftArrow);
    d.Static(6, 76, kBottomTop, 176, kBottomBottom, "Game type", kCentredLabel);
    d.Button(7, 180, kBottomTop, 212, kBottomBottom, "", kRightArrow);
    d.Button(8, 230, kBottomTop, 262, kBottomBottom, "", kLeftArrow);
    d.Static(9, 266, kBottomTop, 366, kBottomBottom, "Difficulty", kCentredLabel);
    d.Button(10, 370, kBottomTop, 402, kBottomBottom, "", kRightArrow);
    d.Static(14, 40, 30, 760, 70, "", "<tf=L><tj=C><tc=99850000>");
    d.Area(15, 40, 110, 760, 510);
    return d.Build();
}

DialogResourceBuilder NameEntry(bool camera)
{
    Dialog d;
    d.Okay(0, "OK");
    d.Cancel(1, "Cancel");
    d.Title(2, "A place among the top aces");
    d.Static(3, 60, 140, 260, 170, "Pilot name", kLabel);
    d.Add(6, kEditTextControl, 270, 136, 560, 174, "", kEdit);
    d.Static(7, 60, 200, 260, 226, "Score", kLabel);
    d.Static(8, 270, 200, 560, 226, "", kValue);
    d.Static(9, 60, 236, 260, 262, "Level", kLabel);
    d.Static(10, 270, 236, 560, 262, "", kValue);
    d.Static(11, 60, 272, 260, 298, "Time", kLabel);
    d.Static(12, 270, 272, 560, 298, "", kValue);
    d.Area(13, 600, 120, 728, 248);
    d.Button(14, 584, 272, 744, 304, "Take picture", kButton);
    if (camera) {
        d.Button(15, 712, 320, 744, 352, "", kRightArrow);
        d.Static(21, 620, 320, 708, 352, "Mood", kCentredLabel);
        d.Button(16, 584, 320, 616, 352, "", kLeftArrow);
        const std::array<const char*, 4> intensities = {"0", "1/3", "2/3", "1"};
        for (int32_t choice = 0; choice < 4; ++choice)
            d.Add(17 + choice, kRadioButtonControl, 560 + 58 * choice, 364, 618 + 58 * choice, 392,
                intensities[static_cast<size_t>(choice)], kRadio);
    }
    return d.Build();
}

DialogResourceBuilder Movie()
{
    Dialog d;
    d.Button(0, 620, 556, 780, 588, "Skip", kButton);
    return d.Build();
}

DialogResourceBuilder Credits()
{
    Dialog d;
    d.Okay(0, "Back");
    // The page: titles at its left, four name columns (width - 120) / 5 wide after them.
    d.Area(3, 20, 40, 780, 520);
    return d.Build();
}

DialogResourceBuilder LevelSelection()
{
    Dialog d;
    d.Title(0, "Choose a level");
    // Ten columns of five rows; each level's name is drawn small just below its button.
    for (int32_t level = 0; level < 50; ++level) {
        const int32_t column = level % 10;
        const int32_t row = level / 10;
        const int32_t left = 52 + 72 * column;
        const int32_t top = 96 + 88 * row;
        d.Button(3 + level, left, top, left + 56, top + 56, std::to_string(level + 1), kSquareButton);
    }
    return d.Build();
}

DialogResourceBuilder ScenarioSelection()
{
    Dialog d;
    d.Okay(0, "Back");
    d.Title(1, "Choose a scenario");
    for (int32_t row = 0; row < 15; ++row) {
        const int32_t top = 80 + 30 * row;
        d.Button(4 + row, 60, top, 740, top + 26, "No scenario", kLeftRow);
    }
    return d.Build();
}

DialogResourceBuilder LoadGame()
{
    Dialog d;
    d.Okay(0, "Load");
    d.Bottom(1, 1, "Back");
    d.Bottom(2, 0, "Delete");
    d.Title(3, "Load a saved game");
    d.Add(6, kUserAreaControl, 40, 70, 760, 286, "", kList);
    d.Static(11, 20, 398, 34, 412, "", "<bg=99202099>");
    // Areas 0 to 4 on the left (name, scenario, date, state, status), 5 to 9 on the right with their labels.
    for (int32_t line = 0; line < 5; ++line) {
        const int32_t top = 300 + 24 * line;
        d.Area(12 + line, 40, top, 400, top + 22);
        d.Area(22 + line, 530, top, 760, top + 22);
    }
    const std::array<const char*, 5> labels = {"Score", "Next level", "Pilot", "Aircraft", "Play time"};
    for (int32_t line = 0; line < 5; ++line) {
        const int32_t top = 300 + 24 * line;
        d.Static(17 + line, 420, top, 524, top + 22, labels[static_cast<size_t>(line)], kLabel);
    }
    d.Static(27, 40, 500, 500, 526, "Deletes the selected game for good.", kWarning);
    d.Bottom(28, 2, "Load anyway");
    return d.Build();
}

DialogResourceBuilder SaveGame()
{
    Dialog d;
    d.Okay(0, "Save");
    d.Cancel(1, "Cancel");
    d.Title(2, "Save the game");
    d.Static(3, 200, 228, 600, 254, "Name of the saved game", kLabel);
    d.Add(4, kEditTextControl, 200, 260, 600, 300, "", kEdit);
    return d.Build();
}

DialogResourceBuilder Cheats()
{
    Dialog d;
    d.Okay(0, "Confirm");
    d.Cancel(1, "Reset");
    d.Title(2, "Special settings");
    // Each row: its label (the non-radio control that ends the previous group) and its radio buttons.
    const auto row = [&](int32_t label, const char* text, int32_t top, int32_t first,
                         std::initializer_list<const char*> names, int32_t width) {
        d.Static(label, 40, top, 200, top + 30, text, kLabel);
        int32_t index = first;
        int32_t left = 210;
        for (const char* name : names) {
            d.Add(index++, kRadioButtonControl, left, top, left + width, top + 30, name, kRadio);
            left += width + 8;
        }
    };
    row(5, "Shields", 72, 6, {"Normal", "Double", "Infinite"}, 100);
    d.Add(9, kCheckBoxControl, 560, 72, 760, 102, "Regenerate", kCheck);
    row(10, "Fuel", 112, 11, {"Normal", "Double", "Infinite"}, 100);
    d.Add(14, kCheckBoxControl, 560, 112, 760, 142, "Regenerate", kCheck);
    row(15, "Weapon damage", 152, 16, {"Normal", "Double", "Infinite"}, 100);
    row(19, "Level time", 192, 20, {"Normal", "Double", "Maximum"}, 100);
    row(23, "Start weapon level", 232, 24, {"0", "1", "2", "3", "4", "5", "6", "7"}, 44);
    row(32, "Fire mode", 272, 33, {"Normal", "Machine gun", "Power charge"}, 116);
    const std::array<const char*, 5> switches = {"Unlimited fire rate", "All aircraft at once", "Special moves always",
        "Invincible goodies", "Double goodies"};
    for (int32_t index = 0; index < 5; ++index) {
        const int32_t left = index % 2 == 0 ? 40 : 410;
        const int32_t top = 324 + 40 * (index / 2);
        d.Add(36 + index, kCheckBoxControl, left, top, left + 350, top + 30, switches[static_cast<size_t>(index)], kCheck);
    }
    d.Area(41, 40, 450, 760, 490);
    return d.Build();
}

} // namespace

namespace DialogContent {

std::vector<std::pair<uint32_t, DialogResourceBuilder>> BuildDialogs()
{
    return {
        {8000, Help()},
        {10000, MainMenu()},
        {11000, Loading()},
        {12000, Briefing()},
        {13000, Play()},
        {14000, Hangar()},
        {15001, Preferences()},
        {16001, Audio()},
        {17000, Pilots()},
        {18000, ControlSets("Keyboard control sets")},
        {19000, ControlSetEditor("Edit a keyboard control set", false)},
        {20000, ControlSets("Device control sets")},
        {21000, ControlSetEditor("Edit a device control set", true)},
        {22000, Win()},
        {23000, Pause()},
        {24000, Scores()},
        {25000, NameEntry(false)},
        {25001, NameEntry(true)},
        {26000, Movie()},
        {27000, Credits()},
        {28000, LevelSelection()},
        {29000, ScenarioSelection()},
        {30000, LoadGame()},
        {31000, SaveGame()},
        {32000, Cheats()},
    };
}

} // namespace DialogContent
