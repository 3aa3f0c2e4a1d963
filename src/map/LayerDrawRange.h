// The columns or rows of a lattice or grid that the per-frame draw walks for a view.
#pragma once

#include <cmath>
#include <cstdint>

// `firstValue` and `lastValue` are the view's lower and upper edge in cells (already divided), the upper one with
// its extra cells added. The first cell is truncated toward zero and kept at 0 or above; when it is not below
// `count` there is nothing to draw (false). Otherwise one more cell is taken below it (displaced neighbours may
// reach into the view), and the last is limited to count - 1, a negative one included.
inline bool LayerDrawRange(double firstValue, double lastValue, uint32_t count, uint32_t* first, uint32_t* last)
{
    if (count == 0)
        return false;
    const double truncatedFirst = std::isnan(firstValue) ? 0.0 : std::trunc(firstValue);
    if (truncatedFirst >= static_cast<double>(count))
        return false;
    uint32_t firstCell = truncatedFirst > 0.0 ? static_cast<uint32_t>(truncatedFirst) : 0;
    if (firstCell >= 1)
        --firstCell;
    const double truncatedLast = std::isnan(lastValue) ? -1.0 : std::trunc(lastValue);
    uint32_t lastCell = count - 1;
    if (truncatedLast >= 0.0 && truncatedLast < static_cast<double>(count))
        lastCell = static_cast<uint32_t>(truncatedLast);
    *first = firstCell;
    *last = lastCell;
    return true;
}
