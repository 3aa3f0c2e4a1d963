// Generator step: "Texts.kstv", the program's own texts: the help page's twelve tips and the credits page's names.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "TextsContent.h"

#include "foundation/MResource.h"

#include <string>
#include <vector>

namespace {

// Odd tips in help colour 1 (light cyan), even ones in colour 5 (light blue), an empty line between two tips. The
// keys named are the default keyboard set's, by the names the control-set screens give them.
const char* const kTips[TextsContent::kHelpTipCount] = {
    "Keys: Left Arrow and Right Arrow turn, Up Arrow is the afterburner, Down Arrow strafes. Space fires the guns, "
    "Alt the missiles and Shift drops bombs. Tap the key for each shot: holding it fires once, but in machine gun "
    "mode (a goody) a weapon fires while its key is held. Escape pauses the game.",
    "Ctrl loops, Z rolls (with Left or Right Arrow held), X is the aerobrake. Hold them for a full loop or barrel "
    "roll; let go as the move begins for a half loop or a knife-edge pass.",
    "Lift off from the carrier and shoot down the raiders' planes and helicopters, then take on their bosses and rogue "
    "pilots.",
    "To land: fly along the carrier's runway, either way, lined up with its middle; follow the arrows and let go of "
    "the keys. A landing gives half a tank; the planes waiting on deck refuel and repair.",
    "Watch the fuel bar on the panel: land on the carrier before it runs dry, or catch a fuel goody. A plane out of fuel "
    "falls.",
    "Catch the goodies that drift down on parachutes: better guns, missiles and bombs, points, fuel, shields and more. "
    "Time machine parts are not caught: fly into them to push them to the carrier, and never shoot them.",
    "Bomb the gun emplacements, jeeps and trucks on the ground to put them out of the fight.",
    "The afterburner gets you out of trouble and across the map fast, but it drinks fuel and widens your turns.",
    "Cut a big boss's tentacles away first; then bomb the bosses on the ground and shoot down the ones in the air.",
    "Fly into a teleporter to be carried across the map. Some drop you anywhere, others always lead to the same "
    "partner.",
    "Keep clear of the air barriers: some can be shot away, but flying into one damages your plane.",
    "Guard the carrier from enemy bombers: if it goes down, the game is over. The keys can be changed in the "
    "keyboard sets.",
};

// The names of the credits page, in the page's order: two executive producers, the project lead, the lead
// coder, two more coders, the lead artist, four artists, three game designers, two sound designers, the port's
// coder, five voices and two musicians; then four lines of thanks.
const char* const kCreditNames[TextsContent::kCreditNameCount + TextsContent::kCreditThanksCount] = {
    "Ilse Marwood", "Tobias Renk",
    "Petra Quillan",
    "Jonah Vesterlund",
    "Mara Okonkwo", "Dev Haldane",
    "Sunniva Brekke",
    "Lio Castellan", "Ada Pirozzi", "Rune Kallio", "Noor Benali",
    "Henrik Aasen", "Celia Montford", "Ravi Sethuram",
    "Oona Lindqvist", "Bastien Leclair",
    "Karel Dvorsky",
    "Greta Holm", "Amos Feld", "Juno Varga", "Milo Achterberg", "Sabine Roux",
    "Theo Brannigan", "Lucia Amarante",
    "Everyone who flew the early builds and told us where it hurt",
    "The harbour cafe that kept the coffee coming",
    "Our families, for their patience during the long nights",
    "And you, for taking off with us",
};

std::vector<uint8_t> Terminated(const std::string& text)
{
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

bool WriteTexts(const std::filesystem::path& data)
{
    std::string help;
    for (int32_t tip = 0; tip < TextsContent::kHelpTipCount; ++tip) {
        help += tip % 2 == 0 ? "<c1>" : "<c5>";
        help += kTips[tip];
        if (tip + 1 < TextsContent::kHelpTipCount)
            help += "\r\r";
    }
    std::string names;
    for (const char* name : kCreditNames) {
        names += name;
        names += '\r';
    }
    ContentFile file(TextsContent::kFileName);
    const uint32_t text = MResource::MakeType("TEXT");
    if (!file.AddResource(text, TextsContent::kHelpTextID, "Help", Terminated(help))
        || !file.AddResource(text, TextsContent::kCreditNamesID, "Credits", Terminated(names)))
        return false;
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteTexts, 60);

} // namespace
