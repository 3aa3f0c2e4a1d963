// Builds the sine and cosine tables.
#include "foundation/Trigonometry.h"

#include <array>

namespace {

// Static storage: the tables are taken once and never returned, so they cannot fail to be had.
std::array<double, Trigonometry::kTableSize> sinStorage;
std::array<double, Trigonometry::kTableSize> cosStorage;

} // namespace

constinit Trigonometry trigonometry;

double Trigonometry::pi = 0.0;
double Trigonometry::angle360 = 0.0;
double Trigonometry::angleDelta = 0.0;
double* Trigonometry::sinTable = nullptr;
double* Trigonometry::cosTable = nullptr;
bool Trigonometry::initialized = false;

bool Trigonometry::Initialize()
{
    if (initialized)
        return true;
    pi = 3.141592653589793;
    angle360 = kFullTurn;
    angleDelta = kFullTurn / 7199.0;
    sinTable = sinStorage.data();
    cosTable = cosStorage.data();
    // The angle is accumulated by repeated addition, as the stored entries have always been made.
    double angle = 0.0;
    for (int32_t index = 0; index < kTableSize; ++index) {
        sinTable[index] = std::sin(angle);
        cosTable[index] = std::cos(angle);
        angle += angleDelta;
    }
    initialized = true;
    return true;
}
