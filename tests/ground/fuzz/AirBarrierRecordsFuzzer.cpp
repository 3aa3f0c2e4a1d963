// Fuzz target: hostile air barrier records through their reader; every record kept must be whole and stable.
#include "RecordFuzzSupport.h"

#include "foundation/MFile.h"
#include "ground/AirBarrierManager.h"

#include <cstdint>
#include <memory>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes] with IDs from 1000 on. After the read every held record must be
// exactly its size, valid for its type and stable under validation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    auto manager = std::make_unique<AirBarrierManager>();
    (void)manager->Initialize();
    ResourceManager* stores[1] = {manager.get()};
    const uint32_t types[1] = {AirBarrierPropertiesResource::kType};
    recordfuzz::FeedRecords(data, size, stores, types, 1, stamp, bigEndian);
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    manager->ProcessRecords();
    MFile::currentEndianness = MFile::hostEndianness;
    recordfuzz::CheckHeld(*manager);
    return 0;
}
