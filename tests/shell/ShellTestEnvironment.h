// Shared set-up of the shell tests: a private preferences folder and an initialised preference store.
#pragma once

#include "foundation/MPreferences.h"

#include <filesystem>

namespace shelltest {

// The preference store of the test program, initialised once in a temporary configuration folder; every call
// empties it first.
MPreferences& FreshPreferences();
// The folder the preferences file is written to.
std::filesystem::path PreferencesFolder();

} // namespace shelltest
