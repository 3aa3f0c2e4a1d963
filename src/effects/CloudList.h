// The pool of 100 clouds, filled at every level start with the level's cloud kinds.
#pragma once

#include "effects/Cloud.h"
#include "foundation/LinkedObjectList.h"

#include <cstdint>

class CloudManager;
class VideoTimer;

// The global `cloudList`. A full pool refuses a new cloud ("A new cloud could not be started."); clouds never end by
// themselves, only when the level start empties the pool. Main thread only.
class CloudList : public LinkedObjectList<Cloud> {
public:
    static constexpr uint16_t kCapacity = 100;

    CloudList();
    ~CloudList();

    [[nodiscard]] bool InitializeClouds();
    bool StartCloud(uint32_t cloudIndex, double x, double y, Cloud** cloud);
    bool StartCloudWithResourceID(uint32_t resourceID, double x, double y, Cloud** cloud);
    // The level start: every cloud ends, then `counts[i]` clouds of the record at `indexes[i]` start at random
    // places of the field (y drawn before x), 512 inside its edges.
    void StartLevelClouds(const uint32_t* indexes, const uint32_t* counts, uint32_t kinds);
    void RemoveAllClouds();

    void UpdateClouds() { Update(); }
    // Every shadow, then every cloud.
    void DrawClouds();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static CloudList* cloudList;

private:
    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    CloudManager* cloudManager = nullptr;
    CloudList* previousInstance = nullptr;
};

extern CloudList cloudList;
