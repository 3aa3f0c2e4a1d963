// Fuzz target: hostile goody and teleporter records through their readers, then goodies and teleporters started,
// run, hit, pushed, collected and teleported through from whatever the readers keep.
#include "effects/Collisions.h"
#include "RecordFuzzSupport.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/TeleporterList.h"
#include "player/TeleporterManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes], the family byte modulo 2 choosing goody or teleporter (IDs from
// 1000 on). After the read every held record must be exactly its size, valid for its type and stable under
// validation; objects started from the records must keep finite positions.

namespace {

using recordfuzz::CheckHeld;
using recordfuzz::Require;

struct Families {
    GoodyManager goodies;
    TeleporterManager teleporters;
    GoodyList goodyList;
    TeleporterList teleporterList;
    Families()
    {
        (void)goodies.Initialize();
        (void)teleporters.Initialize();
        (void)goodyList.InitializeGoodies();
        (void)teleporterList.InitializeTeleporters();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = Trigonometry::Initialize() && Collisions::collisions->Initialize();
    (void)tables;
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    // Built once (the pools' slots are most of a run's cost otherwise); every run ends with the pools and the
    // stores empty again, so the fuzzer sees no growth to check for leaks.
    static Families world;
    Families* families = &world;
    ResourceManager* stores[2] = {&families->goodies, &families->teleporters};
    const uint32_t types[2] = {GoodyPropertiesResource::kType, TeleporterPropertiesResource::kType};
    recordfuzz::FeedRecords(data, size, stores, types, 2, stamp, bigEndian);
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    families->goodies.ProcessRecords();
    families->teleporters.ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;
    CheckHeld(families->goodies);
    CheckHeld(families->teleporters);

    RandomNumber::Seed(static_cast<uint32_t>(size));
    recordfuzz::StartClock(1.0);
    Collisions::collisions->SetCollisionField(0.0, 2048.0, 0.0, 2048.0);
    Require(families->goodyList.IsReady() && families->teleporterList.IsReady());
    for (uint32_t index = 0; index < families->goodies.GetResourceCount() && index < 8; ++index)
        (void)families->goodyList.StartGoody(index, 1024.0, 1024.0, 32.0, (index & 1) != 0, nullptr);
    for (uint32_t index = 0; index < families->teleporters.GetResourceCount() && index < 8; ++index)
        (void)families->teleporterList.StartTeleporter(index, 1000 + index % 2, 900.0 + index * 20, 1000.0, 0.5,
            32.0, nullptr);
    // The moments each object is bounced, hit, collected, teleported through and damaged, in steps.
    constexpr int kBounce = recordfuzz::Steps(0.2);
    constexpr int kDamage = recordfuzz::Steps(0.4);
    constexpr int kTeleport = recordfuzz::Steps(0.6);
    constexpr int kHitTeleporter = recordfuzz::Steps(0.8);
    constexpr int kCollect = recordfuzz::Steps(1.0);
    for (int step = 0; step < recordfuzz::Steps(1.2); ++step) {
        recordfuzz::Tick();
        Collisions::collisions->ClearCollisionField();
        families->goodyList.UpdateGoodies();
        families->teleporterList.UpdateTeleporters();
        for (auto* node = families->goodyList.Head(); node != nullptr; node = node->Next()) {
            Goody& goody = node->element;
            Require(std::isfinite(goody.x) && std::isfinite(goody.y));
            if (step == kBounce)
                goody.BounceGoody(goody.x - 10.0, goody.y - 10.0, 0.7, 200.0);
            if (step == kDamage)
                (void)goody.DamageGoody(goody.x, goody.y, (step & 1) != 0);
            if (step == kCollect)
                goody.GoodyCollected();
        }
        for (auto* node = families->teleporterList.Head(); node != nullptr; node = node->Next()) {
            Teleporter& teleporter = node->element;
            Require(std::isfinite(teleporter.x) && std::isfinite(teleporter.y));
            if (step == kTeleport) {
                const TeleporterList::Destination to = families->teleporterList.Teleport(teleporter, 1000.0, 1000.0);
                Require(std::isfinite(to.x) && std::isfinite(to.y));
            }
            if (step == kHitTeleporter)
                (void)teleporter.DamageTeleporter(5.0, teleporter.x, teleporter.y);
        }
    }
    families->goodyList.RemoveAll();
    families->teleporterList.RemoveAll();
    Require(families->goodyList.Head() == nullptr && families->teleporterList.Head() == nullptr);
    (void)families->goodies.DeleteResources(0, 0xFFFFFFFFu);
    (void)families->teleporters.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
