// Generator step: "Interface.kstv", the dialog controls' images (55000 to 55022). Dialog definitions name them
// in their image tags; the preferences and audio screens draw the switch bars 55006 to 55010.
//
//   55000 55001 55002  wide button: normal, pointer over, pressed (240 x 48 in a 256 x 64 frame)
//   55003 55004 55005  check box: off, pointer over, on (32 x 32)
//   55006 ... 55010    switch bar, level to most tilted (56 x 14 to 56 x 27, over the screens' backing shapes)
//   55011 55012 55013  radio button: off, pointer over, on (32 x 32)
//   55014 55015 55016  square button: normal, pointer over, pressed (64 x 64)
//   55017 55018        arrows left and right (32 x 32)
//   55019 55020        arrows up and down (32 x 32)
//   55021              translucent panel for grouping controls (256 x 256)
//   55022              badge: a small star drawn beside a button's label (32 x 32)
#include "Canvas.h"
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "InterfacePainter.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The three looks of a control share its shape; the face colour and a glow change.
enum class Look { kNormal, kOver, kPressed };

Colour Face(Look look)
{
    switch (look) {
    case Look::kOver: return Rgb(0x2A6AB8);
    case Look::kPressed: return Rgb(0xB86A1A);
    default: return Rgb(0x34465E);
    }
}

SpritePicture Button(uint32_t width, uint32_t height, double x0, double y0, double x1, double y1, Look look)
{
    Canvas canvas(width, height);
    const double push = look == Look::kPressed ? 1.0 : 0.0;
    InterfacePainter::Panel(canvas, x0, y0 + push, x1, y1 + push, (y1 - y0) * 0.3, Face(look), 0.95);
    if (look == Look::kOver)
        canvas.Glow(4.0, Rgb(0x60C0FF), 0.7);
    if (look == Look::kPressed)
        canvas.Glow(4.0, Rgb(0xFFA040), 0.7);
    return canvas.ToPicture();
}

SpritePicture CheckBox(Look look, bool on)
{
    Canvas canvas(32, 32);
    InterfacePainter::Panel(canvas, 5, 5, 27, 27, 4, on ? Face(Look::kPressed) : Face(look));
    if (on)
        canvas.Fill(StrokeShape({{10, 16}, {14, 21}, {23, 10}}, 3.5), Rgb(0xFFFFFF));
    return canvas.ToPicture();
}

SpritePicture RadioButton(Look look, bool on)
{
    Canvas canvas(32, 32);
    const Colour face = on ? Face(Look::kPressed) : Face(look);
    canvas.Fill({EllipseContour(16, 16, 11, 11)}, LinearGradient({0, 5}, {0, 27}, Shade(face, 1.5), Shade(face, 0.5)));
    canvas.Fill({EllipseContour(16, 16, 9, 9)}, LinearGradient({0, 7}, {0, 25}, Shade(face, 1.0), Shade(face, 0.7)));
    if (on)
        canvas.Fill({EllipseContour(16, 16, 4.5, 4.5)}, RadialGradient({14.5, 14.5}, 6, Rgb(0xFFFFFF), Rgb(0xFFD080)));
    return canvas.ToPicture();
}

// Switch bar k: a metal bar over backing shape k of the settings screens (points as offsets from the bar's
// centre, y up). The picture is 64 x 32 with the bar's centre in the middle, the shape inset by one unit.
SpritePicture SwitchBar(uint32_t k)
{
    static constexpr double kX[5][6] = {{-28, -28, -28, 28, 28, 28}, {-16, -28, -28, 28, 28, 16},
                                        {-15, -28, -28, 28, 28, 15}, {-14, -28, -28, 28, 28, 14},
                                        {-14, -28, -28, 28, 28, 14}};
    static constexpr double kY[5][6] = {{-7, 0, 7, 7, 0, -7}, {-9, -4, 9, 9, -4, -9}, {-11, -1, 11, 11, -1, -11},
                                        {-13, 1, 13, 13, 1, -13}, {-13, 2, 14, 14, 2, -13}};
    Canvas canvas(64, 32);
    Contour shape;
    for (int i = 0; i < 6; ++i) {
        const double x = kX[k][i] * (26.0 / 28.0);
        const double y = kY[k][i] * 0.86;
        shape.push_back({32 + x, 16 - y});
    }
    canvas.Fill({shape}, LinearGradient({0, 2}, {0, 30}, Rgb(0xF0F4F8), Rgb(0x5A6470)));
    std::vector<Vec2> rim(shape.begin(), shape.end());
    canvas.Fill(StrokeShape(rim, 1.2, true), Rgb(0x1A2028), BlendMode::kAtop);
    canvas.Fill({RectContour(30, 4, 34, 28)}, Rgb(0xFFB020), BlendMode::kAtop, 0.9);
    return canvas.ToPicture();
}

SpritePicture Arrow(double angle)
{
    Canvas canvas(32, 32);
    InterfacePainter::Panel(canvas, 2, 2, 30, 30, 6, Face(Look::kNormal));
    Contour head = {{16, 7}, {25, 20}, {7, 20}};
    const double c = std::cos(angle), s = std::sin(angle);
    for (Vec2& p : head)
        p = {16 + (p.x - 16) * c - (p.y - 16) * s, 16 + (p.x - 16) * s + (p.y - 16) * c};
    canvas.Fill({head}, Rgb(0xFFFFFF));
    return canvas.ToPicture();
}

bool WriteInterface(const std::filesystem::path& data)
{
    constexpr double kPi = 3.14159265358979323846;
    ContentFile file("Interface.kstv");
    bool ok = true;
    auto add = [&](uint32_t id, const char* name, const SpritePicture& picture) {
        ok = ok && file.AddSheet(id, name, {picture});
    };
    add(55000, "Button", Button(256, 64, 8, 8, 248, 56, Look::kNormal));
    add(55001, "Button over", Button(256, 64, 8, 8, 248, 56, Look::kOver));
    add(55002, "Button pressed", Button(256, 64, 8, 8, 248, 56, Look::kPressed));
    add(55003, "Check box", CheckBox(Look::kNormal, false));
    add(55004, "Check box over", CheckBox(Look::kOver, false));
    add(55005, "Check box on", CheckBox(Look::kNormal, true));
    for (uint32_t k = 0; k < 5; ++k)
        add(55006 + k, ("Switch bar " + std::to_string(k + 1)).c_str(), SwitchBar(k));
    add(55011, "Radio button", RadioButton(Look::kNormal, false));
    add(55012, "Radio button over", RadioButton(Look::kOver, false));
    add(55013, "Radio button on", RadioButton(Look::kNormal, true));
    add(55014, "Square button", Button(64, 64, 6, 6, 58, 58, Look::kNormal));
    add(55015, "Square button over", Button(64, 64, 6, 6, 58, 58, Look::kOver));
    add(55016, "Square button pressed", Button(64, 64, 6, 6, 58, 58, Look::kPressed));
    add(55017, "Arrow left", Arrow(-kPi / 2.0));
    add(55018, "Arrow right", Arrow(kPi / 2.0));
    add(55019, "Arrow up", Arrow(0.0));
    add(55020, "Arrow down", Arrow(kPi));
    {
        Canvas panel(256, 256);
        InterfacePainter::Panel(panel, 4, 4, 252, 252, 16, Rgb(0x18283C), 0.75);
        add(55021, "Panel", panel.ToPicture());
    }
    {
        Canvas badge(32, 32);
        Contour star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? 13.0 : 5.5;
            const double a = -kPi / 2.0 + kPi * i / 5.0;
            star.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
        }
        badge.Fill({star}, LinearGradient({0, 3}, {0, 29}, Rgb(0xFFF0A0), Rgb(0xD09010)));
        badge.Outline(1.2, Rgb(0x402000));
        add(55022, "Badge", badge.ToPicture());
    }
    return ok && file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteInterface, 70);

} // namespace
