// The goody pickup rule: its refusals before anything is granted, each effect with the doubling cheat, the push of
// a pushable goody and the carrier's collection of a goody pushed home.
#include "CombatTestWorld.h"

#include "game/CollisionDetection.h"
#include "game/DamageRules.h"
#include "game/GoodyPickup.h"
#include "game/PowerHooks.h"

#include "effects/Collisions.h"
#include "player/Carrier.h"
#include "player/PickupConnections.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace combattest;

namespace {

// Names of the special-power hooks in the order PickUpGoody called them.
std::vector<std::string> specialsStarted;

class GoodyPickupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The sprite ID matches the imageID set by Record, so goodies built from it can load.
        world.pickups.AddSprite(21000, 20, 20);
        // cheatSwitch4 is global and the doubling cases change it, so its value is saved here and
        // put back in TearDown.
        previousCheat = General::general->cheatSwitch4;
        GameControl::gameControl->score = 0;
        GameControl::gameControl->money = 0;
        specialsStarted.clear();
        // Each special-power hook only logs its name, so the order in which pickups start specials
        // can be checked.
        powerHooks.startSpecialTimeStop = [](const GoodyPropertiesResource*) { specialsStarted.push_back("time stop"); };
        powerHooks.startSpecialMegaWeapon = [](const GoodyPropertiesResource*) { specialsStarted.push_back("weapon"); };
        powerHooks.startSpecialMegaBomb = [](const GoodyPropertiesResource*) { specialsStarted.push_back("bomb"); };
        powerHooks.startSpecialMegaBall = [](const GoodyPropertiesResource*) { specialsStarted.push_back("ball"); };
        powerHooks.startSpecialMegaEscort = [](const GoodyPropertiesResource*) { specialsStarted.push_back("escort"); };
    }
    void TearDown() override { General::general->cheatSwitch4 = previousCheat; }

    static GoodyPropertiesResource Record()
    {
        auto record = pickuptest::DefaultRecord<GoodyPropertiesResource>();
        record.imageID = 21000;
        // Both speed bounds are zero.
        record.speedMinimum = record.speedMaximum = 0.0f;
        return record;
    }
    // A goody of the record, the only one the store will hold for this test's case.
    Goody* Start(const GoodyPropertiesResource& record)
    {
        // Each call uses a fresh ID, so records added within one test never collide.
        const uint32_t id = nextID++;
        EXPECT_TRUE(pickuptest::AddRecord(world.pickups.goodies, id, record));
        // The first goody loads the whole store; later ones only reprocess the records so the
        // newly added one is picked up.
        if (!loaded) {
            world.pickups.Load();
            loaded = true;
        } else {
            world.pickups.goodies.ProcessRecords();
        }
        // Started at (300, 400), the point the tests pass to PickUpGoody.
        return world.pickups.StartGoody(id, 300.0, 400.0);
    }

    CombatWorld world;
    uint32_t nextID = 1000;
    bool loaded = false;
    bool previousCheat = false;
};

TEST_F(GoodyPickupTest, AGoodyThePlaneCannotUseIsRefusedWholeAndStaysInPlay)
{
    struct Case {
        const char* name;
        std::function<void(GoodyPropertiesResource&)> give;
        std::function<void(PlayerAircraft&)> plane;
        const char* message;
    };
    // Each case pairs a record change with a plane state that makes the goody unusable, and gives
    // the exact refusal message expected. Primary level 2 is the top of three levels (0 to 2), and
    // a one-level secondary is already at its top at 0.
    const Case cases[] = {
        {"primary at its top (3 levels)", [](auto& r) { r.upgradesPrimaryWeapon = 1; },
         [](PlayerAircraft& p) { p.primaryLevel = 2; }, "Weapon power is already maximum !"},
        {"secondary of one level", [](auto& r) { r.upgradesSecondaryWeapon = 1; }, [](PlayerAircraft&) {},
         "Weapon power is already maximum !"},
        {"a tertiary the plane cannot carry", [](auto& r) { r.upgradesTertiaryWeapon = 1; }, [](PlayerAircraft&) {},
         "Your plane cannot use this upgrade !"},
        {"the primary refusal comes before the tertiary's",
         [](auto& r) { r.upgradesPrimaryWeapon = r.upgradesTertiaryWeapon = 1; },
         [](PlayerAircraft& p) { p.primaryLevel = 2; }, "Weapon power is already maximum !"},
        {"machine gun already", [](auto& r) { r.grantsMachineGun = 1; },
         [](PlayerAircraft& p) { p.gunMode = PlayerAircraft::kMachineGun; }, "Machine gun mode already active !"},
        {"power charge already", [](auto& r) { r.grantsPowerCharge = 1; },
         [](PlayerAircraft& p) { p.gunMode = PlayerAircraft::kPowerCharge; }, "Power charge mode already active !"},
        {"shields at their maximum", [](auto& r) { r.shieldUsed = 1; },
         [](PlayerAircraft& p) { p.shield = p.maximumShield; }, "Shields already at maximum !"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CombatWorld::messages.clear();
        // Resets the refusal throttle, so an earlier case's message cannot suppress this case's
        // first one.
        nextUngrabbableGoodyTime = 0.0;
        PlayerAircraft& plane = *world.plane;
        // Baseline plane: no weapon levels, normal gun, shield 20 of 50, with the inverse kept in
        // step with the maximum.
        plane.primaryLevel = plane.secondaryLevel = plane.tertiaryLevel = 0;
        plane.gunMode = PlayerAircraft::kNormalGun;
        plane.maximumShield = 50.0F;
        plane.maximumShieldInverse = 1.0F / 50.0F;
        plane.shield = 20.0F;
        test.plane(plane);
        auto record = Record();
        // Points are added so the unchanged score of 0 shows a refused goody grants nothing at
        // all, not just the refused part.
        record.scoreUsed = 1;
        record.scorePoints = 500;
        test.give(record);
        Goody* goody = Start(record);
        ASSERT_NE(goody, nullptr);
        PickUpGoody(true, goody, 300.0, 400.0);
        EXPECT_EQ(GameControl::gameControl->score, 0U) << "nothing is granted";
        EXPECT_EQ(goody->state, Goody::kActive) << "the goody stays";
        ASSERT_EQ(CombatWorld::messages.size(), 1U);
        EXPECT_EQ(CombatWorld::messages[0].text, test.message);
        EXPECT_EQ(CombatWorld::messages[0].type, 1U);
        // 4.9 s after the refusal a retry adds no message; 0.2 s more (5.1 s in all) gives a
        // second one.
        world.SetNow(world.Now() + 4.9);
        PickUpGoody(true, goody, 300.0, 400.0);
        EXPECT_EQ(CombatWorld::messages.size(), 1U) << "one refusal message in 5 s";
        world.SetNow(world.Now() + 0.2);
        PickUpGoody(true, goody, 300.0, 400.0);
        EXPECT_EQ(CombatWorld::messages.size(), 2U);
        // The goody is switched off so it cannot be matched by the next case.
        goody->state = Goody::kInactive;
    }
    // One point below the maximum the shield goody is taken and the shields end at the maximum.
    world.plane->shield = 49.0F;
    auto record = Record();
    record.shieldUsed = 1;
    record.shieldAmount = 30.0f;
    Goody* goody = Start(record);
    PickUpGoody(true, goody, 300.0, 400.0);
    // 49 + 30 is capped at the maximum of 50.
    EXPECT_EQ(world.plane->shield, 50.0F);
    EXPECT_NE(goody->state, Goody::kActive);
}

TEST_F(GoodyPickupTest, EveryEffectIsGrantedAndTheCheatDoublesIt)
{
    struct Case {
        const char* name;
        bool cheat;
        std::function<void(GoodyPropertiesResource&)> give;
        std::function<void(CombatWorld&)> before;
        std::function<void(CombatWorld&)> check;
    };
    GameControl& game = *GameControl::gameControl;
    // Worked numbers per case: points 50 double to 100; 25 % of a 100 tank doubled is 50; fuel 60
    // + 80 caps at 100; 10 % doubled is 20 % of capacity 200, a bonus of 40, so the maximum
    // becomes 240 and the shield 140; 50 % of maximum fuel 100 raises it to 150 and the fuel to
    // 60; 2 components doubled added to 1 give 5.
    const Case cases[] = {
        {"points with a pop-up below the goody", false, [](auto& r) { r.scoreUsed = 1, r.scorePoints = 50; },
         [](CombatWorld&) {},
         [&](CombatWorld&) {
             EXPECT_EQ(game.score, 50U);
             ASSERT_EQ(CombatWorld::numbers.size(), 1U);
             EXPECT_EQ(CombatWorld::numbers[0].text, "50");
             // The pop-up appears 16 units above the goody's y: 400 - 16 = 384.
             EXPECT_EQ(CombatWorld::numbers[0].y, 400.0 - 16.0);
         }},
        {"points doubled", true, [](auto& r) { r.scoreUsed = 1, r.scorePoints = 50; }, [](CombatWorld&) {},
         [&](CombatWorld&) {
             EXPECT_EQ(game.score, 100U);
             EXPECT_EQ(CombatWorld::numbers.at(0).text, "100");
         }},
        {"money", false, [](auto& r) { r.moneyUsed = 1, r.moneyAmount = 30; }, [](CombatWorld&) {},
         [&](CombatWorld&) { EXPECT_EQ(game.money, 30); }},
        {"two primary levels with the cheat", true, [](auto& r) { r.upgradesPrimaryWeapon = 1; },
         [](CombatWorld& w) { w.plane->primaryLevel = 0; },
         [](CombatWorld& w) { EXPECT_EQ(w.plane->primaryLevel, 2U); }},
        {"25 % fuel doubled is half the tank", true,
         [](auto& r) { r.fuelUsed = r.fuelInPercent = 1, r.fuelAmount = 25.0f; },
         [](CombatWorld& w) { w.plane->fuel = 0.0F, w.plane->maximumFuel = 100.0F; },
         [](CombatWorld& w) { EXPECT_FLOAT_EQ(w.plane->fuel, 50.0F); }},
        {"fuel held at the maximum", false, [](auto& r) { r.fuelUsed = 1, r.fuelAmount = 80.0f; },
         [](CombatWorld& w) { w.plane->fuel = 60.0F, w.plane->maximumFuel = 100.0F; },
         [](CombatWorld& w) { EXPECT_FLOAT_EQ(w.plane->fuel, 100.0F); }},
        {"maximum shields raised by 10 % of the record's twice", true,
         [](auto& r) { r.maximumShieldRaiseUsed = 1, r.maximumShieldRaisePercent = 10.0f; },
         [](CombatWorld& w) {
             w.plane->properties.shieldCapacity = 200.0F;
             w.plane->maximumShield = 200.0F, w.plane->shield = 100.0F, w.plane->shieldCapacityBonus = 0.0F;
         },
         [](CombatWorld& w) {
             EXPECT_FLOAT_EQ(w.plane->maximumShield, 240.0F);
             EXPECT_FLOAT_EQ(w.plane->shieldCapacityBonus, 40.0F);
             EXPECT_FLOAT_EQ(w.plane->shield, 140.0F);
             EXPECT_FLOAT_EQ(w.plane->maximumShieldInverse, 1.0F / 240.0F);
         }},
        {"maximum fuel raised", false, [](auto& r) { r.maximumFuelRaiseUsed = 1, r.maximumFuelRaisePercent = 50.0f; },
         [](CombatWorld& w) { w.plane->maximumFuel = 100.0F, w.plane->fuel = 10.0F, w.plane->fuelCapacityBonus = 0; },
         [](CombatWorld& w) {
             EXPECT_FLOAT_EQ(w.plane->maximumFuel, 150.0F);
             EXPECT_FLOAT_EQ(w.plane->fuel, 60.0F);
             EXPECT_FLOAT_EQ(w.plane->fuelCapacityBonus, 50.0F);
         }},
        {"components counted", true, [](auto& r) { r.timeMachineComponent = 1, r.componentCount = 2; },
         [&](CombatWorld&) { game.componentsCollected = 1; },
         [&](CombatWorld& w) {
             EXPECT_EQ(game.componentsCollected, 5U);
             // A component goody counts once as a component and not at all as a collected goody.
             EXPECT_EQ(w.Statistic(kComponentsCollectedStatistic), 1U);
             EXPECT_EQ(w.Statistic(kGoodiesCollectedStatistic), 0U);
         }},
        {"level time in seconds", false, [](auto& r) { r.timeUsed = 1, r.timeAmount = 30.0f; },
         [&](CombatWorld&) { game.timeAllowed = 100.0, game.levelTimeAllowed = 200.0; },
         [&](CombatWorld& w) {
             // 30 s is added to the time allowed: 100 + 30 = 130.
             EXPECT_DOUBLE_EQ(game.timeAllowed, 130.0);
             EXPECT_EQ(w.Statistic(kGoodiesCollectedStatistic), 1U);
         }},
        {"level time in percent of the level's own", true,
         [](auto& r) { r.timeUsed = r.timeInPercent = 1, r.timeAmount = 10.0f; },
         [&](CombatWorld&) { game.timeAllowed = 100.0, game.levelTimeAllowed = 200.0; },
         [&](CombatWorld&) { EXPECT_NEAR(game.timeAllowed, 140.0, 1e-9); }},
        {"carrier repair in percent", false,
         [](auto& r) { r.carrierRepairUsed = r.carrierRepairInPercent = 1, r.carrierRepairAmount = 50.0f; },
         [](CombatWorld&) { carrier.shield = 10.0f, carrier.maximumShield = 100.0f; },
         [](CombatWorld&) { EXPECT_FLOAT_EQ(carrier.shield, 60.0f); }},
        {"invincibility and mecha mode", false,
         [](auto& r) { r.invincibilityUsed = r.mechaUsed = 1, r.invincibilityTime = 5.0f, r.mechaTime = 3.0f; },
         [](CombatWorld& w) { w.plane->invincible = false; },
         [](CombatWorld& w) {
             EXPECT_TRUE(w.plane->invincible);
             EXPECT_TRUE(w.plane->mechaActive);
             // Invincibility is cleared so it does not carry into later cases.
             w.plane->invincible = false;
         }},
        {"machine gun mode", false, [](auto& r) { r.grantsMachineGun = 1; },
         [](CombatWorld& w) { w.plane->gunMode = PlayerAircraft::kNormalGun; },
         [](CombatWorld& w) { EXPECT_EQ(w.plane->gunMode, PlayerAircraft::kMachineGun); }},
        {"special powers in their order, once each", true,
         [](auto& r) { r.megaEscortUsed = r.timeStopUsed = r.megaBallUsed = 1; }, [](CombatWorld&) {},
         [](CombatWorld&) {
             // The specials start in a fixed order, whatever order the record's flags were set in,
             // and each starts once even with the doubling cheat.
             EXPECT_EQ(specialsStarted, (std::vector<std::string>{"time stop", "ball", "escort"}));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        game.score = 0;
        game.money = 0;
        CombatWorld::numbers.clear();
        specialsStarted.clear();
        UserInfo* users = UserInfo::userInfo;
        // The user store is re-initialised and one pilot added for every case; the statistic
        // expectations are read after this.
        ASSERT_TRUE(users->Initialize());
        uint32_t pilot = 0;
        ASSERT_TRUE(users->AddUserInformation("Ace", 0, &pilot));
        General::general->cheatSwitch4 = test.cheat;
        auto record = Record();
        test.give(record);
        // Runs before Start, so the plane and game state are in place when the goody is created
        // and picked up.
        test.before(world);
        Goody* goody = Start(record);
        ASSERT_NE(goody, nullptr);
        PickUpGoody(true, goody, 300.0, 400.0);
        test.check(world);
        EXPECT_NE(goody->state, Goody::kActive) << "collected";
    }
}

TEST_F(GoodyPickupTest, AnExtraPlaneJoinsTheFleetOnTheCarrierUnderASlotOfItsOwn)
{
    auto record = Record();
    record.extraPlaneUsed = 1;
    Goody* goody = Start(record);
    // No plane record has this index, so the pickup leaves the fleet at the world's single plane.
    goody->properties.extraPlaneIndex = 99999999;
    PickUpGoody(true, goody, 0.0, 0.0);
    EXPECT_EQ(world.player.pool.GetTotalAircraft(), 1U) << "a plane record that is missing grants nothing";
    goody = Start(record);
    goody->properties.extraPlaneIndex = 0; // the plane record of the world's store
    const uint32_t before = world.player.pool.GetTotalAircraft();
    PickUpGoody(true, goody, 0.0, 0.0);
    ASSERT_EQ(world.player.pool.GetTotalAircraft(), before + 1);
    // Object 1 is the plane just added, the world's own being object 0.
    const PlayerAircraft* extra = world.player.pool.GetObject(1);
    ASSERT_TRUE(extra->active);
    EXPECT_EQ(extra->mode, PlayerAircraft::kOnCarrier);
    EXPECT_NE(extra->ladderSlot, world.plane->ladderSlot) << "a slot of its own";
}

TEST_F(GoodyPickupTest, RevivalBringsBackTheFirstLostPlaneThatIsNeitherFlownNorStolen)
{
    PlayerAircraftList& pool = world.player.pool;
    PlayerAircraft* stolen = nullptr;
    PlayerAircraft* lost = nullptr;
    // Two more planes: one marked both lost and stolen, the other lost, removed and carrying
    // upgrades, a power charge and fuel that revival must reset.
    ASSERT_TRUE(pool.StartPlayerAircraft(1, 0, 0.0, 0.0, 0.0, 32.0, &stolen));
    ASSERT_TRUE(pool.StartPlayerAircraft(2, 0, 0.0, 0.0, 0.0, 32.0, &lost));
    stolen->lost = stolen->stolen = true;
    lost->lost = true;
    lost->mode = PlayerAircraft::kRemoved;
    lost->primaryLevel = 2;
    lost->gunMode = PlayerAircraft::kPowerCharge;
    lost->primaryLevelGoodies[1] = 3;
    lost->fuel = 40.0F;
    // Recounts the pool after its flags were changed by hand.
    pool.CountAircraft();
    auto record = Record();
    record.revivesPlane = 1;
    record.scoreUsed = 1;
    record.scorePoints = 5;
    PickUpGoody(true, Start(record), 0.0, 0.0);
    // The stolen plane is passed over and the first merely lost one comes back bare, with no
    // upgrades, a normal gun and an empty tank.
    EXPECT_TRUE(stolen->lost);
    EXPECT_FALSE(lost->lost);
    EXPECT_EQ(lost->mode, PlayerAircraft::kOnCarrier);
    EXPECT_EQ(lost->primaryLevel, 0U);
    EXPECT_EQ(lost->gunMode, PlayerAircraft::kNormalGun);
    EXPECT_EQ(lost->primaryLevelGoodies[1], PlayerAircraft::kNone);
    EXPECT_EQ(lost->fuel, 0.0F);
    // The stolen plane still counts as lost.
    EXPECT_EQ(pool.GetLostAircraft(), 1U);

    // With no plane left to revive, the goody's other grants still apply.
    stolen->stolen = false;
    stolen->lost = false;
    pool.CountAircraft();
    PickUpGoody(true, Start(record), 0.0, 0.0);
    EXPECT_EQ(GameControl::gameControl->score, 10U);
}

TEST_F(GoodyPickupTest, APushableGoodyIsPushedByThePlaneAndCollectedAtTheCarrier)
{
    auto record = Record();
    record.pushable = 1;
    record.pushFactor = 1.0f;
    record.scoreUsed = 1;
    record.scorePoints = 70;
    Goody* goody = Start(record);
    goody->x = 2000.0f;
    goody->y = 2010.0f;
    world.plane->heading = 0.0F;
    world.plane->thrustFactor = 1.0F;
    // The goody is placed in the collision field beside the plane, so the ship's collision pass
    // meets it.
    CombatWorld::Register(goody->x, goody->y, goody->radius, goody->slotIndex, Collisions::kGoody);
    CollisionDetectionShip();
    // A pushable goody is given push speed on contact instead of being collected.
    EXPECT_EQ(goody->state, Goody::kActive) << "pushed, not collected";
    EXPECT_GT(goody->pushSpeed, 0.0f);
    EXPECT_EQ(GameControl::gameControl->score, 0U);

    // The carrier position decides where the pop-up is shown once the goody is home.
    pickuptest::PickupTestWorld::carrierX = 700.0;
    pickuptest::PickupTestWorld::carrierY = 800.0;
    // Marks the goody as pushed home, so PickupDetectionGoodies collects it for the carrier.
    goody->arrived = true;
    PickupDetectionGoodies();
    EXPECT_EQ(GameControl::gameControl->score, 70U);
    ASSERT_EQ(CombatWorld::numbers.size(), 1U);
    EXPECT_EQ(CombatWorld::numbers[0].x, 700.0) << "shown at the carrier";
    EXPECT_EQ(CombatWorld::numbers[0].y, 800.0 - 16.0);
    EXPECT_NE(goody->state, Goody::kActive);
}

TEST_F(GoodyPickupTest, ThePlaneCollectsAGoodyItsBodyTouchesEvenWhenInvincible)
{
    auto record = Record();
    record.scoreUsed = 1;
    record.scorePoints = 40;
    Goody* goody = Start(record);
    world.plane->invincible = true;
    struct Case {
        double offset;
        uint32_t score;
    };
    // With the plane's radius (12) the smaller, the goody's own square decides how near it must come.
    const double radius = goody->radius;
    ASSERT_GT(radius, 12.0);
    // One offset lies half a unit outside the goody's radius and one half a unit inside; only the
    // second is collected, so the score goes from 0 to 40.
    for (const Case& test : {Case{radius + 0.5, 0}, Case{radius - 0.5, 40}}) {
        SCOPED_TRACE(test.offset);
        goody->x = static_cast<float>(2000.0 + test.offset);
        goody->y = 2000.0f;
        // Clears the field so only this position of the goody is registered on each pass.
        Collisions::collisions->ClearCollisionField();
        CombatWorld::Register(goody->x, goody->y, goody->radius, goody->slotIndex, Collisions::kGoody);
        CollisionDetectionShip();
        EXPECT_EQ(GameControl::gameControl->score, test.score);
    }
    ASSERT_EQ(CombatWorld::numbers.size(), 1U);
    EXPECT_FLOAT_EQ(static_cast<float>(CombatWorld::numbers[0].x), goody->x) << "shown at the goody";
    world.plane->invincible = false;
}

TEST_F(GoodyPickupTest, TheCarrierTriesARefusedGoodyAgainEveryStep)
{
    world.plane->primaryLevel = 2;
    auto record = Record();
    record.upgradesPrimaryWeapon = 1;
    Goody* goody = Start(record);
    // The goody is marked as at the carrier while the plane's primary is already at its top.
    goody->arrived = true;
    PickupDetectionGoodies();
    EXPECT_EQ(goody->state, Goody::kActive);
    // Refused at the carrier, the goody stays active and still marked arrived, so the next pass
    // retries it; once the level is lowered it is taken and the level goes from 0 to 1.
    EXPECT_TRUE(goody->arrived);
    world.plane->primaryLevel = 0;
    PickupDetectionGoodies();
    EXPECT_EQ(world.plane->primaryLevel, 1U);
    EXPECT_NE(goody->state, Goody::kActive);
}

} // namespace
