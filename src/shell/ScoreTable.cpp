// A view of one high-score table: taking the singletons it is judged against.
#include "shell/ScoreTable.h"

#include "foundation/Logger.h"
#include "shell/GameControl.h"
#include "shell/General.h"

bool ScoreTable::Initialize()
{
    LOG_FUNCTION();
    general = General::general;
    if (general == nullptr) {
        LOG_MESSAGE("The General singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    gameControl = GameControl::gameControl;
    if (gameControl == nullptr) {
        LOG_MESSAGE("The GameControl singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}
