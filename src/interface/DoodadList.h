// The pool of craters and splashes on the ground of the play field.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "interface/Doodad.h"

#include <cstdint>

// One global object, `doodadList`, on a pool of kCapacity doodads allocated once at start-up. Projectiles that
// strike the ground start doodads; the play screen updates and draws the pool and empties it at each level start.
// Main thread only.
class DoodadList : public LinkedObjectList<Doodad> {
public:
    static constexpr uint16_t kCapacity = 100;

    DoodadList();

    // Allocates and initialises the pool and every doodad; false, logged, at the first failure.
    [[nodiscard]] bool Initialize();
    // Gives every slot the extent of the visible area (twice its half sizes) for the lingering test.
    void InitializeScreenSize();
    // False (and *started null, when given) when the pool is full or the image is null.
    bool StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration, Doodad** started);
    void DrawDoodads() const;
    // Ends every doodad at once and empties the active list (the level start).
    void RemoveAllDoodads();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    static DoodadList* doodadList;

private:
    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
};

extern DoodadList doodadList;
