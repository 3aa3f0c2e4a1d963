// The 26 colour and blend modes that sprite draws take together with a strength.
#pragma once

#include <cstdint>

// Each mode fixes the texture environment, the blend function and the current colour of a draw; the strength s
// (normally 0 to 1) enters the colour. The flashes (WhiteFlash to MagentaFlash) draw the frame twice: tinted,
// then the image added on top with weight 1 - s. A value above AdditiveDrawColor sets nothing and the draw uses
// whatever state the previous one left.
enum class PlayFieldTransform : uint32_t {
    Plain = 0,
    Shadow = 1, // darkens what lies beneath by s x the texel's alpha
    Darken = 2,
    WhiteFlash = 3,
    RedFlash = 4,
    GreenFlash = 5,
    BlueFlash = 6,
    YellowFlash = 7,
    CyanFlash = 8,
    MagentaFlash = 9,
    FadeOut = 10,
    TowardRed = 11,
    TowardGreen = 12,
    TowardBlue = 13,
    TowardYellow = 14,
    TowardCyan = 15,
    TowardMagenta = 16,
    TowardRedFading = 17,
    TowardGreenFading = 18,
    TowardBlueFading = 19,
    TowardYellowFading = 20,
    TowardCyanFading = 21,
    TowardMagentaFading = 22,
    AdditiveGlow = 23,
    DrawColorFading = 24,   // the sheet's draw colour minus s, alpha 1 - s
    AdditiveDrawColor = 25, // the sheet's draw colour added with alpha s
};
