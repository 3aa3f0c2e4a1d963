// Reading, resolving and checking the debris records.
#include "effects/DebrisManager.h"

#include "effects/EffectRecordRules.h"
#include "effects/ParticleManager.h"

#include "display/SpriteManager.h"

DebrisManager debrisManager;
DebrisManager* DebrisManager::debrisManager = nullptr;

// This follows the same stacking pattern as DebrisList: the instance remembers the current global
// and replaces it until it is destroyed.
DebrisManager::DebrisManager()
    : previousInstance(debrisManager)
{
    debrisManager = this;
}

DebrisManager::~DebrisManager()
{
    if (debrisManager == this)
        debrisManager = previousInstance;
}

// Every held record is visited, and each lookup is placed before `&& all`. This keeps
// short-circuiting from skipping later lookups once one fails, so every missing reference is
// logged.
bool DebrisManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    const bool found = ForEachHeldRecord([this](uint32_t, DebrisPropertiesResource& record, DebrisImages& images) {
        bool all = true;
        // A record whose image cannot be found is an error whether or not anything draws it.
        images.image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(record.imageID) : nullptr;
        if (images.image == nullptr) {
            LOG_VALUE("Could not get sprite image for image resource %lld.", record.imageID);
            all = false;
        }
        uint32_t slot = 0;
        all = ResolveIndex(particleManager, record.primaryParticleID, &slot, "Could not get index for primary particle ID %lld.") && all;
        // The record's index field takes whatever ResolveIndex left in the shared slot variable,
        // so the run-time index is written even when resolution fails.
        record.primaryParticleIndex = slot;
        all = ResolveIndex(particleManager, record.secondaryParticleID, &slot, "Could not get index for secondary particle ID %lld.") && all;
        record.secondaryParticleIndex = slot;
        all = ResolveIndex(particleManager, record.flightParticleID, &slot, "Could not get index for flight particle ID %lld.") && all;
        record.flightParticleIndex = slot;
        images.glowImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(record.glowImageID) : nullptr;
        // A missing glow image counts as an error only when the record names one. A record with no
        // glow ID passes.
        if (images.glowImage == nullptr && record.glowImageID != kNoResourceID) {
            LOG_VALUE("Could not get image for debris glow ID %lld.", record.glowImageID);
            all = false;
        }
        return all;
    });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

SpriteImage* DebrisManager::GetImage(uint32_t index) const
{
    const DebrisImages* images = GetResolved(index);
    return images != nullptr ? images->image : nullptr;
}

SpriteImage* DebrisManager::GetGlowImage(uint32_t index) const
{
    const DebrisImages* images = GetResolved(index);
    return images != nullptr ? images->glowImage : nullptr;
}

// `count` receives the number of records with a bound image even when the result is false. For
// example, 10 records with 9 images gives 9 and false.
bool DebrisManager::StatusDebrisHaveImages(uint32_t* count) const
{
    const uint32_t bound = CountRecords([this](const DebrisPropertiesResource&, uint32_t index) {
        return GetImage(index) != nullptr;
    });
    if (count != nullptr)
        *count = bound;
    return bound == GetResourceCount();
}

void DebrisManager::ValidateExtra(uint32_t index)
{
    // The record is repaired in place. If the index yields no record, validation silently does
    // nothing.
    DebrisPropertiesResource* record = RecordLayout::View<DebrisPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->minimumSpeed, record->maximumSpeed);
    (void)effectrecords::OrderRange(record->minimumElevation, record->maximumElevation);
    // The negated tests also catch NaN. Gravity and flight time must be strictly positive, or they
    // become 1.
    if (!(record->gravity > 0.0f))
        record->gravity = 1.0f;
    if (!(record->flightTime > 0.0f))
        record->flightTime = 1.0f;
    // A fade time of zero is allowed; only negative or NaN values become 0.5.
    if (!(record->fadeTime >= 0.0f))
        record->fadeTime = 0.5f;
    (void)effectrecords::OrderRange(record->minimumSpinRate, record->maximumSpinRate);
    // Spin is switched off when both rates are zero, even if the record set useSpin.
    if (record->minimumSpinRate == 0.0f && record->maximumSpinRate == 0.0f)
        record->useSpin = 0;
    (void)effectrecords::NormaliseArc(record->minimumHeading, record->maximumHeading);
    (void)effectrecords::OrderRange(record->minimumScatter, record->maximumScatter);
}

void DebrisManager::AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)
{
    // Only particle references are forwarded to the particle store; sprite references are ignored
    // here.
    if (type == effectrecords::kParticle && particleManager != nullptr)
        particleManager->AddResourceListInfo(listID, resourceID);
}
