// The rogue pilot's voice lines through the HUD placard: arrival, departure, taunts and defeat, stepped frame by
// frame with the placard's idle state as the HUD would report it.
#include "EnemyRogueTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace enemiestest;

namespace {

constexpr uint32_t kArrival = 11;
constexpr uint32_t kDeparture = 12;
constexpr uint32_t kTaunt = 13;
constexpr uint32_t kDefeat = 14;
constexpr uint32_t kNone = 99999999;

struct Voices {
    uint32_t arrival = kNone;
    uint32_t departure = kNone;
    uint32_t taunt = kNone;
    uint32_t defeat = kNone;
};

// A still rogue whose lines have the given sound indexes (kNone: not used).
EnemyRogue* Talker(EnemyRogueTestWorld& world, const Voices& voices, uint32_t placardType = 5)
{
    auto record = Ace();
    record.speedMinimum = record.speedMaximum = 0.0f;
    record.hudEnemyType = placardType;
    record.voiceIntervalMinimum = record.voiceIntervalMaximum = 10.0f;
    record.shieldMinimum = record.shieldMaximum = 10.0f;
    world.AddRogue(1000, record);
    world.LoadRogues();
    EnemyRogue* rogue = world.StartRogue(0, 0.0, 0.0);
    EnemyRoguePropertiesResource& p = rogue->properties;
    p.useArrivalVoice = p.useDepartureVoice = p.useTauntVoice = p.useDefeatVoice = 1;
    p.arrivalVoiceIndex = voices.arrival;
    p.departureVoiceIndex = voices.departure;
    p.tauntVoiceIndex = voices.taunt;
    p.defeatVoiceIndex = voices.defeat;
    rogue->InitializePilotInteraction();
    return rogue;
}

// One turn: the placard stays busy while the voice interval passes, the rogue is put on or off screen, then the
// placard is free for one frame. The line spoken in that frame, or 0.
uint32_t Turn(EnemyRogueTestWorld& world, EnemyRogue* rogue, bool onScreen, bool placardFree = true)
{
    world.placard.idle = false;
    world.StepRogues(1001);
    rogue->x = onScreen ? 0.0 : 3000.0;
    world.placard.idle = placardFree;
    const size_t before = world.placard.lines.size();
    world.StepRogues();
    if (world.placard.lines.size() == before)
        return 0;
    EXPECT_EQ(world.placard.lines.size(), before + 1) << "one line at a time";
    return world.placard.lines.back().sound;
}

struct Step {
    bool onScreen;
    uint32_t spoken;
};

TEST(EnemyRoguePilotTest, LinesFollowTheScreenThePlacardAndTheTaunts)
{
    struct Case {
        const char* what;
        Voices voices;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"taunts alone are spoken on screen or off it", {kNone, kNone, kTaunt, kNone},
            {{false, kTaunt}, {true, kTaunt}, {false, kTaunt}}},
        {"nothing before the first arrival, which needs the rogue on screen", {kArrival, kDeparture, kTaunt, kNone},
            {{false, 0}, {false, 0}, {true, kArrival}, {true, kTaunt}, {false, kDeparture}}},
        {"after the first arrival two taunts come before the next arrival", {kArrival, kNone, kTaunt, kNone},
            {{true, kArrival}, {false, kTaunt}, {false, kTaunt}, {true, kArrival}, {true, kTaunt}}},
        {"arrival and departure without taunts alternate", {kArrival, kDeparture, kNone, kNone},
            {{true, kArrival}, {false, kDeparture}, {true, kArrival}, {true, 0}, {false, kDeparture}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemyRogueTestWorld world;
        EnemyRogue* rogue = Talker(world, test.voices);
        ASSERT_TRUE(rogue->isPilotTalking);
        for (size_t step = 0; step < test.steps.size(); ++step)
            EXPECT_EQ(Turn(world, rogue, test.steps[step].onScreen), test.steps[step].spoken) << "step " << step;
        for (const FakePlacard::Line& line : world.placard.lines) {
            EXPECT_EQ(line.type, 5u);
            EXPECT_EQ(line.mad, line.sound == kDeparture || line.sound == kDefeat);
        }
    }
}

TEST(EnemyRoguePilotTest, TheIntervalSeparatesLinesAndABusyPlacardDropsADeparture)
{
    EnemyRogueTestWorld world;
    EnemyRogue* rogue = Talker(world, {kArrival, kDeparture, kNone, kNone});
    rogue->x = 0.0;
    world.StepRogues();
    ASSERT_EQ(world.placard.lines.size(), 1u) << "a pilot may speak on the first frame";
    world.placard.Free();
    world.StepRogues(900);
    EXPECT_EQ(world.placard.lines.size(), 1u) << "not before the interval";
    EXPECT_TRUE(rogue->departureLinePending);
    // Off screen with the placard busy: the departure line is dropped, not kept.
    EXPECT_EQ(Turn(world, rogue, false, false), 0u);
    EXPECT_FALSE(rogue->departureLinePending);
}

TEST(EnemyRoguePilotTest, TheDefeatLineWaitsForTheHudAndAnUnknownPlacardSilencesThePilot)
{
    EnemyRogueTestWorld world;
    EnemyRogue* rogue = Talker(world, {kNone, kNone, kTaunt, kDefeat});
    world.placard.idle = false;
    world.StepRogues();
    ASSERT_TRUE(rogue->DamageRogue(100.0, 0.0, 0.0));
    EXPECT_TRUE(rogue->defeatLinePending) << "the placard was busy";
    rogue->mode = EnemyRogue::Flying; // held in flight so the pilot goes on trying every frame
    rogue->shield = 0.0;
    world.StepRogues(5);
    EXPECT_TRUE(world.placard.lines.empty());
    world.placard.Free();
    world.StepRogues();
    ASSERT_EQ(world.placard.lines.size(), 1u);
    EXPECT_EQ(world.placard.lines[0].sound, kDefeat);
    EXPECT_TRUE(world.placard.lines[0].mad);

    EnemyRogueTestWorld other;
    EnemyRogue* silent = Talker(other, {kArrival, kDeparture, kTaunt, kDefeat}, 40);
    EXPECT_FALSE(silent->isPilotTalking) << "a placard type beyond the HUD's 32";
    other.StepRogues(3);
    EXPECT_TRUE(other.placard.lines.empty());
}

} // namespace
