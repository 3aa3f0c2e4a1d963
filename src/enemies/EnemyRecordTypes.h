// The four-character types of the enemy flyers' records and of the records they refer to.
#pragma once

#include "foundation/MResource.h"

#include <cstdint>
#include <cstring>

namespace enemyrecords {
inline constexpr uint32_t kEnemyAircraft = MResource::MakeType("EAIR");
inline constexpr uint32_t kEnemyRogue = MResource::MakeType("EROG");
inline constexpr uint32_t kEnemyHelicopter = MResource::MakeType("EHEL");
inline constexpr uint32_t kSprite = MResource::MakeType("SPRT");
inline constexpr uint32_t kWeapon = MResource::MakeType("WEAP");
inline constexpr uint32_t kExplosion = MResource::MakeType("EXPL");
inline constexpr uint32_t kParticle = MResource::MakeType("PART");
inline constexpr uint32_t kSoundCategory = MResource::MakeType("SCAT");
// A reference to nothing.
inline constexpr uint32_t kNone = 99999999;
// The largest finite single-precision value, for limits that bound a value from one side only.
inline constexpr double kFloatMaximum = 3.4028234663852886e38;

// Whether a spare word kept in the file's byte order is set (any byte not zero, whatever the order).
[[nodiscard]] inline bool SpareWordSet(const uint8_t (&word)[4])
{
    return (word[0] | word[1] | word[2] | word[3]) != 0;
}

// A spare word kept in the file's byte order: a 1 from a file of the other order reads above 1 and is cleared.
inline void ClearForeignSpare(uint8_t (&word)[4])
{
    uint32_t value = 0;
    memcpy(&value, word, sizeof(value));
    if (value > 1)
        memset(word, 0, sizeof(word));
}
} // namespace enemyrecords
