// The map editor's operations on the boss, rogue and teleporter slots: switching, placing, picking and drawing.
#include "map/BossLayer.h"

#include "map/MapEditing.h"

#include "display/TextRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {

// Indexed by kind - 1, so the order must follow BossType 1 to 6; each %d takes the 1-based slot
// number.
constexpr const char* kLabels[] = {"Ground boss %d", "Air boss %d", "Snake boss %d", "Rogue %d",
                                   "Extra ground boss %d", "Teleporter %d"};

} // namespace

// Points at a slot's words in the record so that reads and edits share one lookup; the const
// methods only read through it. (kRogue, 2) gives bosses[3] at index 2, with inUse pointing at
// that block's shared word. kNoBoss, kinds above 6 and indexes from 5 (20 for teleporters) give
// all null members.
BossLayer::Slot BossLayer::SlotOf(BossType type, uint32_t index) const
{
    auto& image = const_cast<BossLayerPropertiesResource&>(record);
    if (type == kTeleporter && index < kQueriedTeleporterSlots) {
        return {&image.teleporters.inUse, &image.teleporters.on[index], &image.teleporters.x[index],
                &image.teleporters.y[index]};
    }
    if (type >= kGroundBoss && type < kTeleporter && index < kQueriedBossSlots) {
        BossPlacementBlock& block = image.bosses[type - 1];
        return {&block.inUse, &block.on[index], &block.x[index], &block.y[index]};
    }
    return {nullptr, nullptr, nullptr, nullptr};
}

// Visits kinds in ascending order and then indexes in ascending order. Slot 0 is looked up only to
// reach the block's in-use word, which is never null for kinds 1 to 6. A block whose in-use word
// is not 1 is skipped whole, so this depends on ProcessBossLayer having run after the last change
// to the on flags. The initialised flag is not checked here.
template <typename Visit>
void BossLayer::ForEachOnSlot(Visit&& visit) const
{
    for (uint32_t kind = kGroundBoss; kind <= kTeleporter; ++kind) {
        const auto type = static_cast<BossType>(kind);
        const uint32_t slots = type == kTeleporter ? kQueriedTeleporterSlots : kQueriedBossSlots;
        const Slot first = SlotOf(type, 0);
        if (*first.inUse != 1)
            continue;
        for (uint32_t index = 0; index < slots; ++index) {
            const Slot slot = SlotOf(type, index);
            if (*slot.on == 1)
                visit(type, index, static_cast<double>(*slot.x), static_cast<double>(*slot.y));
        }
    }
}

bool BossLayer::GetBossPlacementOn(BossType type, uint32_t index) const
{
    const Slot slot = SlotOf(type, index);
    // False for a layer that is not initialised and for a slot out of range.
    return initialized && slot.on != nullptr && *slot.on == 1;
}

// The in-use word is set here and then recomputed by ProcessBossLayer. A slot out of range changes
// nothing, but the layer is still processed.
void BossLayer::SetBossPlacementOn(BossType type, uint32_t index)
{
    if (!initialized)
        return;
    const Slot slot = SlotOf(type, index);
    if (slot.on != nullptr) {
        *slot.on = 1;
        *slot.inUse = 1;
    }
    ProcessBossLayer();
}

// If this was the block's last on slot among all its elements, processing clears the in-use word
// and the drawing and picking skip the block.
void BossLayer::SetBossPlacementOff(BossType type, uint32_t index)
{
    if (!initialized)
        return;
    const Slot slot = SlotOf(type, index);
    if (slot.on != nullptr)
        *slot.on = 0;
    ProcessBossLayer();
}

// True even for a slot out of range, where nothing is written. The place is narrowed to float, so
// a value such as 0.1 is kept only to float precision.
bool BossLayer::SetNewBossPosition(BossType type, uint32_t index, double x, double y)
{
    if (!initialized)
        return false;
    const Slot slot = SlotOf(type, index);
    if (slot.on != nullptr) {
        *slot.on = 1;
        *slot.inUse = 1;
        *slot.x = static_cast<float>(x);
        *slot.y = static_cast<float>(y);
    }
    ProcessBossLayer();
    return true;
}

bool BossLayer::AddNewBoss(BossType type, uint32_t index, double x, double y)
{
    return SetNewBossPosition(type, index, x, y);
}

bool BossLayer::ConvertPositionToBossLocation(double x, double y, double xOffset, double yOffset, BossType* type,
                                              uint32_t* index) const
{
    if (!initialized)
        return false;
    const double px = x + xOffset;
    const double py = y + yOffset;
    // Starts the search with a distance larger than any within the limit. The strict < keeps the
    // first slot found on a tie, which is the lower kind and then the lower index.
    double best = 1000000000.0;
    BossType bestType = kNoBoss;
    uint32_t bestIndex = 0;
    ForEachOnSlot([&](BossType kind, uint32_t slot, double slotX, double slotY) {
        const double distance = std::sqrt((px - slotX) * (px - slotX) + (py - slotY) * (py - slotY));
        if (distance < best) {
            best = distance;
            bestType = kind;
            bestIndex = slot;
        }
    });
    // With the point at (100, 100), a slot at (300, 100) is 200 away and is picked, while one at
    // (400, 100) is 300 away and gives false. The negated test also refuses a NaN distance.
    if (bestType == kNoBoss || !(best <= 256.0))
        return false;
    if (type != nullptr)
        *type = bestType;
    if (index != nullptr)
        *index = bestIndex;
    return true;
}

void BossLayer::DrawBossLayer(double xOffset, double, double yOffset, double) const
{
    // Without a ready renderer, the squares are still drawn without labels.
    const bool labels = textRenderer != nullptr && textRenderer->IsInitialized();
    ForEachOnSlot([&](BossType kind, uint32_t slot, double slotX, double slotY) {
        const double cx = slotX - xOffset;
        const double cy = slotY - yOffset;
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1.0f, 1.0f, 0.0f, 0.5f);
        glBegin(GL_QUADS);
        // A 128-unit square centred on the slot, in half-transparent yellow.
        MapEditing::Quad(cx - 64, cy - 64, cx + 64, cy - 64, cx + 64, cy + 64, cx - 64, cy + 64);
        glEnd();
        if (labels) {
            char label[32];
            snprintf(label, sizeof(label), kLabels[kind - 1], static_cast<int>(slot + 1));
            glEnable(GL_TEXTURE_2D);
            // The label is drawn at one-unit diagonal offsets and then at the centre with
            // different trailing arguments, so the centred copy lies over the two offset ones.
            textRenderer->DrawTextString(label, kMediumFont, cx - 1, cy + 1, kScreenCoordinates, kJustifyCenter, 0, 0,
                                         0, 0, 1);
            textRenderer->DrawTextString(label, kMediumFont, cx + 1, cy - 1, kScreenCoordinates, kJustifyCenter, 0, 0,
                                         0, 0, 1);
            textRenderer->DrawTextString(label, kMediumFont, cx, cy, kScreenCoordinates, kJustifyCenter, 1, 1, 1, 0,
                                         1);
        }
        glDisable(GL_TEXTURE_2D);
    });
    // Turns texturing back on even when no slot was visited.
    glEnable(GL_TEXTURE_2D);
}

void BossLayer::DrawBossLayerEdges(double xOffset, double, double yOffset, double) const
{
    MapEditing::EditingState();
    ForEachOnSlot([&](BossType, uint32_t, double slotX, double slotY) {
        const double cx = slotX - xOffset;
        const double cy = slotY - yOffset;
        glBegin(GL_QUADS);
        // A 36-unit square around each on slot, in the colour and state set by EditingState.
        MapEditing::Quad(cx - 18, cy - 18, cx + 18, cy - 18, cx + 18, cy + 18, cx - 18, cy + 18);
        glEnd();
    });
}

void BossLayer::DrawBossLayerNodes(double xOffset, double, double yOffset, double, double) const
{
    MapEditing::EditingState();
    ForEachOnSlot([&](BossType, uint32_t, double slotX, double slotY) {
        const double cx = slotX - xOffset;
        const double cy = slotY - yOffset;
        glBegin(GL_QUADS);
        // Four 6-unit squares, one on each corner of the 36-unit edge square, all in one GL_QUADS
        // batch.
        const double corners[4][2] = {{cx - 18, cy - 18}, {cx + 18, cy - 18}, {cx + 18, cy + 18}, {cx - 18, cy + 18}};
        for (const auto& corner : corners) {
            const double px = corner[0];
            const double py = corner[1];
            MapEditing::Quad(px - 3, py - 3, px + 3, py - 3, px + 3, py + 3, px - 3, py + 3);
        }
        glEnd();
    });
}

bool BossLayer::DrawHighlightedBoss(BossType type, uint32_t index, double xOffset, double yOffset, double zoom) const
{
    const Slot slot = SlotOf(type, index);
    if (slot.on == nullptr)
        return false;
    // The line thickness falls as zoom grows: zoom 1 gives 2 units and zoom 4 gives 0.5.
    const double t = 2.0 / zoom;
    const double a = t / 2;
    const double cx = *slot.x - xOffset;
    const double cy = *slot.y - yOffset;
    glDisable(GL_TEXTURE_2D);
    // Draws the frame of the 128-unit square, with arms running from 64 to 256 units out on each
    // side; 256 is the picking distance. An off slot is drawn too, and the initialised flag is not
    // checked.
    MapEditing::InsideFrame(cx - 64, cy - 64, cx + 64, cy + 64, t);
    glBegin(GL_QUADS);
    MapEditing::Quad(cx - a, cy - 256, cx + a, cy - 256, cx + a, cy - 64, cx - a, cy - 64);
    MapEditing::Quad(cx - a, cy + 64, cx + a, cy + 64, cx + a, cy + 256, cx - a, cy + 256);
    MapEditing::Quad(cx - 256, cy - a, cx - 64, cy - a, cx - 64, cy + a, cx - 256, cy + a);
    MapEditing::Quad(cx + 64, cy - a, cx + 256, cy - a, cx + 256, cy + a, cx + 64, cy + a);
    glEnd();
    return true;
}

bool BossLayer::DrawHighlightedBoss(double x, double y, double xOffset, double yOffset, BossType* type,
                                    uint32_t* index, double zoom) const
{
    BossType kind = kNoBoss;
    uint32_t slot = 0;
    // The type and index are written only when a slot is picked, so the caller's values are left
    // alone on a miss.
    if (!ConvertPositionToBossLocation(x, y, xOffset, yOffset, &kind, &slot))
        return false;
    if (type != nullptr)
        *type = kind;
    if (index != nullptr)
        *index = slot;
    return DrawHighlightedBoss(kind, slot, xOffset, yOffset, zoom);
}
