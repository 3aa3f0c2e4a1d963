// Reading, checking and resolving the goody records.
#include "player/GoodyManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "shell/ScenarioConnections.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponsReferences.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using weaponsreferences::OrderPair;
using weaponsreferences::ResolveImage;

// The global store; its constructor registers it in the static GoodyManager::goodyManager pointer.
GoodyManager goodyManager;
GoodyManager* GoodyManager::goodyManager = nullptr;

// Five entries: sprites, particles, explosions, sound categories and weapons. Each entry names the
// member to fill, the global pointer it is read from, and the name used in messages. The player
// aircraft store is not listed; UpdateExternalReferences fetches it from ScenarioConnections on
// each call.
constexpr auto GoodyManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&GoodyManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&GoodyManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&GoodyManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&GoodyManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
        CacheSingleton(&GoodyManager::weapons, &WeaponManager::weaponManager, "WeaponManager"),
    };
}

// The same registration scheme as the pool. The previous instance is kept here and restored by the
// destructor, but only if this instance is still the registered one.
GoodyManager::GoodyManager()
    : previousInstance(goodyManager)
{
    goodyManager = this;
}

GoodyManager::~GoodyManager()
{
    if (goodyManager == this)
        goodyManager = previousInstance;
}

bool GoodyManager::Initialize()
{
    // All setup, including the singleton caching listed in Singletons, is left to the base class.
    return Base::Initialize();
}

// Returns the base's new index even when the record view fails or reference resolution reports a
// missing reference.
uint32_t GoodyManager::CreateNewDefaultGoody(const char* description)
{
    const uint32_t index = CreateNewDefaultRecord(description);
    // A null view means the default collected message is not written, but references are still
    // re-resolved below.
    auto* record = RecordLayout::View<GoodyPropertiesResource>(CheckedRecord(index));
    // snprintf bounds the write to the 256-byte field and NUL-terminates it.
    if (record != nullptr)
        snprintf(record->collectedMessage, sizeof(record->collectedMessage), "Goody collected !");
    (void)UpdateExternalReferences();
    return index;
}

namespace {

// An image reference with an index word: the word becomes 99999999 only when the image is missing.
bool ResolveIndexedImage(const SpriteManager* sprites, uint32_t imageID, uint32_t* indexWord, SpriteImage** image,
    const char* missingFormat)
{
    // The returned flag is ResolveImage's own. The index word is decided only by whether an image
    // pointer came back.
    const bool found = ResolveImage(sprites, imageID, image, missingFormat);
    // When an image was found, the index word keeps whatever value it had.
    if (*image == nullptr)
        *indexWord = 99999999;
    return found;
}

} // namespace

bool GoodyManager::UpdateExternalReferences()
{
    // With no records there is nothing to resolve, and that counts as success.
    if (GetResourceCount() == 0)
        return true;
    // Fetched once before the loop and shared by every record's extra plane lookup.
    const ResourceManager* planes = ScenarioConnections::GetStore(ScenarioConnections::Store::PlayerAircraft);
    return ForEachHeldRecord([&](uint32_t, GoodyPropertiesResource& record, GoodyImages& images) {
        // Results are combined with &= rather than &&, so every lookup still runs after a failure
        // and each missing reference logs its own message. Resolved images go into the record's
        // GoodyImages entry, not into the record's pointer slots.
        bool found = ResolveIndexedImage(sprites, record.imageID, &record.imageIndex, &images.image,
            "Could not get sprite image for image resource %lld.");
        found &= ResolveIndex(particles, record.primaryParticleID, &record.primaryParticleIndex,
            "Could not get index for primary particle ID %lld.");
        found &= ResolveIndex(particles, record.secondaryParticleID, &record.secondaryParticleIndex,
            "Could not get index for secondary particle ID %lld.");
        found &= ResolveIndex(particles, record.flightParticleID, &record.flightParticleIndex,
            "Could not get index for flight particle ID %lld.");
        found &= ResolveIndexedImage(sprites, record.glowImageID, &record.glowImageIndex, &images.glowImage,
            "Could not get image for goody glow ID %lld.");
        found &= ResolveIndexedImage(sprites, record.haloImageID, &record.haloImageIndex, &images.haloImage,
            "Could not get image for goody glow ID %lld.");
        found &= ResolveIndex(explosions, record.impactExplosionID, &record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        found &= ResolveIndex(explosions, record.destructionExplosionID, &record.destructionExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        // Pairs each sound ID with the index word it fills and the text logged when it is missing,
        // so one loop resolves all seven goody sounds against the sound category store.
        struct Sound {
            uint32_t id;
            uint32_t* index;
            const char* missing;
        };
        const Sound goodySounds[] = {
            {record.primaryCollectionSoundID, &record.primaryCollectionSoundIndex,
                "Could not get index for primary collection sound ID %lld."},
            {record.secondaryCollectionSoundID, &record.secondaryCollectionSoundIndex,
                "Could not get index for secondary collection sound ID %lld."},
            {record.primaryDamageSoundID, &record.primaryDamageSoundIndex,
                "Could not get index for primary damage sound ID %lld."},
            {record.secondaryDamageSoundID, &record.secondaryDamageSoundIndex,
                "Could not get index for secondary damage sound ID %lld."},
            {record.primaryDestructionSoundID, &record.primaryDestructionSoundIndex,
                "Could not get index for primary destruction sound ID %lld."},
            {record.secondaryDestructionSoundID, &record.secondaryDestructionSoundIndex,
                "Could not get index for secondary destruction sound ID %lld."},
            {record.loopingSoundID, &record.loopingSoundIndex, "Could not get index for looping sound ID %lld."},
        };
        for (const Sound& sound : goodySounds)
            found &= ResolveIndex(soundCategories, sound.id, sound.index, sound.missing);
        // A missing extra plane fails the record even when extraPlaneUsed is 0, because the use
        // flags are never consulted here.
        found &= ResolveIndex(planes, record.extraPlaneID, &record.extraPlaneIndex,
            "Could not get index for player aircraft ID %lld.");
        found &= ResolveIndex(weapons, record.megaWeaponID, &record.megaWeaponIndex,
            "Could not get index for mega weapon ID %lld.");
        found &= ResolveIndexedImage(sprites, record.megaBombImageID, &record.megaBombImageIndex,
            &images.megaBombImage, "Could not get image for mega bomb ID %lld.");
        found &= ResolveIndexedImage(sprites, record.megaBallImageID, &record.megaBallImageIndex,
            &images.megaBallImage, "Could not get image for mega ball ID %lld.");
        // The four special-power sounds are resolved the same way as the goody sounds.
        const Sound powerSounds[] = {
            {record.activationSoundID, &record.activationSoundIndex, "Could not get index for activation sound ID %lld."},
            {record.activationVocalID, &record.activationVocalIndex, "Could not get index for activation vocal ID %lld."},
            {record.endingSoundID, &record.endingSoundIndex, "Could not get index for ending sound ID %lld."},
            {record.beamSoundID, &record.beamSoundIndex, "Could not get index for beam sound ID %lld."},
        };
        for (const Sound& sound : powerSounds)
            found &= ResolveIndex(soundCategories, sound.id, sound.index, sound.missing);
        // False when any reference of this record was missing.
        return found;
    });
}

void GoodyManager::ValidateExtra(uint32_t index)
{
    // Nothing is changed when no record view comes back.
    auto* record = RecordLayout::View<GoodyPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    using R = GoodyPropertiesResource;
    // Each call swaps a reversed pair. For example, speedMinimum 150 and speedMaximum 50 become 50
    // and 150, while ordered or equal pairs stay as they are.
    OrderPair(record, &R::speedMinimum, &R::speedMaximum);
    OrderPair(record, &R::turnRateMinimum, &R::turnRateMaximum);
    OrderPair(record, &R::turnAngleMinimum, &R::turnAngleMaximum);
    OrderPair(record, &R::turnIntervalMinimum, &R::turnIntervalMaximum);
    OrderPair(record, &R::spinRateMinimum, &R::spinRateMaximum);
    OrderPair(record, &R::haloSpinRateMinimum, &R::haloSpinRateMaximum);
    OrderPair(record, &R::haloPulseMinimum, &R::haloPulseMaximum);
    // Absolute values, so a radius of -256 read from a file becomes 256 and the radii can be
    // treated as non-negative afterwards.
    record->returnAttractionRadius = std::fabs(record->returnAttractionRadius);
    record->returnArrivalRadius = std::fabs(record->returnArrivalRadius);
    // Zeroed on every validation, so whatever a file held there is dropped.
    memset(record->reserved, 0, sizeof(record->reserved));
}
