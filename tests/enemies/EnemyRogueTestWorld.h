// Test helper: the rogue store and pool over the enemy aircraft world, with a HUD placard that records its lines.
#pragma once

#include "EnemiesTestWorld.h"

#include "enemies/EnemyRogueHud.h"
#include "enemies/EnemyRogueList.h"
#include "enemies/EnemyRogueManager.h"

#include <cstdint>
#include <vector>

namespace enemiestest {

// A rogue ace: one 16-unit collision circle, speed 100, 180 degrees per second, awareness 256; everything else the
// layout's defaults (no images, weapons, voices or aerobatics).
EnemyRoguePropertiesResource Ace();

// The placard as the rogue sees it: idle unless told otherwise, busy from a started line until `Free()`.
struct FakePlacard {
    struct Line {
        uint32_t type;
        uint32_t sound;
        bool mad;
    };
    bool idle = true;
    bool busyAfterLine = true;
    std::vector<Line> lines;
    void Free() { idle = true; }
};

// The enemies world plus the rogue store and pool (initialised), the placard hooks installed and the view
// centred on (0, 0) with a visible area of 1024 x 768.
class EnemyRogueTestWorld : public EnemiesTestWorld {
public:
    static constexpr uint32_t kRollSheet = 6001;
    static constexpr uint32_t kParachuteSheet = 6002;

    EnemyRogueTestWorld();
    ~EnemyRogueTestWorld();

    void AddRogue(uint32_t id, const EnemyRoguePropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void LoadRogues(uint32_t order = MFile::hostEndianness);
    // A started rogue of the record at store index `index`, at (x, y) with the heading, height 32, settled.
    EnemyRogue* StartRogue(uint32_t index, double x, double y, double heading = 0.0);
    // One frame of play: the clock advances one step, the collision field is cleared, the pool updates.
    void StepRogues(int count = 1);
    [[nodiscard]] uint32_t Registered(uint16_t flag) const;

    EnemyRogueManager rogueManager;
    EnemyRogueList rogues;
    FakePlacard placard;

private:
    bool previousFrozen = false;
    decltype(EnemyRogueHud::isIdle) previousIdle = nullptr;
    decltype(EnemyRogueHud::startEnemyEntry) previousStart = nullptr;
    std::array<double, 6> savedView {};
};

} // namespace enemiestest
