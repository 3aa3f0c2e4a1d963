// Small OpenGL helpers around the game's context: filled rectangles, erasing, display-list text, error reports.
#include "display/OpenGLUtilities.h"

#include "foundation/Logger.h"
#include "platform/GLDrawable.h"
#include "platform/MWindow.h"

#include <GL/gl.h>

namespace {

// Colour (0,0,0,0) is drawn under whatever blending the caller left set; texturing is turned off
// for the quad and turned back on afterwards.
void TransparentQuad(double left, double bottom, double right, double top)
{
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.0, 0.0, 0.0, 0.0);
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(left, top);
    glVertex2d(right, top);
    glVertex2d(right, bottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void FillRectangle(double x0, double y0, double x1, double y1, double red, double green, double blue, double alpha)
{
    glDisable(GL_TEXTURE_2D);
    if (alpha > 0.0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glColor4d(red, green, blue, alpha);
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
    // Blending is turned off on both paths, so later draws never inherit this function's blend
    // function.
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void CopyContentsToWindow(const MWindow& window)
{
    LOG_FUNCTION();
    (void)window;
    LOG_EXIT();
}

void AddProgressIcon()
{
}

uint32_t BuildFontGL(const GLDrawable* context, int32_t fontID, uint8_t face, int32_t size)
{
    (void)context;
    (void)fontID;
    (void)face;
    (void)size;
    const GLuint base = glGenLists(256);
    // A base of 0 means no lists were made, so there is nothing to delete.
    if (base != 0)
        glDeleteLists(base, 256);
    return 0;
}

void DeleteFontGL(uint32_t base)
{
    LOG_FUNCTION();
    LOG_MESSAGE("Deleting the OpenGL font.");
    // Any list in the range that was never made is ignored by OpenGL, so this call also accepts
    // the 0 that BuildFontGL returns.
    glDeleteLists(base, 256);
    LOG_MESSAGE("Successfully deleted the OpenGL font.");
    LOG_EXIT();
}

void DrawPStringGL(const uint8_t* text, uint32_t base)
{
    if (text == nullptr)
        return;
    // text[0] is the length and the characters follow it; a length of 0 draws nothing, and at most
    // 255 characters are read.
    for (uint32_t i = 1; i <= text[0]; ++i)
        glCallList(base + text[i]);
}

void DrawCStringGL(const char* text, uint32_t base)
{
    if (text == nullptr)
        return;
    // The cast to uint8_t keeps characters above 127 at list offsets 128 to 255 rather than
    // negative offsets.
    for (const char* p = text; *p != 0; ++p)
        glCallList(base + static_cast<uint8_t>(*p));
}

void ClearScreen()
{
    TransparentQuad(0.0, 0.0, 275.0, 215.0);
}

void EraseRectangle(double x, double y, double width, double height)
{
    TransparentQuad(x, y, x + width, y + height);
}

void EraseRectangle(const Rect* rect)
{
    // A null rectangle erases nothing.
    if (rect == nullptr)
        return;
    TransparentQuad(rect->left, rect->bottom, rect->right, rect->top);
}

bool DrawOpenGLBackground(int16_t)
{
    return false;
}

void BuildOverlayTable()
{
}

void BuildOverlayVector()
{
}

void ReportError(const char* message)
{
    LOG_FUNCTION();
    LOG_TEXT("Error: %s\n", message != nullptr ? message : "");
    LOG_EXIT();
}

int32_t ReportAGLError()
{
    LOG_FUNCTION();
    const char* error = GLDrawable::TakeError();
    // An empty text from TakeError means there is no pending error.
    if (error[0] != 0) {
        LOG_TEXT("AGL error encountered: %s", error);
        LOG_RETURN(-1);
    }
    LOG_MESSAGE("No AGL error found.");
    LOG_RETURN(0);
}
