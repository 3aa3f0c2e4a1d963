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

// A flyer record drawn with the five sheets from `first` on, its engine glow `glowY` units ahead of its centre in
// the glow's colour.
template <typename Record>
void UseSheets(Record& record, uint32_t first, double glowY, uint32_t glowColour)
{
    record.useNormalImage = 1;
    record.normalImageID = first;
    record.useRollImage = record.useRollImage2 = record.useLoopImage = 1;
    record.rollImageID = first + 1;
    record.rollImageFrames = kRollFrames;
    record.rollImage2ID = first + 2;
    record.rollImage2Frames = kRoll2Frames;
    record.loopImageID = first + 3;
    record.loopImageFrames = kLoopFrames;
    record.useGlowImage = 1;
    record.glowImageID = first + 4;
    record.glowOffsetY = static_cast<float>(glowY);
    const Colour glow = Rgb(glowColour);
    record.glowRed = static_cast<float>(glow.r);
    record.glowGreen = static_cast<float>(glow.g);
    record.glowBlue = static_cast<float>(glow.b);
}

} // namespace attitudesheets
