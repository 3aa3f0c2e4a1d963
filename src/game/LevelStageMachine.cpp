// The level-stage machine, the reinforcement waves and the commentary billboards.
#include "game/LevelStageMachine.h"

#include "game/GameLoop.h"
#include "game/PlayMessages.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "shell/GameControl.h"
#include "shell/General.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

LevelStageMachine levelStageMachine;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFieldInset = 512.0;
// The record index that marks a boss entry with no record.
constexpr uint32_t kNoRecord = GameLevel::kNone;
// Stage message slots of the level, one per kind of boss.
constexpr uint32_t kGroundBossMessage = 0;
constexpr uint32_t kRogueMessage = 1;
constexpr uint32_t kSnakeBossMessage = 2;
constexpr uint32_t kAirBossMessage = 3;
constexpr uint32_t kExtraGroundBossMessage = 4;
// Music chunk numbers passed to SetMusicChunk: one for every boss fight, one when the escort
// begins.
constexpr uint32_t kBossMusic = 3;
constexpr uint32_t kEscortMusic = 4;
// Type-layer area flags searched when the map has no placement slot for a boss.
constexpr uint16_t kGroundBossArea = 8;
constexpr uint16_t kAirBossArea = 16;
constexpr uint16_t kSnakeBossArea = 32;
// Compared against WarpPhase and Carrier().state to detect the warp and the landing.
constexpr uint32_t kWarpHappened = 6;
constexpr uint32_t kCarrierLanded = 11;

// The level roster for each boss kind. The return after the switch covers a value outside the
// enum.
const GameLevel::BossRoster& RosterOf(const GameLevel& level, LevelStageWorld::BossKind kind)
{
    switch (kind) {
    case LevelStageWorld::BossKind::GroundBoss: return level.groundBosses;
    case LevelStageWorld::BossKind::AirBoss: return level.bosses;
    case LevelStageWorld::BossKind::SnakeBoss: return level.snakeBosses;
    case LevelStageWorld::BossKind::Rogue: return level.enemyRogues;
    case LevelStageWorld::BossKind::ExtraGroundBoss: return level.extraGroundBosses;
    }
    return level.groundBosses;
}

bool RosterEmpty(const GameLevel& level, LevelStageWorld::BossKind kind)
{
    return RosterOf(level, kind).number == 0;
}

} // namespace

void LevelStageMachine::StartLevel(const Context& c, bool groundUnitsPresent)
{
    // Stage 0 waits 3 seconds from gameLevelEventTime before anything is launched.
    gameLevelMode = 0;
    gameLevelEventTime = c.now;
    const GameLevel& level = *c.level;
    if (level.anyReinforcementWave) {
        hasEarlyReinforcementTrigger = level.reinforcementFlag;
        numberExecutedReinforcementWaves = 0;
        numberRemainingReinforcementWaves = static_cast<int32_t>(level.mostReinforcementWaves);
        // A draw below kMinimumWaveInterval is raised to it. The negated comparison also catches a
        // NaN draw.
        double delay = RandomNumber::Range(level.shortestWaveTime, level.longestWaveTime);
        if (!(delay >= kMinimumWaveInterval))
            delay = kMinimumWaveInterval;
        nextReinforcementWaveTime = c.now + delay;
        // The early trigger in Reinforcements may not fire before this time.
        nextMinimumReinforcementWaveTime = c.now + kMinimumWaveInterval;
    } else {
        hasEarlyReinforcementTrigger = false;
        numberExecutedReinforcementWaves = 0;
        numberRemainingReinforcementWaves = 0;
        nextReinforcementWaveTime = 0.0;
        nextMinimumReinforcementWaveTime = 0.0;
    }
    // Waves stay held back until EnemyFight sees enemies in the air or no enemy rosters at all.
    reinforcementsAllowed = false;
    if (level.secondaryAircraft.number != 0)
        secondaryAircraftNeeded = true;
    secondaryAircraftDeployed = false;
    groundBossSuccessorsFought = false;
    billboardLandOnCarrierShown = false;
    billboardNoComponmentsShown = false;
    billboardAircraftDestroyedShown = false;
    // With no ground units, the ground-units billboard is marked as shown so that Commentary never
    // starts it.
    billboardGroundUnitsDestroyedShown = !groundUnitsPresent;
}

void LevelStageMachine::Step(const Context& c)
{
    // The stage machine runs only up to kLastStage. Reinforcements and commentary are checked
    // every step either way.
    if (gameLevelMode <= kLastStage)
        RunStage(c);
    Reinforcements(c);
    Commentary(c);
}

void LevelStageMachine::PauseStart(const Context& c)
{
    gameLevelEventTime = c.now;
    // Every boss group begins with this pause: stages 4, 9, 14, 19, 24 and 29 call it and move to
    // the group's delay stage.
    c.general->levelPhase = 2;
}

void LevelStageMachine::BossDelay(const Context& c, bool rosterEmpty, uint32_t skipTo)
{
    // After 3 seconds with the billboard idle, the group's announce stage follows. That stage
    // skips too when its roster is empty. Before then, an empty roster jumps straight to skipTo,
    // the next group's pause.
    if (c.now > gameLevelEventTime + 3.0 && c.world->BillboardIdle())
        ++gameLevelMode;
    else if (rosterEmpty)
        gameLevelMode = skipTo;
}

void LevelStageMachine::RandomFieldPoint(const Context& c, double* x, double* y) const
{
    // Points are kept kFieldInset (512) units inside every edge of the collision field.
    const Collisions& field = *c.field;
    *x = RandomNumber::Range(field.fieldMinX + kFieldInset, field.fieldMaxX - kFieldInset);
    *y = RandomNumber::Range(field.fieldMinY + kFieldInset, field.fieldMaxY - kFieldInset);
}

bool LevelStageMachine::LaunchOneAircraft(const Context& c, uint32_t recordIndex)
{
    // At mostEnemyAircraftActive the launch is refused. LaunchAircraft drops the rest of its count
    // rather than queueing it. Helicopters have no such cap here.
    if (c.world->ActiveEnemyAircraft() >= c.level->mostEnemyAircraftActive)
        return false;
    double x = 0.0, y = 0.0;
    RandomFieldPoint(c, &x, &y);
    const double heading = RandomNumber::Angle();
    return c.world->StartEnemyAircraft(recordIndex, x, y, heading);
}

bool LevelStageMachine::LaunchOneHelicopter(const Context& c, uint32_t recordIndex)
{
    double x = 0.0, y = 0.0;
    RandomFieldPoint(c, &x, &y);
    const double heading = RandomNumber::Angle();
    return c.world->StartEnemyHelicopter(recordIndex, x, y, heading);
}

void LevelStageMachine::LaunchAircraft(const Context& c, uint32_t recordIndex, uint32_t count)
{
    for (uint32_t unit = 0; unit < count; ++unit)
        (void)LaunchOneAircraft(c, recordIndex);
}

const char* LevelStageMachine::LaunchBosses(const Context& c, BossKind kind)
{
    const GameLevel::BossRoster& roster = RosterOf(*c.level, kind);
    const char* lastName = nullptr;
    // Never reads beyond the kBossEntries slots, whatever number the roster claims.
    const uint32_t entries = std::min<uint32_t>(roster.number, GameLevel::kBossEntries);
    for (uint32_t entry = 0; entry < entries; ++entry) {
        const GameLevel::BossEntry& boss = roster.entries[entry];
        // Untaken entries and entries with no record are passed over without launching anything.
        if (!boss.taken || boss.index == kNoRecord)
            continue;
        double x = 0.0, y = 0.0;
        // Placement tries the map's slot for this entry first, then an area of the kind's type,
        // and then a random field point. Rogues skip the area search.
        bool placed = c.world->BossPlacement(kind, entry, &x, &y);
        if (!placed && kind != BossKind::Rogue) {
            const uint16_t area = kind == BossKind::AirBoss ? kAirBossArea
                : kind == BossKind::SnakeBoss                ? kSnakeBossArea
                                                             : kGroundBossArea;
            placed = c.world->TypeArea(area, &x, &y);
        }
        if (!placed)
            RandomFieldPoint(c, &x, &y);
        double heading = 0.0, motion = 0.0, angle = 0.0;
        if (kind == BossKind::AirBoss) {
            // Air bosses always start with heading 3π/2. Only ground bosses get a motion range and
            // angle.
            heading = 3.0 * kPi / 2.0;
        } else if (kind == BossKind::GroundBoss || kind == BossKind::ExtraGroundBoss) {
            // A ground boss's three draws come in the order direction, range, heading.
            angle = RandomNumber::Angle();
            motion = RandomNumber::Range(128.0, 256.0);
            heading = RandomNumber::Angle();
        } else {
            heading = RandomNumber::Angle();
        }
        // Only rogues can take the falling death, and only when the level record's flag is 1.
        const bool fallingDeath = kind == BossKind::Rogue && c.level->Record().rogueFallingDeath == 1;
        const char* name = nullptr;
        if (!c.world->StartBoss(kind, boss.index, x, y, heading, motion, angle, fallingDeath, &name))
            continue;
        // Rogues are not announced one by one. The last rogue's name goes back to stage 11, which
        // builds one message from it.
        if (kind == BossKind::Rogue) {
            lastName = name;
        } else if (name != nullptr && name[0] != 0) {
            char text[PlayMessages::kSize];
            std::snprintf(text, sizeof(text), "%s: \"%s\"", playMessages.bossAppearing, name);
            c.world->ShowMessage(text, 1, 0.0, true, false);
        }
    }
    return lastName;
}

void LevelStageMachine::AnnounceBosses(const Context& c, uint32_t billboard, uint32_t stageMessage,
                                       const char* fallback)
{
    c.world->StartBillboard(billboard);
    const GameLevel::StageMessage& message = c.level->stageMessages[stageMessage];
    // The level's own stage text is shown when its slot is set to show; otherwise the stock
    // fallback is shown.
    c.world->ShowMessage(message.show ? message.text : fallback, 1, 0.0, true, true);
}

void LevelStageMachine::BossMusic(const Context& c, uint32_t chunk)
{
    c.world->SetMusicChunk(chunk);
}

void LevelStageMachine::EnemyFight(const Context& c)
{
    GameLevel& level = *c.level;
    LevelStageWorld& world = *c.world;
    // Only while extra aircraft or helicopters are switched on and have room does the fight spawn
    // more. Each one that does adds at most one per step.
    const bool aircraftRoom = world.ActiveEnemyAircraft() < level.mostEnemyAircraftActive;
    const bool helicopterRoom = world.ActiveEnemyHelicopters() < level.mostEnemyHelicoptersActive;
    if ((level.extraAircraft.on && aircraftRoom) || (level.extraHelicopters.on && helicopterRoom)) {
        uint32_t index = kNoRecord;
        if (level.extraAircraft.on && aircraftRoom && level.GetNextExtraEnemyAircraft(&index))
            (void)LaunchOneAircraft(c, index);
        // Helicopter room is counted again here, separately from the aircraft launch just above.
        if (level.extraHelicopters.on && world.ActiveEnemyHelicopters() < level.mostEnemyHelicoptersActive
            && level.GetNextExtraEnemyHelicopter(&index))
            (void)LaunchOneHelicopter(c, index);
    } else if (numberExecutedReinforcementWaves >= level.fewestReinforcementWaves) {
        const GameControl& game = *c.game;
        // Destruction is asked only for the kinds that use it. Kind 1 needs destruction, kind 2
        // components, kind 3 either and kind 4 both. Any other kind never completes the fight.
        const bool destroyed = level.completionKind == 1 || level.completionKind == 3 || level.completionKind == 4
            ? level.GetMinimumDestructionCompleted()
            : false;
        const bool collected = game.componentsCollected >= level.componentsRequiredWithMinimumDestruction;
        bool completed = false;
        switch (level.completionKind) {
        case 1: completed = destroyed; break;
        case 2: completed = collected; break;
        case 3: completed = destroyed || collected; break;
        case 4: completed = destroyed && collected; break;
        default: break;
        }
        if (completed)
            gameLevelMode = 4;
    }
    const bool rostersEmpty = level.enemyAircraft.number == 0 && level.enemyHelicopters.number == 0;
    // Reinforcements are allowed as soon as enemies are active, or at once when the level lists
    // none.
    if (rostersEmpty || world.ActiveEnemyAircraft() != 0 || world.ActiveEnemyHelicopters() != 0)
        reinforcementsAllowed = true;
    // The secondary aircraft come once, when the level asks for them. Setting stage 3 here keeps
    // the fight going even if completion was reached in the same step.
    if (secondaryAircraftNeeded && !secondaryAircraftDeployed && level.GetSummonSecondaryAircraft()) {
        for (uint32_t entry = 0; entry < level.secondaryAircraft.number; ++entry)
            LaunchAircraft(c, level.secondaryAircraft.entries[entry].index, level.secondaryAircraft.entries[entry].count);
        secondaryAircraftDeployed = true;
        world.StartBillboard(kSecondaryAircraft);
        gameLevelMode = 3;
    }
}

void LevelStageMachine::LevelEnd(const Context& c)
{
    gameOverStarted = true;
    gameOverStart = c.now;
    // Outside a campaign, the level's end ends the game. In a campaign it flags the next level
    // instead.
    if (c.general->gameType != General::kCampaign) {
        if (c.game->inGame) {
            c.game->gameOver = true;
            c.game->inGame = false;
        }
        startNextLevel = false;
    } else {
        startNextLevel = true;
    }
    c.world->SilenceDrones();
    c.world->ResetVisibleArea();
}

uint32_t LevelStageMachine::TimeBonus(const GameLevel& level, double playTime, double timeAllowed, uint32_t timeCheat)
{
    if (!level.timeBonusOn)
        return 0;
    // Cheat value 2 gives the whole allowance times the amount, regardless of the time played and
    // without rounding to tens.
    if (timeCheat == 2)
        return static_cast<uint32_t>(std::max(0.0, std::trunc(level.timeBonusAmount * timeAllowed)));
    if (playTime > timeAllowed)
        return 0;
    // Cheat value 1 doubles the bonus, and the result is rounded down to tens. For example,
    // allowed 300, played 250, amount 3.7: 50 × 3.7 = 185, which gives 180, or 370 doubled.
    double v = std::trunc((timeAllowed - playTime) * level.timeBonusAmount);
    if (timeCheat == 1)
        v *= 2.0;
    v = std::trunc(v * 0.1) * 10.0;
    // A zero result, or one too large for 32 bits, gives no bonus.
    return v > 0.0 && v < 4294967295.0 ? static_cast<uint32_t>(v) : 0;
}

void LevelStageMachine::RunStage(const Context& c)
{
    LevelStageWorld& world = *c.world;
    GameLevel& level = *c.level;
    const double now = c.now;
    // A reference, so the stages below set the machine's event time directly.
    double& t = gameLevelEventTime;
    switch (gameLevelMode) {
    case 0:
        if (now > t + 3.0) {
            t = now;
            gameLevelMode = 1;
        }
        break;
    case 1:
        // The warning shows once if any aircraft entry has units. Helicopter entries alone show no
        // warning.
        for (uint32_t entry = 0; entry < level.enemyAircraft.number; ++entry) {
            if (level.enemyAircraft.entries[entry].count != 0) {
                world.ShowMessage(playMessages.enemyUnitsAppearing, 3, 0.0, true, false);
                break;
            }
        }
        gameLevelMode = 2;
        break;
    case 2:
        for (uint32_t entry = 0; entry < level.enemyAircraft.number; ++entry)
            LaunchAircraft(c, level.enemyAircraft.entries[entry].index, level.enemyAircraft.entries[entry].count);
        for (uint32_t entry = 0; entry < level.enemyHelicopters.number; ++entry)
            for (uint32_t unit = 0; unit < level.enemyHelicopters.entries[entry].count; ++unit)
                (void)LaunchOneHelicopter(c, level.enemyHelicopters.entries[entry].index);
        // When nothing got into the air, the aircraft-destroyed billboard is marked as shown so
        // that Commentary does not start it at once.
        if (world.ActiveEnemyAircraft() == 0 && world.ActiveEnemyHelicopters() == 0)
            billboardAircraftDestroyedShown = true;
        gameLevelMode = 3;
        break;
    case 3: EnemyFight(c); break;
    case 4: case 9: case 14: case 19: case 24: case 29:
        PauseStart(c);
        ++gameLevelMode;
        break;
    case 5: BossDelay(c, RosterEmpty(level, BossKind::GroundBoss), 10); break;
    case 6:
        if (RosterEmpty(level, BossKind::GroundBoss)) {
            gameLevelMode = 10;
            break;
        }
        AnnounceBosses(c, kGroundBossesAppear, kGroundBossMessage, playMessages.getGroundBoss);
        (void)LaunchBosses(c, BossKind::GroundBoss);
        world.SetIndicatorMode(1);
        BossMusic(c, kBossMusic);
        gameLevelMode = 7;
        break;
    case 7:
        if (world.LiveBosses(BossKind::GroundBoss) == 0) {
            world.StartBillboard(kGroundBossesDestroyed);
            t = now;
            gameLevelMode = 8;
        }
        break;
    case 8:
        if (world.BillboardIdle() && now > t + 3.0) {
            // Air bosses still alive after the ground bosses fell, such as ones a ground boss
            // released, are fought at stage 22. The flag makes stage 23 come back here to continue
            // with the pause at stage 9.
            if (world.LiveBosses(BossKind::AirBoss) != 0) {
                AnnounceBosses(c, kAirBossesAppear, kAirBossMessage, playMessages.getBoss);
                groundBossSuccessorsFought = true;
                gameLevelMode = 22;
            } else {
                gameLevelMode = 9;
            }
        }
        break;
    case 10: BossDelay(c, RosterEmpty(level, BossKind::Rogue), 15); break;
    case 11: {
        if (RosterEmpty(level, BossKind::Rogue)) {
            gameLevelMode = 15;
            break;
        }
        const char* name = LaunchBosses(c, BossKind::Rogue);
        world.StartBillboard(kRoguesAppear);
        const GameLevel::StageMessage& message = level.stageMessages[kRogueMessage];
        char text[PlayMessages::kSize];
        if (message.show)
            std::snprintf(text, sizeof(text), "%s", message.text);
        else if (name != nullptr && name[0] != 0)
            std::snprintf(text, sizeof(text), "%s %s !", playMessages.getEnemyRogue, name);
        else
            std::snprintf(text, sizeof(text), "%s!", playMessages.getEnemyRogue);
        world.ShowMessage(text, 1, 0.0, true, true);
        world.SetIndicatorMode(3);
        BossMusic(c, kBossMusic);
        gameLevelMode = 12;
        break;
    }
    case 12:
        if (world.LiveBosses(BossKind::Rogue) == 0) {
            world.StartBillboard(kRoguesDestroyed);
            gameLevelMode = 13;
        }
        break;
    case 13: case 18:
        // Stages 13 and 18 wait for the billboard, then pass to the pauses at 14 and 19.
        if (world.BillboardIdle())
            ++gameLevelMode;
        break;
    case 15: BossDelay(c, RosterEmpty(level, BossKind::SnakeBoss), 20); break;
    case 16:
        if (RosterEmpty(level, BossKind::SnakeBoss)) {
            gameLevelMode = 20;
            break;
        }
        AnnounceBosses(c, kSnakeBossesAppear, kSnakeBossMessage, playMessages.getSnakeBoss);
        (void)LaunchBosses(c, BossKind::SnakeBoss);
        world.SetIndicatorMode(2);
        BossMusic(c, kBossMusic);
        gameLevelMode = 17;
        break;
    case 17:
        if (world.LiveBosses(BossKind::SnakeBoss) == 0) {
            world.StartBillboard(kSnakeBossesDestroyed);
            gameLevelMode = 18;
        }
        break;
    case 20: BossDelay(c, RosterEmpty(level, BossKind::AirBoss), 25); break;
    case 21:
        if (RosterEmpty(level, BossKind::AirBoss)) {
            gameLevelMode = 25;
            break;
        }
        AnnounceBosses(c, kAirBossesAppear, kAirBossMessage, playMessages.getBoss);
        (void)LaunchBosses(c, BossKind::AirBoss);
        world.SetIndicatorMode(4);
        BossMusic(c, kBossMusic);
        gameLevelMode = 22;
        break;
    case 22:
        if (world.LiveBosses(BossKind::AirBoss) == 0) {
            world.StartBillboard(kAirBossesDestroyed);
            t = now;
            gameLevelMode = 23;
        }
        break;
    case 23:
        if (world.BillboardIdle() && now > t + 1.0) {
            // New air bosses that appeared after the last one fell are announced and fought again
            // at stage 22.
            if (world.LiveBosses(BossKind::AirBoss) != 0) {
                AnnounceBosses(c, kAirBossesAppear, kAirBossMessage, playMessages.getBoss);
                gameLevelMode = 22;
            } else if (groundBossSuccessorsFought) {
                // The air bosses a dying ground boss released are fought in the ground bosses' place: the
                // level's rogues, snake bosses and own air bosses still follow.
                groundBossSuccessorsFought = false;
                gameLevelMode = 9;
            } else {
                gameLevelMode = 24;
            }
        }
        break;
    case 25: BossDelay(c, RosterEmpty(level, BossKind::ExtraGroundBoss), 30); break;
    case 26:
        if (RosterEmpty(level, BossKind::ExtraGroundBoss)) {
            gameLevelMode = 30;
            break;
        }
        AnnounceBosses(c, kGroundBossesAppear, kExtraGroundBossMessage, playMessages.getGroundBoss);
        (void)LaunchBosses(c, BossKind::ExtraGroundBoss);
        world.SetIndicatorMode(1);
        BossMusic(c, kBossMusic);
        gameLevelMode = 27;
        break;
    case 27:
        // The extra ground bosses are counted under the GroundBoss kind here.
        if (world.LiveBosses(BossKind::GroundBoss) == 0) {
            world.StartBillboard(kGroundBossesDestroyed);
            t = now;
            gameLevelMode = 28;
        }
        break;
    case 28:
        if (world.BillboardIdle() && now > t + 3.0)
            gameLevelMode = world.LiveBosses(BossKind::AirBoss) == 0 ? 29 : 27;
        break;
    case 30:
        if (c.game->componentsCollected < level.componentsRequired) {
            // Without enough components the machine stays at this stage. The reminder billboard
            // shows once, and never for a level that requires none.
            if (!billboardNoComponmentsShown && level.componentsRequired != 0) {
                billboardNoComponmentsShown = true;
                world.StartBillboard(kComponentsMissing);
            }
        } else {
            t = now;
            BossMusic(c, kEscortMusic);
            if (level.componentsRequired != 0)
                world.StartBillboard(kComponentsCollected);
            gameLevelMode = 31;
        }
        break;
    case 31:
        if (world.BillboardIdle())
            gameLevelMode = 32;
        break;
    case 32:
        if (now > t + 2.0) {
            world.ShowMessage(playMessages.joinCarrierForEscort, 1, 0.0, true, false);
            world.StartBillboard(kEscortBegins);
            nextCommandTime = now + commandTimeRepeat;
            // The escort may bring an attack squadron, launched under the same aircraft cap.
            if (level.anySquadronEntry) {
                world.ShowMessage(playMessages.enemyWaveAppearing, 3, 0.0, true, false);
                for (uint32_t entry = 0; entry < level.attackSquadron.number; ++entry)
                    LaunchAircraft(c, level.attackSquadron.entries[entry].index,
                                   level.attackSquadron.entries[entry].count);
            }
            world.SetIndicatorMode(5);
            t = now;
            c.general->levelPhase = 3;
            gameLevelMode = 33;
        }
        break;
    case 33:
        nextCommandTime = now + commandTimeRepeat;
        t = now;
        gameLevelMode = 34;
        break;
    case 34:
        if (now > t + 1.0) {
            const LevelStageWorld::CarrierView carrier = world.Carrier();
            // The warp point lies at least 640 units out. For example, a carrier radius of 200
            // gives max(640, 800) = 800.
            const double distance = std::max(640.0, 4.0 * carrier.radius);
            const double a = RandomNumber::Angle();
            double x = 0.0;
            double y = 0.0;
            world.ChooseWarpPoint(a, distance, &x, &y);
            warpPointX = x;
            warpPointY = y;
            world.ShowMessage(playMessages.proceedToJumpPoint, 1, 0.0, true, false);
            world.ShowWarpPoint(x, y);
            world.SetCarrierCourse(x, y);
            world.StartWarpField(x, y);
            world.SetIndicatorMode(6);
            t = now;
            gameLevelMode = 35;
        }
        break;
    case 35: {
        const LevelStageWorld::CarrierView carrier = world.Carrier();
        // Arrival is counted only with a course set and the carrier within tolerance on both axes.
        if (carrier.courseSet && std::fabs(carrier.x - carrier.courseTargetX) <= carrier.arrivalTolerance
            && std::fabs(carrier.y - carrier.courseTargetY) <= carrier.arrivalTolerance) {
            world.StartWarpReadyPhase();
            t = now;
            gameLevelMode = 36;
        }
        break;
    }
    case 36:
        if (now > t + 1.0) {
            if (!billboardLandOnCarrierShown) {
                billboardLandOnCarrierShown = true;
                world.StartBillboard(kLandOnCarrier);
            }
            world.ShowMessage(playMessages.landOnCarrier, 1, 0.0, true, false);
            // A survival carrier takes no plane back in the fight; the level's last landing is the exception.
            if (c.general->gameType == General::kSurvival)
                world.OpenCarrierLanding();
            t = now;
            nextCommandTime = now + commandTimeRepeat;
            world.SetIndicatorMode(5);
            gameLevelMode = 37;
        }
        break;
    case 37:
        if (world.Carrier().state == kCarrierLanded) {
            world.StartBillboard(kLanded);
            GameControl& game = *c.game;
            // The bonus uses the level time and allowance as they stand at the moment of landing.
            const uint32_t bonus = TimeBonus(level, game.levelTime, game.timeAllowed, c.general->cheatValue1);
            if (bonus > 0) {
                char text[PlayMessages::kSize];
                std::snprintf(text, sizeof(text), playMessages.timeBonus, static_cast<int>(bonus));
                world.ShowMessage(text, 0, -16.0, true, false);
                game.score += bonus;
            }
            gameLevelMode = 38;
        } else if (now > nextCommandTime) {
            world.ShowMessage(playMessages.landOnCarrier, 1, 0.0, true, false);
            nextCommandTime = now + commandTimeRepeat;
        }
        break;
    case 38:
        if (world.BillboardIdle()) {
            const GameControl& game = *c.game;
            // Both sides are compared as signed 64-bit values. Another campaign level follows only
            // when one exists beyond the current one.
            const bool moreLevels = c.general->gameType == General::kCampaign
                && static_cast<int64_t>(game.currentLevel) + 1 < static_cast<int64_t>(c.game->GetNumberLevels());
            world.ShowMessage(moreLevels ? playMessages.prepareToWarpToNextLevel : playMessages.prepareForFinalWarp,
                              1, 16.0, true, false);
            t = now;
            gameLevelMode = 39;
        }
        break;
    case 39:
        if (now > t + 1.0) {
            world.StartCarrierWarpOut();
            world.StartWarpActivation();
            t = now;
            world.FadeDrones();
            world.ZoomOutForWarp();
            gameLevelMode = 40;
        }
        break;
    case 40:
        if (world.WarpPhase() == kWarpHappened) {
            t = now;
            gameLevelMode = 41;
        }
        break;
    case 41: LevelEnd(c); break;
    default: break;
    }
}

void LevelStageMachine::Reinforcements(const Context& c)
{
    const GameLevel& level = *c.level;
    LevelStageWorld& world = *c.world;
    // Nothing happens before EnemyFight allows waves, or once the count of remaining waves reaches
    // 0.
    if (!reinforcementsAllowed || numberRemainingReinforcementWaves <= 0)
        return;
    const bool due = c.now > nextReinforcementWaveTime;
    // An early wave needs the start flag and the level flag, the minimum interval passed, and
    // active enemies at or below reinforcementThreshold.
    const bool early = hasEarlyReinforcementTrigger && c.now > nextMinimumReinforcementWaveTime
        && level.reinforcementFlag
        && world.ActiveEnemyAircraft() + world.ActiveEnemyHelicopters() <= level.reinforcementThreshold;
    if (!due && !early)
        return;
    world.StartBillboard(kReinforcementWave);
    world.ShowMessage(playMessages.enemyReinforcementsAppearing, 3, 0.0, true, false);
    // Each wave restarts both timers: a fresh random interval, floored as in StartLevel, and the
    // minimum gap.
    double interval = RandomNumber::Range(level.shortestWaveTime, level.longestWaveTime);
    if (!(interval >= kMinimumWaveInterval))
        interval = kMinimumWaveInterval;
    nextReinforcementWaveTime = c.now + interval;
    nextMinimumReinforcementWaveTime = c.now + kMinimumWaveInterval;
    --numberRemainingReinforcementWaves;
    ++numberExecutedReinforcementWaves;
    for (uint32_t entry = 0; entry < level.reinforcements.number; ++entry)
        LaunchAircraft(c, level.reinforcements.entries[entry].index, level.reinforcements.entries[entry].count);
}

void LevelStageMachine::Commentary(const Context& c)
{
    // Commentary starts only once the fight has begun at stage 3. Each billboard shows at most
    // once per level.
    if (gameLevelMode < 3)
        return;
    LevelStageWorld& world = *c.world;
    if (!billboardAircraftDestroyedShown && world.ActiveEnemyAircraft() == 0 && world.ActiveEnemyHelicopters() == 0) {
        billboardAircraftDestroyedShown = true;
        world.StartBillboard(kAirUnitsDestroyed);
    }
    if (!billboardGroundUnitsDestroyedShown && world.LiveGroundUnits() == 0) {
        billboardGroundUnitsDestroyedShown = true;
        world.StartBillboard(kGroundUnitsDestroyed);
    }
}
