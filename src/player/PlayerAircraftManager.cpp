// Reading, checking and resolving the player aircraft records.
#include "player/PlayerAircraftManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponsReferences.h"

#include <cmath>
#include <cstring>

using weaponsreferences::ResolveImage;

// The global store. Like the pool, it makes itself the instance that the static pointer names and
// restores the previous one when it is destroyed.
PlayerAircraftManager playerAircraftManager;
PlayerAircraftManager* PlayerAircraftManager::playerAircraftManager = nullptr;

namespace {

using Record = PlayerAircraftPropertiesResource;
// kNone marks an ID or index that names nothing or did not resolve; the counts and checks below
// test against it.
constexpr uint32_t kNone = Record::kNone;
constexpr const char* kImageMiss = "Could not get sprite image for image resource %lld.";
constexpr const char* kWeaponMiss = "Could not get index for weapon ID %lld.";
constexpr const char* kParticleMiss = "Could not get index for particle ID %lld.";
constexpr const char* kSoundMiss = "Could not get index for sound category ID %lld.";

// The usable levels of one weapon: those from level 0 on before the first unresolved one.
uint32_t CountLeadingLevels(const uint32_t (&indexes)[Record::kWeaponLevelCount])
{
    uint32_t levels = 0;
    // Stops at the first unresolved level, so a gap cuts off every level after it: with level 2
    // unresolved, the count is 2 even if level 3 resolved.
    while (levels < Record::kWeaponLevelCount && indexes[levels] != kNone)
        ++levels;
    return levels;
}

// A weapon is used, has levels, and its level-0 record fires what the check asks for.
template <typename Test>
bool WeaponPasses(uint32_t used, uint32_t levels, uint32_t firstIndex, Test&& test)
{
    // The test runs only after used and levels pass. A nonzero level count means level 0 resolved,
    // so firstIndex is never kNone when tested.
    return used == 1 && levels != 0 && test(firstIndex);
}

} // namespace

constexpr auto PlayerAircraftManager::Singletons()
{
    // Pairs each cached member with the global it is read from and the name used for it: sprites,
    // weapons, explosions, particles and sound categories.
    return std::tuple {
        CacheSingleton(&PlayerAircraftManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&PlayerAircraftManager::weapons, &WeaponManager::weaponManager, "WeaponManager"),
        CacheSingleton(&PlayerAircraftManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&PlayerAircraftManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&PlayerAircraftManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

PlayerAircraftManager::PlayerAircraftManager()
    : previousInstance(playerAircraftManager)
{
    playerAircraftManager = this;
}

PlayerAircraftManager::~PlayerAircraftManager()
{
    if (playerAircraftManager == this)
        playerAircraftManager = previousInstance;
}

bool PlayerAircraftManager::Initialize()
{
    // Nothing is added to the base's start-up.
    return Base::Initialize();
}

uint32_t PlayerAircraftManager::CreateNewDefaultPlayerAircraft(const char* description)
{
    const uint32_t index = CreateNewDefaultRecord(description);
    auto* record = RecordLayout::View<Record>(CheckedRecord(index));
    // When the base's new record cannot be viewed as a ship record, the index is still returned
    // and only the base defaults apply.
    if (record == nullptr)
        return index;
    // The defaults that differ between the elements of one field: the wing tips and the red swoosh.
    const float tips[2][2] = {{-16.0F, 0.0F}, {16.0F, 0.0F}};
    // Both trails start from the same two points, 16 units either side of the centre on the first
    // axis.
    memcpy(record->contrailPoints, tips, sizeof(tips));
    memcpy(record->swooshPoints, tips, sizeof(tips));
    const float red[4] = {1.0F, 0.0F, 0.0F, 1.0F};
    memcpy(record->swooshColor, red, sizeof(red));
    return index;
}

bool PlayerAircraftManager::UpdateExternalReferences()
{
    // An empty store succeeds without walking any record.
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, Record& record, PlayerAircraftImages& images) {
        // found is combined with &= instead of returning at the first miss. Every reference of the
        // record is therefore tried and logged, and any one miss makes the result false.
        bool found = ResolveImage(sprites, record.normalImageID, &images.normalImage, kImageMiss);
        found &= ResolveImage(sprites, record.rollImageID, &images.rollImage, kImageMiss);
        found &= ResolveImage(sprites, record.rollImage2ID, &images.rollImage2, kImageMiss);
        found &= ResolveImage(sprites, record.loopImageID, &images.loopImage, kImageMiss);

        const auto weapon = [&](const uint32_t* ids, uint32_t* indexes, uint32_t* levels) {
            // Each level is resolved into a local array first, then copied to the record and
            // counted, so the level count always matches the indexes just written.
            uint32_t resolvedIndexes[Record::kWeaponLevelCount];
            for (uint32_t level = 0; level < Record::kWeaponLevelCount; ++level)
                found &= ResolveIndex(weapons, ids[level], &resolvedIndexes[level], kWeaponMiss);
            memcpy(indexes, resolvedIndexes, sizeof(resolvedIndexes));
            *levels = CountLeadingLevels(resolvedIndexes);
        };
        // Each of the three weapons keeps its own IDs, resolved indexes and level count.
        weapon(record.primaryWeaponIDs, record.primaryWeaponIndexes, &record.primaryWeaponLevels);
        weapon(record.secondaryWeaponIDs, record.secondaryWeaponIndexes, &record.secondaryWeaponLevels);
        weapon(record.tertiaryWeaponIDs, record.tertiaryWeaponIndexes, &record.tertiaryWeaponLevels);

        found &= ResolveIndex(explosions, record.impactExplosionID, &record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        found &= ResolveIndex(explosions, record.deathExplosionID, &record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        found &= ResolveIndex(particles, record.damageSmokeParticleID, &record.damageSmokeParticleIndex, kParticleMiss);
        found &= ResolveIndex(particles, record.exhaustParticleID, &record.exhaustParticleIndex, kParticleMiss);
        found &= ResolveImage(sprites, record.glowImageID, &images.glowImage, kImageMiss);
        found &= ResolveImage(sprites, record.invincibilityImageID, &images.invincibilityImage, kImageMiss);
        for (uint32_t sound = 0; sound < Record::kAircraftSoundCount; ++sound)
            found &= ResolveIndex(soundCategories, record.aircraftSoundIDs[sound], &record.aircraftSoundIndexes[sound],
                kSoundMiss);
        for (AircraftSoundReference& event : record.eventSounds)
            found &= ResolveIndex(soundCategories, event.id, &event.index, kSoundMiss);
        found &= ResolveIndex(soundCategories, record.aerobrakeSoundID, &record.aerobrakeSoundIndex, kSoundMiss);
        found &= ResolveImage(sprites, record.parachuteImageID, &images.parachuteImage, kImageMiss);
        // With no parachute image, the record's parachuteSpare field is set to kNone as well.
        if (images.parachuteImage == nullptr)
            record.parachuteSpare = kNone;
        found &= ResolveIndex(particles, record.parachuteParticle1ID, &record.parachuteParticle1Index, kParticleMiss);
        // An unresolved first parachute particle also has its ID cleared, so the record no longer
        // names it after this pass.
        if (record.parachuteParticle1Index == kNone)
            record.parachuteParticle1ID = kNone;
        found &= ResolveIndex(particles, record.parachuteParticle2ID, &record.parachuteParticle2Index, kParticleMiss);
        found &= ResolveImage(sprites, record.mechaImageID, &images.mechaImage, kImageMiss);
        found &= ResolveImage(sprites, record.chargeImageID, &images.chargeImage, kImageMiss);
        return found;
    });
}

void PlayerAircraftManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<Record>(CheckedRecord(index));
    if (record == nullptr)
        return;
    // Example: a minimum of 8 and a maximum of 5 are swapped to 5 and 8, and 5 is then checked as
    // the cruise speed.
    float cruise = record->minimumSpeed;
    float top = record->maximumSpeed;
    if (cruise > top) {
        record->minimumSpeed = top;
        record->maximumSpeed = cruise;
        cruise = top;
    }
    // Cruise speed divides the afterburner figures and the carrier's runs: a standing plane is given the least speed.
    if (!(cruise >= static_cast<float>(playeraircraftlimits::kLeastCruiseSpeed))) {
        // Also reached for a NaN cruise speed, since the test is written as !(>=). The maximum is
        // then raised whenever it falls below the new minimum.
        record->minimumSpeed = static_cast<float>(playeraircraftlimits::kLeastCruiseSpeed);
        if (record->maximumSpeed < record->minimumSpeed)
            record->maximumSpeed = record->minimumSpeed;
    }
    // The reserved bytes are zeroed on every validation.
    memset(record->reserved2, 0, sizeof(record->reserved2));
}

void PlayerAircraftManager::AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)
{
    // Routes a referenced resource to the manager of its type, but only when that manager was
    // cached; any other type is ignored.
    if (type == playeraircraftlimits::kWeaponType && weapons != nullptr)
        weapons->AddResourceListInfo(listID, resourceID);
    else if (type == playeraircraftlimits::kExplosionType && explosions != nullptr)
        explosions->AddResourceListInfo(listID, resourceID);
    else if (type == playeraircraftlimits::kParticleType && particles != nullptr)
        particles->AddResourceListInfo(listID, resourceID);
    else if (type == playeraircraftlimits::kSoundCategoryType && soundCategories != nullptr)
        soundCategories->AddResourceListInfo(listID, resourceID);
}

bool PlayerAircraftManager::StatusAircraftHaveNormalImages(uint32_t* countOut) const
{
    // Each Status check counts the records that pass its test, then hands that count and the
    // store's record count to ReportStatus. This one reads the resolved images kept beside each
    // record, not the record's own image ID.
    const uint32_t passed = CountRecords([this](const Record&, uint32_t index) {
        const PlayerAircraftImages* resolvedImages = GetResolved(index);
        return resolvedImages != nullptr && resolvedImages->normalImage != nullptr;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHavePrimaryWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        // A weapon counts only when its flag is exactly 1 and at least one level resolved; the
        // secondary and tertiary checks below follow the same rule.
        return record.hasPrimaryWeapon == 1 && record.primaryWeaponLevels != 0;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveSecondaryWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        return record.hasSecondaryWeapon == 1 && record.secondaryWeaponLevels != 0;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveTertiaryWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        return record.hasTertiaryWeapon == 1 && record.tertiaryWeaponLevels != 0;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

namespace {

// One of the record's weapons, tried primary, secondary, tertiary, passes the test on its level-0 record.
template <typename Test>
bool AnyWeaponPasses(const Record& record, Test&& test)
{
    // Short-circuits: the first weapon that passes ends the check, and the later weapons are not
    // tested.
    return WeaponPasses(record.hasPrimaryWeapon, record.primaryWeaponLevels, record.primaryWeaponIndexes[0], test)
        || WeaponPasses(record.hasSecondaryWeapon, record.secondaryWeaponLevels, record.secondaryWeaponIndexes[0], test)
        || WeaponPasses(record.hasTertiaryWeapon, record.tertiaryWeaponLevels, record.tertiaryWeaponIndexes[0], test);
}

} // namespace

bool PlayerAircraftManager::StatusAircraftHaveShootingWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([this](const Record& record, uint32_t) {
        // Without a cached weapon manager no record passes. A weapon shoots when its level-0
        // record has a bullet or a beam; higher levels are not looked at.
        return weapons != nullptr && AnyWeaponPasses(record, [this](uint32_t weapon) {
            return weapons->WeaponHasBullet(weapon) || weapons->WeaponHasBeam(weapon);
        });
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveBombingWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([this](const Record& record, uint32_t) {
        // Same shape as the shooting check, passing on a bomb in the level-0 weapon record.
        return weapons != nullptr
            && AnyWeaponPasses(record, [this](uint32_t weapon) { return weapons->WeaponHasBomb(weapon); });
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveImpactExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        // Needs a flag of exactly 1 and a resolved index; the death explosion check below follows
        // the same rule.
        return record.hasImpactExplosion == 1 && record.impactExplosionIndex != kNone;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveDeathExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        return record.hasDeathExplosion == 1 && record.deathExplosionIndex != kNone;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool PlayerAircraftManager::StatusAircraftHaveCollisionCircles(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const Record& record, uint32_t) {
        // Needs at least one circle, and only the first circle is examined: it must be marked used
        // and have a positive radius.
        return record.collisionCircleCount != 0 && record.collisionCircleUsed[0] == 1
            && record.collisionCircleRadius[0] > 0.0F;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
