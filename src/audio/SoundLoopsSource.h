// One gathered sound source of the drone player, and the kinds of source.
#pragma once

#include <cstdint>

// The kind of a sound source; the same numbers name what a drone channel plays.
enum class SoundLoopsSourceType : uint32_t {
    None = 0,
    PlayerAircraft = 1, // the player channel only
    EnemyAircraft = 2,
    EnemyHelicopter = 3,
    Goody = 4,
    Teleporter = 5,
    GroundUnit = 6,
    Carrier = 7,
    Rogue = 8,
    Boss = 9,
    GroundBoss = 10,
    SnakeBoss = 11,
    AirBarrier = 12,
    AmbientEmitter = 13,
};

struct SoundLoopsSource {
    static constexpr uint32_t kNoChannel = 99999999;

    SoundLoopsSourceType type = SoundLoopsSourceType::None;
    uint32_t index = 0;            // slot number; 0 for the carrier; the emitter's table index
    uint32_t band = 3;             // 0 near, 1 middle, 2 far, 3 out of range
    uint32_t channel = kNoChannel; // the drone channel playing it
    double distanceSquared = 1.0e12;
};
