// Generator step: "Texts.kstv", the program's own texts: the help page's twelve tips and the credits page's names.
#include "ContentFile.h"
#include "GeneratorStep.h"
#include "TextsContent.h"

#include "foundation/MResource.h"

#include <string>
#include <vector>

namespace {

// Odd tips in help colour 1 (light cyan), even ones in colour 5 (light blue), an empty line between two tips.
const char* const kTips[TextsContent::kHelpTipCount] = {
    "Lift off from the carrier and shoot down the raiders' planes and helicopters, then take on their bosses and rogue "
    "pilots.",
    "Land on the carrier to refuel, have the deck crew repair your plane and switch planes. Line up with the middle of "
    "the runway, either way along it, follow the arrows and let go of the controls.",
    "Catch the goodies that drift down on parachutes: better bombs, guns and missiles, points, fuel, shields and more.",
    "Some goodies are parts a level cannot be finished without, such as time machine components and microchips.",
    "Bomb the gun emplacements, jeeps and trucks on the ground to put them out of the fight.",
    "Roll, stall and loop out of the way of enemy fire. Hold roll with left or right, or hold loop, for a full barrel "
    "roll or loop; let go as the move begins for a knife-edge pass or a half loop.",
    "The afterburner gets you out of trouble and across the map fast, but it drinks fuel and widens your turns.",
    "Cut a big boss's tentacles away first; then bomb the bosses on the ground and shoot down the ones in the air.",
    "Fly into a teleporter to be carried across the map. Some drop you anywhere, others always lead to the same "
    "partner: use them to your advantage.",
    "Keep clear of the air barriers: some can be shot away, but flying into one damages your plane.",
    "Some enemy platforms keep launching fresh aircraft: destroy them early, or the Margrave's squadrons will swarm "
    "you.",
    "Watch the carrier's health: enemy bombers go after it, its guns weaken as it is hit, and if it goes down the game "
    "is over at once.",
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
