// The start and exit steps for the preferences file: read it with the pilots' photographs, store and write it.
#pragma once

// The file is read once at start-up; it is written when start-up is done (the display chosen, the first pilots
// made), whenever a screen accepts changed settings, pilots or control sets, and at exit, so a crash loses no
// accepted change. Between those the preference store in memory is ahead of the file.
// Reads the file, then the photographs 10000 to 10016 from it; false when there is no readable file (a first
// start).
bool ReadPreferences();
// Puts the pilots and their photographs into the store and writes the file safely; false (the old file kept)
// when writing fails.
bool SavePreferences();
// Does nothing; false.
bool InitializePreferences();
