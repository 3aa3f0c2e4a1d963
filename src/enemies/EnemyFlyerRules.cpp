// The field, level phase and distance conversion the shared flyer rules read.
#include "enemies/EnemyFlyerRules.h"

namespace enemyflyer {

const Collisions::Boundary& PlayField()
{
    // Without an initialised grid, a field a billion units wide in each direction means nothing
    // counts as outside.
    static const Collisions::Boundary kNoField {-1.0e9, 1.0e9, -1.0e9, 1.0e9};
    static Collisions::Boundary field;
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr || !grid->initialized)
        return kNoField;
    // One static copy is refreshed on each call, so every returned reference shows the latest
    // grid's field.
    field = {grid->fieldMinX, grid->fieldMaxX, grid->fieldMinY, grid->fieldMaxY};
    return field;
}

uint32_t LevelPhase()
{
    // Phase 1 is assumed when General is absent.
    return General::general != nullptr ? General::general->levelPhase : 1;
}

double DistanceForDifficulty(double value)
{
    // Without General, the distance passes through unchanged.
    return General::general != nullptr ? General::general->ConvertDistanceForDifficulty(value) : value;
}

} // namespace enemyflyer
