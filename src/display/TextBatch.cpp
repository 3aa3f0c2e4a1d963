// Glyph quads gathered per sheet and drawn from client-side vertex arrays.
#include "display/TextBatch.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

namespace {

// Each vertex is four floats in the order s, t, x, y, so the texture coordinates start at offset 0
// and the position at offset 2, both read with the same 16-byte stride.
constexpr int32_t kFloatsPerVertex = 4;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

} // namespace

// clear() keeps each vector's capacity, so refilling a batch of similar size reuses the memory it
// already holds.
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

// A sheet index past the font's sheets or an empty box adds nothing. Place returns each corner as
// x, y, s, t, and the insert reorders it to s, t, x, y, the layout Draw hands to the pointers.
void TextBatch::AddGlyph(uint32_t sheet, const GlyphInkBounds::Box& box, double x, double y, double scaleX,
                         double scaleY, double angle)
{
    if (sheet >= kTextRendererSheetsPerFont || box.empty)
        return;
    float corners[4][4];
    GlyphInkBounds::Place(box, x, y, scaleX, scaleY, angle, corners);
    std::vector<float>& list = vertices[sheet];
    for (const auto& corner : corners)
        list.insert(list.end(), {corner[2], corner[3], corner[0], corner[1]});
}

void TextBatch::Draw(SpriteImage* const (&sheets)[kTextRendererSheetsPerFont]) const
{
    // The client arrays are switched on only when the first sheet with quads and an image is
    // reached, so a batch with nothing drawable changes no GL state.
    bool arraysOn = false;
    for (uint32_t sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet) {
        const std::vector<float>& list = vertices[sheet];
        // Quads gathered for a sheet whose image is null are skipped and stay in the batch until
        // the next Clear.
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
        // Four floats make a vertex, and each glyph added four vertices, so GL_QUADS draws one
        // quad per glyph.
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(list.size() / kFloatsPerVertex));
    }
    if (arraysOn) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}
