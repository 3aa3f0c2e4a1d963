// The IDs of the generated 'PART' records, shared by the content that writes them and the content that names them.
#pragma once

#include <cstdint>

// The flying texts take their trail from the first record (sparks) and their arrival burst from the third (fire);
// the maps' emitters name smoke and steam.
namespace particleids {

enum ParticleID : uint32_t {
    kSparks = 1000,
    kSmoke,
    kFire,
    kFlak,
    kSplash,
    kDust,
    kSteam,
    kMuzzleFlash,
};

} // namespace particleids
