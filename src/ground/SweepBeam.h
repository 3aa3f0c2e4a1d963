// The sweeping beam of a ground unit or ground boss drawn.
#pragma once

class SpriteImage;

// The beam image is scaled evenly until its height equals the beam's length (`imageScale` is one over the image's
// frame height) and centred halfway along the beam from (x, y) toward `angle`. Nothing for a null image or a centre
// farther than the beam's length beyond the visible area.
void DrawSweepBeam(const SpriteImage* image, double x, double y, double length, double angle, double imageScale,
    double strength);
