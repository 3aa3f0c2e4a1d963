// A pilot for whole-level runs: each simulation step it reads where the controlled plane, the enemies, the level's
// components and the carrier are, and holds the commands an input script holds (turn left or right, thrust, fire).
#pragma once

#include "shell/InputCommands.h"

#include <cstdint>

// One pilot per run, asked by play's command source once per step. What it aims for, in order: nothing while the
// carrier flies the plane or once the warp is under way; the deck (from astern, or from ahead when a long try astern
// fails) when the level asks for the landing or the tank runs low; an enemy close by; the nearest loose component,
// pushed towards the carrier, while the level lacks components; the carrier during the escort; else the nearest
// enemy in the air. It fires in bursts whenever an enemy is in a narrow cone ahead and no component is. Main thread
// only.
class Autopilot {
public:
    enum class Aim : uint32_t { none, land, component, escort, enemy, carrier, count };

    // The level stages the pilot steers by: the escort's call, the landing's call and the warp's start.
    static constexpr uint32_t kEscortCall = 32;
    static constexpr uint32_t kLandingCall = 36;
    static constexpr uint32_t kWarpStart = 39;

    // The commands of one simulation step, chosen from the world as it stands.
    [[nodiscard]] InputCommands Steer();

    // The steps flown, and how many of them aimed at each kind of target.
    uint64_t steps = 0;
    uint64_t stepsAiming[static_cast<uint32_t>(Aim::count)] = {};
    Aim aim = Aim::none;
    // Steps spent aiming for the deck, and whether the current try comes in over the bow.
    uint64_t landingSteps = 0;
    bool fromAhead = false;
};
