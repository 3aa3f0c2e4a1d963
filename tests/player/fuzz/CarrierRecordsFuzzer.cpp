// Fuzz target: hostile carrier records through their reader, then a carrier started and run from each one kept.
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "player/Carrier.h"
#include "player/CarrierManager.h"
#include "weapons/TurretManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u16 length][length bytes] taking IDs from 1000 on. After the read every held record must be exactly
// its size, valid for its type and stable under validation; a carrier started from each must keep a finite pose
// and shield through frames and hits.

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

void StampFrame(std::vector<uint8_t>& record, bool bigEndian)
{
    if (record.size() < ResourceVersionHeader::kSize)
        return;
    ResourceVersionHeader frame
        = ResourceVersionHeader::Make(CarrierPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    std::vector<uint8_t> bytes(sizeof(frame));
    (void)recordLayout<ResourceVersionHeader>.WriteRecord({reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)},
        bytes, bigEndian ? MFile::kBigEndian : MFile::kLittleEndian);
    memcpy(record.data(), bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = Trigonometry::Initialize();
    (void)tables;
    static Carrier* carrier = [] {
        auto* made = new Carrier();
        Require(made->Initialize());
        return made;
    }();
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    // Built once; every run leaves the store empty again (what a run takes it gives back, so the fuzzer sees no
    // growth to check for leaks).
    static CarrierManager* manager = [] {
        auto* made = new CarrierManager();
        (void)made->Initialize();
        return made;
    }();
    uint32_t nextID = 1000;
    size_t at = 1;
    while (size - at >= 2) {
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t taken = length < size - at ? length : size - at;
        // Short inputs grow to a whole record with zeros, so the start and run are reached.
        std::vector<uint8_t> record(data + at, data + at + taken);
        if ((data[0] & 4) != 0 && record.size() < CarrierPropertiesResource::kSize)
            record.resize(CarrierPropertiesResource::kSize, 0);
        at += taken;
        if (stamp)
            StampFrame(record, bigEndian);
        auto resource = std::make_unique<MResource>();
        if (resource->CreateResource(CarrierPropertiesResource::kType, nextID++, "fuzz",
                static_cast<uint32_t>(record.size()), record.data())
            && manager->AddResource(resource.get()))
            (void)resource.release();
    }
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    manager->ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;
    const RecordLayout& layout = CarrierManager::Layout();
    for (uint32_t index = 0; index < manager->GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(*manager, index);
        Require(bytes.size() == layout.Size());
        Require(manager->GetRecord(index) != nullptr);
        Require(manager->GetRecord(index)->header.IsValidFor(CarrierPropertiesResource::kType));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
    }

    RandomNumber::Seed(static_cast<uint32_t>(size));
    VideoTimer::videoTimer->gameTime = 1.0;
    for (uint32_t index = 0; index < manager->GetResourceCount() && index < 4; ++index) {
        Require(carrier->StartCarrier(manager->GetRecord(index), manager->GetResolved(index), 10.0, -20.0, 1.0, index));
        carrier->escortActive = (index & 1) != 0;
        carrier->escortTargetY = 400.0;
        for (int step = 0; step < 30; ++step) {
            VideoTimer::videoTimer->gameTime += 0.01;
            carrier->Update();
            (void)carrier->DamageCarrier(3.0, carrier->x, carrier->y);
            (void)carrier->IsColliding(carrier->x + 5.0, carrier->y, 4.0, nullptr, nullptr);
        }
        Require(std::isfinite(carrier->x) && std::isfinite(carrier->y) && std::isfinite(carrier->heading));
        Require(std::isfinite(carrier->shield));
        carrier->active = false;
        carrier->lifeState = Carrier::kInactive;
        carrier->escortActive = false;
    }
    (void)manager->DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
