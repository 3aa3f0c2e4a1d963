// The looping drones: the nearest humming objects and map emitters on 16 channels, and the player's own drone.
#pragma once

#include "audio/DroneListenerSource.h"
#include "audio/DroneSourceFamily.h"
#include "audio/SoundLoopsChannel.h"
#include "audio/SoundLoopsSource.h"
#include "audio/SoundManagerVersion.h"

#include <cstdint>

class Mixer;
class SoundChannel;
class SoundEffects;
struct SoundCommand;
class VideoTimer;

// The global `soundLoops`. A drone is a channel that plays one sound over and over: two buffers are queued, each
// with a completion, and every frame a finished one is queued again. Every frame each drone's volume follows its
// source's position relative to the listener; a drone fades in over 0.9 s and out over 0.6 s. Every half second,
// or at once when a channel is idle, the sources are gathered from the registered families, sorted by distance,
// and channels move from far sources to near ones.
//
// Families join by registration (RegisterSourceFamily, SetAmbientSoundLayer, SetListenerSource); a family that
// has not joined simply has no sources. The player keeps no object addresses, only types and slot numbers, and
// allocates nothing after Initialize. Main thread only, except SoundLoopsSoundCallback, which only counts a
// channel's finished buffers.
class SoundLoops {
public:
    static constexpr uint32_t kDroneChannelCount = 16;
    static constexpr uint32_t kSourceCapacity = 100;
    static constexpr uint32_t kMaximumSources = 99;
    static constexpr uint16_t kNoFreeChannel = 57599;
    static constexpr double kFadeInTime = 0.9;
    static constexpr double kFadeOutTime = 0.6;
    static constexpr double kSortInterval = 0.5;
    static constexpr double kFullVolumeRadius = 128.0;

    SoundLoops();
    ~SoundLoops();
    SoundLoops(const SoundLoops&) = delete;
    SoundLoops& operator=(const SoundLoops&) = delete;

    // Joining: a family for source types 2 to 12 (null leaves), false for any other type.
    bool RegisterSourceFamily(SoundLoopsSourceType type, const DroneSourceFamily* family);
    // The map's ambient sound layer for this level (null for none); the game stores it before StartDroneSounds.
    void SetAmbientSoundLayer(const DroneSourceFamily* layer) { ambientLayer = layer; }
    // The registered family of a pooled type, or the ambient layer; null when none is there.
    [[nodiscard]] const DroneSourceFamily* Family(SoundLoopsSourceType type) const;
    void SetListenerSource(const DroneListenerSource* source) { listenerSource = source; }

    // Once; a second call returns true at once. False is fatal to start-up.
    [[nodiscard]] bool Initialize();
    void StartDroneSounds();
    void Update();
    void Draw() {}
    void FadeDroneSounds();
    void FadeOutPlayerChannel();
    void Silence();
    void SilencePlayerChannel();

    // Operations the game does not call.
    void ShutDown();
    void StartNewLevel();
    void SilenceChannel(uint16_t c);
    void FadeOutChannel(uint16_t c);
    [[nodiscard]] uint16_t GetNextChannel() const;
    [[nodiscard]] uint16_t GetChannelLimit() const { return static_cast<uint16_t>(channelLimit); }
    // Only 0 to 15.
    void SetChannelLimit(uint16_t n);
    void SuspendAllChannels();
    void ResumeAllChannels();
    void ContinueLocalizedDrone(uint16_t c);
    void ContinueLocalizedPlayerDrone();
    void AssignNextSoundSource(uint16_t c);
    void ReassignSoundChannels();
    void CheckNewSoundManagerAvailability();
    [[nodiscard]] static bool CheckVersionNumber(const SoundManagerVersion* version, uint8_t major, uint8_t minor,
                                                 uint8_t flag);

    // The volume of a drone at (x, y), level v and strength k (full volume within k × 128 units): left | right << 16.
    [[nodiscard]] uint32_t GetSimpleLocalizationVolume(double x, double y, double volume, double strength) const;
    // The player's own drone at level v, placed around the listener by speed, heading and roll.
    [[nodiscard]] uint32_t GetPlayerLocalizationVolume(double volume) const;
    void SortSoundSources();
    void StartLocalizedDrone(uint16_t c, SoundLoopsSource* source);
    void StartSimpleLocalizedDrone(uint16_t c);
    void StartLocalizedPlayerDrone();
    void StartSimpleLocalizedPlayerDrone();

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] bool IsAvailable() const { return available; }
    [[nodiscard]] bool IsEnabled() const { return enabled; }
    // The program clears it when it quits.
    void SetEnabled(bool on) { enabled = on; }
    [[nodiscard]] bool IsStarted() const { return started; }
    [[nodiscard]] bool IsFading() const { return fading; }
    [[nodiscard]] const SoundLoopsChannel& GetDroneChannel(uint32_t c) const { return drones[c]; }
    [[nodiscard]] const SoundLoopsChannel& GetPlayerChannel() const { return playerChannel; }
    [[nodiscard]] uint32_t GetSourceCount() const { return sourceCount; }
    [[nodiscard]] const SoundLoopsSource& GetSortedSource(uint32_t n) const { return *sortedSources[n]; }

    static SoundLoops* soundLoops;

private:
    struct Examined {
        bool found = false; // the object can be read at all
        bool gone = false;
        bool dying = false;
        double x = 0.0;
        double y = 0.0;
        double volumeFactor = 1.0;
    };

    [[nodiscard]] bool Ready() const;
    [[nodiscard]] double Now() const;
    void TakeListener();
    [[nodiscard]] static uint32_t Band(double distanceSquared);
    [[nodiscard]] static bool IsDying(SoundLoopsSourceType type, uint32_t mode);
    [[nodiscard]] Examined Examine(const SoundLoopsChannel& record) const;
    // Quiet, flush, no source, idle.
    void MakeIdle(SoundLoopsChannel& record);
    void QueueBufferAndCallback(SoundLoopsChannel& record, int16_t c);
    // Queues again as many buffers as have finished since the last frame, two at the most.
    void RequeueFinished(SoundLoopsChannel& record, int16_t c);
    void SendVolume(SoundLoopsChannel& record, uint32_t value);
    void Gather(const DroneSourceFamily* family, SoundLoopsSourceType type);
    static bool GatherOne(void* context, const DroneSourceFamily::Object& object);
    void StepFade(SoundLoopsChannel& record);
    void ReassignStep();
    static void ForgetSamples(void* player, uintptr_t begin, uintptr_t end);

    bool initialized = false;
    bool available = false;
    bool enabled = false;
    bool started = false;
    uint32_t channelLimit = kDroneChannelCount;
    VideoTimer* videoTimer = nullptr;
    SoundEffects* soundEffects = nullptr;
    const DroneListenerSource* listenerSource = nullptr;
    const DroneSourceFamily* families[14] = {};
    const DroneSourceFamily* ambientLayer = nullptr;
    SoundLoopsChannel playerChannel;
    SoundLoopsChannel drones[kDroneChannelCount];
    SoundLoopsSource sources[kSourceCapacity];
    SoundLoopsSource* sortedSources[kSourceCapacity] = {};
    uint32_t sourceCount = 0;
    SoundLoopsSourceType gatheringType = SoundLoopsSourceType::None;
    double lastSortTime = 0.0;
    double nearLimitSquared = 250000.0;
    double middleLimitSquared = 1000000.0;
    double boxHalfSize = 2000.0;
    double farLimitSquared = 4000000.0;
    bool newSoundManager = false;
    double listenerX = 0.0;
    double listenerY = 0.0;
    double listenerHeading = 0.0;
    bool fading = false;
    Mixer* mixer = nullptr;
    SoundLoops* previousInstance = nullptr;
};

// The drone channels' completion routine: counts a finished buffer on the channel record its command names.
void SoundLoopsSoundCallback(SoundChannel* channel, const SoundCommand* command);

extern SoundLoops soundLoops;
