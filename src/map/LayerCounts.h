// The size limits every grid layer checks before it builds its lattice or grid, with the log lines they share.
#pragma once

#include <cstdint>

// True when `across` and `down` both lie in [minimum, maximum]; otherwise logs why (the "Minimum number of
// horizontal <unit>" line names `unit`, "nodes" or "tiles") and answers false.
[[nodiscard]] bool LayerCountsAllowed(uint32_t across, uint32_t down, uint32_t minimum, uint32_t maximum,
                                      const char* unit);
