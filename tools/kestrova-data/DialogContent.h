// The dialog definitions of every screen: the content of "Dialogs.kstv".
#pragma once

#include "interface/DialogResourceBuilder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace DialogContent {

// Every dialog the game lays out, by dialog id, in the order start-up adds them. The controls sit at the indexes
// their screens address, with the kinds those screens expect; unused indexes below the highest are inert fillers.
// One look for all: translucent navy faces with cyan edges, gold titles, pale blue labels, all in the 800 x 600
// dialog space.
[[nodiscard]] std::vector<std::pair<uint32_t, DialogResourceBuilder>> BuildDialogs();

} // namespace DialogContent
