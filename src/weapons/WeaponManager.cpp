// Reading, checking and resolving the weapon records, and the projectile-kind queries.
#include "weapons/WeaponManager.h"

#include "audio/SoundCategoryManager.h"
#include "weapons/EmitterManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

// The global instance. Its constructor makes it the current `WeaponManager::weaponManager`.
WeaponManager weaponManager;
// This is constant initialization, done before any constructor runs, so the instance above can set
// the pointer without this line resetting it.
WeaponManager* WeaponManager::weaponManager = nullptr;

// Pairs the cached manager pointers with the globals they are taken from, by name.
constexpr auto WeaponManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&WeaponManager::emitters, &EmitterManager::emitterManager, "EmitterManager"),
        CacheSingleton(&WeaponManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

// The newest instance becomes current and remembers the one it replaced. The destructor gives
// control back only while this instance is still current, so nested instances unwind like a stack.
WeaponManager::WeaponManager()
    : previousInstance(weaponManager)
{
    weaponManager = this;
}

WeaponManager::~WeaponManager()
{
    if (weaponManager == this)
        weaponManager = previousInstance;
}

bool WeaponManager::Initialize()
{
    return Base::Initialize();
}

// No records means nothing to resolve, which counts as success. For each record, all eight slot
// emitter IDs are resolved, used or not, and then the sound category. `&=` keeps going after a
// miss, so every missing reference gets its own message before false is returned.
bool WeaponManager::UpdateExternalReferences()
{
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, WeaponPropertiesResource& record, NoResolvedReferences&) {
        bool found = true;
        for (uint32_t slot = 0; slot < WeaponPropertiesResource::kSlotCount; ++slot) {
            uint32_t resolved = 0;
            found &= ResolveIndex(emitters, record.emitterID[slot], &resolved, "Could not get index for emitter ID %lld.");
            record.emitterIndex[slot] = resolved;
        }
        found &= ResolveIndex(soundCategories, record.soundCategoryID, &record.soundCategoryIndex,
            "Could not get index for sound category ID %lld.");
        return found;
    });
}

// Does nothing when the checked record cannot be viewed.
void WeaponManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<WeaponPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    for (uint32_t slot = 0; slot < WeaponPropertiesResource::kSlotCount; ++slot)
        record->emitterAngle[slot] = weaponsservices::WrapDegrees(record->emitterAngle[slot]);
}

// Calls `query` on EmitterManager for each used slot's resolved emitter index and stops at the
// first true. Returns false when the index has no record or the emitter manager is not cached.
template <typename Query>
bool WeaponManager::AnyUsedSlot(uint32_t index, Query query) const
{
    const WeaponPropertiesResource* record = GetRecord(index);
    if (record == nullptr || emitters == nullptr)
        return false;
    for (uint32_t slot = 0; slot < WeaponPropertiesResource::kSlotCount; ++slot) {
        if (record->emitterUsed[slot] == 1 && (emitters->*query)(record->emitterIndex[slot]))
            return true;
    }
    return false;
}

bool WeaponManager::WeaponHasBullet(uint32_t index) const
{
    return AnyUsedSlot(index, &EmitterManager::EmitterIsBullet);
}

bool WeaponManager::WeaponHasMissile(uint32_t index) const
{
    return AnyUsedSlot(index, &EmitterManager::EmitterIsMissile);
}

bool WeaponManager::WeaponHasBeam(uint32_t index) const
{
    return AnyUsedSlot(index, &EmitterManager::EmitterIsBeam);
}

bool WeaponManager::WeaponHasBomb(uint32_t index) const
{
    return AnyUsedSlot(index, &EmitterManager::EmitterIsBomb);
}

bool WeaponManager::WeaponHasProjectile(uint32_t index) const
{
    return WeaponHasBullet(index) || WeaponHasMissile(index) || WeaponHasBeam(index) || WeaponHasBomb(index);
}

// A record passes when at least one used slot has a resolved emitter index (not kNone).
bool WeaponManager::StatusWeaponsHaveEmitters(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const WeaponPropertiesResource& record, uint32_t) {
        for (uint32_t slot = 0; slot < WeaponPropertiesResource::kSlotCount; ++slot) {
            if (record.emitterUsed[slot] == 1 && record.emitterIndex[slot] != weaponsservices::kNone)
                return true;
        }
        return false;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool WeaponManager::StatusWeaponsHaveProjectiles(uint32_t* countOut) const
{
    // A record passes when any used slot's emitter fires a bullet, missile, beam or bomb.
    const uint32_t passed
        = CountRecords([this](const WeaponPropertiesResource&, uint32_t index) { return WeaponHasProjectile(index); });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
