// The play field as the weapons see it: the collision field, the map's water and the ground decorations.
#pragma once

#include <cstdint>

class SpriteImage;

// The collision field, the map's type grid and the doodads belong to libraries above the weapons; the level set-up
// installs one implementation (ProjectileList::SetField stores it in `installed`) and removes it (null) when the
// level ends. Without a field nothing is registered, every cell is (0, 0), every point is land and no crater or
// splash is left.
class WeaponsField {
public:
    virtual ~WeaponsField() = default;

    // Type flags of the units the weapons register.
    static constexpr uint16_t kEnemyProjectileFlag = 8;
    static constexpr uint16_t kTentacleFlag = 0x800;

    // An object of this frame in every collision grid cell its square x +- radius, y +- radius covers: an enemy
    // shot in flight under its pool slot, or a tentacle's bounding circle under its collision identifier.
    virtual void AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags) = 0;
    // The collision grid cell holding the point; only called with finite coordinates.
    virtual void GetCell(double x, double y, uint16_t* cellX, uint16_t* cellY) const = 0;
    // True when the map cell holding the point is water; false outside the grid.
    [[nodiscard]] virtual bool IsWaterLocation(double x, double y) const = 0;
    // A ground decoration at a random angle: a lasting crater or a short-lived splash.
    virtual void StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration) = 0;

    // The level's field, read by projectiles and tentacles; main thread only.
    static inline WeaponsField* installed = nullptr;
};
