// The effects' sprite art for the generated scenarios: puffs, flames, sparks, bursts, wreck pieces, canopy, clouds.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

// Every picture is square, centred and drawn with soft edges so that it reads at any scale the particles give it;
// frames of one sheet share their palette and differ in shape (noise seeded by frame), so animations shimmer
// instead of jumping. Deterministic: the same arguments always paint the same pixels.
class EffectsPainter {
public:
    // A soft, noisy blob: smoke, dust, steam, flak and fire are blobs of different palettes and roughness.
    struct Blob {
        Colour core;
        Colour rim;
        double roughness; // 0 smooth to 1 ragged
        double density;   // alpha at the centre
        uint32_t seed;
    };
    [[nodiscard]] static std::vector<SpritePicture> Blobs(const Blob& blob, uint32_t size, uint32_t frames);
    // A hot star of `points` rays with a white core.
    [[nodiscard]] static std::vector<SpritePicture> Flash(const Colour& colour, uint32_t size, uint32_t points,
                                                          uint32_t frames);
    // A short glowing streak, the spark of a hit.
    [[nodiscard]] static SpritePicture Spark(uint32_t size);
    // A ring of droplets round a foam centre.
    [[nodiscard]] static std::vector<SpritePicture> Splash(uint32_t size, uint32_t frames);
    // A soft round white glow (debris glows).
    [[nodiscard]] static SpritePicture Glow(uint32_t size);
    // Wreck pieces seen from above in four turned frames: 0 a riveted metal plate, 1 a wing part, 2 rubble.
    [[nodiscard]] static std::vector<SpritePicture> Wreck(uint32_t kind, uint32_t size);
    // A round canopy of alternating panels with the pilot below it.
    [[nodiscard]] static SpritePicture Canopy(uint32_t size);
    // A cloud seen from above: 0 cumulus, 1 a long streak, 2 a small puff.
    [[nodiscard]] static SpritePicture Cloud(uint32_t kind, uint32_t size);
};
