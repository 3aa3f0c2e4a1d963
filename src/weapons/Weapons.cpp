// The weapons library's connections: record stores, load items and start-up.
#include "weapons/Weapons.h"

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

// A load item's reader over a family's global manager.
template <typename Manager, Manager** global>
bool ReadFamily(MResourceFile* file, ResourceLoadCallback progress)
{
    Manager* manager = *global;
    if (manager == nullptr)
        return false;
    if (!manager->IsInitialized())
        (void)manager->Initialize();
    return manager->ReadResources(file, progress);
}

} // namespace

void InstallWeapons()
{
    (void)ScenarioConnections::ConnectStore(Store::Projectiles, ProjectileManager::projectileManager);
    (void)ScenarioConnections::ConnectStore(Store::Emitters, EmitterManager::emitterManager);
    (void)ScenarioConnections::ConnectStore(Store::Weapons, WeaponManager::weaponManager);
    (void)ScenarioConnections::ConnectStore(Store::Turrets, TurretManager::turretManager);
    (void)ScenarioConnections::ConnectStore(Store::Tentacles, TentacleManager::tentacleManager);
    (void)ScenarioConnections::ConnectItemReader(8, ReadFamily<ProjectileManager, &ProjectileManager::projectileManager>);
    (void)ScenarioConnections::ConnectItemReader(11, ReadFamily<EmitterManager, &EmitterManager::emitterManager>);
    (void)ScenarioConnections::ConnectItemReader(12, ReadFamily<WeaponManager, &WeaponManager::weaponManager>);
    (void)ScenarioConnections::ConnectItemReader(19, ReadFamily<TurretManager, &TurretManager::turretManager>);
    (void)ScenarioConnections::ConnectItemReader(20, ReadFamily<TentacleManager, &TentacleManager::tentacleManager>);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeWeapons);
}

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

void UpdateWeaponReferences()
{
    (void)ProjectileManager::projectileManager->UpdateExternalReferences();
    (void)EmitterManager::emitterManager->UpdateExternalReferences();
    (void)WeaponManager::weaponManager->UpdateExternalReferences();
    (void)TurretManager::turretManager->UpdateExternalReferences();
    (void)TentacleManager::tentacleManager->UpdateExternalReferences();
}
