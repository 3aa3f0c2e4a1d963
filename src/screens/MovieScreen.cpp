// The movie screen.
#include "screens/MovieScreen.h"

#include "screens/MenuScreen.h"

#include "display/GLBuffer.h"
#include "display/GLMovie.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/MPath.h"
#include "game/GameLoop.h"
#include "interface/BackgroundDisplay.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"

#include <GL/gl.h>

namespace {

constexpr int16_t kSkipControl = 0;
constexpr const char* kMoviesFolderName = "Movies";

void LeaveAfterMovie()
{
    LeaveMenuScreen(afterMovieMode);
}

} // namespace

bool MovieScreenSetUp(const char* name, GameMode afterMovie)
{
    LOG_FUNCTION();
    GLMovie* movie = GLMovie::glMovie;
    if (movie == nullptr || name == nullptr || !movie->OpenMovie(MPath::kDataFolderName, kMoviesFolderName, name)) {
        LOG_TEXT("The movie \"%s\" cannot be opened, so it is passed over.", name != nullptr ? name : "");
        return LOG_FAILURE(false);
    }
    afterMovieMode = afterMovie;
    LOG_RETURN(true);
}

void MovieScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    // Started for the screens that follow; the movie screen itself does not draw it.
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay();
    SetDefaultOkayButton(kSkipControl);
    SetDefaultCancelButton(kSkipControl);
    if (GLMovie::glMovie != nullptr)
        (void)GLMovie::glMovie->StartCurrentMovie();
    LOG_EXIT();
}

void MovieScreen()
{
    GLMovie* movie = GLMovie::glMovie;
    if (MenuScreenContextIsLive()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    if (movie != nullptr) {
        (void)movie->UpdateCurrentMovie();
        (void)movie->DrawCurrentMovie();
    }
    // A press skips the movie; the event stays queued for the dialog update, which takes it as usual.
    MEventQueue* queue = MEventQueue::eventQueue;
    if (queue != nullptr && queue->EventPending() && !isFading) {
        const MEventStructure next = queue->PeekNextEvent();
        if (next.type == MEventStructure::kKeyDown || next.type == MEventStructure::kMouseDown) {
            LeaveAfterMovie();
            if (movie != nullptr)
                (void)movie->FadeCurrentMovie();
        }
    }
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (programQuitting && !isFading)
        (void)HandleMenuScreenLeaving();
    if (!isFading) {
        // A movie at its end has faded itself out over a second before the screen leaves; one that is not open
        // at all leaves at once.
        const bool ended = movie == nullptr || !movie->open
            || (movie->IsCurrentMovieDone() && movie->IsCurrentMovieFaded());
        if (activated == kSkipControl || ended)
            LeaveAfterMovie();
    } else if (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading()) {
        if (movie != nullptr)
            (void)movie->CloseMovie();
        requestedMode = comingMode;
    }
    EndMenuScreenFrame();
}

void MovieScreenEnd()
{
    if (GLMovie::glMovie != nullptr)
        (void)GLMovie::glMovie->CloseMovie();
}
