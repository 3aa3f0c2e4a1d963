// Test helper: the air boss store and pool over the ground unit world, with records made in memory.
#pragma once

#include "GroundTestWorld.h"

#include "bosses/BossList.h"
#include "bosses/BossManager.h"

#include <cstdint>

namespace bosstest {

// A boss that flies straight: one 20-unit collision circle, health 100, speed 50, no images, turrets, splits,
// pilot or dying sequence; everything else the layout's defaults.
BossPropertiesResource Record();

// The ground unit world (turret 1000, goody 1000, particle 1000, explosion 1000, sprite 6000 a 32 x 32 sheet, a
// play field of -4096 to 4096) with a fresh air boss store and pool; the player far away at (0, -3000).
class BossTestWorld {
public:
    static constexpr uint32_t kSheet = groundtest::GroundTestWorld::kSheet;

    BossTestWorld();
    ~BossTestWorld();
    BossTestWorld(const BossTestWorld&) = delete;
    BossTestWorld& operator=(const BossTestWorld&) = delete;

    void Add(uint32_t id, const BossPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t order = MFile::hostEndianness);
    // A started boss of the record at store index `index`; `parent` the boss it splits from.
    ::Boss* Start(uint32_t index, double x, double y, double heading = 0.0, const ::Boss* parent = nullptr);
    // Frames of play: the clock advances one step, the collision field is cleared, the bosses learn the player and
    // update.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return ground.Now(); }

    groundtest::GroundTestWorld ground;
    BossManager manager;
    BossList pool;
    double playerX = 0.0, playerY = -3000.0, playerHeading = 0.0;

private:
    bool previousFrozen = false;
};

} // namespace bosstest
