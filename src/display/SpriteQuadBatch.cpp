// Textured quads placed on the processor, drawn as vertex arrays one run per texture and blend.
#include "display/SpriteQuadBatch.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A run is drawn once it holds this many corners (1024 quads, 128 KB), so the driver uploads the vertices in
// pieces it can reuse rather than one large buffer a frame.
constexpr size_t kRunVertices = 4 * 1024;

constexpr double kPi = 3.141592653589793;

// The driver's matrix arithmetic, in single precision, each sum taken left to right with every product rounded
// first (one statement per operation, so that no multiply and add are fused into one rounding). Matrices are
// column-major: entry (row, column) is m[column * 4 + row]. The quads lie at z = 0: the driver's terms in z, which
// add only zeros, are left out of the translation and of the corners' transform.

// glTranslate: the last column becomes m x (x, y, 0, 1).
void Translate(float* m, float x, float y)
{
    for (int row = 0; row < 4; ++row) {
        float sum = m[row] * x;
        const float second = m[4 + row] * y;
        sum = sum + second;
        m[12 + row] = sum + m[12 + row];
    }
}

// glRotate about the z axis: m times the turn. A turn of exactly 0 leaves the matrix untouched, as the driver
// skips it.
void TurnAboutZ(float* m, float degrees)
{
    if (degrees == 0.0F)
        return;
    const auto radians = static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    for (int row = 0; row < 4; ++row) {
        const float first = m[row];
        const float second = m[4 + row];
        float sum = first * c;
        float term = second * s;
        m[row] = sum + term;
        sum = first * -s;
        term = second * c;
        m[4 + row] = sum + term;
    }
}

// glScale: the first three columns scaled.
void Scale(float* m, float x, float y, float z)
{
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

// Entry (row, column) of a x b, as the driver multiplies the projection by the model-view.
float ProductEntry(const float* a, const float* b, int row, int column)
{
    const float* right = b + column * 4;
    float sum = a[row] * right[0];
    float term = a[4 + row] * right[1];
    sum = sum + term;
    term = a[8 + row] * right[2];
    sum = sum + term;
    term = a[12 + row] * right[3];
    return sum + term;
}

} // namespace

void SpriteQuadBatch::Add(const SpriteImage& image, double x, double y, uint16_t frame, double angle, double scaleX,
                          double scaleY, const float rgba[4], uint32_t newSourceFactor, uint32_t newDestinationFactor)
{
    const auto [s0, s1, t0, t1] = image.FrameTextureRect(frame);
    float corners[4][4];
    if (placement == Placement::AsRenderImage) {
        PlaceAsRenderImage(image, x, y, angle, scaleX, scaleY, corners);
        const float texture[4][2] = {{static_cast<float>(s0), static_cast<float>(t0)},
            {static_cast<float>(s0), static_cast<float>(t1)}, {static_cast<float>(s1), static_cast<float>(t1)},
            {static_cast<float>(s1), static_cast<float>(t0)}};
        for (int n = 0; n < 4; ++n) {
            corners[n][2] = texture[n][0];
            corners[n][3] = texture[n][1];
        }
        // A flush on the way draws the quads before this one and puts the matrices back; this quad was placed with
        // the same ones.
        AddQuad(image.texture, corners, rgba, newSourceFactor, newDestinationFactor);
        matricesRead = true;
        return;
    }
    // RenderImage turns by -angle about z after scaling: x' = c u + s v, y' = -s u + c v.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double sx = scaleX * image.horizontalScale;
    const double sy = scaleY * image.verticalScale;
    const auto corner = [&](float(&out)[4], double u, double v, double texS, double texT) {
        u *= sx;
        v *= sy;
        out[0] = static_cast<float>(x + c * u + s * v);
        out[1] = static_cast<float>(y - s * u + c * v);
        out[2] = static_cast<float>(texS);
        out[3] = static_cast<float>(texT);
    };
    corner(corners[0], image.left, image.top, s0, t0);
    corner(corners[1], image.left, image.bottom, s0, t1);
    corner(corners[2], image.right, image.bottom, s1, t1);
    corner(corners[3], image.right, image.top, s1, t0);
    AddQuad(image.texture, corners, rgba, newSourceFactor, newDestinationFactor);
}

void SpriteQuadBatch::PlaceAsRenderImage(const SpriteImage& image, double x, double y, double angle, double scaleX,
                                          double scaleY, float (&corners)[4][4])
{
    if (!matricesRead) {
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
    }
    // RenderImage's matrix: translated, turned by -angle, scaled, each argument rounded to single precision as the
    // driver takes it.
    float quad[16];
    std::copy(modelView, modelView + 16, quad);
    Translate(quad, static_cast<float>(x), static_cast<float>(y));
    TurnAboutZ(quad, static_cast<float>(angle * SpriteImage::kRadiansToNegativeDegrees));
    Scale(quad, static_cast<float>(scaleX * image.horizontalScale), static_cast<float>(scaleY * image.verticalScale),
          static_cast<float>(scaleX));
    // The rows of the projection times that matrix which give a corner's x and y, in the columns that (u, v, 0, 1)
    // reaches.
    float whole[3][2];
    for (int row = 0; row < 2; ++row) {
        whole[0][row] = ProductEntry(projection, quad, row, 0);
        whole[1][row] = ProductEntry(projection, quad, row, 1);
        whole[2][row] = ProductEntry(projection, quad, row, 3);
    }
    // Each corner through the product: u times the first column, v times the second added, then the last.
    const auto corner = [&whole](float(&out)[4], double u, double v) {
        const auto fu = static_cast<float>(u);
        const auto fv = static_cast<float>(v);
        for (int row = 0; row < 2; ++row) {
            float sum = fu * whole[0][row];
            const float term = fv * whole[1][row];
            sum = sum + term;
            out[row] = sum + whole[2][row];
        }
    };
    corner(corners[0], image.left, image.top);
    corner(corners[1], image.left, image.bottom);
    corner(corners[2], image.right, image.bottom);
    corner(corners[3], image.right, image.top);
}

void SpriteQuadBatch::AddQuad(uint32_t newTexture, const float (&corners)[4][4], const float rgba[4],
                              uint32_t newSourceFactor, uint32_t newDestinationFactor)
{
    const bool sameRun = newTexture == texture && newSourceFactor == sourceFactor
        && newDestinationFactor == destinationFactor && vertices.size() < kRunVertices;
    if (!vertices.empty() && !sameRun)
        Flush();
    if (vertices.capacity() == 0)
        vertices.reserve(kRunVertices);
    texture = newTexture;
    sourceFactor = newSourceFactor;
    destinationFactor = newDestinationFactor;
    for (const auto& corner : corners)
        vertices.push_back({corner[0], corner[1], corner[2], corner[3], {rgba[0], rgba[1], rgba[2], rgba[3]}});
    for (int channel = 0; channel < 4; ++channel)
        lastColor[channel] = rgba[channel];
}

void SpriteQuadBatch::Flush()
{
    if (vertices.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBlendFunc(sourceFactor, destinationFactor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    constexpr GLsizei kStride = sizeof(Vertex);
    glVertexPointer(2, GL_FLOAT, kStride, &vertices.front().x);
    glTexCoordPointer(2, GL_FLOAT, kStride, &vertices.front().s);
    glColorPointer(4, GL_FLOAT, kStride, vertices.front().rgba);
    const bool placedHere = placement == Placement::AsRenderImage && matricesRead;
    if (placedHere) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
    if (placedHere) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView);
        matricesRead = false;
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The colour array leaves the current colour undefined; the one-by-one draws left the last quad's.
    glColor4fv(lastColor);
    vertices.clear();
}
