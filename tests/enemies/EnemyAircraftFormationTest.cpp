// Enemy aircraft formations: the fixed table's shape, joining, the hand-down along the chain, a member steering to
// its slot, and the break-ups.
#include "EnemiesTestWorld.h"

#include "enemies/FormationDefinitions.h"
#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace enemiestest;

namespace {

// Checks enemy formations at two levels. The first is the fixed FormationDefinitions table, whose
// rows give slot offsets in bounding radii, with slot 0 for the leader. The second is the live
// chain: previous and next pointers link the members, the leader's lastAircraft marks the tail,
// and every member's leadAircraft points at the leader. Starting aircraft join an open formation
// or found one, the leader's state is copied down the chain each frame, and members steer toward
// their slots. The break-up tests reseed the shared random generator so the one-in-ten draw takes
// a chosen branch, then check that no link still reaches the lost aircraft.
TEST(EnemyAircraftFormationTest, TheTableHasItsShape)
{
    // Counts rows per size; the final map adds up to 315 rows: 9 + 13 + 43 + 55 + 47 + 43 + 43 +
    // 62.
    std::map<int, int> sizes;
    uint32_t mirrored = 0;
    for (uint32_t index = 0; index < FormationDefinitions::kCount; ++index) {
        SCOPED_TRACE(index);
        const FormationDefinitions::Formation& row = FormationDefinitions::Row(index);
        ASSERT_GE(row.count, 2);
        ASSERT_LE(row.count, 9);
        ++sizes[row.count];
        // Slot 0 is the leader itself, always at offset (0, 0).
        EXPECT_EQ(row.points[0][0], 0);
        EXPECT_EQ(row.points[0][1], 0);
        // Each row holds 99 points. Used slots lie within 8 radii to either side and never ahead
        // of the leader (dy <= 0). Unused slots up to 8 hold (-20, -20), and the rest are zero.
        for (int point = 1; point < 99; ++point) {
            const int16_t dx = row.points[point][0];
            const int16_t dy = row.points[point][1];
            if (point < row.count) {
                EXPECT_TRUE(dx >= -8 && dx <= 8 && dy >= -8 && dy <= 0) << "slot " << point;
                for (int other = 0; other < point; ++other) {
                    const int ex = dx - row.points[other][0];
                    const int ey = dy - row.points[other][1];
                    // A squared distance of at least 2 forbids two slots on the same cell or on
                    // orthogonally adjacent cells; diagonal neighbours, at exactly 2, are allowed.
                    EXPECT_GE(ex * ex + ey * ey, 2) << "slots " << other << " and " << point;
                }
            } else if (point <= 8) {
                EXPECT_EQ(dx, -20);
                EXPECT_EQ(dy, -20);
            } else {
                EXPECT_EQ(dx, 0);
                EXPECT_EQ(dy, 0);
            }
        }
        // Rows from 36 on are tested for mirror symmetry about the leader's x: each slot needs a
        // partner with negated dx and the same dy. That makes 315 - 36 = 279 rows, the divisor
        // below.
        if (index >= 36) {
            bool symmetric = true;
            for (int point = 1; point < row.count; ++point) {
                bool found = false;
                for (int other = 1; other < row.count; ++other)
                    found |= row.points[other][0] == -row.points[point][0] && row.points[other][1] == row.points[point][1];
                symmetric &= found;
            }
            mirrored += symmetric ? 1 : 0;
        }
    }
    EXPECT_EQ(sizes, (std::map<int, int> {{2, 9}, {3, 13}, {4, 43}, {5, 55}, {6, 47}, {7, 43}, {8, 43}, {9, 62}}));
    EXPECT_NEAR(mirrored / 279.0, 0.6, 0.1) << "about three in five drawn shapes are mirror-symmetric";

    // Spot checks of single rows. The leader's (0, 0) is left out, so a row's count is one more
    // than its listed slots.
    struct Telling {
        uint32_t index;
        std::vector<std::pair<int, int>> slots;
    };
    const Telling rows[] = {
        {0, {{0, -2}}},
        {3, {{0, -2}, {0, -4}, {0, -6}, {0, -8}}},
        {11, {{-2, 0}, {-4, 0}, {-6, 0}, {-8, 0}}},
        {36, {{-2, -2}, {2, -2}}},
        {38, {{0, -2}, {-2, -2}, {2, -2}}},
        {80, {{-2, 0}, {2, 0}, {-2, -2}, {2, -2}}},
        {253, {{-2, 0}, {2, 0}, {0, -2}, {-2, -2}, {2, -2}, {0, -4}, {-2, -4}, {2, -4}}},
        {314, {{0, -2}, {-2, -2}, {2, -2}, {-2, -4}, {2, -4}, {-1, -6}, {1, -6}, {0, -8}}},
    };
    for (const Telling& telling : rows) {
        SCOPED_TRACE(telling.index);
        const FormationDefinitions::Formation& row = FormationDefinitions::Row(telling.index);
        ASSERT_EQ(row.count, static_cast<int16_t>(telling.slots.size() + 1));
        for (size_t slot = 0; slot < telling.slots.size(); ++slot) {
            EXPECT_EQ(row.points[slot + 1][0], telling.slots[slot].first);
            EXPECT_EQ(row.points[slot + 1][1], telling.slots[slot].second);
        }
    }
}

// A type that always joins formations.
EnemyAircraftPropertiesResource Wingman()
{
    auto record = Fighter();
    record.joinsFormations = 1;
    // A chance of 100 percent removes the random refusal, which the joining tests rely on.
    record.formationChance = 100.0f;
    return record;
}

// The aircraft of one formation, leader first, along the chain.
std::vector<EnemyAircraft*> Chain(EnemyAircraft* leader)
{
    std::vector<EnemyAircraft*> chain;
    // The cap of 20 ends the walk if a broken link loops back.
    for (EnemyAircraft* at = leader; at != nullptr && chain.size() < 20; at = at->nextAircraft)
        chain.push_back(at);
    return chain;
}

// Fills one formation up to its row's count and checks every joiner: it points at the leader,
// becomes the new tail, takes its slot offset and starts near the leader.
TEST(EnemyAircraftFormationTest, AircraftFoundAndFillFormationsInTableOrder)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Wingman());
    world.Load();
    EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
    ASSERT_TRUE(leader->IsFormationLeader());
    // A leader is its own leadAircraft.
    EXPECT_EQ(leader->leadAircraft, leader);
    const FormationDefinitions::Formation& row = FormationDefinitions::Row(leader->formationIndex);
    std::vector<EnemyAircraft*> members;
    for (int i = 1; i < row.count; ++i) {
        members.push_back(world.Start(0, 0, 0, 0.0, false));
        EnemyAircraft* member = members.back();
        EXPECT_FALSE(member->IsFormationLeader());
        EXPECT_EQ(member->leadAircraft, leader);
        EXPECT_EQ(member->behavior, EnemyAircraft::FormationMember);
        // Slot offsets scale table units by the leader's bounding radius, so a (0, -2) slot on a
        // 16-radius leader lies 32 units behind.
        EXPECT_DOUBLE_EQ(member->GetLeaderDeltaX(), row.points[i][0] * leader->boundingRadius);
        EXPECT_DOUBLE_EQ(member->GetLeaderDeltaY(), row.points[i][1] * leader->boundingRadius);
        // Joiners start within 8 radii of the leader on each axis, the table's largest offset.
        EXPECT_LE(std::fabs(member->x - leader->x), 8.0 * member->boundingRadius);
        EXPECT_LE(std::fabs(member->y - leader->y), 8.0 * member->boundingRadius);
        EXPECT_EQ(leader->lastAircraft, member);
    }
    EXPECT_TRUE(leader->IsFormationFull());
    EXPECT_EQ(Chain(leader).size(), static_cast<size_t>(row.count));
    EnemyAircraft* next = world.Start(0, 0, 0, 0.0, false);
    EXPECT_TRUE(next->IsFormationLeader()) << "a full formation takes nobody: the next one founds its own";
}

// A second type, record 1001, starts after a leader of type 1000 flying at 100. Whether it joins
// must follow the second type's own settings.
TEST(EnemyAircraftFormationTest, JoiningKeepsToTheTypeAndTheSpeedBand)
{
    struct Case {
        const char* what;
        void (*joiner)(EnemyAircraftPropertiesResource&);
        bool joins;
    };
    const Case cases[] = {
        {"any type may join", [](auto&) {}, true},
        {"same type only: another record never joins", [](auto& r) { r.formationSameTypeOnly = 1; }, false},
        {"speed band 20 percent: 121 against a leader at 100 does not join",
            [](auto& r) {
                // A 20 percent band around the leader's 100 reaches 120, so 121 lies outside and
                // 119 inside.
                r.formationSpeedBand = 1;
                r.speedMinimum = r.speedMaximum = 121.0f;
            },
            false},
        {"speed band 20 percent: 119 joins",
            [](auto& r) {
                r.formationSpeedBand = 1;
                r.speedMinimum = r.speedMaximum = 119.0f;
            },
            true},
        {"a chance of 0 percent never joins nor leads", [](auto& r) { r.formationChance = 0.0f; }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        world.AddAircraft(1000, Wingman());
        auto joiner = Wingman();
        test.joiner(joiner);
        world.AddAircraft(1001, joiner);
        world.Load();
        EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
        // Start(1, …) launches the second added type.
        EnemyAircraft* other = world.Start(1, 0, 0, 0.0, false);
        EXPECT_EQ(other->leadAircraft == leader, test.joins);
        EXPECT_EQ(leader->nextAircraft == other, test.joins);
    }
}

// Checks the copy of the leader's state down the chain, in pool order and out of it, and then the
// members' slot keeping over ten seconds.
TEST(EnemyAircraftFormationTest, TheLeadersStateTravelsOneAircraftPerFrameAndMembersTakeTheirSlots)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Wingman());
    world.Load();
    // A fixed seed makes this run's random choices repeat.
    RandomNumber::Seed(7);
    EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
    // Forcing row 3 after the leader started makes the four joiners take its column slots.
    leader->formationIndex = 3; // a column of five: slots 2, 4, 6, 8 radii behind
    std::vector<EnemyAircraft*> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(world.Start(0, 0, 0, 0.0, false));
    // Keeps the leader from choosing a new behaviour during the test.
    leader->behaviorEndTime = 1e9;
    ASSERT_EQ(Chain(leader).size(), 5u);
    // The pool updates in starting order, which is the chain's: one frame carries the leader's state to the tail.
    world.Step();
    for (EnemyAircraft* member : members) {
        // leaderState holds x and y at 0 and 1, 100 at 2 and the maximum turn rate at 4; the 100
        // also reaches formationSteering[0].
        EXPECT_DOUBLE_EQ(member->leaderState[0], leader->x);
        EXPECT_DOUBLE_EQ(member->leaderState[1], leader->y);
        EXPECT_DOUBLE_EQ(member->leaderState[2], 100.0);
        EXPECT_DOUBLE_EQ(member->formationSteering[0], 100.0);
        EXPECT_DOUBLE_EQ(member->leaderState[4], leader->maximumTurnRate);
    }
    // A chain out of the pool's order: the tail is written by its predecessor after its own update.
    EnemyAircraft* first = members[0];
    // Relinks the chain as leader → member 3 → member 0, against the pool's starting order;
    // members 1 and 2 leave first, so no link reaches them.
    leader->nextAircraft = members[3];
    members[3]->previousAircraft = leader;
    members[3]->nextAircraft = first;
    first->previousAircraft = members[3];
    first->nextAircraft = nullptr;
    leader->lastAircraft = first;
    members[1]->LeaveFormationQuietly();
    members[2]->LeaveFormationQuietly();
    leader->x = 500.0;
    world.Step();
    // After one frame both hold the leader's new x = 500, even though member 0 now follows member
    // 3.
    EXPECT_DOUBLE_EQ(members[3]->leaderState[0], 500.0);
    EXPECT_DOUBLE_EQ(first->leaderState[0], 500.0);
    members.erase(members.begin() + 1, members.begin() + 3);

    // Ten seconds later every member flies near its slot behind the leader (the leader cruises straight north).
    world.Step(1000);
    const double slots[2] = {-8.0 * 16.0, -2.0 * 16.0}; // member 3 took the first slot's place in the chain
    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        // Slots stay with the aircraft, not with the chain position: member 0 keeps (0, -2), 32
        // behind, and member 3 keeps (0, -8), 128 behind, within ±40 in y and ±12 in x.
        EXPECT_NEAR(members[i]->x, leader->x, 12.0);
        EXPECT_NEAR(members[i]->y - leader->y, i == 0 ? slots[1] : slots[0], 40.0);
        EXPECT_EQ(members[i]->behavior, EnemyAircraft::FormationMember);
    }
}

// Puts a member 600 units ahead of its leader and checks one frame of its steering.
TEST(EnemyAircraftFormationTest, AMemberFarAheadTurnsBackAndSpeedsUpWithinItsLimit)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Wingman());
    world.Load();
    EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
    EnemyAircraft* member = world.Start(0, 0, 0, 0.0, false);
    // Two frames first, so the member has the leader's state before it is moved.
    world.Step(2);
    member->x = 0.0;
    member->y = leader->y + 600.0;
    world.Step();
    // The target bearing must lie within 0.2 rad of pi, pointing back along -y toward the slot.
    // The speed target must rise above the leader's 100 but stay at most 150.
    EXPECT_NEAR(std::fabs(enemyflight::WrapHalfTurn(member->targetBearing - 3.141592653589793)), 0.0, 0.2)
        << "toward the slot behind";
    EXPECT_LE(member->formationTargetSpeed, 150.0 + 1e-9);
    EXPECT_GT(member->formationTargetSpeed, 100.0);
}

// Shoots down one aircraft of a five-aircraft column and checks that no previous, next, leader or
// tail pointer of the others still reaches it.
TEST(EnemyAircraftFormationTest, BreakUpsLeaveNoAircraftLinkedToTheLost)
{
    // Seeds chosen for the one-in-ten draw of the break-up: r = 0 breaks all, anything else hands over.
    struct Case {
        const char* what;
        uint32_t shotDown; // 0 the leader, else that member
        bool wholeFormationBreaks;
    };
    const Case cases[] = {
        {"a member shot down: the one ahead keeps its formation, the one behind leads the rest", 2, false},
        {"the leader shot down: the next one leads", 0, false},
        {"one time in ten everything breaks", 2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        world.AddAircraft(1000, Wingman());
        world.Load();
        EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
        leader->formationIndex = 3;
        std::vector<EnemyAircraft*> all {leader};
        for (int i = 0; i < 4; ++i)
            all.push_back(world.Start(0, 0, 0, 0.0, false));
        // Five frames let the formation run before the break.
        world.Step(5);
        // Find a seed whose next draw (the break-up's) gives the wanted branch.
        uint32_t seed = 1;
        for (;; ++seed) {
            RandomNumber::Seed(seed);
            if ((RandomNumber::IntegerBelow(10) == 0) == test.wholeFormationBreaks)
                break;
        }
        // Reseeding with the found seed makes the break-up repeat the draw just tested. This
        // relies on that draw being the first one taken after BreakFormationLeader is called.
        RandomNumber::Seed(seed);
        EnemyAircraft* lost = all[test.shotDown];
        lost->BreakFormationLeader(false);
        // Finished plus three frames give the pool time to unlink and deactivate the lost
        // aircraft.
        lost->mode = EnemyAircraft::Finished;
        world.Step(3);
        EXPECT_FALSE(lost->active);
        for (EnemyAircraft* aircraft : all) {
            if (aircraft == lost)
                continue;
            EXPECT_NE(aircraft->previousAircraft, lost);
            EXPECT_NE(aircraft->nextAircraft, lost);
            EXPECT_NE(aircraft->leadAircraft, lost);
            EXPECT_NE(aircraft->lastAircraft, lost);
        }
        if (!test.wholeFormationBreaks) {
            // The promoted leader keeps its formation whole: nobody joins it on top of its followers, and its link
            // to them and its tail stay.
            EnemyAircraft* promoted = all[test.shotDown + 1];
            EnemyAircraft* follower = promoted->nextAircraft;
            ASSERT_NE(follower, nullptr);
            // The promoted leader's tail is still the last original member, and the formation
            // counts as full, so none of the three newcomers may join it.
            EXPECT_EQ(promoted->lastAircraft, all[4]);
            EXPECT_TRUE(promoted->IsFormationFull());
            for (int i = 0; i < 3; ++i) {
                EnemyAircraft* newcomer = world.Start(0, 0, 0, 0.0, false);
                EXPECT_NE(newcomer->leadAircraft, promoted);
            }
            EXPECT_EQ(promoted->nextAircraft, follower);
            EXPECT_EQ(follower->previousAircraft, promoted);
        }
        if (test.wholeFormationBreaks) {
            for (EnemyAircraft* aircraft : all)
                EXPECT_FALSE(aircraft->isInFormation);
        } else if (test.shotDown == 0) {
            EXPECT_TRUE(all[1]->IsFormationLeader());
            EXPECT_EQ(all[4]->leadAircraft, all[1]);
        } else {
            EXPECT_TRUE(all[3]->IsFormationLeader()) << "the one behind leads the rest";
            EXPECT_EQ(all[4]->leadAircraft, all[3]);
            // The one ahead of the lost member keeps the old leader and is now that chain's tail.
            EXPECT_EQ(all[1]->leadAircraft, leader) << "the one ahead keeps its leader";
            EXPECT_EQ(all[1]->nextAircraft, nullptr);
        }
    }
}

// A leader whose formation never got a member leaves it after one frame.
TEST(EnemyAircraftFormationTest, ALeaderLeftWithoutFollowersDissolvesItsFormation)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Wingman());
    world.Load();
    EnemyAircraft* leader = world.Start(0, 0, 0, 0.0, false);
    ASSERT_TRUE(leader->isInFormation);
    world.Step();
    EXPECT_FALSE(leader->isInFormation);
    EXPECT_FALSE(leader->IsFormationLeader());
}

} // namespace
