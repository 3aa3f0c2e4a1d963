// One drifting cloud with its shadow: random heading changes, spin, turning back at the edge of the flying area.
#pragma once

#include "display/BaseSprite.h"
#include "effects/CloudPropertiesResource.h"

#include <cstdint>

class Collisions;
class SpriteImage;
class VideoTimer;

// A slot of the cloud pool. Lives from its start to the next level start; nothing collides with it. Keeps its own
// copy of its record, and the record's image (resolved by the cloud store) beside it. Main thread only.
class Cloud {
public:
    Cloud() = default;

    [[nodiscard]] bool Initialize();
    // False without a record. `newImage` may be null: the cloud then drifts but is never drawn.
    bool StartCloud(const CloudPropertiesResource* record, SpriteImage* newImage, double startX, double startY);
    // Random draws in order: speed, heading, start rotation, spin rate, spin sign (when random), then the frame
    // and the frame direction (images that animate).
    bool ReloadCloudProperties(const CloudPropertiesResource* record, SpriteImage* newImage);
    void Update();
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const {}

    BaseSprite sprite;
    VideoTimer* videoTimer = nullptr;
    Collisions* collisions = nullptr;
    bool initialized = false;
    bool active = false;
    CloudPropertiesResource properties {};
    SpriteImage* image = nullptr;
    float x = 0.0f, y = 0.0f;
    float heading = 0.0f;
    float turnRate = 0.0f, targetHeading = 0.0f;
    float sinHeading = 0.0f, cosHeading = 1.0f;
    float speed = 0.0f;
    float rotation = 0.0f, spinRate = 0.0f;
    double nextHeadingTime = 0.0;
    float scale = 1.0f;
    float tint[3] = {1.0f, 1.0f, 1.0f};
    float height = 0.0f;
    float shadowStrength = 0.0f;
    float radius = 0.0f;

private:
    [[nodiscard]] static bool BoxVisible(double px, double py, double radius);
};
