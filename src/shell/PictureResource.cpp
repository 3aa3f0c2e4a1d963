// The splash picture: a checked 'PICT' record drawn with the raster position and glDrawPixels.
#include "shell/PictureResource.h"

#include "shell/PictureRecordHeader.h"

#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// The bytes of one pixel row as glDrawPixels reads it with an unpack alignment of 4; 0 for an unknown format.
uint64_t RowBytes(uint32_t format, uint32_t width)
{
    if (format == PictureRecordHeader::kFormatRGBA)
        return static_cast<uint64_t>(width) * 4;
    if (format == PictureRecordHeader::kFormatRGB)
        return (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
    return 0;
}

} // namespace

PictureResource::~PictureResource()
{
    Deactivate();
}

void PictureResource::Deactivate()
{
    delete resource;
    resource = nullptr;
    pixels = nullptr;
    active = false;
}

bool PictureResource::InitializeFromResourceFile(MResourceFile* file, uint32_t resourceID)
{
    LOG_FUNCTION();
    Deactivate();
    glBuffer = GLBuffer::glBuffer;
    if (glBuffer == nullptr) {
        LOG_MESSAGE("Could not set up the GL buffer singleton pointer.");
        return LOG_FAILURE(false);
    }
    displayControl = DisplayControl::displayControl;
    if (displayControl == nullptr) {
        LOG_MESSAGE("Could not set up the display control singleton pointer.");
        return LOG_FAILURE(false);
    }
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!file->IsOpen()) {
        LOG_MESSAGE("The resource file is not initialized.");
        return LOG_FAILURE(false);
    }
    MResource* read = file->GetResource(MResource::MakeType("PICT"), resourceID);
    if (read == nullptr || read->GetResourceDataPointer() == nullptr
        || read->GetResourceLength() < PictureRecordHeader::kSize) {
        delete read;
        LOG_VALUE("The picture resource with ID %d could not be read.", resourceID);
        return LOG_FAILURE(false);
    }
    // The head is converted in a copy: the record's own bytes stay as the file holds them.
    PictureRecordHeader head {};
    memcpy(&head, read->GetResourceDataPointer(), sizeof(head));
    (void)recordLayout<PictureRecordHeader>.FlipBytes({reinterpret_cast<uint8_t*>(&head), sizeof(head)});
    const uint32_t headWidth = head.width;
    const uint32_t headHeight = head.height;
    const uint64_t available = read->GetResourceLength() - PictureRecordHeader::kSize;
    const uint64_t needed = RowBytes(head.format, headWidth) * headHeight;
    if (headWidth == 0 || headHeight == 0 || headWidth > kMaximumSide || headHeight > kMaximumSide || needed > available
        || available < 3) {
        delete read;
        LOG_VALUE("The picture resource with ID %d has no complete picture.", resourceID);
        LOG_VALUE("The picture resource with ID %d could not be read.", resourceID);
        return LOG_FAILURE(false);
    }
    resource = read;
    format = head.format;
    width = headWidth;
    height = headHeight;
    pixels = read->GetResourceDataPointer() + PictureRecordHeader::kSize;
    active = true;
    LOG_VALUE("The picture resource with ID %d was read successfully.", resourceID);
    LOG_RETURN(true);
}

bool PictureResource::DrawPicture(double, double)
{
    if (!active || pixels == nullptr)
        return false;
    const bool live = glBuffer != nullptr && glBuffer->initialized && !glBuffer->disabled;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (live) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const double areaWidth = displayControl != nullptr ? displayControl->gameWidth : 0.0;
    const double areaHeight = displayControl != nullptr ? displayControl->gameHeight : 0.0;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3d(pixels[0] / 255.0, pixels[1] / 255.0, pixels[2] / 255.0);
    glRectd(0.0, 0.0, areaWidth, areaHeight);

    // The centre of the display area is inside the view, so its raster position is valid; the move to the
    // picture's corner is made in window pixels and keeps it valid even when the picture is larger than the
    // window, whose edges then fall outside.
    glRasterPos2d(areaWidth / 2.0, areaHeight / 2.0);
    glBitmap(0, 0, 0.0f, 0.0f, -0.5f * static_cast<float>(width), -0.5f * static_cast<float>(height), nullptr);
    glPixelZoom(1.0f, 1.0f);
    const auto drawWidth = static_cast<GLsizei>(width);
    const auto drawHeight = static_cast<GLsizei>(height);
    if (format == PictureRecordHeader::kFormatRGBA)
        glDrawPixels(drawWidth, drawHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else if (format == PictureRecordHeader::kFormatRGB)
        glDrawPixels(drawWidth, drawHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    if (live)
        glBuffer->SwapBuffers();
    return true;
}
