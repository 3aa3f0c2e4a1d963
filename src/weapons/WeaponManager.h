// The store of the scenario's weapon records ('WEAP', IDs 1000 to 1500, at most 500).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "weapons/WeaponPropertiesResource.h"

#include <cstdint>

class EmitterManager;
class SoundCategoryManager;

// The global `weaponManager`. Aircraft, turrets and goodies name its records; a Weapon copies one when it starts.
// Main thread only.
class WeaponManager : public FamilyPropertyManager<WeaponManager, WeaponPropertiesResource> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "WeaponManager",
        .noun = "weapon",
        .pluralNoun = "weapon",
        .type = WeaponPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1500,
        .capacity = 500,
        .recordSize = WeaponPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    WeaponManager();
    ~WeaponManager();

    [[nodiscard]] bool Initialize();
    bool ReadWeaponResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateWeaponResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateWeaponProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultWeapon(const char* description) { return CreateNewDefaultRecord(description); }
    // The eight emitters, then the sound category; false when any was not found.
    bool UpdateExternalReferences();

    // True when a used slot's emitter fires that kind; false for an index without a record.
    [[nodiscard]] bool WeaponHasBullet(uint32_t index) const;
    [[nodiscard]] bool WeaponHasMissile(uint32_t index) const;
    [[nodiscard]] bool WeaponHasBeam(uint32_t index) const;
    [[nodiscard]] bool WeaponHasBomb(uint32_t index) const;
    [[nodiscard]] bool WeaponHasProjectile(uint32_t index) const;
    bool StatusWeaponsHaveEmitters(uint32_t* countOut) const;
    bool StatusWeaponsHaveProjectiles(uint32_t* countOut) const;

    // Slot angles brought into 0..360 by whole turns.
    void ValidateExtra(uint32_t index);

    static WeaponManager* weaponManager;

private:
    friend Base;
    template <typename Query>
    [[nodiscard]] bool AnyUsedSlot(uint32_t index, Query query) const;

    EmitterManager* emitters = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    WeaponManager* previousInstance = nullptr;
};

extern WeaponManager weaponManager;
