// The random generator's start-up seeding from the frame clock.
#include "foundation/RandomNumber.h"

void RandomNumber::SeedFromGameTime(double gameTime)
{
    const double scaled = gameTime * 1024.0;
    uint32_t state = 0;
    if (scaled >= 4294967296.0)
        state = UINT32_MAX;
    else if (scaled > 0.0)
        state = static_cast<uint32_t>(scaled);
    Seed(state);
}
