// The sheets of a painted aircraft seen at roll and loop angles.
#include "AttitudeSheets.h"

#include "ContentFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace attitudesheets {

namespace {

constexpr double kPi = 3.14159265358979323846;
// With 8, 15 and 15 frames: the roll step is 360 / 24 = 15 degrees, the largest bank is 0.5 · 15 ·
// 9 = 67.5 degrees, and the loop step is 360 / 16 = 22.5 degrees.
constexpr double kRollStep = 360.0 / (kRollFrames + 1 + kRoll2Frames);
constexpr double kMaxRoll = 0.5 * kRollStep * (kRollFrames + 1);
constexpr double kLoopStep = 360.0 / (kLoopFrames + 1);

} // namespace

SpritePicture Attitude(const Plane& plane, double roll, double loop)
{
    Canvas canvas(plane.frame, plane.frame);
    const double across = std::cos(roll * kPi / 180.0);
    const double along = std::cos(loop * kPi / 180.0);
    // firm keeps each scale's sign but lifts its size to at least 0.14, so at 90 degrees, where
    // cos is about 0, the plane is drawn thin rather than flat. A negative scale, as at 180
    // degrees, mirrors the picture.
    const auto firm = [](double scale) { return std::copysign(std::max(std::fabs(scale), 0.14), scale); };
    const double sx = firm(across);
    const double sy = firm(along);
    // The banked wing's lift shifts the silhouette a little toward the lower wing.
    const double shift = 0.08 * std::sin(roll * kPi / 180.0);
    const Affine squash = Affine::Scale(sx, sy).Then(Affine::Translate(shift, 0.0));
    // The squash and shift are applied first, in the design's own units, before Place sizes the
    // plane and centres it in the frame; reversing the order would squash about the wrong origin.
    const Affine map = squash.Then(PlanePainter::Place(plane.frame / 2.0, plane.frame / 2.0, plane.size, 0.0));
    PlanePainter::Livery livery = plane.livery;
    // The belly shows when exactly one of the two scales is negative. The top side is lit from
    // 0.72 at a quarter turn up to 1.0 when level.
    const bool belly = across * along < 0.0;
    const double light = 0.72 + 0.28 * std::fabs(across);
    livery.body = Shade(livery.body, belly ? 0.55 : light);
    livery.accent = Shade(livery.accent, belly ? 0.6 : light);
    if (belly)
        livery.canopy = livery.body;
    PlanePainter::Paint(canvas, plane.design, map, livery);
    canvas.DropShadow(0.0, 0.0, 1.0, 0.25);
    return canvas.ToPicture();
}

SpritePicture EngineGlow(uint32_t colour)
{
    Canvas canvas(24, 24);
    // The outer glow fades to zero alpha at radius 11; the white core of radius 4 is blended
    // additively on top of it.
    canvas.Fill({EllipseContour(12, 12, 11, 11)}, RadialGradient({12, 12}, 11, Rgb(colour, 0.9), Rgb(colour, 0.0)));
    canvas.Fill({EllipseContour(12, 12, 4, 4)}, RadialGradient({12, 12}, 4, Rgb(0xFFFFFF, 0.9), Rgb(colour, 0.0)),
        BlendMode::kAdd);
    return canvas.ToPicture();
}

bool AddSheets(ContentFile& file, uint32_t first, const char* name, const Plane& plane)
{
    SheetSettings still;
    still.frameRate = 0.0;
    std::vector<SpritePicture> banks;
    // Four banks right (15, 30, 45, 60 degrees), then four left (−15 to −60).
    for (uint32_t f = 0; f < kRollFrames / 2; ++f)
        banks.push_back(Attitude(plane, kRollStep * (f + 1), 0.0));
    for (uint32_t f = 0; f < kRollFrames / 2; ++f)
        banks.push_back(Attitude(plane, -kRollStep * (f + 1), 0.0));
    std::vector<SpritePicture> overturned;
    for (uint32_t f = 0; f < kRoll2Frames; ++f)
        overturned.push_back(Attitude(plane, kMaxRoll + kRollStep * (f + 0.5), 0.0));
    std::vector<SpritePicture> loops;
    for (uint32_t f = 0; f < kLoopFrames; ++f)
        loops.push_back(Attitude(plane, 0.0, kLoopStep * (f + 1)));
    const std::string label(name);
    // The five IDs first to first + 4 match kSheetsPerType and the IDs UseSheets writes. Each
    // c_str() temporary lives until the end of the whole expression, so each label outlives its
    // AddSheet call.
    return file.AddSheet(first, (label + " level flight").c_str(), {Attitude(plane, 0.0, 0.0)}, still)
        && file.AddSheet(first + 1, (label + " banking").c_str(), banks, still)
        && file.AddSheet(first + 2, (label + " rolling over").c_str(), overturned, still)
        && file.AddSheet(first + 3, (label + " looping").c_str(), loops, still)
        && file.AddSheet(first + 4, (label + " engine glow").c_str(), {EngineGlow(plane.glowColour)}, still);
}

} // namespace attitudesheets
