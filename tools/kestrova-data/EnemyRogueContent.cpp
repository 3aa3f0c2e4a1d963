// Generated scenario content: the rogues of both scenarios ('EROG' records), three named pilots with their painted
// planes, their placard portraits, their spoken lines (synthesised at generation time) and their entrance.
#include "AttitudeSheets.h"
#include "Canvas.h"
#include "ContentFile.h"
#include "EnemyContentIDs.h"
#include "ParticleIDs.h"
#include "PortraitPainter.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "enemies/EnemyRoguePropertiesResource.h"
#include "foundation/MFile.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using scenariosounds::RadioLine;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'EROG' records; the level rosters of ScenarioContent.cpp name them.
enum RogueID : uint32_t { kHornet = 1000, kJackal = 1001, kSilk = 1002 };
// Sheets 28200-28299: five per rogue's plane; the placards from 28300 on, normal and mad per pilot.
constexpr uint32_t kFirstSheet = 28200;
// Pilot p's normal placard is 28300 + 2p and its mad placard the next ID, so Silk uses 28304 and
// 28305.
constexpr uint32_t kFirstPortrait = 28300;
constexpr uint32_t kPortraitSize = 128;
// Four talking frames at the 8 fps set in AddPictures() make one half-second mouth cycle.
constexpr uint32_t kPortraitFrames = 4;
using namespace enemycontentids;
constexpr uint32_t kCanopySheet = 21020; // EffectsContent.cpp
// This family's sound categories (1090-1099) and effects (20800-20899).
enum SoundCategory : uint32_t {
    // The enumerators run on from 1090, so kParachuteHitVoice is 1099 and the ten categories fill
    // this family's range exactly.
    kHornetArrival = 1090,
    kHornetTaunts,
    kHornetDefeat,
    kJackalArrival,
    kJackalDeparture,
    kJackalTaunts,
    kJackalDefeat,
    kSilkArrival,
    kSilkTaunts,
    kParachuteHitVoice,
};
constexpr uint32_t kFirstSoundID = 20800;

// One entry per rogue. Its index in Pilots() picks its attitude-sheet block, its pair of placards
// and its record.
struct Pilot {
    RogueID id;
    const char* firstName;
    const char* lastName;
    const char* nickname;
    // Painted by attitudesheets::AddSheets. Base() also reads its size, to scale the hit circles
    // and emitters, and its glowColour.
    attitudesheets::Plane plane;
    double glowY;
    // Becomes the record's drone sound through UseFlyerEffects.
    uint32_t engineCategory;
    uint32_t placardType; // the HUD's enemy placard of this pilot
    PortraitPainter::Character face;
};

// Sets only these six fields; every other Character field keeps its default until the caller
// changes it, as Pilots() does with scars and jaws.
PortraitPainter::Character Face(uint32_t skin, uint32_t hair, uint32_t clothes, uint32_t backdrop,
    PortraitPainter::Hair hairStyle, PortraitPainter::Headwear headwear)
{
    PortraitPainter::Character c;
    c.skin = Rgb(skin);
    c.hair = Rgb(hair);
    c.clothes = Rgb(clothes);
    c.backdrop = Rgb(backdrop);
    c.hairStyle = hairStyle;
    c.headwear = headwear;
    return c;
}

const std::vector<Pilot>& Pilots()
{
    // An immediately invoked lambda, so the faces can be adjusted after Face() before the list is
    // built. It runs once, on the first call.
    static const std::vector<Pilot> pilots = [] {
        using P = PortraitPainter;
        PortraitPainter::Character hornet = Face(0xE8B898, 0x202024, 0x2A2A30, 0x401818, P::kShortHair, P::kGoggles);
        hornet.scar = true;
        hornet.jaw = 1.15;
        PortraitPainter::Character jackal = Face(0xB88460, 0x5A4028, 0x4A3A20, 0x30281A, P::kSlickedHair, P::kNoHeadwear);
        jackal.moustache = true;
        jackal.eyePatch = true;
        PortraitPainter::Character silk = Face(0xF0D0C0, 0xE8E0D8, 0x3A3050, 0x241C34, P::kBobHair, P::kFlightHelmet);
        silk.feminine = true;
        silk.jaw = 0.85;
        silk.eyes = Rgb(0x6A40A0);
        // The order is Hornet, Jackal, Silk. Records() calls Base(0..2) with these same indices,
        // and AddRecords() pairs records[r] with Pilots()[r].
        return std::vector<Pilot> {
            {kHornet, "Orsolya", "Vantreck", "Hornet",
                {PlanePainter::kJetFighter, {Rgb(0x2A2A30), Rgb(0xE0C020), Rgb(0x601818)}, 44, 60, 0xFFB020}, -19.0,
                kLightEngineCategory, 3, hornet},
            {kJackal, "Daven", "Kasimir", "Jackal",
                {PlanePainter::kTwinBoom, {Rgb(0x7A5A3A), Rgb(0x202020), Rgb(0x2A3A2A)}, 56, 76, 0xFF6020}, -24.0,
                kHeavyEngineCategory, 4, jackal},
            {kSilk, "Ilse", "Marrowin", "Silk",
                {PlanePainter::kFlyingWing, {Rgb(0xD8D4E0), Rgb(0x7040B0), Rgb(0x30204A)}, 48, 64, 0xC080FF}, -16.0,
                kInterceptorEngineCategory, 5, silk},
        };
    }();
    return pilots;
}

// ---- Sheets and placards ---------------------------------------------------------------------------------------

std::vector<SpritePicture> Placard(const PortraitPainter::Character& face, const PortraitPainter::Expression& base)
{
    std::vector<SpritePicture> frames;
    // Each frame is painted on a fresh canvas, from the expression that Talking derives from the
    // base expression and the frame number.
    for (uint32_t frame = 0; frame < kPortraitFrames; ++frame) {
        Canvas canvas(kPortraitSize, kPortraitSize);
        PortraitPainter::PaintPlacard(canvas, face, PortraitPainter::Talking(base, frame));
        frames.push_back(canvas.ToPicture());
    }
    return frames;
}

bool AddPictures(ContentFile& file)
{
    SheetSettings talking;
    talking.frameRate = 8.0;
    for (uint32_t p = 0; p < Pilots().size(); ++p) {
        const Pilot& pilot = Pilots()[p];
        // For example "Hornet (rogue)". AddRecords() builds the same name for the record.
        const std::string name = std::string(pilot.nickname) + " (rogue)";
        PortraitPainter::Expression normal;
        normal.smile = 0.5;
        PortraitPainter::Expression mad;
        mad.anger = 1.0;
        // Set to 0 explicitly, so the mad face does not keep whatever smile the Expression
        // defaults to.
        mad.smile = 0.0;
        // The plane's sheets come first, then the normal and the mad placard; the chain stops at
        // the first sheet that fails.
        if (!attitudesheets::AddSheets(file, kFirstSheet + attitudesheets::kSheetsPerType * p, name.c_str(), pilot.plane)
            || !file.AddSheet(kFirstPortrait + 2 * p, (name + " placard").c_str(), Placard(pilot.face, normal), talking)
            || !file.AddSheet(kFirstPortrait + 2 * p + 1, (name + " placard, mad").c_str(), Placard(pilot.face, mad),
                talking))
            return false;
    }
    return true;
}

// ---- Voices ------------------------------------------------------------------------------------------------------

bool AddVoices(ContentFile& file)
{
    constexpr uint32_t kHornetPitch = 62;
    constexpr uint32_t kJackalPitch = 28;
    constexpr uint32_t kSilkPitch = 80;
    // Each taunt category holds two lines, while arrival, departure and defeat categories hold
    // one.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kHornetArrival, "Hornet arrives", {RadioLine("Hornet here. Your carrier is mine!", kHornetPitch)}},
        {kHornetTaunts, "Hornet taunts",
            {RadioLine("Too slow, flyboy!", kHornetPitch), RadioLine("Is that all you have?", kHornetPitch)}},
        {kHornetDefeat, "Hornet beaten", {RadioLine("No! Not my engine!", kHornetPitch)}},
        {kJackalArrival, "Jackal arrives", {RadioLine("Jackal is on the hunt.", kJackalPitch)}},
        {kJackalDeparture, "Jackal leaves", {RadioLine("You can't catch me!", kJackalPitch)}},
        {kJackalTaunts, "Jackal taunts",
            {RadioLine("Your deck will burn!", kJackalPitch), RadioLine("I smell fear down there.", kJackalPitch)}},
        {kJackalDefeat, "Jackal beaten", {RadioLine("I'll be back for you!", kJackalPitch)}},
        {kSilkArrival, "Silk arrives", {RadioLine("Silk is watching you.", kSilkPitch)}},
        {kSilkTaunts, "Silk taunts",
            {RadioLine("Catch me if you can!", kSilkPitch), RadioLine("You fly like a brick.", kSilkPitch)}},
        {kParachuteHitVoice, "Rogue under the canopy", {RadioLine("Hey! Stop shooting at my chute!", 50)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

using R = EnemyRoguePropertiesResource;
using Field = uint32_t R::*;

// Through pointers to members, one helper can set any pair of an enable flag and a sound ID. Both
// fields must be uint32_t members of the record.
void Voice(EnemyRoguePropertiesResource& record, Field use, Field id, uint32_t category)
{
    record.*use = 1;
    record.*id = category;
}

EnemyRoguePropertiesResource Base(uint32_t index, const Pilot& pilot)
{
    // As with the helicopters, the record is zeroed, then the layout's defaults are written over
    // it, with the result ignored.
    EnemyRoguePropertiesResource record {};
    (void)recordLayout<EnemyRoguePropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(EnemyRoguePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    const uint32_t first = kFirstSheet + attitudesheets::kSheetsPerType * index;
    // index must be the pilot's position in Pilots(), so these IDs match the sheets AddPictures()
    // added.
    attitudesheets::UseSheets(record, first, pilot.glowY, pilot.plane.glowColour);
    snprintf(record.firstName, sizeof(record.firstName), "%s", pilot.firstName);
    snprintf(record.lastName, sizeof(record.lastName), "%s", pilot.lastName);
    snprintf(record.nickname, sizeof(record.nickname), "%s", pilot.nickname);
    // Collision circles along the fuselage and out on the wings.
    const double half = pilot.plane.size / 2.0;
    // Each row is {x, y, radius} as a fraction of half the plane's size. For a size of 60 (half
    // 30), the nose circle sits at (0, 9) with radius 13.5, and the wing circles at (-19.5, -1.5)
    // and (19.5, -1.5) with radius 9.
    const double circles[3][3] = {{0.0, 0.3, 0.45}, {-0.65, -0.05, 0.3}, {0.65, -0.05, 0.3}};
    record.collisionCircleCount = 3;
    for (uint32_t c = 0; c < 3; ++c) {
        record.collisionCircleUsed[c] = 1;
        record.collisionCircleX[c] = static_cast<float>(circles[c][0] * half);
        record.collisionCircleY[c] = static_cast<float>(circles[c][1] * half);
        record.collisionCircleRadius[c] = static_cast<float>(circles[c][2] * half);
    }
    // This sets the shared hits, death, smoke and sounds first; the lines after it then override
    // the smoke rate and add a third emitter.
    UseFlyerEffects(record, particleids::kSmoke, pilot.engineCategory);
    record.damageParticleRate = 12.0f;
    record.useThirdDamageEmitter = 1;
    // The first emitter sits behind centre; emitters 2 and 3 sit half the half-size out to each
    // side.
    record.damageEmitter1Y = static_cast<float>(-0.4 * half);
    record.damageEmitter2X = static_cast<float>(-0.5 * half);
    record.damageEmitter3X = static_cast<float>(0.5 * half);
    record.deathFadeTime = 0.8f;
    // This is every rogue's default aim; Silk overrides it with 3.
    record.primaryWeaponAim = 2;
    // The pilot bails out on the generated canopy, with a puff of smoke, and lands in a little dust.
    record.useEscapeUnit = 1;
    record.escapeUnitImageID = kCanopySheet;
    record.useEscapeStartCluster = 1;
    record.escapeStartParticleID = particleids::kSmoke;
    record.escapeStartParticleCount = 12;
    record.useEscapeEndCluster = 1;
    record.escapeEndParticleID = particleids::kDust;
    record.escapeEndParticleCount = 10;
    record.usePilotPlacard = 1;
    // Selects which HUD placard the game shows, taken from the pilot's entry (3, 4 or 5).
    record.hudEnemyType = pilot.placardType;
    record.voiceIntervalMinimum = 14.0f;
    record.voiceIntervalMaximum = 24.0f;
    // An escaping rogue trails black smoke and fire, thicker as it gets away.
    record.useEscapeSmoke1 = 1;
    record.escapeSmoke1ID = particleids::kSmoke;
    record.escapeSmoke1Rate = 40.0f;
    record.escapeSmoke1ByFraction = 1;
    record.useEscapeSmoke2 = 1;
    record.escapeSmoke2ID = particleids::kFire;
    record.escapeSmoke2Rate = 18.0f;
    record.escapeSmoke2ByFraction = 0;
    record.useEntranceSound = 1;
    // Reuses the manoeuvre whoosh category as each rogue's entrance sound.
    record.entranceSoundID = kManeuverCategory;
    record.escapeUnitHitEffects = 1;
    record.useEscapeUnitExplosion = 1;
    record.escapeUnitExplosionID = kSmallHitExplosion;
    record.useParachuteHitSound = 1;
    record.parachuteHitSoundID = kImpactCategory;
    // Set here, so all three rogues share the same line when their canopy is hit.
    Voice(record, &R::useParachuteHitVoice, &R::parachuteHitVoiceID, kParachuteHitVoice);
    record.escapeDistortionType = 2;
    record.deathDistortionType = 5;
    return record;
}

// Built in the order of Pilots(); each rogue adds its own handling, weapons and voices to Base().
std::vector<EnemyRoguePropertiesResource> Records()
{
    std::vector<EnemyRoguePropertiesResource> records;
    // Hornet: a fast duellist with twin guns who rolls and loops out of trouble.
    auto hornet = Base(0, Pilots()[0]);
    hornet.shieldMinimum = 14.0f;
    hornet.shieldMaximum = 16.0f;
    hornet.speedMinimum = 170.0f;
    hornet.speedMaximum = 190.0f;
    hornet.turnRateMaximum = 140.0f;
    hornet.turnAcceleration = 280.0f;
    hornet.awarenessDistance = 360.0f;
    // Primary weapons are indexed slots; Hornet fills slots 0 and 1 with the same gun.
    hornet.usePrimaryWeapon[0] = hornet.usePrimaryWeapon[1] = 1;
    hornet.primaryWeaponID[0] = hornet.primaryWeaponID[1] = kFighterGun;
    hornet.allowBehaviour2 = hornet.allowBehaviour3 = 1;
    hornet.canRoll = hornet.canLoop = 1;
    hornet.allowProgrammedManeuver[1] = 1;
    hornet.maneuverInterval = 3.5f;
    hornet.rollTime = 0.5f;
    hornet.loopTime = 1.1f;
    hornet.rollHoldTime = 0.1f;
    hornet.loopHoldTime = 0.2f;
    hornet.collisionDamage = 15.0f;
    hornet.destructionScore = 1000;
    hornet.destructionScoreLevelBonus = 100;
    Voice(hornet, &R::useArrivalVoice, &R::arrivalVoiceID, kHornetArrival);
    Voice(hornet, &R::useTauntVoice, &R::tauntVoiceID, kHornetTaunts);
    Voice(hornet, &R::useDefeatVoice, &R::defeatVoiceID, kHornetDefeat);
    records.push_back(hornet);

    // Jackal: a heavy twin-boom with guns and a tail gunner who spends a third of his time bombing the carrier.
    auto jackal = Base(1, Pilots()[1]);
    jackal.shieldMinimum = 22.0f;
    jackal.shieldMaximum = 26.0f;
    jackal.speedMinimum = 120.0f;
    jackal.speedMaximum = 135.0f;
    jackal.turnRateMaximum = 80.0f;
    jackal.turnAcceleration = 140.0f;
    jackal.awarenessDistance = 320.0f;
    // Slots 0 and 1 hold guns and slot 2 holds the ring guns.
    jackal.usePrimaryWeapon[0] = jackal.usePrimaryWeapon[1] = jackal.usePrimaryWeapon[2] = 1;
    jackal.primaryWeaponID[0] = jackal.primaryWeaponID[1] = kFighterGun;
    jackal.primaryWeaponID[2] = kBomberRingGuns;
    jackal.allowBehaviour2 = jackal.allowBehaviour5 = 1;
    jackal.canBank = 1;
    jackal.allowProgrammedManeuver[2] = 1;
    jackal.maneuverInterval = 5.0f;
    jackal.bankTime = 0.9f;
    jackal.bankHoldTime = 0.5f;
    jackal.useBombWeapon = 1;
    jackal.bombWeaponID = kBombs;
    jackal.carrierAttackShare = 35.0f;
    jackal.collisionDamage = 25.0f;
    jackal.destructionScore = 1500;
    jackal.destructionScoreLevelBonus = 150;
    Voice(jackal, &R::useArrivalVoice, &R::arrivalVoiceID, kJackalArrival);
    Voice(jackal, &R::useDepartureVoice, &R::departureVoiceID, kJackalDeparture);
    Voice(jackal, &R::useTauntVoice, &R::tauntVoiceID, kJackalTaunts);
    Voice(jackal, &R::useDefeatVoice, &R::defeatVoiceID, kJackalDefeat);
    records.push_back(jackal);

    // Silk: the quickest, with a missile rack and a gun, who circles the player and half-loops away.
    auto silk = Base(2, Pilots()[2]);
    silk.shieldMinimum = 12.0f;
    silk.shieldMaximum = 14.0f;
    silk.speedMinimum = 200.0f;
    silk.speedMaximum = 225.0f;
    silk.turnRateMaximum = 120.0f;
    silk.turnAcceleration = 260.0f;
    silk.awarenessDistance = 420.0f;
    // Silk fills slots 0 and 3 only, leaving slots 1 and 2 off.
    silk.usePrimaryWeapon[0] = silk.usePrimaryWeapon[3] = 1;
    silk.primaryWeaponID[0] = kEnemyMissileLauncher;
    silk.primaryWeaponID[3] = kFighterGun;
    silk.primaryWeaponAim = 3;
    silk.allowBehaviour2 = silk.allowBehaviour4 = 1;
    silk.canRoll = silk.canFlyInverted = 1;
    silk.allowProgrammedManeuver[3] = 1;
    silk.maneuverInterval = 3.0f;
    silk.rollTime = 0.45f;
    silk.loopTime = 1.0f;
    silk.invertedTime = 0.8f;
    silk.invertedHoldTime = 0.15f;
    silk.collisionDamage = 12.0f;
    silk.destructionScore = 1250;
    silk.destructionScoreLevelBonus = 125;
    // Silk gets only arrival and taunt voices, with no departure or defeat category.
    Voice(silk, &R::useArrivalVoice, &R::arrivalVoiceID, kSilkArrival);
    Voice(silk, &R::useTauntVoice, &R::tauntVoiceID, kSilkTaunts);
    records.push_back(silk);
    return records;
}

bool AddRecords(ContentFile& file)
{
    const std::vector<EnemyRoguePropertiesResource> records = Records();
    for (uint32_t r = 0; r < records.size(); ++r) {
        // A buffer the size of the record. WriteRecord lays the struct out into it in host byte
        // order before the file stores it as a raw resource.
        std::vector<uint8_t> data(sizeof(EnemyRoguePropertiesResource));
        const std::string name = std::string(Pilots()[r].nickname) + " (rogue)";
        // Each record is filed under its pilot's ID and the same "(rogue)" name its sheets use;
        // the loop stops at the first failure.
        if (!recordLayout<EnemyRoguePropertiesResource>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&records[r]), sizeof(records[r])}, data, MFile::hostEndianness)
            || !file.AddResource(EnemyRoguePropertiesResource::kType, Pilots()[r].id, name.c_str(), data))
            return false;
    }
    return true;
}

bool AddEnemyRogueContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios hold every rogue: the test scenario flies each of them
    // Pictures, then voices, then records; the && chain stops at the first part that fails.
    return AddPictures(file) && AddVoices(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddEnemyRogueContent, 42);

} // namespace
