// Reading, converting, binding and checking the particle records.
#include "effects/ParticleManager.h"

#include "effects/EffectRecordRules.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/MFile.h"

#include <cstring>

// The global instance; its constructor registers it as ParticleManager::particleManager.
ParticleManager particleManager;
ParticleManager* ParticleManager::particleManager = nullptr;

// Each new instance becomes the current one and remembers the one it displaced.
ParticleManager::ParticleManager()
    : previousInstance(particleManager)
{
    particleManager = this;
}

ParticleManager::~ParticleManager()
{
    if (particleManager == this)
        particleManager = previousInstance;
}

bool ParticleManager::UpdateImageReferences()
{
    LOG_FUNCTION();
    // Every image is looked up again by its sprite resource ID, so a sprite that is no longer
    // loaded leaves null rather than an old pointer. Without a sprite manager every image becomes
    // null and the lookup reports failure.
    const bool found = ForEachHeldRecord([this](uint32_t, ParticlePropertiesResource& record, ParticleImages& images) {
        images.image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(record.imageResourceID) : nullptr;
        if (images.image != nullptr)
            return true;
        LOG_VALUE("Could not get sprite image for image resource %lld.", record.imageResourceID);
        return false;
    });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

SpriteImage* ParticleManager::GetImage(uint32_t index) const
{
    const ParticleImages* images = GetResolved(index);
    return images != nullptr ? images->image : nullptr;
}

bool ParticleManager::StatusParticlesHaveImages(uint32_t* count) const
{
    // Counts the records with a bound image. With no records the count is 0, which equals the
    // total, so the result is true.
    const uint32_t bound = CountRecords([this](const ParticlePropertiesResource&, uint32_t index) {
        return GetImage(index) != nullptr;
    });
    if (count != nullptr)
        *count = bound;
    return bound == GetResourceCount();
}

bool ParticleManager::UpdateOlderRecord(uint32_t index)
{
    MResource* resource = GetResource(index);
    const ResourceVersionHeader* header = RecordLayout::View<ResourceVersionHeader>(
        std::span<const uint8_t>(resource->GetResourceDataPointer(), resource->GetResourceLength()));
    // Only the first layout is known, and a record of it must be exactly as long as that layout: the later steps
    // read and write the whole current layout.
    if (header == nullptr || header->version != ParticlePropertiesResource::kFirstLayoutVersion
        || resource->GetResourceLength() != ParticlePropertiesResource::kFirstLayoutSize)
        return false;
    // Grows the record to the full 376 bytes. The data pointer is fetched again after this because
    // the resize may move the data.
    if (!resource->ResizeResource(sizeof(ParticlePropertiesResource)))
        return false;
    ParticlePropertiesResource* record = RecordLayout::View<ParticlePropertiesResource>(
        std::span<uint8_t>(resource->GetResourceDataPointer(), resource->GetResourceLength()));
    record->header.version = ParticlePropertiesResource::kCurrentVersion;
    // The body is still in the file's order and is flipped later, so the new scale is written in that order.
    uint32_t oneBits = 0;
    // The record is packed, and the value must land as raw bytes in file order, so it is built as
    // bits and copied rather than assigned. A start scale of 1.0 matches the field's default. Only
    // startScale is written here.
    const float one = 1.0f;
    memcpy(&oneBits, &one, sizeof(oneBits));
    if (MFile::OrdersDiffer())
        oneBits = __builtin_bswap32(oneBits);
    memcpy(reinterpret_cast<uint8_t*>(record) + offsetof(ParticlePropertiesResource, startScale), &oneBits, 4);
    return true;
}

void ParticleManager::ValidateExtra(uint32_t index)
{
    // A record that fails the checked lookup is left as it is.
    ParticlePropertiesResource* record = RecordLayout::View<ParticlePropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    using effectrecords::NormaliseArc;
    using effectrecords::OrderRange;
    (void)OrderRange(record->speedMinimum, record->speedMaximum);
    (void)OrderRange(record->endSpeedMinimum, record->endSpeedMaximum);
    (void)OrderRange(record->lifetimeMinimum, record->lifetimeMaximum);
    (void)OrderRange(record->offsetMinimum, record->offsetMaximum);
    (void)NormaliseArc(record->directionMinimum, record->directionMaximum);
    (void)OrderRange(record->delayMinimum, record->delayMaximum);
    (void)OrderRange(record->gustStrengthMinimum, record->gustStrengthMaximum);
    (void)NormaliseArc(record->gustDirectionMinimum, record->gustDirectionMaximum);
    (void)OrderRange(record->rotationRateMinimum, record->rotationRateMaximum);
}
