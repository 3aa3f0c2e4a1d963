// Reading, resolving and checking the air boss records.
#include "bosses/BossManager.h"

#include "effects/EffectRecordRules.h"

#include <cstring>

// The constructor below registers this global as BossManager::bossManager.
BossManager bossManager;
BossManager* BossManager::bossManager = nullptr;

// The instance being replaced is kept, so the destructor can restore it.
BossManager::BossManager()
    : previousInstance(bossManager)
{
    bossManager = this;
}

BossManager::~BossManager()
{
    // Only the current instance restores the previous one.
    if (bossManager == this)
        bossManager = previousInstance;
}

bool BossManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    using Record = BossPropertiesResource;
    // Every held record is resolved, even after a failure. The result is false if any lookup
    // failed.
    const bool found = ForEachHeldRecord([this](uint32_t, Record& record, BossImages& images) {
        bool all = true;
        // A null image counts as a failure only for an ID other than kNoResourceID, and only when
        // there is no sprite manager or the manager reports the sprite missing.
        const auto sprite = [&](uint32_t id) {
            SpriteImage* image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
            if (image == nullptr && id != kNoResourceID
                && (spriteManager == nullptr || spriteManager->IsSpriteMissing(id))) {
                LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                all = false;
            }
            return image;
        };
        // resolved starts at kNone, so a failed lookup writes kNone into the slot. all &= keeps an
        // earlier failure.
        const auto index = [&](const ResourceManager* store, uint32_t id, uint32_t& slot, const char* missing) {
            uint32_t resolved = bossrecords::kNone;
            all &= Base::ResolveIndex(store, id, &resolved, missing);
            slot = resolved;
            return resolved != bossrecords::kNone;
        };
        images.hull = sprite(record.hullImageID);
        // partsOn and partCount are rebuilt from the images found. For example, two parts found
        // out of the record's list gives partsOn 1 and partCount 2.
        record.partsOn = 0;
        record.partCount = 0;
        for (uint32_t p = 0; p < Record::kParts; ++p) {
            images.parts[p] = sprite(record.partImageID[p]);
            if (images.parts[p] != nullptr) {
                record.partsOn = 1;
                ++record.partCount;
            }
        }
        // turretCount counts only the turret slots whose index resolved.
        uint32_t turrets = 0;
        for (uint32_t t = 0; t < Record::kTurrets; ++t) {
            if (index(turretManager, record.turretID[t], record.turretIndex[t], "Could not get index for turret ID %lld."))
                ++turrets;
        }
        record.turretCount = turrets;
        index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        index(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        for (uint32_t s = 0; s < Record::kSpotParticles; ++s)
            index(particleManager, record.damageSpotParticleID[s], record.damageSpotParticleIndex[s],
                "Could not get index for particle ID %lld.");
        const char* soundMissing = "Could not get index for sound category ID %lld.";
        index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
        index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
        index(soundCategoryManager, record.preDeathSoundID, record.preDeathSoundIndex, soundMissing);
        index(soundCategoryManager, record.repeatingSoundID, record.repeatingSoundIndex, soundMissing);
        index(soundCategoryManager, record.deathSoundID, record.deathSoundIndex, soundMissing);
        for (uint32_t s = 0; s < Record::kSplits; ++s)
            index(this, record.bossSplitID[s], record.bossSplitIndex[s], "Could not get index for boss split ID %lld.");
        for (uint32_t s = 0; s < Record::kSplits; ++s)
            index(enemyAircraftManager, record.aircraftSplitID[s], record.aircraftSplitIndex[s],
                "Could not get index for aircraft split ID %lld.");
        for (uint32_t g = 0; g < Record::kGoodies; ++g)
            index(goodyManager, record.goodyID[g], record.goodyIndex[g], "Could not get index for goody ID %lld.");
        // The pilot's four sounds are resolved through the same sound-category store.
        BossPilotBlock& pilot = record.pilot;
        index(soundCategoryManager, pilot.arrivalID, pilot.arrivalIndex, soundMissing);
        index(soundCategoryManager, pilot.awayID, pilot.awayIndex, soundMissing);
        index(soundCategoryManager, pilot.tauntID, pilot.tauntIndex, soundMissing);
        index(soundCategoryManager, pilot.defeatID, pilot.defeatIndex, soundMissing);
        index(explosionManager, record.secondDeathExplosionID, record.secondDeathExplosionIndex,
            "Could not get index for death 2 explosion ID %lld.");
        index(explosionManager, record.preDeathExplosionID, record.preDeathExplosionIndex,
            "Could not get index for pre death explosion ID %lld.");
        index(soundCategoryManager, record.finalSoundID, record.finalSoundIndex, soundMissing);
        index(soundCategoryManager, record.arrivalSoundID, record.arrivalSoundIndex, soundMissing);
        return all;
    });
    if (!found) {
        LOG_MESSAGE("There were problems finding all the external references for the boss.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

void BossManager::ValidateExtra(uint32_t index)
{
    using Record = BossPropertiesResource;
    // Records that fail the check are left as they are.
    auto* record = RecordLayout::View<Record>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->healthMin, record->healthMax);
    (void)effectrecords::OrderRange(record->speedMin, record->speedMax);
    (void)effectrecords::OrderRange(record->turnRateMin, record->turnRateMax);
    (void)effectrecords::OrderRange(record->turnAccelMin, record->turnAccelMax);
    (void)effectrecords::OrderRange(record->wanderAngleMin, record->wanderAngleMax);
    (void)effectrecords::OrderRange(record->spareRangeMin, record->spareRangeMax);
    // The heading range of each split slot is passed through OrderRange as well.
    for (uint32_t s = 0; s < Record::kSplits; ++s) {
        (void)effectrecords::OrderRange(record->bossSplitHeadingMin[s], record->bossSplitHeadingMax[s]);
        (void)effectrecords::OrderRange(record->aircraftSplitHeadingMin[s], record->aircraftSplitHeadingMax[s]);
    }
    for (uint32_t g = 0; g < Record::kGoodies; ++g) {
        // Goody counts are swapped here directly. For example, min 5 and max 2 become 2 and 5.
        const uint32_t low = record->goodyCountMin[g];
        const uint32_t high = record->goodyCountMax[g];
        if (low > high) {
            record->goodyCountMin[g] = high;
            record->goodyCountMax[g] = low;
        }
    }
    (void)OrderPilotIntervals(record->pilot);
    // The reserved bytes are zeroed in every checked record.
    memset(record->reserved, 0, sizeof(record->reserved));
}

void BossManager::AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)
{
    // Only air-boss references are added. The depth counter is raised around the call, so if the
    // call leads back here, nesting stops at kMostSplitListDepth levels. That ends chains of
    // bosses that name each other as splits.
    if (type != bossrecords::kAirBoss || splitListDepth >= kMostSplitListDepth)
        return;
    ++splitListDepth;
    AddResourceListInfo(listID, resourceID);
    --splitListDepth;
}

const BossImages& BossManager::GetImages(uint32_t index) const
{
    // An unresolved index gets the shared empty BossImages, so callers always receive a usable
    // reference.
    static const BossImages kNoImages {};
    const BossImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
