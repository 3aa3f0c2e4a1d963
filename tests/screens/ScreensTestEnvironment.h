// Shared set-up of the screens tests: a private preferences folder and an OpenGL context for the program.
#pragma once

#include "foundation/MPreferences.h"

#include <filesystem>

namespace screenstest {

// The preference store of the test program, initialised once in a temporary configuration folder; every call
// empties it and removes the file.
MPreferences& FreshPreferences();
std::filesystem::path PreferencesFolder();
// Makes a hidden window's OpenGL context current, once for the whole program (it ends after the last test).
// False when no context can be had.
bool UseGLContext();

} // namespace screenstest
