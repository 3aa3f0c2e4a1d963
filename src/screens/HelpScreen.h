// The help screen: the playing tips of the program's own texts as one block.
#pragma once

// Mode 26. Without the texts file the page is empty and the screen only leads back. Main thread only.
void HelpScreenStart();
void HelpScreen();
void HelpScreenEnd();

// Whether the last start laid the help text out (tests).
[[nodiscard]] bool HelpTextPresent();
