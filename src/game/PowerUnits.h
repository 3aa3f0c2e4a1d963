// What the special powers act on: the enemy units the mega bomb and mega ball strike, and the freeze flags of
// every family the time stop holds still.
#pragma once

#include <cstdint>

// The kinds of unit the bomb's ring and the ball's beams reach, in the order they are visited.
enum class SpecialUnitKind : uint32_t { aircraft = 0, helicopter = 1, count };

// A family's units as the powers reach them, each by its pool slot number (which identifies it across frames).
struct SpecialUnitFamily {
    // Walks the active chain and hands each unit to `visit` with its slot, active flag and position (fixed
    // addresses: the beams read them on later frames).
    using Visitor = void (*)(void* context, uint16_t slot, const bool* active, const double* x, const double* y);
    void (*forEach)(void* context, Visitor visit) = nullptr;
    // The family's damage at the point; true when it destroyed the unit. A slot beyond the pool is the last one.
    bool (*damage)(uint16_t slot, double amount, double x, double y) = nullptr;
    // A push of that strength along the heading (radians from +y towards +x).
    void (*push)(uint16_t slot, double strength, double heading) = nullptr;
    // The kill's worth: the unit's points plus the level index times its per-level points.
    uint32_t (*killPoints)(uint16_t slot) = nullptr;
    // The pilot statistic a kill counts in.
    uint32_t statistic = 0;
};

// Static registry; families connect once before play. Main thread only.
class PowerUnits {
public:
    PowerUnits() = delete;
    static constexpr uint32_t kMaximumFreezeFlags = 16;

    // False when the kind is out of range, taken, or the family has no walk.
    static bool Register(SpecialUnitKind kind, const SpecialUnitFamily& family);
    [[nodiscard]] static const SpecialUnitFamily* Find(SpecialUnitKind kind);
    // A family's `enemyUnitsFrozen`; false when the table is full. The same flag twice is kept once.
    static bool RegisterFreezeFlag(bool* flag);
    // Every registered freeze flag set or cleared.
    static void SetFrozen(bool frozen);
    static void Clear();

private:
    static SpecialUnitFamily families[static_cast<uint32_t>(SpecialUnitKind::count)];
    static bool* freezeFlags[kMaximumFreezeFlags];
    static uint32_t freezeFlagCount;
};
