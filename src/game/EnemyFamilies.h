// The enemy aircraft registered with play, and the targets the enemies and the carrier's turrets see.
#pragma once

void RegisterEnemyFamilies();
