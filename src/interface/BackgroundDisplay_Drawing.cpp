// Drawing the menu background: the colour fill, the shapes, the grid squares and the flight's sky, terrain, water.
#include "interface/BackgroundDisplay.h"

#include "display/SpriteImage.h"
#include "foundation/VideoTimer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// The far plane reaches the corners of the sky box: sqrt(2.6) times the box's half size.
constexpr double kFarPlaneFactor = 1.61245154965971;
constexpr double kNearPlane = 0.12;
constexpr double kFrustumHalfHeight = 0.1;
// How many terrain tiles around the camera are considered in each direction.
constexpr int32_t kTileReach = 2;
// The highest a height-map byte lifts the terrain.
constexpr double kHighestTerrain = 255.0 * 0.29296875;

void Corner(double s, double t, double x, double y, double z)
{
    glTexCoord2d(s, t);
    glVertex3d(x, y, z);
}

// Whether any part of the box between the two corners (world coordinates) can lie inside the view whose combined
// projection and view matrix (column-major) is given: false only when all eight corners lie outside one clip plane.
bool BoxInView(const double (&matrix)[16], const double (&low)[3], const double (&high)[3])
{
    int32_t outside[6] = {};
    for (int32_t corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
            (corner & 4) != 0 ? high[2] : low[2]};
        double clip[4];
        for (int32_t row = 0; row < 4; ++row)
            clip[row] = matrix[row] * p[0] + matrix[4 + row] * p[1] + matrix[8 + row] * p[2] + matrix[12 + row];
        for (int32_t axis = 0; axis < 3; ++axis) {
            outside[2 * axis] += clip[axis] < -clip[3] ? 1 : 0;
            outside[2 * axis + 1] += clip[axis] > clip[3] ? 1 : 0;
        }
    }
    for (const int32_t count : outside) {
        if (count == 8)
            return false;
    }
    return true;
}

// Blending (one, one minus source alpha) only for an image with an alpha channel: for an opaque one it changes
// nothing but costs the software renderer a read of every pixel it writes.
void SetBlending(const SpriteImage* image)
{
    if (image != nullptr && (image->format == GL_RGB || image->format == GL_LUMINANCE)) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void SkyFace(const SpriteImage* image, const double (&corners)[4][3])
{
    if (image == nullptr)
        return;
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glBegin(GL_QUADS);
    Corner(0.0, 1.0, corners[0][0], corners[0][1], corners[0][2]);
    Corner(1.0, 1.0, corners[1][0], corners[1][1], corners[1][2]);
    Corner(1.0, 0.0, corners[2][0], corners[2][1], corners[2][2]);
    Corner(0.0, 0.0, corners[3][0], corners[3][1], corners[3][2]);
    glEnd();
}

} // namespace

void BackgroundDisplay::DrawTerrain(const double (&view)[16]) const
{
    const double s = tileSizeS;
    const double x = cameraX;
    const double z = cameraZ;
    // The eye stands at (-cameraX, -cameraZ); tile (ix, iz) is centred on (-ix s, -iz s).
    const double eyeX = -x;
    const double eyeZ = -z;
    const int64_t centreX = static_cast<int64_t>(std::round(x / s));
    const int64_t centreZ = static_cast<int64_t>(std::round(z / s));
    const double headingRadians = heading * kPi / 180.0;
    const double heightScale = terrainHeightScale;
    struct DrawnChunk {
        const TerrainMesh::Chunk* chunk;
        double tx;
        double tz;
        double scaleX;
        double scaleZ;
        double distance;
        uint32_t level;
        uint32_t order;
        uint32_t skirts; // bit e: the skirt along edge e
    };
    constexpr size_t kMostChunks = (2 * kTileReach + 1) * (2 * kTileReach + 1) * 16;
    DrawnChunk drawn[kMostChunks];
    size_t drawnCount = 0;
    for (int64_t dz = -kTileReach; dz <= kTileReach; ++dz) {
        for (int64_t dx = -kTileReach; dx <= kTileReach; ++dx) {
            const int64_t ix = centreX + dx;
            const int64_t iz = centreZ + dz;
            const double tx = static_cast<double>(ix) * s;
            const double tz = static_cast<double>(iz) * s;
            bool shown = std::fabs(x - tx) < s && std::fabs(z - tz) < s;
            if (!shown) {
                double bearing = kPi / 2.0 - std::atan2(tz - z, tx - x) - headingRadians;
                bearing = std::remainder(bearing, 2.0 * kPi);
                shown = bearing > -kPi / 2.0 && bearing < kPi / 2.0;
            }
            const double half = s / 2.0;
            const double tileLow[3] = {-tx - half, -2.0 * heightScale, -tz - half};
            const double tileHigh[3] = {-tx + half, kHighestTerrain * heightScale, -tz + half};
            if (!shown || !BoxInView(view, tileLow, tileHigh))
                continue;
            // The mesh's own axes run along x and z, turned round on odd tiles, so neighbouring tiles meet edge
            // to edge.
            const double scaleX = (ix & 1) != 0 ? -s : s;
            const double scaleZ = (iz & 1) != 0 ? -s : s;
            // A box given in the tile's mesh coordinates, in world coordinates (the mirroring swaps its sides).
            const auto toWorld = [&](double lowX, double highX, double lowY, double highY, double lowZ, double highZ,
                                     double (&low)[3], double (&high)[3]) {
                const double x0 = -tx + scaleX * lowX;
                const double x1 = -tx + scaleX * highX;
                const double y0 = heightScale * lowY;
                const double y1 = heightScale * highY;
                const double z0 = -tz + scaleZ * lowZ;
                const double z1 = -tz + scaleZ * highZ;
                low[0] = std::min(x0, x1);
                high[0] = std::max(x0, x1);
                low[1] = std::min(y0, y1);
                high[1] = std::max(y0, y1);
                low[2] = std::min(z0, z1);
                high[2] = std::max(z0, z1);
            };
            // Horizontal distance from the eye to the nearest point of a box given in the tile's mesh coordinates.
            const auto distanceTo = [&](double lowX, double highX, double lowZ, double highZ) {
                double low[3];
                double high[3];
                toWorld(lowX, highX, 0.0, 0.0, lowZ, highZ, low, high);
                const double outX = std::max({low[0] - eyeX, eyeX - high[0], 0.0});
                const double outZ = std::max({low[2] - eyeZ, eyeZ - high[2], 0.0});
                return std::hypot(outX, outZ);
            };
            const double eyeMeshX = (eyeX + tx) / scaleX;
            const double eyeMeshZ = (eyeZ + tz) / scaleZ;
            for (const TerrainMesh::Chunk& chunk : terrainMesh.chunks) {
                double low[3];
                double high[3];
                toWorld(chunk.low[0], chunk.high[0], chunk.low[1], chunk.high[1], chunk.low[2], chunk.high[2], low, high);
                if (drawnCount >= kMostChunks || !BoxInView(view, low, high))
                    continue;
                const double distance = distanceTo(chunk.low[0], chunk.high[0], chunk.low[2], chunk.high[2]);
                const uint32_t level = TerrainMesh::LevelForDistance(distance, s);
                // A skirt closes the crack along an edge whose neighbour is drawn at another level. The
                // neighbour across the tile's border is this chunk's mirror image there.
                uint32_t skirts = 0;
                for (uint32_t edge = 0; edge < TerrainMesh::kEdgeCount; ++edge) {
                    double lowX = chunk.low[0];
                    double highX = chunk.high[0];
                    double lowZ = chunk.low[2];
                    double highZ = chunk.high[2];
                    const bool acrossColumns = edge == TerrainMesh::kLowColumn || edge == TerrainMesh::kHighColumn;
                    const int32_t step = edge == TerrainMesh::kLowColumn || edge == TerrainMesh::kLowRow ? -1 : 1;
                    const int64_t column = static_cast<int64_t>(chunk.column) + (acrossColumns ? step : 0);
                    const int64_t row = static_cast<int64_t>(chunk.row) + (acrossColumns ? 0 : step);
                    const TerrainMesh::Chunk* neighbour =
                        column < 0 || row < 0 ? nullptr
                                              : terrainMesh.ChunkAt(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
                    if (neighbour != nullptr) {
                        lowX = neighbour->low[0];
                        highX = neighbour->high[0];
                        lowZ = neighbour->low[2];
                        highZ = neighbour->high[2];
                    } else if (acrossColumns) {
                        const double border = 0.5 * step;
                        lowX = 2.0 * border - chunk.high[0];
                        highX = 2.0 * border - chunk.low[0];
                    } else {
                        const double border = 0.5 * step;
                        lowZ = 2.0 * border - chunk.high[2];
                        highZ = 2.0 * border - chunk.low[2];
                    }
                    if (TerrainMesh::LevelForDistance(distanceTo(lowX, highX, lowZ, highZ), s) != level)
                        skirts |= 1u << edge;
                }
                const bool rowsDown = eyeMeshZ > 0.5 * (chunk.low[2] + chunk.high[2]);
                const bool columnsDown = eyeMeshX > 0.5 * (chunk.low[0] + chunk.high[0]);
                const uint32_t order = (rowsDown ? 1u : 0u) | (columnsDown ? 2u : 0u);
                drawn[drawnCount++] = {&chunk, tx, tz, scaleX, scaleZ, distance, level, order, skirts};
            }
        }
    }
    // Nearest first, so the depth test spares the hidden ones' pixels.
    std::sort(drawn, drawn + drawnCount,
        [](const DrawnChunk& a, const DrawnChunk& b) { return a.distance < b.distance; });

    constexpr GLsizei stride = sizeof(TerrainMesh::Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, displayList);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, terrainIndexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, nullptr);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    const auto drawRange = [](const TerrainMesh::Range& range) {
        if (range.count != 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
    };
    for (size_t index = 0; index < drawnCount; ++index) {
        const DrawnChunk& chunk = drawn[index];
        glPushMatrix();
        glTranslated(-chunk.tx, 0.0, -chunk.tz);
        glScaled(chunk.scaleX, heightScale, chunk.scaleZ);
        drawRange(chunk.chunk->cells[chunk.level][chunk.order]);
        for (uint32_t edge = 0; edge < TerrainMesh::kEdgeCount; ++edge) {
            if ((chunk.skirts & (1u << edge)) != 0)
                drawRange(chunk.chunk->skirts[chunk.level][edge]);
        }
        glPopMatrix();
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void BackgroundDisplay::Draw()
{
    if (!initialized || running == 0)
        return;
    if (shapeTheme == kBackgroundFlyover) {
        DrawFlight(videoTimer->gameTime);
        return;
    }
    if (shapeTheme == kBackgroundPlainColor || shapeTheme == kBackgroundTurningShapes
        || shapeTheme == kBackgroundSlidingShapes || shapeTheme == kBackgroundGrid) {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4d(currentRed, currentGreen, currentBlue, currentAlpha);
        glBegin(GL_QUADS);
        glVertex2d(viewLeft, viewBottom);
        glVertex2d(viewRight, viewBottom);
        glVertex2d(viewRight, viewTop);
        glVertex2d(viewLeft, viewTop);
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    if (shapeTheme == kBackgroundGrid)
        DrawGrid();
    else if (shapeTheme >= kBackgroundTurningShapes && shapeTheme <= kBackgroundShapesOverScreenToo)
        DrawItems();
}

void BackgroundDisplay::DrawItems()
{
    for (uint32_t index = 0; index < itemCount && index < kMaxItems; ++index) {
        const MovingItem& item = items[index];
        SpriteImage* image = item.image;
        if (image == nullptr)
            continue;
        // The images are shared: each item sets the tint just before its draw.
        image->drawRed = item.tintRed;
        image->drawGreen = item.tintGreen;
        image->drawBlue = item.tintBlue;
        if (item.mirrored != 0)
            image->DrawScaled(item.x, item.y, item.angle, -item.scale, item.scale, PlayFieldTransform::AdditiveDrawColor,
                item.fade);
        else
            image->Draw(item.x, item.y, item.angle, item.scale, PlayFieldTransform::AdditiveDrawColor, item.fade);
    }
}

void BackgroundDisplay::DrawGrid()
{
    for (uint32_t r = 0; r < gridRows; ++r) {
        for (uint32_t c = 0; c < gridColumns; ++c) {
            const GridTile& tile = grid[r * kGridSize + c];
            whiteSquare->drawRed = tile.drawnRed;
            whiteSquare->drawGreen = tile.drawnGreen;
            whiteSquare->drawBlue = tile.drawnBlue;
            whiteSquare->DrawScaled((tile.left + tile.right) / 2.0, (tile.bottom + tile.top) / 2.0, tile.rotation,
                whiteSquareScale * tile.scaleX, whiteSquareScale * tile.scaleY, PlayFieldTransform::DrawColorFading, 0.0);
        }
    }
}

void BackgroundDisplay::DrawFlight(double now)
{
    const double viewWidth = viewRight - viewLeft;
    const double viewHeight = viewTop - viewBottom;
    const double aspect = viewHeight > 0.0 ? viewWidth / viewHeight : 1.0;
    const double boxHalf = skyScale * skyDistance;

    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The screen's own projection comes back afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-kFrustumHalfHeight * aspect, kFrustumHalfHeight * aspect, -kFrustumHalfHeight, kFrustumHalfHeight,
        kNearPlane, boxHalf * kFarPlaneFactor);
    glRotated(-bank, 0.0, 0.0, 1.0);
    glRotated(-pitch, 1.0, 0.0, 0.0);
    glRotated(-heading, 0.0, 1.0, 0.0);
    glTranslated(cameraX, cameraY, cameraZ);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4d(1.0, 1.0, 1.0, 1.0);

    if (displayListBuilt) {
        double view[16];
        glGetDoublev(GL_PROJECTION_MATRIX, view);
        SetBlending(terrainTexture);
        glBindTexture(GL_TEXTURE_2D, terrainTexture->texture);
        glColor4d(1.0, 1.0, 1.0, 1.0);
        DrawTerrain(view);
    }

    if (waterImage != nullptr) {
        double whole = 0.0;
        const double f1 = std::modf(0.00018 * now, &whole);
        const double f2 = std::modf(0.00047 * now, &whole);
        const double s = tileSizeS;
        const double sLow = 5.0 * cameraX / s + 20.0 * f1 - 10.0;
        const double tLow = 5.0 * cameraZ / s + 20.0 * f2 - 10.0;
        SetBlending(waterImage);
        glBindTexture(GL_TEXTURE_2D, waterImage->texture);
        glPushMatrix();
        glTranslated(-cameraX, 0.0, -cameraZ);
        glScaled(-s, 1.0, -s);
        glColor4d(1.0, 1.0, 1.0, 1.0);
        glBegin(GL_QUADS);
        Corner(sLow, tLow, -2.0, 1.0, -2.0);
        Corner(sLow + 20.0, tLow, 2.0, 1.0, -2.0);
        Corner(sLow + 20.0, tLow + 20.0, 2.0, 1.0, 2.0);
        Corner(sLow, tLow + 20.0, -2.0, 1.0, 2.0);
        glEnd();
        glPopMatrix();
    }

    // The sky box stays centred on the eye. It is drawn after the ground, where the depth test spares the
    // covered half of the screen; with every draw opaque and depth-tested the picture does not depend on the order.
    SetBlending(skyImages[0]);
    // Nothing after the sky reads the depth it would write.
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glTranslated(-cameraX, -cameraY, -cameraZ);
    const double d = boxHalf;
    const double front[4][3] = {{-d, -d, -d}, {d, -d, -d}, {d, d, -d}, {-d, d, -d}};
    const double left[4][3] = {{-d, -d, d}, {-d, -d, -d}, {-d, d, -d}, {-d, d, d}};
    const double back[4][3] = {{d, -d, d}, {-d, -d, d}, {-d, d, d}, {d, d, d}};
    const double right[4][3] = {{d, -d, -d}, {d, -d, d}, {d, d, d}, {d, d, -d}};
    const double top[4][3] = {{-d, d, -d}, {d, d, -d}, {d, d, d}, {-d, d, d}};
    SkyFace(skyImages[0], front);
    SkyFace(skyImages[1], left);
    SkyFace(skyImages[2], back);
    SkyFace(skyImages[3], right);
    SkyFace(skyImages[4], top);
    glPopMatrix();
    glDepthMask(GL_TRUE);

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
}
