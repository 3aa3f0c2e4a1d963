// The small owning list: appending, stable sorted insertion, unique build records, copies and clearing.
#include "foundation/MList.h"
#include "foundation/MString.h"
#include "foundation/ResourceListItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Packs four characters with the first in the top byte, so types sort like their text: "PREF"
// comes before "SVGM" because 'P' is less than 'S'.
constexpr uint32_t Code(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8)
        | uint32_t(uint8_t(text[3]));
}

// Ordered by type then ID like a resource; the tag tells equal items apart; counts the live copies.
struct TypedItem {
    uint32_t type = 0;
    uint32_t id = 0;
    int32_t tag = 0;
    // Counts every live object of this type, including copies held by lists, so the tests can see
    // when the list creates and destroys items.
    static inline int32_t alive = 0;
    // When set, the copy hook below fails, so AddItem and AddItemSorted must return false.
    static inline bool refuseCopies = false;

    TypedItem() { ++alive; }
    TypedItem(uint32_t newType, uint32_t newID, int32_t newTag)
        : type(newType)
        , id(newID)
        , tag(newTag)
    {
        ++alive;
    }
    TypedItem(const TypedItem& other)
        : type(other.type)
        , id(other.id)
        , tag(other.tag)
    {
        ++alive;
    }
    // Assignment makes no new object, so it leaves the count alone.
    TypedItem& operator=(const TypedItem&) = default;
    ~TypedItem() { --alive; }
    // The tag takes no part in the order, so items with the same type and ID count as equal.
    bool operator<(const TypedItem& other) const
    {
        return type != other.type ? type < other.type : id < other.id;
    }
};

// Stands for an item whose copy needs memory that is not there.
bool MListCopyItem(TypedItem& destination, const TypedItem& source)
{
    // A refused copy leaves the destination as it was.
    if (TypedItem::refuseCopies)
        return false;
    destination = source;
    return true;
}

// Copies the items out in list order and checks that the index one past the last gives null.
template <typename T>
std::vector<T> Items(const MList<T>& list)
{
    std::vector<T> items;
    for (uint32_t index = 0; index < list.Count(); ++index) {
        const T* item = list.GetItem(index);
        EXPECT_NE(item, nullptr);
        if (item != nullptr)
            items.push_back(*item);
    }
    EXPECT_EQ(list.GetItem(list.Count()), nullptr);
    return items;
}

TEST(MListTest, AddItemAppendsCopiesOfStrings)
{
    MList<MString> list;
    EXPECT_EQ(list.GetItem(0), nullptr);
    // A null item is refused.
    EXPECT_FALSE(list.AddItem(nullptr));
    MString name("b.kstv");
    ASSERT_TRUE(list.AddItem(&name));
    name = "a.kstv";
    ASSERT_TRUE(list.AddItem(&name));
    // The list holds its own copies, so changing the source string afterwards leaves both stored
    // names as they were.
    name = "changed";
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_STREQ(list.GetItem(0)->Data(), "b.kstv");
    EXPECT_STREQ(list.GetItem(1)->Data(), "a.kstv");
    EXPECT_EQ(list.GetItem(2), nullptr);
    list.ClearList();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetItem(0), nullptr);
    // Clearing an empty list is allowed.
    list.ClearList();

    // A string copy that cannot get its buffer is refused.
    MString::FailNextAllocationsForTesting(100);
    EXPECT_FALSE(list.AddItem(&name));
    MString::FailNextAllocationsForTesting(0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(MListTest, SortedInsertionOrdersByTypeThenIDAndKeepsEqualItemsInArrivalOrder)
{
    struct Case {
        const char* name;
        std::vector<TypedItem> added;
        std::vector<std::pair<uint32_t, int32_t>> expected; // (ID, tag) in list order
    };
    // In the second case, 2000/3 goes after 2000/1 but before 3000/2, and 2000/4 goes after
    // 2000/3, so equal items keep the order they were added in.
    const std::vector<Case> cases = {
        {"mixed types",
            {{Code("SVGM"), 1001, 1}, {Code("PREF"), 2000, 2}, {Code("SVGM"), 1000, 3}},
            {{2000, 2}, {1000, 3}, {1001, 1}}},
        {"an equal item goes after the listed one",
            {{Code("PREF"), 2000, 1}, {Code("PREF"), 3000, 2}, {Code("PREF"), 2000, 3}, {Code("PREF"), 2000, 4}},
            {{2000, 1}, {2000, 3}, {2000, 4}, {3000, 2}}},
        {"new first item", {{Code("THUM"), 5, 1}, {Code("PREF"), 9, 2}}, {{9, 2}, {5, 1}}},
        {"descending IDs", {{Code("PREF"), 3, 1}, {Code("PREF"), 2, 2}, {Code("PREF"), 1, 3}}, {{1, 3}, {2, 2}, {3, 1}}},
    };
    for (const Case& test : cases) {
        // Names the failing case in any assertion message.
        SCOPED_TRACE(test.name);
        MList<TypedItem> list;
        for (const TypedItem& item : test.added)
            ASSERT_TRUE(list.AddItemSorted(&item));
        const std::vector<TypedItem> items = Items(list);
        ASSERT_EQ(items.size(), test.expected.size());
        for (size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(items[index].id, test.expected[index].first);
            EXPECT_EQ(items[index].tag, test.expected[index].second);
        }
    }
}

TEST(MListTest, ListsOwnTheirCopies)
{
    {
        MList<TypedItem> list;
        const TypedItem item(Code("PREF"), 1, 0);
        EXPECT_FALSE(list.AddItemSorted(nullptr));
        ASSERT_TRUE(list.AddItemSorted(&item));
        ASSERT_TRUE(list.AddItem(&item));
        // The original plus the two copies held by the list.
        EXPECT_EQ(TypedItem::alive, 3);
        list.ClearList();
        // Clearing destroys the list's copies and leaves only the original.
        EXPECT_EQ(TypedItem::alive, 1);
        ASSERT_TRUE(list.AddItem(&item));

        TypedItem::refuseCopies = true;
        EXPECT_FALSE(list.AddItem(&item));
        EXPECT_FALSE(list.AddItemSorted(&item));
        TypedItem::refuseCopies = false;
        EXPECT_EQ(list.Count(), 1u);
        // The refused copies left no extra object: only the original and the one stored copy are
        // alive.
        EXPECT_EQ(TypedItem::alive, 2);
    }
    // The destructor clears what is left.
    EXPECT_EQ(TypedItem::alive, 0);
}

TEST(MListTest, UniqueSortedInsertionOfBuildRecords)
{
    struct Entry {
        uint32_t level;
        uint32_t type;
        uint32_t id;
    };
    struct Case {
        const char* name;
        std::vector<Entry> added;
        std::vector<Entry> expected;
    };
    // Uniqueness is by type and ID alone; whichever entry arrives first is kept, so in the third
    // case the level-3 entry stays and the later level-1 one is dropped.
    const std::vector<Case> cases = {
        {"ordered by level, type, ID",
            {{2, Code("SPRT"), 1}, {1, Code("SPRT"), 5}, {1, Code("EAIR"), 9}},
            {{1, Code("EAIR"), 9}, {1, Code("SPRT"), 5}, {2, Code("SPRT"), 1}}},
        {"the same resource at another level is left out",
            {{1, Code("SPRT"), 1000}, {3, Code("SPRT"), 1000}},
            {{1, Code("SPRT"), 1000}}},
        {"the same resource at an earlier level is left out too",
            {{3, Code("SPRT"), 1000}, {1, Code("SPRT"), 1000}, {1, Code("SEFF"), 1000}},
            {{1, Code("SEFF"), 1000}, {3, Code("SPRT"), 1000}}},
        {"types and IDs compare unsigned",
            {{0, 0xFFFFFFFFu, 1}, {0, 1, 0xFFFFFFFFu}, {0, 1, 2}},
            {{0, 1, 2}, {0, 1, 0xFFFFFFFFu}, {0, 0xFFFFFFFFu, 1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MList<ResourceListItem> list;
        for (const Entry& entry : test.added) {
            ResourceListItem item;
            item.level = entry.level;
            item.type = entry.type;
            item.resourceID = entry.id;
            // Owner fields are set on every entry so the checks below can see they are copied
            // along.
            item.ownerID = 77;
            strcpy(item.ownerKind, "EnemyAircraft");
            // The call reports success even when a duplicate is left out.
            EXPECT_TRUE(list.AddItemSortedUnique(&item));
        }
        const std::vector<ResourceListItem> items = Items(list);
        ASSERT_EQ(items.size(), test.expected.size());
        for (size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(items[index].level, test.expected[index].level);
            EXPECT_EQ(items[index].type, test.expected[index].type);
            EXPECT_EQ(items[index].resourceID, test.expected[index].id);
            EXPECT_EQ(items[index].ownerID, 77u);
            EXPECT_STREQ(items[index].ownerKind, "EnemyAircraft");
        }
    }

    // An owner kind that fills its whole field is cut and terminated in the copy.
    MList<ResourceListItem> list;
    ResourceListItem item;
    // Fills the whole field with no terminator.
    memset(item.ownerKind, 'K', sizeof(item.ownerKind));
    EXPECT_FALSE(list.AddItemSortedUnique(nullptr));
    ASSERT_TRUE(list.AddItemSortedUnique(&item));
    // The stored copy holds a terminated string of kOwnerKindSize - 1 characters.
    EXPECT_EQ(strlen(list.GetItem(0)->ownerKind), ResourceListItem::kOwnerKindSize - 1);
}

} // namespace
