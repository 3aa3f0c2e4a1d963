// The ground library's connections.
#include "ground/Ground.h"

void InstallGround()
{
}
