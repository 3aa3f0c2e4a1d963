// Generator step: "Titles.kstv", the menu pictures: the companion's picture, logo, emblem animation, menu
// background shapes, briefing portrait, hangar platforms and plane emblems.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "EmblemPainter.h"
#include "PlanePainter.h"
#include "PortraitPainter.h"

#include <cmath>
#include <string>
#include <vector>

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

// The companion standing: her head and shoulders over a flight suit, `width` pixels wide and twice as high.
void PaintCompanionFigure(Canvas& canvas, double x, double y, double width, const PortraitPainter::Expression& expression,
                          bool withBackground)
{
    const PortraitPainter::Character vix = PortraitPainter::Companion();
    const double w = width;
    auto P = [&](double u, double v) { return Vec2{x + u * w, y + v * w}; };
    const Colour suit = vix.clothes;
    if (withBackground)
        canvas.FillAll(RadialGradient(P(0.5, 0.5), w, Shade(vix.backdrop, 1.5), Shade(vix.backdrop, 0.4)));
    const Paint suitPaint = LinearGradient(P(0.1, 0), P(0.9, 0), Shade(suit, 1.25), Shade(suit, 0.6));
    // Arms, legs and torso, then the head and shoulders over them.
    canvas.Fill(StrokeShape({P(0.16, 0.88), P(0.12, 1.25), P(0.2, 1.55)}, w * 0.11), Shade(suit, 0.8));
    canvas.Fill(StrokeShape({P(0.84, 0.88), P(0.88, 1.25), P(0.8, 1.55)}, w * 0.11), Shade(suit, 0.8));
    canvas.Fill({EllipseContour(P(0.2, 1.6).x, P(0, 1.6).y, w * 0.05, w * 0.06),
                 EllipseContour(P(0.8, 1.6).x, P(0, 1.6).y, w * 0.05, w * 0.06)},
                vix.skin);
    canvas.Fill({{P(0.3, 1.6), P(0.49, 1.6), P(0.47, 2.0), P(0.3, 2.0)}, {P(0.51, 1.6), P(0.7, 1.6), P(0.7, 2.0), P(0.53, 2.0)}},
                suitPaint);
    canvas.Fill({{P(0.16, 0.86), P(0.84, 0.86), P(0.74, 1.62), P(0.26, 1.62)}}, suitPaint);
    canvas.Fill({RectContour(P(0.27, 0).x, P(0, 1.48).y, P(0.73, 0).x, P(0, 1.55).y)}, Rgb(0x2A2018));
    canvas.Fill({RectContour(P(0.46, 0).x, P(0, 1.48).y, P(0.54, 0).x, P(0, 1.55).y)}, Rgb(0xD8C080));
    canvas.Fill(StrokeShape({P(0.5, 0.9), P(0.5, 1.47)}, w * 0.008), Rgb(0xC8C8C0));
    canvas.Fill({EllipseContour(P(0.64, 1.0).x, P(0, 1.0).y, w * 0.04, w * 0.04)}, Rgb(0xD0A040));
    PortraitPainter::Paint(canvas, vix, expression, x, y, w);
}

bool AddCompanion(ContentFile& file)
{
    // The main menu's picture, upper and lower halves (512 x 512 each, drawn at half size).
    Canvas figure(512, 1024);
    PaintCompanionFigure(figure, 0, 20, 512, PortraitPainter::Expression(), false);
    Canvas top(512, 512);
    Canvas bottom(512, 512);
    top.Draw(figure, 0, 0);
    bottom.Draw(figure, 0, -512);
    SheetSettings half;
    half.horizontalScale = 0.5;
    half.verticalScale = 0.5;
    if (!file.AddSheet(52000, "Vix upper half", {top.ToPicture()}, half) ||
        !file.AddSheet(52001, "Vix lower half", {bottom.ToPicture()}, half))
        return false;

    // The briefing portrait: the face's detail point lies 26 units left of and 131 above the picture's centre, where
    // the talking and blinking details are drawn over it.
    const double size = 200.0;
    const double originX = 2.0;
    const double originY = 27.0;
    auto render = [&](const PortraitPainter::Expression& expression) {
        Canvas canvas(256, 512);
        PaintCompanionFigure(canvas, originX, originY, size, expression, false);
        return canvas;
    };
    PortraitPainter::Expression calm;
    if (!file.AddSheet(52029, "Vix briefing", {render(calm).ToPicture()}))
        return false;
    const int32_t detailX = 102 - 48;
    const int32_t detailY = 125 - 48;
    auto detail = [&](const Canvas& full) {
        Canvas crop(96, 96);
        crop.Draw(full, -detailX, -detailY);
        return crop.ToPicture();
    };
    std::vector<SpritePicture> talking;
    for (uint32_t frame = 0; frame < 4; ++frame)
        talking.push_back(detail(render(PortraitPainter::Talking(calm, frame))));
    PortraitPainter::Expression blink = calm;
    blink.eyesClosed = true;
    return file.AddSheet(52030, "Vix briefing talking", talking) &&
           file.AddSheet(52031, "Vix briefing blinking", {detail(render(blink))});
}

bool AddLogos(ContentFile& file)
{
    Canvas logo(512, 128);
    PlanePainter::PaintSilhouette(logo, PlanePainter::kJetFighter, PlanePainter::Place(482, 20, 40, 1.1), Rgb(0xE8F0FF));
    logo.Fill(StrokeShape({{40, 104}, {470, 104}}, 3.0), Rgb(0xFFB020));
    EmblemPainter::Title(logo, 68.0, 86.0);
    Canvas loading(512, 64);
    EmblemPainter::Title(loading, 50.0, 50.0);
    if (!file.AddSheet(52003, "Logo", {logo.ToPicture()}) || !file.AddSheet(52006, "Loading title", {loading.ToPicture()}))
        return false;
    // Six frames of the emblem turning half a turn (it looks the same from behind).
    for (uint32_t frame = 0; frame < 6; ++frame) {
        Canvas canvas(128, 128);
        const double angle = kPi * frame / 6.0;
        EmblemPainter::SpinningRoundel(canvas, std::cos(angle), false);
        const std::string name = "Emblem " + std::to_string(frame + 1);
        if (!file.AddSheet(52007 + frame, name.c_str(), {canvas.ToPicture()}))
            return false;
    }
    return true;
}

bool AddHangar(ContentFile& file)
{
    auto platform = [](const Colour& light) {
        Canvas canvas(128, 128);
        canvas.Fill({EllipseContour(64, 64, 60, 60)}, RadialGradient({54, 52}, 70, Rgb(0x6A7480), Rgb(0x22282E)));
        Shape marks;
        for (int i = 0; i < 12; ++i) {
            const double a = kPi * i / 6.0;
            marks.push_back(RectContour(-3, -58, 3, -50));
            for (Vec2& p : marks.back())
                p = {64 + p.x * std::cos(a) - p.y * std::sin(a), 64 + p.x * std::sin(a) + p.y * std::cos(a)};
        }
        canvas.Fill(marks, light);
        std::vector<Vec2> ring;
        const Contour circle = EllipseContour(64, 64, 44, 44);
        ring.assign(circle.begin(), circle.end());
        canvas.Fill(StrokeShape(ring, 2.5, true), light);
        canvas.Glow(4.0, light, 0.4);
        return canvas.ToPicture();
    };
    Canvas destroyed(64, 64);
    PlanePainter::PaintSilhouette(destroyed, PlanePainter::kJetFighter, PlanePainter::Place(32, 32, 50, 0.3), Rgb(0x505050));
    destroyed.Fill(StrokeShape({{10, 10}, {54, 54}}, 6.0), Rgb(0xE02020));
    destroyed.Fill(StrokeShape({{54, 10}, {10, 54}}, 6.0), Rgb(0xE02020));
    Canvas buy(64, 64);
    buy.Fill({EllipseContour(32, 32, 26, 26)}, LinearGradient({10, 10}, {54, 54}, Rgb(0xFFE070), Rgb(0xB07810)));
    buy.Fill({EllipseContour(32, 32, 19, 19)}, Rgb(0xE0A830), BlendMode::kAtop);
    buy.Outline(1.5, Rgb(0x402800));
    if (!file.AddSheet(52032, "Platform selected", {platform(Rgb(0x40FF80))}) ||
        !file.AddSheet(52033, "Platform reserve", {platform(Rgb(0x60A0FF))}) ||
        !file.AddSheet(52034, "Plane destroyed", {destroyed.ToPicture()}) ||
        !file.AddSheet(52035, "Plane for sale", {buy.ToPicture()}))
        return false;
    for (uint32_t i = 0; i < 15; ++i) {
        Canvas canvas(64, 64);
        EmblemPainter::Emblem(canvas, i);
        const std::string name = "Plane emblem " + std::to_string(i + 1);
        if (!file.AddSheet(52036 + i, name.c_str(), {canvas.ToPicture()}))
            return false;
    }
    return true;
}

bool WriteTitles(const std::filesystem::path& data)
{
    ContentFile file("Titles.kstv");
    if (!AddCompanion(file) || !AddLogos(file) || !AddMenuShapes(file) || !AddHangar(file))
        return false;
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteTitles, 30);

} // namespace
