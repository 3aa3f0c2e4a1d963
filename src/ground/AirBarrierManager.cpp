// Reading, resolving and checking the air barrier records.
#include "ground/AirBarrierManager.h"

#include "effects/EffectRecordRules.h"

#include <cstring>

// The global instance. Its constructor runs at static initialisation and makes it the current
// `AirBarrierManager::airBarrierManager`.
AirBarrierManager airBarrierManager;
// This is constant-initialised to null, so it is already null when the global on the line above is
// constructed. Each constructor then overwrites it with the newest instance.
AirBarrierManager* AirBarrierManager::airBarrierManager = nullptr;

// Instances form a stack. Each new instance remembers the current one and takes its place, and its
// destructor hands the pointer back.
AirBarrierManager::AirBarrierManager()
    : previousInstance(airBarrierManager)
{
    airBarrierManager = this;
}

AirBarrierManager::~AirBarrierManager()
{
    // The pointer is restored only when this instance is the current one. Destroying an older
    // instance out of order leaves the newer registration in place.
    if (airBarrierManager == this)
        airBarrierManager = previousInstance;
}

bool AirBarrierManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    // Each held record gets its five sheets and every resolved index refreshed on every call. A
    // record's result is false if any sprite or index lookup for it failed.
    const bool found = ForEachHeldRecord(
        [this](uint32_t, AirBarrierPropertiesResource& record, AirBarrierImages& images) {
            bool all = true;
            // An image counts as a failure only when its ID is not kNoResourceID and either there
            // is no sprite manager or that manager reports the sprite missing. A sprite that is
            // merely not found yet leaves a null image without failing.
            const auto sprite = [&](uint32_t id, SpriteImage*& image) {
                image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
                if (image == nullptr && id != kNoResourceID
                    && (spriteManager == nullptr || spriteManager->IsSpriteMissing(id))) {
                    LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                    all = false;
                }
            };
            // The slot is written with kNone before the lookup result is copied in, so a failed
            // lookup leaves 99999999 there. The lookup result is ANDed into the record's overall
            // result.
            const auto index = [&](const ResourceManager* store, uint32_t id, uint32_t& slot, const char* missing) {
                uint32_t found = groundrecords::kNone;
                all &= Base::ResolveIndex(store, id, &found, missing);
                slot = found;
                return found != groundrecords::kNone;
            };
            sprite(record.hubImageID, images.hub);
            sprite(record.platformImageID, images.platform);
            sprite(record.segmentImageID, images.segment);
            sprite(record.endCapImageID, images.endCap);
            sprite(record.startCapImageID, images.startCap);
            // Counts IDs that resolved, whatever the use flags say. With turrets found in slots 0
            // and 3 only, turretCount becomes 2.
            uint32_t turrets = 0;
            for (uint32_t t = 0; t < AirBarrierPropertiesResource::kTurrets; ++t) {
                if (index(turretManager, record.turretID[t], record.turretIndex[t], "Could not get index for turret ID %lld."))
                    ++turrets;
            }
            record.turretCount = turrets;
            index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
                "Could not get index for impact explosion ID %lld.");
            index(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
                "Could not get index for death explosion ID %lld.");
            for (uint32_t e = 0; e < AirBarrierPropertiesResource::kEmitters; ++e)
                index(particleManager, record.damageEmitterID[e], record.damageEmitterIndex[e],
                    "Could not get index for particle ID %lld.");
            for (uint32_t l = 0; l < AirBarrierPropertiesResource::kLaunchers; ++l)
                index(enemyAircraftManager, record.launcherAircraftID[l], record.launcherAircraftIndex[l],
                    "Could not get index for enemy aircraft ID %lld.");
            // One message is shared by all five sound references.
            const char* soundMissing = "Could not get index for sound category ID %lld.";
            index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
            index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
            index(soundCategoryManager, record.deathSoundID, record.deathSoundIndex, soundMissing);
            index(soundCategoryManager, record.sound4ID, record.sound4Index, soundMissing);
            index(soundCategoryManager, record.sound5ID, record.sound5Index, soundMissing);
            for (uint32_t g = 0; g < AirBarrierPropertiesResource::kGoodies; ++g)
                index(goodyManager, record.goodyID[g], record.goodyIndex[g], "Could not get index for goody ID %lld.");
            return all;
        });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void AirBarrierManager::ValidateExtra(uint32_t index)
{
    // Null when CheckedRecord rejects the index, and then nothing is repaired.
    auto* record = RecordLayout::View<AirBarrierPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->healthMin, record->healthMax);
    (void)effectrecords::OrderRange(record->driftSpeedMin, record->driftSpeedMax);
    (void)effectrecords::OrderRange(record->rotationRateMin, record->rotationRateMax);
    // The negated test also catches NaN. Zero, negative or NaN intervals all become 10.
    if (!(record->launchInterval > 0.0f))
        record->launchInterval = 10.0f;
    for (uint32_t g = 0; g < AirBarrierPropertiesResource::kGoodies; ++g) {
        // Goody counts have no clamp in the field table, so a reversed pair is swapped here. Min 5
        // and max 2 become min 2 and max 5.
        const uint32_t low = record->goodyCountMin[g];
        const uint32_t high = record->goodyCountMax[g];
        if (low > high) {
            record->goodyCountMin[g] = high;
            record->goodyCountMax[g] = low;
        }
    }
    // The whole 2040-byte tail is cleared, whatever the file held.
    memset(record->reserved, 0, sizeof(record->reserved));
}

const AirBarrierImages& AirBarrierManager::GetImages(uint32_t index) const
{
    // A shared empty set with every sheet null, returned for an index the store does not resolve.
    // The reference stays valid for the program's life.
    static const AirBarrierImages kNoImages {};
    const AirBarrierImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
