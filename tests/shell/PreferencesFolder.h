// Test helper: a private preferences folder for the saved-games and high-score files of one test.
#pragma once

#include "foundation/MFile.h"

#include "TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class SavedGameManager;
class ScoreTableManager;

// While alive, $XDG_CONFIG_HOME points at a fresh temporary folder, so the game's preferences folder is
// <temp>/kestrova; the old value, the byte order and MFile's write-failure hook are put back on destruction, and
// so are the saved-game and score-table singleton pointers, which every manager a test makes takes over.
class PreferencesFolder {
public:
    PreferencesFolder();
    ~PreferencesFolder();
    PreferencesFolder(const PreferencesFolder&) = delete;
    PreferencesFolder& operator=(const PreferencesFolder&) = delete;

    // The folder the game writes its files in (made on first use by the game).
    [[nodiscard]] std::filesystem::path Folder() const { return temp.Path() / "kestrova"; }
    [[nodiscard]] std::filesystem::path File(const char* name) const { return Folder() / name; }
    // The bytes of a file in the folder, read in one go (empty when there is none).
    [[nodiscard]] std::vector<uint8_t> Contents(const char* name) const;
    // Names of every item in the folder, sorted.
    [[nodiscard]] std::vector<std::string> Listing() const;

private:
    testsupport::TempFolder temp;
    SavedGameManager* savedGames = nullptr;
    ScoreTableManager* scoreTables = nullptr;
    bool hadValue = false;
    std::string previousValue;
};
