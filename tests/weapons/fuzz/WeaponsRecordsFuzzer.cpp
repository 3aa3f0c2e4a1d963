// Fuzz target: hostile projectile, emitter, weapon, turret and tentacle records through their readers, then
// turrets and tentacles started and run from whatever the readers keep.
#include "RecordFuzzSupport.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "weapons/EmitterManager.h"
#include "weapons/ProjectileManager.h"
#include "weapons/Tentacle.h"
#include "weapons/TentacleManager.h"
#include "weapons/Turret.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes], the family byte modulo 5 choosing projectile, emitter, weapon,
// turret or tentacle (IDs from 1000 on, per family). After the read every held record must be exactly its size,
// valid for its type and stable under validation; turrets and tentacles started from the records must keep finite
// positions.

namespace {

using recordfuzz::CheckHeld;
using recordfuzz::Require;

struct Families {
    ProjectileManager projectiles;
    EmitterManager emitters;
    WeaponManager weapons;
    TurretManager turrets;
    TentacleManager tentacles;
    Families()
    {
        (void)projectiles.Initialize();
        (void)emitters.Initialize();
        (void)weapons.Initialize();
        (void)turrets.Initialize();
        (void)tentacles.Initialize();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = Trigonometry::Initialize();
    (void)tables;
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    // Built once: the static turret and tentacle below keep pointers to these stores, so stores made for one run
    // would be freed under them. Every run leaves the stores empty again.
    static Families* families = new Families();
    ResourceManager* stores[5] = {&families->projectiles, &families->emitters, &families->weapons,
        &families->turrets, &families->tentacles};
    const uint32_t types[5] = {ProjectilePropertiesResource::kType, EmitterPropertiesResource::kType,
        WeaponPropertiesResource::kType, TurretPropertiesResource::kType, TentaclePropertiesResource::kType};
    recordfuzz::FeedRecords(data, size, stores, types, 5, stamp, bigEndian);
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    families->projectiles.ProcessRecords();
    families->emitters.ProcessRecords();
    families->weapons.ProcessRecords();
    families->turrets.ProcessRecords();
    families->tentacles.ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;
    CheckHeld(families->projectiles);
    CheckHeld(families->emitters);
    CheckHeld(families->weapons);
    CheckHeld(families->turrets);
    CheckHeld(families->tentacles);
    for (uint32_t index = 0; index < families->projectiles.GetResourceCount(); ++index)
        Require(families->projectiles.GetRecord(index)->kind >= 1 && families->projectiles.GetRecord(index)->kind <= 4);

    RandomNumber::Seed(static_cast<uint32_t>(size));
    VideoTimer::videoTimer->gameTime = 1.0;
    for (uint32_t index = 0; index < families->tentacles.GetResourceCount() && index < 4; ++index) {
        static Tentacle tentacle;
        if (!tentacle.initialized)
            Require(tentacle.Initialize());
        tentacle.state = Tentacle::kEnded;
        if (!tentacle.StartTentacle(families->tentacles.GetResourceIDFromIndex(index), 0, 0, 0, 0, 0, 0,
                ProjectileOwner::EnemyGround))
            continue;
        tentacle.Activate();
        tentacle.targetX = 300.0f;
        tentacle.targetY = -100.0f;
        for (int step = 0; step < 20; ++step) {
            VideoTimer::videoTimer->gameTime += 0.01;
            Require(tentacle.UpdateProperties(0, 0, 0, 0, 0.1, 0));
            tentacle.Update();
        }
        (void)tentacle.DamageTentacle(0.25, 10, 10);
        Require(std::isfinite(tentacle.tipX) && std::isfinite(tentacle.tipY));
        tentacle.Destroy();
    }
    for (uint32_t index = 0; index < families->turrets.GetResourceCount() && index < 4; ++index) {
        static Turret turret;
        if (!turret.initialized)
            Require(turret.Initialize());
        if (!turret.StartTurret(families->turrets.GetResourceIDFromIndex(index), 0, 0, 0, 0, 0, 0, 0,
                ProjectileOwner::EnemyGround))
            continue;
        turret.Activate();
        turret.targetX = -50.0f;
        turret.targetY = 20.0f;
        for (int step = 0; step < 20; ++step) {
            VideoTimer::videoTimer->gameTime += 0.01;
            (void)turret.UpdateProperties(0, 0, 0, 0, 0, 0);
            turret.Update();
        }
        Require(std::isfinite(turret.gunX) && std::isfinite(turret.gunY));
    }
    for (ResourceManager* store : stores)
        (void)store->DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
