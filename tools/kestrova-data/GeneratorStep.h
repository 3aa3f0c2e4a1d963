// The data generator's steps: each content file of "Kestrova Data" registers one step from its own source file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// One step writes one part of the data folder. Steps run in order of `order`, then name, so the output is the
// same bytes on every run. A step returns false after printing why it failed.
struct GeneratorStep {
    using Function = bool (*)(const std::filesystem::path& dataFolder);

    GeneratorStep(const char* stepName, int32_t stepOrder, Function stepFunction);

    const char* name;
    int32_t order;
    Function function;

    static std::vector<const GeneratorStep*>& Steps();
};

// Registers a step from a source file of the generator: KESTROVA_GENERATOR_STEP(WriteFonts, 20);
#define KESTROVA_GENERATOR_STEP(function, order) \
    static const GeneratorStep generatorStep_##function(#function, (order), &(function))
