// The briefing's animated map: the level's map picture as a sheet in perspective that unrolls, turns, and is swept
// by scan lines that leave rings while a wave runs across it.
#pragma once

#include <cstdint>

class SpriteImage;

// One object, owned by the briefing screen. SetUp prepares the sheet for a visit; Advance moves the animation to
// a game time; Draw draws it with its own projection and restores the screen's. The shared generator is drawn in
// the order the animation needs it. Main thread only; Draw needs the game's OpenGL context.
class BriefingMap {
public:
    static constexpr int32_t kCells = 48;
    static constexpr int32_t kVertices = kCells + 1;
    static constexpr double kSheetSize = 120.0;
    static constexpr double kGroundY = -10.0;
    static constexpr double kStartAngle = 220.0;

    enum Phase : uint32_t { kRolled = 0, kReleased = 1, kUnrolling = 2, kFlat = 3, kWave = 4 };

    struct ScanLine {
        double startPosition = 0.0, endPosition = 0.0;
        double startTime = 0.0, endTime = 0.0;
        double startColor[3] = {};
        double endColor[3] = {};
        double position = 0.0;
        double color[3] = {};
    };
    struct Ring {
        double h = 0.0, v = 0.0;
        double radius = 0.0;
        double color[3] = {};
        double strength = 0.0;
        double startTime = 0.0, endTime = 0.0;
    };

    // The picture (null: nothing is drawn) and the map's size in world units (any size not above 0 counts as 1).
    void SetUp(SpriteImage* picture, double worldWidth, double worldHeight, double now);
    // The phase step, the ring, the lines and the wave at `now`; `dt` is the frame's time step.
    void Advance(double now, double dt);
    // Clears the depth buffer, draws with the picture's texture and restores the screen's projection.
    void Draw() const;

    // The roll of phases 0 to 2: radius R and spiral factor k.
    void RollShape(double now, double* radius, double* spiral) const;
    // A vertex as drawn at `now` (rolled in phases 0 to 2, as stored in 3 and 4).
    void DrawnVertex(double now, int32_t row, int32_t column, double* x, double* y, double* z) const;

    SpriteImage* mapImage = nullptr;
    double mapWidth = kSheetSize, mapHeight = kSheetSize;
    double mapMinimumU = 0.0, mapMaximumU = 1.0, mapMinimumV = 0.0, mapMaximumV = 1.0;
    double mapX[kVertices][kVertices] = {};
    double mapY[kVertices][kVertices] = {};
    double mapZ[kVertices][kVertices] = {};
    double mapU[kVertices][kVertices] = {};
    double mapV[kVertices][kVertices] = {};
    uint32_t mapPhase = kRolled;
    double mapPhaseTime = 0.0;
    double mapDisplayAngle = kStartAngle;
    double mapWaveAngle = 0.0;
    ScanLine hLine, vLine;
    Ring ring;
    // The time Advance last ran at (Draw rolls the sheet for it).
    double lastTime = 0.0;

private:
    void StartLines(double now);
    void AdvanceOverlays(double now, double dt);
    void ApplyWave(double now);
    void DrawSheet(double now) const;
    void DrawOverlays() const;
};
