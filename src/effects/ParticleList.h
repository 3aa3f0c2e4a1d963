// The pool of 10000 particles and the two operations through which every object emits them.
#pragma once

#include "display/SpriteQuadBatch.h"
#include "effects/Particle.h"
#include "effects/ParticlePropertiesResource.h"
#include "foundation/LinkedObjectList.h"

#include <cstdint>

class ParticleManager;
class VideoTimer;

// The global `particleList`. Its pool is allocated once at start-up and never grows; particles are linked in the
// order they were started, so newer ones are drawn over older ones. A start takes a 'PART' record by its index in
// the particle store, draws fresh values for each particle and takes a free slot: an index that names no record
// (99999999 included), a record whose image is missing or not loaded, and a full pool start nothing, silently;
// live particles are never evicted. Main thread only.
//
// Callers (weapons, flyers, the map's emitters ...):
//   ParticleList::particleList->StartParticleCluster(record.smokeParticleIndex, 12, x, y, velocityX, velocityY);
class ParticleList : public LinkedObjectList<Particle> {
public:
    static constexpr uint16_t kCapacity = 10000;
    // The free-slot search of this pool spreads consecutive particles 32 slots apart.
    static constexpr uint16_t kProbeStep = 31;
    static constexpr uint16_t kAdvance = 32;

    ParticleList();
    ~ParticleList();

    // Once at start-up: the pool with every particle initialised.
    [[nodiscard]] bool InitializeParticles();

    // (x, y) the emission point in play-field units, the source velocity in units per second ((0, 0) for a still
    // emitter).
    void StartParticle(uint32_t particleIndex, double x, double y, double sourceVelocityX, double sourceVelocityY);
    void StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y, double sourceVelocityX,
                              double sourceVelocityY);
    // Editor side: the same by resource ID.
    void StartParticleWithResourceID(uint32_t particleResourceID, double x, double y, double sourceVelocityX,
                                     double sourceVelocityY);
    void StartParticleClusterWithResourceID(uint32_t particleResourceID, uint32_t count, double x, double y,
                                            double sourceVelocityX, double sourceVelocityY);

    // Draws one particle's values from a record, in the fixed order of random draws that is part of the
    // behaviour: speed, end speed, lifetime, offset, direction, delay, start angle (rotating records), colours,
    // rotation rate, rotation direction (when random).
    static void SetParticleProperties(ParticleProperties* properties, const ParticlePropertiesResource* record);

    // The per-frame passes of play: every particle moves (ended ones leave the list), then every one is drawn,
    // oldest first, with blending enabled here; consecutive particles of one sheet and blend share a draw.
    void UpdateParticles() { Update(); }
    void DrawParticles();
    // Ends every particle at once (a play mode starting or restarting).
    void RemoveAllParticles();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static ParticleList* particleList;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    ParticleList* previousInstance = nullptr;
    // The record and its image when particles can be started from it.
    [[nodiscard]] bool StartableRecord(uint32_t particleIndex, const ParticlePropertiesResource** record,
                                       SpriteImage** image) const;
    // The store index of a record ID, after a log line when there is none.
    [[nodiscard]] bool IndexOfResourceID(uint32_t particleResourceID, uint32_t* index) const;
    void StartOne(const ParticlePropertiesResource* record, SpriteImage* image, double x, double y,
                  double sourceVelocityX, double sourceVelocityY);

    bool initialized = false;
    SpriteQuadBatch batch;
    VideoTimer* videoTimer = nullptr;
    ParticleManager* particleManager = nullptr;
};

extern ParticleList particleList;
