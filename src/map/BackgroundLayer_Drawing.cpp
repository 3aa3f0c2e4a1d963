// The background lattice: the per-frame draw of the triangles that meet the view.
#include "map/BackgroundLayer.h"

#include "map/LayerDrawRange.h"

#include <GL/gl.h>

namespace {

using Corner = BackgroundLayer::BackgroundLayerTriangleNode;

// One pass: the three corners in the order given, textured with the first corner's coordinates; the first
// `sharing` corners carry the texture at their own alpha, the others fade it to nothing.
void DrawSection(const Corner& first, const Corner& second, const Corner& third, uint32_t sharing, double originX,
                 double originY)
{
    const Corner* order[3] = {&first, &second, &third};
    for (uint32_t vertex = 0; vertex < 3; ++vertex) {
        const Corner& corner = *order[vertex];
        glColor4ub(corner.red, corner.green, corner.blue, vertex < sharing ? corner.alpha : 0);
        glTexCoord2f(first.textureCoordinates[vertex * 2], first.textureCoordinates[vertex * 2 + 1]);
        glVertex2d(corner.x - originX, corner.y - originY);
    }
}

} // namespace

void BackgroundLayer::DrawBackgroundLayer(const LayerView& view) const
{
    lastDrawPasses = 0;
    lastDrawOpaquePasses = 0;
    if (!initialized || triangles == nullptr)
        return;
    uint32_t firstColumn = 0;
    uint32_t lastColumn = 0;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    if (!LayerDrawRange(2.0 * (view.xMinimum - view.marginX) / triangleWidth,
                        2.0 * (view.xMaximum + view.marginX) / triangleWidth + 2.0, trianglesAcross, &firstColumn,
                        &lastColumn)
        || !LayerDrawRange((view.yMinimum - view.marginY) / triangleHeight,
                           (view.yMaximum + view.marginY) / triangleHeight + 2.0, triangleRows, &firstRow, &lastRow))
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    // Passes of one texture and blending that follow each other share one glBegin; the order of the passes is kept
    // exactly.
    DrawRun run;
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        for (uint32_t column = firstColumn; column <= lastColumn; ++column)
            DrawBackgroundLayerTriangle(column, row, view.xMinimum, view.yMinimum, &run);
    }
    if (run.texture != kNone)
        glEnd();
    if (!run.blending)
        glEnable(GL_BLEND);
}

void BackgroundLayer::DrawBackgroundLayerTriangle(uint32_t column, uint32_t row, double originX, double originY,
                                                  DrawRun* run) const
{
    const BackgroundLayerTriangle& triangle = triangles[static_cast<size_t>(row) * trianglesAcross + column];
    const Corner& a = triangle.corners[0];
    const Corner& b = triangle.corners[1];
    const Corner& c = triangle.corners[2];
    // Only an opaque triangle's single pass goes unblended: it writes what blending at full alpha would.
    const bool blending = !triangle.opaque;
    auto pass = [&](const Corner& first, const Corner& second, const Corner& third, uint32_t sharing) {
        if (first.textureName != run->texture || blending != run->blending) {
            if (run->texture != kNone)
                glEnd();
            if (blending != run->blending) {
                if (blending)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                run->blending = blending;
            }
            if (first.textureName != run->texture)
                glBindTexture(GL_TEXTURE_2D, first.textureName);
            glBegin(GL_TRIANGLES);
            run->texture = first.textureName;
        }
        DrawSection(first, second, third, sharing, originX, originY);
        ++lastDrawPasses;
        if (!blending)
            ++lastDrawOpaquePasses;
    };
    switch (triangle.kind) {
    case 1:
        pass(a, b, c, 1);
        break;
    case 2:
        pass(a, b, c, 2);
        break;
    case 3:
        pass(a, b, c, 1);
        pass(b, c, a, 1);
        break;
    case 4:
        pass(a, b, c, 3);
        break;
    case 5:
        pass(a, b, c, 2);
        pass(c, a, b, 1);
        break;
    case 6:
        pass(a, b, c, 1);
        pass(b, c, a, 2);
        break;
    case 7:
        pass(a, b, c, 1);
        pass(b, c, a, 1);
        pass(c, a, b, 1);
        break;
    default:
        break;
    }
}
