// The map editor's operations on the decorations: handles, picking, moving and turning, area edits and overlays.
#include "map/ExtraLayer.h"

#include "map/MapEditing.h"

#include "display/SpriteImage.h"
#include "display/TextRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Handles 2 to 5 in the decoration's own axes, as signs of the half width and half height.
constexpr double kCornerSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

} // namespace

// Gives the map editor its tools over the decorations: picking the nearest handle to a point,
// moving or turning a decoration by a handle, changing colours, sprites and shadows one at a time
// or by rectangle, and drawing highlights, grids and outlines. Corner maps a point (u, v) in a
// decoration's own axes to the map as x + u·cos + v·sin and y − u·sin + v·cos, so at a quarter
// turn (10, 0) lands at (x, y − 10); the handles, band, grid and outlines all go through it. Every
// edit ends in processing, which may free the edited decoration.
void ExtraLayer::Corner(const ExtraLayerSprite& sprite, double u, double v, double* x, double* y)
{
    const double c = std::cos(static_cast<double>(sprite.angle));
    const double s = std::sin(static_cast<double>(sprite.angle));
    *x = sprite.x + u * c + v * s;
    *y = sprite.y - u * s + v * c;
}

// Orders the corners first, then counts and visits each decoration whose stored box lies wholly
// inside; the visit must not free decorations, because the walk reads next afterwards.
template <typename Visit>
uint32_t ExtraLayer::ForEachInside(double x1, double y1, double x2, double y2, Visit&& visit) const
{
    const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
    uint32_t found = 0;
    for (ExtraLayerSprite* sprite = sprites.Head(); sprite != nullptr; sprite = sprite->next) {
        if (area.Holds(sprite->left, sprite->right, sprite->top, sprite->bottom)) {
            ++found;
            visit(*sprite);
        }
    }
    return found;
}

// Static, so it needs no initialized layer; handles outside 1 to 5 fail without writing the
// outputs. A 40 by 20 decoration at angle 0 has kCornerPlusMinus at (x + 20, y − 10).
bool ExtraLayer::GetManipulatorLocation(const ExtraLayerSprite* sprite, Manipulator manipulator, double* x, double* y)
{
    if (sprite == nullptr || manipulator < kManipulatorCenter || manipulator > kCornerMinusPlus)
        return false;
    double px = sprite->x;
    double py = sprite->y;
    if (manipulator != kManipulatorCenter) {
        // kCornerPlusPlus to kCornerMinusPlus index rows 0 to 3 of kCornerSigns.
        const double* signs = kCornerSigns[manipulator - kCornerPlusPlus];
        Corner(*sprite, signs[0] * 0.5 * sprite->width, signs[1] * 0.5 * sprite->height, &px, &py);
    }
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
    return true;
}

// Offers all five handles of every decoration, those marked kNone included, to NearestHandle in
// the order corners then centre, and succeeds only when the nearest lies within kPickCentre of the
// map point. The outputs are written only on success.
bool ExtraLayer::ConvertPositionToSprite(double x, double y, double viewX, double viewY, ExtraLayerSprite** sprite,
                                         Manipulator* manipulator) const
{
    if (!initialized || sprites.Count() == 0 || sprites.Empty())
        return false;
    MapEditing::NearestHandle<ExtraLayerSprite, Manipulator> nearest {x + viewX, y + viewY};
    for (ExtraLayerSprite* candidate = sprites.Head(); candidate != nullptr; candidate = candidate->next) {
        for (Manipulator handle : {kCornerPlusPlus, kCornerPlusMinus, kCornerMinusMinus, kCornerMinusPlus,
                                   kManipulatorCenter}) {
            double hx = 0.0;
            double hy = 0.0;
            (void)GetManipulatorLocation(candidate, handle, &hx, &hy);
            nearest.Offer(candidate, handle, hx, hy);
        }
    }
    if (!nearest.Within(MapEditing::kPickCentre))
        return false;
    if (sprite != nullptr)
        *sprite = nearest.entry;
    if (manipulator != nullptr)
        *manipulator = nearest.handle;
    return true;
}

// Returns the picked decoration's centre relative to the view, whichever of its handles was
// nearest; the fifth parameter is ignored.
bool ExtraLayer::ConvertPositionToSpritePosition(double x, double y, double viewX, double viewY, double,
                                                 double* spriteX, double* spriteY) const
{
    ExtraLayerSprite* picked = nullptr;
    if (!ConvertPositionToSprite(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (spriteX != nullptr)
        *spriteX = picked->x - viewX;
    if (spriteY != nullptr)
        *spriteY = picked->y - viewY;
    return true;
}

// A manipulator outside 1 to 5 changes nothing but still processes the decoration and returns
// true.
bool ExtraLayer::SetNewSpritePosition(ExtraLayerSprite* sprite, double x, double y, Manipulator manipulator)
{
    if (!initialized || sprite == nullptr)
        return false;
    constexpr double pi = std::numbers::pi;
    if (manipulator == kManipulatorCenter) {
        sprite->x = static_cast<float>(x);
        sprite->y = static_cast<float>(y);
    } else if (manipulator >= kCornerPlusPlus && manipulator <= kCornerMinusPlus) {
        // phi is the direction of the point from the centre and kappa that of the (+,+) corner in
        // the decoration's own axes. Corner puts an own-axes direction a at map direction a −
        // angle, so each case picks the angle that brings its corner's direction onto phi: a
        // square with the point straight to its right gives kappa π/4, phi 0 and angle π/4 for
        // kCornerPlusPlus.
        const double phi = std::atan2(y - sprite->y, x - sprite->x);
        const double kappa = std::atan2(static_cast<double>(sprite->height), static_cast<double>(sprite->width));
        double angle = 0.0;
        switch (manipulator) {
        case kCornerPlusPlus: angle = kappa - phi; break;
        case kCornerPlusMinus: angle = -phi - kappa; break;
        case kCornerMinusMinus: angle = pi + kappa - phi; break;
        default: angle = pi - kappa - phi; break;
        }
        // For every corner the raw angle lies within one turn of [0, 2π), so one correction is
        // enough.
        if (angle < 0.0)
            angle += 2 * pi;
        else if (angle >= 2 * pi)
            angle -= 2 * pi;
        sprite->angle = static_cast<float>(angle);
    }
    // Recomputes the box and angle; if the sprite is no longer loaded the decoration is freed
    // here.
    ProcessExtraLayerSprite(sprite);
    return true;
}

// Picks by the same nearest-handle rule as ConvertPositionToSprite; the colour does not change the
// box, but processing still purges the layer.
bool ExtraLayer::SetNewSpriteColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                   double viewX, double viewY)
{
    ExtraLayerSprite* picked = nullptr;
    if (!ConvertPositionToSprite(x, y, viewX, viewY, &picked, nullptr))
        return false;
    picked->red = red;
    picked->green = green;
    picked->blue = blue;
    picked->alpha = alpha;
    ProcessExtraLayerSprite(picked);
    return true;
}

// A new ID that is kNone or not loaded deletes the decoration in the processing below, so the
// caller's pointer is then freed.
bool ExtraLayer::SetSpriteProperties(ExtraLayerSprite* sprite, uint32_t resourceID, uint8_t red, uint8_t green,
                                     uint8_t blue, uint8_t alpha)
{
    if (!initialized || sprite == nullptr)
        return false;
    sprite->resourceID = resourceID;
    sprite->red = red;
    sprite->green = green;
    sprite->blue = blue;
    sprite->alpha = alpha;
    ProcessExtraLayerSprite(sprite);
    return true;
}

// Places the decoration at the view-relative point, unturned and untinted.
// AddNewSpriteWithProperties appends at the tail, so the tail processed below is the new
// decoration, and processing drops it at once if its sprite is not loaded.
bool ExtraLayer::AddNewSprite(uint32_t resourceID, double x, double y, double viewX, double viewY,
                              int16_t shadowOffsetX, int16_t shadowOffsetY)
{
    if (!initialized)
        return false;
    if (!AddNewSpriteWithProperties(static_cast<float>(x + viewX), static_cast<float>(y + viewY), 0.0f, resourceID,
                                    255, 255, 255, 255, shadowOffsetX, shadowOffsetY))
        return false;
    ProcessExtraLayerSprite(sprites.Tail());
    return true;
}

// Each decoration whose box lies wholly inside takes the new ID; processing then resolves them
// all, so kNone or an unloaded ID removes them.
bool ExtraLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (!initialized)
        return false;
    (void)ForEachInside(x1, y1, x2, y2, [&](ExtraLayerSprite& sprite) { sprite.resourceID = resourceID; });
    ProcessExtraLayer();
    return true;
}

bool ExtraLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy)
{
    // A zero offset returns false without touching the list.
    if (!initialized || (dx == 0.0 && dy == 0.0))
        return false;
    const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
    // Selection uses the boxes from before the shift; the processing below recomputes the moved
    // boxes and drops any decoration marked kNone.
    MapEditing::MoveOrCopyEntries(sprites, move,
        [&](const ExtraLayerSprite& sprite) { return area.Holds(sprite.left, sprite.right, sprite.top, sprite.bottom); },
        [&](ExtraLayerSprite& sprite) {
            sprite.x = static_cast<float>(sprite.x + dx);
            sprite.y = static_cast<float>(sprite.y + dy);
        },
        [](ExtraLayerSprite&) {});
    ProcessExtraLayer();
    return true;
}

bool ExtraLayer::AssignShadowToArea(double x1, double y1, double x2, double y2, double shadowOffsetX,
                                    double shadowOffsetY)
{
    if (!initialized)
        return false;
    // Each decoration is resolved in place and the dropped ones go once at the end, so the walk never steps from a
    // decoration that processing has freed.
    const uint32_t found = ForEachInside(x1, y1, x2, y2, [&](ExtraLayerSprite& sprite) {
        sprite.shadowOffsetX = static_cast<float>(shadowOffsetX);
        sprite.shadowOffsetY = static_cast<float>(shadowOffsetY);
        ResolveSprite(sprite);
    });
    Purge();
    // False when the rectangle held no decoration, though the purge still ran.
    return found > 0;
}

// Only counts: true when at least one box lies wholly inside.
bool ExtraLayer::ConvertRectangleToSpriteLocations(double x1, double y1, double x2, double y2) const
{
    return ForEachInside(x1, y1, x2, y2, [](const ExtraLayerSprite&) {}) > 0;
}

uint32_t ExtraLayer::GetSpriteResourceID(const ExtraLayerSprite* sprite) const
{
    return initialized && sprite != nullptr ? sprite->resourceID : kNone;
}

void ExtraLayer::GetSpriteColor(const ExtraLayerSprite* sprite, uint8_t* red, uint8_t* green, uint8_t* blue,
                                uint8_t* alpha) const
{
    if (!initialized || sprite == nullptr)
        return;
    if (red != nullptr)
        *red = sprite->red;
    if (green != nullptr)
        *green = sprite->green;
    if (blue != nullptr)
        *blue = sprite->blue;
    if (alpha != nullptr)
        *alpha = sprite->alpha;
}

bool ExtraLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    return initialized && MapEditing::IsResourceIDUsed(sprites, resourceID, count);
}

ExtraLayer::ExtraLayerSprite* ExtraLayer::GetTailOfSpriteList() const
{
    return MapEditing::WalkToTail(sprites);
}

void ExtraLayer::TrimSpriteList()
{
    Purge();
}

void ExtraLayer::DeleteAllSprites()
{
    sprites.Clear();
}

// Turns texturing off and leaves it off; each corner handle gets a 4-unit square placed relative
// to the view.
void ExtraLayer::DrawCornerHandles(const ExtraLayerSprite& sprite, double viewX, double viewY)
{
    glDisable(GL_TEXTURE_2D);
    for (Manipulator handle : {kCornerPlusPlus, kCornerPlusMinus, kCornerMinusMinus, kCornerMinusPlus}) {
        double hx = 0.0;
        double hy = 0.0;
        (void)GetManipulatorLocation(&sprite, handle, &hx, &hy);
        MapEditing::FilledSquare(hx - viewX, hy - viewY, 4.0);
    }
}

bool ExtraLayer::DrawHighlightedSprite(const ExtraLayerSprite* sprite, double viewX, double viewY, double zoom) const
{
    if (sprite == nullptr)
        return false;
    DrawCornerHandles(*sprite, viewX, viewY);
    const double hw = sprite->halfWidth;
    const double hh = sprite->halfHeight;
    const double d = 2.0 / zoom;
    const double band[4][4][2] = {
        {{hw, hh}, {hw - d, hh - d}, {-hw + d, hh - d}, {-hw, hh}},
        {{hw, -hh}, {hw - d, -hh + d}, {hw - d, hh - d}, {hw, hh}},
        {{-hw, -hh}, {-hw + d, -hh + d}, {hw - d, -hh + d}, {hw, -hh}},
        {{-hw, hh}, {-hw + d, hh - d}, {-hw + d, -hh + d}, {-hw, -hh}},
    };
    glBegin(GL_QUADS);
    for (const auto& quad : band) {
        for (const auto& point : quad) {
            double px = 0.0;
            double py = 0.0;
            Corner(*sprite, point[0], point[1], &px, &py);
            glVertex2d(px - viewX, py - viewY);
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    const double tx = sprite->x + 64 - viewX;
    const double ty = sprite->y - viewY;
    char line[128];
    if (sprite->image != nullptr)
        MapEditing::PanelLine(textRenderer, sprite->image->name.Data(), tx, ty + 80, 1, 1, 1);
    snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", sprite->x, sprite->y);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 64, 1, 1, 0);
    snprintf(line, sizeof(line), "Size %0.1f x %0.1f", sprite->width, sprite->height);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 48, 1, 1, 0);
    // 57.29577951308232 is 180 / π, so an angle of π/2 shows as 90.0.
    snprintf(line, sizeof(line), "Angle %0.1f%s", sprite->angle * 57.29577951308232, MapEditing::kDegree);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 32, 1, 1, 0);
    if (sprite->hasShadow == 1)
        snprintf(line, sizeof(line), "Shadow (%0.1f,%0.1f)", sprite->shadowOffsetX, sprite->shadowOffsetY);
    else
        snprintf(line, sizeof(line), "No shadow");
    MapEditing::PanelLine(textRenderer, line, tx, ty + 16, 1, 1, 0);
    snprintf(line, sizeof(line), "Color %d %d %d %d", sprite->red, sprite->green, sprite->blue, sprite->alpha);
    MapEditing::PanelLine(textRenderer, line, tx, ty, 1, 1, 0);
    return true;
}

bool ExtraLayer::DrawHighlightedSprite(double x, double y, double viewX, double viewY, ExtraLayerSprite** sprite,
                                       double zoom) const
{
    ExtraLayerSprite* picked = nullptr;
    if (!ConvertPositionToSprite(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (sprite != nullptr)
        *sprite = picked;
    return DrawHighlightedSprite(picked, viewX, viewY, zoom);
}

// Below zoom 0.25 only the handles are drawn. Otherwise eight segments mark the corners: each runs
// along an edge from e beyond the corner to halfway toward the middle of that side, leaving the
// middle half of every side blank. e is 8 at zoom 1 or more and 4 below.
bool ExtraLayer::DrawSpriteGrid(const ExtraLayerSprite* sprite, double viewX, double viewY, double zoom) const
{
    if (sprite == nullptr)
        return false;
    DrawCornerHandles(*sprite, viewX, viewY);
    if (zoom < 0.25)
        return true;
    const double e = zoom >= 1.0 ? 8.0 : 4.0;
    const double hw = sprite->halfWidth;
    const double hh = sprite->halfHeight;
    const double segments[8][4] = {
        {-hw, hh + e, -hw, hh / 2}, {-hw, -hh / 2, -hw, -hh - e}, {-hw - e, hh, -hw / 2, hh}, {hw / 2, hh, hw + e, hh},
        {hw, hh + e, hw, hh / 2}, {hw, -hh / 2, hw, -hh - e}, {-hw - e, -hh, -hw / 2, -hh}, {hw / 2, -hh, hw + e, -hh},
    };
    glBegin(GL_LINES);
    for (const auto& segment : segments) {
        double ax = 0.0;
        double ay = 0.0;
        double bx = 0.0;
        double by = 0.0;
        Corner(*sprite, segment[0], segment[1], &ax, &ay);
        Corner(*sprite, segment[2], segment[3], &bx, &by);
        MapEditing::Segment(ax - viewX, ay - viewY, bx - viewX, by - viewY);
    }
    glEnd();
    return true;
}

bool ExtraLayer::DrawSpriteGrid(double x, double y, double viewX, double viewY, double zoom) const
{
    ExtraLayerSprite* picked = nullptr;
    if (!ConvertPositionToSprite(x, y, viewX, viewY, &picked, nullptr))
        return false;
    return DrawSpriteGrid(picked, viewX, viewY, zoom);
}

// Shared by the edge and node overlays. Culling compares boxes with the given rectangle with no
// margin, and vertices are placed relative to its left and top. Decorations with a sprite are
// drawn in translucent red, those marked kNone and not yet purged in blue. Nodes are 3-unit
// squares on the corners; edges are a closed loop through the four corners in handle order.
void ExtraLayer::DrawSpriteOverlay(double left, double right, double top, double bottom, bool edges) const
{
    MapEditing::EditingState();
    for (const ExtraLayerSprite* sprite = sprites.Head(); sprite != nullptr; sprite = sprite->next) {
        if (sprite->right < left || sprite->left > right || sprite->bottom < top || sprite->top > bottom)
            continue;
        if (sprite->resourceID != kNone)
            MapEditing::Colour(255, 0, 0, 127);
        else
            MapEditing::Colour(0, 0, 255, 127);
        double corners[4][2] = {};
        for (uint32_t corner = 0; corner < 4; ++corner) {
            Corner(*sprite, kCornerSigns[corner][0] * sprite->halfWidth, kCornerSigns[corner][1] * sprite->halfHeight,
                   &corners[corner][0], &corners[corner][1]);
        }
        if (!edges) {
            for (const auto& corner : corners)
                MapEditing::FilledSquare(corner[0] - left, corner[1] - top, 3.0);
            continue;
        }
        glBegin(GL_LINE_LOOP);
        for (uint32_t corner = 0; corner <= 4; ++corner)
            glVertex2d(corners[corner % 4][0] - left, corners[corner % 4][1] - top);
        glEnd();
    }
}

void ExtraLayer::DrawExtraLayerSpriteEdges(double left, double right, double top, double bottom) const
{
    DrawSpriteOverlay(left, right, top, bottom, true);
}

void ExtraLayer::DrawExtraLayerSpriteNodes(double left, double right, double top, double bottom, double) const
{
    DrawSpriteOverlay(left, right, top, bottom, false);
}

// Fills the turned rectangle with the current colour; kCornerSigns goes round it in order, so the
// quad does not cross itself. The last parameter is ignored.
void ExtraLayer::DrawRectangleSprite(const ExtraLayerSprite* sprite, double viewX, double viewY, double) const
{
    if (sprite == nullptr)
        return;
    glBegin(GL_QUADS);
    for (const auto& signs : kCornerSigns) {
        double px = 0.0;
        double py = 0.0;
        Corner(*sprite, signs[0] * sprite->halfWidth, signs[1] * sprite->halfHeight, &px, &py);
        glVertex2d(px - viewX, py - viewY);
    }
    glEnd();
}

bool ExtraLayer::DrawRectangleOfSprites(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                        double zoom) const
{
    return ForEachInside(x1, y1, x2, y2,
                         [&](const ExtraLayerSprite& sprite) { DrawRectangleSprite(&sprite, viewX, viewY, zoom); }) > 0;
}

// Previews a pending move: passing viewX − dx and viewY − dy shifts the outline by (dx, dy), drawn
// in translucent cyan, and the image is drawn tinted at the shifted centre.
void ExtraLayer::DrawRectangleMovedSprite(const ExtraLayerSprite* sprite, double dx, double dy, double viewX,
                                          double viewY, double unused) const
{
    if (sprite == nullptr)
        return;
    glDisable(GL_TEXTURE_2D);
    MapEditing::Colour(0, 255, 255, 63);
    DrawRectangleSprite(sprite, viewX - dx, viewY - dy, unused);
    glEnable(GL_TEXTURE_2D);
    if (sprite->image == nullptr)
        return;
    glColor4ub(sprite->red, sprite->green, sprite->blue, sprite->alpha);
    sprite->image->RenderImage(sprite->x - viewX + dx, sprite->y - viewY + dy, static_cast<uint16_t>(sprite->frame),
                               sprite->angle, 1.0, 1.0);
}

void ExtraLayer::DrawRectangleOfMovedSprites(double x1, double y1, double x2, double y2, double dx, double dy,
                                             double viewX, double viewY, double zoom) const
{
    (void)ForEachInside(x1, y1, x2, y2, [&](const ExtraLayerSprite& sprite) {
        DrawRectangleMovedSprite(&sprite, dx, dy, viewX, viewY, zoom);
    });
}

// Draws one decoration as the main pass does, but without culling and with whatever blend state is
// current.
void ExtraLayer::DrawExtraLayerSprite(const ExtraLayerSprite* sprite, double viewX, double viewY) const
{
    if (sprite == nullptr || sprite->resourceID == kNone || sprite->image == nullptr)
        return;
    glColor4ub(sprite->red, sprite->green, sprite->blue, sprite->alpha);
    sprite->image->RenderImage(sprite->x - viewX, sprite->y - viewY, static_cast<uint16_t>(sprite->frame),
                               sprite->angle, 1.0, 1.0);
}

// Uses the shadow pass's alpha but sets no blend state, so the caller must set up the shadow
// blending; it checks neither hasShadow nor resourceID.
void ExtraLayer::DrawExtraLayerSpriteShadow(const ExtraLayerSprite* sprite, double viewX, double viewY) const
{
    if (sprite == nullptr || sprite->image == nullptr)
        return;
    glColor4ub(255, 255, 255, static_cast<uint8_t>((sprite->alpha * 127) >> 8));
    sprite->image->RenderImage(sprite->x + sprite->shadowOffsetX - viewX, sprite->y + sprite->shadowOffsetY - viewY,
                               static_cast<uint16_t>(sprite->frame), sprite->angle, 1.0, 1.0);
}
