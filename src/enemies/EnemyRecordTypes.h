// The four-character types of the enemy flyers' records and of the records they refer to.
#pragma once

#include "foundation/MResource.h"

#include <cstdint>

namespace enemyrecords {
inline constexpr uint32_t kEnemyAircraft = MResource::MakeType("EAIR");
inline constexpr uint32_t kEnemyRogue = MResource::MakeType("EROG");
inline constexpr uint32_t kSprite = MResource::MakeType("SPRT");
inline constexpr uint32_t kWeapon = MResource::MakeType("WEAP");
inline constexpr uint32_t kExplosion = MResource::MakeType("EXPL");
inline constexpr uint32_t kParticle = MResource::MakeType("PART");
inline constexpr uint32_t kSoundCategory = MResource::MakeType("SCAT");
// A reference to nothing.
inline constexpr uint32_t kNone = 99999999;
// The largest finite single-precision value, for limits that bound a value from one side only.
inline constexpr double kFloatMaximum = 3.4028234663852886e38;
} // namespace enemyrecords
