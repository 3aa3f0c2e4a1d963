// Painted pictures of the weapons families: shots, glows, craters and splashes, turret parts and tentacle parts.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

// Every shot points up the picture (its nose at the top row, the play field's heading 0); turret parts are drawn
// about the picture's centre with barrels pointing up. Sizes are in pixels; a play-field unit is a pixel.
class WeaponPainter {
public:
    [[nodiscard]] static SpritePicture CannonShell();
    [[nodiscard]] static SpritePicture Tracer();
    [[nodiscard]] static SpritePicture EnergyPellet(const Colour& core, const Colour& rim, uint32_t size);
    [[nodiscard]] static SpritePicture Missile(const Colour& body, const Colour& nose);
    [[nodiscard]] static SpritePicture Beam();
    // Frames of a falling bomb, its fins turning a little from frame to frame.
    [[nodiscard]] static std::vector<SpritePicture> Bomb(uint32_t frames);
    [[nodiscard]] static SpritePicture FlakShell();
    [[nodiscard]] static SpritePicture EnemyRing(const Colour& colour);
    [[nodiscard]] static SpritePicture Glow(uint32_t size);
    [[nodiscard]] static SpritePicture Crater();
    [[nodiscard]] static SpritePicture Splash();
    [[nodiscard]] static SpritePicture TurretBase(const Colour& plate);
    [[nodiscard]] static SpritePicture TurretWreck();
    [[nodiscard]] static SpritePicture GunHead(const Colour& armour, uint32_t size, bool boxy);
    [[nodiscard]] static SpritePicture MissilePods(const Colour& armour);
    [[nodiscard]] static SpritePicture Barrel(uint32_t width, uint32_t length);
    [[nodiscard]] static SpritePicture TentacleBase();
    [[nodiscard]] static SpritePicture TentacleSegment();
    [[nodiscard]] static SpritePicture TentacleTip();
};
