// The rogues' damage rules in play: points only for the player's own kills, shots and the plane against a rogue,
// and hits on a bailed-out pilot's parachute with their exclamations at most once a second.
#include "game/RogueFamilies.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/PlayConnections.h"

#include "effects/Collisions.h"
#include "enemies/EnemyRogue.h"
#include "player/CarrierConnections.h"
#include "foundation/VideoTimer.h"
#include "shell/GameControl.h"
#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// messages holds each shown message as "<type> <text>", and numbers holds each pop-up value.
std::vector<std::string> messages;
std::vector<uint32_t> numbers;

// Keeps only the text and type. Positions and flags are ignored.
void RecordMessage(const char* text, uint32_t type, double, double, double, bool, bool)
{
    messages.push_back(std::to_string(type) + " " + text);
}

void RecordNumber(double, double, uint32_t number)
{
    numbers.push_back(number);
}

class RogueFamiliesTest : public testing::Test {
protected:
    // Saves the overlay hooks, game time and score so TearDown can restore them, and sets the time
    // to 50. nextEnemyRogueOuchTime is set to 0 so the first parachute hit may exclaim. The rogue
    // gets one collision circle of radius 20, a shield of 10 and a destruction score of 500 with
    // no level bonus.
    void SetUp() override
    {
        messages.clear();
        numbers.clear();
        saved = PlayConnections::overlays;
        PlayConnections::overlays.showMessage = RecordMessage;
        PlayConnections::overlays.showNumber = RecordNumber;
        savedTime = VideoTimer::videoTimer->gameTime;
        VideoTimer::videoTimer->gameTime = 50.0;
        nextEnemyRogueOuchTime = 0.0;
        savedScore = GameControl::gameControl->score;
        GameControl::gameControl->score = 0;
        EnemyRoguePropertiesResource record {};
        (void)recordLayout<EnemyRoguePropertiesResource>.SetDefaults(
            {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
        record.collisionCircleCount = 1;
        record.collisionCircleUsed[0] = 1;
        record.collisionCircleRadius[0] = 20.0f;
        record.shieldMinimum = record.shieldMaximum = 10.0f;
        record.destructionScore = 500;
        record.destructionScoreLevelBonus = 0;
        record.collisionDamage = 8.0f;
        ASSERT_TRUE(rogue.ReloadRogueProperties(&record));
        rogue.active = true;
        rogue.mode = EnemyRogue::Flying;
        rogue.speed = 100.0;
    }
    void TearDown() override
    {
        PlayConnections::overlays = saved;
        VideoTimer::videoTimer->gameTime = savedTime;
        GameControl::gameControl->score = savedScore;
    }

    EnemyRogue rogue;
    PlayOverlayHooks saved;
    double savedTime = 0.0;
    uint32_t savedScore = 0;
};

// A trace of the cases against a shield of 10. The player's 4 leaves the rogue flying. The
// carrier's 20 brings it down but scores nothing. The player's 20 brings it down, scores 500 and
// shows one pop-up.
TEST_F(RogueFamiliesTest, OnlyThePlayersKillsEarnPointsWithAPopUp)
{
    struct Case {
        ProjectileOwner owner;
        double amount;
        uint32_t score;
        size_t popUps;
    };
    const Case cases[] = {
        {ProjectileOwner::Player, 4.0, 0, 0},
        {ProjectileOwner::Carrier, 20.0, 0, 0},
        {ProjectileOwner::Player, 20.0, 500, 1},
    };
    for (const Case& test : cases) {
        // Score, pop-ups, mode and shield are reset for each case, so the cases do not affect one
        // another.
        GameControl::gameControl->score = 0;
        numbers.clear();
        rogue.mode = EnemyRogue::Flying;
        rogue.shield = 10.0;
        DamageEnemyRogue(&rogue, test.amount, rogue.x, rogue.y, test.owner);
        EXPECT_EQ(GameControl::gameControl->score, test.score);
        EXPECT_EQ(numbers.size(), test.popUps);
        // The rogue leaves Flying exactly when the damage reaches the shield of 10.
        EXPECT_EQ(rogue.mode != EnemyRogue::Flying, test.amount >= 10.0);
    }
}

// Hits come at 50, 50.5 and 51.2. With at most one exclamation a second, 50 and 51.2 exclaim and
// 50.5 does not, giving two messages. The push strength is 400 / 4 = 100.
TEST_F(RogueFamiliesTest, ParachuteHitsShoveThePilotAndExclaimAtMostOnceASecond)
{
    Projectile shot;
    shot.velocityX = 400.0;
    shot.velocityY = 0.0;
    const double times[] = {50.0, 50.5, 51.2};
    for (double time : times) {
        VideoTimer::videoTimer->gameTime = time;
        // The push flag is cleared before each hit, so every hit has to set it again.
        rogue.parachute.pushActive = false;
        DamageParachute(&rogue, 0.0, 0.0, shot);
        EXPECT_TRUE(rogue.parachute.pushActive);
        EXPECT_FLOAT_EQ(rogue.parachute.pushStrength, 100.0f) << "a quarter of the shot's speed";
        EXPECT_NEAR(rogue.parachute.pushAngle, 3.14159265 / 2.0, 1e-6) << "along the shot's course (+x)";
    }
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& message : messages)
        EXPECT_EQ(message.rfind("2 ", 0), 0u) << message << ": a message of type 2";
}

// Registration must leave the carrier's target visitor unchanged. The rogue row gets both a shot
// entry and a ship entry, while the parachute row gets only a shot entry.
TEST_F(RogueFamiliesTest, TheRowsAreRegisteredUnderTheRogueAndParachuteFlags)
{
    const auto carrierTargets = CarrierConnections::visitTargets;
    RegisterRogueFamilies();
    EXPECT_EQ(CarrierConnections::visitTargets, carrierTargets) << "the carrier's turrets never choose a rogue";
    const CombatFamily* rogues = CombatFamilies::Find(Collisions::kEnemyRogue);
    ASSERT_NE(rogues, nullptr);
    EXPECT_NE(rogues->shotEntry, nullptr);
    EXPECT_NE(rogues->shipEntry, nullptr);
    const CombatFamily* parachutes = CombatFamilies::Find(Collisions::kParachute);
    ASSERT_NE(parachutes, nullptr);
    EXPECT_NE(parachutes->shotEntry, nullptr);
    EXPECT_EQ(parachutes->shipEntry, nullptr) << "the plane never touches a parachute";
    // An index beyond the pool is passed over.
    Projectile shot;
    // No expectation follows: with index 900 the calls must simply return.
    rogues->shotEntry(900, shot);
    CombatShip ship;
    rogues->shipEntry(900, ship);
}

} // namespace
