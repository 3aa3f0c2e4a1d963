// The loading screen: reads the chosen scenario one item per frame and keeps itself animated while a long item is
// read, then hands over to the level selection or the first stage of the game.
#pragma once

#include <cstdint>

// Mode 2. Every reader of the load calls back into the screen (through the progress callback this screen connects to
// the scenario loader while it runs), so a frame of the screen may be drawn from the middle of a long reader.
// Vertical-blank synchronisation is off from the start until the hand-over. Main thread only.
void LoadScreenStart();
void LoadScreen();
// Draws one whole frame of the screen (with the dialog update, the quit check and the fade tiles) and swaps the
// buffers.
void LoadScreenDraw();
// The progress callback the readers are handed; its arguments are not needed. It draws a frame only once the gap
// below of real time (the steady clock, not a test's game clock) has passed since the last drawing ended.
void LoadScreenCallback(uint32_t count, uint32_t resourceID, bool loaded);
// The least real time between a drawing and the next one a call back makes, a thirtieth of a second unless set; 0
// lets every call back draw (a test that counts the drawings made from inside the readers).
void SetLoadScreenCallbackGap(double seconds);
inline constexpr double kLoadScreenCallbackGap = 1.0 / 30.0;
// Ends the load and switches vertical-blank synchronisation back on; LoadScreen does both itself, nothing calls it.
void LoadScreenEnd();

// The emblem turns at 18 frames a second of real time, by at most one frame per drawing; a position of 6 or more
// starts again at 0 (not at the excess). A step that is not a positive number leaves the position.
inline constexpr double kLoadScreenEmblemFrameRate = 18.0;
[[nodiscard]] double AdvanceLoadScreenEmblem(double frame, double elapsedSeconds);

// What the screen is doing, for the tests and the log.
struct LoadScreenProgress {
    bool performLoad = false;
    int32_t currentScenarioItem = 0; // the next item to read; 31 once all are read
    double currentKestrovFrame = 0.0;
    // The frames drawn while items were being read and the real time that took, in seconds: the load's frame rate.
    uint32_t framesWhileLoading = 0;
    double secondsWhileLoading = 0.0;
    double longestFrameGap = 0.0; // seconds between the two drawings furthest apart in that time
};
[[nodiscard]] LoadScreenProgress GetLoadScreenProgress();
