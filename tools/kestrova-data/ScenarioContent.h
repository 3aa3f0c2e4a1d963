// The generated scenarios: the demo scenario, the small test scenario and the demo's backup copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

class ContentFile;

enum class GeneratedScenario : uint32_t { Demo, Test };

inline constexpr const char* kDemoScenarioFileName = "Kestrova Demo.kstv";
inline constexpr const char* kDemoScenarioName = "Kestrova Demo";
inline constexpr const char* kTestScenarioFileName = "Kestrova Test.kstv";
inline constexpr const char* kTestScenarioName = "Kestrova Test Range";
// A backup copy of the demo under the name an editor gives backups; the game's scenario list passes it over.
inline constexpr const char* kDemoBackupFileName = "Kestrova Demo~1.kstv";
// The movie played before the demo's first level, in the data folder's "Movies", and the title it shows.
inline constexpr const char* kDemoOpeningMovieName = "Coastal Patrol.mov";
inline constexpr const char* kDemoOpeningMovieTitle = "Coastal Patrol";

// Writes the three scenario files into `scenariosFolder` (the data folder's "Scenarios"); false after printing why.
bool WriteScenarioFiles(const std::filesystem::path& scenariosFolder);
// Builds one scenario's content: descriptor, check record, levels and progression, placeholder sprites and what the
// registered contributions add.
bool BuildScenario(GeneratedScenario scenario, ContentFile& file);

// The hook through which the generator steps of other families add their records to a generated scenario (sound
// categories, effects and music tracks; aircraft, carriers, maps ...). A contribution adds to the content file of
// the given scenario and returns false after printing why it failed. Contributions run in order of `order`, then
// name, after the scenario's own content; the records they add must use the IDs the generated levels name (see
// ScenarioContent.cpp).
struct ScenarioContribution {
    using Function = bool (*)(GeneratedScenario scenario, ContentFile& file);

    ScenarioContribution(const char* contributionName, int32_t contributionOrder, Function contributionFunction);

    const char* name;
    int32_t order;
    Function function;

    static std::vector<const ScenarioContribution*>& Contributions();
};

// Registers a contribution from a source file of the generator: KESTROVA_SCENARIO_CONTENT(AddScenarioSounds, 10);
#define KESTROVA_SCENARIO_CONTENT(function, order) \
    static const ScenarioContribution scenarioContribution_##function(#function, (order), &(function))
