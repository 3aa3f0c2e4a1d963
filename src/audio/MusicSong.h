// One song file found in the music folders: where it is and what it is called.
#pragma once

#include <filesystem>

struct MusicSong {
    static constexpr size_t kNameSize = 256;

    char subfolderName[kNameSize] = {};
    char fileName[kNameSize] = {};
    std::filesystem::path folder; // the subfolder the file lies in
};
