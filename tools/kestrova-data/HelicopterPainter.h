// Top-down helicopters for the generated graphics: a body seen at a bank or pitch, and a spinning rotor disc.
#pragma once

#include "Canvas.h"

#include <cstdint>

// Bodies are drawn without their main rotors (the game spins those as separate sheets over the hubs); the nose
// points up. A design is laid out in a unit frame (nose at y = -1, tail at y = +1) and scaled to the frame.
class HelicopterPainter {
public:
    enum Design : uint32_t {
        kGunship = 0,   // slim tandem-seat body, stub wings with rocket pods, a tail rotor on the boom
        kTransport,     // long box body with two rotor pylons, fore and aft, and a loading ramp
    };

    struct Livery {
        Colour body = Rgb(0x5E6A50);
        Colour accent = Rgb(0xC8A040);
        Colour canopy = Rgb(0x20384E);
    };

    // The body in a square frame of `frame` pixels, `length` pixels nose to tail, banked by `roll` degrees
    // (positive: right side down) and pitched by `pitch` (positive: nose up); the span and the length shrink with
    // the cosines and the side turned away from the light darkens.
    [[nodiscard]] static SpritePicture Body(Design design, uint32_t frame, uint32_t length, const Livery& livery,
        double roll, double pitch);
    // A rotor in motion: `blades` blurred blades over a faint disc, `size` pixels across.
    [[nodiscard]] static SpritePicture Rotor(uint32_t size, uint32_t blades, const Colour& colour);
};
