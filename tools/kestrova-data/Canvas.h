// A picture to paint the generated graphics on: premultiplied floating-point RGBA with anti-aliased shape fills.
#pragma once

#include "display/SpritePicture.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }

// Straight (not premultiplied) colour, each channel 0 to 1.
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};
Colour Mix(const Colour& a, const Colour& b, double t);
Colour Shade(const Colour& c, double factor); // colour times factor, alpha kept
Colour Rgb(uint32_t hex, double alpha = 1.0); // 0xRRGGBB

// Closed polygons; a fill covers their union (non-zero winding, every contour made counter-clockwise first), so
// overlapping parts of one shape never darken one another.
using Contour = std::vector<Vec2>;
using Shape = std::vector<Contour>;

// Affine map applied to shapes before filling: p' = (a x + b y + tx, c x + d y + ty).
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
    static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(double radians);
    Affine Then(const Affine& next) const; // this map first, then next
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
};
Shape Transformed(const Shape& shape, const Affine& map);
void Append(Shape& shape, const Shape& more);

Contour EllipseContour(double cx, double cy, double rx, double ry, int segments = 0);
Contour RectContour(double x0, double y0, double x1, double y1);
Contour RoundedRectContour(double x0, double y0, double x1, double y1, double radius);
// A cubic curve from p0 to p3, appended to `out` without p0.
void AppendCubic(Contour& out, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments = 16);
// The outline of a polyline of the given width with round joins and caps, as a union of simple pieces.
Shape StrokeShape(const std::vector<Vec2>& points, double width, bool closed = false);
// A polygon and its mirror image about the vertical line x = axis (left-right symmetric craft, faces).
Shape MirroredShape(const Contour& half, double axis);

enum class BlendMode {
    kNormal,   // paint over what is there
    kAdd,      // add light
    kAtop,     // paint only where the canvas already has alpha, keeping that alpha
    kErase,    // remove alpha by the paint's coverage
    kBehind,   // paint only what shows under what is there
};

using Paint = std::function<Colour(double x, double y)>;
Paint Solid(const Colour& colour);
Paint LinearGradient(Vec2 from, Vec2 to, const Colour& a, const Colour& b);
Paint RadialGradient(Vec2 centre, double radius, const Colour& inner, const Colour& outer);

class Canvas {
public:
    Canvas(uint32_t width, uint32_t height);

    [[nodiscard]] uint32_t Width() const { return width; }
    [[nodiscard]] uint32_t Height() const { return height; }

    void Clear(const Colour& colour = {0, 0, 0, 0});
    void Fill(const Shape& shape, const Paint& paint, BlendMode mode = BlendMode::kNormal, double opacity = 1.0);
    void Fill(const Shape& shape, const Colour& colour, BlendMode mode = BlendMode::kNormal, double opacity = 1.0);
    // Paints every pixel through the paint (a full-picture gradient or pattern).
    void FillAll(const Paint& paint, BlendMode mode = BlendMode::kNormal, double opacity = 1.0);
    // Coverage of a shape, 0 to 1 per pixel, without painting.
    [[nodiscard]] std::vector<float> Coverage(const Shape& shape) const;
    void PaintMask(const std::vector<float>& mask, const Paint& paint, BlendMode mode = BlendMode::kNormal,
                   double opacity = 1.0);

    // Separable box blur repeated three times (close to a Gaussian of the given radius).
    void Blur(double radius);
    // Draws `source` onto this canvas at (x, y) (whole pixels) with the blend mode.
    void Draw(const Canvas& source, int32_t x, int32_t y, BlendMode mode = BlendMode::kNormal, double opacity = 1.0);
    // A soft dark copy of the alpha behind the picture, offset by (dx, dy).
    void DropShadow(double dx, double dy, double radius, double strength);
    // A soft coloured halo around the alpha, behind the picture.
    void Glow(double radius, const Colour& colour, double strength);
    // The alpha of this canvas widened by `radius` pixels, painted behind it in `colour` (outlines).
    void Outline(double radius, const Colour& colour);
    // Multiplies alpha and colour (premultiplied) by the factor.
    void Fade(double factor);

    // Premultiplied pixel access.
    [[nodiscard]] const float* Pixel(uint32_t x, uint32_t y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    float* Pixel(uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }

    // The builder's picture: 32-bit pixels alpha, red, green, blue with straight colour. Fully transparent pixels
    // get `clearColour` (its alpha ignored), which tells the builder the picture's background.
    [[nodiscard]] SpritePicture ToPicture(const Colour& clearColour = {0, 0, 0, 0}) const;

private:
    // Coverage within the shape's bounding box (inclusive pixel bounds returned), clipped to the canvas.
    [[nodiscard]] std::vector<float> BoxCoverage(const Shape& shape, int32_t* x0, int32_t* y0, int32_t* x1,
                                                 int32_t* y1) const;
    void PaintBox(const std::vector<float>& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Paint& paint,
                  BlendMode mode, double opacity);

    uint32_t width;
    uint32_t height;
    std::vector<float> pixels;
};
