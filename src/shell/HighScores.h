// The start and exit steps for the high-score file.
#pragma once

// The score tables with their photographs from the high-score file; false when there is none (a first start).
bool ReadHighScores();
// Writes the file safely; false (the old file kept) when writing fails.
bool SaveHighScores();
