// The size limits every grid layer checks.
#include "map/LayerCounts.h"

#include "foundation/Logger.h"

#include <cstdio>

bool LayerCountsAllowed(uint32_t across, uint32_t down, uint32_t minimum, uint32_t maximum, const char* unit)
{
    // Checks run in order (across low, across high, down low, down high), and the first one that
    // fails returns, so at most one problem is logged per call.
    if (across < minimum) {
        char line[80];
        // The doubled %% leaves a literal %d in the built line for LOG_VALUE to fill with
        // `minimum`; unit "tiles" gives "Minimum number of horizontal tiles:   %d".
        snprintf(line, sizeof(line), "Minimum number of horizontal %s:   %%d", unit);
        LOG_VALUE(line, minimum);
        LOG_VALUE("Number of horizontal nodes requested: %d", across);
        LOG_MESSAGE("Number of nodes needs to be greater.");
        return false;
    }
    if (across > maximum) {
        LOG_VALUE("Maximum number of horizontal nodes:   %d", maximum);
        LOG_VALUE("Number of horizontal nodes requested: %d", across);
        LOG_MESSAGE("Number of nodes needs to be smaller.");
        return false;
    }
    // Row failures log only the message, without the limit or the requested count.
    if (down < minimum) {
        LOG_MESSAGE("Number of nodes needs to be greater.");
        return false;
    }
    if (down > maximum) {
        LOG_MESSAGE("Number of nodes needs to be smaller.");
        return false;
    }
    return true;
}
