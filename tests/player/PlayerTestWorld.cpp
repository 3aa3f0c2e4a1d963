// Test helper: the player's families of one test over in-memory records.
#include "PlayerTestWorld.h"

#include "effects/Collisions.h"
#include "foundation/VideoTimer.h"
#include "shell/GameControl.h"

#include <gtest/gtest.h>

#include <cstring>

namespace playertest {

PlayerAircraftPropertiesResource PlaneRecord()
{
    auto record = weaponstest::DefaultRecord<PlayerAircraftPropertiesResource>();
    record.normalImageID = kPlaneSprite;
    record.hasPrimaryWeapon = 1;
    record.primaryWeaponLevels = 3;
    // Levels 0 to 2 name weapons 1000 to 1002, the bullet weapons; the secondary weapon below
    // names 1003, the bomb weapon.
    for (uint32_t level = 0; level < 3; ++level)
        record.primaryWeaponIDs[level] = kFirstWeapon + level;
    record.hasSecondaryWeapon = 1;
    record.secondaryWeaponLevels = 1;
    record.secondaryWeaponIDs[0] = kFirstWeapon + 3;
    record.collisionCircleCount = 1;
    record.collisionCircleUsed[0] = 1;
    record.collisionCircleY[0] = 3.0F;
    record.collisionCircleRadius[0] = 12.0F;
    record.fuelCapacity = 100.0F;
    record.fuelUsePerSecond = 1.0F;
    record.refuelTime = 10.0F;
    record.shieldCapacity = 50.0F;
    record.shieldRepairTime = 5.0F;
    strcpy(record.nameLine1, "Kite");
    return record;
}

// Starts from the manager's default progression and overwrites only the first slots, one per
// listed ID; later slots keep whatever the defaults hold.
AircraftProgressionPropertiesResource LadderRecord(std::initializer_list<uint32_t> shipIDs)
{
    AircraftProgressionManager defaults;
    defaults.CreateNewDefaultAircraftProgression();
    AircraftProgressionPropertiesResource ladder = defaults.GetRecord();
    uint32_t slot = 0;
    for (const uint32_t id : shipIDs) {
        ladder.aircraftID[slot] = id;
        ladder.slotEnabled[slot] = 1;
        ++slot;
    }
    return ladder;
}

PlayerTestWorld::PlayerTestWorld(bool testWeapons)
{
    weapons.AddSprite(kPlaneSprite, 32, 24, 4);
    weapons.AddSprite(kRollSprite, 32, 24, 8);
    weapons.AddSprite(kLoopSprite, 32, 24, 11);
    // Sprite 5000 is the 4 x 4 image every test projectile names.
    weapons.AddSprite(5000, 4, 4);
    // Three bullet weapons and one bomb weapon, each with one muzzle.
    for (uint32_t weapon = 0; testWeapons && weapon < 4; ++weapon) {
        auto projectile = weaponstest::DefaultRecord<ProjectilePropertiesResource>();
        projectile.imageID = 5000;
        projectile.kind = weapon < 3 ? ProjectilePropertiesResource::kBullet : ProjectilePropertiesResource::kBomb;
        EXPECT_TRUE(weaponstest::AddRecord(weapons.projectiles, 1000 + weapon, projectile));
        auto emitter = weaponstest::DefaultRecord<EmitterPropertiesResource>();
        emitter.projectileID = 1000 + weapon;
        EXPECT_TRUE(weaponstest::AddRecord(weapons.emitters, 1000 + weapon, emitter));
        auto record = weaponstest::DefaultRecord<WeaponPropertiesResource>();
        record.emitterUsed[0] = 1;
        record.emitterID[0] = 1000 + weapon;
        EXPECT_TRUE(weaponstest::AddRecord(weapons.weapons, kFirstWeapon + weapon, record));
    }
    EXPECT_TRUE(manager.Initialize());
    // The pool's image IDs are set before Initialize, which is where the pool reads them.
    pool.contrailImageID = PlayerAircraftList::kContrailImageID;
    pool.swooshImageID = PlayerAircraftList::kSwooshImageID;
    pool.bombSightImageID = PlayerAircraftList::kBombSightImageID;
    EXPECT_TRUE(pool.Initialize());
    EXPECT_TRUE(ladder.Initialize());
    Collisions::collisions->SetCollisionField(0.0, 4096.0, 0.0, 4096.0);
    // The shared game state is saved here for the destructor to put back, then zeroed so each test
    // starts at level 0 with no score or money.
    GameControl* game = GameControl::gameControl;
    previousLevel = game->currentLevel;
    previousScore = game->score;
    previousMoney = game->money;
    game->currentLevel = 0;
    game->score = 0;
    game->money = 0;
}

PlayerTestWorld::~PlayerTestWorld()
{
    GameControl* game = GameControl::gameControl;
    game->currentLevel = previousLevel;
    game->score = previousScore;
    game->money = previousMoney;
}

bool PlayerTestWorld::AddPlane(uint32_t id, const PlayerAircraftPropertiesResource& record, uint32_t order)
{
    return weaponstest::AddRecord(manager, id, record, order);
}

// The weapons and the aircraft store are read in different byte orders so a test can write plane
// records in a foreign order and check the swapping. The global order is restored afterwards.
void PlayerTestWorld::Load(uint32_t planeOrder)
{
    const uint32_t savedOrder = MFile::currentEndianness;
    MFile::currentEndianness = MFile::hostEndianness;
    weapons.Load();
    MFile::currentEndianness = planeOrder;
    manager.ProcessRecords();
    MFile::currentEndianness = savedOrder;
}

void PlayerTestWorld::LoadLadder(const AircraftProgressionPropertiesResource& record, uint32_t order)
{
    // FileBytes lays the record out as a file would in `order`. The raw copy then replaces the
    // ladder's record, and ProcessRecord swaps it under that same order.
    const std::vector<uint8_t> bytes = weaponstest::FileBytes(record, order);
    const uint32_t savedOrder = MFile::currentEndianness;
    MFile::currentEndianness = order;
    memcpy(&ladder.GetRecord(), bytes.data(), bytes.size());
    ladder.ProcessRecord();
    MFile::currentEndianness = savedOrder;
}

void PlayerTestWorld::Step()
{
    // The clock moves before the update so every plane sees the new frame's time.
    VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
    pool.Update();
}

void PlayerTestWorld::Steps(int count)
{
    // At 0.01 s a step, Steps(100) covers one second of play.
    for (int i = 0; i < count; ++i)
        Step();
}

} // namespace playertest
