// The pool of flying texts that the credits and scores screens build their pages from.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "interface/FlyingText.h"

#include <cstdint>

// One global object, `flyingTextList`, on a pool of kCapacity texts allocated once at start-up. The screens that
// show flying texts update the pool and draw its active texts themselves. Main thread only.
class FlyingTextList : public LinkedObjectList<FlyingText> {
public:
    static constexpr uint16_t kCapacity = 1000;

    FlyingTextList();

    // Allocates and initialises the pool and every text; false, logged, on any failure.
    [[nodiscard]] bool Initialize();
    // False when the pool is not initialised or has no free text.
    bool StartFlyingText(FlyingTextType type, const char* text, double x, double y, TextRendererFontType font,
        TextRendererJustification justification, double red, double green, double blue, double fade, double scale,
        double shadowOffset, double delay);
    // Draws every active text in list order.
    void DrawFlyingTexts();
    // Makes every text inactive and empties the active list, as the credits and scores screens do on entry.
    void ClearFlyingTexts();
    [[nodiscard]] bool IsFlyingTextListInitialized() const { return initialised; }

    static FlyingTextList* flyingTextList;

private:
    bool initialised = false;
};

extern FlyingTextList flyingTextList;
