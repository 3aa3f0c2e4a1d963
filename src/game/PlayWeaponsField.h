// The play field as the weapons see it: the level's collision grid and the map's type grid.
#pragma once

#include "weapons/WeaponsField.h"

// Installed into the projectile pool at every level start. Doodads (craters, splashes) are left out until the
// doodad family is built. Main thread only.
class PlayWeaponsField : public WeaponsField {
public:
    void AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags) override;
    void GetCell(double x, double y, uint16_t* cellX, uint16_t* cellY) const override;
    [[nodiscard]] bool IsWaterLocation(double x, double y) const override;
    void StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration) override;
};

extern PlayWeaponsField playWeaponsField;
