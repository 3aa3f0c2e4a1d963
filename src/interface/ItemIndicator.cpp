// The off-screen indicator: the nearest target of each record, the arrow's place on the edge, and the drawing.
#include "interface/ItemIndicator.h"

#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/TextRenderer.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstring>
#include <numbers>

// The single indicator that the static ItemIndicator::itemIndicator pointer below refers to.
ItemIndicator itemIndicator;
ItemIndicator* ItemIndicator::itemIndicator = &::itemIndicator;

namespace {

// Per-record appearance: the fallback label text, the colour shared by arrow and label, and the
// pulse kind that Draw compares with ItemIndicator::pulseKind.
struct RecordLook {
    const char* label;
    double red, green, blue;
    uint32_t pulseKind;
};
// Indexed by record number, so the row order decides which label and colour each target kind gets.
// The warp point's row is last, matching kWarpRecord. A pulseKind of 0 never pulses, because Draw
// also requires a non-zero ItemIndicator::pulseKind.
constexpr RecordLook kLooks[ItemIndicator::kRecords] = {
    {"Enemy", 0.0, 1.0, 1.0, 0},
    {"Helo", 0.0, 1.0, 1.0, 0},
    {"Carrier", 0.0, 1.0, 0.0, 5},
    {"Rogue", 1.0, 0.0, 0.0, 3},
    {"Ground Boss", 1.0, 0.0, 0.0, 1},
    {"Snake Boss", 1.0, 0.0, 0.0, 2},
    {"Boss", 1.0, 0.0, 0.0, 4},
    {"Ground Unit", 0.9, 0.7, 0.5, 0},
    {"Goody", 1.0, 1.0, 0.0, 0},
    {"Time Machine Component", 0.0, 0.5, 1.0, 0},
    {"Warp Point", 1.0, 0.0, 1.0, 6},
};
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The nearest candidate of each record, the first of equal ones kept.
class NearestTargets final : public MapMarks {
public:
    // Every slot starts at kFarAway, so a candidate is only found when its squared distance is
    // below 1e12, which means closer than 1e6 units.
    NearestTargets(double x, double y) : fromX(x), fromY(y)
    {
        for (double& d : best)
            d = ItemIndicator::kFarAway;
    }
    void Candidate(uint32_t target, double x, double y, const char* name) override
    {
        // Kinds outside the record range are dropped rather than written past the arrays.
        if (target >= kTargetKinds)
            return;
        // Squared distance is enough, because it is only compared.
        const double d = (x - fromX) * (x - fromX) + (y - fromY) * (y - fromY);
        // The strict comparison keeps the earlier of two equally distant candidates and also
        // rejects a NaN distance.
        if (!(d < best[target]))
            return;
        best[target] = d;
        found[target] = true;
        targetX[target] = x;
        targetY[target] = y;
        // Only the pointer is kept; Update copies the text right after the gatherer returns.
        names[target] = name;
    }

    double fromX, fromY;
    double best[kTargetKinds] = {};
    bool found[kTargetKinds] = {};
    double targetX[kTargetKinds] = {}, targetY[kTargetKinds] = {};
    const char* names[kTargetKinds] = {};
};

} // namespace

bool ItemIndicator::Initialize()
{
    // Cleared first so that a failed call leaves the indicator unusable rather than half set.
    initialized = false;
    started = false;
    videoTimer = VideoTimer::videoTimer;
    textRenderer = TextRenderer::textRenderer;
    if (videoTimer == nullptr || textRenderer == nullptr)
        return false;
    initialized = true;
    return true;
}

bool ItemIndicator::StartIndicator(SpriteImage* arrow)
{
    if (!initialized || arrow == nullptr) {
        started = false;
        return false;
    }
    arrowImage = arrow;
    for (uint32_t r = 0; r < kRecords; ++r) {
        records[r] = Record {};
        // The Record reset zeroes the label, so the fallback strncpy of size minus one always
        // leaves a terminator.
        if (MStringLocalizer::stringLocalizer == nullptr
            || !MStringLocalizer::stringLocalizer->CopyLocalizedString(kLooks[r].label, records[r].label,
                sizeof records[r].label))
            std::strncpy(records[r].label, kLooks[r].label, sizeof records[r].label - 1);
    }
    warpPointEnabled = false;
    warpPointX = warpPointY = 0.0;
    // Covered areas are dropped here, so play must set them after this call.
    numberCoveredAreas = 0;
    const DisplayControl* display = DisplayControl::displayControl;
    width = display != nullptr ? display->gameWidth : 0.0;
    height = display != nullptr ? display->gameHeight : 0.0;
    // Bearing, clockwise from straight up, of the corner of the arrow rectangle inset 32 units
    // from each edge. For a 1024 by 768 area the half-extents are 480 and 352: atan2(352, 480) is
    // 0.633, so the corner angle is 0.938 rad.
    cornerAngle = std::numbers::pi / 2.0 - std::atan2((height - 64.0) / 2.0, (width - 64.0) / 2.0);
    lastUpdateTime = 0.0;
    pulseKind = 0;
    pulsePhase = 0.0;
    started = true;
    return true;
}

bool ItemIndicator::ComputeIndicatorPosition(double x, double y, double* arrowX, double* arrowY, double* angle,
    double* labelX, double* labelY, TextRendererJustification* justification, bool onScreenTest) const
{
    double px = 0.0, py = 0.0;
    // Without a player position, directions are measured from the origin.
    if (playerPosition == nullptr || !playerPosition(&px, &py))
        px = py = 0.0;
    const double dx = x - px;
    const double dy = y - py;
    // Bearing clockwise from up (y up): dx=0, dy=1 gives 0, and dx=1, dy=0 gives pi/2. atan2's
    // range makes one 2-pi correction enough.
    double theta = std::numbers::pi / 2.0 - std::atan2(dy, dx);
    if (theta < 0.0)
        theta += kTwoPi;
    if (theta >= kTwoPi)
        theta -= kTwoPi;
    const double a = cornerAngle;
    const double arrowHalfW = (width - 64.0) / 2.0, arrowHalfH = (height - 64.0) / 2.0;
    const double labelHalfW = (width - 128.0) / 2.0, labelHalfH = (height - 128.0) / 2.0;
    // Bearings within the corner angle of up or down land on the top or bottom edge. For example,
    // dx=100, dy=200 gives 0.464, below 0.938, so the top edge.
    if (theta <= a || theta >= kTwoPi - a || (theta > std::numbers::pi - a && theta <= std::numbers::pi + a)) {
        // Along the ray, x scales with the edge's y. In the example, arrowY=352 and arrowX=176,
        // which becomes (688, 736) after centring.
        const double sign = (theta <= a || theta >= kTwoPi - a) ? 1.0 : -1.0;
        *arrowY = sign * arrowHalfH;
        *labelY = sign * labelHalfH;
        *arrowX = dy != 0.0 ? *arrowY * dx / dy : 0.0;
        *labelX = dy != 0.0 ? *labelY * dx / dy : 0.0;
        *justification = kJustifyCenter;
    } else {
        // Side edges: right-justified on the right edge and left-justified on the left, so the
        // text runs inward. Labels use a 64-unit inset against the arrows' 32, so they sit further
        // in along the same ray. A target exactly at the player gives theta pi/2 and the dx guard,
        // which places it mid right edge.
        const bool rightEdge = theta > a && theta <= std::numbers::pi - a;
        const double sign = rightEdge ? 1.0 : -1.0;
        *arrowX = sign * arrowHalfW;
        *labelX = sign * labelHalfW;
        *arrowY = dx != 0.0 ? *arrowX * dy / dx : 0.0;
        *labelY = dx != 0.0 ? *labelX * dy / dx : 0.0;
        *justification = rightEdge ? kJustifyRight : kJustifyLeft;
    }
    *arrowX += width / 2.0;
    *labelX += width / 2.0;
    *arrowY += height / 2.0;
    *labelY += height / 2.0;
    *angle = theta;
    // Updates pass false for targets, so a target within a full screen's width and height gets no
    // arrow. The warp point passes true and is hidden only while actually visible.
    if (onScreenTest)
        return std::fabs(dx) <= width / 2.0 && std::fabs(dy) <= height / 2.0;
    return std::fabs(dx) <= width && std::fabs(dy) <= height;
}

void ItemIndicator::Update()
{
    if (!started)
        return;
    // The pulse advances every frame, even between recomputations: 8 pi per time step unit, or
    // four cycles.
    if (pulseKind != 0) {
        pulsePhase += videoTimer->GetTimeStep() * 8.0 * std::numbers::pi;
        if (pulsePhase >= kTwoPi)
            pulsePhase -= kTwoPi;
    }
    const double now = videoTimer->gameTime;
    // Positions are recomputed at most every kRecomputeTime of game time; Draw reuses the last
    // ones in between.
    if (now - lastUpdateTime < kRecomputeTime)
        return;
    lastUpdateTime = now;
    double px = 0.0, py = 0.0;
    if (playerPosition == nullptr || !playerPosition(&px, &py))
        px = py = 0.0;
    NearestTargets nearest(px, py);
    // Without a gatherer nothing is found, and every target record is hidden.
    if (gatherer != nullptr)
        gatherer(nearest);
    bool groundTargetNear = false;
    for (uint32_t r = 0; r < MapMarks::kTargetKinds; ++r) {
        Record& record = records[r];
        if (!nearest.found[r]) {
            record.shown = false;
            continue;
        }
        const bool near = ComputeIndicatorPosition(nearest.targetX[r], nearest.targetY[r], &record.arrowX,
            &record.arrowY, &record.arrowAngle, &record.labelX, &record.labelY, &record.labelJustification, false);
        record.shown = !near;
        // A non-empty candidate name replaces the record label, truncated to the buffer.
        record.ownName = nearest.names[r] != nullptr && nearest.names[r][0] != '\0';
        if (record.ownName) {
            std::strncpy(record.name, nearest.names[r], sizeof record.name - 1);
            record.name[sizeof record.name - 1] = '\0';
        }
        // Only ground bosses and ground units within range raise the ground-target flag.
        if (near && (r == MapMarks::kGroundBossTarget || r == MapMarks::kGroundUnitTarget))
            groundTargetNear = true;
    }
    Record& warp = records[kWarpRecord];
    warp.shown = warpPointEnabled
        && !ComputeIndicatorPosition(warpPointX, warpPointY, &warp.arrowX, &warp.arrowY, &warp.arrowAngle,
            &warp.labelX, &warp.labelY, &warp.labelJustification, true);
    // Runs after every position is fresh. Each update rewrites labelY, so label moves never
    // accumulate across updates.
    SeparateLabels();
    if (setGroundTarget != nullptr)
        setGroundTarget(groundTargetNear);
}

// Records are placed in index order: earlier labels keep their spot and later ones move away from
// them.
void ItemIndicator::SeparateLabels()
{
    using Area = CoveredArea;
    Area placed[kRecords];
    uint32_t numberPlaced = 0;
    const auto overlaps = [](const Area& a, const Area& b) {
        // Strict comparisons: boxes that merely touch do not overlap.
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    };
    constexpr double kHalf = kLabelLineHeight / 2.0;
    for (Record& record : records) {
        if (!record.shown)
            continue;
        const char* text = record.ownName ? record.name : record.label;
        const double w = textRenderer->GetStringWidth(text, kMediumFont, -1);
        Area box;
        box.left = record.labelJustification == kJustifyCenter ? record.labelX - w / 2.0
            : record.labelJustification == kJustifyRight   ? record.labelX - w
                                                            : record.labelX;
        box.right = box.left + w;
        // Inward from the edge the label stands on: down from the upper half, up from the lower half.
        const double inward = record.labelY > height / 2.0 ? -1.0 : 1.0;
        // Each move clears one obstacle; a screen holds too few labels for more moves than these.
        for (uint32_t move = 0; move < kRecords + kMostCoveredAreas; ++move) {
            box.bottom = record.labelY - kHalf;
            box.top = record.labelY + kHalf;
            const Area* obstacle = nullptr;
            for (uint32_t a = 0; a < numberCoveredAreas && a < kMostCoveredAreas && obstacle == nullptr; ++a)
                if (overlaps(box, coveredAreas[a]))
                    obstacle = &coveredAreas[a];
            for (uint32_t p = 0; p < numberPlaced && obstacle == nullptr; ++p)
                if (overlaps(box, placed[p]))
                    obstacle = &placed[p];
            if (obstacle == nullptr)
                break;
            // Steps just past the obstacle. With kHalf 10, an upper label at 700 against a box
            // spanning 690 to 710 moves to 680, spanning 670 to 690, which only touches.
            record.labelY = inward < 0.0 ? obstacle->bottom - kHalf : obstacle->top + kHalf;
        }
        // If the move cap ran out, the last position is kept even if it still overlaps.
        box.bottom = record.labelY - kHalf;
        box.top = record.labelY + kHalf;
        placed[numberPlaced++] = box;
    }
}

void ItemIndicator::Draw()
{
    if (!started)
        return;
    // Pulsing arrows swing between 0 and 0.8 strength; the others stay at 0.5.
    const double pulse = 0.4 + 0.4 * std::sin(pulsePhase);
    for (uint32_t r = 0; r < kRecords; ++r) {
        const Record& record = records[r];
        if (!record.shown)
            continue;
        const RecordLook& look = kLooks[r];
        // One arrow image serves every record, so its tint is reset before each draw.
        arrowImage->drawRed = look.red;
        arrowImage->drawGreen = look.green;
        arrowImage->drawBlue = look.blue;
        const double strength = pulseKind != 0 && look.pulseKind == pulseKind ? pulse : 0.5;
        arrowImage->Draw(record.arrowX, record.arrowY, record.arrowAngle, 1.0, PlayFieldTransform::DrawColorFading,
            strength);
        const char* text = record.ownName ? record.name : record.label;
        // A black copy is drawn one unit right and one down first; the coloured text then goes on
        // top.
        textRenderer->DrawTextString(text, kMediumFont, record.labelX + 1.0, record.labelY - 1.0, kScreenCoordinates,
            record.labelJustification, 0.0, 0.0, 0.0, 0.5, 1.0);
        textRenderer->DrawTextString(text, kMediumFont, record.labelX, record.labelY, kScreenCoordinates,
            record.labelJustification, look.red, look.green, look.blue, 0.5, 1.0);
    }
}
