// Corrections the effect records share beyond single-field limits: range pairs and angle arcs.
#pragma once

#include <cstdint>

namespace effectrecords {

// Swaps a minimum/maximum pair given the wrong way round; true when it did. Record fields are packed, so the
// pair comes by value and goes back through the references only when swapped.
template <typename Field>
bool OrderRange(Field& minimum, Field& maximum)
{
    const float low = minimum;
    const float high = maximum;
    if (!(low > high))
        return false;
    minimum = high;
    maximum = low;
    return true;
}

// An arc of degrees: the minimum is brought into [-360, 360) and the maximum into [0, 360] by whole turns (not
// counted as corrections), then the pair is ordered, and an arc of a full turn or more becomes 0 to 360. True
// when the order or the full-turn rule changed something. Values too large to wrap in a few turns (or not
// finite) are taken as 0 and 360: a loop of whole turns over them would never end.
template <typename Field>
bool NormaliseArc(Field& minimum, Field& maximum)
{
    float low = minimum;
    float high = maximum;
    bool corrected = false;
    if (!(low > -1.0e6f && low < 1.0e6f) || !(high > -1.0e6f && high < 1.0e6f)) {
        minimum = 0.0f;
        maximum = 360.0f;
        return true;
    }
    while (low < -360.0f)
        low += 360.0f;
    while (low >= 360.0f)
        low -= 360.0f;
    while (high < 0.0f)
        high += 360.0f;
    while (high > 360.0f)
        high -= 360.0f;
    if (low > high) {
        const float swap = low;
        low = high;
        high = swap;
        corrected = true;
    }
    if (high - low >= 360.0f) {
        corrected = true;
        low = 0.0f;
        high = 360.0f;
    }
    minimum = low;
    maximum = high;
    return corrected;
}

} // namespace effectrecords
