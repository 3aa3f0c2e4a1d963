// The drone player: gathering and sorting sources, starting, fading, re-queueing and reassigning drones.
#include "audio/SoundLoops.h"

#include "audio/AudioOutput.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundEffects.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "platform/Mixer.h"
#include "platform/SoundCommand.h"

#include <algorithm>
#include <cmath>

namespace {

// Plays looping drone sounds for world objects around the listener and for the player's own
// aircraft. Until Update has started the drones, it gathers sources from the ambient layer and the
// registered families, sorts them by squared distance and starts the nearest on the first
// channelLimit channels. On later frames it moves and re-weights every busy channel, fades
// channels whose source is gone, outside the box or dying, and fills or swaps channels from a
// fresh sort. Each drone keeps two buffers queued, each followed by a callback:
// SoundLoopsSoundCallback counts finished buffers in an atomic on the mixer's side, and Update
// queues that many again. Initialize must succeed before anything plays.
constexpr uint32_t kNoChannel = SoundLoopsSource::kNoChannel;
constexpr double kPi = 3.14159265358979323846;

// Truncates to the mixer's 16-bit side volume: 300.7 gives 300 and anything above 65535 gives
// 65535. Zero, negatives and NaN give 0, because the negated comparison is also true for NaN.
uint16_t SideVolume(double value)
{
    if (!(value > 0.0))
        return 0;
    return static_cast<uint16_t>(std::min(std::trunc(value), 65535.0));
}

// Full volume within `radius`, beyond it falling off as radius / distance; the ear at (earX, 0) relative to the
// source's offset (a, q).
uint32_t PackedVolume(double a, double b, double verticalSquared, double radius, double volume)
{
    const double leftDistance = std::sqrt(a * a + verticalSquared);
    const double rightDistance = std::sqrt(b * b + verticalSquared);
    // a / distance lies in [-1, 1], so each gain lies in [0, 1]; at zero distance the side gets
    // full gain. Example: a = 16 with verticalSquared 256 gives a distance of about 22.6 and a
    // gain of (0.707 + 1) / 2 ≈ 0.854.
    double leftGain = leftDistance > 0.0 ? (a / leftDistance + 1.0) * 0.5 : 1.0;
    double rightGain = rightDistance > 0.0 ? (b / rightDistance + 1.0) * 0.5 : 1.0;
    // Example: with radius 100, a side 200 units away keeps half its directional gain.
    if (leftDistance > radius)
        leftGain = leftGain * radius / leftDistance;
    if (rightDistance > radius)
        rightGain = rightGain * radius / rightDistance;
    // 256 is full in the mixer's units: a gain of 0.5 at volume 1.0 sends 128 to that side.
    return SoundCommand::PackVolume(SideVolume(leftGain * volume * 256.0), SideVolume(rightGain * volume * 256.0));
}

// Relies on the enum order: every type from EnemyAircraft through AirBarrier counts, and its value
// indexes `families`. AmbientEmitter lies outside this range and is served by `ambientLayer`.
bool IsPooledType(SoundLoopsSourceType type)
{
    return type >= SoundLoopsSourceType::EnemyAircraft && type <= SoundLoopsSourceType::AirBarrier;
}

} // namespace

// The global instance; the constructor points the static `soundLoops` at the object most recently
// constructed.
SoundLoops soundLoops;
SoundLoops* SoundLoops::soundLoops = nullptr;

// Runs on the mixer's side. Param2 carries the record that QueueBufferAndCallback passed, and only
// the atomic `finished` counter is touched, so the main thread can read and clear it in
// RequeueFinished.
void SoundLoopsSoundCallback(SoundChannel*, const SoundCommand* command)
{
    auto* record = static_cast<SoundLoopsChannel*>(command->Param2Pointer());
    if (record != nullptr)
        record->finished.fetch_add(1, std::memory_order_acq_rel);
}

// The previous static pointer is kept so the destructor can restore it.
SoundLoops::SoundLoops()
    : previousInstance(soundLoops)
{
    // Before the first sort, each slot of `sortedSources` points at the source of the same index.
    for (uint32_t i = 0; i < kSourceCapacity; ++i)
        sortedSources[i] = &sources[i];
    soundLoops = this;
}

// Disposes every drone channel and the player channel, leaves the sample guard, and restores the
// static pointer only if it still names this object.
SoundLoops::~SoundLoops()
{
    available = false;
    for (SoundLoopsChannel& record : drones)
        AudioOutput::DisposeChannel(mixer, record.channel);
    AudioOutput::DisposeChannel(mixer, playerChannel.channel);
    SampleMemoryGuard::Unregister(this);
    if (soundLoops == this)
        soundLoops = previousInstance;
}

// Only pooled types are accepted. A second call for the same type replaces the family; ambient
// emitters are reached through `ambientLayer` instead.
bool SoundLoops::RegisterSourceFamily(SoundLoopsSourceType type, const DroneSourceFamily* family)
{
    if (!IsPooledType(type))
        return false;
    families[static_cast<uint32_t>(type)] = family;
    return true;
}

const DroneSourceFamily* SoundLoops::Family(SoundLoopsSourceType type) const
{
    if (type == SoundLoopsSourceType::AmbientEmitter)
        return ambientLayer;
    return IsPooledType(type) ? families[static_cast<uint32_t>(type)] : nullptr;
}

// Returns true at once after a success. After a failure, channels that were already allocated are
// kept and reused by the next attempt, because only null channels are allocated.
bool SoundLoops::Initialize()
{
    if (initialized)
        return true;
    LOG_FUNCTION();
    LOG_MESSAGE("Initializing SoundLoops object.");
    videoTimer = VideoTimer::videoTimer;
    soundEffects = SoundEffects::soundEffects;
    if (videoTimer == nullptr || soundEffects == nullptr)
        return LOG_FAILURE(false);
    CheckNewSoundManagerAvailability();
    if (!newSoundManager) {
        LOG_MESSAGE("New sound manager not available, so SoundLoops initialization failed!");
        return LOG_FAILURE(false);
    }
    mixer = AudioOutput::GetMixer();
    for (uint32_t i = 0; i < kDroneChannelCount; ++i) {
        LOG_VALUE("Allocating sound channel %lld.", i);
        if (drones[i].channel == nullptr)
            drones[i].channel = AudioOutput::NewChannel(&SoundLoopsSoundCallback, SoundChannel::Interpolation::Linear);
        // A failure here leaves the channels opened before it allocated and `initialized` false.
        if (drones[i].channel == nullptr) {
            LOG_VALUE("Allocation of sound channel returned error %lld.", -1);
            LOG_MESSAGE("SoundLoops object initialization failed!");
            available = false;
            return LOG_FAILURE(false);
        }
        drones[i].state = SoundLoopsChannel::kIdle;
        drones[i].sourceType = SoundLoopsSourceType::None;
        drones[i].finished.store(0);
    }
    if (playerChannel.channel == nullptr)
        playerChannel.channel = AudioOutput::NewChannel(&SoundLoopsSoundCallback, SoundChannel::Interpolation::Linear);
    if (playerChannel.channel == nullptr) {
        LOG_VALUE("Allocation of player sound channel returned error %lld.", -1);
        LOG_MESSAGE("SoundLoops object initialization failed!");
        available = false;
        return LOG_FAILURE(false);
    }
    playerChannel.state = SoundLoopsChannel::kIdle;
    playerChannel.sourceType = SoundLoopsSourceType::None;
    playerChannel.finished.store(0);
    (void)SampleMemoryGuard::Register(this, &SoundLoops::ForgetSamples);
    initialized = true;
    available = true;
    enabled = true;
    started = false;
    lastSortTime = 0.0;
    // These are 500², 1000² and 2000², the same thresholds Band uses; boxHalfSize is the
    // half-width of the square test in Update.
    nearLimitSquared = 250000.0;
    middleLimitSquared = 1000000.0;
    boxHalfSize = 2000.0;
    farLimitSquared = 4000000.0;
    TakeListener();
    for (SoundLoopsSource& source : sources)
        source = SoundLoopsSource{};
    sourceCount = 0;
    LOG_MESSAGE("SoundLoops object initialization was successful.");
    LOG_RETURN(true);
}

// Update tests only the first three conditions; starting and continuing a drone also need the new
// sound manager.
bool SoundLoops::Ready() const
{
    return initialized && available && enabled && newSoundManager;
}

double SoundLoops::Now() const
{
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

// Without a listener source or a current aircraft, the listener sits at the origin facing heading
// 0.
void SoundLoops::TakeListener()
{
    DroneListenerSource::Aircraft aircraft;
    if (listenerSource != nullptr && listenerSource->GetCurrentAircraft(&aircraft)) {
        listenerX = aircraft.x;
        listenerY = aircraft.y;
        listenerHeading = aircraft.heading;
    } else {
        listenerX = 0.0;
        listenerY = 0.0;
        listenerHeading = 0.0;
    }
}

// Example: a source 700 units away has a squared distance of 490000 and falls in band 1. Exactly
// 500 units (250000) is already band 1, because band 0 needs strictly less. Band 3 sources are
// never given a channel.
uint32_t SoundLoops::Band(double distanceSquared)
{
    if (distanceSquared < 250000.0)
        return 0;
    if (distanceSquared <= 1000000.0)
        return 1;
    if (distanceSquared <= 4000000.0)
        return 2;
    return 3;
}

// Each type marks a different mode value as dying; Update fades a playing drone out once its
// source reports that mode.
bool SoundLoops::IsDying(SoundLoopsSourceType type, uint32_t mode)
{
    switch (type) {
    case SoundLoopsSourceType::EnemyAircraft:
    case SoundLoopsSourceType::EnemyHelicopter:
    case SoundLoopsSourceType::Rogue:
        return mode == 2 || mode == 3;
    case SoundLoopsSourceType::Goody:
        return mode == 2;
    case SoundLoopsSourceType::Teleporter:
    case SoundLoopsSourceType::GroundUnit:
    case SoundLoopsSourceType::Carrier:
    case SoundLoopsSourceType::AirBarrier:
        return mode == 3;
    case SoundLoopsSourceType::Boss:
    case SoundLoopsSourceType::GroundBoss:
    case SoundLoopsSourceType::SnakeBoss:
        return mode == 4;
    default:
        return false;
    }
}

// The two ears sit 8 units either side of listenerX. A vertical offset under 8 is replaced by 16
// (256 = 16²), so a source level with the listener never has zero distance. Example: a source
// straight ahead 100 units away gives a = b = 8, distances of about 100.3 and equal gains of about
// 0.54 before the radius falloff.
uint32_t SoundLoops::GetSimpleLocalizationVolume(double x, double y, double volume, double strength) const
{
    const double dy = y - listenerY;
    const double verticalSquared = std::fabs(dy) < 8.0 ? 256.0 : dy * dy;
    const double a = (listenerX + 8.0) - x;
    const double b = x - (listenerX - 8.0);
    return PackedVolume(a, b, verticalSquared, strength * kFullVolumeRadius, volume);
}

// The player's drone sits at a virtual point (3 − speedLevel) × 128 units away, so a speed level
// of 1 puts it 256 away and higher speed levels bring it nearer. With no aircraft it is 384 away,
// as for speed level 0.
uint32_t SoundLoops::GetPlayerLocalizationVolume(double volume) const
{
    DroneListenerSource::Aircraft aircraft;
    const bool present = listenerSource != nullptr && listenerSource->GetCurrentAircraft(&aircraft);
    const double distance = present ? (3.0 - aircraft.speedLevel) * 128.0 : 384.0;
    // The heading term is at most π/4. The tilt, which is the loop angle in manoeuvre states 3 and
    // 4 and the roll angle otherwise, scales it by 2·sin(tilt) + 1. At heading 0 the point lies
    // straight ahead and both sides are equal.
    const double heading = std::sin(listenerHeading) * kPi / 4.0;
    double tilt = 0.0;
    if (present)
        tilt = aircraft.manoeuvreState == 3 || aircraft.manoeuvreState == 4 ? aircraft.loopAngle : aircraft.rollAngle;
    const double turn = (2.0 * std::sin(tilt * kPi / 180.0) + 1.0) * heading;
    const double x = std::sin(turn) * distance;
    const double y = std::cos(turn) * distance;
    return PackedVolume(8.0 - x, x + 8.0, y * y, kFullVolumeRadius, volume);
}

// Called once per active object of the family being gathered. Emitters need only be active; other
// objects must also have their drone in use.
bool SoundLoops::GatherOne(void* context, const DroneSourceFamily::Object& object)
{
    auto* self = static_cast<SoundLoops*>(context);
    const bool emitter = self->gatheringType == SoundLoopsSourceType::AmbientEmitter;
    if (!object.active || (!emitter && !object.droneInUse))
        return true;
    // The offset is measured from the listener that TakeListener read last, so it must run before
    // a sort.
    SoundLoopsSource& source = self->sources[self->sourceCount++];
    source.type = self->gatheringType;
    source.index = object.slot;
    const double dx = self->listenerX - object.x;
    const double dy = self->listenerY - object.y;
    source.distanceSquared = dx * dx + dy * dy;
    source.band = Band(source.distanceSquared);
    source.channel = kNoChannel;
    // The record that reaches the capacity is dropped: 99 sources take part.
    if (self->sourceCount == kSourceCapacity) {
        self->sourceCount = kMaximumSources;
        // Setting the type to None is the signal that SortSoundSources reads as the store being
        // full.
        self->gatheringType = SoundLoopsSourceType::None;
        return false;
    }
    return true;
}

// The callback receives only the context and the object, so the type to stamp on each source is
// passed through `gatheringType`.
void SoundLoops::Gather(const DroneSourceFamily* family, SoundLoopsSourceType type)
{
    if (family == nullptr || !family->IsSetUp())
        return;
    gatheringType = type;
    family->VisitActiveObjects(&SoundLoops::GatherOne, this);
}

// Ambient emitters are gathered first, then the pooled families in enum order. Once the store
// fills, every later family is skipped.
void SoundLoops::SortSoundSources()
{
    sourceCount = 0;
    bool full = false;
    const auto gather = [&](const DroneSourceFamily* family, SoundLoopsSourceType type) {
        if (full)
            return;
        Gather(family, type);
        full = sourceCount == kMaximumSources && gatheringType == SoundLoopsSourceType::None;
    };
    gather(ambientLayer, SoundLoopsSourceType::AmbientEmitter);
    for (uint32_t type = static_cast<uint32_t>(SoundLoopsSourceType::EnemyAircraft);
         type <= static_cast<uint32_t>(SoundLoopsSourceType::AirBarrier); ++type)
        gather(families[type], static_cast<SoundLoopsSourceType>(type));

    // Insertion by distance; among equal distances the source gathered later goes first.
    uint32_t sorted = 0;
    // Example: distances gathered as 9, 4a, 4b sort to [9], then [4a, 9], then [4b, 4a, 9]. The
    // scan for 4b stops at the first entry that is not smaller than it.
    for (uint32_t i = 0; i < sourceCount; ++i) {
        SoundLoopsSource* source = &sources[i];
        if (sorted == 0 || source->distanceSquared > sortedSources[sorted - 1]->distanceSquared) {
            sortedSources[sorted++] = source;
            continue;
        }
        uint32_t place = 0;
        while (sortedSources[place]->distanceSquared < source->distanceSquared)
            ++place;
        for (uint32_t j = sorted; j > place; --j)
            sortedSources[j] = sortedSources[j - 1];
        sortedSources[place] = source;
        ++sorted;
    }
    // The channel marks are rebuilt from the busy drones below channelLimit: a drone finds its
    // source by type and slot, and sources that match no drone keep kNoChannel.
    for (uint32_t c = 0; c < channelLimit; ++c) {
        const SoundLoopsChannel& record = drones[c];
        if (record.state == SoundLoopsChannel::kIdle)
            continue;
        for (uint32_t i = 0; i < sourceCount; ++i) {
            SoundLoopsSource* source = sortedSources[i];
            if (source->type == record.sourceType && source->index == record.sourceIndex) {
                source->channel = c;
                break;
            }
        }
    }
}

// The value is remembered so ResumeAllChannels can send it again after SuspendAllChannels has
// muted the channel.
void SoundLoops::SendVolume(SoundLoopsChannel& record, uint32_t value)
{
    record.volumeValue = value;
    if (record.channel != nullptr)
        (void)record.channel->DoImmediate(SoundCommand::VolumeCommand(value));
}

// The callback is queued after its buffer, so it fires when that buffer has played. It carries the
// channel number and the record. Nothing is queued while the record has no sound, for example
// after ForgetSamples has cleared it.
void SoundLoops::QueueBufferAndCallback(SoundLoopsChannel& record, int16_t c)
{
    if (record.channel == nullptr || !record.hasSound)
        return;
    (void)record.channel->DoCommand(SoundCommand::BufferCommand(&record.sound));
    (void)record.channel->DoCommand(SoundCommand::CallBackCommand(c, &record));
}

void SoundLoops::RequeueFinished(SoundLoopsChannel& record, int16_t c)
{
    // The exchange takes the count and clears it in one step, so callbacks arriving later are
    // counted for the next frame. The refill is capped at the number of queued buffers.
    const uint32_t finished = std::min(record.finished.exchange(0, std::memory_order_acq_rel),
        SoundLoopsChannel::kQueuedBuffers);
    for (uint32_t buffer = 0; buffer < finished; ++buffer)
        QueueBufferAndCallback(record, c);
}

// The source type goes to None, so SortSoundSources matches no source to this channel and Update
// counts it as free.
void SoundLoops::MakeIdle(SoundLoopsChannel& record)
{
    if (record.channel != nullptr) {
        (void)record.channel->DoImmediate(SoundCommand::QuietCommand());
        (void)record.channel->DoImmediate(SoundCommand::FlushCommand());
    }
    record.sourceType = SoundLoopsSourceType::None;
    record.state = SoundLoopsChannel::kIdle;
}

// Does nothing unless the player is ready, the channel is valid and the source has no channel yet.
// Goodies need mode 1; enemy aircraft, helicopters and rogues need to be active, to have their
// drone in use and to be in mode 1; other pooled types need only to be active with their drone in
// use. Every non-emitter also needs a category.
void SoundLoops::StartLocalizedDrone(uint16_t c, SoundLoopsSource* source)
{
    if (!Ready() || c >= kDroneChannelCount || source == nullptr || source->channel != kNoChannel)
        return;
    const SoundLoopsSourceType type = source->type;
    if (!IsPooledType(type) && type != SoundLoopsSourceType::AmbientEmitter)
        return;
    const DroneSourceFamily* family = Family(type);
    DroneSourceFamily::Object object;
    if (family == nullptr || !family->IsSetUp() || !family->GetObjectInSlot(source->index, &object))
        return;
    const bool emitter = type == SoundLoopsSourceType::AmbientEmitter;
    if (emitter) {
        if (!object.active)
            return;
    } else {
        if (type == SoundLoopsSourceType::Goody) {
            if (object.mode != 1)
                return;
        } else {
            if (!object.active || !object.droneInUse)
                return;
            const bool mustFly = type == SoundLoopsSourceType::EnemyAircraft
                || type == SoundLoopsSourceType::EnemyHelicopter || type == SoundLoopsSourceType::Rogue;
            if (mustFly && object.mode != 1)
                return;
        }
        if (object.category == DroneSourceFamily::kNoCategory)
            return;
    }
    SoundLoopsChannel& record = drones[c];
    record.sourceType = type;
    record.sourceIndex = source->index;
    record.fadeLevel = 0.0;
    record.fadeStart = Now();
    record.finished.store(0, std::memory_order_release);
    double level = 0.0;
    // An emitter plays its own effect, while other sources take the next pick from their
    // category's play list. The header is copied into the record because the one
    // GetSoundEffectProperties returns is valid only until its next call.
    const SoundHeader* header = emitter ? soundEffects->GetSoundEffectProperties(object.soundEffectIndex, nullptr, &level)
                                        : soundEffects->PickRandomSound(object.category, nullptr, nullptr, &level);
    if (header == nullptr)
        return;
    record.sound = *header;
    record.hasSound = true;
    record.soundLevel = level;
    record.lastX = object.x;
    record.lastY = object.y;
    // The percentages become fractions: 50 gives 0.5 for the volume and 0.5 times
    // kFullVolumeRadius for the full-volume radius.
    record.volumeFactor = emitter ? object.volumePercent / 100.0 : 1.0;
    record.strength = emitter ? object.strengthPercent / 100.0 : 1.0;
    StartSimpleLocalizedDrone(c);
    source->channel = c;
}

// Flushing and quieting drop what the channel was playing. The first volume is sent at fadeLevel
// 0, so the drone starts silent, and two buffers are queued so that one is waiting while the other
// plays. StepFade then raises the level.
void SoundLoops::StartSimpleLocalizedDrone(uint16_t c)
{
    if (c >= kDroneChannelCount)
        return;
    SoundLoopsChannel& record = drones[c];
    if (record.channel == nullptr)
        return;
    (void)record.channel->DoImmediate(SoundCommand::FlushCommand());
    (void)record.channel->DoImmediate(SoundCommand::QuietCommand());
    record.fadeLevel = 0.0;
    SendVolume(record, GetSimpleLocalizationVolume(record.lastX, record.lastY,
                           record.volumeFactor * record.fadeLevel * record.soundLevel, record.strength));
    record.finished.store(0, std::memory_order_release);
    QueueBufferAndCallback(record, static_cast<int16_t>(c));
    QueueBufferAndCallback(record, static_cast<int16_t>(c));
    record.state = SoundLoopsChannel::kFadingIn;
}

// The player's drone uses its own channel with slot 0, and its sound is always picked from the
// aircraft's category. It starts only when the aircraft has its drone in use.
void SoundLoops::StartLocalizedPlayerDrone()
{
    if (!Ready())
        return;
    DroneListenerSource::Aircraft aircraft;
    if (listenerSource == nullptr || !listenerSource->GetCurrentAircraft(&aircraft) || !aircraft.droneInUse
        || aircraft.category == DroneListenerSource::kNoCategory)
        return;
    playerChannel.sourceType = SoundLoopsSourceType::PlayerAircraft;
    playerChannel.sourceIndex = 0;
    playerChannel.fadeLevel = 0.0;
    playerChannel.fadeStart = Now();
    playerChannel.finished.store(0, std::memory_order_release);
    double level = 0.0;
    const SoundHeader* header = soundEffects->PickRandomSound(aircraft.category, nullptr, nullptr, &level);
    if (header == nullptr)
        return;
    playerChannel.sound = *header;
    playerChannel.hasSound = true;
    playerChannel.soundLevel = level;
    StartSimpleLocalizedPlayerDrone();
}

// Same sequence as a world drone, with 0 as the channel number in each callback.
void SoundLoops::StartSimpleLocalizedPlayerDrone()
{
    if (playerChannel.channel == nullptr)
        return;
    (void)playerChannel.channel->DoImmediate(SoundCommand::FlushCommand());
    (void)playerChannel.channel->DoImmediate(SoundCommand::QuietCommand());
    playerChannel.fadeLevel = 0.0;
    SendVolume(playerChannel, GetPlayerLocalizationVolume(playerChannel.fadeLevel * playerChannel.soundLevel));
    playerChannel.finished.store(0, std::memory_order_release);
    QueueBufferAndCallback(playerChannel, 0);
    QueueBufferAndCallback(playerChannel, 0);
    playerChannel.state = SoundLoopsChannel::kFadingIn;
}

void SoundLoops::StartDroneSounds()
{
    // The listener first: the sources' distances are measured from it.
    TakeListener();
    // Nearest sources go first; band 3 sources are skipped without using up a channel.
    SortSoundSources();
    uint32_t c = 0;
    for (uint32_t i = 0; i < sourceCount && c < channelLimit; ++i) {
        SoundLoopsSource* source = sortedSources[i];
        if (source->band == 3)
            continue;
        StartLocalizedDrone(static_cast<uint16_t>(c), source);
        source->channel = c;
        ++c;
    }
    StartLocalizedPlayerDrone();
    // Clearing `started`'s partner flags here lets Update move from starting drones to keeping
    // them going.
    fading = false;
    started = true;
}

// A source counts as gone when its family is missing or not set up, when its slot is empty, or
// when the object is inactive. When it is found, the emitter volume percentage is re-read so
// changes take effect on every frame.
SoundLoops::Examined SoundLoops::Examine(const SoundLoopsChannel& record) const
{
    Examined examined;
    const DroneSourceFamily* family = Family(record.sourceType);
    DroneSourceFamily::Object object;
    if (family == nullptr || !family->IsSetUp() || !family->GetObjectInSlot(record.sourceIndex, &object)) {
        examined.gone = true;
        return examined;
    }
    examined.found = true;
    examined.x = object.x;
    examined.y = object.y;
    examined.gone = !object.active;
    examined.dying = IsDying(record.sourceType, object.mode);
    examined.volumeFactor =
        record.sourceType == SoundLoopsSourceType::AmbientEmitter ? object.volumePercent / 100.0 : 1.0;
    return examined;
}

// Both ramps are linear: halfway through a fade-out the level is 0.5, and past its end the channel
// is made idle. Past the end of a fade-in the level is 1 and the state becomes playing. Idle and
// playing records are left unchanged.
void SoundLoops::StepFade(SoundLoopsChannel& record)
{
    const double now = Now();
    if (record.state == SoundLoopsChannel::kFadingOut) {
        if (now > record.fadeStart + kFadeOutTime)
            MakeIdle(record);
        else
            record.fadeLevel = (record.fadeStart + kFadeOutTime - now) / kFadeOutTime;
    } else if (record.state == SoundLoopsChannel::kFadingIn) {
        if (now > record.fadeStart + kFadeInTime) {
            record.fadeLevel = 1.0;
            record.state = SoundLoopsChannel::kPlaying;
        } else {
            record.fadeLevel = (now - record.fadeStart) / kFadeInTime;
        }
    }
}

void SoundLoops::Update()
{
    if (!(initialized && available && enabled))
        return;
    // The first update after Initialize, Silence or StartNewLevel only starts the drones.
    if (!started) {
        StartDroneSounds();
        return;
    }
    TakeListener();
    const double now = Now();
    uint32_t firstIdle = kNoChannel;
    for (uint32_t c = 0; c < channelLimit; ++c) {
        SoundLoopsChannel& record = drones[c];
        if (record.state == SoundLoopsChannel::kIdle) {
            if (firstIdle == kNoChannel)
                firstIdle = c;
            continue;
        }
        const Examined examined = Examine(record);
        // A source that is no longer found keeps its last position while it fades out.
        if (examined.found) {
            record.lastX = examined.x;
            record.lastY = examined.y;
            record.volumeFactor = examined.volumeFactor;
        }
        // This is a square test on each axis with half-width boxHalfSize, separate from the
        // circular distance bands.
        const bool away = examined.found
            && (std::fabs(listenerX - examined.x) > boxHalfSize || std::fabs(listenerY - examined.y) > boxHalfSize);
        const bool sounding = record.state == SoundLoopsChannel::kPlaying || record.state == SoundLoopsChannel::kFadingIn;
        // A gone or distant source fades a channel that is playing or fading in. Dying fades only
        // a channel that is fully playing.
        if (((examined.gone || away) && sounding)
            || (examined.dying && record.state == SoundLoopsChannel::kPlaying)) {
            record.state = SoundLoopsChannel::kFadingOut;
            record.fadeStart = now;
        }
        StepFade(record);
        if (record.state == SoundLoopsChannel::kIdle)
            continue;
        SendVolume(record, GetSimpleLocalizationVolume(record.lastX, record.lastY,
                               record.soundLevel * record.fadeLevel * record.volumeFactor, record.strength));
        RequeueFinished(record, static_cast<int16_t>(c));
    }

    // While FadeDroneSounds is in effect, no channel is refilled or swapped. At most one idle
    // channel is refilled per frame, from a fresh sort; otherwise a resort and swap run once every
    // kSortInterval seconds.
    if (!fading) {
        if (firstIdle != kNoChannel) {
            MakeIdle(drones[firstIdle]);
            SortSoundSources();
            AssignNextSoundSource(static_cast<uint16_t>(firstIdle));
        } else if (now > lastSortTime + kSortInterval) {
            lastSortTime = now;
            SortSoundSources();
            ReassignStep();
        }
    }

    // The player channel is stepped and re-placed every frame, even during a general fade.
    StepFade(playerChannel);
    if (playerChannel.state != SoundLoopsChannel::kIdle) {
        SendVolume(playerChannel, GetPlayerLocalizationVolume(playerChannel.soundLevel * playerChannel.fadeLevel));
        RequeueFinished(playerChannel, 0);
    }
}

// Each round takes the first band-2 source that has a channel and lies after an unassigned band-0
// source, frees its channel, and starts that near source on it. Band-1 sources are never swapped.
// Every round frees one band-2 channel, so the loop ends.
void SoundLoops::ReassignStep()
{
    for (;;) {
        SoundLoopsSource* nearSource = nullptr;
        SoundLoopsSource* farSource = nullptr;
        for (uint32_t i = 0; i < sourceCount; ++i) {
            SoundLoopsSource* source = sortedSources[i];
            if (source->band == 0 && source->channel == kNoChannel) {
                nearSource = source;
            } else if (source->band == 2 && source->channel != kNoChannel && nearSource != nullptr) {
                farSource = source;
                break;
            }
        }
        if (nearSource == nullptr || farSource == nullptr)
            return;
        const uint32_t c = farSource->channel;
        MakeIdle(drones[c]);
        farSource->channel = kNoChannel;
        StartLocalizedDrone(static_cast<uint16_t>(c), nearSource);
    }
}

// Gives the channel to the nearest source that has no channel and lies within band 2.
void SoundLoops::AssignNextSoundSource(uint16_t c)
{
    for (uint32_t i = 0; i < sourceCount; ++i) {
        SoundLoopsSource* source = sortedSources[i];
        if (source->channel == kNoChannel && source->band != 3) {
            StartLocalizedDrone(c, source);
            return;
        }
    }
}

// Resets the sort timer, so Update's periodic swap waits a full interval after this call.
void SoundLoops::ReassignSoundChannels()
{
    lastSortTime = Now();
    SortSoundSources();
    ReassignStep();
}

// Setting `fading` stops refills and swaps in Update until Silence clears it or StartDroneSounds
// runs again.
void SoundLoops::FadeDroneSounds()
{
    const double now = Now();
    const auto fadeOut = [now](SoundLoopsChannel& record) {
        if (record.state == SoundLoopsChannel::kPlaying || record.state == SoundLoopsChannel::kFadingIn) {
            record.state = SoundLoopsChannel::kFadingOut;
            record.fadeStart = now;
        }
    };
    for (uint32_t c = 0; c < channelLimit; ++c)
        fadeOut(drones[c]);
    fadeOut(playerChannel);
    fading = true;
}

void SoundLoops::FadeOutPlayerChannel()
{
    if (playerChannel.state == SoundLoopsChannel::kPlaying || playerChannel.state == SoundLoopsChannel::kFadingIn) {
        playerChannel.state = SoundLoopsChannel::kFadingOut;
        playerChannel.fadeStart = Now();
    }
}

// Every drone is silenced, including those above the limit. Clearing `started` makes the next
// Update sort again and restart.
void SoundLoops::Silence()
{
    for (SoundLoopsChannel& record : drones)
        MakeIdle(record);
    MakeIdle(playerChannel);
    started = false;
    fading = false;
}

void SoundLoops::SilencePlayerChannel()
{
    MakeIdle(playerChannel);
}

// Only the drone channels are disposed; the player channel stays open until the destructor.
void SoundLoops::ShutDown()
{
    Silence();
    for (SoundLoopsChannel& record : drones) {
        AudioOutput::DisposeChannel(mixer, record.channel);
        record.channel = nullptr;
    }
}

// The next Update re-sorts and restarts the drones; drones that are still playing are not silenced
// here.
void SoundLoops::StartNewLevel()
{
    if (initialized && available) {
        started = false;
        lastSortTime = 0.0;
    }
}

// The bound is the full channel count, not channelLimit.
void SoundLoops::SilenceChannel(uint16_t c)
{
    if (c < kDroneChannelCount)
        MakeIdle(drones[c]);
}

void SoundLoops::FadeOutChannel(uint16_t c)
{
    if (c >= kDroneChannelCount)
        return;
    SoundLoopsChannel& record = drones[c];
    if (record.state == SoundLoopsChannel::kPlaying || record.state == SoundLoopsChannel::kFadingIn) {
        record.state = SoundLoopsChannel::kFadingOut;
        record.fadeStart = Now();
    }
}

// Returns kNoFreeChannel when every channel below the limit is busy.
uint16_t SoundLoops::GetNextChannel() const
{
    for (uint32_t c = 0; c < channelLimit; ++c) {
        if (drones[c].state == SoundLoopsChannel::kIdle)
            return static_cast<uint16_t>(c);
    }
    return kNoFreeChannel;
}

// Values above 15 are ignored, and the limit keeps its previous value.
void SoundLoops::SetChannelLimit(uint16_t n)
{
    if (n <= 15)
        channelLimit = n;
}

// The volume is sent directly rather than through SendVolume, so `volumeValue` keeps the level
// that ResumeAllChannels sends again.
void SoundLoops::SuspendAllChannels()
{
    for (uint32_t c = 0; c < channelLimit; ++c) {
        if (drones[c].channel != nullptr)
            (void)drones[c].channel->DoImmediate(SoundCommand::VolumeCommand(0));
    }
    if (playerChannel.channel != nullptr)
        (void)playerChannel.channel->DoImmediate(SoundCommand::VolumeCommand(0));
}

void SoundLoops::ResumeAllChannels()
{
    for (uint32_t c = 0; c < channelLimit; ++c)
        SendVolume(drones[c], drones[c].volumeValue);
    SendVolume(playerChannel, playerChannel.volumeValue);
}

// Clears the finished count and queues one more buffer with its callback.
void SoundLoops::ContinueLocalizedDrone(uint16_t c)
{
    if (!Ready() || c >= kDroneChannelCount)
        return;
    drones[c].finished.store(0, std::memory_order_release);
    QueueBufferAndCallback(drones[c], static_cast<int16_t>(c));
}

void SoundLoops::ContinueLocalizedPlayerDrone()
{
    if (!Ready())
        return;
    playerChannel.finished.store(0, std::memory_order_release);
    QueueBufferAndCallback(playerChannel, 0);
}

void SoundLoops::CheckNewSoundManagerAvailability()
{
    // Only the major revision is compared with the required one.
    newSoundManager = AudioOutput::GetVersion().majorRevision >= AudioOutput::kRequiredMajorVersion;
}

// A null version gives false.
bool SoundLoops::CheckVersionNumber(const SoundManagerVersion* version, uint8_t major, uint8_t minor, uint8_t flag)
{
    return version != nullptr && version->IsAtLeast(major, minor, flag);
}

// Any record whose copied sound overlaps the given address range loses `hasSound`.
// QueueBufferAndCallback then queues nothing more from that record until a new sound is picked.
void SoundLoops::ForgetSamples(void* player, uintptr_t begin, uintptr_t end)
{
    auto* self = static_cast<SoundLoops*>(player);
    const auto forget = [begin, end](SoundLoopsChannel& record) {
        if (record.hasSound
            && SampleMemoryGuard::Overlaps(record.sound.samples, static_cast<size_t>(record.sound.ByteLength()), begin, end))
            record.hasSound = false;
    };
    for (SoundLoopsChannel& record : self->drones)
        forget(record);
    forget(self->playerChannel);
}
