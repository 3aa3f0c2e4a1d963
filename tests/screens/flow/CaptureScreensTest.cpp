// Pictures of the menu screens for looking at by eye: run only when KESTROVA_CAPTURE_FOLDER names a folder, under
// an X server, which ImageMagick's import photographs (capture-menu-screens.sh runs it so).
#include "screens/CheatScreen.h"
#include "screens/MovieScreen.h"

#include "display/GLMovie.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioLoading.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace flowtest;

void Capture(const char* folder, const char* name, double seconds)
{
    EXPECT_TRUE(CapturePicture(folder, name, seconds)) << name;
}

TEST(CaptureScreens, EveryMenuScreenOfThisFolder)
{
    const char* folder = std::getenv("KESTROVA_CAPTURE_FOLDER");
    if (folder == nullptr || folder[0] == 0)
        GTEST_SKIP() << "KESTROVA_CAPTURE_FOLDER is not set";
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    GameControl* control = GameControl::gameControl;
    ASSERT_TRUE(control->BeginNewGame(0, 0, 0, 0.0));

    // The clicks that answered the display selection are still queued: they would skip the movie.
    (void)MEventQueue::eventQueue->FlushEvents();
    glMovie.looping = true;
    ASSERT_TRUE(MovieScreenSetUp(control->gameLevel.startMovieName, kMainMode));
    // The movie's clock runs in real time whatever the load on the machine: looped, it is still playing once the
    // screen is uncovered.
    ASSERT_TRUE(EnterScreen(kMovieMode));
    ASSERT_TRUE(TickUntil([] { return std::fmod(glMovie.MovieTime(), 3.0) >= 1.8; }, 100000));
    Capture(folder, "movie", 0.0);
    glMovie.looping = false;
    ASSERT_TRUE(EnterScreen(kCreditsMode));
    Capture(folder, "credits", 3.5);
    ASSERT_TRUE(EnterScreen(kHelpMode));
    Capture(folder, "help", 0.5);

    General::general->ResetCheats();
    General::general->shieldCheat = 1;
    General::general->weaponLevelCheat = 3;
    General::general->cheatSwitch3 = true;
    CheatScreenNextMode(kMainMode);
    ASSERT_TRUE(EnterScreen(kCheatMode));
    MouseUp(400, 400);
    Capture(folder, "cheats", 0.5);
    General::general->ResetCheats();

    // A few saved games, one of them of a scenario that is not there.
    control->score = 18250;
    control->playTime = 754.0;
    SavedGameManager& saves = *SavedGameManager::savedGameManager;
    ASSERT_TRUE(saves.CacheGameInformation());
    for (const char* name : {"Coastal run", "Before the storm", "Saved game 3"})
        ASSERT_TRUE(saves.SaveGameInformation(name));
    std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "Saved game 3");
    ASSERT_TRUE(EnterScreen(kSaveGameMode));
    Capture(folder, "save-game", 0.5);
    ASSERT_TRUE(EnterScreen(kLoadGameMode));
    Capture(folder, "load-game", 0.5);

    control->score = 40000;
    control->currentLevel = 2;
    control->playTime = 1210.5;
    ASSERT_TRUE(EnterScreen(kNameEntryMode));
    SetEditItemText(6, "Tess Harrow");
    Capture(folder, "name-entry", 0.5);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kScoresMode);
    ASSERT_TRUE(TickUntil([] { return !isFading; }));
    MouseUp(500, 230);
    Capture(folder, "scores", 1.5);

    while (saves.GetResourceCount() > 0)
        (void)saves.DeleteSavedGame(0);
    (void)DestroyScenarioData();
}

} // namespace
