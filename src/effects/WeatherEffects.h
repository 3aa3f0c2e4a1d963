// The weather overlay: one animated, repeating texture quad over the play area, blended additively.
#pragma once

#include <cstdint>

class SpriteImage;
class SpriteManager;
class VideoTimer;

// The global `weatherEffects`. Up to 16 sprite images with consecutive IDs form the animation; each corner of the
// quad has its own strength, constant or drifting between random gusts. The level start sets it up and starts it
// (or turns it off); Update and Draw run every frame of play. Main thread only.
class WeatherEffects {
public:
    static constexpr uint32_t kMaximumFrames = 16;

    WeatherEffects();
    ~WeatherEffects();

    [[nodiscard]] bool Initialize();
    // False when a frame image is missing ("Could not access weather sprite with ID %d."); the overlay then stays
    // off even after StartWeatherEffects. A frame count above 16 uses 16; a texture scale that is not positive
    // draws nothing.
    bool SetUpWeatherEffect(uint32_t firstSpriteID, int32_t count, bool withGusts, double intensity, double variation,
                            double gustInterval, double newTextureScale, double newFrameRate, double newAreaWidth,
                            double newAreaHeight);
    void StartWeatherEffects();
    void TurnOff() { on = 0; }
    void Update();
    // The quad in logical screen units, from the ship's nominal and actual view positions, the background's scroll
    // offsets and the zoom.
    void Draw(double shipX, double shipY, double viewX, double viewY, double backgroundXOffset,
              double backgroundYOffset, double screenScale) const;

    // The quad Draw uses: left, bottom, right, top.
    struct Quad {
        double left, bottom, right, top;
    };
    [[nodiscard]] Quad QuadFor(double shipX, double shipY, double viewX, double viewY, double screenScale) const;

    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    bool setUp = false;
    uint32_t on = 0;
    double areaWidth = 0.0, areaHeight = 0.0;
    bool gusts = false;
    uint32_t frameCount = 0;
    double position = 0.0;
    double frameRate = 0.0;
    uint32_t currentFrame = 0;
    double textureScale = 1.0;
    double cornerAlpha[4] = {};
    double gustStart[4] = {}, gustEnd[4] = {};
    double gustStartAlpha[4] = {}, gustTargetAlpha[4] = {};
    double minimumAlpha = 0.0, maximumAlpha = 0.0;
    double maximumGustInterval = 0.0, minimumGustInterval = 0.0;
    SpriteImage* frameImage[kMaximumFrames] = {};
    uint32_t frameTexture[kMaximumFrames] = {};
    double frameWidth[kMaximumFrames] = {}, frameHeight[kMaximumFrames] = {};
    double frameUScale[kMaximumFrames] = {}, frameVScale[kMaximumFrames] = {};

    static WeatherEffects* weatherEffects;

private:
    void ClearGusts();

    WeatherEffects* previousInstance = nullptr;
};

extern WeatherEffects weatherEffects;
