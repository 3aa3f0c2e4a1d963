// A sprite that fades in, drifts with a constant acceleration and fades out.
#pragma once

#include <cstdint>

class SpriteImage;
class VideoTimer;

// An element of FloaterList. States: 0 idle, 1 waiting for its delay, 2 fading in, 3 drifting, 4 fading out (and
// drifting at one and a half times the acceleration), 5 done. `fade` is the draw strength of the fade transform:
// 1 invisible, 0 fully shown. Main thread only.
class Floater {
public:
    enum State : uint32_t { kIdle = 0, kWaiting = 1, kFadingIn = 2, kDrifting = 3, kFadingOut = 4, kDone = 5 };

    Floater() = default;

    // Clears the state and takes the clock; false, logged, without one.
    [[nodiscard]] bool Initialize();
    // Nothing when not initialised or without an image. A delay of exactly 0 starts the fade-in at once.
    void StartFloater(SpriteImage* newImage, double newX, double newY, double newAccelerationX,
                      double newAccelerationY, double newFadeInTime, double newFadeOutTime, double newDriftTime,
                      double delay);
    void Update();
    void Draw() const;

    VideoTimer* videoTimer = nullptr;
    bool initialized = false;
    bool active = false;
    uint32_t state = kIdle;
    SpriteImage* image = nullptr;
    double x = 0.0, y = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    double accelerationX = 0.0, accelerationY = 0.0;
    double fade = 1.0;
    double fadeInTime = 0.0, fadeOutTime = 0.0, driftTime = 0.0;
    double fadeInRate = 0.0, fadeOutRate = 0.0;
    double driftStart = 0.0;
    double startTime = 0.0;
};
