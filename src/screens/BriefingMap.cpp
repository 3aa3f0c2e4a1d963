// The briefing's animated map.
#include "screens/BriefingMap.h"

#include "display/GLBuffer.h"
#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Used by Advance, which adds kTurnRate * dt to the display angle.
constexpr double kTurnRate = 45.0; // degrees per second
// A sliver trimmed inside the picture's empty margin, so its border does not show on the sheet's
// edge.
constexpr double kEdgeCrop = 1.0 / 192.0;
constexpr double kRimWidth = 2.0;
// The top y of the scan curtains and the ring. With the ground at -10, they stand 5 units tall.
constexpr double kCurtainTop = -5.0;

// One of pure red, green or blue.
void PickColor(double* color)
{
    // Channel `pick` is set to 1 and the other two to 0.
    const uint32_t pick = RandomNumber::IntegerBelow(3);
    color[0] = pick == 0 ? 1.0 : 0.0;
    color[1] = pick == 1 ? 1.0 : 0.0;
    color[2] = pick == 2 ? 1.0 : 0.0;
}

// A cosine ease from start to end. It is halfway at span/2: 0.5 * (1 - cos(pi/2)) = 0.5. A span of
// 0 or less jumps straight to `end`, which avoids dividing by zero.
double Ease(double start, double end, double elapsed, double span)
{
    if (span <= 0.0)
        return end;
    return start + (end - start) * 0.5 * (1.0 - std::cos(kPi * elapsed / span));
}

// Before startTime the line holds its start values. Elapsed time is clamped to the span, so after
// endTime the line holds its end values.
void MoveLine(BriefingMap::ScanLine& line, double now)
{
    if (now < line.startTime) {
        line.position = line.startPosition;
        for (int32_t c = 0; c < 3; ++c)
            line.color[c] = line.startColor[c];
        return;
    }
    const double span = line.endTime - line.startTime;
    const double elapsed = now - line.startTime < span ? now - line.startTime : span;
    line.position = Ease(line.startPosition, line.endPosition, elapsed, span);
    for (int32_t c = 0; c < 3; ++c)
        line.color[c] = Ease(line.startColor[c], line.endColor[c], elapsed, span);
}

// The new segment starts from the old end, so the line never jumps. It waits 0.4 to 0.8 s, then
// moves for 0.4 to 0.8 s. The generator is drawn for position, delay, duration and then colour.
void NextSegment(BriefingMap::ScanLine& line, double now)
{
    line.startPosition = line.endPosition;
    for (int32_t c = 0; c < 3; ++c)
        line.startColor[c] = line.endColor[c];
    line.endPosition = RandomNumber::Fraction();
    line.startTime = now + 0.4 + 0.4 * RandomNumber::Fraction();
    line.endTime = line.startTime + 0.4 + 0.4 * RandomNumber::Fraction();
    PickColor(line.endColor);
}

struct Point {
    double x, y, z;
};

// `outer` pushed `width` further along the direction from `inner` to it.
Point Extend(const Point& outer, const Point& inner, double width)
{
    const double dx = outer.x - inner.x, dy = outer.y - inner.y, dz = outer.z - inner.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A zero-length direction leaves `outer` where it is instead of dividing by zero.
    if (length <= 0.0)
        return outer;
    return {outer.x + width * dx / length, outer.y + width * dy / length, outer.z + width * dz / length};
}

void Vertex(const Point& p)
{
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

void BriefingMap::SetUp(SpriteImage* picture, double worldWidth, double worldHeight, double now)
{
    mapImage = picture;
    // Sizes of 0 or less count as 1, and two such sizes give a square sheet.
    const double w = worldWidth > 0.0 ? worldWidth : 1.0;
    const double h = worldHeight > 0.0 ? worldHeight : 1.0;
    mapMinimumU = mapMinimumV = 0.0;
    mapMaximumU = mapMaximumV = 1.0;
    // The picture is square with the map centred in it: the window leaves the empty margin out.
    if (w > h) {
        mapWidth = kSheetSize;
        mapHeight = kSheetSize * h / w;
        mapMinimumV = (1.0 - h / w) / 2.0 + kEdgeCrop;
        mapMaximumV = 1.0 - (1.0 - h / w) / 2.0 - kEdgeCrop;
    } else {
        mapHeight = kSheetSize;
        mapWidth = kSheetSize * w / h;
        // When the sizes are equal, the full 0 to 1 window is kept on both axes.
        if (w < h) {
            mapMinimumU = (1.0 - w / h) / 2.0 + kEdgeCrop;
            mapMaximumU = 1.0 - (1.0 - w / h) / 2.0 - kEdgeCrop;
        }
    }
    // A 49 by 49 grid centred on the origin, from -size/2 to +size/2 in x and z, flat at kGroundY.
    // U and V are spread linearly across the window.
    for (int32_t r = 0; r < kVertices; ++r) {
        for (int32_t c = 0; c < kVertices; ++c) {
            mapX[r][c] = mapWidth * c / kCells - mapWidth / 2.0;
            mapY[r][c] = kGroundY;
            mapZ[r][c] = mapHeight * r / kCells - mapHeight / 2.0;
            mapU[r][c] = mapMinimumU + (mapMaximumU - mapMinimumU) * c / kCells;
            mapV[r][c] = mapMinimumV + (mapMaximumV - mapMinimumV) * r / kCells;
        }
    }
    // Every visit starts rolled at the start angle, with blank lines and ring.
    mapPhase = kRolled;
    mapPhaseTime = now;
    mapDisplayAngle = kStartAngle;
    hLine = ScanLine {};
    vLine = ScanLine {};
    ring = Ring {};
    lastTime = now;
}

void BriefingMap::StartLines(double now)
{
    for (ScanLine* line : {&hLine, &vLine}) {
        line->startPosition = RandomNumber::Fraction();
        line->endPosition = RandomNumber::Fraction();
        PickColor(line->startColor);
        PickColor(line->endColor);
        line->startTime = now;
        // Both lines begin moving at once, for 0.4 to 0.8 s.
        line->endTime = now + 0.4 + 0.4 * RandomNumber::Fraction();
        MoveLine(*line, now);
    }
}

void BriefingMap::Advance(double now, double dt)
{
    lastTime = now;
    // A single subtraction wraps the angle only while one step adds less than 360 degrees.
    mapDisplayAngle += kTurnRate * dt;
    if (mapDisplayAngle >= 360.0)
        mapDisplayAngle -= 360.0;
    // The phases run: rolled for 1 s, released for one call, unrolling for 4 s, then flat and wave
    // in turn. In kFlat, mapPhaseTime holds a future deadline, not a start time.
    switch (mapPhase) {
    case kRolled:
        if (now > mapPhaseTime + 1.0) {
            mapPhase = kReleased;
            mapPhaseTime = now;
        }
        break;
    case kReleased:
        mapPhase = kUnrolling;
        mapPhaseTime = now;
        break;
    case kUnrolling:
        if (now - mapPhaseTime > 4.0) {
            mapPhase = kFlat;
            // The first wave starts 0.5 to 2 s after the sheet lies flat.
            mapPhaseTime = now + 0.5 + 1.5 * RandomNumber::Fraction();
            StartLines(now);
        }
        break;
    case kFlat:
        if (now > mapPhaseTime) {
            mapPhase = kWave;
            mapPhaseTime = now;
            // The wave's angle lies between pi and 2 pi.
            mapWaveAngle = kPi + kPi * RandomNumber::Fraction();
        }
        break;
    default:
        break;
    }
    if (mapPhase == kWave)
        ApplyWave(now);
    if (mapPhase == kFlat || mapPhase == kWave)
        AdvanceOverlays(now, dt);
}

// The front moves at half the diagonal per second, starting 60 units behind. A 60-unit ridge
// trails the front, measured from a corner chosen by the wave angle.
void BriefingMap::ApplyWave(double now)
{
    const double diagonal = std::sqrt(mapWidth * mapWidth + mapHeight * mapHeight);
    const double front = (now - mapPhaseTime) * 0.5 * diagonal - 60.0;
    double ox = -mapWidth / 2.0, oz = -mapHeight / 2.0;
    if (mapWaveAngle >= 3.0 * kPi / 2.0) {
        ox = mapWidth / 2.0;
    } else if (mapWaveAngle >= kPi) {
        ox = mapWidth / 2.0;
        oz = mapHeight / 2.0;
    } else if (mapWaveAngle >= kPi / 2.0) {
        oz = mapHeight / 2.0;
    }
    const double b = kPi - mapWaveAngle;
    const double cosB = std::cos(b), sinB = std::sin(b);
    const bool passed = front > 60.0 + diagonal;
    for (int32_t r = 0; r < kVertices; ++r) {
        for (int32_t c = 0; c < kVertices; ++c) {
            const double d = cosB * (mapX[r][c] - ox) + sinB * (mapZ[r][c] - oz) + ox;
            const bool onRidge = !passed && front - 60.0 <= d && d <= front;
            // The ridge height runs from 0 at both ends to 8 at d = front - 30, since cos(-2 pi) +
            // 1 = 2. At d = front, cos(-pi) + 1 = 0.
            mapY[r][c] = onRidge ? (std::cos(2.0 * kPi * (d - 30.0 - front) / 60.0) + 1.0) * 4.0 + kGroundY : kGroundY;
        }
    }
    // Once the front is past, every vertex is back on the ground, and the next wave is scheduled
    // 0.5 to 2 s ahead.
    if (passed) {
        mapPhase = kFlat;
        mapPhaseTime = now + 0.5 + 1.5 * RandomNumber::Fraction();
    }
}

void BriefingMap::AdvanceOverlays(double now, double dt)
{
    // A new ring appears once the old one has expired and either line has ended its segment. It is
    // placed where the lines cross: h from the vertical line and v from the horizontal one.
    if (now > ring.endTime && (now >= hLine.endTime || now >= vLine.endTime)) {
        ring.h = vLine.position;
        ring.v = hLine.position;
        ring.radius = 1.0;
        ring.strength = 1.0;
        ring.startTime = now;
        ring.endTime = now + 1.0;
        PickColor(ring.color);
    }
    if (now < ring.endTime && now >= ring.startTime) {
        // Over its 1 s life, f goes from 0 to 1. The radius grows at (1.25 - f) * 10 per second
        // and the strength fades to 0.
        const double f = (now - ring.startTime) / (ring.endTime - ring.startTime);
        ring.radius += (1.25 - f) * 10.0 * dt;
        ring.strength = 1.0 - f;
    }
    for (ScanLine* line : {&hLine, &vLine}) {
        if (now >= line->endTime)
            NextSegment(*line, now);
        MoveLine(*line, now);
    }
}

void BriefingMap::RollShape(double now, double* radius, double* spiral) const
{
    *radius = 6.0;
    *spiral = 0.1;
    if (mapPhase == kUnrolling) {
        const double t = now - mapPhaseTime;
        *radius = 6.0 + 8.0 * std::pow(t, 5.0);
        *spiral = (1.0 - t / 4.0) / 10.0;
    }
}

void BriefingMap::DrawnVertex(double now, int32_t row, int32_t column, double* x, double* y, double* z) const
{
    const double px = mapX[row][column], py = mapY[row][column];
    *z = mapZ[row][column];
    // Flat and wave phases draw the stored grid unchanged.
    if (mapPhase >= kFlat) {
        *x = px;
        *y = py;
        return;
    }
    double radius = 0.0, spiral = 0.0;
    RollShape(now, &radius, &spiral);
    // x is treated as arc length along a spiral whose radius grows with the angle. The centre
    // column, where x = 0, stays at x = 0 and y = py.
    const double angle = px / radius;
    const double turn = (1.0 + spiral * angle) * radius;
    *x = std::sin(angle) * turn;
    *y = radius + py - std::cos(angle) * turn;
}

void BriefingMap::Draw() const
{
    if (mapImage == nullptr)
        return;
    // Only depth is cleared: the map is drawn over the screen's existing colour.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float spanX = static_cast<float>(Transformation::visibleAreaRight - Transformation::visibleAreaLeft);
    const float spanY = static_cast<float>(Transformation::visibleAreaTop - Transformation::visibleAreaBottom);
    // A visible area of zero or negative height falls back to an aspect of 1.
    const double aspect = spanY > 0.0f ? spanX / spanY : 1.0;
    glFrustum(-0.1 * aspect, 0.1 * aspect, -0.1, 0.1, 0.1, 10000.0);
    glRotated(10.0, 1.0, 0.0, 0.0);
    glRotated(-10.0, 0.0, 1.0, 0.0);
    glTranslated(20.0, 20.0, -100.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(40.0, 1.0, 0.0, 0.0);
    glRotated(mapDisplayAngle, 0.0, 1.0, 0.0);
    glTranslated(0.0, 10.0, 0.0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, mapImage->texture);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    // The sheet is rolled for lastTime, so Draw shows the state left by the last Advance.
    DrawSheet(lastTime);
    if (mapPhase >= kFlat)
        DrawOverlays();
    glDisable(GL_DEPTH_TEST);
    glPopMatrix();
    // The projection is replaced above. Only the modelview matrix is pushed, so the screen's
    // projection comes back only through glBuffer.
    if (GLBuffer::glBuffer != nullptr)
        GLBuffer::glBuffer->SetViewingParameters();
    glEnable(GL_TEXTURE_2D);
}

void BriefingMap::DrawSheet(double now) const
{
    // The 49 by 49 buffer is static rather than on the stack, so it is shared between calls.
    static Point drawn[kVertices][kVertices];
    for (int32_t r = 0; r < kVertices; ++r) {
        for (int32_t c = 0; c < kVertices; ++c)
            DrawnVertex(now, r, c, &drawn[r][c].x, &drawn[r][c].y, &drawn[r][c].z);
    }
    glBegin(GL_QUADS);
    for (int32_t r = 0; r < kCells; ++r) {
        for (int32_t c = 0; c < kCells; ++c) {
            const int32_t corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
            for (const auto& corner : corners) {
                glTexCoord2d(mapU[corner[0]][corner[1]], mapV[corner[0]][corner[1]]);
                Vertex(drawn[corner[0]][corner[1]]);
            }
        }
    }
    glEnd();
    // A dark rim outside the outer cells, whatever the sheet's shape.
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.05, 0.05, 0.05, 1.0);
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < kCells; ++i) {
        const Point edges[4][4] = {
            {drawn[0][i], drawn[0][i + 1], drawn[1][i], drawn[1][i + 1]},
            {drawn[kCells][i], drawn[kCells][i + 1], drawn[kCells - 1][i], drawn[kCells - 1][i + 1]},
            {drawn[i][0], drawn[i + 1][0], drawn[i][1], drawn[i + 1][1]},
            {drawn[i][kCells], drawn[i + 1][kCells], drawn[i][kCells - 1], drawn[i + 1][kCells - 1]},
        };
        for (const auto& edge : edges) {
            Vertex(edge[0]);
            Vertex(edge[1]);
            Vertex(Extend(edge[1], edge[3], kRimWidth));
            Vertex(Extend(edge[0], edge[2], kRimWidth));
        }
    }
    glEnd();
}

void BriefingMap::DrawOverlays() const
{
    // Depth writes are off so the translucent curtains do not hide one another. The depth test
    // stays on, so the sheet can still hide them.
    glDepthMask(GL_FALSE);
    const double halfW = mapWidth / 2.0, halfH = mapHeight / 2.0;
    glBegin(GL_QUADS);
    // A position from 0 to 1 maps to -size/2 to +size/2 across the sheet.
    const double hz = (hLine.position - 0.5) * mapHeight;
    glColor4d(0.3 * hLine.color[0], 0.3 * hLine.color[1], 0.3 * hLine.color[2], 0.15);
    glVertex3d(-halfW, kGroundY, hz);
    glVertex3d(halfW, kGroundY, hz);
    glVertex3d(halfW, kCurtainTop, hz);
    glVertex3d(-halfW, kCurtainTop, hz);
    const double vx = (vLine.position - 0.5) * mapWidth;
    glColor4d(0.3 * vLine.color[0], 0.3 * vLine.color[1], 0.3 * vLine.color[2], 0.15);
    glVertex3d(vx, kGroundY, -halfH);
    glVertex3d(vx, kGroundY, halfH);
    glVertex3d(vx, kCurtainTop, halfH);
    glVertex3d(vx, kCurtainTop, -halfH);
    // The ring is drawn only once it has started and while its strength is above 0. Its 18
    // segments of pi/9 close the circle.
    if (lastTime >= ring.startTime && ring.strength > 0.0) {
        const double cx = (ring.h - 0.5) * mapWidth, cz = (ring.v - 0.5) * mapHeight;
        const double s = ring.strength;
        glColor4d(0.3 * s * ring.color[0], 0.3 * s * ring.color[1], 0.3 * s * ring.color[2], 0.15 * s);
        for (int32_t segment = 0; segment < 18; ++segment) {
            const double a0 = segment * kPi / 9.0, a1 = (segment + 1) * kPi / 9.0;
            const double x0 = cx + ring.radius * Trigonometry::Cos(a0), z0 = cz + ring.radius * Trigonometry::Sin(a0);
            const double x1 = cx + ring.radius * Trigonometry::Cos(a1), z1 = cz + ring.radius * Trigonometry::Sin(a1);
            glVertex3d(x0, kGroundY, z0);
            glVertex3d(x1, kGroundY, z1);
            glVertex3d(x1, kCurtainTop, z1);
            glVertex3d(x0, kCurtainTop, z0);
        }
    }
    glEnd();
    glDepthMask(GL_TRUE);
}
