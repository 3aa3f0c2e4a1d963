// Test helper: the weapons managers, sprite store and projectile pool of one test, with records made in memory.
#pragma once

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/EmitterManager.h"
#include "weapons/ProjectileList.h"
#include "weapons/ProjectileManager.h"
#include "weapons/TentacleManager.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponsField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace weaponstest {

// A record of the layout's defaults with its frame, in host order.
template <typename Record>
Record DefaultRecord()
{
    Record record {};
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, ResourceVersionHeader::kFirstVersion);
    return record;
}

// The bytes a file of the given order would hold for a host-order record (the frame flipped too).
template <typename Record>
std::vector<uint8_t> FileBytes(const Record& record, uint32_t order)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    (void)recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes, order);
    return bytes;
}

// A sheet without a texture listed in the store: enough for starting, moving and colliding sprites (its radius the
// larger side).
SpriteImage* AddTestSprite(SpriteManager& sprites, uint32_t id, uint16_t width, uint16_t height, uint16_t frames = 1);

// Adds raw bytes to a store as a file would hand them over.
bool AddBytes(ResourceManager& store, uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes);

template <typename Record>
bool AddRecord(ResourceManager& store, uint32_t id, const Record& record, uint32_t order = MFile::hostEndianness)
{
    return AddBytes(store, Record::kType, id, FileBytes(record, order));
}

// What a field saw, for the tests of bombs, registration and doodads.
class RecordingField : public WeaponsField {
public:
    struct Doodad {
        SpriteImage* image;
        double x, y;
        bool lasting;
        double duration;
    };
    void AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags) override;
    void GetCell(double x, double y, uint16_t* cellX, uint16_t* cellY) const override;
    [[nodiscard]] bool IsWaterLocation(double x, double y) const override { return x < waterBelowX; }
    void StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration) override;

    double waterBelowX = -1e9; // every point left of this is water
    uint32_t units = 0;
    uint16_t lastFlags = 0;
    std::vector<Doodad> doodads;
};

// The weapons families of one test: their own stores and pool (the globals untouched), the clock at a fixed step of
// 0.01 s, the generator seeded, the trigonometry tables built. Records are added to the stores, then Load() runs
// each store's reading steps in the scenario's order.
class WeaponsTestWorld {
public:
    static constexpr double kStep = 0.01;

    WeaponsTestWorld();
    ~WeaponsTestWorld();
    WeaponsTestWorld(const WeaponsTestWorld&) = delete;
    WeaponsTestWorld& operator=(const WeaponsTestWorld&) = delete;

    // A sheet without a texture: enough for starting, moving and colliding sprites (not for drawing).
    SpriteImage* AddSprite(uint32_t id, uint16_t width, uint16_t height, uint16_t frames = 1);
    void Load();
    // One frame of play: the clock advances one step, then targeting, projectiles and hits.
    void Step();
    void Steps(int count);
    [[nodiscard]] double Now() const;
    void SetNow(double time);

    // Index of the record with that ID in a store (asserts it is held).
    static uint32_t IndexOf(const ResourceManager& store, uint32_t id);

    // Taken before `sprites` is built: a sprite manager makes itself the program's one as it is constructed.
    SpriteManager* previousSprites = nullptr;
    SpriteManager sprites;
    ProjectileManager projectiles;
    EmitterManager emitters;
    WeaponManager weapons;
    TurretManager turrets;
    TentacleManager tentacles;
    ProjectileList list;
    RecordingField field;

private:
    double previousTime = 0.0;
    uint32_t previousDifficulty = 0;
};

} // namespace weaponstest
