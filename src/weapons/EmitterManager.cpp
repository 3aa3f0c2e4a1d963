// Reading, checking and resolving the emitter records, and the projectile-kind queries.
#include "weapons/EmitterManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ParticleManager.h"
#include "weapons/ProjectileManager.h"
#include "weapons/WeaponsReferences.h"

#include <utility>

// The global instance; constructing it makes it the current `EmitterManager::emitterManager`.
EmitterManager emitterManager;
// Starts null so that the first instance constructed records no predecessor.
EmitterManager* EmitterManager::emitterManager = nullptr;

// Each entry pairs one of this manager's pointers (sprites, projectiles, particles, sound
// categories) with another manager's static instance pointer and a name.
constexpr auto EmitterManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&EmitterManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&EmitterManager::projectiles, &ProjectileManager::projectileManager, "ProjectileManager"),
        CacheSingleton(&EmitterManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&EmitterManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

// Instances stack: each new one becomes current and remembers the one it replaced in
// `previousInstance`.
EmitterManager::EmitterManager()
    : previousInstance(emitterManager)
{
    emitterManager = this;
}

// The predecessor is restored only while this instance is still current, so destroying an older
// instance leaves a newer current one in place.
EmitterManager::~EmitterManager()
{
    if (emitterManager == this)
        emitterManager = previousInstance;
}

bool EmitterManager::Initialize()
{
    return Base::Initialize();
}

bool EmitterManager::UpdateExternalReferences()
{
    // An empty store has nothing to resolve and counts as success.
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, EmitterPropertiesResource& record, NoResolvedReferences&) {
        // `&=` rather than `&&` keeps all three lookups running, so each missing reference gets
        // its own message even after an earlier one failed.
        bool found = ResolveIndex(projectiles, record.projectileID, &record.projectileIndex,
            "Could not get index for projectile ID %lld.");
        found &= ResolveIndex(particles, record.particleID, &record.particleIndex,
            "Could not get index for particle ID %lld.");
        found &= ResolveIndex(soundCategories, record.soundCategoryID, &record.soundCategoryIndex,
            "Could not get index for sound category ID %lld.");
        return found;
    });
}

void EmitterManager::ValidateExtra(uint32_t index)
{
    // A null view leaves the record untouched.
    auto* record = RecordLayout::View<EmitterPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    using Record = EmitterPropertiesResource;
    weaponsreferences::OrderPair(record, &Record::burstDelayMin, &Record::burstDelayMax);
    weaponsreferences::OrderPair(record, &Record::shotDelayMin, &Record::shotDelayMax);
    weaponsreferences::OrderPair(record, &Record::streakMinPercent, &Record::streakMaxPercent);
    // The same swap for the integer burst sizes: a minimum of 5 with a maximum of 2 becomes 2..5.
    if (record->burstShotsMin > record->burstShotsMax) {
        const uint32_t shots = record->burstShotsMin;
        record->burstShotsMin = record->burstShotsMax;
        record->burstShotsMax = shots;
    }
}

uint32_t EmitterManager::ProjectileIndexOf(uint32_t index) const
{
    const EmitterPropertiesResource* record = GetRecord(index);
    // An index without a record yields `kNoIndex` rather than a stale index.
    return record != nullptr ? record->projectileIndex : ResourceManager::kNoIndex;
}

bool EmitterManager::EmitterIsBullet(uint32_t index) const
{
    // The record check comes first, so an index without a record never reaches the projectile
    // manager.
    return projectiles != nullptr && GetRecord(index) != nullptr && projectiles->ProjectileIsBullet(ProjectileIndexOf(index));
}

bool EmitterManager::EmitterIsMissile(uint32_t index) const
{
    return projectiles != nullptr && GetRecord(index) != nullptr && projectiles->ProjectileIsMissile(ProjectileIndexOf(index));
}

bool EmitterManager::EmitterIsBeam(uint32_t index) const
{
    return projectiles != nullptr && GetRecord(index) != nullptr && projectiles->ProjectileIsBeam(ProjectileIndexOf(index));
}

bool EmitterManager::EmitterIsBomb(uint32_t index) const
{
    return projectiles != nullptr && GetRecord(index) != nullptr && projectiles->ProjectileIsBomb(ProjectileIndexOf(index));
}

bool EmitterManager::StatusEmittersHaveProjectiles(uint32_t* countOut) const
{
    // A record passes when its projectile is any one of the four kinds; ReportStatus weighs the
    // passes against the whole count.
    const uint32_t passed = CountRecords([this](const EmitterPropertiesResource&, uint32_t index) {
        return EmitterIsBullet(index) || EmitterIsBeam(index) || EmitterIsMissile(index) || EmitterIsBomb(index);
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool EmitterManager::StatusEmittersHaveDamage(uint32_t* countOut) const
{
    // Only strictly positive damage passes.
    const uint32_t passed
        = CountRecords([](const EmitterPropertiesResource& record, uint32_t) { return record.damage > 0.0f; });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
