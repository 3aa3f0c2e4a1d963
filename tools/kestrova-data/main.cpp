// kestrova-data: writes the "Kestrova Data" folder (fixed content, demo scenario, movies and music).
#include "GeneratorStep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

bool WriteFolderSkeleton(const std::filesystem::path& data)
{
    std::error_code error;
    for (const char* folder : {"Scenarios", "Movies", "Music"}) {
        std::filesystem::create_directories(data / folder, error);
        if (error) {
            fprintf(stderr, "kestrova-data: cannot create %s: %s\n", (data / folder).c_str(), error.message().c_str());
            return false;
        }
    }
    return true;
}
KESTROVA_GENERATOR_STEP(WriteFolderSkeleton, 0);

// In the order they run: by `order`, then by name.
std::vector<const GeneratorStep*> StepsInOrder()
{
    std::vector<const GeneratorStep*> steps = GeneratorStep::Steps();
    std::sort(steps.begin(), steps.end(), [](const GeneratorStep* a, const GeneratorStep* b) {
        return a->order != b->order ? a->order < b->order : strcmp(a->name, b->name) < 0;
    });
    return steps;
}

void PrintUsage(FILE* stream)
{
    fprintf(stream, "usage: kestrova-data FOLDER [STEP ...]\n"
                    "Writes the \"Kestrova Data\" folder at FOLDER; with STEP names, only those steps and the folder "
                    "skeleton.\nSteps, in the order they run:\n");
    for (const GeneratorStep* step : StepsInOrder())
        fprintf(stream, "  %s\n", step->name);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
    }
    // An option it does not know is a mistake, never a folder or step name.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            fprintf(stderr, "kestrova-data: unknown option %s\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    if (argc < 2 || argv[1][0] == 0) {
        PrintUsage(stderr);
        return 2;
    }
    const std::filesystem::path data = argv[1];
    // Every container carries a date stamp: pin it so the same generator writes the same bytes.
    setenv("SOURCE_DATE_EPOCH", "1767225600", 0);
    // With step names after the folder only those steps run (and the folder skeleton), for quick test fixtures.
    std::vector<const GeneratorStep*> steps;
    for (const GeneratorStep* step : StepsInOrder()) {
        bool chosen = argc == 2 || step->order == 0;
        for (int i = 2; i < argc; ++i)
            chosen = chosen || strcmp(argv[i], step->name) == 0;
        if (chosen)
            steps.push_back(step);
    }
    const auto start = std::chrono::steady_clock::now();
    const bool timed = std::getenv("KESTROVA_STEP_TIMES") != nullptr;
    for (const GeneratorStep* step : steps) {
        const auto stepStart = std::chrono::steady_clock::now();
        if (!step->function(data)) {
            fprintf(stderr, "kestrova-data: step %s failed\n", step->name);
            return 1;
        }
        if (timed)
            printf("  %-24s %.2f s\n", step->name,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("kestrova-data: wrote %s in %.2f s\n", data.c_str(), seconds);
    return 0;
}
