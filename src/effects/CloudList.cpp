// The cloud pool: start-up, starts from the cloud store, the level's clouds and the two draw passes.
#include "effects/CloudList.h"

#include "effects/CloudManager.h"
#include "effects/Collisions.h"

#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/PoolInitialization.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

// The global cloud pool; its constructor below makes it the instance that `CloudList::cloudList`
// points to.
CloudList cloudList;
CloudList* CloudList::cloudList = nullptr;

// Each new instance becomes the current one and remembers the previous one, so a second pool
// stands in for the global one while it lives.
CloudList::CloudList()
    : previousInstance(cloudList)
{
    cloudList = this;
}

// The previous instance is restored only if this one is still current, so destroying instances out
// of order does not redirect the pointer to a dead pool.
CloudList::~CloudList()
{
    if (cloudList == this)
        cloudList = previousInstance;
}

bool CloudList::InitializeClouds()
{
    LOG_FUNCTION();
    // Cleared first, so a failed retry leaves the pool refusing starts and draws rather than half
    // set up.
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(cloudManager, CloudManager::cloudManager, "CloudManager"))
        return LOG_FAILURE(false);
    // One node more than the count it holds: the pool keeps one as the end of its search.
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld clouds.",
        "Could not initialize the cloud list object.", "There was an error allocating cloud %lld.",
        "Cloud list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity + 1, kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

// The steps run in order: clear the out pointer, find the record in the store, take a free slot,
// then start the cloud there. A failure at any step returns false with the out pointer still null.
bool CloudList::StartCloud(uint32_t cloudIndex, double x, double y, Cloud** cloudOut)
{
    if (cloudOut != nullptr)
        *cloudOut = nullptr;
    // Calling this before `InitializeClouds` succeeds leaves `cloudManager` null, and the call is
    // refused here.
    if (!initialized || cloudManager == nullptr || cloudManager->GetResource(cloudIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const CloudPropertiesResource* record = cloudManager->GetRecord(cloudIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    Cloud* cloud = AppendNewObject();
    if (cloud == nullptr) {
        LOG_MESSAGE("A new cloud could not be started.");
        return false;
    }
    // The image may be null when the store could not bind it; the cloud still starts and drifts
    // but is not drawn.
    if (!cloud->StartCloud(record, cloudManager->GetImage(cloudIndex), x, y)) {
        LOG_MESSAGE("The cloud could not be started.");
        return false;
    }
    if (cloudOut != nullptr)
        *cloudOut = cloud;
    LOG_MESSAGE("The cloud was started successfully.");
    return true;
}

bool CloudList::StartCloudWithResourceID(uint32_t resourceID, double x, double y, Cloud** cloud)
{
    uint32_t index = 0;
    // The resource ID is turned into the store's index, then the call goes through the index path
    // above.
    if (cloudManager == nullptr || !cloudManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get cloud resource index from resource %lld.", resourceID);
        return false;
    }
    return StartCloud(index, x, y, cloud);
}

void CloudList::RemoveAllClouds()
{
    DeactivateAll();
}

void CloudList::StartLevelClouds(const uint32_t* indexes, const uint32_t* counts, uint32_t kinds)
{
    // The pool is emptied even when there is no collision field, so a level without one has no
    // clouds.
    RemoveAllClouds();
    const Collisions* field = Collisions::collisions;
    if (field == nullptr)
        return;
    for (uint32_t kind = 0; kind < kinds; ++kind) {
        for (uint32_t cloud = 0; cloud < counts[kind]; ++cloud) {
            // For example, with fieldMinY 0 and fieldMaxY 4096, y runs from 512 toward 3584. With
            // a field less than 1024 high, the range runs backward but stays inside the field.
            const double y = (field->fieldMinY + 512.0) + ((field->fieldMaxY - 512.0) - (field->fieldMinY + 512.0)) * RandomNumber::Fraction();
            const double x = (field->fieldMinX + 512.0) + ((field->fieldMaxX - 512.0) - (field->fieldMinX + 512.0)) * RandomNumber::Fraction();
            (void)StartCloud(indexes[kind], x, y, nullptr);
        }
    }
}

void CloudList::DrawClouds()
{
    if (!initialized)
        return;
    // Both passes need texturing and blending on. Every shadow is drawn before any cloud, so no
    // shadow lands on top of a cloud.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawShadow();
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}
