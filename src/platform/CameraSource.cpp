// Camera capture on libavdevice: device discovery, a non-blocking read, and conversion to RGBA.
#include "platform/CameraSource.h"

#include "foundation/Logger.h"
#include "platform/MediaInput.h"
#include "platform/PictureConverter.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Packets read per ReadFrame at most: enough to catch up with a camera that queued a few pictures, while a
// source that never runs dry (the test source) cannot hold the frame up.
constexpr int32_t kMaximumPacketsPerRead = 8;

// Asks the driver what the node is. The node is opened non-blocking and closed again at once.
CameraSource::Device DescribeDevice(const std::filesystem::path& path)
{
    CameraSource::Device device;
    device.path = path.string();
    device.name = path.filename().string();
    // The node is opened non-blocking so the open does not wait. If the open fails, the device
    // keeps its file name as its name and its default availability.
    const int descriptor = open(device.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return device;
    v4l2_capability capability {};
    if (ioctl(descriptor, VIDIOC_QUERYCAP, &capability) == 0) {
        // The card field need not end in a NUL, so it is copied into a buffer one byte longer that
        // does.
        char card[sizeof(capability.card) + 1] = {};
        memcpy(card, capability.card, sizeof(capability.card));
        if (card[0] != 0)
            device.name = card;
        // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this particular node rather than
        // the whole device.
        const uint32_t capabilities
            = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities;
        device.available = (capabilities & V4L2_CAP_VIDEO_CAPTURE) != 0;
    }
    close(descriptor);
    return device;
}

} // namespace

struct CameraSource::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // The FFmpeg free functions accept null pointers and null them, so a partly built State is
    // destroyed without trouble.
    ~State()
    {
        av_frame_free(&newest);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }

    MediaInput input;
    AVCodecContext* decoder = nullptr;
    int32_t videoIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* newest = nullptr;
    PictureConverter picture;
    // A generated source has a picture ready on every read; stop at the first instead of draining.
    bool neverRunsDry = false;
    int32_t width = 0;
    int32_t height = 0;
};

CameraSource::CameraSource() = default;

CameraSource::~CameraSource() = default;

std::vector<CameraSource::Device> CameraSource::ListDevices(const std::filesystem::path& deviceFolder)
{
    std::vector<Device> devices;
    std::error_code error;
    // The error_code form means an unreadable or missing folder simply gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(deviceFolder, error)) {
        const std::string name = entry.path().filename().string();
        // Only entries whose names begin with "video" are kept, such as video0 or video12.
        if (name.rfind("video", 0) == 0)
            devices.push_back(DescribeDevice(entry.path()));
    }
    // The sort compares path strings, so /dev/video10 sorts before /dev/video2.
    std::sort(devices.begin(), devices.end(), [](const Device& a, const Device& b) { return a.path < b.path; });
    return devices;
}

CameraSource::OpenResult CameraSource::OpenFirstDevice(const std::filesystem::path& deviceFolder)
{
    LOG_FUNCTION();
    // Closing first means any failure leaves the source closed.
    Close();
    bool anyAvailable = false;
    for (const Device& device : ListDevices(deviceFolder)) {
        if (!device.available)
            continue;
        anyAvailable = true;
        // Available devices are tried in sorted order, and the first that opens wins.
        if (OpenDevice(device.path))
            LOG_RETURN(OpenResult::kOpened);
    }
    // kNoCamera is returned only when no device reports capture. When some did but none opened,
    // the result is kFailed.
    if (!anyAvailable) {
        LOG_MESSAGE("No camera is attached.");
        LOG_RETURN(OpenResult::kNoCamera);
    }
    return LOG_FAILURE(OpenResult::kFailed);
}

bool CameraSource::OpenDevice(const std::string& devicePath)
{
    return OpenWithFormat("v4l2", devicePath.c_str());
}

bool CameraSource::OpenWithFormat(const char* formatName, const char* url)
{
    LOG_FUNCTION();
    Close();
    if (formatName == nullptr || url == nullptr
        || (strcmp(formatName, "v4l2") != 0 && strcmp(formatName, "lavfi") != 0))
        return LOG_FAILURE(false);
    // The state is built in a local object and moved into state only once everything has
    // succeeded. Any early return frees it and leaves the source closed.
    auto opened = std::make_unique<State>();
    if (!opened->input.OpenDevice(formatName, url, true))
        return LOG_FAILURE(false);
    opened->videoIndex = opened->input.FindStream(AVMEDIA_TYPE_VIDEO);
    if (opened->videoIndex < 0) {
        LOG_MESSAGE("The camera gives no pictures.");
        return LOG_FAILURE(false);
    }
    opened->decoder = opened->input.OpenDecoder(opened->videoIndex);
    opened->packet = av_packet_alloc();
    opened->frame = av_frame_alloc();
    opened->newest = av_frame_alloc();
    if (opened->decoder == nullptr || opened->packet == nullptr || opened->frame == nullptr || opened->newest == nullptr)
        return LOG_FAILURE(false);
    // The lavfi source always has a picture ready, so ReadFrame stops at the first one.
    opened->neverRunsDry = strcmp(formatName, "lavfi") == 0;
    // The size is fixed from the decoder at open time.
    opened->width = opened->decoder->width;
    opened->height = opened->decoder->height;
    LOG_VALUE("Camera width: %lld", opened->width);
    LOG_VALUE("Camera height: %lld", opened->height);
    state = std::move(opened);
    LOG_RETURN(true);
}

void CameraSource::Close()
{
    state.reset();
}

bool CameraSource::IsOpen() const
{
    return state != nullptr;
}

int32_t CameraSource::Width() const
{
    return state != nullptr ? state->width : 0;
}

int32_t CameraSource::Height() const
{
    return state != nullptr ? state->height : 0;
}

CameraSource::FrameResult CameraSource::ReadFrame(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    // The caller's buffer must hold 4 bytes per pixel in each row. Sides above kMaximumPictureSide
    // are refused.
    if (state == nullptr || pixels == nullptr || width <= 0 || height <= 0 || width > MediaInput::kMaximumPictureSide
        || height > MediaInput::kMaximumPictureSide || rowBytes < width * 4)
        return FrameResult::kFailed;
    State& camera = *state;
    bool haveFrame = false;
    // At most 8 packets are read per call.
    for (int32_t count = 0; count < kMaximumPacketsPerRead; ++count) {
        const int result = av_read_frame(camera.input.Context(), camera.packet);
        // EAGAIN from the non-blocking input means nothing is queued right now.
        if (result == AVERROR(EAGAIN))
            break;
        // A read error after a picture was decoded still returns that picture; the error shows up
        // on the next call.
        if (result < 0) {
            // The device went away (or the test source ended).
            if (!haveFrame)
                return FrameResult::kFailed;
            break;
        }
        // Packets from other streams, and packets the decoder refuses, are skipped but still
        // released.
        if (camera.packet->stream_index == camera.videoIndex && avcodec_send_packet(camera.decoder, camera.packet) >= 0) {
            while (avcodec_receive_frame(camera.decoder, camera.frame) == 0) {
                // Only the newest picture is shown; older queued ones are dropped unconverted.
                av_frame_unref(camera.newest);
                // Moving the reference leaves frame empty for the next receive and newest holding
                // only the latest picture.
                av_frame_move_ref(camera.newest, camera.frame);
                haveFrame = true;
            }
        }
        // The packet is released on each pass so it can be reused by the next av_read_frame.
        av_packet_unref(camera.packet);
        if (haveFrame && camera.neverRunsDry)
            break;
    }
    if (!haveFrame)
        return FrameResult::kNoFrame;
    // The picture is converted to the caller's size. newest is released whether or not the
    // conversion succeeds.
    const bool converted = camera.picture.Convert(camera.newest, pixels, width, height, rowBytes);
    av_frame_unref(camera.newest);
    return converted ? FrameResult::kNewFrame : FrameResult::kFailed;
}
