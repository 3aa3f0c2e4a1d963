// The plane ladder: reading it, a new game's planes, unlocks, reserve and last resort, buying, and saved games.
#include "LogCapture.h"
#include "PlayerTestWorld.h"

#include <gtest/gtest.h>

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/SavedGame.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace playertest;
using Ladder = AircraftProgressionPropertiesResource;

namespace {

// Six planes, IDs 1000 to 1005, priced 100 to 600 by SetUp.
constexpr uint32_t kPlanes = 6;

class AircraftProgressionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The byte order and the unlock-all cheat are globals the tests change; they are saved
        // here and restored in TearDown.
        savedOrder = MFile::currentEndianness;
        savedEveryPlane = General::general->unlockAllAircraftCheat;
        // The cheat starts off, so unlocks follow the ladder alone.
        General::general->unlockAllAircraftCheat = false;
        for (uint32_t plane = 0; plane < kPlanes; ++plane) {
            auto record = PlaneRecord();
            // Price is 100 times (index + 1): plane 1002 costs 300 and 1004 costs 500.
            record.price = 100 * (plane + 1);
            ASSERT_TRUE(world.AddPlane(1000 + plane, record));
        }
        world.Load();
    }
    void TearDown() override
    {
        MFile::currentEndianness = savedOrder;
        General::general->unlockAllAircraftCheat = savedEveryPlane;
    }
    // The 'SHIP' IDs of the planes in the pool, in list order.
    std::vector<uint32_t> Fleet() const
    {
        std::vector<uint32_t> ids;
        // Walks the pool's list from its head, so the order is the pool's, not the ladder's.
        for (auto* node = world.pool.Head(); node != nullptr; node = node->Next())
            ids.push_back(node->element.propertiesID);
        return ids;
    }
    PlayerTestWorld world;
    uint32_t savedOrder = 0;
    bool savedEveryPlane = false;
};

TEST_F(AircraftProgressionTest, WithoutALadderANewGameStartsNoPlane)
{
    // With no resource file the ladder has no slots, and starting a game adds no plane and
    // controls none.
    world.ladder.ReadAircraftProgressionPropertiesResources(nullptr);
    EXPECT_EQ(world.ladder.GetRecord().slotCount, 0u);
    world.ladder.InitializeStartingAircraft();
    EXPECT_TRUE(Fleet().empty());
    EXPECT_EQ(world.pool.controlledAircraft, nullptr);
}

TEST_F(AircraftProgressionTest, TheLadderReadsFromEitherByteOrderAndAGapCutsIt)
{
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        // A fresh LogCapture per pass, so the message about the unknown ID must appear in each
        // byte order.
        SCOPED_TRACE(order);
        LogCapture log;
        // ID 4242 is not among the loaded planes: its slot resolves to kNone and the ladder ends
        // before it at three slots, while slot 4 after the gap is still resolved.
        Ladder ladder = LadderRecord({1000, 1001, 1002, 4242, 1004});
        ladder.unlockScore[1] = 500;
        ladder.unlockScore[2] = 200;
        ladder.unlockedByLevel[0] = 1;
        ladder.unlockLevel[2] = 3;
        ladder.slotEnabled[0] = 0;
        world.LoadLadder(ladder, order);
        const Ladder& held = world.ladder.GetRecord();
        EXPECT_EQ(held.slotCount, 3u) << "slot 3 names no plane";
        EXPECT_EQ(held.aircraftIndex[2], 2u);
        EXPECT_EQ(held.aircraftID[3], kNone);
        EXPECT_EQ(held.aircraftIndex[4], 4u) << "resolved, but never used";
        // Score thresholds are carried forward as running maxima: slot 1's 500 lifts slot 2's 200
        // to 500, and level 3 likewise reaches slot 3.
        EXPECT_EQ(held.unlockScore[2], 500u) << "thresholds never fall";
        EXPECT_EQ(held.unlockLevel[2], 3u);
        EXPECT_EQ(held.unlockLevel[3], 3u);
        // Slot 0 is forced enabled and loses its unlock-by-level flag.
        EXPECT_EQ(held.unlockedByLevel[0], 0u) << "a plane from the start needs no unlock";
        EXPECT_EQ(held.slotEnabled[0], 1u);
        EXPECT_TRUE(log.Contains("Could not get index for map ID 4242."));
        EXPECT_TRUE(world.ladder.StatusProgressionStartsWithAircraft());
    }
}

TEST_F(AircraftProgressionTest, AShortLadderIsRefusedAndTheOneInMemoryStays)
{
    // A one-slot ladder is loaded first so that a refused read can be told apart from an empty
    // ladder.
    world.LoadLadder(LadderRecord({1000}));
    MResourceFile file;
    const std::filesystem::path folder = testing::TempDir();
    MPath path;
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&folder));
    ASSERT_TRUE(file.CreateResourceFile(&path, "short.ladder"));
    std::vector<uint8_t> bytes(100, 0);
    MResource resource;
    // 100 bytes is too short for the ladder record.
    ASSERT_TRUE(resource.CreateResource(Ladder::kType, Ladder::kResourceID, "short", 100, bytes.data()));
    ASSERT_TRUE(file.AddNewResource(&resource));
    ASSERT_TRUE(file.CloseResourceFile());
    MResourceFile reading;
    ASSERT_TRUE(reading.OpenResourceFile(&path, "short.ladder"));
    // The read still answers true; the held ladder must be unchanged.
    EXPECT_TRUE(world.ladder.ReadAircraftProgressionPropertiesResources(&reading));
    (void)reading.CloseResourceFile();
    EXPECT_EQ(world.ladder.GetRecord().slotCount, 1u);
    EXPECT_EQ(world.ladder.GetRecord().aircraftID[0], 1000u);
}

TEST_F(AircraftProgressionTest, ANewGameStartsTheDuePlanesAndFliesTheFirst)
{
    // Slot 1 starts at once, slot 2 at score 1000, and slot 3 at level 3, its score threshold
    // being met together with slot 2's.
    Ladder ladder = LadderRecord({1000, 1001, 1002, 1003});
    ladder.availableFromStart[1] = 1;
    ladder.unlockedByScore[2] = 1;
    ladder.unlockScore[2] = 1000;
    ladder.unlockedByLevel[3] = 1;
    ladder.unlockLevel[3] = 3;
    ladder.unlockScore[3] = 1000;
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    EXPECT_EQ(Fleet(), (std::vector<uint32_t> {1000, 1001}));
    ASSERT_NE(world.pool.controlledAircraft, nullptr);
    EXPECT_EQ(world.pool.controlledAircraft->propertiesID, 1000u);
    EXPECT_EQ(world.pool.controlledAircraft->mode, PlayerAircraft::kFlying);
    EXPECT_EQ(world.ladder.availableCount, 2);

    // 999 is one short of the threshold; 1000 reaches it.
    GameControl::gameControl->score = 999;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 2u);
    GameControl::gameControl->score = 1000;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet(), (std::vector<uint32_t> {1000, 1001, 1002}));
    // currentLevel counts from 0, so unlock level 3 is reached at currentLevel 2.
    GameControl::gameControl->currentLevel = 1;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 3u) << "unlock level 3 is level index 2";
    GameControl::gameControl->currentLevel = 2;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet(), (std::vector<uint32_t> {1000, 1001, 1002, 1003}));
    // A repeated update with nothing new must not start slot 3 a second time.
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 4u) << "a started slot is never started again";
    for (uint32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(world.ladder.slotAircraft[slot]->ladderSlot, slot) << "each plane carries its own slot";
}

// An extra plane from a goody, then ladder slots unlocking: every plane keeps a number of its own, and choosing a
// ladder slot flies that slot's plane.
TEST_F(AircraftProgressionTest, AnExtraPlaneNeverSharesItsNumberWithALadderSlotThatUnlocksLater)
{
    Ladder ladder = LadderRecord({1000, 1001, 1002, 1003});
    // Slots 1 to 3 all unlock together at score 1000.
    for (uint32_t slot = 1; slot < 4; ++slot) {
        ladder.unlockedByScore[slot] = 1;
        ladder.unlockScore[slot] = 1000;
    }
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    GameControl::gameControl->score = 0;
    PlayerAircraft* extra = nullptr;
    // The extra plane takes the first unused pool slot while ladder slots 1 to 3 are still locked.
    ASSERT_TRUE(world.pool.StartPlayerAircraft(world.pool.GetUnusedSlot(), 5, 0, 0, 0, 32, &extra));
    GameControl::gameControl->score = 1000;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 5u);
    for (uint32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(world.ladder.slotAircraft[slot], nullptr);
        EXPECT_NE(world.ladder.slotAircraft[slot]->ladderSlot, extra->ladderSlot);
        // Controlling a ladder slot must fly that slot's plane and never the extra one.
        ASSERT_TRUE(world.pool.SetControlledAircraft(slot));
        EXPECT_EQ(world.pool.controlledAircraft, world.ladder.slotAircraft[slot]);
        EXPECT_FALSE(extra->controlled);
    }
}

TEST_F(AircraftProgressionTest, UnlockLevelZeroNeverGivesThePlaneAndTheCheatGivesEvery)
{
    Ladder ladder = LadderRecord({1000, 1001});
    ladder.unlockedByLevel[1] = 1;
    // Unlock level 0 is never reached, even at currentLevel 5, so slot 1 stays locked until the
    // cheat unlocks it.
    ladder.unlockLevel[0] = 0;
    ladder.unlockLevel[1] = 0;
    world.LoadLadder(ladder);
    GameControl::gameControl->currentLevel = 5;
    world.ladder.InitializeStartingAircraft();
    EXPECT_EQ(Fleet().size(), 1u);
    General::general->unlockAllAircraftCheat = true;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 2u);
}

TEST_F(AircraftProgressionTest, AReservePlaneComesWhenTheLastAvailablePlaneIsLost)
{
    Ladder ladder = LadderRecord({1000, 1001});
    ladder.availableFromStart[1] = 1;
    // Slot 1 is due from the start but held back until no plane is available.
    ladder.heldInReserve[1] = 1;
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    EXPECT_EQ(Fleet().size(), 1u);
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet().size(), 1u) << "held back while a plane is available";
    // Losing the only flying plane releases the reserve on the next update, marks slot 0 lost and
    // clears the reserve flag.
    world.ladder.slotAircraft[0]->lost = true;
    world.ladder.UpdateCurrentAircraft();
    EXPECT_EQ(Fleet(), (std::vector<uint32_t> {1000, 1001}));
    EXPECT_TRUE(world.ladder.slotLost[0]);
    EXPECT_FALSE(world.ladder.slotHeldInReserve[1]);
    EXPECT_EQ(world.ladder.availableCount, 1);
}

TEST_F(AircraftProgressionTest, ALastResortSlotWaitsForTheLastPassAfterTheFirstLevel)
{
    // Run once at level 0 and once at level 1: the last-resort slot 1 starts at once only on the
    // first level.
    for (const int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        Ladder ladder = LadderRecord({1000, 1001, 1002});
        ladder.availableFromStart[1] = 1;
        ladder.lastResort[1] = 1;
        ladder.unlockedByScore[2] = 1;
        // Slot 2 is also last resort but needs score 50, which stays unmet at score 0.
        ladder.unlockScore[2] = 50;
        ladder.lastResort[2] = 1;
        world.LoadLadder(ladder);
        GameControl::gameControl->currentLevel = level;
        GameControl::gameControl->score = 0;
        world.ladder.InitializeStartingAircraft();
        EXPECT_EQ(Fleet().size(), level == 0 ? 2u : 1u);
        world.ladder.slotAircraft[0]->lost = true;
        // After the first plane is lost, the fleet holds two planes in both runs.
        world.ladder.UpdateCurrentAircraft();
        EXPECT_EQ(Fleet().size(), 2u) << "the third pass starts the last resort";
        EXPECT_EQ(world.ladder.availableCount, 1);
    }
}

TEST_F(AircraftProgressionTest, ThirtyPlanesFromTheStartAllFit)
{
    Ladder ladder = LadderRecord({});
    for (uint32_t slot = 0; slot < 30; ++slot) {
        // Thirty slots cycle through the six planes: slot 7 uses 1000 + 7 % 6 = 1001.
        ladder.aircraftID[slot] = 1000 + slot % kPlanes;
        ladder.slotEnabled[slot] = 1;
        ladder.availableFromStart[slot] = 1;
    }
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    EXPECT_EQ(Fleet().size(), 30u);
    EXPECT_EQ(world.pool.availableAircraft, 30u);
}

TEST_F(AircraftProgressionTest, BuyingTakesTheDearestPlaneTheMoneyCovers)
{
    const struct {
        int32_t money;
        bool bought;
        uint32_t boughtID;
        int32_t left;
    } cases[] = {{400, true, 1002, 100}, {600, true, 1004, 100}, {250, false, 0, 250}, {-500, false, 0, -500}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.money);
        Ladder ladder = LadderRecord({1000, 1002, 1004});
        ladder.availableFromStart[1] = 1;
        ladder.availableFromStart[2] = 1;
        world.LoadLadder(ladder);
        world.ladder.InitializeStartingAircraft();
        // Prices 100, 300, 500: the first plane is lost, the other two are for sale.
        world.ladder.slotAircraft[0]->lost = true;
        world.ladder.slotAircraft[1]->owned = false;
        world.ladder.slotAircraft[2]->owned = false;
        // The flags were changed by hand, so the pool's counts are recomputed before buying.
        world.pool.CountAircraft();
        GameControl::gameControl->money = test.money;
        // Buying is possible once the money covers the cheapest plane for sale, 300.
        EXPECT_EQ(world.ladder.CanBuyAuthorizedPlane(), test.money >= 300);
        EXPECT_EQ(world.ladder.AutomaticallyBuyBestPlane(), test.bought);
        EXPECT_EQ(GameControl::gameControl->money, test.left);
        if (test.bought) {
            const PlayerAircraft* bought = test.boughtID == 1002 ? world.ladder.slotAircraft[1] : world.ladder.slotAircraft[2];
            EXPECT_TRUE(bought->owned);
            EXPECT_EQ(world.pool.availableAircraft, 1u);
            EXPECT_FALSE(world.ladder.AutomaticallyBuyBestPlane()) << "a plane is available now";
        }
    }
    // A fresh start owns every plane, so even 10000 finds nothing to buy.
    world.ladder.InitializeStartingAircraft();
    GameControl::gameControl->money = 10000;
    EXPECT_FALSE(world.ladder.CanBuyAuthorizedPlane()) << "nothing for sale";
}

TEST_F(AircraftProgressionTest, TheNextWaitingPlaneIsTakenByItsSlot)
{
    Ladder ladder = LadderRecord({1000, 1001, 1002});
    ladder.availableFromStart[1] = 1;
    ladder.availableFromStart[2] = 1;
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    // Slot 0 is lost and slot 1 is not owned, so the next available plane is slot 2's.
    world.ladder.slotAircraft[0]->lost = true;
    world.ladder.slotAircraft[1]->owned = false;
    world.ladder.UpdateCurrentAircraft();
    world.ladder.StartNextAvailableAircraft();
    EXPECT_EQ(world.pool.controlledAircraft, world.ladder.slotAircraft[2]);
}

// A game in play is stored through the saved-game hook and restored into a fresh pool: every plane returns to its
// ladder slot with its flags, loads, bonuses and levels, and the stored controlled plane flies.
TEST_F(AircraftProgressionTest, ASavedGamesPlanesAreRestoredSlotBySlot)
{
    Ladder ladder = LadderRecord({1000, 1001, 1002, 1003});
    for (uint32_t slot = 1; slot < 3; ++slot)
        ladder.availableFromStart[slot] = 1;
    ladder.unlockedByScore[3] = 1;
    // Score 9999 is never reached here, so slot 3 stays unstarted and is written as an empty
    // entry.
    ladder.unlockScore[3] = 9999;
    world.LoadLadder(ladder);
    world.ladder.InitializeStartingAircraft();
    PlayerAircraft** planes = world.ladder.slotAircraft;
    planes[0]->lost = true;
    // The bonus raises the maximum by 20 to 120; the restored plane must rebuild the same maximum
    // from the stored bonus.
    planes[1]->fuelCapacityBonus = 20.0F;
    planes[1]->maximumFuel += 20.0F;
    planes[1]->fuel = 110.0F;
    planes[1]->shield = 12.5F;
    planes[1]->primaryLevel = 2;
    planes[1]->gunMode = PlayerAircraft::kPowerCharge;
    planes[2]->owned = false;
    planes[2]->blocked = true;
    // An extra plane from a goody, outside the ladder.
    PlayerAircraft* extra = nullptr;
    ASSERT_TRUE(world.pool.StartPlayerAircraft(world.pool.GetUnusedSlot(), 5, 0, 0, 0, 32, &extra));
    ASSERT_TRUE(world.pool.SetControlledAircraft(planes[1]->ladderSlot));

    SavedGamePropertiesResource stored {};
    // Up to 30 entries are written; the returned count and the index of the controlled entry go
    // into the saved record.
    stored.numberAircraft = world.ladder.WriteAircraftEntries(stored.aircraft, 30, &stored.controlledEntry);
    EXPECT_EQ(stored.numberAircraft, 5u) << "three ladder slots, the unstarted fourth, then the extra plane";
    // Entry 1 is slot 1's plane, which SetControlledAircraft chose above.
    EXPECT_EQ(stored.controlledEntry, 1u);
    EXPECT_EQ(stored.aircraft[3].shipID, kNone);
    EXPECT_EQ(stored.aircraft[4].shipID, 1005u);

    SavedGame game;
    ASSERT_TRUE(game.Initialize(&stored, 1000));
    PlayerTestWorld restored;
    // The restored world loads the same six plane IDs and the same ladder from scratch.
    for (uint32_t plane = 0; plane < kPlanes; ++plane)
        ASSERT_TRUE(restored.AddPlane(1000 + plane, PlaneRecord()));
    restored.Load();
    restored.LoadLadder(ladder);
    restored.ladder.InitializeStartingAircraft(&game);
    PlayerAircraft** back = restored.ladder.slotAircraft;
    ASSERT_NE(back[0], nullptr);
    EXPECT_TRUE(back[0]->lost);
    EXPECT_TRUE(restored.ladder.slotLost[0]);
    ASSERT_NE(back[1], nullptr);
    EXPECT_EQ(back[1]->propertiesID, 1001u);
    EXPECT_FLOAT_EQ(back[1]->maximumFuel, 120.0F);
    EXPECT_FLOAT_EQ(back[1]->fuel, 110.0F);
    EXPECT_FLOAT_EQ(back[1]->shield, 12.5F);
    EXPECT_EQ(back[1]->primaryLevel, 2u);
    EXPECT_EQ(back[1]->gunMode, PlayerAircraft::kPowerCharge);
    // With a capacity of 120 the low-fuel mark must be 30.
    EXPECT_FLOAT_EQ(back[1]->lowFuel, 30.0F) << "thresholds follow the restored capacity";
    ASSERT_NE(back[2], nullptr);
    EXPECT_FALSE(back[2]->owned);
    EXPECT_TRUE(back[2]->blocked);
    EXPECT_EQ(back[3], nullptr) << "the unstarted slot stays unstarted";
    EXPECT_EQ(back[4]->propertiesID, 1005u);
    EXPECT_EQ(restored.pool.controlledAircraft, back[1]);
    // Four planes in all, slots 0 to 2 and the extra; with slot 0 lost and slot 2 unowned, two are
    // available.
    EXPECT_EQ(restored.pool.totalAircraft, 4u);
    EXPECT_EQ(restored.pool.availableAircraft, 2u);
}

TEST_F(AircraftProgressionTest, DamagedSavedEntriesAreHeldToWhatAPlaneCanUse)
{
    world.LoadLadder(LadderRecord({1000}));
    SavedGamePropertiesResource stored {};
    stored.numberAircraft = 2;
    stored.aircraft[0].shipID = 1000;
    // Each field is out of range in its own way: negative fuel, a huge shield, a NaN and a
    // negative bonus, and levels and a gun mode past their ends.
    stored.aircraft[0].fuel = -50.0F;
    stored.aircraft[0].shield = 1e30F;
    stored.aircraft[0].fuelMaximumBonus = std::nanf("");
    stored.aircraft[0].shieldMaximumBonus = -10.0F;
    stored.aircraft[0].primaryWeaponLevel = 6; // the plane has three levels
    stored.aircraft[0].secondaryWeaponLevel = 9;
    stored.aircraft[0].gunMode = 5;
    stored.aircraft[0].acquired = 1;
    stored.aircraft[1].shipID = 7777; // a plane the scenario no longer has
    stored.controlledEntry = 1;
    SavedGame game;
    ASSERT_TRUE(game.Initialize(&stored, 1000));
    world.ladder.InitializeStartingAircraft(&game);
    PlayerAircraft* plane = world.ladder.slotAircraft[0];
    ASSERT_NE(plane, nullptr);
    // Fuel is raised to 0, the NaN bonus is dropped so maximum fuel stays 100, the shield is
    // lowered to its maximum 50, and the negative shield bonus leaves that maximum at 50.
    EXPECT_EQ(plane->fuel, 0.0F);
    EXPECT_EQ(plane->maximumFuel, 100.0F);
    EXPECT_EQ(plane->shield, 50.0F);
    EXPECT_EQ(plane->maximumShield, 50.0F);
    // Primary level 6 is held to 2, the top of three levels; secondary 9 falls to 0 and the
    // unknown gun mode to the normal gun.
    EXPECT_EQ(plane->primaryLevel, 2u);
    EXPECT_EQ(plane->secondaryLevel, 0u);
    EXPECT_EQ(plane->gunMode, PlayerAircraft::kNormalGun);
    // The entry naming 7777 is dropped, and although controlledEntry pointed at it, the remaining
    // plane is the controlled one.
    EXPECT_EQ(Fleet().size(), 1u);
    EXPECT_EQ(world.pool.controlledAircraft, plane);
}

} // namespace
