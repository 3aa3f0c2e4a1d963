// The floater pool: its start-up checks, the starters and the pool's queries.
#include "interface/FloaterList.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/PoolInitialization.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

FloaterList floaterList;
FloaterList* FloaterList::floaterList = &::floaterList;

FloaterList::FloaterList() = default;

// Clears initialized first, so after a failed start-up every starter returns false.
bool FloaterList::Initialize()
{
    LOG_FUNCTION();
    initialized = false;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // particleStarter is only read here, never set; it has to be installed before this runs.
    if (particleStarter == nullptr) {
        LOG_MESSAGE("The ParticleList singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    soundEffects = SoundEffects::soundEffects;
    if (soundEffects == nullptr) {
        LOG_MESSAGE("The SoundEffects singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    static constexpr PoolTexts kTexts {"Could not allocate space for %d floaters.",
        "Could not initialize the linked object list.", "Could not initialize floater object number %d.", nullptr};
    if (!InitializePoolSlots<Floater>(*this, kCapacity, kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

// The slot is taken before the floater is started, so a floater that refuses to start (no image,
// or an uninitialised slot) is handed back at once and never holds a slot.
bool FloaterList::StartFloater(SpriteImage* image, double x, double y, double accelerationX, double accelerationY,
                               double fadeInTime, double fadeOutTime, double driftTime, double delay, bool burst)
{
    if (!initialized)
        return false;
    Floater* floater = AppendNewObject();
    if (floater == nullptr)
        return false;
    floater->StartFloater(image, x, y, accelerationX, accelerationY, fadeInTime, fadeOutTime, driftTime, delay);
    if (!floater->active) {
        (void)ReleaseObject(floater);
        return false;
    }
    // Reaching here means the floater became active, which needs a non-null image, so its frame
    // sizes can be read; the burst particles all start with zero source velocity.
    if (burst && particleStarter != nullptr) {
        for (uint32_t particle = 0; particle < kBurstParticles; ++particle) {
            const double across = RandomNumber::Fraction();
            const double up = RandomNumber::Fraction();
            particleStarter(kBurstParticleKind, x + (2.0 * across - 1.0) * image->halfScaledFrameWidth,
                            y + (2.0 * up - 1.0) * image->halfScaledFrameHeight, 0.0, 0.0);
        }
    }
    return true;
}

bool FloaterList::StartFloater(uint32_t spriteID, double x, double y, double accelerationX, double accelerationY,
                               double fadeInTime, double fadeOutTime, double driftTime, double delay, bool burst)
{
    // A missing sprite store or sprite gives false before any slot is taken.
    SpriteImage* image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(spriteID) : nullptr;
    if (image == nullptr)
        return false;
    return StartFloater(image, x, y, accelerationX, accelerationY, fadeInTime, fadeOutTime, driftTime, delay, burst);
}

bool FloaterList::StartHorizontalFloater(uint32_t spriteID, double x, double y, bool towardPositive, bool burst)
{
    const double acceleration = towardPositive ? kDriftAcceleration : -kDriftAcceleration;
    // The floater does not move during the half-second fade-in; at 32 units/s² it has about 32
    // units/s and 16 units of travel after its second of drift, then at 48 units/s² over the 1.5 s
    // fade-out roughly 102 more, about 118 in all.
    return StartFloater(spriteID, x, y, acceleration, 0.0, 0.5, 1.5, 1.0, 0.0, burst);
}

bool FloaterList::StartVerticalFloater(uint32_t spriteID, double x, double y, bool towardNegative, bool burst)
{
    const double acceleration = towardNegative ? -kDriftAcceleration : kDriftAcceleration;
    return StartFloater(spriteID, x, y, 0.0, acceleration, 0.5, 1.5, 1.0, 0.0, burst);
}

bool FloaterList::IsDoneFading() const
{
    // Floaters no longer active are skipped, so an empty pool counts as done; kDone lasts one
    // update, after which the floater is inactive and no longer counts.
    return !AnyActiveSlot([](const Floater& element) { return element.state != Floater::kDone; });
}

bool FloaterList::IsInactive() const
{
    return !AnyActiveSlot();
}

void FloaterList::DrawFloaters() const
{
    // Every node's Draw is called; each floater itself skips drawing when inactive or waiting.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

bool InitializeFloaterList()
{
    return floaterList.Initialize();
}
