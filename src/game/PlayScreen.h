// The play screen: its start (a fresh level, a resumed pause, a return from the hangar), its frame (fixed 0.01 s
// steps with the backlog rule, then one draw) and the ways play ends.
#pragma once

#include <cstdint>

// The frame-time statistics of the overlay: 25 samples, their cursor and running average (seconds).
class FrameStatistics {
public:
    static constexpr uint32_t kSamples = 25;
    // Every sample and the average 0.01 s, the cursor 0, the last frame `now`.
    void Reset(double now);
    // One frame measured at `now` into the running average.
    void Sample(double now);
    void DrawOverlay();

    double frameTimes[kSamples] = {};
    uint32_t currentSample = 0;
    double lastFrameTime = 0.0;
    double averageFrameTime = 0.01;
};

extern FrameStatistics frameStatistics;
// The hangar recorded a plane chosen in the middle of a level, and the game time at which it was entered.
extern bool shipSelected;
extern double shipSelectStartTime;

void GameScreenStart();
void GameScreen();
void GameScreenEnd();
void RestartPausedGame();
void RestartGameMode();
// The visible area becomes the whole display (leaving play).
void LeavePlayView();
// Once at start-up: the play screen in the mode table and the level start's next-stage operation.
void InstallPlayScreen();
