// The input script's parser and its command state.
#include "game/InputScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The command names in the enum's order. Parse turns a name into its enum value by its index in
// this list, and Name reads the list back, so this list and the Command enum must stay in step.
constexpr const char* kNames[] = {"turn-left", "turn-right", "thrust", "fire-primary", "fire-secondary",
    "fire-tertiary", "loop", "roll", "aerobrake", "strafe", "pause"};
constexpr uint32_t kCommands = static_cast<uint32_t>(InputScript::Command::count);
// A change every 20 to 50 steps: a few tenths of a second.
constexpr uint32_t kShortestHold = 20;
// Each hold is kShortestHold plus a draw modulo kHoldRange, so 20 + 0 up to 20 + 30 steps, which
// gives the 20 to 50.
constexpr uint32_t kHoldRange = 31;

bool ParseUnsigned(const std::string& word, uint64_t* value)
{
    // At most 18 digits, so every accepted word fits in 64 bits (999999999999999999 is below
    // 2^63). An empty word, a sign or any other non-digit is rejected instead of being read as
    // zero.
    if (word.empty() || word.size() > 18)
        return false;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
    }
    *value = std::strtoull(word.c_str(), nullptr, 10);
    return true;
}

std::string LineError(uint32_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// A generator of the script's own (never the game's): the same LCG constants as the classic C library.
uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1103515245u + 12345u;
    // Drops the low 8 bits of the state, which in this kind of generator repeat with short
    // periods, and returns the upper 24.
    return *state >> 8;
}

} // namespace

const char* InputScript::Name(Command command)
{
    const uint32_t index = static_cast<uint32_t>(command);
    // Any value out of range, count included, gives an empty name instead of reading past the
    // list.
    return index < kCommands ? kNames[index] : "";
}

bool InputScript::Parse(const std::string& text, std::string* error)
{
    // Every piece of state is reset, so a second Parse starts fresh and no command stays held from
    // an earlier script.
    changes.clear();
    nextChange = 0;
    random = false;
    for (bool& flag : held)
        flag = false;
    std::istringstream lines(text);
    std::string line;
    uint32_t number = 0;
    uint32_t meaningful = 0;
    uint64_t lastStep = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Strips the carriage return of CRLF lines. Load reads the file in binary, so that
        // character reaches this point.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        std::string word;
        while (words >> word)
            parts.push_back(word);
        // parts[0] is never empty here, because >> only yields non-empty words. Only a line whose
        // first word begins with '#' counts as a comment.
        if (parts.empty() || parts[0][0] == '#')
            continue;
        ++meaningful;
        if (parts[0] == "random") {
            uint64_t seed = 0;
            if (parts.size() != 2 || !ParseUnsigned(parts[1], &seed) || seed > 0xffffffffull) {
                *error = LineError(number, "expected \"random SEED\" with SEED from 0 to 4294967295");
                return false;
            }
            // meaningful counts the non-comment lines up to this one, so "random" is accepted only
            // as the first. The check below rejects any line that follows it.
            if (meaningful != 1) {
                *error = LineError(number, "\"random\" must be the script's only line");
                return false;
            }
            random = true;
            randomState = static_cast<uint32_t>(seed);
            nextRandomChange = 0;
            continue;
        }
        if (random) {
            *error = LineError(number, "\"random\" must be the script's only line");
            return false;
        }
        if (parts.size() != 3) {
            *error = LineError(number, "expected \"STEP COMMAND on|off\"");
            return false;
        }
        Change change;
        if (!ParseUnsigned(parts[0], &change.step)) {
            *error = LineError(number, "the step \"" + parts[0] + "\" is not a whole number");
            return false;
        }
        // Equal steps are allowed. CommandsAt applies the changes of one step in file order, so
        // for a given command the last of them wins.
        if (change.step < lastStep) {
            *error = LineError(number, "the steps must not go backwards");
            return false;
        }
        uint32_t command = 0;
        // A linear search that ends at kCommands when no name matches.
        while (command < kCommands && parts[1] != kNames[command])
            ++command;
        if (command == kCommands) {
            *error = LineError(number, "unknown command \"" + parts[1] + "\"");
            return false;
        }
        change.command = static_cast<Command>(command);
        if (parts[2] != "on" && parts[2] != "off") {
            *error = LineError(number, "expected on or off, not \"" + parts[2] + "\"");
            return false;
        }
        change.on = parts[2] == "on";
        lastStep = change.step;
        changes.push_back(change);
    }
    return true;
}

bool InputScript::Load(const char* path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = std::string("cannot open \"") + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

void InputScript::ApplyRandom(uint64_t step)
{
    if (step < nextRandomChange)
        return;
    // One draw decides every command for the whole hold. pause is never set here, so it keeps the
    // false value Parse gave it.
    const uint32_t pick = NextRandom(&randomState);
    // Turning and firing most of the time, pausing never (a soak run must keep playing).
    held[static_cast<uint32_t>(Command::turnLeft)] = (pick & 3) == 1;
    held[static_cast<uint32_t>(Command::turnRight)] = (pick & 3) == 2;
    held[static_cast<uint32_t>(Command::thrust)] = (pick & 4) != 0;
    held[static_cast<uint32_t>(Command::firePrimary)] = (pick & 8) != 0;
    // Both bits must be set, so secondary and tertiary fire each come one time in four, while
    // thrust and primary fire each need a single bit and come one time in two.
    held[static_cast<uint32_t>(Command::fireSecondary)] = (pick & 0x30) == 0x30;
    held[static_cast<uint32_t>(Command::fireTertiary)] = (pick & 0xc0) == 0xc0;
    // Bits 8 to 11 are read as one value. 1 to 4 pick one of loop, roll, aerobrake and strafe,
    // each one time in sixteen. The other twelve values pick none of them.
    held[static_cast<uint32_t>(Command::loop)] = (pick & 0xf00) == 0x100;
    held[static_cast<uint32_t>(Command::roll)] = (pick & 0xf00) == 0x200;
    held[static_cast<uint32_t>(Command::aerobrake)] = (pick & 0xf00) == 0x300;
    held[static_cast<uint32_t>(Command::strafe)] = (pick & 0xf00) == 0x400;
    // A second draw sets the hold. For example, a draw of 47 gives 47 % 31 = 16, so the next
    // change falls at step + 36.
    nextRandomChange = step + kShortestHold + NextRandom(&randomState) % kHoldRange;
}

void InputScript::CommandsAt(uint64_t step, InputCommands* commands)
{
    if (random)
        ApplyRandom(step);
    // nextChange only moves forward, which is why steps must be asked in ascending order: asking
    // an earlier step later undoes nothing. A random script has no changes, so this loop is idle
    // for it.
    while (nextChange < changes.size() && changes[nextChange].step <= step) {
        held[static_cast<uint32_t>(changes[nextChange].command)] = changes[nextChange].on;
        ++nextChange;
    }
    auto is = [this](Command command) { return held[static_cast<uint32_t>(command)]; };
    *commands = InputCommands {};
    commands->pause = is(Command::pause);
    // Right gives +1 and left gives -1, so holding both cancels to 0.
    commands->turn = (is(Command::turnRight) ? 1.0 : 0.0) - (is(Command::turnLeft) ? 1.0 : 0.0);
    commands->thrust = is(Command::thrust) ? 1.0 : 0.0;
    commands->firePrimary = is(Command::firePrimary);
    commands->fireSecondary = is(Command::fireSecondary);
    commands->fireTertiary = is(Command::fireTertiary);
    commands->loop = is(Command::loop);
    commands->roll = is(Command::roll);
    commands->aerobrake = is(Command::aerobrake);
    commands->strafe = is(Command::strafe);
}
