// Test helper: an OpenGL context for the tests that make real photographs (pictures live in textures too).
#pragma once

class Thumbnail;

namespace picturetest {

// Makes a hidden window's OpenGL context current, once for the whole program (it ends after the last test).
// False when no context can be had.
bool UsePictureContext();
// Fills `picture` with a 128 x 128 RGBA photograph whose pixels follow `seed`; false when it cannot be made.
bool MakePhotograph(Thumbnail& picture, unsigned seed);

} // namespace picturetest
