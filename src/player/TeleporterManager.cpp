// Reading, checking and resolving the teleporter records.
#include "player/TeleporterManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "weapons/WeaponsReferences.h"

#include <cstring>

using weaponsreferences::OrderPair;
using weaponsreferences::ResolveImage;

// The global store. Its constructor registers it as `TeleporterManager::teleporterManager`.
TeleporterManager teleporterManager;
TeleporterManager* TeleporterManager::teleporterManager = nullptr;

// Lists the four managers that `UpdateExternalReferences` looks references up in. Each pairs the
// member to fill, the singleton it is copied from and the name used in its log line.
constexpr auto TeleporterManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&TeleporterManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&TeleporterManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&TeleporterManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&TeleporterManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

// Same stacking as the list: remembers the previously registered store and takes its place.
TeleporterManager::TeleporterManager()
    : previousInstance(teleporterManager)
{
    teleporterManager = this;
}

// Hands the registration back only while this store is still the registered one.
TeleporterManager::~TeleporterManager()
{
    if (teleporterManager == this)
        teleporterManager = previousInstance;
}

// All set-up, including caching the four managers, is the base class's.
bool TeleporterManager::Initialize()
{
    return Base::Initialize();
}

// An empty store has nothing to resolve and succeeds. Each record's images go to its side-table
// entry, while explosion, particle and sound indexes are written into the record itself.
bool TeleporterManager::UpdateExternalReferences()
{
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, TeleporterPropertiesResource& record, TeleporterImages& images) {
        constexpr const char* kImageMiss = "Could not get sprite image for image resource %lld.";
        // The `&=` rather than `&&` makes every reference be tried and logged even after one has
        // missed. The lambda reports false when any missed.
        bool found = ResolveImage(sprites, record.baseImageID, &images.baseImage, kImageMiss);
        found &= ResolveImage(sprites, record.overlayImageID, &images.overlayImage, kImageMiss);
        found &= ResolveImage(sprites, record.glowImageID, &images.glowImage, kImageMiss);
        found &= ResolveImage(sprites, record.rechargeImageID, &images.rechargeImage, kImageMiss);
        found &= ResolveIndex(explosions, record.impactExplosionID, &record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        found &= ResolveIndex(explosions, record.deathExplosionID, &record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        // Each of the four smoke points resolves its own particle ID to its own index.
        for (uint32_t point = 0; point < TeleporterPropertiesResource::kSmokePoints; ++point)
            found &= ResolveIndex(particles, record.damageParticleID[point], &record.damageParticleIndex[point],
                "Could not get index for particle ID %lld.");
        constexpr const char* kSoundMiss = "Could not get index for sound category ID %lld.";
        found &= ResolveIndex(soundCategories, record.loopingSoundID, &record.loopingSoundIndex, kSoundMiss);
        found &= ResolveIndex(soundCategories, record.impactSoundID, &record.impactSoundIndex, kSoundMiss);
        found &= ResolveIndex(soundCategories, record.deathSoundID, &record.deathSoundIndex, kSoundMiss);
        found &= ResolveIndex(soundCategories, record.firstActivationSoundID, &record.firstActivationSoundIndex,
            kSoundMiss);
        found &= ResolveIndex(soundCategories, record.secondActivationSoundID, &record.secondActivationSoundIndex,
            kSoundMiss);
        return found;
    });
}

// A record that `CheckedRecord` does not return is left alone. These rules run in addition to the
// field table's clamps.
void TeleporterManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<TeleporterPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    using R = TeleporterPropertiesResource;
    // The field table lets the re-arm delay go down to minus the motion limit. A negative value
    // here becomes 1, not 0.
    if (record->rearmDelay < 0.0f)
        record->rearmDelay = 1.0f;
    // Swaps a reversed minimum and maximum. Example: health 50 and 20 become 20 and 50.
    OrderPair(record, &R::healthMinimum, &R::healthMaximum);
    if (record->collisionRadius < 0.0f)
        record->collisionRadius = 1.0f;
    if (record->teleportRadius < 0.0f)
        record->teleportRadius = 1.0f;
    OrderPair(record, &R::turnRateMinimum, &R::turnRateMaximum);
    OrderPair(record, &R::speedMinimum, &R::speedMaximum);
    OrderPair(record, &R::turnAngleMinimum, &R::turnAngleMaximum);
    OrderPair(record, &R::turnIntervalMinimum, &R::turnIntervalMaximum);
    OrderPair(record, &R::baseSpinRateMinimum, &R::baseSpinRateMaximum);
    OrderPair(record, &R::overlaySpinRateMinimum, &R::overlaySpinRateMaximum);
    // The reserved words are zeroed on every validation, whatever a file held.
    memset(record->reserved, 0, sizeof(record->reserved));
}
