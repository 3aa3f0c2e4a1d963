// The live camera picture for pilot photographs: a 128 x 128 centre crop kept as a texture.
#pragma once

#include "shell/Thumbnail.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraSource;

// One object for the run, the global `digitalCamera` (DigitalCamera::digitalCamera). The camera is optional:
// without a video device every operation answers false, and the screens show no picture and take none.
//
// What a screen needs: StartSequenceGrabber (then ResumeSequenceGrabber) when it is entered, Update and Draw each
// frame, CopyToThumbnail for the photograph, StopSequenceGrabber when it is left. Every frame is scaled so that
// its shorter side is 128 and the centre 128 x 128 pixels are kept (ComputeCrop). Main thread only, with the
// game's OpenGL context current.
class DigitalCamera {
public:
    static constexpr int32_t kSide = 128;
    static constexpr uint32_t kFrameBytes = kSide * kSide * 4;
    static constexpr uint32_t kMaxDevices = 16;

    // The scaling rule: the destination keeps the source's shape with its shorter side 128 (integer division);
    // the crop offsets centre the 128 x 128 square in it. False (all zero) for a source without area.
    struct Crop {
        int32_t destinationWidth = 0;
        int32_t destinationHeight = 0;
        int32_t cropX = 0;
        int32_t cropY = 0;
    };
    [[nodiscard]] static bool ComputeCrop(int32_t sourceWidth, int32_t sourceHeight, Crop* crop);

    DigitalCamera();
    ~DigitalCamera();
    DigitalCamera(const DigitalCamera&) = delete;
    DigitalCamera& operator=(const DigitalCamera&) = delete;

    // Once at start-up: the singletons, the buffers and the texture (black).
    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    // Opens the first available video device and starts the preview; true at once when running already.
    [[nodiscard]] bool StartSequenceGrabber();
    [[nodiscard]] bool SequenceGrabberExists() const { return running; }
    // Takes the newest camera picture into the frame and the texture (nothing while paused).
    void Update();
    // The picture as a quad centred on (x, y), row 0 on top.
    void Draw(double x, double y, double width, double height) const;
    // The last frame as a 128 x 128 RGBA picture.
    [[nodiscard]] bool CopyToThumbnail(Thumbnail* picture) const;
    [[nodiscard]] bool PauseSequenceGrabber();
    [[nodiscard]] bool ResumeSequenceGrabber();
    bool StopSequenceGrabber();

    [[nodiscard]] uint32_t GetNumberAvailableDevices() const { return availableDevices; }
    [[nodiscard]] const char* GetAvailableDeviceName(uint32_t index) const;
    [[nodiscard]] bool SetCurrentDevice(uint32_t index);

    // The last cropped frame: 128 rows of 512 bytes, R, G, B, 255.
    [[nodiscard]] const uint8_t* GetFrame() const { return frameBuffer.data(); }
    [[nodiscard]] const Crop& GetCrop() const { return crop; }

    // Where the devices are looked for ("/dev"), and, for tests, an input of libavdevice used instead of a device
    // ("lavfi" with a source such as "testsrc=size=640x480:rate=30"); an empty format clears it.
    static void SetDeviceFolder(const std::string& folder);
    static void SetTestSource(const std::string& format, const std::string& url);

    static DigitalCamera* digitalCamera;

private:
    // Reads the picture size and prepares the destination; false when it has no area.
    [[nodiscard]] bool PrepareDestination();

    bool initialized = false;
    bool running = false;
    bool paused = false;
    std::unique_ptr<CameraSource> source;
    uint32_t availableDevices = 0;
    uint32_t unavailableDevices = 0;
    uint32_t deviceCount = 0;
    uint32_t chosenDevice = 0;
    std::string devicePaths[kMaxDevices];
    std::string deviceNames[kMaxDevices];
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    Crop crop;
    std::vector<uint8_t> destination;
    std::vector<uint8_t> blankBuffer;
    std::vector<uint8_t> frameBuffer;
    Thumbnail picture;

    static std::string deviceFolder;
    static std::string testFormat;
    static std::string testURL;
};

extern DigitalCamera digitalCamera;
