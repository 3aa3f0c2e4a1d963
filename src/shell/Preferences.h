// The start and exit steps for the preferences file: read it with the pilots' photographs, store and write it.
#pragma once

// The file is read once at start-up and written once at exit; in between the settings, the pilots and the
// photographs only change the preference store in memory.
// Reads the file, then the photographs 10000 to 10016 from it; false when there is no readable file (a first
// start).
bool ReadPreferences();
// Puts the pilots and their photographs into the store and writes the file safely; false (the old file kept)
// when writing fails.
bool SavePreferences();
// Does nothing; false.
bool InitializePreferences();
