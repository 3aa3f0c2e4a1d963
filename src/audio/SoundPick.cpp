// The no-repeat random pick.
#include "audio/SoundPick.h"

#include "foundation/RandomNumber.h"

uint32_t SoundPick::PickAvoiding(uint32_t n, uint32_t last, uint32_t previous)
{
    // Returning here keeps the `% n` step below from dividing by zero.
    if (n == 0)
        return 0;
    uint32_t pick = RandomNumber::IntegerBelow(n);
    for (int32_t rejections = 1; pick == last || pick == previous; ++rejections) {
        if (rejections == 21)
            break;
        if (rejections <= 10)
            pick = RandomNumber::IntegerBelow(n);
        else
            pick = (pick + 1) % n;
    }
    // When n is 1, or is 2 with both positions excluded, every candidate is rejected and the 21st
    // is returned even if it equals `last`.
    return pick;
}
