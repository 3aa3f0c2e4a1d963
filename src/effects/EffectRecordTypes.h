// The four-character types of the records the effects read and refer to.
#pragma once

#include "foundation/MResource.h"

#include <cstdint>

namespace effectrecords {
inline constexpr uint32_t kSprite = MResource::MakeType("SPRT");
inline constexpr uint32_t kParticle = MResource::MakeType("PART");
inline constexpr uint32_t kDebris = MResource::MakeType("DEBR");
inline constexpr uint32_t kExplosion = MResource::MakeType("EXPL");
inline constexpr uint32_t kCloud = MResource::MakeType("MOLN");
// A reference to nothing.
inline constexpr uint32_t kNone = 99999999;
// The largest finite single-precision value, for limits that only bound a value from one side.
inline constexpr double kFloatMaximum = 3.4028234663852886e38;
} // namespace effectrecords
