// One entry of the scenario list: a scenario file of the "Scenarios" folder as the selection screens show it.
#pragma once

#include "foundation/MString.h"

#include <cstdint>

// A file that cannot be opened keeps its file name and is listed as "Unknown" by "Unknown", with fingerprint 0,
// neither playable nor allowed.
struct AvailableScenario {
    MString fileName; // with its ".kstv" extension
    MString name;     // 'TEXT' 1000, "Unknown" when absent
    MString author;   // 'TEXT' 1001, "Unknown" when absent
    // MResourceFile::GetFileResourceInfo when listed; a saved game keeps the same value to tell a changed file.
    uint32_t fingerprint = 0;
    uint8_t playable = 0; // the check record's playable flag
    uint8_t allowed = 0;  // the check record's kind is 8
};
