// A fade of the whole picture to black and back, drawn over each frame instead of changing the display's gamma.
#include "display/ScreenFade.h"

#include <algorithm>
#include <cmath>

void ScreenFade::Start(double targetOpacity, double seconds, double now)
{
    from = Opacity(now);
    to = std::clamp(std::isfinite(targetOpacity) ? targetOpacity : 0.0, 0.0, 1.0);
    startTime = now;
    duration = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

double ScreenFade::Opacity(double now) const
{
    if (duration <= 0.0 || now >= startTime + duration)
        return to;
    if (now <= startTime)
        return from;
    return from + (to - from) * ((now - startTime) / duration);
}
