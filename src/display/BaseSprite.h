// The drawable sprite a game object embeds: a sheet bound to a position, angle, animation frame and altitude.
#pragma once

#include "display/PlayFieldTransform.h"

#include "foundation/Transformation.h"

#include <cstdint>

class SpriteImage;
class VideoTimer;

// Owners set x, y, angle and the animating flag directly and keep them current each frame. The play-field draws
// convert the position through the view statics of Transformation, cull against the visible area (widened by the
// sheet's radius) and draw nothing while the sprite is inactive; the screen draws take x, y as display
// coordinates and need an initialised sprite. Altitude enlarges the sprite (1 + (altitude - base altitude) / 128),
// moves its ground shadow down and right by the altitude, and falls under gravity until it lands, which ends the
// sprite. The sheet belongs to the sprite store. Called for every visible object every frame: no allocation, no
// logging. Main thread only.
class BaseSprite {
public:
    // Units per second squared.
    static constexpr double kGravity = 48.0;
    // Altitude units per unit of scale.
    static constexpr double kAltitudeScaleStep = 0.0078125;
    static constexpr double kShadowStrength = 0.5;

    BaseSprite() = default;

    // Binds the sheet and resets the state; false (sprite inactive) when there is no clock or no image. A
    // negative altitude leaves the sprite flat at altitude 0; a fall speed other than 0 starts a fall.
    bool Initialize(SpriteImage* newImage, double newAltitude, double newFallSpeed);
    // Once per frame: the animation step, then the fall step.
    void Update();

    void Draw() const;
    void Draw(PlayFieldTransform transform, double strength) const;
    void DrawScaled(double scaleX, double scaleY) const;
    void DrawScaled(double scaleX, double scaleY, PlayFieldTransform transform, double strength) const;
    // The shadow at its ground position with the shadow transform; nothing at altitude 0.
    void DrawShadow() const;
    void DrawShadow(double strength) const;

    void DrawOnScreen() const;
    void DrawOnScreen(double screenX, double screenY) const;
    void DrawOnScreen(PlayFieldTransform transform, double strength) const;
    void DrawOnScreenScaled(double scaleX, double scaleY) const;
    void DrawOnScreenScaled(double scaleX, double scaleY, PlayFieldTransform transform, double strength) const;

    // 1 + (altitude - base altitude) / 128, or 1 while flat.
    [[nodiscard]] double AltitudeScale() const { return flat ? 1.0 : 1.0 + (altitude - baseAltitude) * kAltitudeScaleStep; }
    // The altitude scale at altitude 0 (the shadow lies on the ground), or 1 while flat.
    [[nodiscard]] double ShadowScale() const { return flat ? 1.0 : 1.0 - baseAltitude * kAltitudeScaleStep; }
    [[nodiscard]] double DisplayX() const { return x + Transformation::shipTargetDisplayX - Transformation::shipTargetX; }
    [[nodiscard]] double DisplayY() const { return y + Transformation::shipTargetDisplayY - Transformation::shipTargetY; }

    VideoTimer* clock = nullptr;
    SpriteImage* image = nullptr;
    Transformation view;
    bool active = false;
    double x = 0.0; // play-field units, y growing upward
    double y = 0.0;
    double angle = 0.0; // radians
    double altitude = 0.0;
    double baseAltitude = 0.0; // the altitude of natural size
    bool flat = true;           // no altitude scaling; set at altitude 0
    double fallSpeed = 0.0;     // downward, units per second
    bool falling = false;
    bool animating = false;
    double framePosition = 0.0;
    uint16_t frame = 0;
    double frameDirection = 1.0; // +1 or -1, for the back-and-forth loop

private:
    [[nodiscard]] bool IsVisibleAt(double displayX, double displayY) const;
    // True when the sprite is active, has a sheet and is visible where it is drawn, which goes to the arguments.
    [[nodiscard]] bool IsShown(double* displayX, double* displayY) const;
    void Animate(double step);
};
