// Limits and reference types shared by the weapons records' layouts.
#pragma once

#include "foundation/MResource.h"

#include <cstdint>

namespace recordlimits {

inline constexpr double kNone = 99999999.0;
inline constexpr double kFloatMax = 3.4028234663852886e38;
// The least positive single: a "0 or less" rule replaces everything below it.
inline constexpr double kPositive = 1.1754943508222875e-38;
// One fixed frame of play, seconds: the least fall or lifetime a divisor may take.
inline constexpr double kFrameStep = 0.01;
// Particle counts drive loops; a count from a hostile file must not freeze a frame.
inline constexpr double kMaximumParticleCount = 256.0;
// An image trim cuts pixels from one end of an image, whose sides are 16-bit counts; two trims near the float limit
// would make a segment's length infinite and every position laid from it not a number.
inline constexpr double kImageTrim = 65535.0;
// An offset between points of a mounted sprite (a turret's base, turning point, gun and weapon; a tentacle's base and
// tip turret) lies within images of the same 16-bit sides; offsets near the float limit would overflow when added and
// leave a gun or a tentacle's tip not a number.
inline constexpr double kImageOffset = 65535.0;

inline constexpr uint32_t kSpriteType = MResource::MakeType("SPRT");
inline constexpr uint32_t kParticleType = MResource::MakeType("PART");
inline constexpr uint32_t kSoundCategoryType = MResource::MakeType("SCAT");
inline constexpr uint32_t kExplosionType = MResource::MakeType("EXPL");
inline constexpr uint32_t kProjectileType = MResource::MakeType("PROJ");
inline constexpr uint32_t kEmitterType = MResource::MakeType("EMIT");
inline constexpr uint32_t kWeaponType = MResource::MakeType("WEAP");
inline constexpr uint32_t kTurretType = MResource::MakeType("TURR");

} // namespace recordlimits
