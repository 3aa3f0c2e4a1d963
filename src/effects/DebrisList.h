// The pool of 500 debris pieces and the cluster start explosions use.
#pragma once

#include "effects/Debris.h"
#include "effects/DebrisPropertiesResource.h"
#include "foundation/LinkedObjectList.h"

#include <cstdint>

class DebrisManager;
class SpriteImage;
class VideoTimer;

// The global `debrisList`. Pieces come only from explosions (ExplosionManager::StartExplosion), which hand over
// the exploding object's image for the tint. A full pool stops a cluster at the first piece without a slot; the
// pieces already flying stay. Main thread only.
class DebrisList : public LinkedObjectList<Debris> {
public:
    static constexpr uint16_t kCapacity = 500;

    DebrisList();
    ~DebrisList();

    [[nodiscard]] bool InitializeDebris();

    // Converts a record into fresh properties; random draws in the order speed, elevation, start delay, spin rate,
    // spin direction (when random).
    static void SetDebrisProperties(DebrisProperties* properties, const DebrisPropertiesResource* record,
                                    SpriteImage* glowImage);
    // `count` pieces of the record at a debris store index spread over its arc of headings, from (x, y) at the
    // given height, for an object that moved with (velocityX, velocityY) and showed `sourceImage` (may be null).
    // True when every piece started (and for count 0).
    bool StartDebrisCluster(uint32_t debrisIndex, SpriteImage* sourceImage, uint32_t count, double x, double y,
                            double height, double velocityX, double velocityY);
    bool StartDebris(uint32_t debrisIndex, SpriteImage* sourceImage, double x, double y, double heading,
                     double height, double velocityX, double velocityY, Debris** debris);
    bool StartDebrisWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, double x, double y, double heading,
                                   double height, double velocityX, double velocityY, Debris** debris);
    bool StartDebrisClusterWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, uint32_t count, double x,
                                          double y, double height, double velocityX, double velocityY);

    // The frame passes: update, then (blending enabled here) shadows, glows and bodies.
    void UpdateDebris() { Update(); }
    void DrawDebrisShadows();
    void DrawDebrisGlows();
    void DrawDebris();
    // Every piece not yet fading starts its fade now; the pool is advanced once.
    void FadeAllDebris();
    // Every piece ended at once, without a last update: its record and images are about to be freed.
    void RemoveAllDebris();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static DebrisList* debrisList;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    DebrisList* previousInstance = nullptr;
    // The record and its images, or null after the record lines.
    [[nodiscard]] const DebrisPropertiesResource* StartableRecord(uint32_t debrisIndex, SpriteImage** image,
                                                                  SpriteImage** glowImage) const;

    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    DebrisManager* debrisManager = nullptr;
};

extern DebrisList debrisList;
