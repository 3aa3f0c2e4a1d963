// The enemies library's connections: record stores, load items, start-up and engine drones.
#include "enemies/Enemies.h"

void InstallEnemies()
{
    // Each enemy family connects its store, load item, pool and drone source here as it is built.
}
