// The weapons library's connections: record stores, load items and start-up.
#include "weapons/Weapons.h"

#include "foundation/FamilyItemReader.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"
#include "weapons/EmitterManager.h"
#include "weapons/ProjectileList.h"
#include "weapons/ProjectileManager.h"
#include "weapons/TentacleManager.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponManager.h"

namespace {

using Store = ScenarioConnections::Store;

} // namespace

// Registers the five weapon stores, then a family item reader for each under its numeric item key,
// then InitializeWeapons as a start-up step of the Globals phase. All registration results are
// ignored.
void InstallWeapons()
{
    (void)ScenarioConnections::ConnectStore(Store::Projectiles, ProjectileManager::projectileManager);
    (void)ScenarioConnections::ConnectStore(Store::Emitters, EmitterManager::emitterManager);
    (void)ScenarioConnections::ConnectStore(Store::Weapons, WeaponManager::weaponManager);
    (void)ScenarioConnections::ConnectStore(Store::Turrets, TurretManager::turretManager);
    (void)ScenarioConnections::ConnectStore(Store::Tentacles, TentacleManager::tentacleManager);
    (void)ScenarioConnections::ConnectItemReader(8, ReadFamilyItem<ProjectileManager, &ProjectileManager::projectileManager>);
    (void)ScenarioConnections::ConnectItemReader(11, ReadFamilyItem<EmitterManager, &EmitterManager::emitterManager>);
    (void)ScenarioConnections::ConnectItemReader(12, ReadFamilyItem<WeaponManager, &WeaponManager::weaponManager>);
    (void)ScenarioConnections::ConnectItemReader(19, ReadFamilyItem<TurretManager, &TurretManager::turretManager>);
    (void)ScenarioConnections::ConnectItemReader(20, ReadFamilyItem<TentacleManager, &TentacleManager::tentacleManager>);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeWeapons);
}

// Starts the managers in a fixed order. Weapon::Initialize reads `WeaponManager::weaponManager`,
// so any weapon must initialize after this step. Failures are ignored here.
void InitializeWeapons()
{
    LOG_FUNCTION();
    (void)ProjectileManager::projectileManager->Initialize();
    (void)EmitterManager::emitterManager->Initialize();
    (void)WeaponManager::weaponManager->Initialize();
    (void)TurretManager::turretManager->Initialize();
    (void)TentacleManager::tentacleManager->Initialize();
    (void)ProjectileList::projectileList->Initialize();
    LOG_EXIT();
}

// Turns the record IDs into indexes in every store, so it must run after the records are read.
// ProjectileList is not involved. Each manager's failures are logged by the manager but ignored
// here.
void UpdateWeaponReferences()
{
    (void)ProjectileManager::projectileManager->UpdateExternalReferences();
    (void)EmitterManager::emitterManager->UpdateExternalReferences();
    (void)WeaponManager::weaponManager->UpdateExternalReferences();
    (void)TurretManager::turretManager->UpdateExternalReferences();
    (void)TentacleManager::tentacleManager->UpdateExternalReferences();
}
