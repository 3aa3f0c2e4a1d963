// The run-time level: rosters and drawn counts, extra queues, thresholds, billboards, weather and texts.
#include "shell/GameLevel.h"

#include "shell/ScenarioConnections.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/MString.h"
#include "foundation/RandomNumber.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

using Level = GameLevelPropertiesResource;
using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;

// Record settings index these tables through FromTable, so a value past the end takes the last
// entry. For example, intensity level 0 gives 0.1 and level 12 gives 1.0.
constexpr double kIntensityLevels[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
constexpr double kIntensityVariations[] = {0.0, 0.1, 0.3, 0.5, 0.75, 1.0};
// This table has nine entries and the last is 0: setting 7 gives 30, while setting 8 or any higher
// setting gives 0.
constexpr double kIntensityTimes[] = {0, 4, 8, 12, 16, 20, 24, 30, 0};
// Scaling setting 2 gives 1.0 and setting 9 is clamped to 4.0; animation rate setting 7 or higher
// gives 30.
constexpr double kImageScalings[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
constexpr double kAnimationRates[] = {0, 4, 8, 12, 16, 20, 24, 30};

template <size_t N>
double FromTable(const double (&table)[N], uint32_t setting)
{
    // The setting is clamped to the last index N - 1, so no setting can read past the table.
    return table[std::min<uint32_t>(setting, N - 1)];
}

// A unit count from a product of doubles: truncated, within 0 .. 4294967295. The tolerance keeps products that are
// whole in decimal (10 x (1 - 0.8)) from truncating one below.
uint32_t TruncatedCount(double value)
{
    // Zero, negative numbers and NaN all give 0, because the test is written so that NaN fails it.
    if (!(value > 0.0))
        return 0;
    // For example, 10 x (1 - 0.8) computes to 1.9999999999999996; adding 1e-9 makes it truncate to
    // 2 instead of 1.
    const double tolerant = value + 1e-9;
    if (tolerant >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(tolerant);
}

// least + a draw in [0, most - least]; one step of the shared generator whatever the values. Records hold counts
// of at most 32766 (the draw's range is a signed 16-bit number); larger ones are cut to that here too.
uint32_t DrawCount(uint32_t minimum, uint32_t maximum)
{
    // Both ends are cut to kMostUnitsPerEntry before the draw, so the range always fits the
    // generator's fraction.
    const uint32_t least = std::min(minimum, Level::kMostUnitsPerEntry);
    const uint32_t most = std::min(maximum, Level::kMostUnitsPerEntry);
    // The generator is stepped before the early return, so every call uses exactly one step, even
    // when the count is fixed. This keeps the sequence of later draws the same.
    const uint32_t state = RandomNumber::Crank();
    // A minimum above the maximum gives the minimum; for example, 5 and 3 give 5.
    if (most < least)
        return least;
    // For example, a minimum of 2 and a maximum of 5 give a range of 4; a fraction of 0.6 then
    // yields 2 + 2 = 4.
    const uint32_t range = most - least + 1;
    return least + static_cast<uint32_t>(static_cast<double>(range) * RandomNumber::FractionOf(state));
}

// Packed record fields are read by value, through their offsets, never through pointers.
uint32_t Word(const Level& level, size_t offset, uint32_t element)
{
    uint32_t value = 0;
    // The four bytes at offset + 4 x element are copied into a local value. The element must lie
    // within the array at that offset; the callers' slot counts keep it there.
    memcpy(&value, reinterpret_cast<const uint8_t*>(&level) + offset + 4 * element, 4);
    return value;
}

// Where a counted list lies in the record.
struct ListFields {
    size_t ids;
    size_t indexes;
    size_t minimums;
    size_t maximums;
};
// The offsets are taken by member name, so a list is described by its four record fields.
#define LEVEL_COUNTED_LIST(ids, indexes, minimums, maximums) \
    ListFields { offsetof(Level, ids), offsetof(Level, indexes), offsetof(Level, minimums), offsetof(Level, maximums) }

struct BossFields {
    size_t used;
    size_t ids;
    size_t indexes;
};
#define LEVEL_BOSS_LIST(used, ids, indexes) BossFields { offsetof(Level, used), offsetof(Level, ids), offsetof(Level, indexes) }

bool RecordExists(Store store, uint32_t index)
{
    // kNone marks an empty slot. An index that names no record in the store is treated the same
    // way.
    return index != Level::kNone && ScenarioConnections::GetRecord(store, index) != nullptr;
}

// Appends the entries whose record exists and whose most is not 0, each with a drawn count; returns their total.
template <uint32_t Capacity>
uint32_t BuildRoster(GameLevel::Roster<Capacity>& roster, Store store, const Level& level, const ListFields& list,
                     uint32_t slots)
{
    // The roster is cleared first, so entries left over from an earlier level do not remain.
    roster = GameLevel::Roster<Capacity>{};
    uint32_t total = 0;
    // Kept entries are packed from the front, so a roster position does not match its record slot
    // once a slot is skipped. Slots past the roster's capacity are never read.
    for (uint32_t slot = 0; slot < slots && roster.number < Capacity; ++slot) {
        const uint32_t index = Word(level, list.indexes, slot);
        const uint32_t maximum = Word(level, list.maximums, slot);
        if (!RecordExists(store, index) || maximum == 0)
            continue;
        GameLevel::RosterEntry& entry = roster.entries[roster.number++];
        entry.id = Word(level, list.ids, slot);
        entry.index = index;
        entry.minimum = Word(level, list.minimums, slot);
        entry.maximum = maximum;
        // Each kept entry uses one generator step and skipped slots use none, so the order of the
        // BuildRoster calls fixes which draw each list receives. An entry with minimum 0 may draw
        // 0.
        entry.count = DrawCount(entry.minimum, entry.maximum);
        total += entry.count;
    }
    return total;
}

// Keeps the share of each count that may be active at once and queues the rest.
template <uint32_t Capacity>
void BuildExtraQueue(GameLevel::ExtraQueue<Capacity>& queue, GameLevel::Roster<Capacity>& roster, uint32_t total,
                     uint32_t mostActive)
{
    // Queue slot positions match roster entry positions; slots with no queued units keep kNone.
    queue = GameLevel::ExtraQueue<Capacity>{};
    for (uint32_t slot = 0; slot < Capacity; ++slot) {
        queue.ids[slot] = Level::kNone;
        queue.indexes[slot] = Level::kNone;
    }
    // When the drawn total fits within the active limit, the queue stays off and every count is
    // kept.
    if (total <= mostActive)
        return;
    queue.on = true;
    // For example, counts 10 and 5 with a limit of 6 give a factor of 0.4: 4 and 2 are kept, and 6
    // and 3 are queued. Truncation can keep fewer than the limit: counts 7 and 7 with a limit of 5
    // keep 2 and 2.
    const double factor = static_cast<double>(mostActive) / static_cast<double>(total);
    for (uint32_t entry = 0; entry < roster.number; ++entry) {
        GameLevel::RosterEntry& taken = roster.entries[entry];
        // Entries that drew 0 are not queued.
        if (taken.count == 0)
            continue;
        const uint32_t keep = static_cast<uint32_t>(static_cast<double>(taken.count) * factor);
        queue.ids[entry] = taken.id;
        queue.indexes[entry] = taken.index;
        queue.remaining[entry] = taken.count - keep;
        taken.count = keep;
        ++queue.number;
    }
}

// Units are taken round-robin: each call takes one from the first slot at or after the cursor that
// still has units, then moves the cursor past that slot. For example, remaining units of 2 and 1
// are taken from slots 0, 1, 0.
template <uint32_t Capacity>
bool TakeFromQueue(GameLevel::ExtraQueue<Capacity>& queue, uint32_t* index)
{
    if (!queue.on)
        return false;
    uint32_t slot = queue.cursor % Capacity;
    // Capacity + 1 looks cover every slot, so a false result means the whole queue is empty.
    for (uint32_t look = 0; look <= Capacity; ++look) {
        if (queue.remaining[slot] > 0) {
            --queue.remaining[slot];
            // A null index still uses up one queued unit.
            if (index != nullptr)
                *index = queue.indexes[slot];
            queue.cursor = (slot + 1) % Capacity;
            return true;
        }
        slot = (slot + 1) % Capacity;
    }
    // Once the queue is empty it is switched off, and later calls return false at once.
    queue.on = false;
    return false;
}

void BuildBossRoster(GameLevel::BossRoster& roster, Store store, const Level& level, const BossFields& list)
{
    roster = GameLevel::BossRoster{};
    for (uint32_t slot = 0; slot < GameLevel::kBossEntries; ++slot) {
        const uint32_t index = Word(level, list.indexes, slot);
        // A slot counts only when its used flag is non-zero and its record exists; kept bosses are
        // packed from the front like roster entries.
        if (!RecordExists(store, index) || Word(level, list.used, slot) == 0)
            continue;
        GameLevel::BossEntry& entry = roster.entries[roster.number++];
        entry.id = Word(level, list.ids, slot);
        entry.index = index;
        entry.taken = true;
    }
}

// Copies a text field of the record, cut within the destination.
template <size_t N, size_t M>
void CopyText(char (&destination)[N], const char (&source)[M])
{
    // At most N - 1 bytes are copied and the rest is zero-filled, so the destination always ends
    // with a terminator even when the source has none. For example, with N = 8 and a 10-letter
    // source, 7 letters are copied.
    const size_t length = strnlen(source, std::min(N - 1, M));
    memcpy(destination, source, length);
    memset(destination + length, 0, N - length);
}

// A movie is named when the name is not blank and is a plain name inside the movies folder.
bool MovieNamed(const char* name)
{
    // A blank name, an empty name, or a name that is not a plain file name all count as no movie.
    return !MString(name).IsWhite() && name[0] != 0 && MPath::IsPlainFileName(name);
}

} // namespace

bool GameLevel::Initialize()
{
    LOG_FUNCTION();
    // The flag is cleared first, so any failed check below leaves it at 0.
    initialized = 0;
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Every store must be connected before a level can be built from records; the first missing
    // store is named in the log.
    constexpr Store kStores[] = {Store::Maps, Store::EnemyAircraft, Store::EnemyHelicopters, Store::Goodies,
        Store::Teleporters, Store::Clouds, Store::EnemyRogues, Store::GroundUnits, Store::Bosses, Store::GroundBosses,
        Store::SnakeBosses, Store::Carriers, Store::MusicTracks};
    for (const Store store : kStores) {
        if (ScenarioConnections::GetStore(store) == nullptr) {
            LOG_TEXT("The %s store is not connected.", ScenarioConnections::Describe(store).name);
            return LOG_FAILURE(false);
        }
    }
    constexpr Pool kPools[] = {Pool::EnemyAircraft, Pool::EnemyHelicopters, Pool::GroundUnits};
    for (const Pool pool : kPools) {
        if (!ScenarioConnections::IsPoolConnected(pool)) {
            LOG_VALUE("The unit pool %d is not connected.", static_cast<uint32_t>(pool));
            return LOG_FAILURE(false);
        }
    }
    initialized = 1;
    LOG_RETURN(true);
}

// The result of the reload is ignored, so this returns true even when the reload fails, as it does
// for a null record.
bool GameLevel::InitializeGameLevel(const GameLevelPropertiesResource* levelRecord)
{
    (void)ReloadLevelProperties(levelRecord);
    return true;
}

bool GameLevel::ReloadLevelProperties(const GameLevelPropertiesResource* levelRecord)
{
    LOG_FUNCTION();
    // A null record returns false before any state changes.
    if (levelRecord == nullptr)
        return LOG_FAILURE(false);
    // The sprite manager is fetched here as well, so a reload works even if Initialize was not run
    // first.
    if (spriteManager == nullptr)
        spriteManager = SpriteManager::spriteManager;
    // The level keeps its own copy of the record; BuildBillboards later reads from this copy.
    record = *levelRecord;
    const Level& level = record;

    enemyAircraftTotal = 0;
    enemyHelicopterTotal = 0;
    // The cursors are reset here, and everything else in the queues is reset by BuildExtraQueue.
    extraAircraft.cursor = 0;
    extraHelicopters.cursor = 0;

    mostEnemyAircraftActive = level.mostEnemyAircraftActive;
    mostEnemyHelicoptersActive = level.mostEnemyHelicoptersActive;
    // A limit of 0 or 1 leaves the pool's current active limit unchanged.
    if (mostEnemyAircraftActive > 1)
        ScenarioConnections::SetActiveLimit(Pool::EnemyAircraft, mostEnemyAircraftActive);
    if (mostEnemyHelicoptersActive > 1)
        ScenarioConnections::SetActiveLimit(Pool::EnemyHelicopters, mostEnemyHelicoptersActive);

    // The random draws happen in the order of these calls: aircraft, helicopters, goodies,
    // teleporters, clouds, reinforcements, squadron, then secondary aircraft.
    enemyAircraftTotal = BuildRoster(enemyAircraft, Store::EnemyAircraft, level,
        LEVEL_COUNTED_LIST(enemyAircraftIDs, enemyAircraftIndexes, enemyAircraftMinimums, enemyAircraftMaximums),
        Level::kEnemyAircraftSlots);
    enemyHelicopterTotal = BuildRoster(enemyHelicopters, Store::EnemyHelicopters, level,
        LEVEL_COUNTED_LIST(helicopterIDs, helicopterIndexes, helicopterMinimums, helicopterMaximums),
        Level::kHelicopterSlots);
    // The queues must follow the rosters because they cut the roster counts. The totals stay the
    // full drawn totals, and the thresholds below are computed from those.
    BuildExtraQueue(extraAircraft, enemyAircraft, enemyAircraftTotal, mostEnemyAircraftActive);
    BuildExtraQueue(extraHelicopters, enemyHelicopters, enemyHelicopterTotal, mostEnemyHelicoptersActive);

    (void)BuildRoster(goodies, Store::Goodies, level,
        LEVEL_COUNTED_LIST(goodyIDs, goodyIndexes, goodyMinimums, goodyMaximums), Level::kGoodySlots);
    (void)BuildRoster(teleporters, Store::Teleporters, level,
        LEVEL_COUNTED_LIST(teleporterIDs, teleporterIndexes, teleporterMinimums, teleporterMaximums),
        Level::kTeleporterSlots);
    (void)BuildRoster(clouds, Store::Clouds, level,
        LEVEL_COUNTED_LIST(cloudIDs, cloudIndexes, cloudMinimums, cloudMaximums), Level::kCloudSlots);

    completionKind = level.completionKind;
    destructionTargetKind = level.destructionTargetKind;
    componentsRequired = level.componentsRequired;
    componentsRequiredWithMinimumDestruction = level.componentsRequiredWithMinimumDestruction;

    BuildBossRoster(enemyRogues, Store::EnemyRogues, level, LEVEL_BOSS_LIST(rogueUsed, rogueIDs, rogueIndexes));
    BuildBossRoster(bosses, Store::Bosses, level, LEVEL_BOSS_LIST(bossUsed, bossIDs, bossIndexes));
    BuildBossRoster(groundBosses, Store::GroundBosses, level,
        LEVEL_BOSS_LIST(groundBossUsed, groundBossIDs, groundBossIndexes));
    BuildBossRoster(snakeBosses, Store::SnakeBosses, level,
        LEVEL_BOSS_LIST(snakeBossUsed, snakeBossIDs, snakeBossIndexes));

    carrierPresent = level.carrierPresent == 1;
    carrierID = level.carrierID;
    carrierIndex = level.carrierIndex;
    timeBonusOn = level.timeBonusOn == 1;
    timeBonusTime = static_cast<double>(level.timeBonusTime);
    timeBonusAmount = static_cast<double>(level.timeBonusAmount);
    // The percentage is stored as a whole number; for example, 75 becomes 0.75.
    minimumDestructionFraction = static_cast<double>(level.minimumDestructionPercentage) * 0.01;
    // These values are cleared so that GetMinimumDestructionCompleted takes a new baseline for the
    // new level.
    destructionTargets = 0;
    allowedRemainder = 0;
    currentRemainder = 0;
    destructionComputed = false;

    (void)BuildRoster(reinforcements, Store::EnemyAircraft, level,
        LEVEL_COUNTED_LIST(reinforcementIDs, reinforcementIndexes, reinforcementMinimums, reinforcementMaximums),
        Level::kWaveSlots);
    anyReinforcementWave = false;
    for (uint32_t entry = 0; entry < reinforcements.number; ++entry)
        anyReinforcementWave = anyReinforcementWave || reinforcements.entries[entry].count != 0;
    fewestReinforcementWaves = level.fewestReinforcementWaves;
    mostReinforcementWaves = level.mostReinforcementWaves;
    shortestWaveTime = static_cast<double>(level.shortestWaveTime);
    longestWaveTime = static_cast<double>(level.longestWaveTime);
    // A most of 0 turns off the reinforcement waves, whatever counts were drawn.
    if (mostReinforcementWaves == 0)
        anyReinforcementWave = false;
    reinforcementFlag = level.reinforcementFlag == 1;
    reinforcementFraction = static_cast<double>(level.reinforcementPercentage) * 0.01;
    const double enemyTotal = static_cast<double>(enemyAircraftTotal) + static_cast<double>(enemyHelicopterTotal);
    // For example, a 20 percent reinforcement setting with 10 aircraft and 5 helicopters gives 0.2
    // x 15, which truncates to 3.
    reinforcementThreshold = TruncatedCount(reinforcementFraction * enemyTotal);

    (void)BuildRoster(attackSquadron, Store::EnemyAircraft, level,
        LEVEL_COUNTED_LIST(squadronIDs, squadronIndexes, squadronMinimums, squadronMaximums), Level::kWaveSlots);
    anySquadronEntry = false;
    for (uint32_t entry = 0; entry < attackSquadron.number; ++entry)
        anySquadronEntry = anySquadronEntry || attackSquadron.entries[entry].count != 0;

    CopyText(startMovieName, level.startMovieName);
    CopyText(endMovieName, level.endMovieName);
    // Presence is judged from the copied names, which may have been cut to fit.
    startMoviePresent = MovieNamed(startMovieName);
    endMoviePresent = MovieNamed(endMovieName);
    CopyText(briefingText, level.briefingText);
    CopyText(hintText, level.hintText);

    hasMusic = false;
    numberMusicTracks = 0;
    for (uint32_t track = 0; track < kMusicTracks; ++track) {
        musicTrackIDs[track] = kNone;
        musicTrackIndexes[track] = kNone;
    }
    // Track IDs with no record are skipped and the found ones are packed from the front, so
    // numberMusicTracks counts only the tracks that can be played.
    for (uint32_t track = 0; track < kMusicTracks; ++track) {
        uint32_t index = kNone;
        if (!ScenarioConnections::FindRecord(Store::MusicTracks, level.musicTrackIDs[track], &index))
            continue;
        musicTrackIDs[numberMusicTracks] = level.musicTrackIDs[track];
        musicTrackIndexes[numberMusicTracks] = index;
        ++numberMusicTracks;
        hasMusic = true;
    }

    (void)BuildRoster(secondaryAircraft, Store::EnemyAircraft, level,
        LEVEL_COUNTED_LIST(secondaryIDs, secondaryIndexes, secondaryMinimums, secondaryMaximums),
        Level::kSecondarySlots);
    secondarySummonPercentage = static_cast<double>(level.secondarySummonPercentage);
    // For example, 40 percent of 15 enemies gives a threshold of 6; GetSummonSecondaryAircraft
    // then returns true once 6 or fewer are active.
    secondarySummonThreshold = TruncatedCount(secondarySummonPercentage / 100.0 * enemyTotal);

    BuildBillboards();

    weatherOn = level.weatherOn == 1;
    weatherFlag = level.weatherFlag == 1;
    // A weather kind of 0 picks the first table entry, and any other value picks the second.
    const uint32_t kind = level.weatherKind == 0 ? 0 : 1;
    weatherFirstSpriteID = kWeatherFirstSpriteIDs[kind];
    weatherImageCount = kWeatherImageCounts[kind];
    weatherIntensityLevel = FromTable(kIntensityLevels, level.weatherIntensityLevel);
    weatherIntensityVariation = FromTable(kIntensityVariations, level.weatherIntensityVariation);
    weatherIntensityTime = FromTable(kIntensityTimes, level.weatherIntensityTime);
    weatherImageScaling = FromTable(kImageScalings, level.weatherImageScaling);
    weatherAnimationRate = FromTable(kAnimationRates, level.weatherAnimationRate);

    briefingAudioOn = level.briefingAudioOn == 1;
    briefingAudioID = level.briefingAudioID;
    briefingAudioIndex = level.briefingAudioIndex;
    // Presence depends only on the index; the on flag is kept separately.
    briefingAudioPresent = briefingAudioIndex != kNone;

    BuildBossRoster(extraGroundBosses, Store::GroundBosses, level,
        LEVEL_BOSS_LIST(extraGroundBossUsed, extraGroundBossIDs, extraGroundBossIndexes));

    for (uint32_t message = 0; message < Level::kStageMessages; ++message) {
        stageMessages[message].show = level.stageMessages[message].show == 1;
        CopyText(stageMessages[message].text, level.stageMessages[message].text);
    }
    LOG_RETURN(true);
}

void GameLevel::BuildBillboards()
{
    numberUsableBillboards = 0;
    for (uint32_t event = 0; event < kBillboardEvents; ++event) {
        BillboardSlot& slot = billboards[event];
        slot = BillboardSlot{};
        // A slot whose event is not defined stays at its cleared default and is never counted.
        if (record.billboardDefined[event] != 1)
            continue;
        slot.imageIndex = record.billboardImageIndexes[event];
        // The image is looked up by index; without a sprite manager, or for an unknown index, the
        // slot has no image.
        slot.image = spriteManager != nullptr ? spriteManager->GetSpriteImage(slot.imageIndex) : nullptr;
        slot.hasImage = slot.image != nullptr;
        slot.soundIndex = record.billboardSoundIndexes[event];
        slot.hasSound = slot.soundIndex != kNone;
        slot.moveType = record.billboardMoveTypes[event];
        // A billboard is usable when it has an image, a sound, or both.
        slot.usable = slot.hasImage || slot.hasSound;
        slot.displayTime = static_cast<double>(record.billboardDisplayTimes[event]);
        slot.size = static_cast<double>(record.billboardSizes[event]);
        if (slot.usable)
            ++numberUsableBillboards;
    }
    anyBillboardUsable = numberUsableBillboards > 0;
}

bool GameLevel::ReloadBillboards(const GameLevelPropertiesResource* levelRecord)
{
    // A null record keeps the current copy, so billboards can be rebuilt against sprites that were
    // loaded after the level.
    if (levelRecord != nullptr)
        record = *levelRecord;
    if (spriteManager == nullptr)
        spriteManager = SpriteManager::spriteManager;
    BuildBillboards();
    return true;
}

bool GameLevel::GetNextExtraEnemyAircraft(uint32_t* index)
{
    return TakeFromQueue(extraAircraft, index);
}

bool GameLevel::GetNextExtraEnemyHelicopter(uint32_t* index)
{
    return TakeFromQueue(extraHelicopters, index);
}

bool GameLevel::GetSummonSecondaryAircraft() const
{
    // The counts are added in 64 bits so the sum cannot wrap.
    const uint64_t active = static_cast<uint64_t>(ScenarioConnections::ActiveCount(Pool::EnemyAircraft))
        + ScenarioConnections::ActiveCount(Pool::EnemyHelicopters);
    // A threshold of 0 is met only when no enemy aircraft or helicopters are active.
    return active <= secondarySummonThreshold;
}

uint32_t GameLevel::CountDestructionTargets() const
{
    const uint64_t aircraft = static_cast<uint64_t>(ScenarioConnections::ActiveCount(Pool::EnemyAircraft))
        + ScenarioConnections::ActiveCount(Pool::EnemyHelicopters);
    const uint64_t groundUnits = ScenarioConnections::ActiveCount(Pool::GroundUnits);
    uint64_t targets = aircraft + groundUnits;
    // Kind 2 counts only aircraft and helicopters, kind 3 counts only ground units, and any other
    // kind counts all three.
    if (destructionTargetKind == 2)
        targets = aircraft;
    else if (destructionTargetKind == 3)
        targets = groundUnits;
    return static_cast<uint32_t>(std::min<uint64_t>(targets, 4294967295u));
}

bool GameLevel::GetMinimumDestructionCompleted()
{
    // The baseline is fixed on the first call that finds targets, not at load time. Calls before
    // any units are active return false and take no baseline.
    if (!destructionComputed) {
        const uint32_t targets = CountDestructionTargets();
        if (targets == 0)
            return false;
        destructionTargets = targets;
        // For example, 40 targets with a 0.75 fraction allow 40 x 0.25 = 10 to remain, so the
        // level counts as done once 10 or fewer are left.
        allowedRemainder = TruncatedCount(static_cast<double>(targets) * (1.0 - minimumDestructionFraction));
        destructionComputed = true;
    }
    currentRemainder = CountDestructionTargets();
    return currentRemainder <= allowedRemainder;
}
