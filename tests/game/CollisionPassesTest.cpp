// The collision passes over a grid the test fills: the flag order of the shot pass and its stop rule, the bursting
// bombs' walks, the plane's pass with its gates and its cell span, and the impact rule.
#include "CombatTestWorld.h"

#include "game/CollisionDetection.h"
#include "game/DamageRules.h"

#include "effects/Collisions.h"
#include "player/Carrier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace combattest;

namespace {

// What the fake families were handed: "shot 0x0002 #3", "bomb 0x0010 #1", "ship 0x0020 #0".
std::vector<std::string> calls;
// A bomb entry of this flag stops the walk.
uint16_t stoppingFlag = 0;
// A shot entry of this flag puts the shot into its ending state; one of that flag ends it as a hit.
uint16_t endingFlag = 0;
// Zero matches none of the flags registered, so SetUp's reset turns all three behaviours off.
uint16_t hittingFlag = 0;

// Call("shot", 0x0002, 3) gives "shot 0x0002 #3"; snprintf cuts anything longer than the buffer.
std::string Call(const char* kind, uint16_t flag, uint16_t index)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%s 0x%04x #%u", kind, flag, index);
    return text;
}

// Each flag gets its own instantiation, so the captureless lambdas can read Flag as a constant and
// the shared globals as the test sets them.
template <uint16_t Flag>
CombatFamily Fake()
{
    CombatFamily family;
    // An ending flag only changes the state, and a hitting flag terminates the shot as a hit; one
    // flag could do both.
    family.shotEntry = [](uint16_t index, Projectile& shot) {
        calls.push_back(Call("shot", Flag, index));
        if (Flag == endingFlag)
            shot.state = Projectile::kEnding;
        if (Flag == hittingFlag)
            shot.Terminate(true);
    };
    // True, the stopping answer, only for stoppingFlag; every other bomb entry lets the walk
    // continue.
    family.bombEntry = [](uint16_t index, Projectile&, double) {
        calls.push_back(Call("bomb", Flag, index));
        return Flag == stoppingFlag;
    };
    family.shipEntry = [](uint16_t index, const CombatShip&) { calls.push_back(Call("ship", Flag, index)); };
    return family;
}

template <uint16_t... Flags>
void RegisterFakes()
{
    CombatFamilies::Clear();
    (CombatFamilies::Register(Flags, Fake<Flags>()), ...);
}

void RegisterEveryFake()
{
    // The fifteen single-bit flags from 0x0002 to 0x8000; 0x0001 is not registered.
    RegisterFakes<0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000,
                  0x2000, 0x4000, 0x8000>();
}

class CollisionPassesTest : public testing::Test {
protected:
    // The fixture's world is built before SetUp runs, so the real contacts its constructor
    // registered are cleared here and replaced by fakes.
    void SetUp() override
    {
        calls.clear();
        stoppingFlag = endingFlag = hittingFlag = 0;
        RegisterEveryFake();
        Collisions::collisions->ClearCollisionField();
    }
    CombatWorld world;
};

TEST_F(CollisionPassesTest, AnAirShotsEntryGoesToTheFirstFlagOfTheShotOrder)
{
    struct Case {
        uint16_t flags;
        const char* expected; // empty: passed over
    };
    // The answer follows the pass's own row order, not the bit order: for 0x0004 | 0x4000 the
    // higher bit wins.
    const Case cases[] = {
        {0x0002, "shot 0x0002 #7"},
        {0x0020 | 0x0002, "shot 0x0002 #7"}, // the aircraft row comes before the goody row
        {0x0004 | 0x4000, "shot 0x4000 #7"}, // helicopters before rogues although their bit is higher
        {0x0080 | 0x0020, "shot 0x0020 #7"},
        {0x8000 | 0x2000, "shot 0x2000 #7"},
        {0x8000, "shot 0x8000 #7"},
        {0x0800 | 0x1000, "shot 0x0800 #7"},
        {0x0010, ""}, // ground units, the carrier, enemy shots and flak are not air targets
        {0x0040, ""},
        {0x0008, ""},
        {0x0200, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.flags);
        Collisions::collisions->ClearCollisionField();
        calls.clear();
        // The shot and its single entry share the point (1000, 1000), so they always fall in one
        // cell.
        Projectile* shot = world.Shot(ProjectileOwner::Player, 1000.0, 1000.0, 0.0, 500.0, 10.0);
        ASSERT_NE(shot, nullptr);
        CombatWorld::Register(1000.0, 1000.0, 10.0, 7, test.flags);
        CollisionDetectionShipProjectiles();
        // An empty expected string means no family was called.
        if (*test.expected == 0)
            EXPECT_TRUE(calls.empty());
        else
            EXPECT_EQ(calls, std::vector<std::string>{test.expected});
        // Deactivating the shot keeps it out of the next case's pass.
        shot->active = false;
    }
}

TEST_F(CollisionPassesTest, OnlyThePlayersAndTheCarriersFlyingShotsWalkTheirCell)
{
    struct Case {
        const char* name;
        ProjectileOwner owner;
        uint32_t state;
        bool spent, immune, walks;
    };
    // A shot walks its cell only when its owner is the player or the carrier, it is in flight, not
    // spent and not immune; each case breaks exactly one of these.
    const Case cases[] = {
        {"player", ProjectileOwner::Player, Projectile::kInFlight, false, false, true},
        {"carrier turret", ProjectileOwner::Carrier, Projectile::kInFlight, false, false, true},
        {"enemy flier", ProjectileOwner::EnemyFlier, Projectile::kInFlight, false, false, false},
        {"ground", ProjectileOwner::EnemyGround, Projectile::kInFlight, false, false, false},
        {"fading out", ProjectileOwner::Player, Projectile::kEnding, false, false, false},
        {"passed through", ProjectileOwner::Player, Projectile::kInFlight, true, false, false},
        {"charged, still immune", ProjectileOwner::Player, Projectile::kInFlight, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        calls.clear();
        Projectile* shot = world.Shot(test.owner, 1000.0, 1000.0, 0.0, 500.0, 10.0);
        ASSERT_NE(shot, nullptr);
        shot->state = test.state;
        shot->spent = test.spent;
        shot->immune = test.immune;
        CombatWorld::Register(1000.0, 1000.0, 10.0, 1, 0x0002);
        CollisionDetectionShipProjectiles();
        // One entry in the cell, so a walk shows as exactly one call.
        EXPECT_EQ(calls.size(), test.walks ? 1U : 0U);
        shot->active = false;
        Collisions::collisions->ClearCollisionField();
    }
}

TEST_F(CollisionPassesTest, AnEndedShotGoesOnThroughItsCellButOneThatLeftFlightStops)
{
    // Three overlapping targets in one cell: a hit ends the shot without changing its state, so the other two are
    // still tested in the same step.
    hittingFlag = 0x0002;
    // The three entries share a flag, so all three land in the one cell and are visited in
    // registration order.
    Projectile* shot = world.Shot(ProjectileOwner::Player, 1000.0, 1000.0, 0.0, 500.0, 10.0);
    for (uint16_t index = 0; index < 3; ++index)
        CombatWorld::Register(1000.0, 1000.0, 10.0, index, 0x0002);
    CollisionDetectionShipProjectiles();
    // Terminate(true) leaves the state alone, so the walk reaches all three entries even though
    // the shot is no longer active.
    EXPECT_EQ(calls, (std::vector<std::string>{"shot 0x0002 #0", "shot 0x0002 #1", "shot 0x0002 #2"}));
    EXPECT_FALSE(shot->active);

    // A shot whose state changed stops before the next entry.
    calls.clear();
    Collisions::collisions->ClearCollisionField();
    // 0x0020 is registered first and changes the state, so the 0x0002 entry after it is never
    // handed the shot.
    endingFlag = 0x0020;
    shot = world.Shot(ProjectileOwner::Player, 1000.0, 1000.0, 0.0, 500.0, 10.0);
    CombatWorld::Register(1000.0, 1000.0, 10.0, 0, 0x0020);
    CombatWorld::Register(1000.0, 1000.0, 10.0, 1, 0x0002);
    CollisionDetectionShipProjectiles();
    EXPECT_EQ(calls, std::vector<std::string>{"shot 0x0020 #0"});
}

TEST_F(CollisionPassesTest, BurstingBombsWalkTheirCellAndEndAfterwards)
{
    struct Case {
        const char* name;
        ProjectileOwner owner;
        std::vector<uint16_t> entries;
        std::vector<std::string> expected;
    };
    // The carrier's flag answers true, so for the player the carrier ends the walk wherever it
    // stands in the cell.
    stoppingFlag = 0x0040; // the carrier's deck takes the player's blast
    // Player: the two ground entries, then the carrier stops before the last 0x0010 #3; air flags
    // are not reached. The enemy flier's bomb is handed only the carrier, the turret's and the
    // ground's bombs nothing.
    const Case cases[] = {
        {"player: ground targets, then the carrier stops the walk", ProjectileOwner::Player,
         {0x0010, 0x0400, 0x0040, 0x0010},
         {"bomb 0x0010 #0", "bomb 0x0400 #1", "bomb 0x0040 #2"}},
        {"player: the carrier first spares the cell", ProjectileOwner::Player, {0x0040, 0x0010}, {"bomb 0x0040 #0"}},
        {"player: air targets are not reached", ProjectileOwner::Player, {0x0002, 0x0020, 0x2000}, {}},
        {"enemy flier: only the carrier", ProjectileOwner::EnemyFlier, {0x0010, 0x0040, 0x0400},
         {"bomb 0x0040 #1"}},
        {"carrier turret: nothing", ProjectileOwner::Carrier, {0x0010, 0x0040}, {}},
        {"ground: nothing", ProjectileOwner::EnemyGround, {0x0010, 0x0040}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        calls.clear();
        Collisions::collisions->ClearCollisionField();
        Projectile* bomb = world.BurstingBomb(test.owner, 1500.0, 1500.0, 40.0, 50.0);
        ASSERT_NE(bomb, nullptr);
        // Each index equals the entry's place in the list, so the "#n" in the expected calls names
        // that place.
        for (uint16_t index = 0; index < test.entries.size(); ++index)
            CombatWorld::Register(1500.0, 1500.0, 10.0, index, test.entries[index]);
        CollisionDetectionShipProjectiles();
        EXPECT_EQ(calls, test.expected);
        // The bomb ends whether or not anything stopped or struck it.
        EXPECT_FALSE(bomb->active) << "every bursting bomb ends in the step it bursts";
        EXPECT_EQ(bomb->state, Projectile::kEnded);
    }
}

TEST_F(CollisionPassesTest, ThePlanesPassGatesTheRowsByWhatThePlaneIsDoing)
{
    // Registered in this order, so the "#n" of a call is the flag's place here; 0x0010, 0x0400,
    // 0x0040 and 0x8000 (indices 11 to 14) never appear in any case.
    const std::vector<uint16_t> everything = {0x0020, 0x0080, 0x2000, 0x0008, 0x0200, 0x0002, 0x4000,
                                              0x0004, 0x0100, 0x1000, 0x0800, 0x0010, 0x0400, 0x0040, 0x8000};
    const std::vector<std::string> pickups = {"ship 0x0020 #0", "ship 0x0080 #1"};
    // The expected lists nest: pickups (#0, #1), then the barrier 0x2000 #2, then the eight rows
    // #3 to #10.
    std::vector<std::string> withBarrier = pickups;
    withBarrier.push_back("ship 0x2000 #2");
    std::vector<std::string> all = withBarrier;
    for (const char* row : {"ship 0x0008 #3", "ship 0x0200 #4", "ship 0x0002 #5", "ship 0x4000 #6",
                            "ship 0x0004 #7", "ship 0x0100 #8", "ship 0x1000 #9", "ship 0x0800 #10"})
        all.push_back(row);
    struct Case {
        const char* name;
        void (*prepare)(PlayerAircraft& plane);
        bool carrierRun;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"flying free: everything but the ground and the carrier", [](PlayerAircraft&) {}, false, all},
        {"invincible: collects, teleports and bounces off barriers", [](PlayerAircraft& p) { p.invincible = true; },
         false, withBarrier},
        {"in a loop", [](PlayerAircraft& p) { p.maneuver = PlayerAircraft::kLoop; }, false, withBarrier},
        {"strafing is no manoeuvre", [](PlayerAircraft& p) { p.maneuver = PlayerAircraft::kStrafing; }, false, all},
        {"the carrier on a run: barriers do not hold", [](PlayerAircraft&) {}, true, [&] {
             std::vector<std::string> rows = all;
             // Position 2 is "ship 0x2000 #2", the barrier, the only row a carrier run takes away.
             rows.erase(rows.begin() + 2);
             return rows;
         }()},
        {"falling", [](PlayerAircraft& p) { p.mode = PlayerAircraft::kFalling; }, false, pickups},
        {"under automatic control: nothing", [](PlayerAircraft& p) { p.automaticControl = true; }, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        calls.clear();
        Collisions::collisions->ClearCollisionField();
        PlayerAircraft& plane = *world.plane;
        // The cases share one plane, so its flags are reset before each case's own change.
        plane.invincible = plane.automaticControl = false;
        plane.maneuver = PlayerAircraft::kNoManeuver;
        plane.mode = PlayerAircraft::kFlying;
        test.prepare(plane);
        // The carrier's run is set per case and restored after the loop, so later tests see no
        // run.
        carrier.active = test.carrierRun;
        carrier.runState = test.carrierRun ? Carrier::kTakeoffRoll : Carrier::kNoRun;
        for (uint16_t index = 0; index < everything.size(); ++index)
            CombatWorld::Register(2000.0, 2000.0, 10.0, index, everything[index]);
        CollisionDetectionShip();
        EXPECT_EQ(calls, test.expected);
    }
    carrier.active = false;
    carrier.runState = Carrier::kNoRun;
}

TEST_F(CollisionPassesTest, ThePlaneLooksAtEveryCellItsSquareCovers)
{
    // The plane straddles the corner of four cells: a unit in each is found, a unit over the corner once per cell,
    // a unit one cell further not at all.
    const double corner = -512.0 + 16 * 128.0; // a cell boundary of the 0..4096 field's grid
    // With radius 12 the plane's square spans 1524..1548, which falls in columns and rows 15 and
    // 16.
    world.PlacePlane(corner, corner);
    // Four entries with radius 1, each 64 inside one of the four cells around the corner.
    CombatWorld::Register(corner - 64.0, corner - 64.0, 1.0, 0, 0x0002);
    CombatWorld::Register(corner + 64.0, corner - 64.0, 1.0, 1, 0x0002);
    CombatWorld::Register(corner - 64.0, corner + 64.0, 1.0, 2, 0x0002);
    CombatWorld::Register(corner + 64.0, corner + 64.0, 1.0, 3, 0x0002);
    // #4 at 1728 falls in column 17, beyond the span.
    CombatWorld::Register(corner + 192.0, corner, 1.0, 4, 0x0002);
    // #5 on the corner with radius 1 spans 1535..1537, so it is registered in all four cells.
    CombatWorld::Register(corner, corner, 1.0, 5, 0x0002);
    CollisionDetectionShip();
    // Columns are the outer loop and rows the inner: (15,15) gives #0 then #5, (15,16) gives #2
    // and #5, (16,15) gives #1 and #5, (16,16) gives #3 and #5; inside a cell the entries keep
    // their registration order.
    EXPECT_EQ(calls, (std::vector<std::string>{"ship 0x0002 #0", "ship 0x0002 #5", "ship 0x0002 #2",
                                               "ship 0x0002 #5", "ship 0x0002 #1", "ship 0x0002 #5",
                                               "ship 0x0002 #3", "ship 0x0002 #5"}));

    // A span across the grid's folding point is empty.
    calls.clear();
    // The first column is set to 127 and the last to 0, so the first is past the last, no cell is
    // visited and the span does not wrap.
    world.plane->gridCells[0] = 127;
    world.plane->gridCells[2] = 0;
    CollisionDetectionShip();
    EXPECT_TRUE(calls.empty());
}

TEST(ImpactRule, TheAmountFallsFromTheCentreToTheRimAndNeedsALineOfMotion)
{
    struct Case {
        const char* name;
        double px, py, vx, vy, reachSquared, amount, impactX, impactY;
    };
    // The amount falls linearly with the distance from the target to the closest point of the line
    // of motion: 40 * (1 - d / 10). Passing 5 off gives 40 * 0.5 = 20, and the line x = 3 gives d
    // = 3 and 40 * 0.7 = 28, even though the shot moves away from that point.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A target at the origin with reach 10 (100 squared); base damage 40.
    const Case cases[] = {
        {"through the centre", -5.0, 0.0, 300.0, 0.0, 100.0, 40.0, 0.0, 0.0},
        {"passing 5 off the centre", -5.0, 5.0, 300.0, 0.0, 100.0, 20.0, 0.0, 5.0},
        {"grazing the rim", 0.0, 9.99, 300.0, 0.0, 100.0, 40.0 * (1.0 - 0.999), 0.0, 9.99},
        {"moving away still counts its line", 3.0, 4.0, 0.0, 50.0, 100.0, 40.0 * 0.7, 3.0, 0.0},
        {"no velocity: no line, no damage", -5.0, 0.0, 0.0, 0.0, 100.0, 0.0, -5.0, 0.0},
        {"no reach: no damage", -5.0, 0.0, 300.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"a broken velocity: no damage", -5.0, 0.0, nan, 0.0, 100.0, 0.0, nan, nan},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double ix = 0.0;
        double iy = 0.0;
        const double amount = ImpactAmount(0.0, 0.0, test.reachSquared, test.px, test.py, test.vx, test.vy, 40.0,
                                           &ix, &iy);
        EXPECT_NEAR(amount, test.amount, 1e-9);
        if (!std::isnan(test.impactX)) {
            EXPECT_NEAR(ix, test.impactX, 1e-9);
            EXPECT_NEAR(iy, test.impactY, 1e-9);
        }
    }
    // A bomb that stopped before it burst strikes at its own position.
    double ix = 0.0;
    double iy = 0.0;
    // With no velocity the bomb strikes at its own position (6, 0): d = 6, so 40 * (1 - 0.6) = 16.
    EXPECT_NEAR(BlastAmount(0.0, 0.0, 100.0, 6.0, 0.0, 0.0, 0.0, 40.0, &ix, &iy), 16.0, 1e-9);
    EXPECT_EQ(ix, 6.0);
    EXPECT_NEAR(BlastAmount(0.0, 0.0, 100.0, -5.0, 5.0, 300.0, 0.0, 40.0, &ix, &iy), 20.0, 1e-9)
        << "a moving bomb follows the line rule";
}

} // namespace
