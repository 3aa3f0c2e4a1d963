// The table of modes with their dialogs and screen operations, which every screen plugs into.
#pragma once

#include "game/GameMode.h"

#include "foundation/HookSlot.h"

#include <cstdint>
#include <span>

// Fixed: which mode has a screen and which dialog the mode machine lays out for it. Filled at start-up by the
// screens' side (the screens sit above the game loop): each screen installs its start and per-frame operations.
// A mode with a screen but no operations installed runs nothing. Two more operations that live above the mode
// machine, the movie screen's set-up and the set-up of the next game stage, are installed the same way; until they
// are, a movie counts as one that cannot be opened and the next stage is the main screen. Main thread only.
class GameModeTable {
public:
    using ScreenFunction = void (*)();
    using MovieSetUp = bool (*)(const char* movieName, GameMode afterMovie);
    using NextStageSetUp = void (*)(int64_t startLevel);

    struct Screen {
        GameMode mode;
        const char* name;
        int16_t dialogID;
        ScreenFunction start;
        ScreenFunction frame;
    };

    static constexpr uint32_t kScreenCount = 24;
    static constexpr int16_t kNoDialog = -1;

    GameModeTable() = delete;

    // The mode's row; null for 0, 24, 25, 27, 28 and every value above.
    [[nodiscard]] static const Screen* Find(GameMode mode);
    [[nodiscard]] static const Screen& Row(uint32_t index);
    // False for a mode without a screen.
    static bool SetScreen(GameMode mode, ScreenFunction start, ScreenFunction frame);
    // Null operations for every screen (tests).
    static void ClearScreens();

    static void SetMovieScreenSetUp(MovieSetUp setUp) { movieSetUp = setUp; }
    static void SetNextStageSetUp(NextStageSetUp setUp) { nextStageSetUp = setUp; }
    // Opens the movie for the movie screen; false (nothing changed) when it cannot be opened.
    static bool MovieScreenSetUp(const char* movieName, GameMode afterMovie);
    // Chooses the next stage and sets comingMode.
    static void SetUpNextGameStage(int64_t startLevel);
    // The movie and next-stage set-ups, as the connection check walks them (the screens through Row).
    [[nodiscard]] static std::span<const HookSlot> HookList();

private:
    static Screen screens[kScreenCount];
    static MovieSetUp movieSetUp;
    static NextStageSetUp nextStageSetUp;
};
