// Painted pictures of the carrier: hull and flight deck, island, bow-wave foam, capture light and damage scar.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

// The carrier points up the picture (its bow at the top row, the play field's heading 0); a play-field unit is a
// pixel. The hull is kHullWidth x kHullLength with its centre at the picture's centre; the runway runs down the
// middle of the deck over kDeckLength.
class CarrierPainter {
public:
    static constexpr uint32_t kHullWidth = 96;
    static constexpr uint32_t kHullLength = 336;
    static constexpr double kDeckLength = 208.0;

    [[nodiscard]] static SpritePicture Hull();
    // The island superstructure, drawn as a raised layer with its own shadow.
    [[nodiscard]] static SpritePicture Island();
    // Frames of a churning patch of foam, laid in a ring round the hull as its wake and bow wave.
    [[nodiscard]] static std::vector<SpritePicture> Foam(uint32_t frames);
    // A round landing light, brightest at its centre, for additive drawing.
    [[nodiscard]] static SpritePicture CaptureLight();
    // A scorched, torn patch of deck plating.
    [[nodiscard]] static SpritePicture DamageScar();
};
