// The sheets of a painted aircraft seen at roll and loop angles, shared by the enemy flyers' content.
#pragma once

#include "Canvas.h"
#include "PlanePainter.h"

#include <cstdint>

class ContentFile;

namespace attitudesheets {

// Frames of the sheets: 8 bank frames (four a side), 15 upside-down frames, 15 loop frames. With both roll sheets a
// roll frame is 15 degrees and the bank range 67.5 degrees; a loop frame is 22.5 degrees.
inline constexpr uint32_t kRollFrames = 8;
inline constexpr uint32_t kRoll2Frames = 15;
inline constexpr uint32_t kLoopFrames = 15;
inline constexpr uint32_t kSheetsPerType = 5;

struct Plane {
    PlanePainter::Design design;
    PlanePainter::Livery livery;
    uint32_t size;       // pixels nose to tail
    uint32_t frame;      // square frame side
    uint32_t glowColour; // engine glow
};

// The plane seen at a roll and a loop angle (degrees): the wings foreshorten with the roll, the fuselage with the
// loop; past a quarter turn the belly shows, darker and mirrored, without the canopy.
SpritePicture Attitude(const Plane& plane, double roll, double loop);
// A round additive engine glow.
SpritePicture EngineGlow(uint32_t colour);
// The five sheets from `first` on: level flight, banking, rolling over, looping, engine glow.
bool AddSheets(ContentFile& file, uint32_t first, const char* name, const Plane& plane);

} // namespace attitudesheets
