// The linked pool: capacity n gives n - 1, the probe and advance search, unlinking, elements started during Update,
// no node linked twice, and the debug reports.
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include "LogCapture.h"
#include "PoolProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Probe = PoolProbe;

using Pool = LinkedObjectList<Probe>;

// A pool allocated and initialised with the given search steps.
void Prepare(Pool& pool, uint16_t capacity, uint16_t stride = 1, uint16_t advance = 1)
{
    // Storage must exist before Initialize can succeed, so the order is allocate, initialise, then
    // set the search steps on the ready pool.
    ASSERT_TRUE(pool.Allocate(capacity));
    ASSERT_TRUE(pool.Initialize());
    ASSERT_TRUE(pool.SetSearchSteps(stride, advance));
}

// Takes an element and starts it, as an owning list's start operation does.
Probe* Start(Pool& pool)
{
    // AppendNewObject hands out a slot that is linked but not active; without setting active
    // below, the next Update would unlink it again, as the test of unstarted elements shows.
    Probe* const element = pool.AppendNewObject();
    if (element != nullptr) {
        *element = Probe{};
        // The probe is reset to its defaults first, so hooks, flags and counters from an earlier
        // use of the same slot do not carry over.
        element->active = true;
    }
    return element;
}

// Finds an element's slot by comparing addresses with every slot in turn; UINT16_MAX comes back
// for a pointer that matches no slot, a value no slot reaches because slot stays below
// Allocated().
uint16_t SlotOf(const Pool& pool, const Probe* element)
{
    for (uint16_t slot = 0; slot < pool.Allocated(); ++slot) {
        if (pool.GetObject(slot) == element)
            return slot;
    }
    return UINT16_MAX;
}

// The active list from head along next, as slots; also checks the back links and the count agree.
std::vector<uint16_t> ListedSlots(const Pool& pool)
{
    std::vector<uint16_t> slots;
    const Pool::Node* previous = nullptr;
    for (const Pool::Node* node = pool.Head(); node != nullptr; node = node->Next()) {
        // Each node's back link must name the node visited just before it, and null for the head.
        EXPECT_EQ(node->Previous(), previous);
        EXPECT_TRUE(node->IsLinked());
        slots.push_back(node->SlotIndex());
        previous = node;
        // More entries than slots means the next links form a cycle; stopping here lets the count
        // check fail instead of looping forever.
        if (slots.size() > pool.Allocated())
            break;
    }
    // After the walk, previous is the last node, so Tail must be that node; for an empty list both
    // are null.
    EXPECT_EQ(pool.Tail(), previous);
    EXPECT_EQ(slots.size(), pool.ActiveCount());
    return slots;
}

// Capacity n gives n - 1 elements, except capacity 1, which gives its one slot; each row pairs a
// capacity with the number of elements it must hand out before AppendNewObject returns null.
TEST(LinkedObjectList, CapacityNHoldsNMinusOneAndOneHoldsOne)
{
    struct Case {
        uint16_t capacity;
        uint16_t stride;
        uint16_t advance;
        uint16_t usable;
    };
    const Case cases[] = {
        {1, 1, 1, 1},
        {2, 1, 1, 1},
        {6, 1, 1, 5},
        {PoolCapacity::kEnemyAircraft, 1, 1, 100},
        {PoolCapacity::kEnemyHelicopter, 1, 1, 50},
        {PoolCapacity::kBoss, 1, 1, 10},
        {PoolCapacity::kMessage, 1, 1, 31},
        {PoolCapacity::kFader, 1, 1, 999},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.capacity);
        Pool pool;
        Prepare(pool, test.capacity, test.stride, test.advance);
        std::set<Probe*> handedOut;
        for (uint16_t taken = 0; taken < test.usable; ++taken) {
            Probe* const element = Start(pool);
            ASSERT_NE(element, nullptr) << "element " << taken;
            EXPECT_TRUE(handedOut.insert(element).second);
        }
        EXPECT_EQ(pool.AppendNewObject(), nullptr);
        EXPECT_EQ(pool.ActiveCount(), test.usable);
        EXPECT_EQ(pool.PeakActiveCount(), test.usable);
        // With capacity 1 the only slot is also the last one and it is handed out, so this check
        // only holds from capacity 2; for capacity 6, slots 0 to 4 are taken and slot 5 stays
        // inactive.
        if (test.capacity > 1) {
            EXPECT_FALSE(pool.GetObject(test.capacity - 1)->active) << "the last slot is never probed";
        }
    }
}

TEST(LinkedObjectList, SlotsAreHandedOutInOrderAndAFreedSlotIsFoundFirst)
{
    Pool pool;
    Prepare(pool, 10);
    Probe* const first = Start(pool);
    Probe* const second = Start(pool);
    Probe* const third = Start(pool);
    EXPECT_EQ(SlotOf(pool, first), 0);
    EXPECT_EQ(SlotOf(pool, second), 1);
    EXPECT_EQ(SlotOf(pool, third), 2);
    // The cursor rests one past the last slot taken: three takes from slot 0 leave it at 3.
    EXPECT_EQ(pool.SearchCursor(), 3);

    second->active = false;
    // Update unlinks the ended element in slot 1 and pulls the cursor back to that freed slot, so
    // the next search starts there.
    pool.Update();
    EXPECT_EQ(pool.SearchCursor(), 1);
    EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{0, 2}));
    Probe* const again = Start(pool);
    EXPECT_EQ(again, second);
    EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{0, 2, 1})) << "a reused slot joins at the tail";
    // Taking slot 1 moves the cursor on to 2, which is still busy.
    EXPECT_EQ(pool.SearchCursor(), 2);
    EXPECT_EQ(SlotOf(pool, Start(pool)), 3) << "slot 2 is busy, so the probe moves on";
}

TEST(LinkedObjectList, ParticleSearchProbesOneRemainderClassAndAdvancesBy32)
{
    Pool pool;
    Prepare(pool, PoolCapacity::kParticle, PoolCapacity::kParticleProbeStride, PoolCapacity::kParticleAdvance);

    // Successive elements start 32 slots apart, wrapping by the advance before the last slot.
    std::vector<uint16_t> slots;
    // 320 elements are enough to cross the wrap point once and take a few more after it.
    for (int32_t taken = 0; taken < 320; ++taken)
        slots.push_back(SlotOf(pool, Start(pool)));
    // Indices 0 to 312 cover slots 0, 32 and so on up to 312 × 32 = 9984, the last multiple of 32
    // before the wrap.
    for (size_t index = 0; index <= 312; ++index)
        EXPECT_EQ(slots[index], index * 32);
    // 9984 + 32 = 10016 is past 9998 and wraps to 10016 mod 32 = 0, which is busy: the probe goes on to 0 + 31.
    EXPECT_EQ(slots[313], 31);
    // After the detour to 31, the search again moves by the advance: 31 + 32 = 63.
    EXPECT_EQ(slots[314], 63);
    // The cursor ends one advance past the slot most recently taken.
    EXPECT_EQ(pool.SearchCursor(), slots.back() + 32);

    // Every slot of remainder 0 on division by 31 busy: a search from slot 0 fails although others are free.
    Pool full;
    // Slots in this second pool are marked active directly, bypassing AppendNewObject, so none of
    // them is linked and ActiveCount stays 0.
    Prepare(full, PoolCapacity::kParticle, PoolCapacity::kParticleProbeStride, PoolCapacity::kParticleAdvance);
    // 9982 is 322 × 31, the highest multiple of 31 not past 9998.
    for (uint16_t slot = 0; slot <= 9982; slot += 31)
        full.GetObject(slot)->active = true;
    EXPECT_EQ(full.SearchCursor(), 0);
    // From cursor 0 the search steps by 31, finds only busy slots, returns null and leaves the
    // cursor where it was.
    EXPECT_EQ(full.AppendNewObject(), nullptr);
    EXPECT_EQ(full.SearchCursor(), 0);
    EXPECT_EQ(full.ActiveCount(), 0);
    // Slot 1 is free but lies outside the remainder class probed, so the search never reaches it.
    EXPECT_FALSE(full.GetObject(1)->active);
}

// Each case starts some elements, marks some of them to end inside their own Update, runs one
// pass, and then checks the order left, the emptied slots and that the list still takes a new
// tail.
TEST(LinkedObjectList, UnlinkingFirstMiddleLastAndOnlyKeepsTheListSound)
{
    struct Case {
        const char* name;
        int32_t started;
        std::vector<int32_t> ending;
        std::vector<uint16_t> remaining;
    };
    const Case cases[] = {
        {"first", 4, {0}, {1, 2, 3}},
        {"middle", 4, {2}, {0, 1, 3}},
        {"last", 4, {3}, {0, 1, 2}},
        {"only", 1, {0}, {}},
        {"first and last", 4, {0, 3}, {1, 2}},
        {"all", 4, {0, 1, 2, 3}, {}},
        {"neighbours", 5, {1, 2}, {0, 3, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Pool pool;
        // Capacity 8 gives 7 usable slots, enough for the largest case of 5.
        Prepare(pool, 8);
        std::vector<Probe*> elements;
        for (int32_t index = 0; index < test.started; ++index)
            elements.push_back(Start(pool));
        // Indices double as slot numbers because elements taken from an empty pool with stride 1
        // land in slots 0, 1, 2 in order.
        for (const int32_t index : test.ending)
            elements[index]->endOnUpdate = true;
        pool.Update();
        EXPECT_EQ(ListedSlots(pool), test.remaining);
        for (const int32_t index : test.ending) {
            EXPECT_EQ(elements[index]->updates, 1) << "an element ending in its Update was updated first";
            EXPECT_FALSE(pool.GetObject(static_cast<uint16_t>(index))->active);
        }
        // Once every node is unlinked, both ends must be cleared and not left pointing at a freed
        // node.
        if (test.remaining.empty()) {
            EXPECT_EQ(pool.Head(), nullptr);
            EXPECT_EQ(pool.Tail(), nullptr);
        }
        // The list stays usable: a new element joins at the tail.
        Probe* const late = Start(pool);
        ASSERT_NE(late, nullptr);
        std::vector<uint16_t> expected = test.remaining;
        // The late element's slot is whatever the search finds; only its place at the tail is
        // fixed.
        expected.push_back(SlotOf(pool, late));
        EXPECT_EQ(ListedSlots(pool), expected);
    }
}

// An element started from inside another element's Update joins the tail, which the running pass
// has not reached yet, so it is updated in that same pass.
TEST(LinkedObjectList, ElementStartedDuringUpdateIsUpdatedInTheSamePass)
{
    Pool pool;
    Prepare(pool, 8);
    Probe* const parent = Start(pool);
    Probe* child = nullptr;
    Probe* grandchild = nullptr;
    // The tail starts a child (linked behind it) and ends; the child starts a grandchild.
    parent->endOnUpdate = true;
    // The parent is the only element, so the child lands behind it; the null check lets the child
    // start just one grandchild, so the chain stops at three elements.
    parent->onUpdate = [&] {
        child = Start(pool);
        child->onUpdate = [&] {
            if (grandchild == nullptr)
                grandchild = Start(pool);
        };
    };
    pool.Update();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(child->updates, 1);
    EXPECT_EQ(grandchild->updates, 1);
    // The parent ended in its Update, leaving the child and then the grandchild, in the order they
    // were started.
    EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{SlotOf(pool, child), SlotOf(pool, grandchild)}));
}

// Capacity 4 gives slots 0, 1 and 2: slot 0 is handed out but never started, slot 1 is started and
// then ended from outside, and slot 2 keeps running.
TEST(LinkedObjectList, NoNodeIsEverLinkedTwice)
{
    Pool pool;
    Prepare(pool, 4);
    // Handed out but never started: inactive, yet still linked until the next Update.
    Probe* const unstarted = pool.AppendNewObject();
    ASSERT_NE(unstarted, nullptr);
    Probe* const started = Start(pool);
    Probe* const third = Start(pool);
    // Ended from outside without an Update: inactive and still linked.
    started->active = false;

    // The search skips slots 0 and 1 because they are still linked, though inactive; reusing
    // either before an Update would put its node in the list twice.
    EXPECT_EQ(pool.AppendNewObject(), nullptr) << "only the never-probed last slot is unlinked and free";
    EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{0, 1, 2}));

    // An element reused within the pass that unlinked it comes back exactly once, at the tail.
    third->onUpdate = [&] { Start(pool); };
    // The third element starts a new one during its Update and then ends, so the pass unlinks all
    // three original nodes while a new element is taken inside it.
    third->endOnUpdate = true;
    pool.Update();
    const std::vector<uint16_t> slots = ListedSlots(pool);
    // A slot listed twice would make the set smaller than the list.
    EXPECT_EQ(std::set<uint16_t>(slots.begin(), slots.end()).size(), slots.size());
    // The new element sits in slot 1, freed earlier in the same pass, and appears once; slot 0
    // stays free.
    EXPECT_EQ(slots, (std::vector<uint16_t>{1}));
    EXPECT_FALSE(pool.GetObject(0)->active);

    pool.GetObject(slots[0])->active = false;
    pool.Update();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Head(), nullptr);
}

// A pool that was never allocated must ignore Update and hand out nothing; a prepared pool whose
// elements were all ended from outside must unlink them without updating any.
TEST(LinkedObjectList, LevelResetEndsEverythingAndUpdateOnIdlePoolsChangesNothing)
{
    Pool idle;
    idle.Update();
    EXPECT_FALSE(idle.IsInitialized());
    EXPECT_EQ(idle.AppendNewObject(), nullptr);
    EXPECT_EQ(idle.GetObjectClamped(0), nullptr);
    EXPECT_EQ(idle.GetFirstActiveObject(), nullptr);

    Pool pool;
    Prepare(pool, 20);
    pool.Update();
    EXPECT_EQ(pool.ActiveCount(), 0);
    for (int32_t taken = 0; taken < 12; ++taken)
        Start(pool);
    // Every slot, started or not, is made inactive before the pass, so no element is running when
    // Update walks the list.
    for (uint16_t slot = 0; slot < pool.Allocated(); ++slot)
        pool.GetObject(slot)->active = false;
    pool.Update();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Head(), nullptr);
    EXPECT_EQ(pool.Tail(), nullptr);
    // Nodes already inactive when the pass reaches them are unlinked without their Update being
    // called.
    for (uint16_t slot = 0; slot < pool.Allocated(); ++slot)
        EXPECT_EQ(pool.GetObject(slot)->updates, 0);
}

TEST(LinkedObjectList, AccessByIndexAndActiveWalk)
{
    Pool pool;
    EXPECT_EQ(pool.GetObject(0), nullptr);
    Prepare(pool, 5);
    EXPECT_NE(pool.GetObject(4), nullptr);
    // Slot 5 is one past the end of 5 slots, so plain access gives null while the clamped form
    // gives the last slot.
    EXPECT_EQ(pool.GetObject(5), nullptr);
    EXPECT_EQ(pool.GetObjectClamped(5), pool.GetObject(4));
    EXPECT_EQ(pool.GetObjectClamped(UINT16_MAX), pool.GetObject(4));
    EXPECT_EQ(pool.GetObjectClamped(2), pool.GetObject(2));

    EXPECT_EQ(pool.GetFirstActiveObject(), nullptr);
    Probe* const a = Start(pool);
    Probe* const b = Start(pool);
    Probe* const c = Start(pool);
    std::vector<Probe*> walked;
    // GetNextActiveObject continues from the position GetFirstActiveObject set, so a walk has to
    // begin with the first call.
    for (Probe* element = pool.GetFirstActiveObject(); element != nullptr; element = pool.GetNextActiveObject())
        walked.push_back(element);
    EXPECT_EQ(walked, (std::vector<Probe*>{a, b, c}));
    EXPECT_EQ(pool.GetNextActiveObject(), nullptr) << "the walk stays at the tail";
}

TEST(LinkedObjectList, InitializeRestoresConstructorValuesAndNeedsStorage)
{
    Pool pool;
    EXPECT_FALSE(pool.Initialize());
    EXPECT_FALSE(pool.IsInitialized());
    Prepare(pool, 3);
    Probe* const element = Start(pool);
    element->value = 99;
    // A second Initialize on a pool with a running element clears that element back to its
    // defaults and empties the list.
    ASSERT_TRUE(pool.Initialize());
    EXPECT_FALSE(element->active);
    EXPECT_EQ(element->value, PoolProbe::kInitialValue);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Head(), nullptr);
    // A zero stride or advance is refused and leaves the stride that Prepare set, 1.
    EXPECT_FALSE(pool.SetSearchSteps(0, 1));
    EXPECT_FALSE(pool.SetSearchSteps(1, 0));
    EXPECT_EQ(pool.ProbeStride(), 1);
}

// An element that keeps its member objects across Initialize resets only its own fields; one without an Update
// (as the floaters) still makes a pool that hands out elements.
struct Keeper {
    bool active = false;
    int32_t value = 1;
    // resets counts ResetFields calls, so the test can see that Initialize called it once for each
    // slot.
    int32_t resets = 0;
    void ResetFields()
    {
        active = false;
        value = 1;
        ++resets;
    }
};

TEST(LinkedObjectList, InitializeUsesTheElementsOwnResetAndUpdateIsOptional)
{
    LinkedObjectList<Keeper> pool;
    ASSERT_TRUE(pool.Allocate(4));
    pool.GetObject(2)->value = 5;
    pool.GetObject(2)->active = true;
    // Slot 2 was changed before Initialize; afterwards every slot shows one reset and the default
    // fields.
    ASSERT_TRUE(pool.Initialize());
    for (uint16_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(pool.GetObject(slot)->resets, 1);
        EXPECT_EQ(pool.GetObject(slot)->value, 1);
        EXPECT_FALSE(pool.GetObject(slot)->active);
    }
    Keeper* const element = pool.AppendNewObject();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(pool.ActiveCount(), 1);
    // An element handed out but never made active can be released at once, which unlinks it
    // without an Update.
    EXPECT_TRUE(pool.ReleaseObject(element));
    EXPECT_EQ(pool.ActiveCount(), 0);
}

// Allocating again over a busy pool replaces the nodes; the count, cursor and walk position are
// reset so that nothing refers to the old storage.
TEST(LinkedObjectList, ReallocationLeavesAUsablePool)
{
    Pool pool;
    Prepare(pool, 100);
    for (int32_t taken = 0; taken < 60; ++taken)
        Start(pool);
    // With stride 1, 60 takes from an empty pool leave the cursor at 60, past the new capacity of
    // 10.
    EXPECT_EQ(pool.SearchCursor(), 60);
    EXPECT_NE(pool.GetFirstActiveObject(), nullptr);
    ASSERT_TRUE(pool.Allocate(10));
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_LT(pool.SearchCursor(), 10);
    EXPECT_EQ(pool.GetNextActiveObject(), nullptr) << "the walk position does not point into the old nodes";
    // Capacity 10 gives 9 usable slots.
    for (int32_t taken = 0; taken < 9; ++taken)
        ASSERT_NE(Start(pool), nullptr);
    pool.Update();
    EXPECT_EQ(ListedSlots(pool).size(), 9U);
}

TEST(LinkedObjectList, ReleaseGivesBackAtOnceAndRefusesMisuse)
{
    Pool pool;
    Prepare(pool, 6);
    Probe* const unstarted = pool.AppendNewObject();
    Probe* const running = Start(pool);
    // Slot 0 goes back at once: the list keeps only slot 1 and the cursor returns to 0.
    EXPECT_TRUE(pool.ReleaseObject(unstarted));
    EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{1}));
    EXPECT_EQ(pool.SearchCursor(), 0);

    Probe outsider;
    const struct {
        const char* name;
        Probe* element;
    } refused[] = {
        {"released twice", unstarted},
        {"still active", running},
        {"not in the pool", &outsider},
        {"inside an element", reinterpret_cast<Probe*>(reinterpret_cast<char*>(running) + 1)},
        {"null", nullptr},
    };
    for (const auto& test : refused) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(pool.ReleaseObject(test.element));
        EXPECT_EQ(ListedSlots(pool), (std::vector<uint16_t>{1}));
    }

    // During the walk the pool unlinks ended elements itself.
    running->onUpdate = [&] { running->active = false; EXPECT_FALSE(pool.ReleaseObject(running)); };
    // During Update the pool unlinks ended elements itself, so a release tried from inside the
    // element's own Update is refused; the pass still leaves no element active.
    pool.Update();
    EXPECT_EQ(pool.ActiveCount(), 0);
}

// The pool's debug reports go to the trace log; a private logger catches them.
class PoolLogTest : public testing::Test {
protected:
    // Without an open private log file, the checks on the text would have nothing to read.
    void SetUp() override { ASSERT_TRUE(log.IsCapturing()); }

    LogCapture log;
};

TEST_F(PoolLogTest, AllocationAndInitializationAreTraced)
{
    Pool pool;
    // Initialize before any Allocate fails and logs that no objects are allocated.
    EXPECT_FALSE(pool.Initialize());
    ASSERT_TRUE(pool.Allocate(12));
    ASSERT_TRUE(pool.Initialize());
    // Reallocating to 3 logs the deletion of the 12 earlier objects.
    ASSERT_TRUE(pool.Allocate(3));
    const std::string text = log.Text();
    char each[96];
    // The per-object size depends on the node type, so this line is built here with the 7-wide
    // field the expected text uses.
    snprintf(each, sizeof(each), "Each requires space  = %7zu bytes per object.\n", sizeof(Pool::Node));
    for (const std::string& line : std::vector<std::string>{"No objects are allocated, so initialization is impossible!\n",
             "Allocating space for 12 new objects.\n", std::string(each), "Allocation for 12 objects successful.\n",
             "Initializing 12 objects.\n", "Initialization of objects successful.\n",
             "Deleting 12 previously allocated objects.\n", "Function Entry: Allocate()\n",
             "Function Exit:  Allocate()\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

#ifndef NDEBUG
TEST_F(PoolLogTest, DebugBuildsReportDoubleReleaseAndPeakUse)
{
    Pool pool;
    Prepare(pool, PoolCapacity::kDoodad);
    std::vector<Probe*> elements;
    for (int32_t taken = 0; taken < 37; ++taken)
        elements.push_back(Start(pool));
    for (Probe* element : elements)
        element->active = false;
    // All 37 elements ended from outside, so this pass unlinks them and the next append gets a
    // free slot.
    pool.Update();
    Probe* const element = pool.AppendNewObject();
    EXPECT_TRUE(pool.ReleaseObject(element));
    // The second release of the same element fails and, in this build, logs an assert that names
    // slot 36.
    EXPECT_FALSE(pool.ReleaseObject(element));
    pool.ReportPeakUse();
    const std::string text = log.Text();
    EXPECT_NE(text.find("ERROR: ASSERT Encountered:"), std::string::npos);
    EXPECT_NE(text.find("Pool object 36 was released twice."), std::string::npos);
    // The peak stays at 37 after everything ended, and the report gives it against the 100 objects
    // of the pool.
    EXPECT_NE(text.find("Peak use of the pool: 37 of 100 objects.\n"), std::string::npos);
}
#endif

} // namespace
