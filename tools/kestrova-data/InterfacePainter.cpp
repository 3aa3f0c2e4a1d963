// Interface pieces for the generated graphics: bevelled panels, gauge bars, arrows, frames and buttons.
#include "InterfacePainter.h"

#include <algorithm>
#include <cmath>

namespace InterfacePainter {

void Panel(Canvas& canvas, double x0, double y0, double x1, double y1, double radius, const Colour& face, double opacity)
{
    // The layers are composed on a separate full-size canvas and drawn once at `opacity`, so the
    // overlapping layers are faded together rather than each on its own.
    Canvas panel(canvas.Width(), canvas.Height());
    const Shape outer = {RoundedRectContour(x0, y0, x1, y1, radius)};
    panel.Fill(outer, LinearGradient({0, y0}, {0, y1}, Shade(face, 1.5), Shade(face, 0.45)));
    // The face is inset 2 px, leaving a 2 px bevel band of the outer gradient. The radius is
    // clamped so a small one doesn't go negative.
    const Shape inner = {RoundedRectContour(x0 + 2, y0 + 2, x1 - 2, y1 - 2, std::max(0.0, radius - 2))};
    panel.Fill(inner, LinearGradient({0, y0}, {0, y1}, Shade(face, 1.05), Shade(face, 0.7)));
    // Glass: a soft highlight across the upper half.
    const Shape gloss = {RoundedRectContour(x0 + 3, y0 + 3, x1 - 3, y0 + (y1 - y0) * 0.45, std::max(0.0, radius - 3))};
    panel.Fill(gloss, LinearGradient({0, y0}, {0, y0 + (y1 - y0) * 0.45}, {1, 1, 1, 0.22}, {1, 1, 1, 0.02}),
               BlendMode::kAtop);
    canvas.Draw(panel, 0, 0, BlendMode::kNormal, opacity);
}

void Slot(Canvas& canvas, double x0, double y0, double x1, double y1)
{
    // The rect 1 px larger behind runs dark at the top and light at the bottom, and the inner fill
    // covers all of it but a 1 px rim.
    canvas.Fill({RectContour(x0 - 1, y0 - 1, x1 + 1, y1 + 1)}, LinearGradient({0, y0}, {0, y1}, Rgb(0x000000, 0.8),
                                                                             Rgb(0x8AA0B8, 0.8)));
    canvas.Fill({RectContour(x0, y0, x1, y1)}, LinearGradient({0, y0}, {0, y1}, Rgb(0x05080C), Rgb(0x1A2430)));
}

void GaugeBar(Canvas& canvas, const Colour& left, const Colour& right)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    canvas.FillAll([&](double x, double y) {
        // The colour mixes from left to right over the canvas width.
        const Colour base = Mix(left, right, x / w);
        const double v = y / h;
        // Rounded: bright just above the middle, darker at both edges.
        const double light = 0.55 + 0.7 * std::exp(-std::pow((v - 0.35) / 0.28, 2.0));
        Colour c = Shade(base, light);
        // Fine segments make a moving fill readable.
        if (std::fmod(x, 8.0) < 1.0)
            c = Shade(c, 0.75);
        return c;
    });
}

void Arrow(Canvas& canvas, double length, double width, const Colour& colour)
{
    const double cx = canvas.Width() * 0.5;
    const double cy = canvas.Height() * 0.5;
    // The arrow points up. Its head fills the upper half of `length`, and the shaft is 0.36 of
    // `width` wide.
    const double top = cy - length * 0.5;
    const double bottom = cy + length * 0.5;
    const double head = length * 0.5;
    Contour arrow = {{cx, top},
                     {cx + width * 0.5, top + head},
                     {cx + width * 0.18, top + head},
                     {cx + width * 0.18, bottom},
                     {cx - width * 0.18, bottom},
                     {cx - width * 0.18, top + head},
                     {cx - width * 0.5, top + head}};
    canvas.Fill({arrow}, LinearGradient({cx, top}, {cx, bottom}, colour, Shade(colour, 0.75)));
    canvas.Outline(1.2, Rgb(0x000000, 0.6));
}

void Chevron(Canvas& canvas, double size, double thickness, const Colour& colour)
{
    const double cx = canvas.Width() * 0.5;
    const double cy = canvas.Height() * 0.5;
    // The apex sits 0.3·size above the centre, giving an upward-pointing chevron.
    canvas.Fill(StrokeShape({{cx - size * 0.5, cy + size * 0.3}, {cx, cy - size * 0.3}, {cx + size * 0.5, cy + size * 0.3}},
                            thickness),
                colour);
}

void Frame(Canvas& canvas, double border, const Colour& colour)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    canvas.Fill({RoundedRectContour(0.5, 0.5, w - 0.5, h - 0.5, border * 0.6)},
                LinearGradient({0, 0}, {w, h}, Shade(colour, 1.4), Shade(colour, 0.55)));
    // Erasing the interior leaves only a band `border` wide of the gradient fill.
    canvas.Fill({RectContour(border, border, w - border, h - border)}, Rgb(0, 1.0), BlendMode::kErase);
    // These are 1.5 px strips along the inside of the top and left borders, shading the opening's
    // upper-left edges.
    Shape lip = {RectContour(border - 1.5, border - 1.5, w - border + 1.5, border),
                 RectContour(border - 1.5, border - 1.5, border, h - border + 1.5)};
    canvas.Fill(lip, Rgb(0x000000, 0.6), BlendMode::kAtop);
}

} // namespace InterfacePainter
