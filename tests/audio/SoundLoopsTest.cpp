// The drone player over test families: gathering and sorting, starting, fades, reassignment and re-queued buffers.
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "foundation/MFile.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Type = SoundLoopsSourceType;

// A pool of objects as a family would expose it: slots in order, an active list in its own order.
class TestFamily : public DroneSourceFamily {
public:
    bool IsSetUp() const override { return setUp; }
    void VisitActiveObjects(Visitor visitor, void* context) const override
    {
        for (const uint32_t slot : activeList) {
            if (slots[slot].active && !visitor(context, slots[slot]))
                return;
        }
    }
    bool GetObjectInSlot(uint32_t slot, Object* object) const override
    {
        if (slots.empty())
            return false;
        *object = slots[std::min<size_t>(slot, slots.size() - 1)];
        return true;
    }
    // A flying, humming object of drone category 0 at (x, y); its slot number.
    uint32_t Add(double x, double y, uint32_t mode = 1)
    {
        Object object;
        object.active = true;
        object.mode = mode;
        object.x = x;
        object.y = y;
        object.slot = static_cast<uint32_t>(slots.size());
        object.droneInUse = true;
        object.category = 0;
        object.soundEffectIndex = 0;
        slots.push_back(object);
        activeList.push_back(object.slot);
        return object.slot;
    }

    bool setUp = true;
    std::vector<Object> slots;
    std::vector<uint32_t> activeList;
};

class TestListener : public DroneListenerSource {
public:
    bool GetCurrentAircraft(Aircraft* out) const override
    {
        if (present)
            *out = aircraft;
        return present;
    }
    bool present = true;
    Aircraft aircraft;
};

class SoundLoopsTest : public testing::Test {
protected:
    void SetUp() override
    {
        AudioRecordWriter::SoundEffect hum;
        hum.categoryIDs[0] = 1000;
        audiotest::Container container(
            {{"SCAT", 1000, "engines", AudioRecordWriter::SoundCategoryRecord({1, 1, 3}, MFile::hostEndianness)},
                {"SEFF", 20000, "hum", audiotest::ConstantEffect(1000, 4410, hum, MFile::hostEndianness)}},
            MFile::hostEndianness == MFile::kBigEndian);
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(effects.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(player.Initialize());
        ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));
        listener.aircraft.x = 1000.0;
        listener.aircraft.y = 1000.0;
        listener.aircraft.droneInUse = true;
        listener.aircraft.category = 0;
        drones.SetListenerSource(&listener);
        ASSERT_TRUE(drones.RegisterSourceFamily(Type::EnemyAircraft, &aircraft));
        ASSERT_TRUE(drones.RegisterSourceFamily(Type::AirBarrier, &barriers));
        ASSERT_TRUE(drones.RegisterSourceFamily(Type::Goody, &goodies));
        ASSERT_TRUE(drones.Initialize());
        settings.SetGameTime(100.0);
    }

    // One frame of play `seconds` after the last.
    void Frame(double seconds = 0.01)
    {
        settings.AdvanceGameTime(seconds);
        drones.Update();
    }

    // The drone channel playing (type, slot), or -1.
    int ChannelOf(Type type, uint32_t slot) const
    {
        for (uint32_t c = 0; c < SoundLoops::kDroneChannelCount; ++c) {
            const SoundLoopsChannel& record = drones.GetDroneChannel(c);
            if (record.state != SoundLoopsChannel::kIdle && record.sourceType == type && record.sourceIndex == slot)
                return static_cast<int>(c);
        }
        return -1;
    }

    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
    TestFamily aircraft;
    TestFamily barriers;
    TestFamily goodies;
    TestFamily ambient;
    TestListener listener;
    SoundLoops drones;
};

TEST_F(SoundLoopsTest, SourcesAreGatheredInFamilyOrderBandedAndSortedLaterFirstAmongEqualDistances)
{
    ambient.Add(1300, 1000);
    aircraft.Add(1000, 1300);
    barriers.Add(700, 1000);
    aircraft.Add(1000, 1700);              // 700: middle
    aircraft.Add(2500, 1000);              // 1500: far
    aircraft.Add(2500, 2500);              // d² 4.5e6: out of range
    goodies.slots[goodies.Add(1000, 1010)].droneInUse = false;
    drones.SetAmbientSoundLayer(&ambient);
    drones.SortSoundSources();
    ASSERT_EQ(drones.GetSourceCount(), 6u) << "an object whose drone is not in use is not gathered";
    const std::vector<std::pair<Type, uint32_t>> order = {{Type::AirBarrier, 0}, {Type::EnemyAircraft, 0},
        {Type::AmbientEmitter, 0}, {Type::EnemyAircraft, 1}, {Type::EnemyAircraft, 2}, {Type::EnemyAircraft, 3}};
    const uint32_t bands[] = {0, 0, 0, 1, 2, 3};
    for (uint32_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(drones.GetSortedSource(i).type, order[i].first) << i;
        EXPECT_EQ(drones.GetSortedSource(i).index, order[i].second) << i;
        EXPECT_EQ(drones.GetSortedSource(i).band, bands[i]) << i;
    }

    for (int i = 0; i < 120; ++i)
        aircraft.Add(1000 + i, 900);
    drones.SortSoundSources();
    EXPECT_EQ(drones.GetSourceCount(), 99u);
}

TEST_F(SoundLoopsTest, DronesFadeInOnTheNearestSourcesAndTheirBuffersKeepComingBack)
{
    for (int i = 0; i < 20; ++i)
        aircraft.Add(1000 + 20 * i, 1200);
    aircraft.Add(2500, 2500); // out of range
    drones.StartDroneSounds();
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(ChannelOf(Type::EnemyAircraft, i), -1) << i;
    EXPECT_EQ(ChannelOf(Type::EnemyAircraft, 16), -1);
    EXPECT_EQ(drones.GetPlayerChannel().state, SoundLoopsChannel::kFadingIn);

    const int c = ChannelOf(Type::EnemyAircraft, 0);
    const SoundLoopsChannel& record = drones.GetDroneChannel(c);
    const double level = 1.0; // the drone setting is 10
    EXPECT_EQ(record.volumeValue, 0u) << "a drone starts silent";
    Frame(0.45);
    EXPECT_EQ(record.volumeValue, drones.GetSimpleLocalizationVolume(1000, 1200, 0.5 * level, 1.0));
    Frame(0.46);
    EXPECT_EQ(record.state, SoundLoopsChannel::kPlaying);
    EXPECT_EQ(record.volumeValue, drones.GetSimpleLocalizationVolume(1000, 1200, level, 1.0));

    // The sound is 0.1 s long: after a second of frames every drone still sounds.
    for (int tick = 0; tick < 100; ++tick) {
        (void)mixer.Render(441);
        Frame();
    }
    const std::vector<int16_t> out = mixer.Render(441);
    EXPECT_GT(audiotest::SideRms(out, 0, 0, 441), 1000.0);
}

TEST_F(SoundLoopsTest, DyingGoneAndDistantSourcesFadeOutAndTheirChannelsGoToTheNextSource)
{
    const uint32_t dying = aircraft.Add(1000, 1100);
    const uint32_t leaving = aircraft.Add(1100, 1000);
    const uint32_t boxed = aircraft.Add(1500, 1500);
    const uint32_t waiting = barriers.Add(1000, 1900);
    drones.SetChannelLimit(3);
    drones.StartDroneSounds();
    const int dyingChannel = ChannelOf(Type::EnemyAircraft, dying);
    ASSERT_NE(dyingChannel, -1);
    ASSERT_NE(ChannelOf(Type::EnemyAircraft, boxed), -1);
    EXPECT_EQ(ChannelOf(Type::AirBarrier, waiting), -1);

    // Dying while fading in: the fade-in runs to its end and the fade-out follows on the next frame.
    aircraft.slots[dying].mode = 2;
    Frame(0.5);
    EXPECT_EQ(drones.GetDroneChannel(dyingChannel).state, SoundLoopsChannel::kFadingIn);
    Frame(0.5);
    EXPECT_EQ(drones.GetDroneChannel(dyingChannel).state, SoundLoopsChannel::kPlaying);
    Frame();
    EXPECT_EQ(drones.GetDroneChannel(dyingChannel).state, SoundLoopsChannel::kFadingOut);

    // Beyond the bands but inside the ±2000 box a drone goes on; outside it, it fades at once.
    aircraft.slots[boxed].x = 2500;
    aircraft.slots[boxed].y = 2500;
    aircraft.slots[leaving].x = 3100;
    Frame();
    EXPECT_EQ(drones.GetDroneChannel(ChannelOf(Type::EnemyAircraft, boxed)).state, SoundLoopsChannel::kPlaying);
    EXPECT_EQ(drones.GetDroneChannel(ChannelOf(Type::EnemyAircraft, leaving)).state, SoundLoopsChannel::kFadingOut);

    // The dying object disappears during its fade, which goes on.
    const int leavingChannel = ChannelOf(Type::EnemyAircraft, leaving);
    aircraft.slots[dying].active = false;
    Frame(0.3);
    EXPECT_NEAR(drones.GetDroneChannel(dyingChannel).fadeLevel, 0.5, 0.02);
    Frame(0.35);
    // Both fades are over; the first idle channel is filled with the nearest source in range not yet playing.
    Frame();
    EXPECT_EQ(ChannelOf(Type::AirBarrier, waiting), std::min(dyingChannel, leavingChannel));
    EXPECT_EQ(ChannelOf(Type::EnemyAircraft, dying), -1);
    EXPECT_EQ(ChannelOf(Type::EnemyAircraft, leaving), -1);
}

TEST_F(SoundLoopsTest, ANearSourceTakesTheChannelOfAFarOneAtTheNextSort)
{
    for (int i = 0; i < 16; ++i)
        aircraft.Add(1000 + 1200 + 10 * i, 1000); // far
    drones.StartDroneSounds();
    Frame(); // the first frame sorts at once, and the next sort is due half a second later
    const uint32_t nearby = barriers.Add(1000, 1050);
    const int nearestFar = ChannelOf(Type::EnemyAircraft, 0);
    Frame(0.1);
    EXPECT_EQ(ChannelOf(Type::AirBarrier, nearby), -1) << "no channel is idle and the sort is not due";
    Frame(0.5);
    EXPECT_EQ(ChannelOf(Type::AirBarrier, nearby), nearestFar);
    EXPECT_EQ(ChannelOf(Type::EnemyAircraft, 0), -1);
    EXPECT_EQ(drones.GetDroneChannel(nearestFar).state, SoundLoopsChannel::kFadingIn);

    // While everything fades out, nothing is given a channel again.
    drones.FadeDroneSounds();
    const uint32_t late = barriers.Add(1000, 1010);
    for (int i = 0; i < 70; ++i)
        Frame();
    EXPECT_EQ(ChannelOf(Type::AirBarrier, late), -1);
    for (uint32_t c = 0; c < SoundLoops::kDroneChannelCount; ++c)
        EXPECT_EQ(drones.GetDroneChannel(c).state, SoundLoopsChannel::kIdle);
    EXPECT_EQ(drones.GetPlayerChannel().state, SoundLoopsChannel::kIdle);
}

TEST_F(SoundLoopsTest, TheVolumeGeometry)
{
    // A source level with the listener counts as 16 units ahead.
    EXPECT_EQ(drones.GetSimpleLocalizationVolume(1000, 1005, 1.0, 1.0),
        drones.GetSimpleLocalizationVolume(1000, 1016, 1.0, 1.0));
    EXPECT_NE(drones.GetSimpleLocalizationVolume(1000, 1008, 1.0, 1.0),
        drones.GetSimpleLocalizationVolume(1000, 1016, 1.0, 1.0));
    // Twice the strength keeps full volume twice as far.
    EXPECT_EQ(drones.GetSimpleLocalizationVolume(1000, 1200, 1.0, 2.0) & 0xFFFF, 133u);
    // Without an aircraft the player's own drone sits 384 units straight ahead of the centre.
    listener.present = false;
    drones.StartDroneSounds();
    const uint32_t alone = drones.GetPlayerLocalizationVolume(1.0);
    EXPECT_EQ(alone & 0xFFFF, alone >> 16);
    EXPECT_EQ(alone, drones.GetSimpleLocalizationVolume(0, 384, 1.0, 1.0));
}

TEST_F(SoundLoopsTest, AfterAStallLongerThanBothBuffersEveryLoopStillFindsTheNextBufferQueued)
{
    aircraft.Add(1000, 1100);
    drones.StartDroneSounds();
    const SoundLoopsChannel& enemy = drones.GetDroneChannel(ChannelOf(Type::EnemyAircraft, 0));
    const SoundLoopsChannel& own = drones.GetPlayerChannel();
    ASSERT_NE(enemy.channel, nullptr);
    ASSERT_NE(own.channel, nullptr);
    // A load or a stalled window: three buffers' worth of sound (0.1 s each) mixed with no frame between.
    (void)mixer.Render(3 * 4410);
    ASSERT_FALSE(enemy.channel->IsBusy()) << "both buffers ran out in the stall";
    for (int tick = 0; tick < 150; ++tick) {
        Frame();
        EXPECT_EQ(enemy.channel->QueuedBufferCount(), 2) << "tick " << tick;
        EXPECT_EQ(own.channel->QueuedBufferCount(), 2) << "tick " << tick;
        (void)mixer.Render(441);
        // The frame after a buffer's end finds the next one already playing.
        EXPECT_TRUE(enemy.channel->IsBusy()) << "tick " << tick;
        EXPECT_TRUE(own.channel->IsBusy()) << "tick " << tick;
    }
}

TEST_F(SoundLoopsTest, SamplesThatGoAwayAreNeverQueuedAgain)
{
    aircraft.Add(1000, 1100);
    drones.StartDroneSounds();
    for (int tick = 0; tick < 20; ++tick) {
        (void)mixer.Render(441);
        Frame();
    }
    ASSERT_TRUE(drones.GetDroneChannel(ChannelOf(Type::EnemyAircraft, 0)).hasSound);
    ASSERT_TRUE(effects.DeleteResources(20000, 21000));
    player.ForgetPlayLists();
    EXPECT_FALSE(drones.GetDroneChannel(0).hasSound);
    EXPECT_FALSE(drones.GetPlayerChannel().hasSound);
    for (int tick = 0; tick < 30; ++tick) {
        const std::vector<int16_t> out = mixer.Render(441);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
        Frame();
    }
}

} // namespace
