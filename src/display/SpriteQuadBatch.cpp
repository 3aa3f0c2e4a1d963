// Textured quads placed on the processor, drawn as vertex arrays one run per texture and blend.
#include "display/SpriteQuadBatch.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>

namespace {

// A run is drawn once it holds this many corners (1024 quads, 128 KB), so the driver uploads the vertices in
// pieces it can reuse rather than one large buffer a frame.
constexpr size_t kRunVertices = 4 * 1024;

} // namespace

void SpriteQuadBatch::Add(const SpriteImage& image, double x, double y, uint16_t frame, double angle, double scaleX,
                          double scaleY, const float rgba[4], uint32_t newSourceFactor, uint32_t newDestinationFactor)
{
    const auto [s0, s1, t0, t1] = image.FrameTextureRect(frame);
    // RenderImage turns by -angle about z after scaling: x' = c u + s v, y' = -s u + c v.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double sx = scaleX * image.horizontalScale;
    const double sy = scaleY * image.verticalScale;
    float corners[4][4];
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
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The colour array leaves the current colour undefined; the one-by-one draws left the last quad's.
    glColor4fv(lastColor);
    vertices.clear();
}
