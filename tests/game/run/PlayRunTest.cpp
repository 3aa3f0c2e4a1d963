// The real program played headless through the play hooks: the demo's first level for 60 game seconds twice with
// one script and one seed gives the same state log byte for byte, with the plane's engine heard louder on the
// afterburner than at cruise; on the test range the first level shows its helicopters and its standing ground units
// in one run, the rogues come in on the second, where the plane's fire scores, the air boss on the third, the snake
// boss on the fourth and the ground boss on the fifth; every demo level survives a minute of random input with
// every pool within its capacity; a malformed hook ends the program before it starts, a level the scenario does not
// have once it is read; every hook is connected after start-up and on every demo level, and the sound of a run with
// fixed steps keeps the game's pace.
#include "TestSupport.h"

#include "foundation/PoolCapacity.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shell command of one run, its preferences, trace log and errors in `work`/`name`.
std::string RunCommand(const fs::path& work, const std::string& name, const std::string& hooks)
{
    const fs::path folder = work / name;
    fs::create_directories(folder / "config");
    fs::create_directories(folder / "logs");
    return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
           "XDG_CONFIG_HOME='" + (folder / "config").string() + "' KESTROVA_DATA='" + testsupport::GeneratedData().string()
           + "' KESTROVA_LOG_FOLDER='" + (folder / "logs").string() + "' " + hooks + " '" KESTROVA_PROGRAM "' 2>'"
           + (folder / "stderr").string() + "'";
}

// Runs the named runs at once (each takes minutes under the sanitizers) and gives each one's exit status.
std::vector<std::string> RunAtOnce(const fs::path& work, const std::vector<std::pair<std::string, std::string>>& runs)
{
    std::string all;
    for (const auto& [name, hooks] : runs)
        all += "(" + RunCommand(work, name, hooks) + "; echo $? > '" + (work / (name + ".rc")).string() + "') & ";
    all += "wait";
    (void)std::system(all.c_str());
    std::vector<std::string> codes;
    for (const auto& run : runs)
        codes.push_back(ReadFile(work / (run.first + ".rc")));
    return codes;
}

int ExitCode(int status)
{
    return WIFEXITED(status) ? static_cast<int8_t>(WEXITSTATUS(status)) : -1000;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The number after ` key=` in a state-log line; -1 when the key is missing.
double Value(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1.0 : std::strtod(line.c_str() + at + key.size() + 2, nullptr);
}

// Climb out and fight on the afterburner: the trigger pulled every tenth of a second (a gun that fires once per
// pull fires too), a few turns, a bomb and a loop; from 45 s on at cruise.
void WriteFightScript(const fs::path& path)
{
    struct Change {
        int step;
        const char* command;
    };
    const Change changes[] = {{400, "turn-left on"},   {700, "turn-left off"},    {900, "fire-secondary on"},
                              {950, "fire-secondary off"}, {1200, "turn-right on"}, {1500, "turn-right off"},
                              {2000, "turn-left on"},  {2150, "turn-left off"},   {3000, "loop on"},
                              {3010, "loop off"},      {4000, "turn-left on"},    {4200, "turn-left off"},
                              {4500, "thrust off"}};
    std::ofstream script(path);
    script << "# climb out, fire and turn\n0 thrust on\n";
    for (int step = 150; step < 6000; step += 10) {
        for (const Change& change : changes)
            if (change.step == step)
                script << step << ' ' << change.command << '\n';
        script << step << " fire-primary on\n" << step + 5 << " fire-primary off\n";
    }
}

TEST(PlayRun, TheDemoPlayedTwiceWithOneScriptAndSeedWritesTheSameStateLog)
{
    testsupport::TempFolder work;
    const fs::path script = work.Path() / "script.txt";
    WriteFightScript(script);
    const auto hooks = [&](const char* log) {
        return "KESTROVA_PLAY='Kestrova Demo.kstv:1' KESTROVA_PLAY_SECONDS=60 KESTROVA_FIXED_STEP=1 KESTROVA_SEED=2026 "
               "KESTROVA_INPUT_SCRIPT='" + script.string() + "' KESTROVA_STATE_LOG='" + (work.Path() / log).string()
               + "'";
    };
    const std::vector<std::string> codes
        = RunAtOnce(work.Path(), {{"first", hooks("first.log")}, {"second", hooks("second.log")}});
    EXPECT_EQ(codes[0], "0\n") << ReadFile(work.Path() / "first" / "stderr");
    EXPECT_EQ(codes[1], "0\n") << ReadFile(work.Path() / "second" / "stderr");

    const std::string first = ReadFile(work.Path() / "first.log");
    const std::string second = ReadFile(work.Path() / "second.log");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // A line at the level's start, every 100 steps to 6000, and one at the end.
    const std::vector<std::string> lines = Lines(first);
    ASSERT_EQ(lines.size(), 62u) << first;
    EXPECT_EQ(lines[0].rfind("step=0 ", 0), 0u);
    EXPECT_EQ(lines[60].rfind("step=6000 mode=4 ", 0), 0u) << lines[60];
    EXPECT_EQ(lines[61].rfind("step=6000 ", 0), 0u);
    for (const char* key : {" stage=", " level=1 ", " score=", " money=", " planes=", " x=", " y=", " health=",
                            " fuel=", " particles=", " debris=", " projectiles=", " clouds=", " distortions="})
        EXPECT_NE(lines[60].find(key), std::string::npos) << key;
    // The stage machine ran past its opening delay.
    EXPECT_EQ(lines[60].find(" stage=0 "), std::string::npos) << lines[60];

    // The controlled plane took off from the carrier and flew; the stage machine sent enemy aircraft in, and the
    // plane fired at them.
    for (const char* key : {"player", "planes", "health", "fuel"})
        EXPECT_GT(Value(lines[0], key), 0.0) << key << ": " << lines[0];
    // The level's goodies are out on the field from its start: its seven kinds, the least of each drawn, make nine.
    EXPECT_GE(Value(lines[0], "goodies"), 9.0) << lines[0];
    const double travelled = std::abs(Value(lines[60], "x") - Value(lines[0], "x"))
        + std::abs(Value(lines[60], "y") - Value(lines[0], "y"));
    EXPECT_GT(travelled, 100.0) << lines[0] << "\n" << lines[60];
    EXPECT_LT(Value(lines[60], "fuel"), Value(lines[0], "fuel")) << "the afterburner burns fuel";
    double mostEnemies = 0.0, mostShots = 0.0;
    for (const std::string& line : lines) {
        mostEnemies = std::max(mostEnemies, Value(line, "enemyAircraft"));
        mostShots = std::max(mostShots, Value(line, "projectiles"));
        EXPECT_GE(Value(line, "score"), Value(lines[0], "score")) << line;
    }
    EXPECT_GT(mostEnemies, 0.0) << first;
    EXPECT_GT(mostShots, 0.0) << first;
    // Only the plane's own kills score: a score that moved must have risen.
    if (Value(lines[61], "score") != Value(lines[0], "score"))
        EXPECT_GT(Value(lines[61], "score"), Value(lines[0], "score")) << first;

    // The plane's own engine drone plays from the start of the flight to its end, nearer (louder) on the
    // afterburner than at cruise; heading and roll only move it between the sides, so both sides together tell.
    // Its loop never runs on a single buffer: the level's load outlasts both buffers queued at the start, and the
    // first frames must queue both again, so that at every line the channel holds the one playing and the next.
    double quietestAfterburner = 1e9, loudestCruise = 0.0;
    int fullQueue = 0;
    for (size_t n = 1; n <= 60; ++n) {
        EXPECT_EQ(Value(lines[n], "playerDrone"), 1.0) << "playing: " << lines[n];
        EXPECT_EQ(Value(lines[n], "droneBusy"), 1.0) << lines[n];
        EXPECT_GE(Value(lines[n], "droneQueue"), 1.0) << lines[n];
        fullQueue += Value(lines[n], "droneQueue") == 2.0 ? 1 : 0;
        const double both = Value(lines[n], "droneLeft") + Value(lines[n], "droneRight");
        if (n >= 10 && n <= 44)
            quietestAfterburner = std::min(quietestAfterburner, both);
        if (n >= 50)
            loudestCruise = std::max(loudestCruise, both);
    }
    EXPECT_GT(loudestCruise, 0.0) << first;
    EXPECT_GT(quietestAfterburner, loudestCruise) << first;
    // A buffer may have ended in the mix since the frame; most lines find both.
    EXPECT_GE(fullQueue, 54) << first;
}

// Out from the carrier with the trigger pulled every tenth of a second, a wide left turn every six seconds.
void WriteStrafingScript(const fs::path& path)
{
    std::ofstream script(path);
    script << "0 thrust on\n";
    for (int step = 100; step < 1300; step += 10) {
        script << step << " fire-primary on\n";
        if (step % 600 == 300)
            script << step << " turn-left on\n";
        if (step % 600 == 420)
            script << step << " turn-left off\n";
        script << step + 5 << " fire-primary off\n";
    }
}

TEST(PlayRun, OnTheTestRangesSecondLevelRoguesComeInWithinTwentySecondsAndThePlanesFireScores)
{
    testsupport::TempFolder work;
    const fs::path log = work.Path() / "rogues.log";
    const fs::path script = work.Path() / "script.txt";
    WriteStrafingScript(script);
    // The seed decides the fighters' courses (and every other draw of the run shifts them): with this one they cross
    // the plane's fire within the run.
    const std::string hooks = "KESTROVA_PLAY='Kestrova Test.kstv:2' KESTROVA_PLAY_SECONDS=12 KESTROVA_FIXED_STEP=1 "
                              "KESTROVA_SEED=6 KESTROVA_INPUT_SCRIPT='" + script.string() + "' KESTROVA_STATE_LOG='"
        + log.string() + "'";
    const int status = std::system(RunCommand(work.Path(), "rogues", hooks).c_str());
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(work.Path() / "rogues" / "stderr");
    const std::vector<std::string> lines = Lines(ReadFile(log));
    ASSERT_GT(lines.size(), 10u);
    double firstSeen = -1.0;
    for (const std::string& line : lines) {
        // Every line opens with its step: "step=N ...".
        if (Value(line, "enemyRogues") > 0.0 && line.rfind("step=", 0) == 0) {
            firstSeen = std::strtod(line.c_str() + 5, nullptr);
            break;
        }
    }
    EXPECT_GE(firstSeen, 0.0) << "no rogue in the state log:\n" << ReadFile(log);
    // The run stops after 12 seconds (a sanitizer build plays slowly): well within the 20 the level promises.
    EXPECT_LE(firstSeen, 1200.0);
    // The fighters fly into the plane's fire: kills score, and the score only rises.
    EXPECT_EQ(Value(lines.front(), "score"), 0.0) << lines.front();
    EXPECT_GT(Value(lines.back(), "score"), 0.0) << ReadFile(log);
    for (size_t n = 1; n < lines.size(); ++n)
        EXPECT_GE(Value(lines[n], "score"), Value(lines[n - 1], "score")) << lines[n];
}

TEST(PlayRun, TheAirBossArrivesWithinTwelveSecondsOnTheTestRangesThirdLevel)
{
    testsupport::TempFolder work;
    const fs::path log = work.Path() / "airboss.log";
    const std::string hooks = "KESTROVA_PLAY='Kestrova Test.kstv:3' KESTROVA_PLAY_SECONDS=13 KESTROVA_FIXED_STEP=1 "
                              "KESTROVA_SEED=5 KESTROVA_STATE_LOG='" + log.string() + "'";
    const int status = std::system(RunCommand(work.Path(), "airboss", hooks).c_str());
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(work.Path() / "airboss" / "stderr");
    const std::vector<std::string> lines = Lines(ReadFile(log));
    ASSERT_GT(lines.size(), 10u);
    double firstSeen = -1.0;
    for (const std::string& line : lines) {
        if (Value(line, "airBosses") > 0.0 && line.rfind("step=", 0) == 0) {
            firstSeen = std::strtod(line.c_str() + 5, nullptr);
            // The air boss stage holds while the boss lives.
            EXPECT_EQ(Value(line, "stage"), 22.0) << line;
            break;
        }
    }
    EXPECT_GE(firstSeen, 0.0) << "no air boss in the state log:\n" << ReadFile(log);
    EXPECT_LE(firstSeen, 1200.0);
}

// The capacity of each counted pool by its state-log name (a linked pool holds one object fewer).
const std::map<std::string, double>& PoolLimits()
{
    static const std::map<std::string, double> limits = {
        {"player", PoolCapacity::kPlayerAircraft}, {"enemyAircraft", PoolCapacity::kEnemyAircraft},
        {"enemyHelicopters", PoolCapacity::kEnemyHelicopter}, {"goodies", PoolCapacity::kGoody},
        {"clouds", PoolCapacity::kCloud}, {"doodads", PoolCapacity::kDoodad},
        {"teleporters", PoolCapacity::kTeleporter}, {"particles", PoolCapacity::kParticle},
        {"projectiles", PoolCapacity::kProjectile}, {"debris", PoolCapacity::kDebris},
        {"groundUnits", PoolCapacity::kGroundUnit}, {"airBarriers", PoolCapacity::kAirBarrier},
        {"enemyRogues", PoolCapacity::kEnemyRogue}, {"airBosses", PoolCapacity::kBoss},
        {"groundBosses", PoolCapacity::kGroundBoss}, {"snakeBosses", PoolCapacity::kSnakeBoss},
        {"messages", PoolCapacity::kMessage}, {"faders", PoolCapacity::kFader},
        {"distortions", PoolCapacity::kDistortion}};
    return limits;
}

// The test range's third level goes straight to the ground boss's stage: the fortress rises, stands in the state
// log from then on, and stays while nobody bombs it.
TEST(PlayRun, TheGroundBossRisesWithinFourteenSecondsOnTheTestRangesFifthLevel)
{
    testsupport::TempFolder work;
    const fs::path log = work.Path() / "fortress.log";
    const std::string hooks = "KESTROVA_PLAY='Kestrova Test.kstv:5' KESTROVA_PLAY_SECONDS=14 KESTROVA_FIXED_STEP=1 "
                              "KESTROVA_SEED=7 KESTROVA_STATE_LOG='" + log.string() + "'";
    const int status = std::system(RunCommand(work.Path(), "fortress", hooks).c_str());
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(work.Path() / "fortress" / "stderr");
    const std::vector<std::string> lines = Lines(ReadFile(log));
    ASSERT_GT(lines.size(), 10u);
    double firstSeen = -1.0;
    for (const std::string& line : lines) {
        if (firstSeen < 0.0 && Value(line, "groundBosses") > 0.0 && line.rfind("step=", 0) == 0)
            firstSeen = std::strtod(line.c_str() + 5, nullptr);
        if (firstSeen >= 0.0)
            EXPECT_EQ(Value(line, "groundBosses"), 1.0) << line;
    }
    EXPECT_GE(firstSeen, 0.0) << "no ground boss in the state log:\n" << ReadFile(log);
    EXPECT_LE(firstSeen, 1400.0);
}

TEST(PlayRun, EveryDemoLevelSurvivesAMinuteOfRandomInputWithEveryPoolWithinItsCapacity)
{
    constexpr int kLevels = 3;
    constexpr int kSeconds = 60;
    testsupport::TempFolder work;
    std::vector<std::pair<std::string, std::string>> runs;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string name = "level" + std::to_string(level);
        const fs::path script = work.Path() / (name + ".txt");
        std::ofstream(script) << "random " << 7 * level << "\n";
        runs.emplace_back(name, "KESTROVA_PLAY='Kestrova Demo.kstv:" + std::to_string(level) + "' KESTROVA_PLAY_SECONDS="
                                    + std::to_string(kSeconds) + " KESTROVA_FIXED_STEP=1 KESTROVA_SEED="
                                    + std::to_string(100 + level) + " KESTROVA_INPUT_SCRIPT='" + script.string()
                                    + "' KESTROVA_STATE_LOG='" + (work.Path() / (name + ".log")).string() + "'");
    }
    const std::vector<std::string> codes = RunAtOnce(work.Path(), runs);
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string name = "level" + std::to_string(level);
        const std::string errors = ReadFile(work.Path() / name / "stderr");
        EXPECT_EQ(codes[level - 1], "0\n") << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;

        const std::vector<std::string> lines = Lines(ReadFile(work.Path() / (name + ".log")));
        ASSERT_EQ(lines.size(), static_cast<size_t>(kSeconds + 2)) << "a line every second of play, and the last";
        EXPECT_EQ(Value(lines.back(), "level"), level) << lines.back();
        for (const std::string& line : lines) {
            for (const char* key : {"particles", "debris", "projectiles", "enemyAircraft", "goodies", "clouds"})
                EXPECT_GE(Value(line, key), 0.0) << key << " missing: " << line;
            std::istringstream pairs(line);
            std::string pair;
            while (pairs >> pair) {
                const size_t equals = pair.find('=');
                const auto limit = PoolLimits().find(pair.substr(0, equals));
                if (limit != PoolLimits().end())
                    EXPECT_LE(std::strtod(pair.c_str() + equals + 1, nullptr), limit->second) << pair;
            }
        }
    }
}

// One run of the test range's first level shows two things. Its roster brings helicopters within twenty seconds.
// It rings its lake with ground units: the map's layer starts them at the level's start and they stand in every line
// of the state log while the level is played.
TEST(PlayRun, OnTheTestRangeHelicoptersFlyWithinTwentySecondsAndTheGroundUnitsStandFromTheStart)
{
    testsupport::TempFolder work;
    const std::string hooks = "KESTROVA_PLAY='Kestrova Test.kstv:1' KESTROVA_PLAY_SECONDS=20 KESTROVA_FIXED_STEP=1 "
                              "KESTROVA_SEED=7 KESTROVA_STATE_LOG='" + (work.Path() / "state.log").string() + "'";
    const int status = std::system(RunCommand(work.Path(), "range", hooks).c_str());
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(work.Path() / "range" / "stderr");
    const std::vector<std::string> lines = Lines(ReadFile(work.Path() / "state.log"));
    ASSERT_GE(lines.size(), 13u);
    double mostHelicopters = 0.0;
    for (const std::string& line : lines) {
        mostHelicopters = std::max(mostHelicopters, Value(line, "enemyHelicopters"));
        EXPECT_GE(Value(line, "groundUnits"), 8.0) << line;
    }
    // The range's roster holds one gunship and one transport; the carrier's turrets may bring them down later.
    EXPECT_EQ(mostHelicopters, 2.0) << ReadFile(work.Path() / "state.log");
}

TEST(PlayRun, AMalformedHookEndsTheProgramWithStatusTwoBeforeItStarts)
{
    testsupport::TempFolder work;
    const fs::path script = work.Path() / "bad.txt";
    std::ofstream(script) << "0 thrust on\n\n12 barrel-roll on\n";
    struct Case {
        std::string hooks;
        const char* message;
    };
    const Case cases[] = {
        {"KESTROVA_INPUT_SCRIPT='" + script.string() + "'", "line 3: unknown command \"barrel-roll\""},
        {"KESTROVA_SEED=twelve", "KESTROVA_SEED"},
        {"KESTROVA_PLAY='Kestrova Demo.kstv'", "KESTROVA_PLAY"},
        {"KESTROVA_PLAY='Kestrova Demo.kstv:1:siege'", "KESTROVA_PLAY: unknown game type \"siege\""},
        {"KESTROVA_PLAY='Kestrova Demo.kstv:1:'", "KESTROVA_PLAY"},
        {"KESTROVA_FIXED_STEP=11", "KESTROVA_FIXED_STEP: expected 0, or the steps a frame from 1 to 10"},
    };
    int run = 0;
    for (const Case& test : cases) {
        const std::string name = "run" + std::to_string(++run);
        const int status = std::system(RunCommand(work.Path(), name, test.hooks).c_str());
        EXPECT_EQ(ExitCode(status), 2) << test.hooks;
        EXPECT_NE(ReadFile(work.Path() / name / "stderr").find(test.message), std::string::npos)
            << ReadFile(work.Path() / name / "stderr");
        EXPECT_TRUE(fs::is_empty(work.Path() / name / "logs")) << "nothing started, not even the trace log";
    }
}

// A start the data cannot give is found once the scenarios are listed or the scenario is read: the program says why
// and ends, and nothing is played.
TEST(PlayRun, AScenarioNotListedOrALevelPastItsLastIsAMalformedValueThatEndsTheProgramWithStatusTwo)
{
    testsupport::TempFolder work;
    struct Case {
        const char* name;
        const char* play;
        const char* message;
    };
    const Case cases[] = {
        {"sixth", "Kestrova Test.kstv:6", "KESTROVA_PLAY: \"Kestrova Test.kstv\" has 5 levels, so there is no level 6"},
        {"unlisted", "Kestrova Nowhere.kstv:1", "KESTROVA_PLAY: no listed scenario is named \"Kestrova Nowhere.kstv\""},
    };
    // A program that went on to its menus instead would never reach the play time's end: the desktop's quit request
    // ends it, long after the refusal would have.
    std::vector<std::pair<std::string, std::string>> runs;
    for (const Case& c : cases)
        runs.emplace_back(c.name, std::string("KESTROVA_PLAY='") + c.play + "' KESTROVA_PLAY_SECONDS=5 KESTROVA_FIXED_STEP=1 "
                                      "KESTROVA_QUIT_AFTER_FRAMES=20000 KESTROVA_STATE_LOG='" + (work.Path() / c.name).string()
                                      + ".log'");
    const std::vector<std::string> codes = RunAtOnce(work.Path(), runs);
    for (size_t run = 0; run < runs.size(); ++run) {
        const Case& c = cases[run];
        SCOPED_TRACE(c.name);
        const std::string errors = ReadFile(work.Path() / c.name / "stderr");
        EXPECT_EQ(codes[run], "2\n") << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(ReadFile(work.Path() / (std::string(c.name) + ".log")), "") << "no level was played";
    }
}

// The play hook's third field is the game's type, a campaign without it; the state log says which the game plays.
TEST(PlayRun, ThePlayHooksGameTypeIsTheTypeOfTheGamePlayed)
{
    testsupport::TempFolder work;
    const std::pair<const char*, const char*> cases[] = {{"", "campaign"}, {":campaign", "campaign"},
        {":survival", "survival"}, {":timed-score", "timed-score"}, {":timed-level", "timed-level"}};
    std::vector<std::pair<std::string, std::string>> runs;
    for (size_t run = 0; run < std::size(cases); ++run) {
        const std::string name = "run" + std::to_string(run);
        runs.emplace_back(name, std::string("KESTROVA_PLAY='Kestrova Test.kstv:1") + cases[run].first
                                    + "' KESTROVA_PLAY_SECONDS=2 KESTROVA_FIXED_STEP=1 KESTROVA_STATE_LOG='"
                                    + (work.Path() / name).string() + ".log'");
    }
    const std::vector<std::string> codes = RunAtOnce(work.Path(), runs);
    for (size_t run = 0; run < runs.size(); ++run) {
        SCOPED_TRACE(runs[run].second);
        EXPECT_EQ(codes[run], "0\n") << ReadFile(work.Path() / runs[run].first / "stderr");
        const std::vector<std::string> lines = Lines(ReadFile(work.Path() / (runs[run].first + ".log")));
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_NE(line.find(std::string(" type=") + cases[run].second + " "), std::string::npos) << line;
    }
}

// The trace logs of a run's folder, one after another.
std::string TraceLog(const fs::path& folder)
{
    std::string log;
    for (const auto& entry : fs::directory_iterator(folder / "logs"))
        log += ReadFile(entry.path());
    return log;
}

// The started program checks every hook table after start-up and at the first step of each level; every demo level
// starts with every hook connected, and no line of its log, nor of a plain start-up's, says a step, a screen or an
// item is missing, nor reports a reference to none as an item it could not find.
TEST(PlayRun, EveryHookIsConnectedAfterStartUpAndOnEveryDemoLevel)
{
    constexpr int kLevels = 3;
    testsupport::TempFolder work;
    // A plain start-up, which opens the start-up movie and quits while it plays, then a play run of every level.
    std::vector<std::pair<std::string, std::string>> runs = {{"start", "KESTROVA_QUIT_AFTER_FRAMES=5"}};
    for (int level = 1; level <= kLevels; ++level)
        runs.emplace_back("level" + std::to_string(level), "KESTROVA_PLAY='Kestrova Demo.kstv:" + std::to_string(level)
                                                               + "' KESTROVA_PLAY_SECONDS=2 KESTROVA_FIXED_STEP=1 KESTROVA_SEED=3");
    const std::vector<std::string> codes = RunAtOnce(work.Path(), runs);
    // Lines that say something the game looks for is not there.
    const char* const kMissing[] = {"Not connected: ", "cannot be opened", "Could not get ", "Could not find ",
        "missing", "There were problems finding", "is not part of this build", "not built yet", "Skipped reading",
        "no reader is connected", "is not installed", "There is no movie screen"};
    for (size_t run = 0; run < runs.size(); ++run) {
        const std::string& name = runs[run].first;
        SCOPED_TRACE(name);
        EXPECT_EQ(codes[run], "0\n") << ReadFile(work.Path() / name / "stderr");
        const std::string log = TraceLog(work.Path() / name);
        std::string missing;
        for (const std::string& line : Lines(log)) {
            for (const char* pattern : kMissing) {
                if (line.find(pattern) != std::string::npos) {
                    missing += line + "\n";
                    break;
                }
            }
        }
        EXPECT_EQ(missing, "");
        EXPECT_NE(log.find("The connection check after start-up found every hook connected."), std::string::npos);
        if (name == "start") {
            EXPECT_NE(log.find("Function Entry: MovieScreenStart()"), std::string::npos) << "the start-up movie plays";
        } else {
            EXPECT_NE(log.find("The connection check after the level start found every hook connected."),
                std::string::npos);
            // A run slower than real time would otherwise mix far more sound than it plays.
            EXPECT_NE(log.find("Sounds play to the null sink at the pace of the game's own clock."), std::string::npos);
        }
    }
}

} // namespace

TEST(PlayRun, TheSnakeBossRisesOnTheTestRangesFourthLevelAndStaysInPlay)
{
    testsupport::TempFolder work;
    const fs::path log = work.Path() / "snake.log";
    const std::string hooks = "KESTROVA_PLAY='Kestrova Test.kstv:4' KESTROVA_PLAY_SECONDS=14 KESTROVA_FIXED_STEP=1 "
                              "KESTROVA_SEED=26 KESTROVA_STATE_LOG='" + log.string() + "'";
    const int status = std::system(RunCommand(work.Path(), "snake", hooks).c_str());
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(work.Path() / "snake" / "stderr");
    const std::vector<std::string> lines = Lines(ReadFile(log));
    ASSERT_GT(lines.size(), 12u);
    double firstSeen = -1.0;
    for (const std::string& line : lines) {
        ASSERT_GE(Value(line, "snakeBosses"), 0.0) << "the state log names the snake bosses: " << line;
        if (firstSeen < 0.0 && Value(line, "snakeBosses") > 0.0)
            firstSeen = std::strtod(line.c_str() + 5, nullptr); // every line opens with "step=N"
    }
    EXPECT_GE(firstSeen, 0.0) << "no snake boss in the state log:\n" << ReadFile(log);
    // The opening fight ends at once and the boss stage follows within a few seconds; once up it stays up.
    EXPECT_LE(firstSeen, 1200.0);
    EXPECT_EQ(Value(lines.back(), "snakeBosses"), 1.0) << lines.back();
}
