// One full-size picture drawn straight into the frame buffer: the splash picture shown before anything else exists.
#pragma once

#include <cstdint>

class DisplayControl;
class GLBuffer;
class MResource;
class MResourceFile;

// Holds one 'PICT' record (PictureRecordHeader) read from an open container, and draws it centred in the display
// area at its own pixel size over the colour of its first pixel. A record is held only when its pixels are all
// there: width and height from 1 to kMaximumSide, and rows for both. A record of another pixel format is held
// but draws only the background. Main thread, with the game's OpenGL context current for drawing.
class PictureResource {
public:
    static constexpr uint32_t kMaximumSide = 8192;

    PictureResource() = default;
    ~PictureResource();
    PictureResource(const PictureResource&) = delete;
    PictureResource& operator=(const PictureResource&) = delete;

    // Reads record `resourceID` of type 'PICT' from the file; false (nothing held) when it cannot be had.
    [[nodiscard]] bool InitializeFromResourceFile(MResourceFile* file, uint32_t resourceID);
    // Draws centred in the display area and shows the frame; x and y are not used. False without a picture.
    bool DrawPicture(double x, double y);
    void Deactivate();

    [[nodiscard]] bool IsActive() const { return active; }
    [[nodiscard]] uint32_t GetFormat() const { return format; }
    [[nodiscard]] uint32_t GetWidth() const { return width; }
    [[nodiscard]] uint32_t GetHeight() const { return height; }

private:
    bool active = false;
    GLBuffer* glBuffer = nullptr;
    DisplayControl* displayControl = nullptr;
    MResource* resource = nullptr;
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* pixels = nullptr;
};
