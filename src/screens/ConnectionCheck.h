// The connection check of the started program: every hook table walked, every hook still null reported.
#pragma once

#include <string>
#include <vector>

// The game reaches its families through hooks that a higher library installs for a lower one; a hook nobody
// installed is a silent gap in play. The program runs this check once start-up is done and again at the first step
// of every level (some connections, the ambient sound layer among them, belong to a level), and logs one line per
// gap. Hooks marked optional where they are declared are passed over. Main thread only.
class ConnectionCheck {
public:
    ConnectionCheck() = delete;

    enum class Point { StartUp, LevelStarted };

    // "Table.hook" for every unconnected hook, every scenario load item without a reader and every game mode
    // without its screen, in the order of the tables.
    [[nodiscard]] static std::vector<std::string> Unconnected(Point point);
    // Logs each gap and a summary line; the number of gaps.
    static size_t Run(Point point);
    // The level check, for the play hooks' level start.
    static void RunAtLevelStart();
};
