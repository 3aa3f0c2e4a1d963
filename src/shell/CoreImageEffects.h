// The photo "moods": eleven picture filters with one intensity, applied to the live camera picture.
#pragma once

#include <cstdint>
#include <vector>

// One object for the run, the global `coreImageEffects` (CoreImageEffects::coreImageEffects). Mood 0 ("normal")
// leaves the picture as it is; moods 1 to 10 are our own filters on RGBA pixels with the parameters below
// (i = intensity 0..1, w = the picture's width):
//   1 happy: saturation 2i + 1          2 olden: sepia 0.7i + 0.3        3 gloomy: radius 6i + 4, 0.7i + 0.3
//   4 blurry: Gaussian radius 3i + 1    5 edgy: edges x (6i + 4)         6 artsy: edge work radius i + 0.25
//   7 pixelly: cells 8i + 2             8 crystalline: radius 6i + 4     9 bloated: bump w(0.3i + 0.3), 0.3i + 0.3
//   10 twisted: twirl w(0.3i + 0.3), angle -1.4i + 0.2
// The centre of 7 to 10 is (w/2, w/2). Main thread only.
class CoreImageEffects {
public:
    static constexpr uint32_t kMoodCount = 11;

    CoreImageEffects();
    ~CoreImageEffects();
    CoreImageEffects(const CoreImageEffects&) = delete;
    CoreImageEffects& operator=(const CoreImageEffects&) = delete;

    void SwitchToNextFilter();
    void SwitchToPrevFilter();
    [[nodiscard]] uint32_t GetFilterIndex() const { return mood; }
    void SetFilterIndex(uint32_t index) { mood = index < kMoodCount ? index : 0; }
    void SetFilterIntensity(double value);
    [[nodiscard]] float GetFilterIntensity() const { return intensity; }

    // Filters `pixels` (width x height RGBA, rows `width` x 4 apart) in place with the current mood.
    void RenderEffect(uint8_t* pixels, uint32_t width, uint32_t height);
    // The same with a mood and intensity given, for any caller.
    static void ApplyMood(uint32_t mood, float intensity, uint8_t* pixels, uint32_t width, uint32_t height);

    static CoreImageEffects* coreImageEffects;

private:
    uint32_t mood = 0;
    float intensity = 0.5f;
    // The working copy a filter reads from, kept between calls.
    std::vector<uint8_t> scratch;
};

extern CoreImageEffects coreImageEffects;

// The rectangle of the drawing buffer whose lower-left corner is (x, y), in window pixels, filtered in place with
// the current mood (read back, filtered, drawn again). Nothing for mood 0 or an empty rectangle.
void CoreImageEffectsApplyFilter(int64_t x, int64_t y, int64_t width, int64_t height);
// The same for a picture held in memory (width x height RGBA, rows width x 4 apart), filtered in place.
void CoreImageEffectsFilterPicture(uint8_t* pixels, uint32_t width, uint32_t height);
void CoreImageEffectsSwitchToNextFilter();
void CoreImageEffectsSwitchToPrevFilter();
void CoreImageEffectsSetFilterIntensity(double intensity);
// The localized name of the current mood; empty until the first CoreImageEffectsApplyFilter or
// CoreImageEffectsFilterPicture.
const char* CoreImageEffectsGetFilterMoodName();
