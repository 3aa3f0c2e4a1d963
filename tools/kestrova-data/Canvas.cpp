// A picture to paint the generated graphics on: shapes, gradients, blur, shadows and the builder's picture form.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sub-rows per pixel row of the scanline coverage; horizontal coverage is exact.
constexpr int kSubRows = 5;

// Used on colour channels and gradient parameters so that out-of-range input saturates instead of
// extrapolating.
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Shoelace formula over the closed polygon, with the last point joined to the first. Only its sign
// is used, to give every contour one orientation. The unit square (0,0),(1,0),(1,1),(0,1) gives
// +1.
double SignedArea(const Contour& contour)
{
    double area = 0.0;
    for (size_t i = 0; i < contour.size(); ++i) {
        const Vec2& p = contour[i];
        const Vec2& q = contour[(i + 1) % contour.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5;
}

// A non-horizontal polygon edge stored with y0 < y1. The direction field keeps which way the
// contour ran (+1 when it went toward larger y) for the winding count.
struct Edge {
    double x0, y0, x1, y1;
    int direction;
};

} // namespace

// Linear blend of every channel, alpha included. t is not clamped here, so callers clamp it to
// stay between a and b.
Colour Mix(const Colour& a, const Colour& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Channels are clamped, so brightening white leaves it white.
Colour Shade(const Colour& c, double factor)
{
    return {Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}

// Takes the low 24 bits as red, green and blue bytes, and higher bits are ignored. For example,
// 0xFF8000 gives (1, 128/255, 0).
Colour Rgb(uint32_t hex, double alpha)
{
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// Rotation about the origin. In these y-down picture coordinates a positive angle turns clockwise
// on screen; compose with Translate through Then to turn about another point.
Affine Affine::Rotate(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, -s, s, c, 0, 0};
}

// Composes next after this map. Translate(5, 0).Then(Scale(2, 2)) takes (1, 0) to (6, 0) and then
// to (12, 0).
Affine Affine::Then(const Affine& n) const
{
    return {n.a * a + n.b * c, n.a * b + n.b * d, n.c * a + n.d * c, n.c * b + n.d * d, n.a * tx + n.b * ty + n.tx,
            n.c * tx + n.d * ty + n.ty};
}

// Works on a copy, leaving the input shape unchanged.
Shape Transformed(const Shape& shape, const Affine& map)
{
    Shape out = shape;
    for (Contour& contour : out)
        for (Vec2& p : contour)
            p = map.Apply(p);
    return out;
}

void Append(Shape& shape, const Shape& more) { shape.insert(shape.end(), more.begin(), more.end()); }

// Points start at (cx + rx, cy) and step by equal angles; the closing edge back to the first point
// is implicit.
Contour EllipseContour(double cx, double cy, double rx, double ry, int segments)
{
    // The automatic count grows with the larger radius at 1.5 points per pixel, clamped to
    // 12..160. Radius 20 gives 30 points and radius 4 gives 12.
    if (segments <= 0)
        segments = std::clamp(static_cast<int>(std::max(rx, ry) * 1.5), 12, 160);
    Contour contour;
    contour.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const double t = 2.0 * kPi * i / segments;
        contour.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return contour;
}

Contour RectContour(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Contour RoundedRectContour(double x0, double y0, double x1, double y1, double radius)
{
    // A radius over half the narrower side would make the corner arcs overlap, so it is capped. A
    // zero or negative result falls back to sharp corners.
    radius = std::min({radius, (x1 - x0) * 0.5, (y1 - y0) * 0.5});
    if (radius <= 0.0)
        return RectContour(x0, y0, x1, y1);
    Contour contour;
    const Vec2 centres[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                             {x0 + radius, y0 + radius}};
    // Each quarter arc gets steps + 1 points, with steps being the radius clamped to 3..16. Radius
    // 12 makes 13 points per corner, 52 in all, and the straight sides are the gaps between arcs.
    const int steps = std::clamp(static_cast<int>(radius), 3, 16);
    for (int corner = 0; corner < 4; ++corner) {
        const double start = -kPi * 0.5 + corner * kPi * 0.5;
        for (int i = 0; i <= steps; ++i) {
            const double t = start + (kPi * 0.5) * i / steps;
            contour.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
        }
    }
    return contour;
}

void AppendCubic(Contour& out, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments)
{
    // Samples t = 1/segments up to 1 in Bernstein form and skips t = 0, so chained curves don't
    // repeat their joint. Zero or negative segments append nothing.
    for (int i = 1; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        const double u = 1.0 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

// Each segment becomes a quad offset by half the width on both sides, and every point becomes a
// disc, so joins and caps are round. The pieces overlap, which the union fill hides. An empty
// point list gives an empty shape, and one point gives a single dot.
Shape StrokeShape(const std::vector<Vec2>& points, double width, bool closed)
{
    Shape shape;
    const double half = width * 0.5;
    const size_t count = points.size();
    // A closed stroke adds the segment from the last point back to the first.
    const size_t segments = closed ? count : (count == 0 ? 0 : count - 1);
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % count];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction for a normal and are left to their discs.
        if (length < 1e-9)
            continue;
        // Unit normal to the segment, scaled to half the width.
        const Vec2 n = {-dy / length * half, dx / length * half};
        shape.push_back({a + n, b + n, b - n, a - n});
    }
    for (const Vec2& p : points)
        shape.push_back(EllipseContour(p.x, p.y, half, half, std::clamp(static_cast<int>(half * 4), 8, 48)));
    return shape;
}

Shape MirroredShape(const Contour& half, double axis)
{
    Contour mirror = half;
    // Reflection x' = 2 axis - x, so axis 32 maps x = 20 to 44. The mirrored copy runs the other
    // way round, which the fill's orientation step evens out.
    for (Vec2& p : mirror)
        p.x = 2.0 * axis - p.x;
    return {half, mirror};
}

Paint Solid(const Colour& colour)
{
    return [colour](double, double) { return colour; };
}

Paint LinearGradient(Vec2 from, Vec2 to, const Colour& a, const Colour& b)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // t is the projection of the point onto from→to divided by its squared length: 0 at from, 1 at
    // to, clamped beyond. The floor stops equal endpoints from dividing by zero; the dot product
    // is then 0 and the whole area gets a.
    const double lengthSquared = std::max(dx * dx + dy * dy, 1e-12);
    return [=](double x, double y) { return Mix(a, b, Clamp01(((x - from.x) * dx + (y - from.y) * dy) / lengthSquared)); };
}

Paint RadialGradient(Vec2 centre, double radius, const Colour& inner, const Colour& outer)
{
    return [=](double x, double y) {
        const double d = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
        // Distance over radius, clamped, so outer holds at and past the radius. The floor on
        // radius stops a zero radius from dividing by zero.
        return Mix(inner, outer, Clamp01(d / std::max(radius, 1e-9)));
    };
}

// All channels start at zero, a fully transparent picture.
Canvas::Canvas(uint32_t w, uint32_t h) : width(w), height(h), pixels(size_t(w) * h * 4, 0.0f) {}

void Canvas::Clear(const Colour& colour)
{
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Stored premultiplied, with the colour channels times alpha.
        pixels[i + 0] = static_cast<float>(colour.r * colour.a);
        pixels[i + 1] = static_cast<float>(colour.g * colour.a);
        pixels[i + 2] = static_cast<float>(colour.b * colour.a);
        pixels[i + 3] = static_cast<float>(colour.a);
    }
}

// Expands the box result into a canvas-sized array. Pixels outside the box stay 0, and an empty
// box (x1 = -1) copies nothing.
std::vector<float> Canvas::Coverage(const Shape& shape) const
{
    std::vector<float> coverage(size_t(width) * height, 0.0f);
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    const std::vector<float> box = BoxCoverage(shape, &x0, &y0, &x1, &y1);
    const int32_t boxWidth = x1 - x0 + 1;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            coverage[size_t(y) * width + size_t(x)] = box[size_t(y - y0) * size_t(boxWidth) + size_t(x - x0)];
    return coverage;
}

// Scanline rasteriser. It collects the edges of all contours and samples each pixel row at
// kSubRows heights. It then finds where edges cross each sample line and turns non-zero winding
// spans into exact horizontal overlap per pixel.
std::vector<float> Canvas::BoxCoverage(const Shape& shape, int32_t* boxX0, int32_t* boxY0, int32_t* boxX1,
                                       int32_t* boxY1) const
{
    std::vector<Edge> edges;
    double top = 1e30, bottom = -1e30, leftmost = 1e30, rightmost = -1e30;
    for (const Contour& original : shape) {
        // Fewer than three points enclose no area.
        if (original.size() < 3)
            continue;
        Contour contour = original;
        // Reversing negative-area contours gives every contour the same orientation. Overlapping
        // contours then add winding of the same sign, so their overlap is covered once instead of
        // cancelling.
        if (SignedArea(contour) < 0.0)
            std::reverse(contour.begin(), contour.end());
        const size_t n = contour.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = contour[i];
            Vec2 q = contour[(i + 1) % n];
            // Horizontal extent comes from every point, including points that lie only on
            // horizontal edges.
            leftmost = std::min(leftmost, p.x);
            rightmost = std::max(rightmost, p.x);
            // A horizontal edge has no single crossing point with a sample line; the half-open
            // rule on its neighbouring edges accounts for it.
            if (p.y == q.y)
                continue;
            const int direction = p.y < q.y ? 1 : -1;
            if (p.y > q.y)
                std::swap(p, q);
            edges.push_back({p.x, p.y, q.x, q.y, direction});
            top = std::min(top, p.y);
            bottom = std::max(bottom, q.y);
        }
    }
    *boxX0 = 0;
    *boxY0 = 0;
    *boxX1 = -1;
    *boxY1 = -1;
    if (edges.empty())
        return {};
    // Row range comes from the vertical extent, clipped to the canvas. A top of 5.3 and a bottom
    // of 59.0 give rows 5 to 59 on a 64-row canvas.
    const int32_t firstRow = std::max(0, static_cast<int32_t>(std::floor(top)));
    const int32_t lastRow = std::min(static_cast<int32_t>(height) - 1, static_cast<int32_t>(std::ceil(bottom)));
    const int32_t firstColumn = std::max(0, static_cast<int32_t>(std::floor(leftmost)));
    const int32_t lastColumn = std::min(static_cast<int32_t>(width) - 1, static_cast<int32_t>(std::ceil(rightmost)));
    // The shape lies wholly outside the canvas, so the box stays empty.
    if (firstRow > lastRow || firstColumn > lastColumn)
        return {};
    *boxX0 = firstColumn;
    *boxY0 = firstRow;
    *boxX1 = lastColumn;
    *boxY1 = lastRow;
    const int32_t boxWidth = lastColumn - firstColumn + 1;
    std::vector<float> coverage(size_t(boxWidth) * size_t(lastRow - firstRow + 1), 0.0f);
    // Sorted by top so the scan below can stop at the first edge that starts beneath the sample
    // line.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<std::pair<double, int>> crossings;
    const double weight = 1.0 / kSubRows;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        float* line = &coverage[size_t(row - firstRow) * size_t(boxWidth)];
        for (int sub = 0; sub < kSubRows; ++sub) {
            // Samples at sub-row centres, each worth a fifth of the pixel: row 10 is tested at y =
            // 10.1, 10.3, 10.5, 10.7 and 10.9.
            const double y = row + (sub + 0.5) / kSubRows;
            crossings.clear();
            for (const Edge& e : edges) {
                if (e.y0 > y)
                    break;
                // The half-open test y0 <= y < y1 counts a vertex shared by two edges once, not
                // twice.
                if (y >= e.y1)
                    continue;
                // The x where the edge meets the sample line, found by linear interpolation.
                crossings.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.direction});
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            double start = 0.0;
            for (const auto& [x, direction] : crossings) {
                const int before = winding;
                winding += direction;
                // Non-zero winding: a span opens when the count leaves 0 and closes when it
                // returns, so nested or overlapping contours give one span.
                if (before == 0 && winding != 0) {
                    start = x;
                } else if (before != 0 && winding == 0) {
                    // The span is clipped to the box columns; a span wholly outside them is
                    // dropped.
                    const double xa = std::max(start, static_cast<double>(firstColumn));
                    const double xb = std::min(x, static_cast<double>(lastColumn + 1));
                    if (xb <= xa)
                        continue;
                    const int32_t first = static_cast<int32_t>(xa);
                    const int32_t last = std::min(lastColumn, static_cast<int32_t>(xb));
                    for (int32_t px = first; px <= last; ++px) {
                        // Exact horizontal overlap. A span from 3.25 to 5.5 gives pixels 3, 4 and
                        // 5 overlaps of 0.75, 1 and 0.5, each times 0.2 for this sub-row.
                        const double overlap = std::min(xb, px + 1.0) - std::max(xa, static_cast<double>(px));
                        if (overlap > 0.0)
                            line[px - firstColumn] += static_cast<float>(overlap * weight);
                    }
                }
            }
        }
        // Spans within a sub-row are disjoint, so each pixel sums to at most 1 apart from float
        // rounding, which this clamp removes.
        for (int32_t x = 0; x < boxWidth; ++x)
            line[x] = std::min(line[x], 1.0f);
    }
    return coverage;
}

// The mask must hold width × height values in row-major order.
void Canvas::PaintMask(const std::vector<float>& mask, const Paint& paint, BlendMode mode, double opacity)
{
    PaintBox(mask, 0, 0, static_cast<int32_t>(width) - 1, static_cast<int32_t>(height) - 1, paint, mode, opacity);
}

// The mask is box-sized and row-major. Paint is sampled at pixel centres, and its straight
// channels are multiplied by the effective alpha so they blend premultiplied.
void Canvas::PaintBox(const std::vector<float>& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      const Paint& paint, BlendMode mode, double opacity)
{
    const int32_t boxWidth = x1 - x0 + 1;
    for (int32_t by = y0; by <= y1; ++by) {
        for (int32_t bx = x0; bx <= x1; ++bx) {
            const auto x = static_cast<uint32_t>(bx);
            const auto y = static_cast<uint32_t>(by);
            const float m = mask[size_t(by - y0) * size_t(boxWidth) + size_t(bx - x0)];
            if (m <= 0.0f)
                continue;
            const Colour c = paint(x + 0.5, y + 0.5);
            // Effective alpha is the paint's alpha times coverage times opacity.
            const double a = Clamp01(c.a) * m * opacity;
            if (a <= 0.0)
                continue;
            float* p = Pixel(x, y);
            switch (mode) {
            // Source-over: the new colour plus what remains of the old.
            case BlendMode::kNormal:
                p[0] = static_cast<float>(c.r * a + p[0] * (1.0 - a));
                p[1] = static_cast<float>(c.g * a + p[1] * (1.0 - a));
                p[2] = static_cast<float>(c.b * a + p[2] * (1.0 - a));
                p[3] = static_cast<float>(a + p[3] * (1.0 - a));
                break;
            case BlendMode::kAdd:
                // Sums saturate at 1 per channel, alpha included.
                p[0] = static_cast<float>(std::min(1.0, p[0] + c.r * a));
                p[1] = static_cast<float>(std::min(1.0, p[1] + c.g * a));
                p[2] = static_cast<float>(std::min(1.0, p[2] + c.b * a));
                p[3] = static_cast<float>(std::min(1.0, p[3] + a));
                break;
            case BlendMode::kAtop: {
                // Paint is weighted by the existing alpha and alpha is left unchanged, so the
                // colour stays premultiplied and a transparent pixel stays transparent. With alpha
                // 1 and a = 0.5, the result is half paint and half old colour.
                const double k = a * p[3];
                p[0] = static_cast<float>(c.r * k + p[0] * (1.0 - a));
                p[1] = static_cast<float>(c.g * k + p[1] * (1.0 - a));
                p[2] = static_cast<float>(c.b * k + p[2] * (1.0 - a));
                break;
            }
            case BlendMode::kErase:
                // Scales all four premultiplied channels, so colour fades along with alpha.
                for (int i = 0; i < 4; ++i)
                    p[i] = static_cast<float>(p[i] * (1.0 - a));
                break;
            case BlendMode::kBehind: {
                // Only the uncovered share 1 - alpha receives paint, so a fully opaque pixel is
                // unchanged.
                const double k = a * (1.0 - p[3]);
                p[0] = static_cast<float>(p[0] + c.r * k);
                p[1] = static_cast<float>(p[1] + c.g * k);
                p[2] = static_cast<float>(p[2] + c.b * k);
                p[3] = static_cast<float>(p[3] + k);
                break;
            }
            }
        }
    }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, BlendMode mode, double opacity)
{
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    const std::vector<float> box = BoxCoverage(shape, &x0, &y0, &x1, &y1);
    // Empty or off-canvas shapes come back with an inverted box and paint nothing.
    if (x1 >= x0 && y1 >= y0)
        PaintBox(box, x0, y0, x1, y1, paint, mode, opacity);
}

void Canvas::Fill(const Shape& shape, const Colour& colour, BlendMode mode, double opacity)
{
    Fill(shape, Solid(colour), mode, opacity);
}

void Canvas::FillAll(const Paint& paint, BlendMode mode, double opacity)
{
    // A mask of ones gives every pixel full coverage.
    PaintMask(std::vector<float>(size_t(width) * height, 1.0f), paint, mode, opacity);
}

namespace {

// One box pass of the given half width along rows (stride 4 floats) or columns, channel by channel.
void BoxPass(std::vector<float>& data, uint32_t width, uint32_t height, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const uint32_t lines = horizontal ? height : width;
    const uint32_t length = horizontal ? width : height;
    // A copy of one row or column is needed because results are written back into data while the
    // running sum still reads the original values.
    std::vector<double> line(length * 4);
    // Divides by the full window even near the ends, where fewer samples are in range. Values
    // therefore fade toward the edges, as if zero lay outside.
    const double scale = 1.0 / (2 * radius + 1);
    for (uint32_t l = 0; l < lines; ++l) {
        for (uint32_t i = 0; i < length; ++i) {
            const size_t index = horizontal ? (size_t(l) * width + i) * 4 : (size_t(i) * width + l) * 4;
            for (int c = 0; c < 4; ++c)
                line[i * 4 + c] = data[index + c];
        }
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            // Window for the first output: indices -radius..radius, keeping only those inside the
            // line.
            for (int k = -radius; k <= radius; ++k)
                if (k >= 0 && k < static_cast<int>(length))
                    sum += line[size_t(k) * 4 + c];
            for (uint32_t i = 0; i < length; ++i) {
                const size_t index = horizontal ? (size_t(l) * width + i) * 4 : (size_t(i) * width + l) * 4;
                data[index + c] = static_cast<float>(sum * scale);
                // Slide the window: after writing i, drop i - radius and take in i + radius + 1.
                // With radius 2, output 0 is (v0 + v1 + v2) / 5 and output 1 adds v3.
                const int32_t out = static_cast<int32_t>(i) - radius;
                const int32_t in = static_cast<int32_t>(i) + radius + 1;
                if (out >= 0)
                    sum -= line[size_t(out) * 4 + c];
                if (in < static_cast<int32_t>(length))
                    sum += line[size_t(in) * 4 + c];
            }
        }
    }
}

} // namespace

void Canvas::Blur(double radius)
{
    // Box half width comes from the radius: 6 gives round(3.53) = 4. A radius below about 0.85
    // gives 0, and the blur then does nothing. Three passes run in each direction.
    const int box = std::max(0, static_cast<int>(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(pixels, width, height, box, true);
        BoxPass(pixels, width, height, box, false);
    }
}

// The source is premultiplied like this canvas and placed by whole pixels; source pixels landing
// outside this canvas are skipped.
void Canvas::Draw(const Canvas& source, int32_t x0, int32_t y0, BlendMode mode, double opacity)
{
    for (uint32_t sy = 0; sy < source.height; ++sy) {
        const int32_t y = y0 + static_cast<int32_t>(sy);
        if (y < 0 || y >= static_cast<int32_t>(height))
            continue;
        for (uint32_t sx = 0; sx < source.width; ++sx) {
            const int32_t x = x0 + static_cast<int32_t>(sx);
            if (x < 0 || x >= static_cast<int32_t>(width))
                continue;
            const float* s = source.Pixel(sx, sy);
            float* d = Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // a is the source alpha scaled by opacity. Source colour is already premultiplied, so
            // each mode only scales it by opacity.
            const double a = s[3] * opacity;
            switch (mode) {
            case BlendMode::kAdd:
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<float>(std::min(1.0, d[c] + s[c] * opacity));
                break;
            case BlendMode::kBehind: {
                // The source fills only the share that the destination alpha leaves open.
                const double k = 1.0 - d[3];
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<float>(d[c] + s[c] * opacity * k);
                break;
            }
            case BlendMode::kAtop: {
                // Source colour is weighted by the destination alpha, and the destination alpha
                // itself is kept.
                const double k = d[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<float>(s[c] * opacity * k + d[c] * (1.0 - a));
                break;
            }
            case BlendMode::kErase:
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<float>(d[c] * (1.0 - a));
                break;
            case BlendMode::kNormal:
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<float>(s[c] * opacity + d[c] * (1.0 - a));
                break;
            }
        }
    }
}

void Canvas::DropShadow(double dx, double dy, double radius, double strength)
{
    // The shadow canvas carries only this canvas's alpha, with colour left at zero, which is
    // black.
    Canvas shadow(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            shadow.Pixel(x, y)[3] = Pixel(x, y)[3];
    shadow.Blur(radius);
    // strength scales the blurred alpha, so 0.5 halves the shadow's darkness.
    shadow.Fade(strength);
    // Offsets are rounded to whole pixels. The shadow is drawn behind, so it shows only where the
    // picture is not opaque.
    Draw(shadow, static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy)), BlendMode::kBehind);
}

void Canvas::Glow(double radius, const Colour& colour, double strength)
{
    Canvas glow(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float a = Pixel(x, y)[3];
            float* g = glow.Pixel(x, y);
            // Glow colour is premultiplied by the picture's alpha at each pixel.
            g[0] = static_cast<float>(colour.r * a);
            g[1] = static_cast<float>(colour.g * a);
            g[2] = static_cast<float>(colour.b * a);
            g[3] = a;
        }
    }
    glow.Blur(radius);
    // The colour's own alpha further scales the strength.
    glow.Fade(strength * colour.a);
    Draw(glow, 0, 0, BlendMode::kBehind);
}

void Canvas::Outline(double radius, const Colour& colour)
{
    // Dilation by splatting: only pixels with some alpha spread it to their neighbours within the radius.
    const int r = static_cast<int>(std::ceil(radius));
    // Disc kernel with a one-pixel soft edge, weighted radius + 0.5 - distance and clamped. For
    // radius 2 the weight is 1 at the centre, 0.5 at distance 2 and 0 at the corners (distance
    // 2.83).
    std::vector<float> reach;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            reach.push_back(static_cast<float>(Clamp01(radius + 0.5 - std::sqrt(static_cast<double>(dx * dx + dy * dy)))));
    std::vector<float> alpha(size_t(width) * height, 0.0f);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float source = Pixel(x, y)[3];
            // Nearly transparent pixels (alpha ≤ 0.003) spread nothing.
            if (source <= 0.003f)
                continue;
            size_t k = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const int32_t ty = static_cast<int32_t>(y) + dy;
                for (int dx = -r; dx <= r; ++dx, ++k) {
                    const int32_t tx = static_cast<int32_t>(x) + dx;
                    if (tx < 0 || ty < 0 || tx >= static_cast<int32_t>(width) || ty >= static_cast<int32_t>(height))
                        continue;
                    float& target = alpha[size_t(ty) * width + size_t(tx)];
                    // Takes the max rather than the sum, so overlapping splats never exceed the
                    // strongest one.
                    target = std::max(target, source * reach[k]);
                }
            }
        }
    }
    // Painted behind, so the shape itself covers the widened alpha and only the rim shows.
    PaintMask(alpha, Solid(colour), BlendMode::kBehind);
}

void Canvas::Fade(double factor)
{
    // Applied to all four channels; because they are premultiplied, colour and alpha fall
    // together.
    for (float& value : pixels)
        value = static_cast<float>(value * factor);
}

// Converts premultiplied floats to bytes in the order alpha, red, green, blue, dividing colour by
// alpha.
SpritePicture Canvas::ToPicture(const Colour& clearColour) const
{
    SpritePicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    auto toByte = [](double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0)); };
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float* p = Pixel(x, y);
            uint8_t* out = picture.Pixel(x, y);
            // A pixel whose alpha rounds to byte 0 (below about 0.002) counts as clear and gets
            // clearColour.
            const uint8_t alpha = toByte(p[3]);
            out[0] = alpha;
            if (alpha == 0) {
                out[1] = toByte(clearColour.r);
                out[2] = toByte(clearColour.g);
                out[3] = toByte(clearColour.b);
                continue;
            }
            // Undoes premultiplication: premultiplied red 0.25 at alpha 0.5 becomes red 0.5, byte
            // 128. The floor guards the division, and toByte clamps any overshoot.
            const double a = std::max(static_cast<double>(p[3]), 1e-6);
            out[1] = toByte(p[0] / a);
            out[2] = toByte(p[1] / a);
            out[3] = toByte(p[2] / a);
        }
    }
    return picture;
}
