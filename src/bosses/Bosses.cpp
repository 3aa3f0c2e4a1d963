// The bosses library's connections.
#include "bosses/Bosses.h"

void InstallBosses()
{
}
