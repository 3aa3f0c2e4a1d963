// The boss pilots' placards over time: which line starts when, for each mix of configured placards, the pauses
// drawn from the seeded generator and the screen edge.
#include "bosses/BossPilot.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNone = enemyrecords::kNone;
constexpr uint32_t kPlacard = 7;
// Resolved sound category indexes of the four lines, so the log can tell them apart.
constexpr uint32_t kArrival = 1, kAway = 2, kTaunt = 3, kDefeat = 4;
// A started placard keeps the HUD busy this long.
constexpr double kPlacardLength = 2.0;

struct Started {
    double time;
    char line; // 'A' arrival, 'W' away, 'T' taunt, 'D' defeat
    bool normalImage;
};

// A HUD that takes one placard at a time and records what was started.
struct FakeHud {
    static inline std::vector<Started> started;
    static inline double busyUntil = -1.0;
    static inline double now = 0.0;

    FakeHud()
    {
        started.clear();
        busyUntil = -1.0;
        BossPilotHud::accepts = [] { return now >= busyUntil; };
        BossPilotHud::start = [](uint32_t placard, uint32_t sound, double delay, bool normalImage) {
            EXPECT_EQ(placard, kPlacard);
            EXPECT_EQ(delay, 1.0);
            const char lines[] = {'?', 'A', 'W', 'T', 'D'};
            started.push_back({now, sound < 5 ? lines[sound] : '?', normalImage});
            busyUntil = now + kPlacardLength;
            return kPlacardLength;
        };
    }
    ~FakeHud()
    {
        BossPilotHud::accepts = nullptr;
        BossPilotHud::start = nullptr;
    }
    static std::string Log()
    {
        std::string log;
        for (const Started& entry : started)
            log += std::string(1, entry.line) + std::to_string(static_cast<int>(entry.time)) + " ";
        return log;
    }
};

BossPilotBlock Block(bool arrival, bool away, bool taunt, bool defeat, float low = 10.0f, float high = 10.0f)
{
    BossPilotBlock block{};
    block.pilotPlacard = kPlacard;
    block.arrivalOn = arrival ? 1 : 0;
    block.arrivalIndex = arrival ? kArrival : kNone;
    block.awayOn = away ? 1 : 0;
    block.awayIndex = away ? kAway : kNone;
    block.tauntOn = taunt ? 1 : 0;
    block.tauntIndex = taunt ? kTaunt : kNone;
    block.defeatOn = defeat ? 1 : 0;
    block.defeatIndex = defeat ? kDefeat : kNone;
    block.pilotIntervalMin = low;
    block.pilotIntervalMax = high;
    return block;
}

// Steps the pilot once a second from 0 to `until`; `place` sets the boss's position and health for each second.
void RunPilot(BossPilot& pilot, double until, const std::function<void(double, BossPilotScene&)>& place)
{
    for (double t = 0.0; t <= until; t += 1.0) {
        FakeHud::now = t;
        BossPilotScene scene;
        scene.gameTime = t;
        scene.health = 100.0;
        scene.halfWidth = 320.0;
        scene.halfHeight = 240.0;
        place(t, scene);
        pilot.Update(scene);
    }
}

constexpr double kOffScreen = 1000.0;

TEST(BossPilotTest, AllFourPlacardsTakeTurnsOverAFight)
{
    FakeHud hud;
    RandomNumber::Seed(1);
    BossPilot pilot;
    pilot.Initialize(Block(true, true, true, true));
    // Off screen until 5 (arrival first, however long), on until 20, off until 60, on after; killed at 66.
    RunPilot(pilot, 85.0, [](double t, BossPilotScene& scene) {
        const bool on = (t >= 5.0 && t < 20.0) || t >= 60.0;
        scene.x = on ? 0.0 : kOffScreen;
        scene.health = t >= 66.0 ? 0.0 : 100.0;
    });
    // Arrival once seen; a taunt per pause; away when it leaves; arrival re-armed off screen only after two taunts,
    // greeting it when back; the defeat line as soon as the HUD is free (ignoring the pause), once; then taunts.
    EXPECT_EQ(FakeHud::Log(), "A5 T15 W25 T35 T45 T55 A65 D67 T77 ");
    for (const Started& entry : FakeHud::started)
        EXPECT_EQ(entry.normalImage, entry.line == 'A' || entry.line == 'T') << entry.line << entry.time;
}

TEST(BossPilotTest, OnlyConfiguredPlacardsEverStart)
{
    struct Case {
        const char* name;
        BossPilotBlock block;
        const char* log;
    };
    BossPilotBlock unresolved = Block(true, true, true, true);
    unresolved.arrivalIndex = unresolved.awayIndex = unresolved.tauntIndex = unresolved.defeatIndex = kNone;
    BossPilotBlock flagsOff = Block(true, true, true, true);
    flagsOff.arrivalOn = flagsOff.awayOn = flagsOff.tauntOn = flagsOff.defeatOn = 0;
    const Case cases[] = {
        {"use flags off", flagsOff, ""},
        {"references unresolved", unresolved, ""},
        // Taunts from the first call, on screen or off, one per pause.
        {"taunt only", Block(false, false, true, false), "T0 T10 T20 T30 T40 T50 "},
        // Without taunts arrival re-arms at once off screen and away at once anywhere: off screen the away line
        // comes again after each pause.
        {"arrival and away", Block(true, true, false, false), "A15 W30 W41 A51 "},
        {"defeat only", Block(false, false, false, true), "D42 "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeHud hud;
        BossPilot pilot;
        pilot.Initialize(test.block);
        // Off screen before 15, on until 30, off until 45, on after; killed at 42.
        RunPilot(pilot, 55.0, [](double t, BossPilotScene& scene) {
            const bool on = (t >= 15.0 && t < 30.0) || t >= 45.0;
            scene.x = on ? 0.0 : kOffScreen;
            scene.health = t >= 42.0 ? -5.0 : 100.0;
        });
        EXPECT_EQ(FakeHud::Log(), test.log);
    }
}

TEST(BossPilotTest, ARefusedAwayLineIsLostUntilRearmed)
{
    FakeHud hud;
    BossPilot pilot;
    pilot.Initialize(Block(false, true, false, false));
    // Another speaker holds the HUD when the boss leaves the screen: the away line is dropped, re-armed on the
    // next step and shown on the one after.
    RunPilot(pilot, 3.0, [](double t, BossPilotScene& scene) {
        scene.x = kOffScreen;
        FakeHud::busyUntil = t < 1.0 ? 1.0 : FakeHud::busyUntil;
    });
    EXPECT_EQ(FakeHud::Log(), "W2 ");
}

TEST(BossPilotTest, PausesAreDrawnFromTheSharedGenerator)
{
    FakeHud hud;
    RandomNumber::Seed(12345);
    const uint32_t seed = 12345u * RandomNumber::kMultiplier + RandomNumber::kIncrement;
    BossPilot pilot;
    pilot.Initialize(Block(false, false, true, false, 10.0f, 20.0f));
    BossPilotScene scene;
    scene.gameTime = 100.0;
    FakeHud::now = 100.0;
    pilot.Update(scene);
    EXPECT_DOUBLE_EQ(pilot.nextPlacardTime, 110.0 + 10.0 * RandomNumber::FractionOf(seed));
    EXPECT_EQ(RandomNumber::numberCranks, 1u);
}

TEST(BossPilotTest, TheScreenEdgeCountsAsOnScreen)
{
    struct Case {
        double x, y;
        bool on;
    };
    const Case cases[] = {
        {320.0, 0.0, true}, {-320.0, 0.0, true}, {0.0, 240.0, true}, {0.0, -240.0, true}, {320.0, 240.0, true},
        {320.01, 0.0, false}, {0.0, -240.01, false},
    };
    for (const Case& test : cases) {
        BossPilotScene scene;
        scene.viewX = 100.0;
        scene.viewY = 50.0;
        scene.halfWidth = 320.0;
        scene.halfHeight = 240.0;
        scene.x = 100.0 + test.x;
        scene.y = 50.0 + test.y;
        EXPECT_EQ(BossPilot::OnScreen(scene), test.on) << test.x << ", " << test.y;
    }
}

TEST(BossPilotTest, TheBlockValidatesItsIntervals)
{
    BossPilotBlock block = Block(true, false, false, false, 25.0f, 3.0f);
    block.awayOn = 7;
    (void)recordLayout<BossPilotBlock>.Validate(std::span(reinterpret_cast<uint8_t*>(&block), sizeof block));
    EXPECT_TRUE(OrderPilotIntervals(block));
    EXPECT_EQ(block.awayOn, 1u);
    EXPECT_EQ(block.pilotIntervalMin, 10.0f);
    EXPECT_EQ(block.pilotIntervalMax, 25.0f);
}

} // namespace
