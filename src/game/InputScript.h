// A scripted replacement for the keyboard and devices: command changes at given simulation steps, or random
// commands from a generator of its own.
#pragma once

#include "shell/InputCommands.h"

#include <cstdint>
#include <string>
#include <vector>

// Text form, one change per line: "STEP COMMAND on|off" with STEP counting simulation steps from the level's
// start (0 first) and COMMAND one of turn-left, turn-right, thrust, fire-primary, fire-secondary, fire-tertiary,
// loop, roll, aerobrake, strafe, pause. Blank lines and lines starting with '#' are skipped. Or a file whose only
// line is "random SEED": commands drawn from a generator seeded with SEED, never the game's, changing every
// 20 to 50 steps. Main thread only.
class InputScript {
public:
    enum class Command : uint8_t {
        turnLeft, turnRight, thrust, firePrimary, fireSecondary, fireTertiary, loop, roll, aerobrake, strafe, pause,
        count
    };
    struct Change {
        uint64_t step = 0;
        Command command = Command::thrust;
        bool on = false;
    };

    // False with `error` set ("line N: ...") for the first malformed line.
    bool Parse(const std::string& text, std::string* error);
    bool Load(const char* path, std::string* error);
    // The commands held at `step`; steps must be asked in ascending order.
    void CommandsAt(uint64_t step, InputCommands* commands);

    [[nodiscard]] bool IsRandom() const { return random; }
    [[nodiscard]] const std::vector<Change>& Changes() const { return changes; }
    [[nodiscard]] static const char* Name(Command command);

private:
    void ApplyRandom(uint64_t step);

    std::vector<Change> changes;
    size_t nextChange = 0;
    bool held[static_cast<uint32_t>(Command::count)] = {};
    bool random = false;
    uint32_t randomState = 0;
    uint64_t nextRandomChange = 0;
};
