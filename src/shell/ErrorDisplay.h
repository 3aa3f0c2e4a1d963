// The modal error window through which every fatal start-up problem reaches the person playing.
#pragma once

// Shows the message with one OK button and returns once it is pressed. The text always goes to the trace log and
// to the standard error stream as well. With no display the window cannot be shown: the logged text stands for
// it and the window counts as answered (true). False when a display exists but the window could not be made.
bool DisplayError(const char* message);
