// The craters and splashes on the ground registered with play.
#pragma once

void RegisterDoodadFamilies();
