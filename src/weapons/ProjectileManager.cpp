// Reading, checking and resolving the projectile records, and the kind queries.
#include "weapons/ProjectileManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ParticleManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <utility>

using weaponsreferences::ResolveImage;

// Holds the global projectile store and keeps the static pointer on the newest instance, restoring
// the previous one when that instance is destroyed. UpdateExternalReferences walks every held
// record and turns its image, particle and sound-category IDs into pointers and indices, using the
// stores that Singletons lists. ValidateExtra corrects one record's values in place. IsKind and
// StatusProjectilesHaveImages only read records and their resolved images.
ProjectileManager projectileManager;
ProjectileManager* ProjectileManager::projectileManager = nullptr;

constexpr auto ProjectileManager::Singletons()
{
    // Each entry pairs the member to fill with another store's static instance pointer and a name.
    // UpdateExternalReferences resolves against these cached members.
    return std::tuple {
        CacheSingleton(&ProjectileManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&ProjectileManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&ProjectileManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

// Remembers the current instance so the destructor can put it back; the newest instance becomes
// the global.
ProjectileManager::ProjectileManager()
    : previousInstance(projectileManager)
{
    projectileManager = this;
}

ProjectileManager::~ProjectileManager()
{
    // Restores the pointer only while this is still current, so a newer instance that is still
    // alive keeps its place.
    if (projectileManager == this)
        projectileManager = previousInstance;
}

bool ProjectileManager::Initialize()
{
    return Base::Initialize();
}

bool ProjectileManager::UpdateExternalReferences()
{
    // An empty store succeeds at once, without touching the cached stores.
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, ProjectilePropertiesResource& record, ProjectileImages& images) {
        // The results are joined with &= rather than &&, so every reference is tried and each miss
        // reported. If the image misses but the others resolve, the record still fills all its
        // indices and returns false.
        bool found = ResolveImage(sprites, record.imageID, &images.image,
            "Could not get sprite image for image resource %lld.");
        found &= ResolveIndex(particles, record.primaryParticleID, &record.primaryParticleIndex,
            "Could not get index for primary particle ID %lld.");
        found &= ResolveIndex(particles, record.secondaryParticleID, &record.secondaryParticleIndex,
            "Could not get index for secondary particle ID %lld.");
        found &= ResolveIndex(particles, record.flightParticleID, &record.flightParticleIndex,
            "Could not get index for flight particle ID %lld.");
        found &= ResolveImage(sprites, record.glowImageID, &images.glowImage,
            "Could not get image for projectile glow ID %lld.");
        found &= ResolveIndex(soundCategories, record.deathSoundID, &record.deathSoundIndex,
            "Could not get index for death sound category ID %lld.");
        found &= ResolveImage(sprites, record.craterImageID, &images.craterImage,
            "Could not get image for bomb crater image ID %lld.");
        found &= ResolveImage(sprites, record.splashImageID, &images.splashImage,
            "Could not get image for bomb crater image ID %lld.");
        found &= ResolveIndex(soundCategories, record.splashSoundID, &record.splashSoundIndex,
            "Could not get index for death sound category ID %lld.");
        found &= ResolveIndex(particles, record.splashParticleID, &record.splashParticleIndex,
            "Could not get index for water sploosh particle ID %lld.");
        return found;
    });
}

void ProjectileManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<ProjectilePropertiesResource>(CheckedRecord(index));
    // No checked record at this index means there is nothing to correct.
    if (record == nullptr)
        return;
    using weaponsservices::WrapDegrees;
    record->wavePhase = WrapDegrees(record->wavePhase);
    record->swayPhase = WrapDegrees(record->swayPhase);
    record->wanderAngle = WrapDegrees(record->wanderAngle);
    // Only a negative interval is replaced; zero is kept.
    if (record->wanderInterval < 0.0f)
        record->wanderInterval = 1.0f;
    using Record = ProjectilePropertiesResource;
    weaponsreferences::OrderPair(record, &Record::missileSpeed, &Record::missileMaximumSpeed);
    weaponsreferences::OrderPair(record, &Record::turnRate, &Record::maximumTurnRate);
    weaponsreferences::OrderPair(record, &Record::beamSpeed, &Record::beamMaximumSpeed);
    // A frame mode outside 1..2 becomes 2, so both 0 and 3 end as 2.
    if (record->bombFrameMode < 1 || record->bombFrameMode > 2)
        record->bombFrameMode = 2;
}

bool ProjectileManager::IsKind(uint32_t index, uint32_t kind) const
{
    const ProjectilePropertiesResource* record = GetRecord(index);
    return record != nullptr && record->kind == kind;
}

bool ProjectileManager::StatusProjectilesHaveImages(uint32_t* countOut) const
{
    // A record passes only when its main image resolved; the other three images are not checked
    // here.
    const uint32_t passed = CountRecords([this](const ProjectilePropertiesResource&, uint32_t index) {
        const ProjectileImages* images = GetResolved(index);
        return images != nullptr && images->image != nullptr;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
