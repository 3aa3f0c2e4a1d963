// Generator step: the "Scenarios" folder, with the demo scenario, the test scenario and the demo's backup copy.
#include "GeneratorStep.h"
#include "ScenarioContent.h"

namespace {

bool WriteScenarios(const std::filesystem::path& data)
{
    return WriteScenarioFiles(data / "Scenarios");
}
KESTROVA_GENERATOR_STEP(WriteScenarios, 60);

} // namespace
