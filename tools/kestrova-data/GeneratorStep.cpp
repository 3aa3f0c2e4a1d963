// The data generator's step registry.
#include "GeneratorStep.h"

GeneratorStep::GeneratorStep(const char* stepName, int32_t stepOrder, Function stepFunction)
    : name(stepName), order(stepOrder), function(stepFunction)
{
    // Steps are appended in construction order, which is not sorted here.
    Steps().push_back(this);
}

std::vector<const GeneratorStep*>& GeneratorStep::Steps()
{
    // A function-local static exists before any step in another file registers itself during
    // static initialisation.
    static std::vector<const GeneratorStep*> steps;
    return steps;
}
