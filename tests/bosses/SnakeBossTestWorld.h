// Test helper: the snake boss store and pool over the ground unit world, with sheets and tentacles of known size.
#pragma once

#include "GroundTestWorld.h"

#include "bosses/SnakeBossList.h"
#include "bosses/SnakeBossManager.h"

#include <cstdint>

namespace snaketest {

// Sheets of the world: the head 40 x 64, a body unit 40 x 32, the tail 32 x 48, a tentacle segment 8 x 8.
inline constexpr uint32_t kHeadSheet = 6101;
inline constexpr uint32_t kUnitSheet = 6102;
inline constexpr uint32_t kTailSheet = 6103;
inline constexpr uint32_t kSegmentSheet = 6104;
// Tentacle records: 1000 with 30 points of its own health, 1001 with none (it ends with its snake).
inline constexpr uint32_t kToughTentacle = 1000;
inline constexpr uint32_t kFrailTentacle = 1001;

// A snake of `units` body units with all three sheets, no trims, one circle of radius 16 at the centre of every part,
// health 100 per part (300 + 100 x units in all), speed 100, no turrets, tentacles, launches or explosions, bend
// limits off; everything else the layout's defaults.
SnakeBossPropertiesResource Snake(uint32_t units = 4);

// The ground unit world (turret record 1000 without a weapon, goody record 1000) with the snake sheets, the two
// tentacle records and a fresh snake boss store and pool.
class SnakeBossTestWorld {
public:
    SnakeBossTestWorld();

    // Adds the record (host order) as a file of `order` holds it; Load() then reads every store, the snake store as
    // a file of `order`.
    void Add(uint32_t id, const SnakeBossPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t order = MFile::hostEndianness);
    // A started snake of the record at store index `index`, with its head's front at (x, y).
    SnakeBoss* Start(uint32_t index, double x, double y, double heading = 0.0);
    // Frames of play: the clock advances one step, the collision field is cleared, the snakes learn the player and
    // update.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return ground.Now(); }

    groundtest::GroundTestWorld ground;
    SnakeBossManager manager;
    SnakeBossList pool;
};

} // namespace snaketest
