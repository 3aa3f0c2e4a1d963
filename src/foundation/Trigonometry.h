// Sine and cosine by lookup in two 7200-entry tables built once at start-up; all angles in radians.
#pragma once

#include <cmath>
#include <cstdint>

// An empty class over static data: any instance serves, and classes hold one only to reach the lookups. The tables
// live from Initialize to the end of the run. Until Initialize has run, Sin and Cos answer 0. Main thread only.
class Trigonometry {
public:
    static constexpr int32_t kTableSize = 7200;
    static constexpr double kFullTurn = 6.283185307179586;
    static constexpr double kInverseFullTurn = 0.15915494309189535;
    // Entries per radian: 7199 / 2 pi, so the last entry stands at 2 pi and an angle just below 2 pi stays inside.
    static constexpr double kIndexScale = 1145.7564353185546;

    constexpr Trigonometry() = default;

    // Builds the tables; true, also when they were built before (then nothing is rebuilt).
    static bool Initialize();

    static double Sin(double angle) { return initialized ? sinTable[TableIndex(angle)] : 0.0; }
    static double Cos(double angle) { return initialized ? cosTable[TableIndex(angle)] : 0.0; }

    // The entry an angle reads: the angle is brought into [0, 2 pi] by whole turns, then scaled and truncated. An
    // angle that is not a finite number reads entry 0, and one with more turns than a signed 32-bit count holds is
    // first reduced by fmod; the index is kept within the table whatever the rounding.
    static int32_t TableIndex(double angle)
    {
        if (!std::isfinite(angle))
            return 0;
        if (!(std::fabs(angle * kInverseFullTurn) < 2147483646.0))
            angle = std::fmod(angle, kFullTurn);
        if (angle < 0.0) {
            const int32_t turns = static_cast<int32_t>(angle * kInverseFullTurn);
            angle += -kFullTurn * static_cast<double>(turns - 1);
        }
        if (angle >= kFullTurn) {
            const int32_t turns = static_cast<int32_t>(angle * kInverseFullTurn);
            angle += static_cast<double>(turns) * -kFullTurn;
        }
        const double scaled = angle * kIndexScale;
        if (!(scaled > 0.0))
            return 0;
        if (scaled >= static_cast<double>(kTableSize - 1))
            return kTableSize - 1;
        return static_cast<int32_t>(scaled);
    }

    static double pi;
    static double angle360;
    // The angle between neighbouring entries: 2 pi / 7199.
    static double angleDelta;
    static double* sinTable;
    static double* cosTable;
    static bool initialized;
};

extern Trigonometry trigonometry;
