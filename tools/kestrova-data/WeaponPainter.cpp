// Weapons pictures: shaded shells and missiles, glowing energy shots and beams, scorched craters, turret plates.
#include "WeaponPainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A regular polygon about (cx, cy), first corner up.
Contour Polygon(double cx, double cy, double radius, int corners, double turn = 0.0)
{
    Contour contour;
    for (int i = 0; i < corners; ++i) {
        // Using sin for x and -cos for y puts angle 0 straight above the centre, since y grows
        // downward. A turn of pi/8 with 8 corners lays a flat edge along the top.
        const double a = turn + 2.0 * kPi * i / corners;
        contour.push_back({cx + radius * std::sin(a), cy - radius * std::cos(a)});
    }
    return contour;
}

// Light from the upper left across a round body of the given width.
Paint BodyShading(double x0, double x1, const Colour& base)
{
    // The gradient varies only along x: the left edge is 45% of the way to white and the right
    // edge is shaded by 0.55.
    return LinearGradient({x0, 0}, {x1, 0}, Mix(base, Rgb(0xFFFFFF), 0.45), Shade(base, 0.55));
}

} // namespace

SpritePicture WeaponPainter::CannonShell()
{
    Canvas canvas(6, 12);
    Contour shell = {{3, 0.5}, {4.8, 3}, {4.8, 11.5}, {1.2, 11.5}, {1.2, 3}};
    canvas.Fill({shell}, BodyShading(1.2, 4.8, Rgb(0xC89A3C)));
    canvas.Fill({RectContour(1.2, 8.5, 4.8, 10)}, Rgb(0x7A5018));
    // The tip is filled again after the body so its lighter colour covers the body shading there.
    canvas.Fill({{{3, 0.5}, {4.8, 3}, {1.2, 3}}}, Rgb(0xE8D8B0));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Tracer()
{
    Canvas canvas(6, 16);
    // The gradient runs top to bottom, from a bright head to a colour at 0.2 alpha at the tail.
    canvas.Fill({EllipseContour(3, 8, 1.6, 7)}, LinearGradient({0, 0}, {0, 16}, Rgb(0xFFFFE0), Rgb(0xFF7010, 0.2)));
    canvas.Glow(1.5, Rgb(0xFFA030), 0.9);
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::EnergyPellet(const Colour& core, const Colour& rim, uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    // The radius c - 1 leaves a one-pixel margin. The highlight below sits a quarter radius up and
    // left of the centre.
    canvas.Fill({EllipseContour(c, c, c - 1.0, c - 1.0)}, RadialGradient({c, c}, c - 1.0, core, rim));
    canvas.Fill({EllipseContour(c - c * 0.25, c - c * 0.25, c * 0.25, c * 0.25)}, Rgb(0xFFFFFF, 0.85));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Missile(const Colour& body, const Colour& nose)
{
    Canvas canvas(10, 24);
    // The fins are painted first so the body covers their roots. The mirror axis is x = 5, the
    // canvas centre.
    canvas.Fill(MirroredShape({{5, 15}, {9, 20}, {9, 22}, {5, 20}}, 5), Shade(body, 0.7));
    canvas.Fill({RoundedRectContour(3.2, 4, 6.8, 20, 1.0)}, BodyShading(3.2, 6.8, body));
    canvas.Fill({{{5, 0.5}, {6.8, 4.5}, {3.2, 4.5}}}, nose);
    canvas.Fill(MirroredShape({{5, 8}, {7.5, 10}, {5, 10.5}}, 5), Shade(body, 0.6));
    canvas.Fill({EllipseContour(5, 22.2, 1.4, 1.6)}, Rgb(0xFFC040));
    canvas.Glow(1.0, Rgb(0xFF8020), 0.4);
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Beam()
{
    Canvas canvas(10, 32);
    canvas.FillAll([](double x, double y) {
        // across is 0 on the centre line and 1 at the sides. along ramps from 0 to 1 over the
        // first and last 4 rows. At the sides core is e^-9, near 0. At mid-length on the centre
        // line it is 1, giving alpha clamp(1.1) = 1.
        const double across = std::fabs(x - 5.0) / 5.0;
        const double along = std::min({1.0, y / 4.0, (32.0 - y) / 4.0});
        const double core = std::exp(-across * across * 9.0) * along;
        return Colour {0.35 + 0.65 * core, 0.9, 1.0, std::clamp(core * 1.1, 0.0, 1.0)};
    });
    return canvas.ToPicture();
}

std::vector<SpritePicture> WeaponPainter::Bomb(uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(14, 22);
        // The fin spread eases from 5.5 toward 4 and back over the sequence. With 4 frames it is
        // 5.5, 4.44, 4.0, 4.44. When frames is 0, the loop never runs and the vector is empty.
        const double finSpread = 5.5 - 1.5 * std::sin(kPi * frame / frames);
        canvas.Fill(MirroredShape({{7, 15}, {7 + finSpread, 20}, {7 + finSpread, 21.5}, {7, 19.5}}, 7), Rgb(0x4A5238));
        canvas.Fill({EllipseContour(7, 9, 4.2, 8.0)}, BodyShading(2.8, 11.2, Rgb(0x5E6A44)));
        canvas.Fill({RectContour(2.9, 5, 11.1, 6.2)}, Rgb(0xD8C040));
        canvas.Fill({EllipseContour(5.6, 5.5, 1.0, 2.2)}, Rgb(0xFFFFFF, 0.35));
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture WeaponPainter::FlakShell()
{
    Canvas canvas(8, 8);
    canvas.Fill({EllipseContour(4, 4, 3.2, 3.2)}, RadialGradient({3, 3}, 4.0, Rgb(0x808890), Rgb(0x303438)));
    canvas.Fill({RectContour(0.8, 3.4, 7.2, 4.6)}, Rgb(0xC03020));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::EnemyRing(const Colour& colour)
{
    Canvas canvas(10, 10);
    canvas.Fill({EllipseContour(5, 5, 4.2, 4.2), EllipseContour(5, 5, 2.0, 2.0)}, colour);
    // A white core is drawn over the centre after the coloured ring contours.
    canvas.Fill({EllipseContour(5, 5, 1.6, 1.6)}, Rgb(0xFFFFFF));
    canvas.Glow(1.2, colour, 0.7);
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Glow(uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    canvas.FillAll([c](double x, double y) {
        // r is 0 at the centre and 1 at the inscribed circle. light = (1 - r)², so r = 0.5 gives
        // 0.25, and the corners beyond r = 1 clamp to 0.
        const double r = std::hypot(x - c, y - c) / c;
        const double light = std::pow(std::clamp(1.0 - r, 0.0, 1.0), 2.0);
        return Colour {1.0, 1.0, 1.0, light};
    });
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Crater()
{
    Canvas canvas(28, 28);
    canvas.Fill({EllipseContour(14, 14, 12, 11)}, RadialGradient({14, 14}, 12, Rgb(0x181410, 0.95), Rgb(0x3A3020, 0.3)));
    canvas.Fill({EllipseContour(13, 13, 5, 4.5)}, Rgb(0x0C0A08, 0.9));
    for (int ray = 0; ray < 7; ++ray) {
        // Seven rays are spaced 2π/7 apart and offset by 0.3 rad. Each runs from radius 8 to
        // radius 13.
        const double a = 2.0 * kPi * ray / 7.0 + 0.3;
        canvas.Fill(StrokeShape({{14 + 8 * std::cos(a), 14 + 8 * std::sin(a)}, {14 + 13 * std::cos(a), 14 + 13 * std::sin(a)}}, 1.4),
            Rgb(0x2A2218, 0.6));
    }
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Splash()
{
    Canvas canvas(28, 28);
    for (int ring = 0; ring < 3; ++ring) {
        // The ring radii are 5, 9 and 13, with alpha 0.9, 0.65 and 0.4 going outward.
        const double radius = 5.0 + 4.0 * ring;
        const Contour circle = EllipseContour(14, 14, radius, radius, 40);
        canvas.Fill(StrokeShape(std::vector<Vec2>(circle.begin(), circle.end()), 1.6, true), Rgb(0xE8F4FF, 0.9 - 0.25 * ring));
    }
    canvas.Fill({EllipseContour(14, 14, 3, 3)}, Rgb(0xFFFFFF));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::TurretBase(const Colour& plate)
{
    Canvas canvas(30, 30);
    // An octagon with a flat top edge, lit from (11, 11) up-left of centre.
    canvas.Fill({Polygon(15, 15, 13.5, 8, kPi / 8)}, RadialGradient({11, 11}, 18, Mix(plate, Rgb(0xFFFFFF), 0.25), Shade(plate, 0.6)));
    for (int bolt = 0; bolt < 8; ++bolt) {
        const double a = 2.0 * kPi * bolt / 8.0;
        // Eight bolts on a radius of 10.5 inside the 13.5 plate, the first at the top.
        canvas.Fill({EllipseContour(15 + 10.5 * std::sin(a), 15 - 10.5 * std::cos(a), 1.0, 1.0)}, Shade(plate, 0.4));
    }
    canvas.DropShadow(1.0, 1.0, 1.5, 0.5);
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::TurretWreck()
{
    Canvas canvas(30, 30);
    canvas.Fill({Polygon(15, 15, 13, 8, kPi / 8)}, Rgb(0x2C2824));
    canvas.Fill({{{6, 8}, {15, 14}, {10, 24}, {4, 18}}}, Rgb(0x141210));
    canvas.Fill({{{18, 5}, {25, 12}, {17, 16}}}, Rgb(0x4A3A2A));
    canvas.Fill({EllipseContour(17, 18, 4, 3)}, Rgb(0x0A0806));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::GunHead(const Colour& armour, uint32_t size, bool boxy)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    // The hull leaves 1.5 px of margin. The boxy hull reaches 0.8 r above the centre and 0.9 r
    // below it.
    const double r = c - 1.5;
    const Contour hull = boxy ? RoundedRectContour(c - r, c - r * 0.8, c + r, c + r * 0.9, 2.0) : EllipseContour(c, c, r, r);
    canvas.Fill({hull}, RadialGradient({c - r * 0.4, c - r * 0.4}, r * 1.8, Mix(armour, Rgb(0xFFFFFF), 0.35), Shade(armour, 0.5)));
    // The dark circle sits a quarter radius below the centre.
    canvas.Fill({EllipseContour(c, c + r * 0.25, r * 0.3, r * 0.3)}, Shade(armour, 0.35));
    canvas.Outline(0.8, Shade(armour, 0.3));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::MissilePods(const Colour& armour)
{
    Canvas canvas(24, 24);
    canvas.Fill({RoundedRectContour(3, 5, 21, 21, 3)}, RadialGradient({8, 8}, 22, Mix(armour, Rgb(0xFFFFFF), 0.3), Shade(armour, 0.5)));
    for (int pod = 0; pod < 4; ++pod) {
        // The pods sit at x = 6, 10, 14 and 18.
        const double x = 6.0 + 4.0 * pod;
        canvas.Fill({EllipseContour(x, 9, 1.5, 1.5)}, Rgb(0x101010));
        canvas.Fill({{{x, 6.5}, {x + 1.2, 8.2}, {x - 1.2, 8.2}}}, Rgb(0xD03020));
    }
    canvas.Outline(0.8, Shade(armour, 0.3));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::Barrel(uint32_t width, uint32_t length)
{
    Canvas canvas(width, length);
    canvas.Fill({RoundedRectContour(0.5, 0.5, width - 0.5, length - 0.5, 0.8)}, BodyShading(0.5, width - 0.5, Rgb(0x5A6068)));
    // The dark band covers the top 1.5 px of the barrel.
    canvas.Fill({RectContour(0.5, 0.5, width - 0.5, 2.0)}, Rgb(0x202428));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::TentacleBase()
{
    Canvas canvas(36, 36);
    canvas.Fill({EllipseContour(18, 18, 16, 16)}, RadialGradient({14, 14}, 22, Rgb(0x8A6A9A), Rgb(0x2A1A34)));
    canvas.Fill({EllipseContour(18, 18, 9, 9)}, Rgb(0x1A1020));
    for (int tooth = 0; tooth < 10; ++tooth) {
        const double a = 2.0 * kPi * tooth / 10.0;
        // Each tooth is a triangle with two corners on radius 9 at ±0.2 rad and its point on
        // radius 6, pointing inward.
        canvas.Fill({{{18 + 9 * std::sin(a - 0.2), 18 - 9 * std::cos(a - 0.2)}, {18 + 6 * std::sin(a), 18 - 6 * std::cos(a)},
                        {18 + 9 * std::sin(a + 0.2), 18 - 9 * std::cos(a + 0.2)}}},
            Rgb(0xE0D0B0));
    }
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::TentacleSegment()
{
    Canvas canvas(16, 22);
    canvas.Fill({EllipseContour(8, 11, 7, 10.5)}, BodyShading(1, 15, Rgb(0x7A4A8A)));
    // Two grey bands cross the segment, one above and one below its middle row of 11.
    canvas.Fill({RoundedRectContour(2.5, 5, 13.5, 9, 2)}, Rgb(0x5A6270));
    canvas.Fill({RoundedRectContour(2.5, 13, 13.5, 17, 2)}, Rgb(0x5A6270));
    canvas.Fill({EllipseContour(5.5, 11, 1.2, 2.5)}, Rgb(0xFFFFFF, 0.3));
    return canvas.ToPicture();
}

SpritePicture WeaponPainter::TentacleTip()
{
    Canvas canvas(20, 20);
    canvas.Fill(MirroredShape({{10, 1}, {15, 8}, {16, 17}, {10, 14}}, 10), BodyShading(3, 17, Rgb(0x8A5A9A)));
    canvas.Fill({{{10, 1}, {12, 6}, {8, 6}}}, Rgb(0xE8D8C0));
    canvas.Outline(0.8, Rgb(0x2A1A34));
    return canvas.ToPicture();
}
