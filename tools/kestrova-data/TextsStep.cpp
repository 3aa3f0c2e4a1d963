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
    "Lift off from the carrier, knock the raiders' planes and helicopters out of the sky, then take on their "
    "bosses and the rogue pilots who fly for them.",
    "Bring your plane down on the carrier to refuel and to have the deck crew patch it up; while you are aboard "
    "you may also switch to another plane. Line up with the middle of the runway, either way along it, follow the "
    "arrows and let go of the controls: the plane settles by itself.",
    "Parachutes carry goodies: catch them for better bombs, guns and missiles, for points, fuel and shields, and "
    "for a good deal more besides.",
    "A few goodies are parts the level cannot be finished without, such as the components of the time machine and "
    "its microchips: gather them all before you head for the warp point.",
    "Gun emplacements, jeeps and trucks sit on the ground: bomb them to put them out of the fight.",
    "Roll, stall and loop to slip out of the way of enemy fire. Hold the roll key with left or right, or hold the "
    "loop key, for a full barrel roll or loop; let go just as the move begins for a knife-edge pass or a half loop "
    "that turns you about.",
    "The afterburner gets you out of trouble and across the map in a hurry, but it drinks fuel and widens every "
    "turn you make.",
    "Against the big bosses, cut their tentacles away first. Then bomb the ones that sit on the ground, and bring "
    "down the flying ones with bullets, beams and missiles.",
    "Teleporters carry you across the map when you fly into them. Some drop you anywhere at all, others always lead "
    "to the same partner: learn which is which and use them to your advantage.",
    "Keep clear of the air barriers: some can be shot away, but flying into one damages your plane.",
    "Some enemy platforms keep launching fresh aircraft. Destroy them early, or the Margrave's squadrons will soon "
    "swarm all over you.",
    "Watch the carrier's health: enemy bombers go after it. The more it is hit, the less its own guns can do, and "
    "if it goes down the game ends on the spot.",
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
