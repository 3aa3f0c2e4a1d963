// Reading, binding and checking the cloud records.
#include "effects/CloudManager.h"

#include "effects/EffectRecordRules.h"

#include <cstring>

// The global cloud store, set up with the same previous-instance pattern as the pool.
CloudManager cloudManager;
CloudManager* CloudManager::cloudManager = nullptr;

CloudManager::CloudManager()
    : previousInstance(cloudManager)
{
    cloudManager = this;
}

CloudManager::~CloudManager()
{
    if (cloudManager == this)
        cloudManager = previousInstance;
}

bool CloudManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    // Each held record's image is looked up in the sprite store by `imageID`. On a miss, the
    // record's slot is marked with kNoResourceID and the lambda reports false.
    const bool found = ForEachHeldRecord([this](uint32_t, CloudPropertiesResource& record, CloudImages& images) {
        images.image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(record.imageID) : nullptr;
        if (images.image != nullptr)
            return true;
        LOG_VALUE("Could not get sprite image for image resource %lld.", record.imageID);
        record.imageSlot = kNoResourceID;
        return false;
    });
    // The whole call fails when the walk reports a miss.
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Returns null for an index with no resolved entry, and for a record whose image could not be
// bound.
SpriteImage* CloudManager::GetImage(uint32_t index) const
{
    const CloudImages* images = GetResolved(index);
    return images != nullptr ? images->image : nullptr;
}

void CloudManager::ValidateExtra(uint32_t index)
{
    // Returns quietly when the index gives no record.
    CloudPropertiesResource* record = RecordLayout::View<CloudPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->minimumSpeed, record->maximumSpeed);
    (void)effectrecords::OrderRange(record->minimumTurnRate, record->maximumTurnRate);
    (void)effectrecords::OrderRange(record->minimumHeadingChange, record->maximumHeadingChange);
    (void)effectrecords::OrderRange(record->minimumHeadingTime, record->maximumHeadingTime);
    (void)effectrecords::OrderRange(record->minimumSpinRate, record->maximumSpinRate);
    // After each min/max pair has gone through OrderRange, the reserved tail is zeroed here.
    memset(record->reserved, 0, sizeof(record->reserved));
}
