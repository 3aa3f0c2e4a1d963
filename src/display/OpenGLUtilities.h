// Small OpenGL helpers around the game's context: filled rectangles, erasing, display-list text, error reports.
#pragma once

#include "foundation/Rect.h"

#include <cstdint>

class GLDrawable;
class MWindow;

// All draw in the current projection (game units) on the main thread with the game's context current.

// Fills the rectangle between (x0, y0) and (x1, y1) with one colour. With alpha above 0 the colour is added in
// full over what lies below scaled by 1 - alpha (colours come premultiplied); with alpha 0 or less it is opaque.
// Leaves blending off and texturing on.
void FillRectangle(double x0, double y0, double x1, double y1, double red, double green, double blue, double alpha);
// Called when the program is deactivated, before the context is detached. The window keeps showing the last frame
// the context swapped into it, so there is nothing to copy.
void CopyContentsToWindow(const MWindow& window);
void AddProgressIcon();
// There are no platform bitmap fonts: the 256 lists are made and deleted again, and 0 is returned.
uint32_t BuildFontGL(const GLDrawable* context, int32_t fontID, uint8_t face, int32_t size);
void DeleteFontGL(uint32_t base);
// Calls list base + code for each character of a length-prefixed or a zero-terminated text (codes 0 to 255).
void DrawPStringGL(const uint8_t* text, uint32_t base);
void DrawCStringGL(const char* text, uint32_t base);
void ClearScreen();
void EraseRectangle(double x, double y, double width, double height);
void EraseRectangle(const Rect* rect);
bool DrawOpenGLBackground(int16_t);
void BuildOverlayTable();
void BuildOverlayVector();
void ReportError(const char* message);
// Logs the pending platform error ("No AGL error found." when there is none); 0 for none, else -1.
int32_t ReportAGLError();
