// Generator steps: "Pilots.kstv", the 43 talking-head placards of the enemy characters, and "Vix.kstv", the
// companion's three placards. Every placard is a sheet of frames the HUD walks through while the line plays.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "PortraitPainter.h"

#include <string>
#include <vector>

namespace {

using Character = PortraitPainter::Character;
using Expression = PortraitPainter::Expression;

// Each placard frame is painted on its own square canvas with this many pixels per side.
constexpr uint32_t kPlacardSize = 128;

// One enemy character. The label names both of its sheets. normalID and madID are the sheet IDs
// added to the content file. frameCount tells PlacardFrames how many frames to paint for each
// sheet.
struct EnemyEntry {
    const char* label;
    uint32_t normalID;
    uint32_t madID;      // equal to normalID when the character has one image
    uint32_t frameCount; // 4 for the animated characters, 2 for the static ones
    Character character;
};

// Builds a human Character from packed 0xRRGGBB values passed through Rgb. Fields not set here,
// such as eyes, trim and the feature flags, keep Character's defaults. Callers patch those
// afterwards.
Character Human(uint32_t skin, uint32_t hair, uint32_t clothes, uint32_t backdrop, PortraitPainter::Hair hairStyle,
                PortraitPainter::Headwear headwear)
{
    Character c;
    c.skin = Rgb(skin);
    c.hair = Rgb(hair);
    c.clothes = Rgb(clothes);
    c.backdrop = Rgb(backdrop);
    c.hairStyle = hairStyle;
    c.headwear = headwear;
    return c;
}

// Builds a non-human Character of the given species. Unlike Human, it sets the eye colour and
// always gives the same trim colour. Hair style and headwear stay at their defaults.
Character Creature(PortraitPainter::Species species, uint32_t skin, uint32_t eyes, uint32_t clothes, uint32_t backdrop)
{
    Character c;
    c.species = species;
    c.skin = Rgb(skin);
    c.eyes = Rgb(eyes);
    c.clothes = Rgb(clothes);
    c.backdrop = Rgb(backdrop);
    c.trim = Rgb(0xD8A040);
    return c;
}

// Builds the enemy table in the order WritePilots adds its sheets. Each call returns a fresh
// vector.
std::vector<EnemyEntry> Enemies()
{
    using P = PortraitPainter;
    std::vector<EnemyEntry> list;
    Character margrave = Human(0xE8C4A8, 0xD8D8D0, 0x5A5E66, 0x3A1E1E, P::kSlickedHair, P::kPeakedCap);
    margrave.moustache = true;
    margrave.monocle = true;
    margrave.medals = true;
    margrave.trim = Rgb(0xD8B040);
    margrave.jaw = 1.1;
    Character morva = Human(0xF0D8CC, 0x1A1020, 0x4A2060, 0x2A1030, P::kLongHair, P::kTiara);
    morva.feminine = true;
    morva.eyes = Rgb(0x8A2AA0);
    morva.faceWidth = 0.9;
    morva.jaw = 0.75;
    Character michel = Human(0xD8A888, 0x6A4A2A, 0x8A8A90, 0x203040, P::kShortHair, P::kGoggles);
    Character nastassja = Human(0xF2D0BC, 0xE0C060, 0x8A2020, 0x401818, P::kBobHair, P::kFlightHelmet);
    nastassja.feminine = true;
    nastassja.trim = Rgb(0xA02828);
    nastassja.jaw = 0.75;
    Character isobel = Human(0xC89070, 0x2A1A10, 0x305070, 0x1A2A40, P::kBobHair, P::kBeret);
    isobel.feminine = true;
    isobel.trim = Rgb(0x802030);
    isobel.jaw = 0.8;
    Character lance = Human(0xE0B090, 0x2A2A30, 0x303A30, 0x202A20, P::kSlickedHair, P::kNoHeadwear);
    lance.scar = true;
    lance.jaw = 1.2;
    // The variants copy margrave after its moustache, monocle, medals, trim and jaw are set, so
    // they inherit those and override only the fields listed. Moving these copies above those
    // assignments would lose the extras.
    Character margraveTank = margrave;
    margraveTank.headwear = P::kBeret;
    margraveTank.trim = Rgb(0x303030);
    margraveTank.clothes = Rgb(0x4A5030);
    Character margraveAdmiral = margrave;
    margraveAdmiral.clothes = Rgb(0x1A2240);
    margraveAdmiral.backdrop = Rgb(0x102040);
    // Like the margrave variants, iceQueen keeps morva's feminine face, eye colour, face width and
    // jaw, because it is copied after they are set.
    Character iceQueen = morva;
    iceQueen.headwear = P::kCrown;
    iceQueen.clothes = Rgb(0x9AC8E8);
    iceQueen.skin = Rgb(0xE0E8F4);
    iceQueen.backdrop = Rgb(0x204060);
    Character rodivad = Human(0xD0A080, 0xC03020, 0x202020, 0x301010, P::kSpikyHair, P::kNoHeadwear);
    rodivad.beard = true;
    Character jar = Creature(P::kBrainJar, 0xE8A0B0, 0x3A6EA5, 0x5A5E66, 0x202030);
    jar.monocle = true;
    Character astro = Human(0xE0B494, 0x7A5A3A, 0xD0D4D8, 0x10182A, P::kShortHair, P::kFlightHelmet);
    astro.trim = Rgb(0xE8E8F0);
    Character blackLightning = Human(0xB08060, 0x101010, 0x181818, 0x282838, P::kSpikyHair, P::kGoggles);
    Character varuvi = Human(0xC89878, 0x4A3020, 0x6A3A20, 0x3A2010, P::kShortHair, P::kNoHeadwear);
    varuvi.beard = true;
    varuvi.moustache = true;
    Character doradezo = Human(0xD8B090, 0x000000, 0x504040, 0x302828, P::kBald, P::kNoHeadwear);
    doradezo.scar = true;
    doradezo.faceWidth = 1.1;
    Character reginald = Human(0xF0C8B0, 0xA08060, 0x2A3A5A, 0x1A2440, P::kShortHair, P::kPeakedCap);
    reginald.moustache = true;
    reginald.medals = true;
    Character shada = Human(0xA87050, 0x101018, 0x302030, 0x281828, P::kLongHair, P::kNoHeadwear);
    shada.feminine = true;
    shada.eyePatch = true;
    shada.jaw = 0.8;
    Character smiles = Human(0xE8C0A0, 0xE0B030, 0x806020, 0x403010, P::kSpikyHair, P::kNoHeadwear);
    Character whiteKnight = Creature(P::kRobot, 0xE8ECF0, 0x40C0FF, 0xC0C8D0, 0x203040);

    // An entry whose madID equals its normalID gets one sheet. The others get a normal sheet and a
    // mad sheet under consecutive IDs.
    list.push_back({"Margrave von Rozadorizar - Normal & Mad - Animated", 54000, 54001, 4, margrave});
    list.push_back({"Morva - Normal & Mad - Animated", 54002, 54003, 4, morva});
    list.push_back({"Michel Voreru - Normal & Shocked - Animated", 54004, 54004, 4, michel});
    list.push_back({"Nastassja Doridevor - Normal & Mad - Animated", 54005, 54006, 4, nastassja});
    list.push_back({"Isobel Rurur - Normal & Mad - Animated", 54007, 54008, 4, isobel});
    list.push_back({"Lance Duvur - Normal & Mad - Animated", 54009, 54010, 4, lance});
    list.push_back({"Ruzudodo - Animated", 54011, 54011, 4, Creature(P::kAlien, 0xC0A060, 0x000000, 0x604020, 0x302010)});
    list.push_back({"Blasa - Animated", 54012, 54012, 4, Creature(P::kRobot, 0xC8602A, 0xFFD040, 0x503020, 0x301808)});
    list.push_back({"Cerulean - Animated", 54013, 54013, 4, Creature(P::kRobot, 0x4A7ACA, 0x80F0FF, 0x203060, 0x101830)});
    list.push_back({"Vermilion - Animated", 54014, 54014, 4, Creature(P::kRobot, 0xD0402A, 0xFFE080, 0x602018, 0x300C08)});
    list.push_back({"Viridian - Animated", 54015, 54015, 4, Creature(P::kRobot, 0x3A9A6A, 0xC0FF80, 0x1A4A30, 0x0C2418)});
    list.push_back({"Astro - Static", 54016, 54016, 2, astro});
    list.push_back({"Bacon - Static", 54017, 54017, 2, Creature(P::kSwine, 0xF0A8A8, 0x203040, 0x4A6A8A, 0x3A2830)});
    list.push_back({"Black Lightning - Static", 54018, 54018, 2, blackLightning});
    list.push_back({"Cobra - Static", 54019, 54019, 2, Creature(P::kSerpent, 0x8A9A3A, 0xE0D020, 0x303818, 0x1A200C)});
    list.push_back({"Copperhead - Static", 54020, 54020, 2, Creature(P::kSerpent, 0xB8703A, 0xF0C040, 0x402818, 0x24140A)});
    list.push_back({"Varuvi - Static", 54021, 54021, 2, varuvi});
    list.push_back({"Doradezo - Static", 54022, 54022, 2, doradezo});
    list.push_back({"Reginald - Static", 54023, 54023, 2, reginald});
    list.push_back({"Shada - Static", 54024, 54024, 2, shada});
    list.push_back({"Smiles - Static", 54025, 54025, 2, smiles});
    list.push_back({"Tiger - Static", 54026, 54026, 2, Creature(P::kFeline, 0xE8902A, 0x90E040, 0x303030, 0x302010)});
    list.push_back({"Viper - Static", 54027, 54027, 2, Creature(P::kSerpent, 0x6A3A8A, 0xFF4040, 0x201830, 0x140C1C)});
    list.push_back({"White Knight - Static", 54028, 54028, 2, whiteKnight});
    list.push_back({"Margrave in a Jar - Normal & Mad - Animated", 54029, 54030, 4, jar});
    list.push_back({"Margrave the Panzermeister - Normal & Mad - Animated", 54031, 54032, 4, margraveTank});
    list.push_back({"Margrave the Admiral - Normal & Mad - Animated", 54033, 54034, 4, margraveAdmiral});
    list.push_back({"Morva on Ice Queen - Normal & Mad - Animated", 54035, 54036, 4, iceQueen});
    list.push_back({"Rodivad - Normal & Mad - Animated", 54037, 54038, 4, rodivad});
    list.push_back({"Pteranodon - Normal & Mad - Animated", 54039, 54040, 4,
                    Creature(P::kReptileBird, 0x7A8A6A, 0xF0C020, 0x3A4030, 0x20281A)});
    list.push_back({"Zeb - Normal & Mad - Animated", 54041, 54042, 4, Creature(P::kAlien, 0x8AB0A0, 0x000000, 0x405060, 0x102028)});
    return list;
}

// Paints one sheet, each frame on a fresh canvas, using the expression Talking derives from base
// and an index. Two-frame sheets pass indices 0 and 2, so a static character uses the same Talking
// indices as frames 0 and 2 of a four-frame sheet. Four-frame sheets pass 0, 1, 2 and 3.
std::vector<SpritePicture> PlacardFrames(const Character& character, const Expression& base, uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(kPlacardSize, kPlacardSize);
        Expression e = PortraitPainter::Talking(base, frames == 2 ? frame * 2 : frame);
        PortraitPainter::PaintPlacard(canvas, character, e);
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

bool WritePilots(const std::filesystem::path& data)
{
    // Sheets collect in this ContentFile. Write is reached only after every AddSheet has
    // succeeded, and the first failure returns false before it.
    ContentFile file("Pilots.kstv");
    SheetSettings settings;
    // Every sheet of this step shares one settings object, with a frame rate of 8.0.
    settings.frameRate = 8.0;
    for (const EnemyEntry& entry : Enemies()) {
        // Starts from the default expression. The two cases below adjust it, one by sheet ID and
        // one by label.
        Expression normal;
        // The entry with ID 54004 has no separate mad sheet, so this mild worry is its only
        // expression.
        if (entry.normalID == 54004) // shocked rather than mad
            normal.worry = 0.4;
        // rfind from position 0 can only match at the start, so this is a prefix test. "Smiles -
        // Static" matches, but a label that merely contains the word later would not.
        if (std::string(entry.label).rfind("Smiles", 0) == 0)
            normal.smile = 1.0;
        if (!file.AddSheet(entry.normalID, entry.label, PlacardFrames(entry.character, normal, entry.frameCount), settings))
            return false;
        if (entry.madID != entry.normalID) {
            // The mad expression copies the normal one, so any worry set above carries over. Anger
            // is set to full and the smile is cleared on top of it.
            Expression mad = normal;
            mad.anger = 1.0;
            mad.smile = 0.0;
            // The mad sheet reuses the entry's label, so only its ID tells it apart from the
            // normal sheet.
            if (!file.AddSheet(entry.madID, entry.label, PlacardFrames(entry.character, mad, entry.frameCount), settings))
                return false;
        }
    }
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WritePilots, 50);

bool WriteVix(const std::filesystem::path& data)
{
    ContentFile file("Vix.kstv");
    SheetSettings settings;
    settings.frameRate = 8.0;
    // The companion comes from PortraitPainter rather than from a table. Its three sheets always
    // have four frames.
    const Character vix = PortraitPainter::Companion();
    Expression normal;
    Expression worried;
    // The worried expression also zeroes the smile explicitly. Normal and cheerful leave their
    // other fields at the defaults.
    worried.worry = 1.0;
    worried.smile = 0.0;
    Expression cheerful;
    cheerful.smile = 1.0;
    // The || chain stops at the first AddSheet that returns false, so the later sheets are skipped
    // and Write is never called. The IDs run 56000 to 56002 in order.
    if (!file.AddSheet(56000, "Vix - Normal", PlacardFrames(vix, normal, 4), settings) ||
        !file.AddSheet(56001, "Vix - Worried", PlacardFrames(vix, worried, 4), settings) ||
        !file.AddSheet(56002, "Vix - Cheerful", PlacardFrames(vix, cheerful, 4), settings))
        return false;
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteVix, 60);

} // namespace
