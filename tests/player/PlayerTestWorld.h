// Test helper: the player's record store, pool and plane ladder of one test over the weapons test world.
#pragma once

#include "WeaponsTestWorld.h"

#include "player/AircraftProgressionManager.h"
#include "player/PlayerAircraftList.h"
#include "player/PlayerAircraftManager.h"

#include <cstdint>

namespace playertest {

inline constexpr uint32_t kNone = 99999999;
// Sprites and weapons every plane record may name.
inline constexpr uint32_t kPlaneSprite = 20100;
inline constexpr uint32_t kRollSprite = 20101;
inline constexpr uint32_t kLoopSprite = 20102;
inline constexpr uint32_t kFirstWeapon = 1000; // weapons 1000, 1001, 1002 fire bullets; 1003 drops bombs

// A plane record of the layout's defaults with a normal image, three weapon levels of bullets, one collision
// circle, and the flight figures a test can follow by hand.
PlayerAircraftPropertiesResource PlaneRecord();
// A ladder of the defaults whose slots name these 'SHIP' IDs, in order, every slot enabled.
AircraftProgressionPropertiesResource LadderRecord(std::initializer_list<uint32_t> shipIDs);

// The weapons world (clock at 10.0 s, fixed 0.01 s steps), its own aircraft store, pool and ladder replacing the
// globals while it lives, and a collision field of 0..4096 on both axes. With `testWeapons` the weapons stores hold
// the four weapons above (else they are left empty for records read from a file).
class PlayerTestWorld {
public:
    explicit PlayerTestWorld(bool testWeapons = true);
    ~PlayerTestWorld();
    PlayerTestWorld(const PlayerTestWorld&) = delete;
    PlayerTestWorld& operator=(const PlayerTestWorld&) = delete;

    bool AddPlane(uint32_t id, const PlayerAircraftPropertiesResource& record,
        uint32_t order = MFile::hostEndianness);
    // Runs the weapons' reading steps (host order) and the aircraft store's on the records added, which were
    // written in planeOrder.
    void Load(uint32_t planeOrder = MFile::hostEndianness);
    // Copies a ladder in as the reader would (in that byte order) and runs its steps.
    void LoadLadder(const AircraftProgressionPropertiesResource& ladder, uint32_t order = MFile::hostEndianness);
    // One frame of the pool: the clock advances one step, then every active plane's Update.
    void Step();
    void Steps(int count);

    weaponstest::WeaponsTestWorld weapons;
    PlayerAircraftManager manager;
    PlayerAircraftList pool;
    AircraftProgressionManager ladder;

private:
    int32_t previousLevel = 0;
    uint32_t previousScore = 0;
    int32_t previousMoney = 0;
};

} // namespace playertest
