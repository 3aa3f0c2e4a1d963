// The loading screen: one scenario item per frame, redrawn from inside the readers, then the hand-over.
#include "screens/LoadScreen.h"

#include "screens/MenuScreen.h"

#include "display/GLBuffer.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/BackgroundDisplay.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"
#include "shell/Scenario.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScenarioLoading.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr uint32_t kTitleImageID = 52006;
constexpr uint32_t kFirstKestrovImageID = 52007;
constexpr int32_t kKestrovFrames = 6;
constexpr int32_t kLastItem = static_cast<int32_t>(kScenarioItemCount);
// The hand-over waits this long after the last item, in seconds.
constexpr double kHandOverDelay = 0.1;

constexpr int16_t kHiddenButton = 0;
constexpr int16_t kTitleArea = 7;
constexpr int16_t kScenarioNameArea = 8;
constexpr int16_t kEmblemArea = 9;

bool performLoad = false;
int32_t currentScenarioItem = 0;
double loadEndTime = 0.0;
SpriteImage* graphicTitleImage = nullptr;
double graphicTitleX = 0.0;
double graphicTitleY = 0.0;
char loadingTextString[256] = {};
double scenarioNameX = 0.0;
double scenarioNameY = 0.0;
double spinningKestrovX = 0.0;
double spinningKestrovY = 0.0;
SpriteImage* kestrovImages[kKestrovFrames] = {};
bool kestrovFramesActive = false;
double currentKestrovFrame = 0.0;
double lastKestrovTime = 0.0;

// The scenario file opened; without it there is nothing to read and the screen returns to the main screen.
bool loadOpened = false;
// Records of a load that did not end are still in the stores.
bool loadUnfinished = false;
// The frames drawn from the start of the first item to the end of the last.
bool timingLoad = false;
uint32_t framesWhileLoading = 0;
double lastDrawTime = 0.0;
double longestFrameGap = 0.0;
double loadStartTime = 0.0;
double secondsWhileLoading = 0.0;
// On the steady clock (RealSeconds).
double lastDrawEnd = 0.0;
// The readers call back after nearly every record, hundreds of times in a load, and every drawing is a whole frame
// of the renderer: a call back draws only once this much real time has passed since the last drawing ended. The
// emblem turns 18 times a second, so the screen looks the same, and most of the load's time goes to the reading.
double callbackDrawGap = kLoadScreenCallbackGap;

double Now()
{
    return VideoTimer::GetCurrentTime();
}

// The steady clock itself, which a test's hand-driven game clock leaves running: the pace of the drawings follows
// what they really cost.
double RealSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RectangleCentre(int16_t control, double* x, double* y)
{
    ControlRectangle rectangle;
    GetDialogControlRectangle(control, &rectangle);
    *x = (rectangle.left + rectangle.right) * 0.5;
    *y = (rectangle.top + rectangle.bottom) * 0.5;
}

SpriteImage* FindSprite(uint32_t id)
{
    return SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(id) : nullptr;
}

bool ContextIsLive()
{
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->initialized && !GLBuffer::glBuffer->disabled;
}

void DrawText(const char* text, TextRendererFontType font, double x, double y, double red, double green, double blue,
    double scale)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer != nullptr && renderer->IsInitialized())
        renderer->DrawTextString(text, font, x, y, kScreenCoordinates, kJustifyCenter, red, green, blue, 0.0, scale);
}

void ReadNextItem()
{
    if (currentScenarioItem == 0) {
        loadStartTime = Now();
        lastDrawTime = loadStartTime;
        timingLoad = true;
    }
    if (loadOpened)
        (void)ReadScenarioItem(currentScenarioItem);
    else
        currentScenarioItem = kLastItem - 1;
    ++currentScenarioItem;
    if (currentScenarioItem >= kLastItem) {
        performLoad = false;
        timingLoad = false;
        loadEndTime = Now();
        secondsWhileLoading = loadEndTime - loadStartTime;
    }
}

void HandOver()
{
    LOG_FUNCTION();
    const bool loaded = loadOpened && EndScenarioLoad();
    if (loaded)
        loadUnfinished = false;
    if (GLBuffer::glBuffer != nullptr)
        (void)GLBuffer::glBuffer->EnableVBLSynch();
    ScenarioConnections::ConnectLoadingScreen({});
    if (secondsWhileLoading > 0.0) {
        char rate[160];
        std::snprintf(rate, sizeof(rate), "%u frames in %.3f s, %.1f frames per second, at most %.1f ms apart",
            framesWhileLoading, secondsWhileLoading, framesWhileLoading / secondsWhileLoading, longestFrameGap * 1000.0);
        LOG_TEXT("The loading screen drew %s while loading.", rate);
    }
    if (!loaded) {
        LOG_TEXT("The scenario \"%s\" could not be loaded; back to the main screen.", scenarioName.Data());
        forceLevelSelection = false;
        comingMode = kMainMode;
    } else if (forceLevelSelection) {
        forceLevelSelection = false;
        comingMode = kLevelSelectMode;
    } else {
        GameModeTable::SetUpNextGameStage(0);
    }
    LeaveMenuScreen(comingMode);
    LOG_EXIT();
}

// The map reader's redraw between the layers it builds, paced as the call backs are.
void RedrawWhenDue()
{
    LoadScreenCallback(0, 0, true);
}

} // namespace

double AdvanceLoadScreenEmblem(double frame, double elapsedSeconds)
{
    double step = elapsedSeconds * kLoadScreenEmblemFrameRate;
    if (!(step > 0.0))
        step = 0.0;
    frame += std::min(step, 1.0);
    if (!(frame >= 0.0) || frame >= static_cast<double>(kKestrovFrames))
        frame = 0.0;
    return frame;
}

LoadScreenProgress GetLoadScreenProgress()
{
    return {performLoad, currentScenarioItem, currentKestrovFrame, framesWhileLoading, secondsWhileLoading,
        longestFrameGap};
}

void LoadScreenCallback(uint32_t, uint32_t, bool)
{
    if (RealSeconds() - lastDrawEnd >= callbackDrawGap)
        LoadScreenDraw();
}

void SetLoadScreenCallbackGap(double seconds)
{
    callbackDrawGap = seconds;
}

void LoadScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay(kBackgroundPlainColor, 0);

    // The stores refuse a record whose ID they hold: whatever an earlier load left in them goes first.
    if (loadUnfinished) {
        LOG_MESSAGE("The records of a load that did not end are freed first.");
        (void)DestroyScenarioData();
        loadUnfinished = false;
    } else if (scenarioLoaded) {
        LOG_MESSAGE("The scenario in memory is freed before the next one is loaded.");
        (void)DestroyScenarioData();
    }
    if (scenarioIndex < 0)
        scenarioIndex = scenarioDefaultIndex;
    loadOpened = StartScenarioLoad(scenarioIndex);
    loadUnfinished = loadOpened;
    ScenarioConnections::ConnectLoadingScreen({LoadScreenCallback, RedrawWhenDue});

    performLoad = false;
    currentScenarioItem = 0;
    timingLoad = false;
    framesWhileLoading = 0;
    longestFrameGap = 0.0;
    secondsWhileLoading = 0.0;

    RectangleCentre(kTitleArea, &graphicTitleX, &graphicTitleY);
    RectangleCentre(kScenarioNameArea, &scenarioNameX, &scenarioNameY);
    RectangleCentre(kEmblemArea, &spinningKestrovX, &spinningKestrovY);

    graphicTitleImage = FindSprite(kTitleImageID);
    if (MStringLocalizer::stringLocalizer != nullptr)
        (void)MStringLocalizer::stringLocalizer->CopyLocalizedString("L O A D I N G", loadingTextString,
            sizeof(loadingTextString));

    kestrovFramesActive = true;
    for (int32_t i = 0; i < kKestrovFrames; ++i) {
        if (kestrovImages[i] == nullptr)
            kestrovImages[i] = FindSprite(kFirstKestrovImageID + static_cast<uint32_t>(i));
        kestrovFramesActive = kestrovFramesActive && kestrovImages[i] != nullptr;
    }

    for (int16_t control = 1; control <= 3; ++control)
        SetDialogControlVisible(control, false);
    SetDialogControlActive(kHiddenButton, false);
    SetDialogControlVisible(kHiddenButton, false);

    lastKestrovTime = Now();
    // The readers swap the buffers many times within one tick; none of those swaps may wait for the display.
    if (GLBuffer::glBuffer != nullptr)
        (void)GLBuffer::glBuffer->DisableVBLSynch();
    LOG_EXIT();
}

void LoadScreen()
{
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->Update();

    const FaderList* faders = FaderList::faderList;
    const bool fadeDone = faders == nullptr || faders->IsDoneFading();
    if (performLoad) {
        ReadNextItem();
    } else if (currentScenarioItem != 0) {
        // A screen already leaving (a quit, or the hand-over made) must not end the load a second time.
        if (!isFading && fadeDone && Now() > loadEndTime + kHandOverDelay)
            HandOver();
    } else if (fadeDone && !isFading) {
        performLoad = true;
    }
    LoadScreenDraw();
}

void LoadScreenDraw()
{
    const double now = Now();
    currentKestrovFrame = AdvanceLoadScreenEmblem(currentKestrovFrame, now - lastKestrovTime);
    lastKestrovTime = now;
    if (timingLoad) {
        ++framesWhileLoading;
        longestFrameGap = std::max(longestFrameGap, now - lastDrawTime);
        lastDrawTime = now;
    }

    if (ContextIsLive()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->Draw();
    glEnable(GL_TEXTURE_2D);

    if (graphicTitleImage != nullptr)
        graphicTitleImage->Draw(graphicTitleX, graphicTitleY, 0.0);
    else
        DrawText(loadingTextString, kBoldFont, graphicTitleX, graphicTitleY, 1.0, 1.0, 1.0, 2.0);

    const Scenario* scenario = Scenario::scenario;
    if (scenario != nullptr) {
        DrawText(scenario->name.Data(), kLargeFont, scenarioNameX, scenarioNameY + 16.0, 0.8, 0.9, 1.0, 1.0);
        DrawText(scenario->author.Data(), kMediumFont, scenarioNameX, scenarioNameY - 16.0, 0.8, 1.0, 0.9, 1.0);
    }

    if (kestrovFramesActive) {
        const int32_t frame = std::clamp(static_cast<int32_t>(currentKestrovFrame), 0, kKestrovFrames - 1);
        kestrovImages[frame]->Draw(spinningKestrovX, spinningKestrovY, 0.0);
    }

    int16_t itemOver = -1;
    (void)UpdateDialogControls(&itemOver, nullptr);
    (void)HandleMenuScreenLeaving();
    EndMenuScreenFrame();
    lastDrawEnd = RealSeconds();
}

void LoadScreenEnd()
{
    LOG_FUNCTION();
    if (EndScenarioLoad())
        loadUnfinished = false;
    if (GLBuffer::glBuffer != nullptr)
        (void)GLBuffer::glBuffer->EnableVBLSynch();
    LOG_EXIT();
}
