// The fixed queue under the input events: order, the full queue, popping and clearing.
#include "foundation/MQueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Record {
    uint32_t type;
    uint32_t keyCode;
    double time;
};

// A value-initialized Record has every byte zero, padding included, so memcmp compares the whole
// record.
bool IsAllZero(const Record& record)
{
    const Record zero{};
    return memcmp(&record, &zero, sizeof(Record)) == 0;
}

// Popping or peeking an empty queue returns an all-zero record. GetItem counts from the oldest
// item, and slots past Count read as zero.
TEST(MQueueTest, FirstInFirstOutWithAllZeroSlotsBehind)
{
    MQueue<Record, 4> queue;
    EXPECT_TRUE(IsAllZero(queue.PopItem()));
    EXPECT_TRUE(IsAllZero(queue.PeekItem()));
    EXPECT_EQ(queue.Count(), 0u);

    for (uint32_t index = 1; index <= 4; ++index)
        EXPECT_TRUE(queue.AddItem(Record{index, index * 10, index * 0.5}));
    EXPECT_TRUE(queue.IsFull());
    // The fifth record is dropped and nothing else changes.
    EXPECT_FALSE(queue.AddItem(Record{5, 50, 2.5}));
    EXPECT_EQ(queue.Count(), 4u);

    EXPECT_EQ(queue.PeekItem().type, 1u);
    EXPECT_EQ(queue.Count(), 4u);
    for (uint32_t index = 1; index <= 2; ++index) {
        const Record record = queue.PopItem();
        EXPECT_EQ(record.type, index);
        EXPECT_EQ(record.keyCode, index * 10);
        EXPECT_DOUBLE_EQ(record.time, index * 0.5);
    }
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.GetItem(0).type, 3u);
    EXPECT_EQ(queue.GetItem(1).type, 4u);
    EXPECT_TRUE(IsAllZero(queue.GetItem(2)));
    EXPECT_TRUE(IsAllZero(queue.GetItem(3)));

    EXPECT_TRUE(queue.AddItem(Record{6, 60, 3.0}));
    EXPECT_EQ(queue.PopItem().type, 3u);
    EXPECT_EQ(queue.PopItem().type, 4u);
    EXPECT_EQ(queue.PopItem().type, 6u);
    // Once the last item has been popped, popping again gives a zeroed record rather than an old
    // value.
    EXPECT_TRUE(IsAllZero(queue.PopItem()));
    EXPECT_EQ(queue.Count(), 0u);

    queue.AddItem(Record{7, 70, 3.5});
    queue.ClearQueue();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(IsAllZero(queue.GetItem(0)));
    EXPECT_TRUE(IsAllZero(queue.PeekItem()));
}

// A queue with no size argument accepts exactly 256 records and refuses the 257th. It pops them in
// the order they were added.
TEST(MQueueTest, TheDefaultQueueHolds256Records)
{
    MQueue<Record> queue;
    for (uint32_t index = 0; index < 256; ++index)
        ASSERT_TRUE(queue.AddItem(Record{index + 1, 0, 0.0}));
    EXPECT_FALSE(queue.AddItem(Record{999, 0, 0.0}));
    for (uint32_t index = 0; index < 256; ++index)
        ASSERT_EQ(queue.PopItem().type, index + 1);
    EXPECT_TRUE(IsAllZero(queue.PopItem()));
}

} // namespace
