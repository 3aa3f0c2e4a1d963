// The twelve commands a control set can give, by their position in the set.
#pragma once

#include <cstdint>

// A control set holds one definition per command, in this order; the position decides the command.
enum ControlCommand : uint32_t {
    kPauseCommand = 0,
    kPauseSecondCommand = 1,
    kTurnLeftCommand = 2,
    kTurnRightCommand = 3,
    kThrustCommand = 4,
    kFirePrimaryCommand = 5,
    kFireSecondaryCommand = 6,
    kFireTertiaryCommand = 7,
    kLoopCommand = 8,
    kRollCommand = 9,
    kAerobrakeCommand = 10,
    kStrafeCommand = 11,
    kControlCommandCount = 12,
};
