// The effects library's connections: record stores, load items, start-up and the flying texts' particles.
#include "effects/Effects.h"

#include "effects/CloudList.h"
#include "effects/CloudManager.h"
#include "effects/Collisions.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/DistortionList.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "effects/WeatherEffects.h"

#include "foundation/Logger.h"
#include "interface/FloaterList.h"
#include "interface/FlyingText.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

// These are the load item numbers under which the readers below are registered.
constexpr uint32_t kParticleItem = 7;
constexpr uint32_t kDebrisItem = 9;
constexpr uint32_t kExplosionItem = 10;
constexpr uint32_t kCloudItem = 17;

bool ReadParticles(MResourceFile* file, ResourceLoadCallback progress)
{
    // A missing manager makes the item read fail instead of dereferencing null.
    return ParticleManager::particleManager != nullptr
        && ParticleManager::particleManager->ReadParticleResources(file, progress);
}

bool ReadDebris(MResourceFile* file, ResourceLoadCallback progress)
{
    return DebrisManager::debrisManager != nullptr && DebrisManager::debrisManager->ReadDebrisResources(file, progress);
}

bool ReadExplosions(MResourceFile* file, ResourceLoadCallback progress)
{
    return ExplosionManager::explosionManager != nullptr
        && ExplosionManager::explosionManager->ReadExplosionResources(file, progress);
}

bool ReadClouds(MResourceFile* file, ResourceLoadCallback progress)
{
    return CloudManager::cloudManager != nullptr && CloudManager::cloudManager->ReadCloudResources(file, progress);
}

// The flying texts name particle records by their store index.
void StartFlyingTextParticles(uint32_t kind, uint32_t count, double x, double y, double vx, double vy)
{
    // Without a particle list, the flying texts' particles are silently dropped.
    if (ParticleList::particleList != nullptr)
        ParticleList::particleList->StartParticleCluster(kind, count, x, y, vx, vy);
}

} // namespace

void InstallEffects()
{
    (void)ScenarioConnections::ConnectStore(Store::Particles, ParticleManager::particleManager);
    (void)ScenarioConnections::ConnectStore(Store::Debris, DebrisManager::debrisManager);
    (void)ScenarioConnections::ConnectStore(Store::Explosions, ExplosionManager::explosionManager);
    (void)ScenarioConnections::ConnectStore(Store::Clouds, CloudManager::cloudManager);
    (void)ScenarioConnections::ConnectItemReader(kParticleItem, ReadParticles);
    (void)ScenarioConnections::ConnectItemReader(kDebrisItem, ReadDebris);
    (void)ScenarioConnections::ConnectItemReader(kExplosionItem, ReadExplosions);
    (void)ScenarioConnections::ConnectItemReader(kCloudItem, ReadClouds);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeEffects);
    (void)ConnectStartUpStep(StartUpPhase::Display, SetUpEffectsForDisplay);
    FlyingText::SetParticleStarter(StartFlyingTextParticles);
    // The floaters get their own single-particle starter, which also does nothing when no particle
    // list exists.
    FloaterList::particleStarter = [](uint32_t kind, double x, double y, double velocityX, double velocityY) {
        if (ParticleList::particleList != nullptr)
            ParticleList::particleList->StartParticle(kind, x, y, velocityX, velocityY);
    };
}

void InitializeEffects()
{
    LOG_FUNCTION();
    (void)ParticleManager::particleManager->Initialize();
    (void)DebrisManager::debrisManager->Initialize();
    (void)ParticleList::particleList->InitializeParticles();
    (void)DebrisList::debrisList->InitializeDebris();
    (void)ExplosionManager::explosionManager->Initialize();
    (void)CloudManager::cloudManager->Initialize();
    (void)Collisions::collisions->Initialize();
    (void)CloudList::cloudList->InitializeClouds();
    (void)WeatherEffects::weatherEffects->Initialize();
    (void)DistortionList::distortionList->Initialize();
    // The message appears only if the starter installed by InstallEffects is still the one in
    // place.
    if (FlyingText::GetParticleStarter() == StartFlyingTextParticles)
        LOG_MESSAGE("The flying texts start their particles in the particle list.");
    LOG_EXIT();
}

void SetUpEffectsForDisplay()
{
    LOG_FUNCTION();
    DistortionList* distortions = DistortionList::distortionList;
    // Start-up has chosen the detail from the texture detail and the video memory.
    distortions->SetDetail(General::general->GetDistortionDetail());
    (void)distortions->SetUpDistortions();
    LOG_EXIT();
}

void UpdateEffectReferences()
{
    (void)ParticleManager::particleManager->UpdateImageReferences();
    (void)DebrisManager::debrisManager->UpdateExternalReferences();
    (void)ExplosionManager::explosionManager->UpdateExternalReferences();
    (void)CloudManager::cloudManager->UpdateExternalReferences();
}
