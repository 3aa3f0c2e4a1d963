// The live camera picture: device choice, the centre crop of each frame and the texture the screens draw.
#include "shell/DigitalCamera.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "platform/CameraSource.h"
#include "platform/MGLProperties.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Points at the live camera object: the constructor of the global `digitalCamera` below sets it,
// and the destructor clears it only while it still names that object.
DigitalCamera* DigitalCamera::digitalCamera = nullptr;
// CameraSource::ListDevices searches this folder unless SetDeviceFolder replaces it before
// StartSequenceGrabber runs.
std::string DigitalCamera::deviceFolder = "/dev";
// While testFormat is empty, real devices are listed; a non-empty value makes StartSequenceGrabber
// open testFormat with testURL instead.
std::string DigitalCamera::testFormat;
std::string DigitalCamera::testURL;
DigitalCamera digitalCamera;

namespace {

// This is a case-insensitive substring test used to prefer one device; for example, "USB FireWire
// Camera" matches.
bool NameHasFireWire(const std::string& name)
{
    std::string lower(name);
    // Casting through unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("firewire") != std::string::npos;
}

} // namespace

DigitalCamera::DigitalCamera()
{
    digitalCamera = this;
}

DigitalCamera::~DigitalCamera()
{
    (void)StopSequenceGrabber();
    // The pointer is cleared only when it still names this object, so another instance's
    // registration is kept.
    if (digitalCamera == this)
        digitalCamera = nullptr;
}

// For 640 x 480 the source is wider than tall, so destinationHeight is 128 and destinationWidth is
// 640*128/480 = 170 after integer division. That gives cropX = (170-128)/2 = 21 and cropY = 0.
bool DigitalCamera::ComputeCrop(int32_t width, int32_t height, Crop* result)
{
    *result = Crop {};
    if (width <= 0 || height <= 0)
        return false;
    if (height > width) {
        result->destinationWidth = kSide;
        // The product is taken in 64 bits so a large side times 128 is formed before the division
        // narrows it again.
        result->destinationHeight = static_cast<int32_t>(static_cast<int64_t>(height) * kSide / width);
    } else {
        result->destinationHeight = kSide;
        result->destinationWidth = static_cast<int32_t>(static_cast<int64_t>(width) * kSide / height);
    }
    // One offset is always 0, because that side of the destination equals kSide.
    result->cropX = static_cast<int32_t>((result->destinationWidth - kSide) * 0.5);
    result->cropY = static_cast<int32_t>((result->destinationHeight - kSide) * 0.5);
    return true;
}

void DigitalCamera::SetDeviceFolder(const std::string& folder)
{
    deviceFolder = folder;
}

void DigitalCamera::SetTestSource(const std::string& format, const std::string& url)
{
    testFormat = format;
    testURL = url;
}

bool DigitalCamera::Initialize()
{
    LOG_FUNCTION();
    // A second call keeps the existing buffers and texture.
    if (initialized)
        LOG_RETURN(true);
    if (SpriteManager::spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (VideoTimer::videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (MGLProperties::mGLProperties == nullptr) {
        LOG_MESSAGE("The MGLProperties singleton was NULL.");
        return LOG_FAILURE(false);
    }
    // Both buffers hold kFrameBytes = 65,536 zero bytes. The blank one gives the texture its black
    // start picture, and frameBuffer starts equally black, so CopyToThumbnail before any frame
    // yields black.
    blankBuffer.assign(kFrameBytes, 0);
    frameBuffer.assign(kFrameBytes, 0);
    if (!picture.Initialize()
        || !picture.InitializeFromImageData(blankBuffer.data(), Thumbnail::kFormatRGBA, kSide, kSide, 0, 1, 2, 3, 4,
            kSide * 4)
        || picture.GetTexture() == 0) {
        LOG_MESSAGE("Texture identifier was zero!");
        LOG_MESSAGE("There was a problem assigning a texture identifier for digital camera image.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Generated new texture identifier: %d", picture.GetTexture());
    initialized = true;
    LOG_RETURN(true);
}

bool DigitalCamera::PrepareDestination()
{
    // The size is read from the source that is open now, so a device switch re-derives the crop.
    sourceWidth = source->Width();
    sourceHeight = source->Height();
    if (!ComputeCrop(sourceWidth, sourceHeight, &crop))
        return false;
    // A 640 x 480 source needs a 170 x 128 destination, that is 170*128*4 = 87,040 bytes.
    destination.assign(static_cast<size_t>(crop.destinationWidth) * static_cast<size_t>(crop.destinationHeight) * 4, 0);
    return true;
}

bool DigitalCamera::StartSequenceGrabber()
{
    LOG_FUNCTION();
    if (running)
        LOG_RETURN(true);
    if (!initialized)
        LOG_RETURN(false);
    source = std::make_unique<CameraSource>();
    // The counters are reset on every start, so the lists reflect the devices present at this
    // start.
    availableDevices = unavailableDevices = deviceCount = chosenDevice = 0;
    bool opened = false;
    // A test source skips device listing, leaving availableDevices at 0, so SetCurrentDevice
    // refuses every index afterwards.
    if (!testFormat.empty()) {
        opened = source->OpenWithFormat(testFormat.c_str(), testURL.c_str());
    } else {
        const std::vector<CameraSource::Device> devices = CameraSource::ListDevices(deviceFolder);
        deviceCount = static_cast<uint32_t>(devices.size());
        bool chosen = false;
        for (const CameraSource::Device& device : devices) {
            if (!device.available) {
                ++unavailableDevices;
                continue;
            }
            // Available devices past the 16th are skipped and not counted in availableDevices;
            // deviceCount still includes them.
            if (availableDevices >= kMaxDevices)
                continue;
            devicePaths[availableDevices] = device.path;
            deviceNames[availableDevices] = device.name.substr(0, 127);
            // Only the first FireWire-named device is chosen; without one, chosenDevice stays 0.
            if (!chosen && NameHasFireWire(device.name)) {
                chosen = true;
                chosenDevice = availableDevices;
            }
            ++availableDevices;
        }
        // The chosen device first, then the others in list order.
        for (uint32_t attempt = 0; attempt < availableDevices && !opened; ++attempt) {
            // With chosenDevice 2 and four devices, attempts 0..3 try indices 2, 0, 1, 3. Each
            // device is tried once, with the chosen one first.
            const uint32_t index = attempt == 0 ? chosenDevice : (attempt <= chosenDevice ? attempt - 1 : attempt);
            opened = source->OpenDevice(devicePaths[index]);
            if (opened)
                chosenDevice = index;
        }
    }
    // On failure the source is dropped and running stays false, so a later call starts over.
    if (!opened || !PrepareDestination()) {
        source.reset();
        LOG_RETURN(false);
    }
    running = true;
    paused = false;
    LOG_RETURN(true);
}

void DigitalCamera::Update()
{
    // While paused, the texture keeps the last frame.
    if (!initialized || !running || paused)
        return;
    const int32_t rowBytes = crop.destinationWidth * 4;
    // Any result other than a new frame leaves frameBuffer and the texture untouched.
    if (source->ReadFrame(destination.data(), crop.destinationWidth, crop.destinationHeight, rowBytes)
        != CameraSource::FrameResult::kNewFrame)
        return;
    // This copies the centre 128 x 128 window row by row, from cropY rows down and cropX pixels
    // in. The fourth byte is forced to 255 so the picture is opaque.
    for (int32_t row = 0; row < kSide; ++row) {
        const uint8_t* from = destination.data() + static_cast<size_t>(row + crop.cropY) * static_cast<size_t>(rowBytes)
            + static_cast<size_t>(crop.cropX) * 4;
        uint8_t* to = frameBuffer.data() + static_cast<size_t>(row) * kSide * 4;
        for (int32_t column = 0; column < kSide; ++column) {
            to[column * 4 + 0] = from[column * 4 + 0];
            to[column * 4 + 1] = from[column * 4 + 1];
            to[column * 4 + 2] = from[column * 4 + 2];
            to[column * 4 + 3] = 255;
        }
    }
    (void)picture.InitializeFromImageData(frameBuffer.data(), Thumbnail::kFormatRGBA, kSide, kSide, 0, 1, 2, 3, 4,
        kSide * 4);
}

void DigitalCamera::Draw(double x, double y, double width, double height) const
{
    // A paused camera still draws its last frame; a stopped one draws nothing.
    if (running)
        picture.Draw(x, y, width, height, 0.0);
}

bool DigitalCamera::CopyToThumbnail(Thumbnail* copy) const
{
    if (!initialized || !running || copy == nullptr)
        return false;
    return copy->InitializeFromImageData(frameBuffer.data(), Thumbnail::kFormatRGBA, kSide, kSide, 0, 1, 2, 3, 4,
        kSide * 4);
}

bool DigitalCamera::PauseSequenceGrabber()
{
    // The return value says whether the camera is paused now, so it is false when nothing runs.
    if (running)
        paused = true;
    return paused;
}

bool DigitalCamera::ResumeSequenceGrabber()
{
    if (running)
        paused = false;
    return running && !paused;
}

bool DigitalCamera::StopSequenceGrabber()
{
    // Returns false when nothing was running.
    if (!running)
        return false;
    source.reset();
    running = false;
    paused = false;
    return true;
}

const char* DigitalCamera::GetAvailableDeviceName(uint32_t index) const
{
    // An out-of-range index or a stopped camera falls back to entry 0, which is an empty string
    // when no device was listed.
    if (!running || index >= availableDevices)
        index = 0;
    return deviceNames[index].c_str();
}

bool DigitalCamera::SetCurrentDevice(uint32_t index)
{
    if (!running || index >= availableDevices || devicePaths[index].empty())
        return false;
    // The new device is opened before the current source is replaced, so a failed open leaves the
    // running one in place.
    auto replacement = std::make_unique<CameraSource>();
    if (!replacement->OpenDevice(devicePaths[index]))
        return false;
    source = std::move(replacement);
    chosenDevice = index;
    // The crop and the destination buffer are recomputed for the new device's picture size.
    return PrepareDestination();
}
