// Test helper: the ground boss store and pool over the ground unit world, with records made in memory.
#pragma once

#include "GroundTestWorld.h"

#include "bosses/GroundBossList.h"
#include "bosses/GroundBossManager.h"

#include <cstdint>
#include <vector>

namespace groundbosstest {

// A boss that stands still: one 40-unit collision circle, health 100, no images, turrets, tentacles, launchers,
// strike, beam, pilot or dying phase; everything else the layout's defaults.
GroundBossPropertiesResource Boss();

// The ground unit world (turret 1000, goody 1000, sprite 6000 a 32 x 32 sheet) with tentacle record 1000 (index 0,
// health 5 and no tip turret) and a fresh ground boss store and pool. The successors' starts are recorded.
class GroundBossTestWorld {
public:
    static constexpr uint32_t kSheet = groundtest::GroundTestWorld::kSheet;
    struct Successor {
        bool snake;
        uint32_t index;
        double x, y, heading;
    };

    GroundBossTestWorld();
    ~GroundBossTestWorld();

    void Add(uint32_t id, const GroundBossPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t order = MFile::hostEndianness);
    // A started boss of the record at store index `index`, settled (no arrival quake) unless `quake`.
    GroundBoss* Start(uint32_t index, double x, double y, double heading = 0.0, double direction = 0.0,
        bool quake = false);
    // Frames of play: the clock advances one step, the collision field is cleared, the bosses learn the player and
    // update.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return ground.Now(); }

    groundtest::GroundTestWorld ground;
    GroundBossManager manager;
    GroundBossList pool;
    static inline std::vector<Successor> successors;

private:
    bool previousFrozen = false;
};

} // namespace groundbosstest
