// The formation table in the form the formation code reads, built once from its compact source.
#include "enemies/FormationDefinitions.h"

namespace {

struct Table {
    FormationDefinitions::Formation rows[FormationDefinitions::kCount];

    // rows {} zeroes every row, so point 0 and every point from index kMostAircraft on stay (0,
    // 0).
    Table()
        : rows {}
    {
        for (uint32_t row = 0; row < FormationDefinitions::kCount; ++row) {
            const FormationDefinitions::Compact& source = FormationDefinitions::kCompact[row];
            FormationDefinitions::Formation& formation = rows[row];
            formation.count = source.count;
            // The leader is absent from the compact form, so point p reads members[p - 1]. With
            // count 3, points 1 and 2 are copied and points 3 to 8 get kUnusedSlot.
            for (uint32_t point = 1; point < FormationDefinitions::kMostAircraft; ++point) {
                const bool slot = point < static_cast<uint32_t>(source.count);
                formation.points[point][0] = slot ? source.members[point - 1][0] : FormationDefinitions::kUnusedSlot;
                formation.points[point][1] = slot ? source.members[point - 1][1] : FormationDefinitions::kUnusedSlot;
            }
        }
    }
};

} // namespace

const FormationDefinitions::Formation& FormationDefinitions::Row(uint32_t index)
{
    // Built on the first call only.
    static const Table table;
    // Index 315 reads row 0.
    return table.rows[index % kCount];
}
