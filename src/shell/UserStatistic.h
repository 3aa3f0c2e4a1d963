// The pilot statistics counters, 1 to 28, by what raises them.
#pragma once

#include <cstdint>

// Each event raises the counter in the current pilot's record and its twin in the general user preferences
// (UserInfo::IncrementStatistic). Nothing in the game shows them.
enum UserStatistic : uint32_t {
    kGamesBegunStatistic = 1,
    kLevelsBegunStatistic = 2,
    kPrimaryShotsStatistic = 3,
    kSecondaryShotsStatistic = 4,
    kTertiaryShotsStatistic = 5,
    kCarrierLandingsStatistic = 6,
    kPlanesLostStatistic = 7,
    kCarriersLostStatistic = 8,
    kEnemyAircraftDestroyedStatistic = 9,
    kGroundUnitsDestroyedStatistic = 10,
    kAirBossesDestroyedStatistic = 11,
    kComponentsCollectedStatistic = 12,
    kUnusedStatistic = 13,
    kGoodiesCollectedStatistic = 14,
    kGoodiesDestroyedStatistic = 15,
    kTeleportationsStatistic = 16,
    kTeleportersDestroyedStatistic = 17,
    kFullLoopsStatistic = 18,
    kHalfLoopsStatistic = 19,
    kBarrelRollsStatistic = 20,
    kKnifeEdgePassesStatistic = 21,
    kAerobrakesStatistic = 22,
    kStrafingRunsStatistic = 23,
    kRoguesDestroyedStatistic = 24,
    kGroundBossesDestroyedStatistic = 25,
    kSnakeBossesDestroyedStatistic = 26,
    kAirBarriersDestroyedStatistic = 27,
    kHelicoptersDestroyedStatistic = 28,
};
