// The help screen.
#include "screens/HelpScreen.h"

#include "screens/MenuScreen.h"

#include "display/ApplicationTexts.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"

namespace {

// Shows the help text as one block, laid out on entry to the width of the text control and drawn
// each frame at that control's top-left corner.
constexpr int16_t kBackControl = 0;
constexpr int16_t kTextControl = 4;
constexpr double kLineSpacing = 16.0;

double helpBlockTextX = 0.0;
double helpBlockTextY = 0.0;
double helpBlockTextWidth = 0.0;
double helpBlockTextHeight = 0.0;
bool helpTextPresent = false;

} // namespace

void HelpScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    StartMenuBackground();
    SetDefaultOkayButton(kBackControl);
    ControlRectangle area;
    GetDialogControlRectangle(kTextControl, &area);
    helpBlockTextX = area.left;
    helpBlockTextY = area.top;
    helpBlockTextWidth = area.right - area.left;
    // The area's top lies above its bottom, so the height is top minus bottom.
    helpBlockTextHeight = area.top - area.bottom;
    TextRenderer* renderer = TextRenderer::textRenderer;
    // The block is laid out only once, at start. With no renderer, or when reading fails, nothing
    // is drawn and Back still works.
    helpTextPresent = renderer != nullptr
        && renderer->ReadTextBlock(ApplicationTexts::kHelpTextID, kMediumFont, helpBlockTextWidth);
    if (!helpTextPresent)
        LOG_MESSAGE("The help text could not be read.");
    LOG_EXIT();
}

void HelpScreen()
{
    BeginMenuScreenFrame();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    // Over the controls: the page's panel would otherwise veil the text.
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (helpTextPresent && renderer != nullptr && renderer->IsInitialized())
        renderer->RenderTextBlock(helpBlockTextX, helpBlockTextY, kLineSpacing, 0.0, kJustifyLeft, 0.5, 1.0, 1.0, 0.0,
            1.0);
    // Back leads to the main mode only when HandleMenuScreenLeaving returns true.
    if (HandleMenuScreenLeaving() && activated == kBackControl)
        LeaveMenuScreen(kMainMode);
    EndMenuScreenFrame();
}

void HelpScreenEnd()
{
}

bool HelpTextPresent()
{
    return helpTextPresent;
}
