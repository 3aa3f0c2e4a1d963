// The scores screen: one high-score table at a time, paged through the scenario files, game types and
// difficulties, its rows fading in from the top, the row under the pointer enlarged with its pilot's photograph.
#pragma once

#include <cstdint>

// Mode 15. Each visit starts at the loaded scenario (or the default one) and the settings' game type and
// difficulty. Main thread only.
void ScoresScreenStart();
void ScoresScreen();
void ScoresScreenGetInfo();
void ScoresScreenEnd();

inline constexpr int32_t kScoreRows = 20;
inline constexpr int32_t kScoreColumns = 6;

// What the screen shows (tests): the table's file, type and difficulty, the texts of a row (column 0 to 5), the
// row under the pointer (-1 none) and whether its photograph is shown.
struct ScoresScreenView {
    const char* scenarioFileName;
    uint32_t gameType;
    uint32_t difficulty;
    bool hasTable;
    int32_t rowOver;
    bool showsPicture;
};
[[nodiscard]] ScoresScreenView GetScoresScreenView();
[[nodiscard]] const char* GetScoresScreenText(int32_t row, int32_t column);
// The row's y in drawing units.
[[nodiscard]] double GetScoresScreenRowY(int32_t row);

// The fourth column of a row by game type: points a second in timed score (2, "-" without time), the time in
// timed level (3), nothing in the others.
void FormatScoreResult(char* out, uint32_t size, uint32_t gameType, uint32_t score, float time);
// The row under a pointer at height y (drawing units, y upward): the last row whose band of one leading around
// its y holds it; -1 for none.
[[nodiscard]] int32_t ScoreRowAt(double y, const double rowY[kScoreRows], double leading);
