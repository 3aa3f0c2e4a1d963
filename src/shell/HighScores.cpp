// Reading and saving the high-score file through the score table store.
#include "shell/HighScores.h"

#include "shell/ScoreTableManager.h"

bool ReadHighScores()
{
    return ScoreTableManager::scoreTableManager != nullptr && ScoreTableManager::scoreTableManager->ReadHighScoreTables();
}

bool SaveHighScores()
{
    return ScoreTableManager::scoreTableManager != nullptr && ScoreTableManager::scoreTableManager->SaveHighScoreTables();
}
