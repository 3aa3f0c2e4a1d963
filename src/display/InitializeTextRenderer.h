// The start-up step that loads the fonts file into the sprite store and initialises the text renderer.
#pragma once

// Opens "Fonts.kstv" in the data folder, loads the glyph sheets 50000 to 50021 and initialises `textRenderer`,
// whose origin becomes (originX, originY): where the 800 x 600 dialog area lies in the display. False (logged)
// when the renderer cannot be initialised, for example because the fonts file is missing.
[[nodiscard]] bool InitializeTextRenderer(double originX, double originY);
