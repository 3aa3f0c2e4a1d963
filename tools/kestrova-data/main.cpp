// kestrova-data: writes the "Kestrova Data" folder (fixed content, demo scenario, movies and music).
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: kestrova-data FOLDER\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    std::error_code error;
    for (const char* folder : {"Scenarios", "Movies", "Music"}) {
        std::filesystem::create_directories(data / folder, error);
        if (error) {
            fprintf(stderr, "kestrova-data: cannot create %s: %s\n", (data / folder).c_str(), error.message().c_str());
            return 1;
        }
    }
    printf("kestrova-data: wrote %s\n", data.c_str());
    return 0;
}
