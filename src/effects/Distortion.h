// One screen distortion wave: the frame drawn so far around a point, copied and redrawn as displaced ring bands.
#pragma once

#include <cstdint>
#include <memory>

class GLBuffer;
class MGLProperties;
class SpriteManager;
class VideoTimer;

// A slot of the distortion list. Its texture (a square of 256, 512 or 1024 pixels) is made once at start-up; a wave
// runs from StartDistortion until its end time. Shapes 0 to 8 expand and fade once, 9 and 10 are black holes,
// 11 to 13 endless ripples that follow an object and fade out two seconds after its flag turns false (one started
// without the object's pointers fades out after its first second). The picture is only displaced, never tinted.
// Needs the game's OpenGL context in SetUpDistortion and Draw. Main thread only.
class Distortion {
public:
    using DistortionType = uint32_t; // 0 to 13
    using DistortionSize = uint32_t; // 0, 1, 2
    static constexpr uint32_t kRings = 10;

    Distortion() = default;
    ~Distortion() = default;
    Distortion(Distortion&&) = default;
    Distortion& operator=(Distortion&&) = default;

    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool SetUpDistortion(DistortionSize newSize);
    // Ignored (still true) on a slot that is not set up or is busy. The three pointers, all given or all null,
    // make the wave follow an object; they must stay valid while the wave runs.
    bool StartDistortion(DistortionType newType, double newX, double newY, bool newSecondLayer, bool* newWatchedFlag,
                         double* newWatchedX, double* newWatchedY);
    void Update(double screenScale);
    void Draw(double screenScale);
    // The ring radii and texture radii of this frame from the type, progress and intensity.
    void ComputeRings();
    // The bands the type draws: from ring `first` to ring `last`.
    [[nodiscard]] uint32_t LastBandRing() const;

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    GLBuffer* glBuffer = nullptr;
    MGLProperties* glProperties = nullptr;
    bool initialized = false;
    bool setUp = false;
    bool active = false;
    DistortionType type = 0;
    DistortionSize size = 0;
    double x = 0.0, y = 0.0;
    double growth = 0.0;
    double fade = 0.0;
    double intensity = 0.0;
    double ringRadius[kRings] = {};
    double textureRadius[kRings] = {};
    double ringTable[kRings] = {};
    uint32_t ringCount = 0;
    double startTime = 0.0, fadeInEndTime = 0.0, fadeOutStartTime = 0.0, endTime = 0.0;
    double duration = 0.0;
    double progress = 0.0;
    bool secondLayer = false;
    std::unique_ptr<uint8_t[]> pixelBuffer;
    uint32_t texture = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t halfWidth = 0, halfHeight = 0;
    double radiusX = 0.0, radiusY = 0.0;
    bool tracking = false;
    bool* watchedFlag = nullptr;
    double* watchedX = nullptr;
    double* watchedY = nullptr;
    bool fadingOut = false;
    double offsetX = 0.0, offsetY = 0.0;
};
