// Glyph quads gathered per sheet and drawn from client-side vertex arrays.
#include "display/TextBatch.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int32_t kFloatsPerVertex = 4;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

} // namespace

void TextBatch::Clear()
{
    for (std::vector<float>& list : vertices)
        list.clear();
}

bool TextBatch::IsEmpty() const
{
    for (const std::vector<float>& list : vertices)
        if (!list.empty())
            return false;
    return true;
}

void TextBatch::AddGlyph(uint32_t sheet, const GlyphInkBounds::Box& box, double x, double y, double scaleX,
                         double scaleY, double angle)
{
    if (sheet >= kTextRendererSheetsPerFont || box.empty)
        return;
    // As SpriteImage::RenderImage's matrix: scaled, turned clockwise by the angle, moved to the point.
    const double c = angle == 0.0 ? 1.0 : std::cos(angle);
    const double s = angle == 0.0 ? 0.0 : std::sin(angle);
    const double corners[4][4] = {
        {box.sLeft, box.tTop, box.left, box.top},
        {box.sLeft, box.tBottom, box.left, box.bottom},
        {box.sRight, box.tBottom, box.right, box.bottom},
        {box.sRight, box.tTop, box.right, box.top},
    };
    std::vector<float>& list = vertices[sheet];
    for (const auto& corner : corners) {
        const double px = corner[2] * scaleX;
        const double py = corner[3] * scaleY;
        list.push_back(static_cast<float>(corner[0]));
        list.push_back(static_cast<float>(corner[1]));
        list.push_back(static_cast<float>(x + px * c + py * s));
        list.push_back(static_cast<float>(y - px * s + py * c));
    }
}

void TextBatch::Draw(SpriteImage* const (&sheets)[kTextRendererSheetsPerFont]) const
{
    bool arraysOn = false;
    for (uint32_t sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet) {
        const std::vector<float>& list = vertices[sheet];
        if (list.empty() || sheets[sheet] == nullptr)
            continue;
        if (!arraysOn) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            arraysOn = true;
        }
        glBindTexture(GL_TEXTURE_2D, sheets[sheet]->texture);
        glTexCoordPointer(2, GL_FLOAT, kStride, list.data());
        glVertexPointer(2, GL_FLOAT, kStride, list.data() + 2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(list.size() / kFloatsPerVertex));
    }
    if (arraysOn) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}
