// A hold on the OpenGL driver across a stretch of start-up with no OpenGL window open.
#pragma once

// SDL loads the OpenGL driver with the first OpenGL window and unloads it with the last. The display probe closes
// its window before the game's window exists, so without a hold the driver (with a software renderer, a fifth of a
// second of start-up) is loaded, unloaded and loaded again. A hold keeps it loaded from its construction to Release
// or its end; the game's window then holds the driver itself. Main thread only.
class GLLibraryHold {
public:
    // Loads the driver, or takes one more hold on the loaded one; holds nothing when SDL's video is not running.
    GLLibraryHold();
    ~GLLibraryHold() { Release(); }
    GLLibraryHold(const GLLibraryHold&) = delete;
    GLLibraryHold& operator=(const GLLibraryHold&) = delete;

    // Lets the hold go (the driver is unloaded when no window holds it either); a second call does nothing.
    void Release();
    [[nodiscard]] bool Held() const { return held; }

private:
    bool held = false;
};
