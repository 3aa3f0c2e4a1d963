// The weapons' field over the collision grid and the type grid.
#include "game/PlayWeaponsField.h"

#include "effects/Collisions.h"
#include "interface/DoodadList.h"
#include "map/TypeLayer.h"

PlayWeaponsField playWeaponsField;

// Forwards without a null check, so Collisions::collisions must exist before any call.
void PlayWeaponsField::AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags)
{
    Collisions::collisions->AddLargeUnit(x, y, radius, objectIndex, typeFlags);
}

// The cell comes from the grid's AddPointUnit with object index 0, which writes the cell
// coordinates.
void PlayWeaponsField::GetCell(double x, double y, uint16_t* cellX, uint16_t* cellY) const
{
    Collisions::collisions->AddPointUnit(x, y, 0, cellX, cellY);
}

// False before the type layer is initialised.
bool PlayWeaponsField::IsWaterLocation(double x, double y) const
{
    return typeLayer.IsInitialized() && typeLayer.IsWaterLocation(x, y);
}

// The list's result is discarded, and the last argument is always null.
void PlayWeaponsField::StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration)
{
    (void)doodadList.StartDoodad(image, x, y, lasting, duration, nullptr);
}
