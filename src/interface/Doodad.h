// A flat sprite left on the ground of the play field: a crater where a bomb struck land, a splash on water.
#pragma once

#include "display/BaseSprite.h"

#include <cstdint>

class SpriteImage;
class VideoTimer;

// An element of DoodadList. A lasting doodad (a crater) outlives its duration while the view stays near it, at
// most 300 s past its end, and then fades over 2 s; a short one (a splash) ends at its end time, or when its
// animation has run once if that takes longer. The BaseSprite's `active` is the pool's in-use flag. Main thread
// only.
class Doodad : public BaseSprite {
public:
    static constexpr double kFadeTime = 2.0;
    static constexpr double kLingerLimit = 300.0;
    static constexpr double kDefaultArea = 1024.0;

    Doodad() = default;
    void ResetFields() { *this = Doodad(); }

    // Takes the clock and sets the default area; false without a clock.
    [[nodiscard]] bool Initialize();
    void InitializeScreenSize(double width, double height);
    // False when the image is null. Draws from the shared generator: the angle, then for a lasting doodad the
    // frame, then for an image in loop mode 1 the frame direction.
    bool StartDoodad(SpriteImage* newImage, double newX, double newY, bool newLasting, double newDuration);
    void Update();
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const {}

    VideoTimer* videoTimer = nullptr;
    bool initialized = false;
    bool fading = false;
    float doodadX = 0.0F;
    float doodadY = 0.0F;
    float doodadAngle = 0.0F;
    bool lasting = false;
    double duration = 0.0;
    double endTime = 0.0;
    double fadeStart = 0.0;
    double fadeEnd = 0.0;
    double fadeStrength = 0.0;
    double areaWidth = kDefaultArea;
    double areaHeight = kDefaultArea;
};
