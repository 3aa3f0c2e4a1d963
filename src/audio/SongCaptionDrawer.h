// How the song player draws its now-playing caption: one shadowed text line at a time.
#pragma once

// The text renderer implements this (TextRenderer::DrawTextStringWithShadow in the medium font, screen drawing
// coordinates, right-justified, scale 1.0) and hands it to Music::SetCaptionDrawer; until one is given the caption
// is kept and timed but not drawn. Main thread only, inside the frame's drawing.
class SongCaptionDrawer {
public:
    virtual ~SongCaptionDrawer() = default;

    // `fade` runs from 0 (opaque) to 1 (invisible); colours from 0 to 1.
    virtual void DrawCaptionLine(const char* text, double x, double y, double shadowOffset, double red, double green,
                                 double blue, double fade) = 0;
};
