// The fixed table of enemy aircraft formations (program data, not scenario data).
#pragma once

#include <cstdint>

// 315 formations of 2 to 9 aircraft. A row is 398 bytes as the formation code reads it: a signed 16-bit count n
// (the leader and n - 1 members) and 99 points (dx, dy) of signed 16-bit values; point 0 is the leader's (0, 0),
// points 1 to n - 1 the member slots in joining order, the points after the last slot up to index 8 hold
// (-20, -20) and the rest (0, 0). Coordinates are in units of the leader's bounding radius, x to the leader's
// right, y ahead (members lie behind or beside, never ahead), within -8 to 8. Rows 0 to 35 follow a rule
// (columns, lines, echelons); 36 to 314 are drawn shapes, roughly by size. Immutable.
class FormationDefinitions {
public:
    static constexpr uint32_t kCount = 315;
    static constexpr uint32_t kPoints = 99;
    static constexpr uint32_t kMostAircraft = 9;
    static constexpr int16_t kUnusedSlot = -20;

#pragma pack(push, 1)
    struct Formation {
        int16_t count;
        int16_t points[kPoints][2];
    };
#pragma pack(pop)

    FormationDefinitions() = delete;

    // Row `index` (taken modulo the count).
    [[nodiscard]] static const Formation& Row(uint32_t index);

    // The table as written in the source: the count and the members' slots.
    struct Compact {
        int16_t count;
        int16_t members[kMostAircraft - 1][2];
    };
    static const Compact kCompact[kCount];
};
static_assert(sizeof(FormationDefinitions::Formation) == 398);
