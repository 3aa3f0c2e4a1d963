// The version number the old sound system reported, which the players test before opening channels.
#pragma once

#include <cstdint>

// Major revision, then minor revision and fix in one byte (minor in the high four bits).
struct SoundManagerVersion {
    uint8_t majorRevision = 0;
    uint8_t minorAndFixRevision = 0;
    uint8_t stage = 0;
    uint8_t nonReleaseRevision = 0;

    // True when this version is above major; when the majors are equal, when its minor-and-fix byte is at least
    // 16 × minor, or when `fixRevision` is non-zero.
    [[nodiscard]] bool IsAtLeast(uint8_t major, uint8_t minor, uint8_t fixRevision) const
    {
        if (majorRevision != major)
            return majorRevision > major;
        return minorAndFixRevision >= 16 * minor || fixRevision != 0;
    }
};
