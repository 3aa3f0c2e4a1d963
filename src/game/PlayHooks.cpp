// The play test hooks: environment, input script, fixed steps, seed and the state log.
#include "game/PlayHooks.h"

#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/InputScript.h"
#include "game/LevelResources.h"
#include "game/LevelStageMachine.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayScreen.h"

#include "audio/AudioOutput.h"
#include "audio/SoundLoops.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "map/MapFamilyConnections.h"
#include "platform/SoundChannel.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/ScenarioLoading.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr uint64_t kLogInterval = 100;
// More steps than the loop's largest backlog in one frame would be cut back to one.
constexpr uint64_t kMostStepsPerFrame = static_cast<uint64_t>(kLargestBacklog / kSimulationStep + 0.5);

struct Hooks {
    bool play = false;
    std::string playFile;
    int64_t playLevel = 0;
    uint32_t playGameType = General::kCampaign;
    bool playPending = false;
    uint64_t quitAfterSteps = 0;
    // Simulation steps a drawn frame on the fixed step: 0 for the real clock, 1, or more for long runs that need
    // few pictures.
    uint32_t fixedSteps = 0;
    bool seeded = false;
    uint32_t seed = 0;
    std::unique_ptr<InputScript> script;
    std::FILE* stateLog = nullptr;
    bool stateLogFinished = false;
    uint64_t step = 0;
    // Steps of every level played, for the time limit.
    uint64_t playedSteps = 0;
    bool played = false;
    bool inLevel = false;
    double fixedNow = 0.0;
    // The mode before the last switch, and the hangar visits of the run (each reseeds the generator on the way out).
    GameMode previousMode = kQuitMode;
    uint32_t hangarVisits = 0;
    // A requested start the data cannot give (a scenario not listed, a level past its last); the program reports
    // it and ends.
    std::string failure;
};

Hooks hooks;
void (*levelStartCheck)() = nullptr;

// The sound's own time with fixed steps: written on the main thread, read by the mixing thread.
std::atomic<double> soundSeconds{0.0};
double lastTickTime = -1.0;
bool lastTickOutsidePlay = true;

double SoundClock()
{
    return soundSeconds.load(std::memory_order_acquire);
}

void AdvanceSound(double seconds)
{
    soundSeconds.store(soundSeconds.load(std::memory_order_relaxed) + seconds, std::memory_order_release);
}

bool ParseWhole(const char* text, uint64_t limit, uint64_t* value)
{
    if (text == nullptr || text[0] == 0 || std::strlen(text) > 19)
        return false;
    for (const char* c = text; *c != 0; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    *value = std::strtoull(text, nullptr, 10);
    return *value <= limit;
}

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0 ? value : nullptr;
}

void ScriptCommands(InputCommands* keyboard, InputCommands* device)
{
    hooks.script->CommandsAt(hooks.step, keyboard);
    *device = InputCommands {};
}

uint32_t SeededTickCount()
{
    return hooks.seed;
}

double FixedClock()
{
    return hooks.fixedNow;
}

double RealClock()
{
    return VideoTimer::GetCurrentTime();
}

void WriteLine(uint64_t step)
{
    if (hooks.stateLog == nullptr || hooks.stateLogFinished)
        return;
    const std::string line = StateLogLine(step);
    std::fprintf(hooks.stateLog, "%s\n", line.c_str());
    std::fflush(hooks.stateLog);
}

// A requested play start the data cannot give: the program reports `reason` and ends, and the state log stays
// empty, as nothing was played.
void RefusePlayStart(const std::string& reason)
{
    hooks.failure = "KESTROVA_PLAY: " + reason;
    hooks.playPending = false;
    LOG_TEXT("The play hook asks for a start the data cannot give: %s.", hooks.failure.c_str());
    if (hooks.stateLog != nullptr)
        std::fclose(hooks.stateLog);
    hooks.stateLog = nullptr;
    hooks.stateLogFinished = true;
}

void FinishLog()
{
    if (hooks.stateLog == nullptr || hooks.stateLogFinished)
        return;
    WriteLine(hooks.step);
    hooks.stateLogFinished = true;
    std::fclose(hooks.stateLog);
    hooks.stateLog = nullptr;
}

// The player's engine drone as the mixer has it: the drone player's channel state (0 idle, 1 playing, 2 fading
// out, 3 fading in), whether the mixer channel has sound queued, how many buffers it holds (the one playing and
// those queued behind it) and its left and right volume (256 = full).
std::string PlayerDroneText()
{
    const SoundLoops* drones = SoundLoops::soundLoops;
    if (drones == nullptr)
        return {};
    const SoundLoopsChannel& record = drones->GetPlayerChannel();
    const SoundChannel* channel = record.channel;
    const uint32_t volume = channel != nullptr ? channel->Volume() : 0;
    char text[128];
    std::snprintf(text, sizeof(text), " playerDrone=%u droneBusy=%d droneQueue=%d droneLeft=%u droneRight=%u",
                  static_cast<unsigned>(record.state), channel != nullptr && channel->IsBusy() ? 1 : 0,
                  channel != nullptr ? static_cast<int>(channel->QueuedBufferCount()) : 0,
                  static_cast<unsigned>(volume & 0xffffU), static_cast<unsigned>(volume >> 16));
    return text;
}

// The game types a play run may ask for by name, in General's order.
constexpr const char* kGameTypeNames[] = {"campaign", "survival", "timed-score", "timed-level"};

// KESTROVA_PLAY's value, FILE:LEVEL or FILE:LEVEL:TYPE (TYPE defaults to a campaign).
bool ParsePlay(const std::string& play, std::string* error)
{
    std::string rest = play;
    uint32_t gameType = General::kCampaign;
    const size_t last = rest.rfind(':');
    const std::string tail = last == std::string::npos ? std::string() : rest.substr(last + 1);
    if (!tail.empty() && (tail[0] < '0' || tail[0] > '9')) {
        bool known = false;
        for (uint32_t type = 0; type < std::size(kGameTypeNames) && !known; ++type) {
            if (tail == kGameTypeNames[type]) {
                gameType = type;
                known = true;
            }
        }
        if (!known) {
            *error = "KESTROVA_PLAY: unknown game type \"" + tail
                + "\" (expected campaign, survival, timed-score or timed-level)";
            return false;
        }
        rest.resize(last);
    }
    const size_t colon = rest.rfind(':');
    uint64_t level = 0;
    if (colon == std::string::npos || colon == 0 || !ParseWhole(rest.c_str() + colon + 1, 1000, &level)
        || level == 0) {
        *error = "KESTROVA_PLAY: expected FILE:LEVEL or FILE:LEVEL:TYPE with LEVEL from 1, not \"" + play + "\"";
        return false;
    }
    hooks.play = true;
    hooks.playPending = true;
    hooks.playFile = rest.substr(0, colon);
    hooks.playLevel = static_cast<int64_t>(level) - 1;
    hooks.playGameType = gameType;
    return true;
}

} // namespace

bool ReadPlayHooks(std::string* error)
{
    if (const char* play = Variable("KESTROVA_PLAY")) {
        if (!ParsePlay(play, error))
            return false;
    }
    if (const char* seconds = Variable("KESTROVA_PLAY_SECONDS")) {
        uint64_t value = 0;
        if (!ParseWhole(seconds, 1000000, &value)) {
            *error = "KESTROVA_PLAY_SECONDS: expected whole seconds, not \"" + std::string(seconds) + "\"";
            return false;
        }
        hooks.quitAfterSteps = value * 100;
    }
    if (const char* fixed = Variable("KESTROVA_FIXED_STEP")) {
        uint64_t steps = 0;
        if (!ParseWhole(fixed, kMostStepsPerFrame, &steps)) {
            *error = "KESTROVA_FIXED_STEP: expected 0, or the steps a frame from 1 to "
                + std::to_string(kMostStepsPerFrame) + ", not \"" + std::string(fixed) + "\"";
            return false;
        }
        hooks.fixedSteps = static_cast<uint32_t>(steps);
        if (hooks.fixedSteps != 0)
            AudioOutput::paceClock = SoundClock;
    }
    if (const char* seed = Variable("KESTROVA_SEED")) {
        uint64_t value = 0;
        if (!ParseWhole(seed, 0xffffffffull, &value)) {
            *error = "KESTROVA_SEED: expected a whole number below 2^32, not \"" + std::string(seed) + "\"";
            return false;
        }
        hooks.seeded = true;
        hooks.seed = static_cast<uint32_t>(value);
        RandomNumber::Seed(hooks.seed);
        MapFamilyConnections::tickCount = SeededTickCount;
    }
    if (const char* path = Variable("KESTROVA_INPUT_SCRIPT")) {
        auto script = std::make_unique<InputScript>();
        std::string why;
        if (!script->Load(path, &why)) {
            *error = "KESTROVA_INPUT_SCRIPT " + std::string(path) + ": " + why;
            return false;
        }
        hooks.script = std::move(script);
        commandSource = ScriptCommands;
    }
    if (const char* path = Variable("KESTROVA_STATE_LOG")) {
        hooks.stateLog = std::fopen(path, "w");
        if (hooks.stateLog == nullptr) {
            *error = "KESTROVA_STATE_LOG: cannot write \"" + std::string(path) + "\"";
            return false;
        }
    }
    return true;
}

bool ApplyPlayHooksAtStart()
{
    if (!hooks.play)
        return true;
    const char* wanted = hooks.playFile.c_str();
    const char* slash = std::strrchr(wanted, '/');
    const char* name = slash != nullptr ? slash + 1 : wanted;
    for (uint32_t index = 0; index < numberScenarios; ++index) {
        const std::string listed = availableScenarios[index].fileName.Data();
        if (listed == name || listed == std::string(name) + ".kstv") {
            scenarioIndex = static_cast<int32_t>(index);
            requestedMode = kLoadingMode;
            LOG_TEXT("The play hook starts \"%s\".", listed.c_str());
            return true;
        }
    }
    RefusePlayStart("no listed scenario is named \"" + std::string(name) + "\"");
    return false;
}

void FinishPlayHooks()
{
    FinishLog();
}

void ForgetPlayHooks()
{
    FinishLog();
    if (commandSource == ScriptCommands)
        commandSource = nullptr;
    if (MapFamilyConnections::tickCount == SeededTickCount)
        MapFamilyConnections::tickCount = nullptr;
    if (AudioOutput::paceClock == SoundClock)
        AudioOutput::paceClock = nullptr;
    hooks = Hooks {};
    lastTickTime = -1.0;
    lastTickOutsidePlay = true;
}

int64_t PlayHookStartLevel(int64_t startLevel)
{
    if (!hooks.playPending)
        return startLevel;
    if (General::general != nullptr)
        General::general->gameType = hooks.playGameType;
    // The scenario's level count is known once it is loaded.
    const GameLevelManager* levels = GameLevelManager::gameLevelManager;
    const uint32_t count = levels != nullptr ? levels->GetNumberLevels() : 0;
    if (hooks.playLevel >= static_cast<int64_t>(count)) {
        RefusePlayStart("\"" + hooks.playFile + "\" has " + std::to_string(count) + " levels, so there is no level "
            + std::to_string(hooks.playLevel + 1));
        return 0;
    }
    return hooks.playLevel;
}

const char* PlayHookFailure()
{
    return hooks.failure.empty() ? nullptr : hooks.failure.c_str();
}

void PlayHookAfterNextStage()
{
    if (!hooks.failure.empty()) {
        hooks.playPending = false;
        programQuitting = true;
        comingMode = kQuitMode;
        return;
    }
    if (!hooks.playPending)
        return;
    hooks.playPending = false;
    if (comingMode != kPlayMode) {
        // The briefing's work before play: the level's images and the references to them.
        const int32_t level = GameControl::gameControl != nullptr ? GameControl::gameControl->currentLevel : 0;
        LoadLevelResourcesAtOnce(level < 0 ? 0u : static_cast<uint32_t>(level));
        comingMode = kPlayMode;
    }
}

void PlayHookLevelStarted()
{
    hooks.played = true;
    hooks.step = 0;
    hooks.inLevel = true;
    WriteLine(0);
}

void PlayHookRepeatableLevelStart(double* gameTime)
{
    // Any whole number of hundredths: objects keep absolute times, and their rounding must repeat too.
    constexpr double kRepeatableOrigin = 100.0;
    if (hooks.seeded)
        RandomNumber::Seed(hooks.seed);
    if (hooks.fixedSteps != 0 && gameTime != nullptr)
        *gameTime = kRepeatableOrigin;
}

void PlayHookPlayEnded()
{
    hooks.inLevel = false;
    FinishLog();
}

PlayClock PlayStepClock()
{
    if (hooks.fixedSteps == 0)
        return RealClock;
    // Half a step short of the last step's time, so that rounding in the steps' sum never adds or drops one.
    hooks.fixedNow = lastUpdateTime + (hooks.fixedSteps - 0.5) * kSimulationStep;
    return FixedClock;
}

void PlayHookTick()
{
    if (hooks.fixedSteps == 0)
        return;
    const double now = VideoTimer::GetCurrentTime();
    if (lastTickTime >= 0.0 && lastTickOutsidePlay && now > lastTickTime)
        AdvanceSound(now - lastTickTime);
    lastTickTime = now;
    lastTickOutsidePlay = currentMode != kPlayMode || requestedMode != kPlayMode;
}

void PlayStep()
{
    if (hooks.fixedSteps != 0)
        AdvanceSound(kSimulationStep);
    UpdateGameObjects();
    ++numberUpdates;
    PlayHookAfterStep();
}

void PlayHookAfterStep()
{
    if (!hooks.inLevel)
        return;
    ++hooks.step;
    ++hooks.playedSteps;
    if (hooks.step == 1 && levelStartCheck != nullptr)
        levelStartCheck();
    if (hooks.step % kLogInterval == 0)
        WriteLine(hooks.step);
    if (hooks.quitAfterSteps != 0 && hooks.playedSteps == hooks.quitAfterSteps) {
        FinishLog();
        // The run is over: out at once, without the covering fade, which crawls in a slow (sanitized) build.
        programQuitting = true;
        GameScreenEnd();
        requestedMode = kQuitMode;
    }
}

void SetLevelStartCheck(void (*check)())
{
    levelStartCheck = check;
}

void PlayHookAfterModeSwitch()
{
    const GameMode leftMode = hooks.previousMode;
    hooks.previousMode = currentMode;
    if (!hooks.play || !hooks.played)
        return;
    // The hangar's frames follow the wall clock and its launch trail draws from the shared generator.
    if (hooks.seeded && leftMode == kShipSelectMode && currentMode == kPlayMode)
        RandomNumber::Seed(hooks.seed + ++hooks.hangarVisits);
    // Back in a menu (the game over, or a screen that fails and returns to the main screen), a run that started
    // in play has nowhere to go: it ends there.
    const GameMode onTheWay[] = {kQuitMode, kLoadingMode, kBriefingMode, kPlayMode, kShipSelectMode, kPausedMode,
                                 kMovieMode, kLevelCompletedMode, kNextStageMode};
    for (GameMode mode : onTheWay) {
        if (currentMode == mode)
            return;
    }
    LOG_VALUE("The play hook's run ends in mode %lld.", static_cast<int64_t>(currentMode));
    FinishLog();
    programQuitting = true;
    requestedMode = kQuitMode;
}

uint64_t PlayHookStep()
{
    return hooks.step;
}

bool PlayHooksDriveTheRun()
{
    return hooks.play && hooks.played;
}

std::string StateLogLine(uint64_t step)
{
    const GameControl& game = *GameControl::gameControl;
    PlayPlaneState plane;
    (void)PlayConnections::PlaneState(&plane);
    const uint32_t gameType = General::general != nullptr ? General::general->gameType : General::kCampaign;
    char text[512];
    std::snprintf(text, sizeof(text),
                  "step=%llu mode=%u stage=%u level=%d type=%s score=%u money=%d planes=%u plane=%u lost=%d x=%.2f "
                  "y=%.2f health=%.2f fuel=%.2f",
                  static_cast<unsigned long long>(step), static_cast<unsigned>(currentMode),
                  static_cast<unsigned>(levelStageMachine.gameLevelMode), static_cast<int>(game.currentLevel + 1),
                  gameType < std::size(kGameTypeNames) ? kGameTypeNames[gameType] : "unknown",
                  static_cast<unsigned>(game.score), static_cast<int>(game.money),
                  static_cast<unsigned>(plane.planesAvailable), static_cast<unsigned>(plane.ladderSlot),
                  plane.lost ? 1 : 0, plane.x, plane.y, plane.health, plane.fuel);
    std::string line = text;
    line += PlayerDroneText();
    for (uint32_t id = 0; id < static_cast<uint32_t>(PlayFamilyId::count); ++id) {
        uint32_t count = 0;
        if (PlayFamilies::Count(static_cast<PlayFamilyId>(id), &count))
            line += " " + std::string(PlayFamilies::Name(static_cast<PlayFamilyId>(id))) + "=" + std::to_string(count);
    }
    return line;
}
