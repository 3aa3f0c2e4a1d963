// How the game area maps onto the window's pixels: projection bounds, the game rectangle and the scissor box.
#include "display/GameView.h"

#include <algorithm>

namespace {

int16_t Cut(double value)
{
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

GameView GameView::Compute(int32_t windowWidth, int32_t windowHeight, uint32_t gameWidth, uint32_t gameHeight,
    bool scaleGraphics, bool useSquarePixels, bool runInWindow)
{
    // A game size of 0 counts as 1, so the divisions below never divide by zero.
    const double gw = std::max<uint32_t>(gameWidth, 1);
    const double gh = std::max<uint32_t>(gameHeight, 1);
    double w = windowWidth;
    double h = windowHeight;
    // A zero or negative window size is replaced by the game size, so the unscaled branch below
    // runs with no margins.
    if (windowWidth <= 0 || windowHeight <= 0) {
        w = gw;
        h = gh;
    }
    const bool tooSmall = w < gw || h < gh;

    GameView view;
    // Worked case: a 1024 x 768 window and an 800 x 600 game give mx = 112 and my = 84, a
    // projection of -112..912 by -84..684, and a game rectangle of 112, 84, 912, 684.
    if (!scaleGraphics && !tooSmall) {
        const double mx = (w - gw) / 2.0;
        const double my = (h - gh) / 2.0;
        view.viewLeft = -mx;
        view.viewRight = gw + mx;
        view.viewBottom = -my;
        view.viewTop = gh + my;
        view.gameLeft = Cut(mx);
        view.gameBottom = Cut(my);
        view.gameRight = Cut(mx + gw);
        view.gameTop = Cut(my + gh);
        // The scissor is set only full screen, and only when a margin exists; its origin is the
        // margin truncated to whole pixels.
        if (!runInWindow && (w > gw || h > gh)) {
            view.scissor = true;
            view.scissorX = static_cast<int32_t>(-view.viewLeft);
            view.scissorY = static_cast<int32_t>(-view.viewBottom);
            view.scissorWidth = static_cast<int32_t>(gw);
            view.scissorHeight = static_cast<int32_t>(gh);
        }
        return view;
    }
    if (scaleGraphics && !useSquarePixels) {
        view.viewLeft = 0.0;
        view.viewRight = gw;
        view.viewBottom = 0.0;
        view.viewTop = gh;
        view.gameLeft = 0;
        view.gameBottom = 0;
        view.gameRight = Cut(w);
        view.gameTop = Cut(h);
        return view;
    }
    // The window is narrower than the game's aspect, so the width fits and bands go above and
    // below. Worked case: an 800 x 800 window and an 800 x 600 game give s = 1 and ey = 100, a
    // projection of -100..700 vertically, and game rows 100 to 700.
    if (w / h < gw / gh) {
        const double ey = (h - w * gh / gw) / 2.0;
        const double s = w / gw;
        view.viewLeft = 0.0;
        view.viewRight = gw;
        view.viewBottom = -ey / s;
        view.viewTop = gh + ey / s;
        view.gameLeft = 0;
        view.gameBottom = Cut(ey);
        view.gameRight = Cut(w);
        view.gameTop = Cut(h - ey);
    } else {
        // Otherwise the height fits and the bands go left and right, with ex pixels on each side
        // scaled back to game units by s.
        const double ex = (w - h * gw / gh) / 2.0;
        const double s = h / gh;
        view.viewLeft = -ex / s;
        view.viewRight = gw + ex / s;
        view.viewBottom = 0.0;
        view.viewTop = gh;
        view.gameLeft = Cut(ex);
        view.gameBottom = 0;
        view.gameRight = Cut(w - ex);
        view.gameTop = Cut(h);
    }
    // Scaling with square pixels also reaches this point, but it sets no scissor.
    if (tooSmall && !scaleGraphics) {
        // The mode asked for could not be had: the game area is letterboxed and kept out of the bands.
        view.scissor = true;
        view.scissorX = view.gameLeft;
        view.scissorY = view.gameBottom;
        view.scissorWidth = view.gameRight - view.gameLeft;
        view.scissorHeight = view.gameTop - view.gameBottom;
    }
    return view;
}

void GameView::ConvertDisplayToGameCoordinates(int64_t x, int64_t y, uint32_t gameWidth, uint32_t gameHeight,
    int16_t* gameX, int16_t* gameY) const
{
    const double width = gameRight - gameLeft;
    const double height = gameTop - gameBottom;
    // Scale factors are game units per window pixel; a degenerate rectangle uses 1. Worked case:
    // gameLeft 112 with a width of 800 for an 800-unit game gives sx = 1, so x = 200 maps to 88.
    const double sx = width > 0.0 ? gameWidth / width : 1.0;
    const double sy = height > 0.0 ? gameHeight / height : 1.0;
    // A null output pointer is skipped, so a caller can ask for one axis only.
    if (gameX != nullptr)
        *gameX = Cut(sx * static_cast<double>(x) - gameLeft * sx);
    if (gameY != nullptr)
        *gameY = Cut(sy * static_cast<double>(y) - gameBottom * sy);
}
