// Shared set-up of the shell tests: a private preferences folder for the whole program.
#include "ShellTestEnvironment.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace shelltest {

namespace {

testsupport::TempFolder& ConfigFolder()
{
    static testsupport::TempFolder folder;
    return folder;
}

} // namespace

MPreferences& FreshPreferences()
{
    static const bool initialised = [] {
        setenv("XDG_CONFIG_HOME", ConfigFolder().Path().c_str(), 1);
        return preferences.Initialize("kestrova.prefs");
    }();
    EXPECT_TRUE(initialised);
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    std::error_code ignored;
    std::filesystem::remove(PreferencesFolder() / "kestrova.prefs", ignored);
    return preferences;
}

std::filesystem::path PreferencesFolder()
{
    return ConfigFolder().Path() / "kestrova";
}

} // namespace shelltest
