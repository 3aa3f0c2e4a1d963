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

} // namespace enemycontentids
