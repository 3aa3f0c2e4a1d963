// Generator step: "SplashScreen.kstv", picture record 1000 shown while the game starts: a squadron climbing out
// of the clouds at dusk under the game's name.
#include "Canvas.h"
#include "ContentFile.h"
#include "EmblemPainter.h"
#include "GeneratorStep.h"
#include "Noise.h"
#include "PlanePainter.h"
#include "Preview.h"
#include "TextStamp.h"

#include "display/PictureRecordHeader.h"
#include "foundation/MFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Both PaintSplash and WriteSplashScreen size everything from these two values: the canvas, the
// record header and the row-copy loop.
constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

Canvas PaintSplash()
{
    Canvas canvas(kWidth, kHeight);
    const Noise noise(8);
    // Dusk sky; its top-left pixel also colours the screen around the picture.
    canvas.FillAll([&](double x, double y) {
        // t runs from 0 at the top row to 1 at the bottom. Above t = 0.55 (y = 330) the first two
        // colours blend, and below it the last two do. For example, y = 165 gives t = 0.275,
        // halfway between the first pair.
        const double t = y / kHeight;
        Colour c = t < 0.55 ? Mix(Rgb(0x0C1630), Rgb(0x5A4A7A), t / 0.55) : Mix(Rgb(0x5A4A7A), Rgb(0xF0A060), (t - 0.55) / 0.45);
        // A soft sun glow centred on (560, 470). It falls to 1/e at 140 px sideways or 90 px
        // vertically, and the 0.8 factor keeps even its centre from fully replacing the sky
        // colour.
        const double sun = std::exp(-(std::pow((x - 560) / 140.0, 2.0) + std::pow((y - 470) / 90.0, 2.0)));
        c = Mix(c, Rgb(0xFFE0A0), sun * 0.8);
        return c;
    });
    // Cloud banks lit from below.
    canvas.FillAll([&](double x, double y) {
        // The cloud top wavers around y = 380, displaced by 40 times a noise value sampled along x
        // only, so each column has one cloud top.
        const double base = 380.0 + 40.0 * noise.Fractal(x / 260.0, 3.0, 3);
        // Density is zero above the cloud top and reaches full strength 60 px below it. It is then
        // scaled by a finer noise texture clamped to 0..1.
        const double density = std::clamp((y - base) / 60.0, 0.0, 1.0) *
                               std::clamp(0.6 + noise.Fractal(x / 90.0, y / 50.0, 5, 0.55), 0.0, 1.0);
        // The colour shifts from the first tint at the cloud top to the second tint 180 px below
        // it.
        Colour c = Mix(Rgb(0xF8C890), Rgb(0x6A5070), std::clamp((y - base) / 180.0, 0.0, 1.0));
        c.a = density;
        return c;
    });
    // The squadron: a leader and two wingmen climbing to the upper left.
    const double heading = -0.55;
    const PlanePainter::Livery livery = {Rgb(0x8A9AAE), Rgb(0xD04A2A), Rgb(0x1E3A5C)};
    // The planes go on their own layer so DropShadow acts on the three planes alone before the
    // layer is drawn over the sky and clouds.
    Canvas planes(kWidth, kHeight);
    // The leader is drawn at size 190 and the two wingmen at 140. All three share one heading.
    PlanePainter::Paint(planes, PlanePainter::kJetFighter, PlanePainter::Place(420, 300, 190, heading), livery);
    PlanePainter::Paint(planes, PlanePainter::kJetFighter, PlanePainter::Place(560, 390, 140, heading), livery);
    PlanePainter::Paint(planes, PlanePainter::kJetFighter, PlanePainter::Place(290, 420, 140, heading), livery);
    planes.DropShadow(18, 30, 10, 0.35);
    canvas.Draw(planes, 0, 0);
    // The title and both text lines come after the planes so they sit on top. Their centre x of
    // 400 is half of kWidth.
    EmblemPainter::Title(canvas, 118.0, 150.0);
    TextStamp::Draw(canvas, "AERIAL COMBAT", "DejaVu Sans:bold", "DejaVuSans-Bold.ttf", 22.0, 400, 192,
                    Rgb(0xFFD890), 6.0);
    TextStamp::Draw(canvas, "Loading...", "DejaVu Sans", "DejaVuSans.ttf", 16.0, 400, 575, Rgb(0xFFFFFF, 0.85), 1.0);
    return canvas;
}

bool WriteSplashScreen(const std::filesystem::path& data)
{
    const SpritePicture picture = PaintSplash().ToPicture();
    Preview::Write("splash", picture);
    PictureRecordHeader header = {};
    header.format = PictureRecordHeader::kFormatRGB;
    header.width = kWidth;
    header.height = kHeight;
    // The record is sized by the header and starts zeroed, so any bytes the loop below leaves
    // untouched stay 0.
    std::vector<uint8_t> record(header.RecordBytes(), 0);
    if (!PictureRecordHeader::WriteHeader(header, record, MFile::hostEndianness))
        return false;
    const uint64_t rowBytes = PictureRecordHeader::RowBytes(header.format, kWidth);
    // Record row 0 receives picture row 599, row 1 receives row 598, and so on.
    for (uint32_t row = 0; row < kHeight; ++row) {
        // Bottom row first, as the frame buffer is filled.
        uint8_t* out = record.data() + PictureRecordHeader::kHeaderSize + rowBytes * row;
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = picture.Pixel(x, kHeight - 1 - row);
            // Each output pixel takes bytes 1 to 3 of the picture pixel and skips byte 0, three
            // bytes per pixel.
            out[x * 3 + 0] = p[1];
            out[x * 3 + 1] = p[2];
            out[x * 3 + 2] = p[3];
        }
    }
    ContentFile file("SplashScreen.kstv");
    // The && stops at a failed AddResource, so no file is written in that case.
    return file.AddResource(PictureRecordHeader::kResourceType, 1000, "Splash screen", record) && file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteSplashScreen, 10);

} // namespace
