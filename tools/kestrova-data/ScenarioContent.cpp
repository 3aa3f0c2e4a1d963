// The generated scenarios: descriptor resources, check record, level records and progression, placeholder sprites.
#include "ScenarioContent.h"

#include "BillboardContent.h"

#include "Canvas.h"
#include "ContentFile.h"

#include "enemies/EnemyHelicopterPropertiesResource.h"
#include "shell/GameCheckManager.h"
#include "shell/GameLevelProgressionResource.h"
#include "shell/GameLevelPropertiesResource.h"
#include "shell/Scenario.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/ResourceListEntry.h"
#include "foundation/ResourceListHead.h"
#include "foundation/ResourceListManager.h"
#include "foundation/ResourceVersionHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>

namespace {

using Level = GameLevelPropertiesResource;
using Progression = GameLevelProgressionResource;
constexpr uint32_t kNone = Level::kNone;

// ---- IDs the generated levels name ------------------------------------------------------------------------------
// The families that own these records write them through ScenarioContribution when they are built; until then the
// loader logs the references as unresolved and the level rosters stay empty.
constexpr uint32_t kFirstMapID = 1000;         // 'BMAP', one per level
constexpr uint32_t kCarrierID = 1000;          // 'CARR': every level has a carrier
constexpr uint32_t kFighterID = 1000;          // 'EAIR'
constexpr uint32_t kBomberID = 1001;           // 'EAIR'
constexpr uint32_t kInterceptorID = 1002;      // 'EAIR', reinforcements and secondary aircraft
constexpr uint32_t kHeavyFighterID = 1003;     // 'EAIR'
constexpr uint32_t kGunshipID = 1000;          // 'EHEL'
constexpr uint32_t kTransportID = 1001;        // 'EHEL', the heavy transport
constexpr uint32_t kHornetRogueID = 1000;      // 'EROG' (EnemyRogueContent.cpp)
constexpr uint32_t kJackalRogueID = 1001;
constexpr uint32_t kSilkRogueID = 1002;
constexpr uint32_t kFuelGoodyID = 1000;        // 'GOOD' (PickupsContent.cpp)
constexpr uint32_t kComponentGoodyID = 1001;   // 'GOOD', pushed back to the carrier
constexpr uint32_t kShieldGoodyID = 1002;
constexpr uint32_t kMoneyGoodyID = 1003;
constexpr uint32_t kPrimaryGoodyID = 1004;
constexpr uint32_t kSecondaryGoodyID = 1005;
constexpr uint32_t kTertiaryGoodyID = 1006;
constexpr uint32_t kExtraPlaneGoodyID = 1007;
constexpr uint32_t kTimeStopGoodyID = 1008;
constexpr uint32_t kMegaWeaponGoodyID = 1009;
constexpr uint32_t kMegaBombGoodyID = 1010;
constexpr uint32_t kMegaBallGoodyID = 1011;
constexpr uint32_t kMegaEscortGoodyID = 1012;
constexpr uint32_t kInvincibilityGoodyID = 1013;
constexpr uint32_t kMechaGoodyID = 1014;
constexpr uint32_t kMachineGunGoodyID = 1015;
constexpr uint32_t kPowerChargeGoodyID = 1016;
constexpr uint32_t kScoreGoodyID = 1017;
constexpr uint32_t kLevelTimeGoodyID = 1018;
constexpr uint32_t kCarrierRepairGoodyID = 1019;
constexpr uint32_t kReviveGoodyID = 1020;
constexpr uint32_t kFuelTankGoodyID = 1021;
constexpr uint32_t kShieldCapacityGoodyID = 1022;
constexpr uint32_t kCloudID = 1000;            // 'MOLN'
constexpr uint32_t kTeleporterID = 1005;       // 'TELE' 999 + mode: the linked gates on the map's two slots
constexpr uint32_t kJumpTeleporterID = 1002;   // 'TELE', a drifting gate that throws the plane a long way
constexpr uint32_t kWildTeleporterID = 1003;   // 'TELE', a gate of a random mode each time
constexpr uint32_t kGroundBossID = 1000;       // 'EGBS'
constexpr uint32_t kAirBossID = 1000;          // 'BOSS' (AirBossContent.cpp): the Stormcrown, which splits twice
constexpr uint32_t kSmallAirBossID = 1001;     // 'BOSS', the Stormling, which splits once
constexpr uint32_t kSnakeBossID = 1000;        // 'ESBS' (SnakeBossContent.cpp)
constexpr uint32_t kFirstMusicTrackID = 1000;  // 'MUTR', one per level (ScenarioSoundsContent.cpp)
constexpr uint32_t kRadioSoundID = 20010;      // 'SEFF', the briefing voice
// Placeholder sprites of the scenario itself.
constexpr uint32_t kEmblemSpriteID = 20000;
constexpr uint32_t kTerrainTextureID = 30000;
constexpr uint32_t kTerrainTilesID = 40000;
constexpr uint32_t kFirstMapImageID = 60000; // the radar image of map k is 60000 + k

// ---- Placeholder pictures ----------------------------------------------------------------------------------------

SpritePicture Emblem(uint32_t colour)
{
    Canvas canvas(64, 64);
    canvas.Fill({EllipseContour(32, 32, 28, 28)}, Rgb(colour));
    canvas.Fill({EllipseContour(32, 32, 14, 14)}, Rgb(0xF0F0F0));
    canvas.Fill(MirroredShape({{32, 8}, {40, 30}, {32, 26}}, 32), Rgb(0x202020));
    return canvas.ToPicture();
}

SpritePicture Terrain(uint32_t light, uint32_t dark)
{
    Canvas canvas(128, 128);
    canvas.FillAll([=](double x, double y) {
        const double wave = 0.5 + 0.25 * std::sin(x * 0.098) + 0.25 * std::cos(y * 0.049);
        return Mix(Rgb(dark), Rgb(light), wave);
    });
    return canvas.ToPicture();
}

std::vector<SpritePicture> Tiles(uint32_t first, uint32_t second)
{
    std::vector<SpritePicture> tiles;
    for (uint32_t tile = 0; tile < 4; ++tile) {
        Canvas canvas(64, 64);
        canvas.Clear(Rgb(tile % 2 == 0 ? first : second));
        canvas.Fill({RectContour(8.0 * tile, 8.0 * tile, 64.0 - 8.0 * tile, 64.0 - 8.0 * tile)},
                    Rgb(tile % 2 == 0 ? second : first, 0.6));
        tiles.push_back(canvas.ToPicture());
    }
    return tiles;
}

SpritePicture RadarMap(uint32_t land, uint32_t sea, uint32_t seed)
{
    Canvas canvas(128, 128);
    canvas.Clear(Rgb(sea));
    for (uint32_t blob = 0; blob < 5; ++blob) {
        const double x = 20.0 + std::fmod(37.0 * (blob + seed), 88.0);
        const double y = 20.0 + std::fmod(53.0 * (blob + 2 * seed), 88.0);
        canvas.Fill({EllipseContour(x, y, 18.0 + 3.0 * blob, 12.0 + 2.0 * blob)}, Rgb(land));
    }
    return canvas.ToPicture();
}

// ---- Descriptor resources ----------------------------------------------------------------------------------------

std::vector<uint8_t> TextData(const char* text)
{
    return std::vector<uint8_t>(text, text + strlen(text) + 1);
}

template <typename Value>
std::vector<uint8_t> ValueData(const Value& value)
{
    std::vector<uint8_t> data(sizeof(Value));
    memcpy(data.data(), &value, sizeof(Value));
    return data;
}

std::vector<uint8_t> DateData(const Scenario::ScenarioDate& date)
{
    std::vector<uint8_t> data(sizeof(date));
    (void)recordLayout<Scenario::ScenarioDate>.WriteRecord({reinterpret_cast<const uint8_t*>(&date), sizeof(date)},
                                                           data, MFile::hostEndianness);
    return data;
}

struct Descriptor {
    const char* fileName;
    const char* name;
    const char* author;
    const char* version;
    Scenario::ScenarioDate created;
    Scenario::ScenarioDate modified;
    int32_t edits;
    const char* shortDescription;
    const char* longDescription;
    const char* changes;
    int32_t startingMoney;
};

bool AddDescriptor(ContentFile& file, const Descriptor& descriptor)
{
    constexpr uint32_t text = MResource::MakeType("TEXT");
    constexpr uint32_t date = MResource::MakeType("DATE");
    constexpr uint32_t number = MResource::MakeType("LONG");
    constexpr uint32_t real = MResource::MakeType("DOUB");
    return file.AddResource(text, 1000, "Scenario name", TextData(descriptor.name))
        && file.AddResource(text, 1001, "Scenario author", TextData(descriptor.author))
        && file.AddResource(text, 1002, "Scenario version", TextData(descriptor.version))
        && file.AddResource(date, 1000, "Creation date", DateData(descriptor.created))
        && file.AddResource(date, 1001, "Modification date", DateData(descriptor.modified))
        && file.AddResource(number, 1000, "Number of edits", ValueData(descriptor.edits))
        && file.AddResource(text, 1003, "Short description", TextData(descriptor.shortDescription))
        && file.AddResource(text, 1004, "Long description", TextData(descriptor.longDescription))
        && file.AddResource(text, 1005, "Changes", TextData(descriptor.changes))
        && file.AddResource(text, 2000, "Distance unit name", TextData("km"))
        && file.AddResource(real, 2001, "Distance unit scale", ValueData(256.0))
        && file.AddResource(text, 2002, "Single monetary unit", TextData("credit"))
        && file.AddResource(text, 2003, "Plural monetary unit", TextData("credits"))
        && file.AddResource(number, 2004, "Starting money", ValueData(descriptor.startingMoney));
}

// A playable scenario of the kind the player may choose, stamped with its own file name and name.
bool AddCheckRecord(ContentFile& file, const Descriptor& descriptor)
{
    GameCheckPropertiesResource check {};
    GameCheckManager::MakeDefaultRecord(check);
    strncpy(check.fileNameStamp, descriptor.fileName, sizeof(check.fileNameStamp) - 1);
    strncpy(check.nameStamp, descriptor.name, sizeof(check.nameStamp) - 1);
    check.playable = 1;
    GameCheckManager::SetKindFlags(check, GameCheckManager::GameCheckScenarioType::kKind8);
    check.year = static_cast<uint32_t>(ContentFile::kYear);
    check.month = static_cast<uint32_t>(ContentFile::kMonth);
    check.day = static_cast<uint32_t>(ContentFile::kDay);
    check.hour = 0;
    check.minute = 0;
    check.second = 0;
    std::vector<uint8_t> data(sizeof(check));
    return recordLayout<GameCheckPropertiesResource>.WriteRecord(
               {reinterpret_cast<const uint8_t*>(&check), sizeof(check)}, data, MFile::hostEndianness)
        && file.AddResource(GameCheckPropertiesResource::kType, GameCheckPropertiesResource::kResourceID,
                            GameCheckPropertiesResource::kDescription, data);
}

// ---- Levels ------------------------------------------------------------------------------------------------------

// One counted list entry of a level: record ID, least and most units.
struct Count {
    uint32_t id;
    uint32_t least;
    uint32_t most;
};

struct LevelPlan {
    const char* name;
    // What ends the level, in the words the player reads: the briefing's objectives (all of it, with the bosses'
    // names and, where the area has room, a word of setting or a tip) and the pause screen's (the list alone). Both
    // follow the records below.
    const char* briefing;
    const char* hint;
    std::vector<Count> aircraft;
    std::vector<Count> helicopters;
    std::vector<Count> goodies;
    std::vector<Count> clouds;
    std::vector<Count> teleporters;
    std::vector<Count> reinforcements;
    std::vector<Count> secondary;
    bool groundBoss;
    bool airBoss;
    uint32_t componentsRequired;
    uint32_t timeBonusSeconds;
    uint32_t weatherKind; // 3 for no weather
    const char* openingMovie = nullptr; // a file of the "Movies" folder played before the level
    std::vector<uint32_t> rogues = {};   // 'EROG' IDs, at most five
    bool roguesFall = false;             // every rogue is brought down rather than getting away
    bool bossesAtOnce = false;           // the bosses' and rogues' stages follow the opening at once
    bool snakeBoss = false;              // the snake boss comes after the rogues
    int32_t sharedMap = -1;              // flown over an earlier level's map (and to its music), -1 for its own
    uint32_t airBossID = kAirBossID;     // the air boss of a level with one
    // The reinforcement waves: how many (fewest, most) and the seconds between them.
    uint32_t fewestWaves = 1;
    uint32_t mostWaves = 2;
    float shortestWaveTime = 300.0f;
    float longestWaveTime = 600.0f;
};

void FillList(const std::vector<Count>& counts, uint32_t* ids, uint32_t* minimums, uint32_t* maximums, uint32_t slots)
{
    for (uint32_t slot = 0; slot < slots; ++slot)
        ids[slot] = kNone;
    for (uint32_t entry = 0; entry < counts.size() && entry < slots; ++entry) {
        ids[entry] = counts[entry].id;
        minimums[entry] = counts[entry].least;
        maximums[entry] = counts[entry].most;
    }
}

Level MakeLevel(const LevelPlan& plan, uint32_t levelNumber)
{
    Level level {};
    (void)recordLayout<Level>.SetDefaults({reinterpret_cast<uint8_t*>(&level), sizeof(level)});
    level.header = ResourceVersionHeader::Make(Level::kType, ResourceVersionHeader::kFirstVersion);
    const uint32_t mapNumber = plan.sharedMap >= 0 ? static_cast<uint32_t>(plan.sharedMap) : levelNumber;
    level.mapID = kFirstMapID + mapNumber;
    level.mapIndex = mapNumber;
    FillList(plan.aircraft, level.enemyAircraftIDs, level.enemyAircraftMinimums, level.enemyAircraftMaximums,
             Level::kEnemyAircraftSlots);
    FillList(plan.helicopters, level.helicopterIDs, level.helicopterMinimums, level.helicopterMaximums,
             Level::kHelicopterSlots);
    FillList(plan.goodies, level.goodyIDs, level.goodyMinimums, level.goodyMaximums, Level::kGoodySlots);
    FillList(plan.clouds, level.cloudIDs, level.cloudMinimums, level.cloudMaximums, Level::kCloudSlots);
    FillList(plan.teleporters, level.teleporterIDs, level.teleporterMinimums, level.teleporterMaximums,
             Level::kTeleporterSlots);
    FillList(plan.reinforcements, level.reinforcementIDs, level.reinforcementMinimums, level.reinforcementMaximums,
             Level::kWaveSlots);
    FillList({}, level.squadronIDs, level.squadronMinimums, level.squadronMaximums, Level::kWaveSlots);
    FillList(plan.secondary, level.secondaryIDs, level.secondaryMinimums, level.secondaryMaximums,
             Level::kSecondarySlots);
    if (plan.groundBoss) {
        level.groundBossUsed[0] = 1;
        level.groundBossIDs[0] = kGroundBossID;
    }
    if (plan.airBoss) {
        level.bossUsed[0] = 1;
        level.bossIDs[0] = plan.airBossID;
    }
    if (plan.snakeBoss) {
        level.snakeBossUsed[0] = 1;
        level.snakeBossIDs[0] = kSnakeBossID;
        level.stageMessages[2].show = 1;
        snprintf(level.stageMessages[2].text, sizeof(level.stageMessages[2].text), "The sea serpent rises.");
    }
    for (uint32_t entry = 0; entry < plan.rogues.size() && entry < 5; ++entry) {
        level.rogueUsed[entry] = 1;
        level.rogueIDs[entry] = plan.rogues[entry];
    }
    level.rogueFallingDeath = plan.roguesFall ? 1 : 0;
    level.carrierPresent = 1;
    level.carrierID = kCarrierID;
    level.componentsRequired = plan.componentsRequired;
    // Nothing needs collecting before the opening fight may end when the bosses come at once.
    level.componentsRequiredWithMinimumDestruction = plan.bossesAtOnce ? 0 : plan.componentsRequired;
    level.minimumDestructionPercentage = 80;
    level.mostEnemyAircraftActive = 40;
    level.mostEnemyHelicoptersActive = 20;
    level.timeBonusOn = plan.timeBonusSeconds > 0 ? 1 : 0;
    level.timeBonusTime = plan.timeBonusSeconds;
    level.timeBonusAmount = 10;
    level.fewestReinforcementWaves = plan.reinforcements.empty() ? 0 : plan.fewestWaves;
    level.mostReinforcementWaves = plan.reinforcements.empty() ? 0 : plan.mostWaves;
    level.shortestWaveTime = plan.shortestWaveTime;
    level.longestWaveTime = plan.longestWaveTime;
    level.reinforcementFlag = plan.reinforcements.empty() ? 0 : 1;
    level.reinforcementPercentage = 25.0f;
    level.secondarySummonPercentage = 20.0f;
    level.musicTrackIDs[0] = kFirstMusicTrackID + mapNumber;
    snprintf(level.briefingText, sizeof(level.briefingText), "%s", plan.briefing);
    if (plan.openingMovie != nullptr)
        snprintf(level.startMovieName, sizeof(level.startMovieName), "%s", plan.openingMovie);
    snprintf(level.hintText, sizeof(level.hintText), "%s", plan.hint);
    PlanLevelBillboards(level);
    level.briefingAudioOn = 1;
    level.briefingAudioID = kRadioSoundID;
    if (plan.weatherKind <= 2) {
        level.weatherOn = 1;
        level.weatherKind = plan.weatherKind;
    }
    if (plan.groundBoss) {
        level.stageMessages[0].show = 1;
        snprintf(level.stageMessages[0].text, sizeof(level.stageMessages[0].text), "The ground fortress wakes.");
    }
    if (plan.airBoss) {
        level.stageMessages[3].show = 1;
        snprintf(level.stageMessages[3].text, sizeof(level.stageMessages[3].text), "Something big is inbound.");
    }
    return level;
}

// The demo teaches, then ramps up. The first level opens on three raiders a newcomer can take one at a time and
// sends more in waves a minute apart, with fuel, shields and a helping hand among its goodies; the second brings
// helicopters, interceptors, the sea serpent and an air boss; the third the fortress, every rogue and the largest
// numbers. Names and map descriptions are short: the briefing draws its mission line whole, on one line.
// The objectives name everything the level's stages wait for: the time machine parts (pushed to the carrier, not
// caught), the reinforcement waves before the bosses, each kind of boss, then the escort to the warp point and the
// landing. A change of a level's parts, waves or bosses changes its two texts with it. Every level holds a part more
// than it needs (the first one on its map, the others through the fortress's drop), so a part shot down by mistake
// never leaves it unwinnable.
std::vector<LevelPlan> DemoLevels()
{
    std::vector<LevelPlan> levels = {
        {"Coastal Patrol",
            "Raiders patrol the coast. Push 3 time machine parts, the spinning cogs, to the carrier (one of the 4 is "
            "spare): fly into a part to knock it along, never shoot it. Fight off 2 reinforcement waves, then beat the "
            "rogue Hornet. Last, escort the carrier to the warp point and land on it. Outside survival, land any time "
            "to refuel.",
            "Push 3 time machine parts to the carrier: fly into the cogs, never shoot them.\r\r"
            "Fight off 2 reinforcement waves, then beat the rogue.\r\r"
            "Escort the carrier to the warp point, then land on it.",
            {{kFighterID, 2, 2}, {kBomberID, 1, 1}}, {},
            {{kFuelGoodyID, 2, 3}, {kComponentGoodyID, 4, 4}, {kShieldGoodyID, 2, 2}, {kMoneyGoodyID, 1, 2},
                {kPrimaryGoodyID, 1, 1}, {kScoreGoodyID, 1, 1}, {kMegaBallGoodyID, 1, 1},
                {kInvincibilityGoodyID, 1, 1}, {kFuelTankGoodyID, 1, 1}, {kExtraPlaneGoodyID, 1, 1}},
            {{kCloudID, 2, 4}}, {}, {{kFighterID, 2, 3}, {kHeavyFighterID, 0, 1}}, {}, false, false, 3, 300,
            3, kDemoOpeningMovieName, {kHornetRogueID}},
        {"Storm Front",
            "Raiders regroup under the storm. Push the 4 time machine parts to the carrier, flying into them. Fight "
            "off 2 reinforcement waves, then destroy the ground boss Iron Bastion, the rogue Jackal, the snake boss "
            "Tidecoil and the air boss Stormling, pieces and all. Last, escort the carrier to the warp point and land "
            "on it.",
            "Push the 4 time machine parts to the carrier: fly into the cogs.\r\r"
            "Fight off 2 reinforcement waves, then destroy the ground boss, the rogue, the snake boss and the air "
            "boss, pieces and all.\r\r"
            "Escort the carrier to the warp point, then land on it.",
            {{kFighterID, 3, 4}, {kBomberID, 1, 2}, {kHeavyFighterID, 1, 2}},
            {{kGunshipID, 1, 2}},
            {{kFuelGoodyID, 1, 2}, {kComponentGoodyID, 4, 4}, {kShieldGoodyID, 1, 1}, {kSecondaryGoodyID, 1, 1},
                {kMachineGunGoodyID, 1, 1}, {kTimeStopGoodyID, 1, 1}, {kInvincibilityGoodyID, 1, 1},
                {kLevelTimeGoodyID, 1, 1}, {kCarrierRepairGoodyID, 1, 1}, {kExtraPlaneGoodyID, 1, 1},
                {kFuelTankGoodyID, 1, 1}, {kMoneyGoodyID, 1, 1}},
            {{kCloudID, 3, 5}}, {{kTeleporterID, 2, 2}, {kJumpTeleporterID, 1, 1}},
            {{kInterceptorID, 2, 3}, {kFighterID, 1, 2}}, {{kInterceptorID, 1, 2}}, true, true, 4, 360, 0, nullptr,
            {kJackalRogueID}, false, false, true, -1, kSmallAirBossID},
        {"Fortress Strait",
            "Fight off 3 reinforcement waves, then destroy the ground boss Iron Bastion, the 3 rogues Hornet, Jackal "
            "and Silk, and the air boss Stormcrown, pieces and all. Push the 5 time machine parts to the carrier, "
            "flying into them. Last, escort the carrier to the warp point and land on it to warp home.",
            "Fight off 3 reinforcement waves, then destroy the ground boss, the 3 rogues and the air boss, pieces and "
            "all.\r\r"
            "Push the 5 time machine parts to the carrier: fly into the cogs.\r\r"
            "Escort the carrier to the warp point, then land on it.",
            {{kFighterID, 6, 8}, {kBomberID, 2, 3}, {kHeavyFighterID, 2, 3}, {kInterceptorID, 1, 2}},
            {{kGunshipID, 2, 3}, {kTransportID, 1, 1}},
            {{kFuelGoodyID, 2, 3}, {kComponentGoodyID, 5, 5}, {kShieldGoodyID, 1, 2}, {kTertiaryGoodyID, 1, 1},
                {kPowerChargeGoodyID, 1, 1}, {kMegaWeaponGoodyID, 1, 1}, {kMegaBombGoodyID, 1, 1},
                {kMegaBallGoodyID, 1, 1}, {kMegaEscortGoodyID, 1, 1}, {kMechaGoodyID, 1, 1}, {kReviveGoodyID, 1, 1},
                {kShieldCapacityGoodyID, 1, 1}},
            {{kCloudID, 3, 6}}, {{kTeleporterID, 2, 2}, {kWildTeleporterID, 1, 1}},
            {{kInterceptorID, 3, 4}, {kHeavyFighterID, 1, 2}}, {{kInterceptorID, 2, 3}}, true, true, 5, 420, 1,
            nullptr, {kHornetRogueID, kJackalRogueID, kSilkRogueID}, true, true},
    };
    // Waves a minute or so apart on the first level (sooner once its raiders are down), then closer and more.
    const struct {
        uint32_t fewest, most;
        float shortest, longest;
    } waves[] = {{2, 3, 45.0f, 60.0f}, {2, 3, 40.0f, 55.0f}, {3, 4, 35.0f, 50.0f}};
    for (size_t level = 0; level < levels.size(); ++level) {
        levels[level].fewestWaves = waves[level].fewest;
        levels[level].mostWaves = waves[level].most;
        levels[level].shortestWaveTime = waves[level].shortest;
        levels[level].longestWaveTime = waves[level].longest;
    }
    return levels;
}

std::vector<LevelPlan> TestLevels()
{
    return {
        // Enemy aircraft and both helicopters are on the first level's roster from its start.
        {"Range One", "A short flight for the tests.", "Nothing to fear.", {{kFighterID, 2, 3}},
            {{kGunshipID, 1, 1}, {kTransportID, 1, 1}},
            {{kFuelGoodyID, 1, 1}, {kShieldGoodyID, 1, 1}}, {}, {}, {}, {}, false, false, 1, 120, 3},
        // The opening fight ends at once: the rogues come in a few seconds after the start.
        {"Range Two", "A second short flight.", "Still nothing to fear.",
            {{kFighterID, 2, 3}, {kBomberID, 1, 1}, {kHeavyFighterID, 1, 1}, {kInterceptorID, 1, 1}}, {},
            {{kComponentGoodyID, 2, 2}, {kMoneyGoodyID, 1, 1}}, {}, {{kTeleporterID, 2, 2}}, {}, {}, false, false, 2,
            120, 3, nullptr, {kHornetRogueID, kJackalRogueID}, false, true},
        // The opening fight ends at once: the air boss arrives a few seconds after the start.
        {"Range Three", "A short flight against the air boss.", "Watch it split.", {{kFighterID, 1, 2}}, {},
            {{kComponentGoodyID, 1, 1}, {kShieldGoodyID, 1, 1}}, {}, {}, {}, {}, false, true, 1, 120, 3, nullptr, {},
            false, true},
        // The opening fight ends at once: the snake boss rises a few seconds after the start, over the first map.
        {"Range Four", "The serpent's lair, for the tests.", "It rises out of the lake.", {{kFighterID, 1, 1}}, {},
            {{kShieldGoodyID, 1, 1}}, {}, {}, {}, {}, false, false, 1, 120, 3, nullptr, {}, false, true, true, 0},
        // The opening fight ends at once: the ground boss rises a few seconds after the start, over the third map.
        {"Range Five", "A last short flight, to the fortress.", "Bomb the hull once its tentacles are down.",
            {{kFighterID, 1, 1}}, {}, {{kFuelGoodyID, 1, 1}}, {}, {}, {}, {}, true, false, 1, 120, 3, nullptr, {},
            false, true, false, 2},
    };
}

bool AddLevels(ContentFile& file, const std::vector<LevelPlan>& plans)
{
    Progression progression {};
    progression.header = ResourceVersionHeader::Make(Progression::kType, ResourceVersionHeader::kFirstVersion);
    progression.header.versionTag = Progression::kType;
    for (GameLevelProgressionEntry& entry : progression.levels) {
        entry.levelID = kNone;
        entry.levelIndex = kNone;
    }
    for (uint32_t number = 0; number < plans.size(); ++number) {
        // A text cut at its field's end would lose the last objective, the landing.
        if (strlen(plans[number].briefing) >= sizeof(Level::briefingText)
            || strlen(plans[number].hint) >= sizeof(Level::hintText)) {
            fprintf(stderr, "kestrova-data: the objectives of level %s do not fit their fields\n", plans[number].name);
            return false;
        }
        const Level level = MakeLevel(plans[number], number);
        std::vector<uint8_t> data(sizeof(level));
        if (!recordLayout<Level>.WriteRecord({reinterpret_cast<const uint8_t*>(&level), sizeof(level)}, data,
                                             MFile::hostEndianness)
            || !file.AddResource(Level::kType, 1000 + number, plans[number].name, data))
            return false;
        progression.levels[number].levelID = 1000 + number;
        snprintf(progression.levels[number].name, sizeof(progression.levels[number].name), "%s", plans[number].name);
    }
    progression.numberLevels = static_cast<uint32_t>(plans.size());
    std::vector<uint8_t> data(sizeof(progression));
    return recordLayout<Progression>.WriteRecord({reinterpret_cast<const uint8_t*>(&progression), sizeof(progression)},
                                                 data, MFile::hostEndianness)
        && file.AddResource(Progression::kType, Progression::kResourceID, Progression::kDescription, data);
}

// ---- Sprites -----------------------------------------------------------------------------------------------------

// The maps the levels fly over: one of their own each, but for those that share an earlier one.
uint32_t MapCount(const std::vector<LevelPlan>& levels)
{
    return static_cast<uint32_t>(
        std::count_if(levels.begin(), levels.end(), [](const LevelPlan& plan) { return plan.sharedMap < 0; }));
}

bool AddSprites(ContentFile& file, GeneratedScenario scenario, uint32_t mapCount)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    SheetSettings tiled;
    tiled.tiled = true;
    SheetSettings opaque;
    opaque.pixelMode = 2; // SpriteHandler::kPixelRGB
    if (!file.AddSheet(kEmblemSpriteID, demo ? "Demo emblem" : "Test emblem", {Emblem(demo ? 0x2060C0 : 0xC06020)}))
        return false;
    if (!file.AddSheet(kTerrainTextureID, demo ? "Demo terrain" : "Test terrain",
                       {Terrain(demo ? 0x7FA860 : 0xA89060, demo ? 0x3F6030 : 0x605030)}, tiled))
        return false;
    if (!file.AddSheet(kTerrainTilesID, demo ? "Demo tiles" : "Test tiles",
                       Tiles(demo ? 0x507840 : 0x786040, demo ? 0x90B070 : 0xB09070), opaque))
        return false;
    for (uint32_t map = 0; map < mapCount; ++map) {
        const std::string name = std::string(demo ? "Demo" : "Test") + " radar map " + std::to_string(map + 1);
        if (!file.AddSheet(kFirstMapImageID + map, name.c_str(),
                           {RadarMap(demo ? 0x6A8A50 : 0x8A6A50, 0x203860, map + 1)}, opaque))
            return false;
    }
    return true;
}

// ---- Per-level resource lists --------------------------------------------------------------------------------------

// The demo loads level by level: each sheet and sound is listed for the first level that needs it, so a level's
// briefing loads what the level brings that earlier ones did not. A helicopter type's sheets come with the first
// level whose roster has the type, a radar map with the first level flown over it, everything else with the first
// level.
bool AddResourceLists(ContentFile& file, const std::vector<LevelPlan>& plans)
{
    constexpr uint32_t sprite = MResource::MakeType("SPRT");
    constexpr uint32_t sound = MResource::MakeType("SEFF");
    using Helicopter = EnemyHelicopterPropertiesResource;
    std::map<uint32_t, uint32_t> firstSpriteLevel;
    for (uint32_t number = 0; number < plans.size(); ++number) {
        const LevelPlan& plan = plans[number];
        const uint32_t mapNumber = plan.sharedMap >= 0 ? static_cast<uint32_t>(plan.sharedMap) : number;
        firstSpriteLevel.emplace(kFirstMapImageID + mapNumber, number);
        for (const Count& count : plan.helicopters) {
            const std::vector<uint8_t>* data = file.ResourceData(Helicopter::kType, count.id);
            if (data == nullptr || data->size() != sizeof(Helicopter))
                continue;
            Helicopter record;
            memcpy(&record, data->data(), sizeof(record));
            for (uint32_t sheet : {record.normalImageID, record.rollImageID, record.pitchImageID,
                     record.rotor1ImageID, record.rotor2ImageID, record.glowImageID}) {
                if (sheet != kNone)
                    firstSpriteLevel.emplace(sheet, number);
            }
        }
    }
    // Ordered by level, type and ID, as the game's own list builder orders them.
    std::vector<std::vector<ResourceListEntry>> levels(ResourceListHead::kLevelCount);
    for (uint32_t id : file.ResourceIDs(sprite)) {
        const auto first = firstSpriteLevel.find(id);
        levels[first != firstSpriteLevel.end() ? first->second : 0].push_back({sprite, id});
    }
    for (uint32_t id : file.ResourceIDs(sound))
        levels[0].push_back({sound, id});
    ResourceListHead head {};
    head.frame = ResourceVersionHeader::Make(MResource::MakeType("RESL"), ResourceVersionHeader::kFirstVersion);
    std::vector<ResourceListEntry> entries;
    for (uint32_t level = 0; level < ResourceListHead::kLevelCount; ++level) {
        std::sort(levels[level].begin(), levels[level].end(), [](const ResourceListEntry& a, const ResourceListEntry& b) {
            return a.type != b.type ? a.type < b.type : a.resourceID < b.resourceID;
        });
        head.first[level] = static_cast<uint32_t>(entries.size());
        head.count[level] = static_cast<uint32_t>(levels[level].size());
        entries.insert(entries.end(), levels[level].begin(), levels[level].end());
    }
    std::vector<uint8_t> data(sizeof(head) + entries.size() * sizeof(ResourceListEntry));
    if (!recordLayout<ResourceListHead>.WriteRecord({reinterpret_cast<const uint8_t*>(&head), sizeof(head)},
            std::span<uint8_t>(data.data(), sizeof(head)), MFile::hostEndianness))
        return false;
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        if (!recordLayout<ResourceListEntry>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&entries[entry]), sizeof(ResourceListEntry)},
                std::span<uint8_t>(data.data() + sizeof(head) + entry * sizeof(ResourceListEntry),
                    sizeof(ResourceListEntry)),
                MFile::hostEndianness))
            return false;
    }
    return file.AddResource(MResource::MakeType("RESL"), ResourceListManager::kListID, "Resource list", data);
}

Descriptor DemoDescriptor()
{
    return {kDemoScenarioFileName, kDemoScenarioName, "The Kestrova team", "1.0", {2026, 1, 1, 9, 0, 0},
        {2026, 1, 1, 12, 0, 0}, 0, "Three levels of coastal combat.",
        "Raiders have taken the coast. Fly from the carrier, clear the patrol routes, ride out the storm and break the "
        "fortress that guards the strait.",
        "First release.", 500};
}

Descriptor TestDescriptor()
{
    return {kTestScenarioFileName, kTestScenarioName, "The Kestrova team", "0.1", {2026, 1, 1, 9, 0, 0},
        {2026, 1, 2, 9, 0, 0}, 2, "Two short levels for the tests.", "A small scenario that loads quickly.",
        "None.", 250};
}

} // namespace

ScenarioContribution::ScenarioContribution(const char* contributionName, int32_t contributionOrder,
                                           Function contributionFunction)
    : name(contributionName), order(contributionOrder), function(contributionFunction)
{
    Contributions().push_back(this);
}

std::vector<const ScenarioContribution*>& ScenarioContribution::Contributions()
{
    static std::vector<const ScenarioContribution*> contributions;
    return contributions;
}

bool BuildScenario(GeneratedScenario scenario, ContentFile& file)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    const Descriptor descriptor = demo ? DemoDescriptor() : TestDescriptor();
    const std::vector<LevelPlan> levels = demo ? DemoLevels() : TestLevels();
    if (!AddDescriptor(file, descriptor) || !AddCheckRecord(file, descriptor) || !AddLevels(file, levels)
        || !AddSprites(file, scenario, MapCount(levels)))
        return false;
    std::vector<const ScenarioContribution*> contributions = ScenarioContribution::Contributions();
    std::sort(contributions.begin(), contributions.end(), [](const auto* a, const auto* b) {
        return a->order != b->order ? a->order < b->order : strcmp(a->name, b->name) < 0;
    });
    for (const ScenarioContribution* contribution : contributions) {
        if (!contribution->function(scenario, file)) {
            fprintf(stderr, "kestrova-data: scenario contribution %s failed\n", contribution->name);
            return false;
        }
    }
    return !demo || AddResourceLists(file, levels);
}

bool WriteScenarioFiles(const std::filesystem::path& scenariosFolder)
{
    std::error_code error;
    std::filesystem::create_directories(scenariosFolder, error);
    ContentFile demo(kDemoScenarioFileName);
    ContentFile test(kTestScenarioFileName);
    if (!BuildScenario(GeneratedScenario::Demo, demo) || !demo.Write(scenariosFolder)
        || !BuildScenario(GeneratedScenario::Test, test) || !test.Write(scenariosFolder))
        return false;
    std::filesystem::copy_file(scenariosFolder / kDemoScenarioFileName, scenariosFolder / kDemoBackupFileName,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        fprintf(stderr, "kestrova-data: cannot write %s: %s\n", kDemoBackupFileName, error.message().c_str());
        return false;
    }
    return true;
}
