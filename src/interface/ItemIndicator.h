// The off-screen indicator: arrows at the screen's edge toward the nearest enemy of each kind, the carrier, the
// goodies and the warp point, each with a label.
#pragma once

#include "display/TextRendererFonts.h"
#include "foundation/HookSlot.h"
#include "interface/MapMarks.h"

#include <cstdint>

class SpriteImage;
class TextRenderer;
class VideoTimer;

// One global object, `itemIndicator`. The targets come from the families' marks (the installed gatherer); the
// level-stage machine sets the pulsing kind and the warp point. Drawing coordinates, y up. Main thread only.
class ItemIndicator {
public:
    static constexpr uint32_t kRecords = MapMarks::kTargetKinds + 1; // the warp point last
    static constexpr uint32_t kWarpRecord = MapMarks::kTargetKinds;
    static constexpr double kRecomputeTime = 0.05;
    static constexpr double kFarAway = 1e12;

    struct Record {
        bool shown = false;
        double arrowX = 0.0, arrowY = 0.0, arrowAngle = 0.0, labelX = 0.0, labelY = 0.0;
        TextRendererJustification labelJustification = kJustifyCenter;
        char label[256] = {};
        char name[256] = {};
        bool ownName = false;
    };

    // Takes the clock and text renderer; false when one is missing.
    [[nodiscard]] bool Initialize();
    // At the start of every level: the arrow image, the records and warp point cleared, the edge geometry from the
    // game area. False without an arrow.
    bool StartIndicator(SpriteImage* arrow);
    // Where the arrow and label for a target at (x, y) go; true when the target lies within the screen around the
    // player (onScreenTest) or within a screen's width and height of it (otherwise).
    bool ComputeIndicatorPosition(double x, double y, double* arrowX, double* arrowY, double* angle, double* labelX,
        double* labelY, TextRendererJustification* justification, bool onScreenTest) const;
    void Update();
    void Draw();

    bool initialized = false;
    bool started = false;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    SpriteImage* arrowImage = nullptr;
    // A rectangle of the screen that another overlay covers (the radar, the information panel), in screen units.
    struct CoveredArea {
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    };
    static constexpr uint32_t kMostCoveredAreas = 4;
    // The labels' line height in the medium font, with a little air between stacked labels.
    static constexpr double kLabelLineHeight = 20.0;

    // Moves the shown labels inward from their edge until none covers another or a covered area: labels of
    // targets in nearly the same direction would otherwise run into one another, and those near a corner under
    // the radar or the panel.
    void SeparateLabels();

    Record records[kRecords];
    // Set by play at each level start; cleared by StartIndicator.
    CoveredArea coveredAreas[kMostCoveredAreas];
    uint32_t numberCoveredAreas = 0;
    bool warpPointEnabled = false;
    double warpPointX = 0.0, warpPointY = 0.0;
    double width = 0.0, height = 0.0, cornerAngle = 0.0;
    double lastUpdateTime = 0.0;
    uint32_t pulseKind = 0;
    double pulsePhase = 0.0;

    // Installed by play: the candidates, the controlled plane's position (false without one) and its
    // ground-target flag.
    static inline MapMarksGatherer gatherer = nullptr;
    static inline bool (*playerPosition)(double* x, double* y) = nullptr;
    static inline void (*setGroundTarget)(bool near) = nullptr;
    static ItemIndicator* itemIndicator;
};

extern ItemIndicator itemIndicator;

// The list the connection check walks.
inline constexpr HookSlot kItemIndicatorHookList[] = {
    KESTROVA_STATIC_HOOK(ItemIndicator, gatherer),
    KESTROVA_STATIC_HOOK(ItemIndicator, playerPosition),
    KESTROVA_STATIC_HOOK(ItemIndicator, setGroundTarget),
};
