// Test helper: the goody and teleporter stores and pools of one test, a fixed clock and field, recorded services.
#pragma once

#include "WeaponsTestWorld.h"

#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/TeleporterList.h"
#include "player/TeleporterManager.h"

#include <string>
#include <vector>

namespace pickuptest {

using weaponstest::AddBytes;
using weaponstest::AddRecord;
using weaponstest::DefaultRecord;
using weaponstest::FileBytes;

// A message the pickups started, as the overlay would have shown it.
struct Message {
    std::string text;
    uint32_t type;
    double x, y;
};

// The stores and pools of one test (the globals' pointers handed back afterwards), the clock at a fixed step of
// 0.01 s from 10 s, the generator seeded, a 4096 x 4096 field from (0, 0) whose movement bounds lie 512 inside, and
// the hooks recording messages and voices with a plane and a carrier the test moves.
class PickupTestWorld {
public:
    static constexpr double kStep = 0.01;
    static constexpr double kFieldSize = 4096.0;

    PickupTestWorld();
    ~PickupTestWorld();
    PickupTestWorld(const PickupTestWorld&) = delete;
    PickupTestWorld& operator=(const PickupTestWorld&) = delete;

    SpriteImage* AddSprite(uint32_t id, uint16_t width, uint16_t height, uint16_t frames = 1);
    // The stores' reading steps on the records added, then the pools initialised.
    void Load();
    // One frame: the clock advances, the collision field empties, the pools update.
    void Step();
    void Steps(int count);
    [[nodiscard]] double Now() const;

    // A goody of the record with that ID at (x, y), started at height 32 (not away from the plane).
    Goody* StartGoody(uint32_t id, double x, double y, bool awayFromPlayer = false);
    Teleporter* StartTeleporter(uint32_t id, double x, double y, double heading = 0.0);

    // Taken before `sprites` is built: a sprite manager makes itself the program's one as it is constructed.
    SpriteManager* previousSprites = nullptr;
    SpriteManager sprites;
    GoodyManager goodies;
    TeleporterManager teleporters;
    GoodyList goodyList;
    TeleporterList teleporterList;

    // The services the hooks record and the positions they report.
    static inline std::vector<Message> messages;
    static inline std::vector<uint32_t> voices;
    static inline bool hudIdle = true;
    static inline bool planePresent = true;
    static inline double planeX = 0.0, planeY = 0.0;
    static inline bool carrierActive = true;
    static inline double carrierX = 0.0, carrierY = 0.0;

private:
    double previousTime = 0.0;
};

} // namespace pickuptest
