// Generator step: "Graphics.kstv", the play and menu graphics 53000 to 53054: indicator arrow, lock brackets and
// chevrons, warp field and black hole, trails, HUD placards, radar icons, bomb sight and landing marker, the
// flyover landscape and sky, the information panel strip and bars, hangar bars and frames, and the weather.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "InterfacePainter.h"
#include "LandscapePainter.h"
#include "Noise.h"
#include "PlanePainter.h"
#include "TextStamp.h"

#include "display/SpriteHandler.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The fontconfig pattern and the DejaVu file name it must resolve to, passed together to
// TextStamp::Draw for the placard lettering.
constexpr const char* kBold = "DejaVu Sans:bold";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

// The sheet settings for a builder pixel mode. By default the sheet is not tiled and runs at 10
// frames per second; the bomb sight, for example, uses Mode(kPixelRGBA, false, 12.0).
SheetSettings Mode(uint32_t pixelMode, bool tiled = false, double frameRate = 10.0)
{
    SheetSettings settings;
    settings.pixelMode = pixelMode;
    settings.tiled = tiled;
    settings.frameRate = frameRate;
    return settings;
}

// A closed stroke around a circle. The circle is sampled with radius × 3 points, but never fewer
// than 24: radius 18 gives 54 points, radius 4.5 gives 24.
Shape Ring(double cx, double cy, double radius, double width)
{
    std::vector<Vec2> points;
    const Contour circle = EllipseContour(cx, cy, radius, radius, std::max(24, static_cast<int>(radius * 3)));
    points.assign(circle.begin(), circle.end());
    return StrokeShape(points, width, true);
}

SpritePicture LockBracket()
{
    // The bottom-left corner of a target frame: the corner at the centre, arms up and to the right.
    Canvas canvas(32, 32);
    // A 3-wide stroke that runs down from (16,4) to the frame's centre and then right to (28,16).
    // The glow is added afterwards so that it follows the stroke.
    canvas.Fill(StrokeShape({{16, 4}, {16, 16}, {28, 16}}, 3.0), Rgb(0xFF5030));
    canvas.Glow(2.0, Rgb(0xFF8040), 0.8);
    return canvas.ToPicture();
}

// Each pixel's colour is computed from its polar position. r is 0 at the centre and 1 at 128
// pixels out, and a is the angle.
SpritePicture WarpField()
{
    Canvas canvas(256, 256);
    const Noise noise(5);
    canvas.FillAll([&](double x, double y) {
        const double dx = x - 128.0, dy = y - 128.0;
        const double r = std::sqrt(dx * dx + dy * dy) / 128.0;
        const double a = std::atan2(dy, dx);
        // Five spiral arms that wind with the radius (r × 14), perturbed by noise; swirl stays
        // between 0 and 1.
        const double swirl = 0.5 + 0.5 * std::sin(a * 5.0 + r * 14.0 + noise.Sample(r * 4, a * 2) * 2.0);
        // The envelope rises from 0 at the centre, peaks at 2/3 at r = 1/3, and falls back to 0 at
        // r = 1. This leaves a ring-shaped glow.
        const double envelope = std::clamp(1.0 - r, 0.0, 1.0) * std::clamp(r * 3.0, 0.0, 1.0);
        const double glow = std::pow(envelope, 1.2) * (0.35 + 0.65 * swirl);
        Colour c = Mix(Rgb(0x4020FF), Rgb(0x40F0FF), swirl);
        // Cubing the envelope confines the whitening to the brightest band around r = 1/3.
        c = Mix(c, Rgb(0xFFFFFF), std::pow(envelope, 3.0));
        // The peak glow is (2/3)^1.2 ≈ 0.615, so alpha reaches at most about 0.86 and the field is
        // never fully opaque.
        c.a = std::clamp(glow * 1.4, 0.0, 1.0);
        return c;
    });
    return canvas.ToPicture();
}

SpritePicture BlackHole()
{
    Canvas canvas(256, 256);
    canvas.FillAll([&](double x, double y) {
        const double dx = x - 128.0, dy = y - 128.0;
        const double r = std::sqrt(dx * dx + dy * dy) / 128.0;
        const double a = std::atan2(dy, dx);
        // Inside 0.55 of the radius, about 70 pixels, the disc is opaque black.
        if (r < 0.55)
            return Colour{0, 0, 0, 1};
        // A narrow Gaussian rim centred at r = 0.6 blends the colour towards white there.
        const double rim = std::exp(-std::pow((r - 0.6) / 0.06, 2.0));
        const double arms = 0.5 + 0.5 * std::sin(a * 3.0 - r * 18.0);
        Colour c = Mix(Rgb(0x000000), Rgb(0xFFFFFF), rim);
        // Alpha is 1 at the disc's edge. By r = 1 it falls to 0.6 × arms, that is, between 0 and
        // 0.6, and the three spiral arms (a × 3) keep more of it than the gaps between them.
        c.a = std::clamp(1.0 - (r - 0.55) / 0.45 * (1.0 - 0.6 * arms), 0.0, 1.0);
        return c;
    });
    return canvas.ToPicture();
}

// A ribbon texture across s (the width of a trail), the same along t. `premultiply` decides the builder's
// background: a light picture is stored multiplied by alpha, a dark one as plain light.
SpritePicture Ribbon(uint32_t width, uint32_t height, double softness, bool premultiply)
{
    SpritePicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // s runs from −1 to 1 across the width. The profile is a Gaussian of the given
            // softness multiplied by (1 − s²), so it reaches 0 at both edges. With width 32 and
            // softness 0.55, the middle columns give about 255 and column 0 gives 1.
            const double s = (x + 0.5) / width * 2.0 - 1.0;
            const double a = std::exp(-std::pow(s / softness, 2.0)) * (1.0 - s * s);
            uint8_t* p = picture.Pixel(x, y);
            // The profile goes into the first byte of each pixel, and the other three bytes are
            // set to 255.
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
            p[1] = p[2] = p[3] = 255;
        }
    }
    if (!premultiply)
        picture.pixels[1] = picture.pixels[2] = picture.pixels[3] = 0;
    return picture;
}

SpritePicture WarningPlacard(const char* text, const Colour& face, const Colour& ink)
{
    Canvas canvas(256, 64);
    // A 256 × 64 panel inset 4 pixels at the sides and 6 at the top and bottom, with corner radius
    // 10. The stripes and text are drawn onto it.
    InterfacePainter::Panel(canvas, 4, 6, 252, 58, 10, face, 0.92);
    // Hazard stripes at both ends.
    Shape stripes;
    for (int i = 0; i < 4; ++i) {
        // Four slanted stripes 9 apart at each end, mirrored about x = 128. For i = 0, the left
        // stripe runs from x 12–17 at the top to 19–24 at the bottom.
        const double x = 12 + i * 9;
        stripes.push_back({{x, 12}, {x + 5, 12}, {x + 12, 52}, {x + 7, 52}});
        stripes.push_back({{256 - x, 12}, {256 - x - 5, 12}, {256 - x - 12, 52}, {256 - x - 7, 52}});
    }
    // The stripes are filled with kAtop at 0.8 opacity.
    canvas.Fill(stripes, Rgb(0x101010), BlendMode::kAtop, 0.8);
    TextStamp::Draw(canvas, text, kBold, kBoldFile, 21.0, 128, 40, ink, 1.5);
    return canvas.ToPicture();
}

std::vector<SpritePicture> RadarIcons()
{
    std::vector<SpritePicture> icons;
    // The frame index is the icon's identity. Frames 0, 8, 11, 12 and 52 to 63 have no case and
    // stay blank.
    for (uint32_t frame = 0; frame < 64; ++frame) {
        Canvas canvas(16, 16);
        auto dot = [&](const Colour& c, double r) { canvas.Fill({EllipseContour(8, 8, r, r)}, c); };
        switch (frame) {
        case 1: // the player's plane
            PlanePainter::PaintSilhouette(canvas, PlanePainter::kJetFighter, PlanePainter::Place(8, 8, 14, 0.0),
                                          Rgb(0x40FF60));
            break;
        case 2: canvas.Fill({{{8, 2}, {13, 13}, {8, 10}, {3, 13}}}, Rgb(0xFF3030)); break; // enemy aircraft
        case 3: canvas.Fill({{{8, 2}, {13, 13}, {8, 10}, {3, 13}}}, Rgb(0xFF40FF)); break; // rogues
        case 4: canvas.Fill({RectContour(4, 4, 12, 12)}, Rgb(0xFF8020)); break;            // ground units
        case 5: dot(Rgb(0xFFFF40), 3.0); break;                                            // goodies
        case 6: dot(Rgb(0x40FFFF), 3.5); break;                                            // components
        case 7: canvas.Fill(Ring(8, 8, 4.5, 1.6), Rgb(0xB060FF)); break;                   // teleporters
        case 9: dot(Rgb(0xFF2060), 4.5); break;                                            // snake head
        case 10: dot(Rgb(0xC01848), 3.0); break;                                           // snake segments
        case 13: // the warp point
            canvas.Fill(Ring(8, 8, 5.5, 1.5), Rgb(0x60C0FF));
            dot(Rgb(0xFFFFFF), 2.0);
            break;
        case 14: canvas.Fill({RectContour(6, 6, 10, 10)}, Rgb(0xC0C0C0)); break;          // air barriers
        case 15: // helicopters: a cross
            canvas.Fill(StrokeShape({{3, 3}, {13, 13}}, 2.0), Rgb(0xFF6060));
            canvas.Fill(StrokeShape({{13, 3}, {3, 13}}, 2.0), Rgb(0xFF6060));
            break;
        default:
            // Frames 16 to 51 form three runs of 12 circles: 16 to 27 red, 28 to 39 orange, 40 to
            // 51 blue.
            if (frame >= 16 && frame <= 51) {
                // Collision circles: diameter k radar units in frame base + k, the last one of each run 11 or more.
                const uint32_t k = (frame - 16) % 12;
                const Colour colour = frame < 28 ? Rgb(0xFF3030) : (frame < 40 ? Rgb(0xFF9020) : Rgb(0x40A0FF));
                // The radius is (k + 0.8) / 2, but never less than 0.8. So k = 0 gives 0.8, up
                // from 0.4, and k = 11 gives 5.9, which almost fills the 16-pixel frame.
                const double radius = std::max(0.8, (k + 0.8) * 0.5);
                // A 45% fill with a full-strength 1-pixel ring drawn over it.
                canvas.Fill({EllipseContour(8, 8, radius, radius)}, colour, BlendMode::kNormal, 0.45);
                canvas.Fill(Ring(8, 8, radius, 1.0), colour);
            }
            break;
        }
        icons.push_back(canvas.ToPicture());
    }
    return icons;
}

std::vector<SpritePicture> BombSight()
{
    std::vector<SpritePicture> frames;
    // Each frame turns the four spokes by π/16. After 8 frames the turn is π/2, which repeats the
    // first frame because the spokes are 90° apart, so the loop has no jump at 12 fps.
    for (int i = 0; i < 8; ++i) {
        Canvas canvas(64, 64);
        const double turn = i * kPi / 16.0;
        canvas.Fill(Ring(32, 32, 18, 2.0), Rgb(0x60FF80));
        for (int k = 0; k < 4; ++k) {
            const double a = turn + k * kPi / 2.0;
            const Vec2 inner = {32 + std::cos(a) * 10, 32 + std::sin(a) * 10};
            const Vec2 outer = {32 + std::cos(a) * 27, 32 + std::sin(a) * 27};
            canvas.Fill(StrokeShape({inner, outer}, 2.0), Rgb(0x60FF80));
        }
        canvas.Fill({EllipseContour(32, 32, 2, 2)}, Rgb(0xC0FFC0));
        canvas.Glow(2.5, Rgb(0x40FF60), 0.7);
        frames.push_back(canvas.ToPicture());
    }
    return frames;
}

std::vector<SpritePicture> ImpactIndicator()
{
    std::vector<SpritePicture> frames;
    for (int i = 0; i < 8; ++i) {
        Canvas canvas(64, 64);
        // pulse runs from 0 to 7/8. The outer ring grows from radius 8 to 25.5 while its opacity
        // falls from 1.0 to 0.3; the fixed ring and cross are drawn over it.
        const double pulse = static_cast<double>(i) / 8.0;
        canvas.Fill(Ring(32, 32, 8 + 20 * pulse, 2.5), Rgb(0xFFB020), BlendMode::kNormal, 1.0 - pulse * 0.8);
        canvas.Fill(Ring(32, 32, 12, 2.0), Rgb(0xFF6010));
        canvas.Fill(StrokeShape({{32, 20}, {32, 44}}, 2.0), Rgb(0xFF6010));
        canvas.Fill(StrokeShape({{20, 32}, {44, 32}}, 2.0), Rgb(0xFF6010));
        frames.push_back(canvas.ToPicture());
    }
    return frames;
}

std::vector<SpritePicture> Static(uint32_t frames, uint32_t size)
{
    std::vector<SpritePicture> pictures;
    const Noise noise(77);
    for (uint32_t f = 0; f < frames; ++f) {
        SpritePicture picture;
        picture.width = picture.height = size;
        picture.pixels.resize(size_t(size) * size * 4);
        // A per-frame offset from Hash(f, 9), scaled by size, shifts the horizontal sine banding
        // so that the bands roll from frame to frame.
        const double roll = noise.Hash(static_cast<int32_t>(f), 9) * size;
        for (uint32_t y = 0; y < size; ++y) {
            // band varies between 0.5 and 1.0 and darkens rows periodically.
            const double band = 0.75 + 0.25 * std::sin((y + roll) * 0.12);
            for (uint32_t x = 0; x < size; ++x) {
                // The grain is hashed per pixel. Offsetting x by f × 977 and y by f × 31 gives
                // each frame a different pattern.
                const double grain = noise.Hash(static_cast<int32_t>(x + f * 977), static_cast<int32_t>(y / 1 + f * 31));
                // Grain is mapped into 0.15 to 0.9, scaled by the band and clamped to 0 to 1, then
                // to a byte. The third byte is that value plus 12, capped at 255.
                const auto v = static_cast<uint8_t>(std::clamp((0.15 + 0.75 * grain) * band, 0.0, 1.0) * 255);
                uint8_t* p = picture.Pixel(x, y);
                p[0] = 255;
                p[1] = v;
                p[2] = static_cast<uint8_t>(std::min(255, v + 12));
                p[3] = v;
            }
        }
        pictures.push_back(picture);
    }
    return pictures;
}

// The three pieces of the strip along the bottom of the play screen (256 x 32 each, 768 units together, the
// middle piece on the screen's centre). Gauges run in recessed slots at the positions the panel draws them.
SpritePicture HudStrip(int piece)
{
    Canvas canvas(256, 32);
    // Only the outer ends of the strip are inset, 8 pixels on piece 0 and 8 on piece 2. The inner
    // edges run to the piece boundary so that the pieces join.
    const double left = piece == 0 ? 8.0 : 0.0;
    const double right = piece == 2 ? 248.0 : 256.0;
    // The panel's rounded rectangle extends 12 pixels past each inner boundary, so its 8-pixel
    // corners fall outside the canvas and only the outer ends look rounded. The middle piece has
    // no rounding at all.
    const double x0 = piece == 2 ? -12.0 : left;
    const double x1 = piece == 0 ? 268.0 : right;
    canvas.Fill({RoundedRectContour(x0, 1, x1, 31, piece == 1 ? 0.0 : 8.0)},
                LinearGradient({0, 0}, {0, 32}, Rgb(0x4A5A70, 0.92), Rgb(0x141C28, 0.92)));
    // A light highlight line along the top edge, from row 1 to row 2.5.
    canvas.Fill({RectContour(left, 1, right, 2.5)}, Rgb(0xB8C8E0, 0.8));
    // Slots, in screen units from the screen's centre: the strip piece starts at -384, -128 or +128.
    const double origin = piece == 0 ? -384.0 : (piece == 1 ? -128.0 : 128.0);
    // Bars occupy y = 6 to 22 (hudDisplayY - 10 to + 6, the strip's centre at 16, y up) -> image rows 10 to 26.
    const double top = 10.0, bottom = 26.0;
    // The slots are fixed screen positions, each 100 wide. A slot is drawn in every piece that
    // overlaps it, clipped by the canvas. For example, the slot at −168 lands at 216 to 316 in
    // piece 0 and at −40 to 60 in piece 1, so it continues across the seam.
    for (double start : {-376.0, -272.0, -168.0, 54.0, 276.0}) {
        const double slotX = start - origin;
        // This skips slots that lie wholly outside the piece. For example, 54 in piece 0 falls at
        // 438.
        if (slotX + 100 > 0 && slotX < 256)
            InterfacePainter::Slot(canvas, slotX, top, slotX + 100, bottom);
    }
    if (piece == 1)
        InterfacePainter::Slot(canvas, 128 - 50, top, 128 + 50, bottom);
    if (piece == 2)
        InterfacePainter::Slot(canvas, 173 - 128 - 1, 13, 173 - 128 + 90, 24);
    return canvas.ToPicture();
}

SpritePicture Bar(uint32_t width, uint32_t height, const Colour& left, const Colour& right)
{
    Canvas canvas(width, height);
    InterfacePainter::GaugeBar(canvas, left, right);
    return canvas.ToPicture();
}

SpritePicture BossDisplay()
{
    Canvas canvas(256, 32);
    // A dark red panel, inset 2 pixels across and 1 down, with corner radius 8.
    InterfacePainter::Panel(canvas, 2, 1, 254, 31, 8, Rgb(0x5A2020), 0.9);
    // Bar slot at bossBarY = centre - 10 .. centre + 6 (image rows 10 to 26), 240 long from x = 8.
    InterfacePainter::Slot(canvas, 8, 10, 248, 26);
    return canvas.ToPicture();
}

SpritePicture ScrollArrow(bool left)
{
    Canvas canvas(64, 64);
    const double d = left ? -1.0 : 1.0;
    // d mirrors the contour. For the right arrow (d = 1), the tip is at x 54, the head's back edge
    // at x 22 spanning rows 10 to 54, and the shaft runs back to x 10 across rows 22 to 42.
    Contour arrow = {{32 + d * 22, 32}, {32 - d * 10, 10}, {32 - d * 10, 22}, {32 - d * 22, 22}, {32 - d * 22, 42},
                     {32 - d * 10, 42}, {32 - d * 10, 54}};
    canvas.Fill({arrow}, LinearGradient({32, 10}, {32, 54}, Rgb(0xFFE060), Rgb(0xE07010)));
    // The outline comes after the fill so that it traces the filled arrow.
    canvas.Outline(1.5, Rgb(0x301800, 0.9));
    return canvas.ToPicture();
}

SpritePicture WeaponBlock()
{
    Canvas canvas(8, 8);
    canvas.Fill({RectContour(0, 0, 8, 8)}, LinearGradient({0, 0}, {8, 8}, Rgb(0xFFFFFF), Rgb(0x9AA4B0)));
    // A slightly lighter face inset by 1 pixel, leaving the outer gradient as a 1-pixel bevel.
    canvas.Fill({RectContour(1, 1, 7, 7)}, LinearGradient({0, 0}, {8, 8}, Rgb(0xE8EEF4), Rgb(0xB8C0CC)));
    return canvas.ToPicture();
}

SpritePicture PictureFrame()
{
    Canvas canvas(64, 64);
    InterfacePainter::Frame(canvas, 8, Rgb(0xB89050));
    return canvas.ToPicture();
}

SpritePicture TelevisionFrame()
{
    Canvas canvas(128, 128);
    canvas.Fill({RoundedRectContour(2, 2, 126, 126, 14)}, LinearGradient({0, 0}, {128, 128}, Rgb(0x5A4A3A), Rgb(0x2A2018)));
    // The inner rounded rectangle is filled with kErase and marks the screen opening. The border
    // is 12 pixels at the top and sides and 20 at the bottom, where the knobs go.
    canvas.Fill({RoundedRectContour(14, 14, 114, 106, 16)}, Rgb(0, 1.0), BlendMode::kErase);
    // A faint ring drawn with kAtop at half opacity.
    canvas.Fill(Ring(64, 60, 55, 1.5), Rgb(0x000000, 0.5), BlendMode::kAtop);
    for (int i = 0; i < 3; ++i)
        canvas.Fill({EllipseContour(40 + i * 24, 117, 3, 3)}, Rgb(0xC8B8A0));
    return canvas.ToPicture();
}

bool WriteGraphics(const std::filesystem::path& data)
{
    ContentFile file("Graphics.kstv");
    const SheetSettings rgba = Mode(SpriteHandler::kPixelRGBA);
    // ok guards every later addition. After the first refusal, AddSheet is no longer called,
    // although the pictures passed to `single` are still painted, and Write is skipped.
    bool ok = true;
    // A sheet with a single frame, under the given settings.
    auto single = [&](uint32_t id, const char* name, const SpritePicture& picture, const SheetSettings& settings) {
        ok = ok && file.AddSheet(id, name, {picture}, settings);
    };
    {
        Canvas arrow(32, 32);
        InterfacePainter::Arrow(arrow, 26, 18, Rgb(0xFFFFFF));
        single(53000, "Indicator arrow", arrow.ToPicture(), rgba);
    }
    single(53001, "Lock bracket", LockBracket(), rgba);
    single(53002, "Warp field", WarpField(), rgba);
    single(53003, "Black hole", BlackHole(), rgba);
    // The same ribbon as the swoosh, but softer (0.55) and with premultiply false.
    single(53004, "Contrail", Ribbon(32, 32, 0.55, false), Mode(SpriteHandler::kPixelLuminanceAlpha));
    single(53005, "Missile placard", WarningPlacard("MISSILE LOCK", Rgb(0xC02018), Rgb(0xFFF4D0)), rgba);
    // Sheets with several frames go straight to AddSheet, so the frame order of each painter is
    // the frame order of the sheet.
    ok = ok && file.AddSheet(53006, "Radar icons", RadarIcons(), rgba);
    ok = ok && file.AddSheet(53007, "Bomb sight", BombSight(), Mode(SpriteHandler::kPixelRGBA, false, 12.0));
    ok = ok && file.AddSheet(53008, "Impact indicator", ImpactIndicator(), Mode(SpriteHandler::kPixelRGBA, false, 12.0));
    ok = ok && file.AddSheet(53009, "Noise placard", Static(8, 128), Mode(SpriteHandler::kPixelRGBA, false, 20.0));
    single(53010, "Swoosh", Ribbon(32, 32, 0.35, true), Mode(SpriteHandler::kPixelLuminanceAlpha));
    {
        Canvas chevron(32, 32);
        InterfacePainter::Chevron(chevron, 22, 4.5, Rgb(0xFFFFFF));
        single(53011, "Lock warning", chevron.ToPicture(), rgba);
    }
    const uint32_t heightSize = 128;
    // One height map feeds both the terrain texture and the height picture, so the two agree.
    const std::vector<uint8_t> heights = LandscapePainter::HeightMap(heightSize);
    single(53012, "Terrain", LandscapePainter::TerrainTexture(heights, heightSize, 512), Mode(SpriteHandler::kPixelRGB));
    single(53013, "Height map", LandscapePainter::HeightPicture(heights, heightSize), Mode(SpriteHandler::kPixelLuminance));
    static constexpr const char* kSkyNames[5] = {"Sky front", "Sky left", "Sky back", "Sky right", "Sky top"};
    // The five sky faces take IDs 53014 to 53018 in the order front, left, back, right, top.
    for (uint32_t face = 0; face < 5; ++face)
        single(53014 + face, kSkyNames[face], LandscapePainter::SkyFace(face, 256), Mode(SpriteHandler::kPixelRGB));
    single(53019, "Panel strip left", HudStrip(0), rgba);
    single(53020, "Panel strip middle", HudStrip(1), rgba);
    single(53021, "Panel strip right", HudStrip(2), rgba);
    single(53022, "Special move bar", Bar(128, 16, Rgb(0x6020C0), Rgb(0xC080FF)), rgba);
    single(53023, "Fuel bar", Bar(128, 16, Rgb(0xC07010), Rgb(0xFFD040)), rgba);
    single(53024, "Shields bar", Bar(128, 16, Rgb(0x1050C0), Rgb(0x60E0FF)), rgba);
    single(53025, "Components bar", Bar(128, 16, Rgb(0x208040), Rgb(0x80FF80)), rgba);
    single(53026, "Carrier bar", Bar(128, 16, Rgb(0x606878), Rgb(0xE0E8F0)), rgba);
    single(53027, "Warning flash", Bar(128, 16, Rgb(0xFFFFFF), Rgb(0xFFFFFF)), rgba);
    single(53028, "Boss display", BossDisplay(), rgba);
    single(53029, "Boss health bar", Bar(256, 16, Rgb(0xA01010), Rgb(0xFFC020)), rgba);
    single(53030, "Scroll arrow left", ScrollArrow(true), rgba);
    single(53031, "Scroll arrow right", ScrollArrow(false), rgba);
    single(53032, "Small bar background", Bar(64, 16, Rgb(0x303848), Rgb(0x505868)), rgba);
    single(53033, "Small fuel bar", Bar(64, 16, Rgb(0xC07010), Rgb(0xFFD040)), rgba);
    single(53034, "Small shields bar", Bar(64, 16, Rgb(0x1050C0), Rgb(0x60E0FF)), rgba);
    single(53035, "Weapon level block", WeaponBlock(), rgba);
    // The rain and snow frames are tiled, luminance-and-alpha sheets, one sheet per frame. Rain
    // uses 53036 to 53042 (7 frames) and snow 53044 to 53051 (8), with the water at 53043 between
    // them.
    const SheetSettings weather = Mode(SpriteHandler::kPixelLuminanceAlpha, true);
    for (uint32_t frame = 0; frame < 7; ++frame)
        single(53036 + frame, ("Rain " + std::to_string(frame + 1)).c_str(),
               LandscapePainter::Weather(0, frame, 7, 256), weather);
    single(53043, "Water", LandscapePainter::Water(128), Mode(SpriteHandler::kPixelRGB, true));
    for (uint32_t frame = 0; frame < 8; ++frame)
        single(53044 + frame, ("Snow " + std::to_string(frame + 1)).c_str(),
               LandscapePainter::Weather(1, frame, 8, 256), weather);
    single(53052, "Small speed bar", Bar(64, 16, Rgb(0x20A0A0), Rgb(0x80FFE0)), rgba);
    single(53053, "Picture frame", PictureFrame(), rgba);
    single(53054, "Television frame", TelevisionFrame(), rgba);
    // The file is written only when every sheet was accepted.
    return ok && file.Write(data);
}
// Order 40 comes after the fonts step at 20.
KESTROVA_GENERATOR_STEP(WriteGraphics, 40);

} // namespace
