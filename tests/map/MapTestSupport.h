// Helpers for the map tests: a clean map library per test, records in either byte order, fake families.
#pragma once

#include "map/LayerRecordWriter.h"
#include "map/MapPropertiesResource.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace maptest {

// The byte order that is not the host's.
inline uint32_t ForeignOrder()
{
    return MFile::hostEndianness == MFile::kLittleEndian ? MFile::kBigEndian : MFile::kLittleEndian;
}

std::unique_ptr<MResource> Record(uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Bytes(const MResource& resource);

// A 'BMAP' record in the given order.
std::vector<uint8_t> MapRecord(const char* name, uint32_t h, uint32_t v, uint32_t w, uint32_t t, uint32_t endianness,
                               uint32_t version = ResourceVersionHeader::kFirstVersion);

// Every test starts with the map library installed, its stores and the eleven global layers empty, no family
// connected and a fixed tick count; everything is put back afterwards.
class MapTest : public testing::Test {
public:
    // Empties the eleven global layers and every map store.
    static void ClearMapLibrary();

protected:
    void SetUp() override;
    void TearDown() override;
};

// A stand-in ground unit and air barrier pool: hands out slots of a fixed size and records what it is asked.
struct FakePlacedObject {
    bool active = false;
    uint32_t resourceID = 0;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;     // heading or barrier angle
    double pathAngle = 0.0; // ground units
    bool alwaysAware = false;
};

class FakePools {
public:
    explicit FakePools(uint32_t capacity);
    ~FakePools();
    std::vector<FakePlacedObject> units;
    std::vector<FakePlacedObject> barriers;
    uint32_t updates = 0;
    uint32_t particlesStarted = 0;
    static FakePools* current;
};

// A store of the given type holding empty records with these IDs, connected in place of the family's.
class StandInStore {
public:
    StandInStore(uint32_t store, uint32_t type, uint32_t firstID, const std::vector<uint32_t>& ids);
    ~StandInStore();

private:
    uint32_t store;
    ResourceManager manager;
};

} // namespace maptest

namespace maptest {

// The same layer record in the other byte order, converted through the record layouts (the generated records are
// written in host order; this gives the tests their foreign twins). Unknown types come back unchanged.
std::vector<uint8_t> SwapRecordOrder(uint32_t type, const std::vector<uint8_t>& bytes);

} // namespace maptest
