// Fuzz target: hostile player aircraft records and plane ladders through their readers, then a new game's planes
// started from whatever the readers keep.
#include "RecordFuzzSupport.h"

#include "effects/Collisions.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "player/AircraftProgressionManager.h"
#include "player/PlayerAircraftList.h"
#include "player/PlayerAircraftManager.h"
#include "shell/GameControl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0), whether frames are stamped valid (bit 1) and the level
// the game is at (bits 2 to 4), then records of [u8 family][u16 length][length bytes]: an even family byte a 'SHIP'
// record (IDs from 1000 on), an odd one the plane ladder (the last one wins). After the read every held record must
// be exactly its size and stable under validation, the ladder within its rules; the planes of a new game must have
// finite figures and at most one of them may be controlled.

namespace {

using recordfuzz::Require;
using recordfuzz::StampFrame;

bool Finite(float value)
{
    return std::isfinite(value);
}

struct Families {
    PlayerAircraftManager manager;
    PlayerAircraftList pool;
    AircraftProgressionManager ladder;
    Families()
    {
        (void)Trigonometry::Initialize();
        (void)manager.Initialize();
        pool.contrailImageID = PlayerAircraftList::kContrailImageID;
        pool.swooshImageID = PlayerAircraftList::kSwooshImageID;
        pool.bombSightImageID = PlayerAircraftList::kBombSightImageID;
        (void)pool.Initialize();
        (void)ladder.Initialize();
        Collisions::collisions->SetCollisionField(0.0, 8192.0, 0.0, 8192.0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    const int32_t level = (data[0] >> 2) & 7;
    RandomNumber::Seed(1);
    // Built once: a pool of 32 planes is too large to build for every input.
    static Families families;
    (void)families.manager.DeleteResources(0, 0xFFFFFFFFu);
    families.ladder.CreateNewDefaultAircraftProgression();
    std::vector<uint8_t> ladderBytes;
    bool ladderGiven = false;
    uint32_t nextID = 1000;
    size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t family = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        // Short inputs reach the layouts' interiors: a record grows to its size with its own bytes repeated.
        if ((family & 0x80) != 0 && !bytes.empty()) {
            const size_t target = (family & 1) != 0 ? AircraftProgressionPropertiesResource::kSize
                                                    : PlayerAircraftPropertiesResource::kSize;
            for (size_t i = bytes.size(); i < target; ++i)
                bytes.push_back(bytes[i % length]);
        }
        if ((family & 1) != 0) {
            if (stamp)
                StampFrame(bytes, AircraftProgressionPropertiesResource::kType, bigEndian);
            ladderBytes = bytes;
            ladderGiven = true;
            continue;
        }
        if (stamp)
            StampFrame(bytes, PlayerAircraftPropertiesResource::kType, bigEndian);
        auto resource = std::make_unique<MResource>();
        if (resource->CreateResource(PlayerAircraftPropertiesResource::kType, nextID++, "fuzz",
                static_cast<uint32_t>(bytes.size()), bytes.data())
            && families.manager.AddResource(resource.get()))
            (void)resource.release();
    }
    const uint32_t savedOrder = MFile::currentEndianness;
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    families.manager.ProcessRecords();
    if (ladderGiven && ladderBytes.size() >= AircraftProgressionPropertiesResource::kSize) {
        memcpy(&families.ladder.GetRecord(), ladderBytes.data(), AircraftProgressionPropertiesResource::kSize);
        families.ladder.ProcessRecord();
    }
    MFile::currentEndianness = savedOrder;

    const RecordLayout& layout = PlayerAircraftManager::Layout();
    for (uint32_t index = 0; index < families.manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(families.manager, index);
        Require(bytes.size() == layout.Size());
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
        const PlayerAircraftPropertiesResource* record = families.manager.GetRecord(index);
        Require(record->minimumSpeed >= 1.0F && record->minimumSpeed <= record->maximumSpeed);
        Require(record->primaryWeaponLevels <= 8 && record->collisionCircleCount <= 15);
    }
    const AircraftProgressionPropertiesResource& ladder = families.ladder.GetRecord();
    Require(ladder.slotCount <= AircraftProgressionManager::kSlots);
    for (uint32_t slot = 1; slot < AircraftProgressionManager::kSlots; ++slot)
        Require(ladder.unlockScore[slot] >= ladder.unlockScore[slot - 1]);

    GameControl::gameControl->currentLevel = level;
    GameControl::gameControl->score = 0;
    families.ladder.InitializeStartingAircraft();
    families.ladder.UpdateCurrentAircraft();
    uint32_t controlled = 0;
    for (auto* node = families.pool.Head(); node != nullptr; node = node->Next()) {
        const PlayerAircraft& plane = node->element;
        Require(Finite(plane.maximumShield) && plane.maximumShield >= 1.0F && Finite(plane.maximumShieldInverse));
        Require(Finite(plane.maximumFuel) && plane.maximumFuel > 0.0F && Finite(plane.maximumFuelInverse));
        Require(Finite(plane.collisionRadius) && Finite(plane.rollFrameAngle) && Finite(plane.loopFrameAngle));
        Require(Finite(plane.afterburnerBoost) && Finite(plane.cruiseSpeedInverse) && Finite(plane.aerobrakeSpeedFactor));
        Require(plane.primaryLevel <= plane.TopPrimaryLevel());
        if (plane.controlled)
            ++controlled;
    }
    Require(controlled <= 1);
    Require(families.pool.totalAircraft <= PlayerAircraftList::kCapacity);
    return 0;
}
