// The distortion slots: start-up, set-up by detail level, the list-type catalogue, update and the two draw layers.
#include "effects/DistortionList.h"

#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/PoolInitialization.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

namespace {

// The size each slot is set up with, by detail level; -1 leaves the slot without a texture.
constexpr int32_t kSlotSizes[4][DistortionList::kSlots] = {
    {2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

// This global registers itself as DistortionList::distortionList in its constructor.
DistortionList distortionList;
// The constant-initialised null is in place before any dynamic initialisation. The first
// constructed list therefore records null as its predecessor.
DistortionList* DistortionList::distortionList = nullptr;

DistortionList::DistortionList()
    : previousInstance(distortionList)
{
    distortionList = this;
}

DistortionList::~DistortionList()
{
    // The predecessor is restored only if this list is still the registered one, so a list
    // destroyed out of order does not unregister a newer one.
    if (distortionList == this)
        distortionList = previousInstance;
}

bool DistortionList::Initialize()
{
    LOG_FUNCTION();
    ready = setUp = false;
    if (!CacheSingletonPointer(general, General::general, "General"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld distortions.",
        "Could not initialize the distortion list object.", "There was an error allocating distortion %lld.",
        "Distortion list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kSlots, kSlots, kTexts))
        return LOG_FAILURE(false);
    ready = true;
    LOG_RETURN(true);
}

bool DistortionList::SetUpDistortions()
{
    LOG_FUNCTION();
    // Set-up runs once, and only after Initialize has succeeded.
    if (!ready || setUp)
        LOG_RETURN(false);
    for (uint16_t slot = 0; slot < kSlots; ++slot) {
        // Detail is at most 3, because SetDetail clamps it and it starts at 0, so the row index
        // stays inside kSlotSizes.
        const int32_t size = kSlotSizes[detail][slot];
        // At detail 3, slot 0 gets no texture, so any start in it is ignored. SwitchedOff blocks
        // starts at that detail anyway.
        if (size < 0)
            continue;
        // The first failing slot stops the loop and leaves setUp false. Slots before it keep their
        // textures.
        if (!GetObject(slot)->SetUpDistortion(static_cast<Distortion::DistortionSize>(size))) {
            LOG_VALUE("There was an error allocating distortion %lld.", slot);
            return LOG_FAILURE(false);
        }
    }
    setUp = true;
    LOG_MESSAGE("Distortion list allocation and initialization was successful.");
    LOG_RETURN(true);
}

bool DistortionList::SwitchedOff() const
{
    return detail == kDetailOff || (general != nullptr && general->lowMemoryMode);
}

bool DistortionList::StartDistortion(DistortionListType listType, double x, double y, bool secondLayer,
                                     bool* watchedFlag, double* watchedX, double* watchedY)
{
    if (listType == 0 || listType > kLastListType || SwitchedOff())
        return false;
    static constexpr Distortion::DistortionSize kSizes[3] = {2, 1, 0};
    // For example, list type 5 gives (5 - 1) % 3 = 1, which is size 1, and type (5 - 1) / 3 = 1.
    // List type 42 gives size 0 and type 13.
    return StartDistortionOfSize(kSizes[(listType - 1) % 3], (listType - 1) / 3, x, y, secondLayer, watchedFlag,
        watchedX, watchedY);
}

bool DistortionList::StartDistortionOfSize(Distortion::DistortionSize size, Distortion::DistortionType type, double x,
                                           double y, bool secondLayer, bool* watchedFlag, double* watchedX,
                                           double* watchedY)
{
    // Starts are refused until the pool holds all 13 slots, because the groups below address slots
    // by index.
    if (SwitchedOff() || Allocated() < kSlots)
        return false;
    uint16_t first = 0;
    uint16_t last = 0;
    // The requested size only picks a group of slots. The wave's texture and lifetime come from
    // the size the chosen slot was set up with at the current detail.
    switch (size) {
    case 2:
        first = last = 0;
        break;
    case 1:
        first = 1;
        last = 4;
        break;
    case 0:
        first = 5;
        last = 12;
        break;
    default:
        return false;
    }
    for (uint16_t slot = first; slot <= last; ++slot) {
        Distortion* distortion = GetObject(slot);
        // The first idle slot in the group takes the wave. Its answer is passed on, and that
        // answer is true even when the slot ignores the start.
        if (!distortion->active)
            return distortion->StartDistortion(type, x, y, secondLayer, watchedFlag, watchedX, watchedY);
    }
    return false;
}

void DistortionList::UpdateDistortions(double screenScale)
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        if (GetObject(slot)->active)
            GetObject(slot)->Update(screenScale);
}

void DistortionList::DrawDistortions(double screenScale, bool drawFirstLayer, bool drawSecondLayer)
{
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        Distortion* distortion = GetObject(slot);
        // A wave belongs to the first layer unless secondLayer is set. Asking for both layers
        // draws every active wave once.
        if (distortion->active
            && ((drawFirstLayer && !distortion->secondLayer) || (drawSecondLayer && distortion->secondLayer)))
            distortion->Draw(screenScale);
    }
}

void DistortionList::ClearDistortions()
{
    // Waves only stop here, and the slots keep their textures for later starts.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->active = false;
}
