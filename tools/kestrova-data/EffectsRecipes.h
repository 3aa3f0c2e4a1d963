// The debris and explosion records of the generated scenarios, as any family's content builds them.
#pragma once

#include "effects/DebrisPropertiesResource.h"
#include "effects/ExplosionPropertiesResource.h"

#include <cstdint>
#include <vector>

namespace effectsrecipes {

// A record ID and how many of it.
struct Slot {
    uint32_t id;
    uint32_t count;
};

// A tumbling piece on `sheet` that trails the particle `trail` and bursts into `burstCount` of `burst` (99999999:
// none), with the shared debris glow when `glow`.
DebrisPropertiesResource MakeDebris(uint32_t sheet, uint32_t trail, uint32_t burst, uint32_t burstCount, bool glow);
// Particle clusters and debris pieces started together.
ExplosionPropertiesResource MakeExplosion(const std::vector<Slot>& particleSlots, const std::vector<Slot>& debrisSlots);

} // namespace effectsrecipes
