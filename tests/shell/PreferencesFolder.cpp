// Test helper: a private preferences folder for the saved-games and high-score files of one test.
#include "PreferencesFolder.h"

#include "shell/SavedGameManager.h"
#include "shell/ScoreTableManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

// Copies the two manager singleton pointers before any test code runs, so the destructor can
// restore them even after a test's managers have replaced them.
PreferencesFolder::PreferencesFolder()
    : savedGames(SavedGameManager::savedGameManager)
    , scoreTables(ScoreTableManager::scoreTableManager)
{
    // Records whether the variable existed at all, because on destruction a missing variable must
    // be unset rather than set to an empty string.
    if (const char* value = getenv("XDG_CONFIG_HOME")) {
        hadValue = true;
        previousValue = value;
    }
    // The overwrite flag 1 replaces any inherited value, so the game's files land in the temporary
    // folder instead of the real configuration folder.
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    std::filesystem::create_directory(Folder());
}

PreferencesFolder::~PreferencesFolder()
{
    if (hadValue)
        setenv("XDG_CONFIG_HOME", previousValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // Turns off the injected write failures and restores the host byte order, in case a test ended
    // while either was still changed.
    MFile::FailWriteAfter(-1);
    MFile::currentEndianness = MFile::hostEndianness;
    SavedGameManager::savedGameManager = savedGames;
    ScoreTableManager::scoreTableManager = scoreTables;
}

std::vector<std::string> PreferencesFolder::Listing() const
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload yields an empty listing when the folder was never made, instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> PreferencesFolder::Contents(const char* name) const
{
    // Opening at the end (ate) makes tellg return the file's size, which sizes the buffer before
    // the read from offset 0.
    std::ifstream stream(File(name), std::ios::binary | std::ios::ate);
    if (!stream)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.tellg()));
    stream.seekg(0);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}
