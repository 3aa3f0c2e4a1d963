// The decorations: building, reading, writing, processing, animation and the two drawing passes.
#include "map/ExtraLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Keeps the map's decorations in one linked list and takes each through the same life.
// InitializeLayer binds the sprite manager, clock and text renderer and must succeed first, since
// adding and processing refuse to work before it. Each decoration is added with a random start
// frame and then resolved against its loaded image, which fixes its size, animation settings, a
// culling box widened by the shadow, and an angle in [0, 2π). Processing resolves and then purges,
// so a decoration whose image is missing is dropped. Update advances the frames by the clock's
// step, two passes draw what meets the view, and GetExtraLayerResource turns the list back into a
// record.
ExtraLayer extraLayer;

namespace {

// One full turn in radians as a float; stored angles are kept in [0, kFullTurn).
constexpr float kFullTurn = 6.2831855f;
// Record angles count in 1/3600 radian: a stored 5655 reads as 5655 / 3600 ≈ 1.5708, a quarter
// turn.
constexpr double kAngleScale = 3600.0;

// Brings any angle into [0, kFullTurn): -1.0 becomes 5.2831855 and 7.0 becomes about 0.7168, while
// NaN and the infinities become 0.
float NormalisedAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    angle = std::fmod(angle, kFullTurn);
    if (angle < 0.0f)
        angle += kFullTurn;
    // A tiny negative remainder plus kFullTurn can round up to exactly kFullTurn in float, which
    // would leave the half-open range, so that case maps to 0.
    return angle >= kFullTurn ? 0.0f : angle;
}

} // namespace

ExtraLayer::~ExtraLayer()
{
    initialized = false;
}

// Empties the list and keeps the layer unusable until InitializeLayer succeeds again.
void ExtraLayer::Reset()
{
    sprites.Clear();
    initialized = false;
}

// Each singleton is checked before anything changes, so a failure leaves the old list and the
// initialized flag as they were. The base is the resource ID that record sprite number 0 maps to,
// both when reading and when writing.
bool ExtraLayer::InitializeLayer(uint32_t base)
{
    LOG_FUNCTION();
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr) {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    sprites.Clear();
    initialized = false;
    baseResourceID = base;
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

// BuildListLayer is handed three callbacks: reset the layer, initialize it with the base, and add
// one decoration per record entry; a false result from the build fails this call.
bool ExtraLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    LOG_FUNCTION();
    if (!LayerRecordReader::BuildListLayer<ListLayerRecordHead, ExtraLayerRecordEntry, true>(
            resource, "extra layer", [&] { Reset(); }, [&] { return InitializeLayer(base); },
            [&](const ExtraLayerRecordEntry& entry, const LayerEntryColour& colour) {
                // Only the low 15 bits name the sprite. Number 5 with base 20000 gives 20005, and
                // the modulo keeps the sum within 16 bits; 0x7FFF gives 65535 whatever the base,
                // which is looked up like any other ID. A failed add is ignored, so a bad entry
                // loses only that decoration.
                const uint32_t number = entry.sprite & 0x7FFFu;
                const uint32_t id = number == 0x7FFF ? 65535 : (base + number) % 65536;
                (void)AddNewSpriteWithProperties(entry.x, entry.y,
                                                 static_cast<float>(entry.angle * (1.0 / kAngleScale)), id, colour.red,
                                                 colour.green, colour.blue, colour.alpha, entry.shadowOffsetX,
                                                 entry.shadowOffsetY);
            }))
        return LOG_FAILURE(false);
    // Resolves every decoration again and drops those whose images were not found.
    ProcessExtraLayer();
    LOG_RETURN(true);
}

bool ExtraLayer::AddNewSpriteWithProperties(float x, float y, float angle, uint32_t resourceID, uint8_t red,
                                            uint8_t green, uint8_t blue, uint8_t alpha, int16_t shadowOffsetX,
                                            int16_t shadowOffsetY)
{
    if (!initialized)
        return false;
    auto* sprite = new (std::nothrow) ExtraLayerSprite;
    if (sprite == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new sprite.", sizeof(ExtraLayerSprite));
        return false;
    }
    sprite->resourceID = resourceID;
    sprite->x = x;
    sprite->y = y;
    sprite->angle = angle;
    sprite->red = red;
    sprite->green = green;
    sprite->blue = blue;
    sprite->alpha = alpha;
    sprite->shadowOffsetX = shadowOffsetX;
    sprite->shadowOffsetY = shadowOffsetY;
    // The flag is 1 when either offset is non-zero; ResolveSprite can raise it but never lowers
    // it.
    sprite->hasShadow = shadowOffsetX != 0 || shadowOffsetY != 0 ? 1 : 0;
    sprite->image = spriteManager->GetSpriteFromResourceID(resourceID);
    if (sprite->image != nullptr) {
        const double first = sprite->image->firstFrame;
        const double last = sprite->image->lastFrame;
        sprite->frame = static_cast<float>(first + (last + 1.0 - first) * RandomNumber::Fraction());
    }
    sprite->frameDirection = 1.0f;
    // Resolved alone; a decoration whose image is missing goes at the next processing of the whole layer.
    ResolveSprite(*sprite);
    sprites.Append(sprite);
    return true;
}

// Recomputes everything derived from the image and position. A missing image marks the decoration
// kNone and leaves its box as it was; that mark is what the purge removes. The box is centred on
// (x, y), ignores the angle, and is widened on the side the shadow falls: x 100, width 40 and
// shadow x -10 give left 70 and right 120.
void ExtraLayer::ResolveSprite(ExtraLayerSprite& sprite) const
{
    if (sprite.resourceID == kNone) {
        sprite.image = nullptr;
        return;
    }
    // Before the first InitializeLayer spriteManager is null, and the lookup then fails as if the
    // image were missing.
    sprite.image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(sprite.resourceID) : nullptr;
    if (sprite.image == nullptr) {
        sprite.resourceID = kNone;
        LOG_MESSAGE("Image index lookup failure.");
        return;
    }
    const SpriteImage& image = *sprite.image;
    sprite.width = static_cast<float>(image.scaledFrameWidth);
    sprite.height = static_cast<float>(image.scaledFrameHeight);
    sprite.halfWidth = sprite.width * 0.5f;
    sprite.halfHeight = sprite.height * 0.5f;
    sprite.loopFormat = image.loopMode;
    sprite.frameRate = static_cast<float>(image.frameRate);
    sprite.left = sprite.x - sprite.width / 2.0f;
    sprite.right = sprite.x + sprite.width / 2.0f;
    sprite.top = sprite.y - sprite.height / 2.0f;
    sprite.bottom = sprite.y + sprite.height / 2.0f;
    if (sprite.shadowOffsetX != 0.0f || sprite.shadowOffsetY != 0.0f)
        sprite.hasShadow = 1;
    if (sprite.shadowOffsetX < 0.0f)
        sprite.left += sprite.shadowOffsetX;
    else
        sprite.right += sprite.shadowOffsetX;
    if (sprite.shadowOffsetY < 0.0f)
        sprite.top += sprite.shadowOffsetY;
    else
        sprite.bottom += sprite.shadowOffsetY;
    sprite.angle = NormalisedAngle(sprite.angle);
}

// Drops the decorations that resolving marked kNone, so no caller may keep a pointer to one of
// them past this call.
void ExtraLayer::Purge()
{
    (void)sprites.RemoveFlagged();
}

// Before initialization it only logs. Otherwise every decoration is resolved first and the purge
// runs once at the end, so the walk never steps from a freed decoration.
void ExtraLayer::ProcessExtraLayer()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The extra layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    sprites.ForEach([&](ExtraLayerSprite& sprite) { ResolveSprite(sprite); });
    Purge();
    LOG_EXIT();
}

// Resolves only the given decoration but purges the whole layer, so any decoration already marked
// kNone goes too, and the given pointer is freed if its image was missing.
void ExtraLayer::ProcessExtraLayerSprite(ExtraLayerSprite* sprite)
{
    if (sprite == nullptr)
        return;
    ResolveSprite(*sprite);
    Purge();
}

// Nothing moves until InitializeLayer has fetched the clock. Decorations with no image or fewer
// than two frames stay still; the rest move by frameRate times the clock step on each call.
void ExtraLayer::Update()
{
    if (videoTimer == nullptr)
        return;
    const double step = videoTimer->GetTimeStep();
    sprites.ForEach([&](ExtraLayerSprite& sprite) {
        if (sprite.image == nullptr || sprite.image->frameCount < 2)
            return;
        const float first = sprite.image->firstFrame;
        const float last = sprite.image->lastFrame;
        switch (sprite.loopFormat) {
        case 0:
            // Forward loop: with last 3, frame 3.9, rate 10 and step 0.02 the frame reaches 4.1,
            // which is at or past last + 1, so it wraps to first.
            sprite.frame = static_cast<float>(sprite.frame + sprite.frameRate * step);
            if (sprite.frame >= last + 1.0f)
                sprite.frame = first;
            break;
        case 2:
            sprite.frame = static_cast<float>(sprite.frame - sprite.frameRate * step);
            // Reverse loop: on reaching first it jumps to last + 0.99, which truncates to last
            // when drawn.
            if (first >= sprite.frame)
                sprite.frame = last + 0.99f;
            break;
        case 1:
            // Back and forth: past last + 1 the frame is clamped to last and the direction flips
            // to -1; at or below first it restarts from first + 1 and flips back to 1.
            sprite.frame = static_cast<float>(sprite.frame + (sprite.frameDirection * sprite.frameRate) * step);
            if (sprite.frameDirection >= 1.0f) {
                if (sprite.frame >= last + 1.0f) {
                    sprite.frame = last;
                    sprite.frameDirection = -sprite.frameDirection;
                }
            } else if (first >= sprite.frame) {
                sprite.frame = first + 1.0f;
                sprite.frameDirection = -sprite.frameDirection;
            }
            break;
        default:
            break;
        }
    });
}

// lastDrawSprites is mutable so the const drawing passes can count into it. A decoration is
// skipped when it is kNone, has no image, has no shadow in the shadow pass, or when its box misses
// the view widened by the margins. The frame is truncated, so 2.7 draws frame 2; a non-positive,
// NaN or too large frame draws frame 0.
template <typename Draw>
void ExtraLayer::ForEachVisible(const LayerView& view, bool shadows, Draw&& draw) const
{
    lastDrawSprites = 0;
    sprites.ForEach([&](const ExtraLayerSprite& sprite) {
        if (sprite.resourceID == kNone || sprite.image == nullptr || (shadows && sprite.hasShadow != 1))
            return;
        if (sprite.right < view.xMinimum - view.marginX || sprite.left > view.xMaximum + view.marginX
            || sprite.bottom < view.yMinimum - view.marginY || sprite.top > view.yMaximum + view.marginY)
            return;
        const uint16_t frame = sprite.frame > 0.0f && sprite.frame < 65536.0f ? static_cast<uint16_t>(sprite.frame) : 0;
        draw(sprite, frame);
        ++lastDrawSprites;
    });
}

// Runs before the main pass. With GL_ZERO and GL_ONE_MINUS_SRC_ALPHA the frame buffer is only
// scaled by one minus the sprite's alpha, so the sprite's colour plays no part and the ground
// darkens under its shape. The alpha is (alpha·127) >> 8, so a fully opaque decoration gives 126
// and darkens by about half. Positions are taken relative to the view's top-left corner.
void ExtraLayer::DrawExtraLayerShadow(const LayerView& view) const
{
    const double left = view.xMinimum;
    const double top = view.yMinimum;
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    ForEachVisible(view, true, [&](const ExtraLayerSprite& sprite, uint16_t frame) {
        glColor4ub(255, 255, 255, static_cast<uint8_t>((sprite.alpha * 127) >> 8));
        sprite.image->RenderImage(static_cast<float>(sprite.x + sprite.shadowOffsetX) - left,
                                  static_cast<float>(sprite.y + sprite.shadowOffsetY) - top, frame, sprite.angle, 1.0,
                                  1.0);
    });
    // Restores the usual blend function and texture mode for the drawing that follows.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// With GL_ONE the source colour is added unscaled by its alpha, while MODULATE multiplies the
// texture by the decoration's tint. Decorations are drawn in list order, so later ones cover
// earlier ones.
void ExtraLayer::DrawExtraLayer(const LayerView& view) const
{
    const double left = view.xMinimum;
    const double top = view.yMinimum;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    ForEachVisible(view, false, [&](const ExtraLayerSprite& sprite, uint16_t frame) {
        glColor4ub(sprite.red, sprite.green, sprite.blue, sprite.alpha);
        sprite.image->RenderImage(sprite.x - left, sprite.y - top, frame, sprite.angle, 1.0, 1.0);
    });
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Saves only decorations whose IDs lie from base to base + kLargestSpriteNumber: with base 20000,
// 20005 is written as 5, while 65535 (45535 above the base) and any ID below the base are left
// out. The check against the base comes first, so the unsigned subtraction cannot wrap. Positions
// beyond ±32767 are still written, and the case is logged once.
MResource* ExtraLayer::GetExtraLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The extra layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<LayerRecordWriter::ExtraEntry> entries;
    bool outOfRange = false;
    for (ExtraLayerSprite* sprite = sprites.Head(); sprite != nullptr; sprite = sprite->next) {
        if (sprite->resourceID == kNone || sprite->resourceID < baseResourceID
            || sprite->resourceID - baseResourceID > kLargestSpriteNumber)
            continue;
        outOfRange = outOfRange || std::fabs(sprite->x) > 32767.0f || std::fabs(sprite->y) > 32767.0f;
        LayerRecordWriter::ExtraEntry entry;
        entry.sprite = static_cast<uint16_t>(sprite->resourceID - baseResourceID);
        entry.x = LayerRecordWriter::TruncateTo16(sprite->x);
        entry.y = LayerRecordWriter::TruncateTo16(sprite->y);
        // Rounded, not truncated: the reader's float of n / 3600 times 3600 can fall just below n, and a truncating
        // writer would turn every decoration a step further at each save.
        entry.angle = LayerRecordWriter::TruncateTo16(std::round(NormalisedAngle(sprite->angle) * kAngleScale));
        entry.shadowOffsetX = LayerRecordWriter::TruncateTo16(sprite->shadowOffsetX);
        entry.shadowOffsetY = LayerRecordWriter::TruncateTo16(sprite->shadowOffsetY);
        entry.colour = {sprite->red, sprite->green, sprite->blue, sprite->alpha};
        entries.push_back(entry);
    }
    if (outOfRange)
        LOG_MESSAGE("A decoration lies beyond the 16-bit positions of the record; it does not keep its place.");
    // The bytes are laid out in host order before being wrapped in a record of type kExtra.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteExtra(entries, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kExtra, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}
