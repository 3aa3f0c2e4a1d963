// The flying-text pool: allocation, starting texts, drawing and clearing them.
#include "interface/FlyingTextList.h"

#include "foundation/Logger.h"

FlyingTextList flyingTextList;
FlyingTextList* FlyingTextList::flyingTextList = &::flyingTextList;

FlyingTextList::FlyingTextList() = default;

bool FlyingTextList::Initialize()
{
    LOG_FUNCTION();
    // Cleared first, so a repeated or failed initialisation leaves StartFlyingText and
    // DrawFlyingTexts doing nothing until every step below has succeeded.
    initialised = false;
    if (!Allocate(kCapacity)) {
        LOG_VALUE("Could not allocate space for %d flying text items.", kCapacity);
        return LOG_FAILURE(false);
    }
    if (!LinkedObjectList<FlyingText>::Initialize()) {
        LOG_MESSAGE("Could not initialize the linked object list.");
        return LOG_FAILURE(false);
    }
    // Every allocated slot is initialised, not only active ones, so any text the list later hands
    // out already has its clock, renderer and visible area.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        if (!GetObject(slot)->Initialize())
            return LOG_FAILURE(false);
    }
    initialised = true;
    LOG_RETURN(true);
}

bool FlyingTextList::StartFlyingText(FlyingTextType type, const char* text, double x, double y,
    TextRendererFontType font, TextRendererJustification justification, double red, double green, double blue,
    double fade, double scale, double shadowOffset, double delay)
{
    if (!initialised)
        return false;
    FlyingText* flying = AppendNewObject();
    if (flying == nullptr)
        return false;
    flying->StartFlyingText(type, text, x, y, font, justification, red, green, blue, fade, scale, shadowOffset, delay);
    // A text stays inactive when it was not initialised or its string was null; the slot goes back
    // to the pool so a failed start uses no capacity.
    if (!flying->active) {
        (void)ReleaseObject(flying);
        return false;
    }
    return true;
}

void FlyingTextList::DrawFlyingTexts()
{
    if (!initialised)
        return;
    for (Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

void FlyingTextList::ClearFlyingTexts()
{
    // The base list deactivates every object at once; no text is drawn or faded out first.
    DeactivateAll();
}
