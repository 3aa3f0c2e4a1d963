// Reading and resolving the explosion records, and starting an explosion's clusters.
#include "effects/ExplosionManager.h"

#include <cstdio>

// The program-wide instance; its constructor makes it the one the static pointer below names.
ExplosionManager explosionManager;
// A null pointer initialiser is constant initialisation, so this is null before any constructor in
// the program runs.
ExplosionManager* ExplosionManager::explosionManager = nullptr;

// The initialiser reads the static pointer before the body overwrites it, which is what lets the
// destructor hand the pointer back later.
ExplosionManager::ExplosionManager()
    : previousInstance(explosionManager)
{
    explosionManager = this;
}

// The pointer is handed back only if this instance still holds it, so the earlier instance is
// restored only when instances end in the reverse order of their creation.
ExplosionManager::~ExplosionManager()
{
    if (explosionManager == this)
        explosionManager = previousInstance;
}

bool ExplosionManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    // Messages are picked by slot index, so the number each one prints is one higher than the
    // array index.
    static constexpr const char* kParticleMissing[ExplosionPropertiesResource::kSlots] = {
        "Could not get index for particle 1 with ID %lld.", "Could not get index for particle 2 with ID %lld.",
        "Could not get index for particle 3 with ID %lld.", "Could not get index for particle 4 with ID %lld.",
        "Could not get index for particle 5 with ID %lld.", "Could not get index for particle 6 with ID %lld.",
        "Could not get index for particle 7 with ID %lld.", "Could not get index for particle 8 with ID %lld."};
    static constexpr const char* kDebrisMissing[ExplosionPropertiesResource::kSlots] = {
        "Could not get index for debris 1 with ID %lld.", "Could not get index for debris 2 with ID %lld.",
        "Could not get index for debris 3 with ID %lld.", "Could not get index for debris 4 with ID %lld.",
        "Could not get index for debris 5 with ID %lld.", "Could not get index for debris 6 with ID %lld.",
        "Could not get index for debris 7 with ID %lld.", "Could not get index for debris 8 with ID %lld."};
    // The lambda returns false when any of a record's sixteen references fails to resolve.
    const bool found = ForEachHeldRecord([this](uint32_t, ExplosionPropertiesResource& record, NoResolvedReferences&) {
        bool all = true;
        for (uint32_t slot = 0; slot < ExplosionPropertiesResource::kSlots; ++slot) {
            uint32_t index = 0;
            // ResolveIndex is evaluated before `&& all`, so a failure in one slot does not skip
            // resolving and logging the later slots.
            all = ResolveIndex(particleManager, record.particleID[slot], &index, kParticleMissing[slot]) && all;
            record.particleIndex[slot] = index;
        }
        for (uint32_t slot = 0; slot < ExplosionPropertiesResource::kSlots; ++slot) {
            uint32_t index = 0;
            all = ResolveIndex(debrisManager, record.debrisID[slot], &index, kDebrisMissing[slot]) && all;
            record.debrisIndex[slot] = index;
        }
        for (uint32_t slot = 0; slot < ExplosionPropertiesResource::kSlots; ++slot) {
            // Example: a slot with a valid ID and index but a count of 0 gets flag 0, so
            // StartExplosion skips it even if the file said 1.
            record.useParticle[slot] = record.particleID[slot] != kNoResourceID
                && record.particleIndex[slot] != kNoResourceID && record.particleCount[slot] != 0;
            record.useDebris[slot] = record.debrisID[slot] != kNoResourceID && record.debrisIndex[slot] != kNoResourceID
                && record.debrisCount[slot] != 0;
        }
        return all;
    });
    // A false from the walk fails the whole step; the indexes and flags already written stay in
    // the records.
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool ExplosionManager::StatusExplosionsHaveItems(uint32_t* count) const
{
    // A record counts once, at its first slot whose stored flag is 1 with a resolved index and a
    // non-zero count.
    const uint32_t usable = CountRecords([](const ExplosionPropertiesResource& record, uint32_t) {
        for (uint32_t slot = 0; slot < ExplosionPropertiesResource::kSlots; ++slot) {
            if ((record.useParticle[slot] == 1 && record.particleIndex[slot] != kNoResourceID && record.particleCount[slot] != 0)
                || (record.useDebris[slot] == 1 && record.debrisIndex[slot] != kNoResourceID && record.debrisCount[slot] != 0))
                return true;
        }
        return false;
    });
    if (count != nullptr)
        *count = usable;
    // Example: 12 records of which 11 have a usable slot set *count to 11 and return false.
    return usable == GetResourceCount();
}

void ExplosionManager::SetExplosionProperties(ExplosionProperties* p, const ExplosionPropertiesResource* record) const
{
    // Only used slots are copied; the others keep what `p` held, which in StartExplosion is the
    // zero-initialised default.
    for (uint32_t slot = 0; slot < ExplosionProperties::kSlots; ++slot) {
        p->useParticle[slot] = record->useParticle[slot] == 1;
        if (p->useParticle[slot]) {
            p->particleID[slot] = record->particleID[slot];
            p->particleIndex[slot] = record->particleIndex[slot];
            // The record holds the design count; the conversion makes the launched count follow
            // the graphical-complexity setting.
            p->particleCount[slot] = static_cast<uint32_t>(general->ConvertQuantityForGraphicalComplexity(record->particleCount[slot]));
        }
    }
    for (uint32_t slot = 0; slot < ExplosionProperties::kSlots; ++slot) {
        p->useDebris[slot] = record->useDebris[slot] == 1;
        if (p->useDebris[slot]) {
            p->debrisID[slot] = record->debrisID[slot];
            p->debrisIndex[slot] = record->debrisIndex[slot];
            p->debrisCount[slot] = static_cast<uint32_t>(general->ConvertQuantityForGraphicalComplexity(record->debrisCount[slot]));
        }
    }
}

bool ExplosionManager::StartExplosion(uint32_t explosionIndex, SpriteImage* sourceImage, double x, double y,
                                      double height, double velocityX, double velocityY)
{
    // Two checks, first the resource and then its record data; either one missing ends the start
    // with a log line and no clusters.
    if (GetResource(explosionIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const ExplosionPropertiesResource* record = GetRecord(explosionIndex);
    // SetExplosionProperties needs `general` to scale the counts, so a missing one also stops the
    // start.
    if (record == nullptr || general == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    ExplosionProperties properties;
    SetExplosionProperties(&properties, record);
    // Each cluster inherits the exploding object's velocity; only the debris clusters also receive
    // the height and the source image.
    for (uint32_t slot = 0; slot < ExplosionProperties::kSlots; ++slot)
        if (properties.useParticle[slot])
            particleList->StartParticleCluster(properties.particleIndex[slot], properties.particleCount[slot], x, y,
                velocityX, velocityY);
    for (uint32_t slot = 0; slot < ExplosionProperties::kSlots; ++slot)
        if (properties.useDebris[slot])
            (void)debrisList->StartDebrisCluster(properties.debrisIndex[slot], sourceImage, properties.debrisCount[slot],
                x, y, height, velocityX, velocityY);
    return true;
}

bool ExplosionManager::StartExplosionWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, double x, double y,
                                                    double height, double velocityX, double velocityY)
{
    uint32_t index = 0;
    // The lookup turns a record ID into this store's index; an unknown ID is logged with the ID
    // itself.
    if (!GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get explosion resource index from resource %lld.", resourceID);
        return false;
    }
    return StartExplosion(index, sourceImage, x, y, height, velocityX, velocityY);
}

void ExplosionManager::AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)
{
    // Types other than particle and debris, or a missing manager, add nothing.
    if (type == effectrecords::kParticle && particleManager != nullptr)
        particleManager->AddResourceListInfo(listID, resourceID);
    else if (type == effectrecords::kDebris && debrisManager != nullptr)
        debrisManager->AddResourceListInfo(listID, resourceID);
}
