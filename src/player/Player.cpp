// The player library's connections: record stores, load items and start-up.
#include "player/Player.h"

void InstallPlayer()
{
    // Each family of this library connects its store, load item and pool here as it is built.
}
