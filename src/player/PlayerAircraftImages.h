// The sprite images a 'SHIP' record's references resolve to.
#pragma once

class SpriteImage;

// Kept beside the record (its four-byte image slots cannot hold a pointer): by PlayerAircraftManager for each held
// record, and copied by each PlayerAircraft with its record. Null when the record does not name the image or the
// image was not found.
struct PlayerAircraftImages {
    SpriteImage* normalImage = nullptr;
    SpriteImage* rollImage = nullptr;
    SpriteImage* rollImage2 = nullptr;
    SpriteImage* loopImage = nullptr;
    SpriteImage* glowImage = nullptr;
    SpriteImage* invincibilityImage = nullptr;
    SpriteImage* parachuteImage = nullptr;
    SpriteImage* mechaImage = nullptr;
    SpriteImage* chargeImage = nullptr;
};
