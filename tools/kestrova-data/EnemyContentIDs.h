// The IDs of generated records the enemy flyers' content names: weapons, explosions and sounds of other families,
// and the enemy aircraft's sound categories that the rogues share.
#pragma once

#include <cstdint>

namespace enemycontentids {

// 'WEAP' records (WeaponsContent.cpp).
inline constexpr uint32_t kFighterGun = 1010;
inline constexpr uint32_t kBomberRingGuns = 1011;
inline constexpr uint32_t kEnemyMissileLauncher = 1012;
inline constexpr uint32_t kBombs = 1004;
// 'EXPL' records (EffectsContent.cpp).
inline constexpr uint32_t kSmallHitExplosion = 1000;
inline constexpr uint32_t kAircraftExplosion = 1001;
// 'SCAT' records (ScenarioSoundsContent.cpp).
inline constexpr uint32_t kExplosionCategory = 1000;
inline constexpr uint32_t kImpactCategory = 1015;
// The enemy aircraft's sound categories (EnemyAircraftContent.cpp).
enum EnemyAircraftSound : uint32_t {
    kLightEngineCategory = 1030,
    kHeavyEngineCategory,
    kBomberEngineCategory,
    kInterceptorEngineCategory,
    kManeuverCategory,
    kFallingCategory,
};

// A flyer record's hits, death, smoke and sounds as every generated enemy flyer has them: the small hit and the
// aircraft explosion, smoke from a second point too, its engine, the manoeuvre whoosh and the falling whine.
template <typename Record>
void UseFlyerEffects(Record& record, uint32_t smokeParticle, uint32_t engineCategory)
{
    record.useImpactExplosion = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.useDeathExplosion = 1;
    record.deathExplosionID = kAircraftExplosion;
    record.useDamageParticle = 1;
    record.damageParticleID = smokeParticle;
    record.useSecondDamageEmitter = 1;
    record.useDroneSound = 1;
    record.droneSoundID = engineCategory;
    record.useImpactSound = 1;
    record.impactSoundID = kImpactCategory;
    record.useDeathSound = 1;
    record.deathSoundID = kExplosionCategory;
    record.useRollSound = record.useLoopSound = 1;
    record.rollSoundID = record.loopSoundID = kManeuverCategory;
    record.useFallingSound = 1;
    record.fallingSoundID = kFallingCategory;
}

} // namespace enemycontentids
