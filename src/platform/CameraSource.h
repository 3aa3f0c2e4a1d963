// Live pictures from a video camera (V4L2 through libavdevice), converted to RGBA of a chosen size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Owns the opened capture input and its decoder. The camera is optional: with no device the game shows no
// picture, so "no camera" is an ordinary answer, not an error. Reading never waits for the device: a call
// between two camera pictures answers kNoFrame. Main thread only.
class CameraSource {
public:
    struct Device {
        std::string path; // "/dev/video0" ...
        std::string name; // the driver's card name, or the file name when it gives none
        bool available = false; // the node captures video (other nodes carry metadata and are listed as unavailable)
    };

    enum class OpenResult : int32_t { kOpened, kNoCamera, kFailed };
    enum class FrameResult : int32_t { kNewFrame, kNoFrame, kFailed };

    CameraSource();
    ~CameraSource();
    CameraSource(const CameraSource&) = delete;
    CameraSource& operator=(const CameraSource&) = delete;

    // The "video*" nodes in `deviceFolder`, sorted by name.
    [[nodiscard]] static std::vector<Device> ListDevices(const std::filesystem::path& deviceFolder = "/dev");
    // Opens the first available device; kNoCamera when there is none, kFailed when every one refused to open.
    [[nodiscard]] OpenResult OpenFirstDevice(const std::filesystem::path& deviceFolder = "/dev");
    // Opens one device node through the "v4l2" input.
    [[nodiscard]] bool OpenDevice(const std::string& devicePath);
    // The path every open takes: an input of libavdevice by format name ("v4l2" or, for tests, "lavfi" with a
    // source such as "testsrc=size=320x240:rate=30"). Other formats are refused.
    [[nodiscard]] bool OpenWithFormat(const char* formatName, const char* url);
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // The camera's own picture size (0 when closed).
    [[nodiscard]] int32_t Width() const;
    [[nodiscard]] int32_t Height() const;

    // Takes the newest picture the camera has delivered since the last call, scaled to width × height and
    // written as RGBA (alpha 255, top row first, rows `rowBytes` apart).
    [[nodiscard]] FrameResult ReadFrame(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes);

private:
    struct State;
    std::unique_ptr<State> state;
};
