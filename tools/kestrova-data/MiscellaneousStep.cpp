// Generator step: "Miscellaneous.kstv", the screen faders' images: 51000 (required, never drawn), 51001 the white
// square every fade tile and the briefing grid draw, tinted; 51002 a soft round light.
#include "ContentFile.h"
#include "Canvas.h"
#include "GeneratorStep.h"

namespace {

bool WriteMiscellaneous(const std::filesystem::path& data)
{
    ContentFile file("Miscellaneous.kstv");
    Canvas black(32, 32);
    black.Clear({0, 0, 0, 1});
    Canvas white(32, 32);
    white.Clear({1, 1, 1, 1});
    Canvas dot(64, 64);
    dot.FillAll(RadialGradient({32, 32}, 31, {1, 1, 1, 1}, {1, 1, 1, 0}));
    if (!file.AddSheet(51000, "Fader", {black.ToPicture()}) || !file.AddSheet(51001, "White square", {white.ToPicture()}) ||
        !file.AddSheet(51002, "Soft light", {dot.ToPicture()}))
        return false;
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteMiscellaneous, 25);

} // namespace
