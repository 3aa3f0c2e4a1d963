// Generator step: "Titles.kstv", the menu pictures: the companion's picture, logo, emblem animation, menu
// background shapes, briefing portrait, hangar platforms and plane emblems.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "PlanePainter.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The 16 shapes of the menu background (52013 on). Shapes 0 to 7 slide along y and are turned by -pi/4 or 3pi/4,
// so they point up and to the right; shapes 8 to 15 slide along x, mirrored when they move right, so they face
// left. Drawn additively in a faint tint, so they are light silhouettes at 128 pixels, shown at half size.
bool AddMenuShapes(ContentFile& file)
{
    static constexpr PlanePainter::Design kDesigns[8] = {
        PlanePainter::kJetFighter, PlanePainter::kDeltaFighter, PlanePainter::kPropFighter, PlanePainter::kBomber,
        PlanePainter::kTwinBoom, PlanePainter::kInterceptor, PlanePainter::kHelicopter, PlanePainter::kFlyingWing};
    SheetSettings settings;
    settings.horizontalScale = 0.5;
    settings.verticalScale = 0.5;
    for (uint32_t i = 0; i < 16; ++i) {
        Canvas canvas(128, 128);
        const double angle = i < 8 ? kPi / 4.0 : -kPi / 2.0;
        PlanePainter::PaintSilhouette(canvas, kDesigns[i % 8], PlanePainter::Place(64, 64, 100, angle),
                                      {1.0, 1.0, 1.0, 1.0});
        canvas.Glow(4.0, {1.0, 1.0, 1.0, 1.0}, 0.5);
        const std::string name = "Menu shape " + std::to_string(i + 1);
        if (!file.AddSheet(52013 + i, name.c_str(), {canvas.ToPicture()}, settings))
            return false;
    }
    return true;
}

bool WriteTitles(const std::filesystem::path& data)
{
    ContentFile file("Titles.kstv");
    if (!AddMenuShapes(file))
        return false;
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteTitles, 30);

} // namespace
