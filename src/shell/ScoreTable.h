// A view of one high-score table with the settings and the running game it is judged against.
#pragma once

class GameControl;
class General;

// Holds only the two singletons; the tables themselves and every rule live in ScoreTableManager. Kept for the
// screens that may want a table of their own to work on; nothing in the game makes one yet. Main thread only.
class ScoreTable {
public:
    ScoreTable() = default;

    // Takes the settings and the running game; false when either is missing.
    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

private:
    General* general = nullptr;
    GameControl* gameControl = nullptr;
    bool initialized = false;
};
