// The unlinked pool: lowest free element, the object count and its fall in Update, clamped access, the log lines.
#include "foundation/ObjectList.h"
#include "foundation/PoolCapacity.h"

#include "LogCapture.h"
#include "PoolProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Shot = PoolProbe;

using Shots = ObjectList<Shot>;

// Uses ASSERT inside a helper, so a failed Allocate or Initialize ends only this helper and the
// calling test goes on. Callers must not depend on the pool being ready after a failure.
void Prepare(Shots& shots, uint16_t capacity)
{
    ASSERT_TRUE(shots.Allocate(capacity));
    ASSERT_TRUE(shots.Initialize());
}

// Searches linearly over every allocated element and returns the first whose address matches.
// Returns -1 when nothing matches, for example for a nullptr.
int32_t IndexOf(const Shots& shots, const Shot* shot)
{
    for (uint16_t index = 0; index < shots.Allocated(); ++index) {
        if (shots.GetObject(index) == shot)
            return index;
    }
    return -1;
}

TEST(ObjectList, HandsOutTheLowestFreeElementAndEveryOneCanBeInUse)
{
    Shots shots;
    // Before Allocate there are no elements to hand out, so GetNextObject yields nullptr instead
    // of failing.
    EXPECT_EQ(shots.GetNextObject(), nullptr);
    Prepare(shots, 5);
    // Each pass expects the lowest free element, so pass 2 gets index 2 and the count becomes 3.
    // Marking it active makes it taken; otherwise the next call would return the same element, as
    // the last check shows.
    for (int32_t expected = 0; expected < 5; ++expected) {
        Shot* const shot = shots.GetNextObject();
        ASSERT_EQ(IndexOf(shots, shot), expected);
        EXPECT_EQ(shots.ObjectCount(), expected + 1);
        shot->active = true;
    }
    // All five elements are active, so no free element is left.
    EXPECT_EQ(shots.GetNextObject(), nullptr);

    // With 0 to 4 in use and 2 ended, element 2 comes back and the count stays at 5.
    shots.GetObject(2)->active = false;
    EXPECT_EQ(IndexOf(shots, shots.GetNextObject()), 2);
    EXPECT_EQ(shots.ObjectCount(), 5);
    EXPECT_EQ(shots.PeakObjectCount(), 5);

    // Not started: the same element again.
    EXPECT_EQ(shots.GetNextObject(), shots.GetNextObject());
}

// Update does not lower the count as soon as an element ends: the tests expect the drop to appear
// on the following Update.
TEST(ObjectList, UpdateLowersTheCountToOnePastTheLastActive)
{
    // `active` lists the elements left running, `ending` the ones that turn themselves off inside
    // their own Update, and the two counts are those expected after the first and second Update.
    struct Case {
        const char* name;
        std::vector<int32_t> active;
        std::vector<int32_t> ending;
        uint16_t countAfter;
        uint16_t countAfterSecond;
    };
    // Trace for "the last ends during the walk": 0 and 3 are active, so the first Update leaves
    // the count at 4 although 3 ends. The second sees only 0 active and lowers it to 1.
    const Case cases[] = {
        {"0 and 3 active", {0, 3}, {}, 4, 4},
        {"none active", {}, {}, 0, 0},
        {"the last ends during the walk", {0, 3}, {3}, 4, 1},
        {"all end during the walk", {0, 1, 2}, {0, 1, 2}, 3, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Shots shots;
        Prepare(shots, PoolCapacity::kProjectile);
        // Six handed out and started, then only the case's elements left active.
        for (uint16_t index = 0; index < 6; ++index)
            shots.GetNextObject()->active = true;
        // Turning all six off by hand leaves the count at 6, since only Update lowers it.
        ASSERT_EQ(shots.ObjectCount(), 6);
        for (uint16_t index = 0; index < 6; ++index)
            shots.GetObject(index)->active = false;
        for (const int32_t index : test.active)
            shots.GetObject(static_cast<uint16_t>(index))->active = true;
        for (const int32_t index : test.ending)
            shots.GetObject(static_cast<uint16_t>(index))->endOnUpdate = true;

        shots.Update();
        EXPECT_EQ(shots.ObjectCount(), test.countAfter);
        // Each element that was active at the start of the walk is visited exactly once by the
        // first Update.
        for (const int32_t index : test.active)
            EXPECT_EQ(shots.GetObject(static_cast<uint16_t>(index))->updates, 1);
        shots.Update();
        EXPECT_EQ(shots.ObjectCount(), test.countAfterSecond);
    }
}

// Element 0 starts element 1 from inside its own Update. The walk reaches element 1 in the same
// pass, so the loop bound is not taken once at the start.
TEST(ObjectList, ElementStartedDuringUpdateRaisesTheCountAndIsVisited)
{
    Shots shots;
    Prepare(shots, 10);
    Shot* const first = shots.GetNextObject();
    first->active = true;
    // Starts the next element from inside its own Update, once.
    bool spawned = false;
    first->onUpdate = [&shots, &spawned] {
        if (!spawned)
            shots.GetNextObject()->active = true;
        spawned = true;
    };
    shots.Update();
    EXPECT_EQ(shots.ObjectCount(), 2);
    EXPECT_EQ(shots.GetObject(1)->updates, 1) << "the count is read again at every step";
}

TEST(ObjectList, ClampedAccessAndIdleLists)
{
    Shots shots;
    // Update and Initialize on a list with no elements: Update must do nothing and Initialize must
    // report failure.
    shots.Update();
    EXPECT_EQ(shots.GetObjectClamped(0), nullptr);
    EXPECT_FALSE(shots.Initialize());
    Prepare(shots, 4);
    EXPECT_EQ(shots.GetObjectClamped(0), nullptr) << "nothing handed out yet";
    for (int32_t taken = 0; taken < 4; ++taken)
        shots.GetNextObject()->active = true;
    EXPECT_EQ(shots.GetObjectClamped(2), shots.GetObject(2));
    // An index past the handed-out range gives the highest element in use, here 3, while plain
    // GetObject past the allocation gives nullptr.
    EXPECT_EQ(shots.GetObjectClamped(9), shots.GetObject(3));
    EXPECT_EQ(shots.GetObject(4), nullptr);

    shots.GetObject(3)->active = false;
    shots.Update();
    // With 3 ended, the count falls to 3 and clamped access past the end now yields nullptr.
    EXPECT_EQ(shots.GetObjectClamped(9), nullptr) << "the last element lies at the object count";

    // Initialize on an allocated pool resets every element, replacing the changed value, clearing
    // `active` and bringing the count back to 0.
    shots.GetObject(0)->value = 50;
    ASSERT_TRUE(shots.Initialize());
    EXPECT_EQ(shots.GetObject(0)->value, PoolProbe::kInitialValue);
    EXPECT_FALSE(shots.GetObject(0)->active);
    EXPECT_EQ(shots.ObjectCount(), 0);
}

class ObjectListLogTest : public testing::Test {
protected:
    // Stops each test at once if the log is not being captured, since every check reads the
    // captured text.
    void SetUp() override { ASSERT_TRUE(log.IsCapturing()); }

    LogCapture log;
};

TEST_F(ObjectListLogTest, TracesAllocationInitializationAndGrowth)
{
    Shots shots;
    EXPECT_FALSE(shots.Initialize());
    Prepare(shots, 250);
    shots.GetNextObject()->active = true;
    shots.GetNextObject()->active = true;
    shots.GetObject(0)->active = false;
    // Element 0 was freed below the count, so it is handed out again without raising the count.
    EXPECT_NE(shots.GetNextObject(), nullptr);
    // A second Allocate on a filled pool first releases the 250 old elements, which produces the
    // deleting line.
    ASSERT_TRUE(shots.Allocate(10));
    const std::string text = log.Text();
    char total[64];
    // The expected total is computed from sizeof(Shot) so the line matches whatever size the
    // platform gives the probe.
    snprintf(total, sizeof(total), "Total space required = %zu bytes.\n", 250 * sizeof(Shot));
    for (const std::string& line : std::vector<std::string>{
             "No objects are allocated, so initialization is impossible!\n", "Allocating space for 250 new objects.\n",
             total, "Allocation for 250 objects successful.\n", "Initializing 250 objects.\n",
             "Objects initialized successfully.\n", "Function Entry: GetNextObject()\n",
             "Number objects increased to 1\n", "Number objects increased to 2\n",
             "Deleting 250 previously allocated objects.\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("Number objects increased to 3"), std::string::npos) << "reuse below the count is silent";
#ifndef NDEBUG
    // The peak-use line is only expected when NDEBUG is not defined.
    EXPECT_NE(text.find("Peak use of the pool: 2 of 250 objects.\n"), std::string::npos);
#endif
}

} // namespace
