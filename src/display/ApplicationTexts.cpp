// The program's own texts file, opened once and read on demand.
#include "display/ApplicationTexts.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The one container for the run; the text renderer holds its address between Open and Close.
MResourceFile textsFile;
bool textsOpen = false;

} // namespace

bool ApplicationTexts::Open()
{
    LOG_FUNCTION();
    // Closing first detaches the renderer and releases any previous file, and a failed open then
    // leaves textsOpen false.
    Close();
    MPath data;
    if (!data.InitializePathToDataDirectory() || !textsFile.OpenResourceFile(&data, kFileName)) {
        LOG_TEXT("Could not open external resource file <%s>.", kFileName);
        return LOG_FAILURE(false);
    }
    textsOpen = true;
    if (TextRenderer::textRenderer != nullptr)
        TextRenderer::textRenderer->applicationResources = &textsFile;
    LOG_RETURN(true);
}

void ApplicationTexts::Close()
{
    if (!textsOpen)
        return;
    // The renderer is detached only while it still points at this file.
    if (TextRenderer::textRenderer != nullptr && TextRenderer::textRenderer->applicationResources == &textsFile)
        TextRenderer::textRenderer->applicationResources = nullptr;
    (void)textsFile.CloseResourceFile();
    textsOpen = false;
}

bool ApplicationTexts::CopyText(int16_t resourceID, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    // The buffer is emptied before the other checks, so each later false return leaves an empty
    // string.
    buffer[0] = 0;
    if (!textsOpen || resourceID < 0)
        return false;
    // Owned here, so the resource is released on every return.
    const std::unique_ptr<MResource> resource(
        textsFile.GetResource(MResource::MakeType("TEXT"), static_cast<uint32_t>(resourceID)));
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr)
        return false;
    // The data need not be terminated: the text ends at its first terminator or at the data's end.
    const char* text = reinterpret_cast<const char*>(resource->GetResourceDataPointer());
    // One byte is kept for the terminator: "Help" (4 bytes) in a size-4 buffer gives min(4, 3) = 3
    // bytes, "Hel".
    const size_t length = std::min<size_t>(strnlen(text, resource->GetResourceLength()), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return true;
}

MResourceFile* ApplicationTexts::File()
{
    return textsOpen ? &textsFile : nullptr;
}
