// The generated scenarios' billboards: a lettered banner for each of the twenty level events, coloured by what
// the event means to the player, and the radio line spoken with it.
#include "BillboardContent.h"

#include "Canvas.h"
#include "ContentFile.h"
#include "InterfacePainter.h"
#include "Preview.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"
#include "TextStamp.h"

#include "shell/GameLevelPropertiesResource.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFirstBillboardSpriteID = 30100; // 'SPRT', one per event
constexpr uint32_t kBillboardVoiceCategoryID = 1120; // 'SCAT'
constexpr uint32_t kFirstBillboardVoiceID = 21100;   // 'SEFF', one per event, played by the billboard directly
constexpr const char* kBold = "DejaVu Sans:bold";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr uint32_t kEvents = 20;

enum class Tone : uint8_t { Go, Threat, Victory, Order };

struct EventBanner {
    const char* title;
    const char* line; // spoken over the radio
    Tone tone;
    uint32_t moveType;
};

constexpr EventBanner kBanners[kEvents] = {
    {"MISSION START", "Kestrova flight, you are cleared. Good hunting.", Tone::Go, 1},
    {"BACK IN ACTION", "Back in the air. Stay sharp.", Tone::Go, 4},
    {"WE'RE HIT", "We're hit!", Tone::Threat, 0},
    {"MORE BANDITS", "More bandits inbound.", Tone::Threat, 2},
    {"REINFORCEMENTS", "Enemy reinforcements on radar.", Tone::Threat, 1},
    {"HEAVY ARMOUR", "Heavy armour ahead.", Tone::Threat, 3},
    {"ARMOUR DOWN", "Ground boss destroyed.", Tone::Victory, 4},
    {"ROGUE ACE", "A rogue ace has joined the fight.", Tone::Threat, 5},
    {"ROGUES DOWN", "Rogues are down.", Tone::Victory, 1},
    {"SERPENT RISING", "Something big is moving below.", Tone::Threat, 2},
    {"SERPENT SLAIN", "The serpent is finished.", Tone::Victory, 4},
    {"SKY FORTRESS", "Sky fortress approaching.", Tone::Threat, 0},
    {"FORTRESS DOWN", "The fortress is going down!", Tone::Victory, 1},
    {"FIND THE PARTS", "Components still missing. Search the area.", Tone::Order, 3},
    {"PARTS SECURED", "All components secured.", Tone::Victory, 4},
    {"ESCORT THE CARRIER", "Escort the carrier to the warp point.", Tone::Order, 1},
    {"LAND ON CARRIER", "Bring her home. Land on the carrier.", Tone::Order, 5},
    {"TOUCHDOWN", "Touchdown. Well flown.", Tone::Victory, 4},
    {"AIR CLEAR", "Air units destroyed.", Tone::Victory, 1},
    {"GROUND CLEAR", "Ground units destroyed.", Tone::Victory, 4},
};

struct TonePaint {
    uint32_t face, ink, stripe;
};
TonePaint PaintOf(Tone tone)
{
    switch (tone) {
    case Tone::Go: return {0x2A70C8, 0xF0F8FF, 0x9AD0FF};
    case Tone::Threat: return {0xB82818, 0xFFF0D8, 0xFFB040};
    case Tone::Victory: return {0x2C9A48, 0xF0FFF0, 0xB8FFB0};
    case Tone::Order: return {0xC08A18, 0x201808, 0xFFF0A0};
    }
    return {0x808080, 0xFFFFFF, 0xFFFFFF};
}

// A 256 x 64 banner: a bevelled panel in the tone's colour, chevrons pointing the way it flies in, the title.
SpritePicture Banner(const EventBanner& banner)
{
    const TonePaint paint = PaintOf(banner.tone);
    Canvas canvas(256, 64);
    InterfacePainter::Panel(canvas, 3, 5, 253, 59, 12, Rgb(paint.face), 0.94);
    const bool fromRight = banner.moveType <= 2;
    Shape chevrons;
    for (int i = 0; i < 3; ++i) {
        const double x = 14.0 + i * 8.0;
        const double tip = fromRight ? x : x + 7.0, back = fromRight ? x + 7.0 : x;
        chevrons.push_back({{back, 18}, {tip, 32}, {back, 46}, {back + (fromRight ? 3.0 : -3.0), 46},
            {tip + (fromRight ? 3.0 : -3.0), 32}, {back + (fromRight ? 3.0 : -3.0), 18}});
        const double rx = 256.0 - x;
        const double rtip = fromRight ? rx - 7.0 : rx, rback = fromRight ? rx : rx - 7.0;
        chevrons.push_back({{rback, 18}, {rtip, 32}, {rback, 46}, {rback + (fromRight ? 3.0 : -3.0), 46},
            {rtip + (fromRight ? 3.0 : -3.0), 32}, {rback + (fromRight ? 3.0 : -3.0), 18}});
    }
    canvas.Fill(chevrons, Rgb(paint.stripe), BlendMode::kAtop, 0.85);
    const std::string title = banner.title;
    const double size = title.size() > 14 ? 17.0 : 21.0;
    TextStamp::Draw(canvas, title, kBold, kBoldFile, size, 128, 40, Rgb(paint.ink), 1.0);
    return canvas.ToPicture();
}

bool AddBillboardContent(GeneratedScenario, ContentFile& file)
{
    std::vector<SpritePicture> banners;
    for (uint32_t event = 0; event < kEvents; ++event) {
        banners.push_back(Banner(kBanners[event]));
        const std::string name = std::string("Billboard ") + kBanners[event].title;
        if (!file.AddSheet(kFirstBillboardSpriteID + event, name.c_str(), {banners.back()}))
            return false;
    }
    if (Preview::Enabled())
        (void)Preview::WriteGrid("billboards", banners, 4);
    // The voices are the same in both scenarios; synthesised once per run.
    static std::vector<std::vector<int16_t>> voices;
    if (voices.empty()) {
        for (uint32_t event = 0; event < kEvents; ++event)
            voices.push_back(scenariosounds::RadioLine(kBanners[event].line, 95 + 5 * (event % 3)));
    }
    uint32_t next = kFirstBillboardVoiceID;
    return scenariosounds::AddCategory(file, kBillboardVoiceCategoryID, "Billboard voice", voices, &next);
}

} // namespace

void PlanLevelBillboards(GameLevelPropertiesResource& level)
{
    for (uint32_t event = 0; event < kEvents; ++event) {
        level.billboardDefined[event] = 1;
        level.billboardImageIDs[event] = kFirstBillboardSpriteID + event;
        level.billboardSoundIDs[event] = kFirstBillboardVoiceID + event;
        level.billboardMoveTypes[event] = kBanners[event].moveType;
        level.billboardDisplayTimes[event] = 2.5f;
        // The level's opening and the warnings are shown larger.
        level.billboardSizes[event] = event == 0 || kBanners[event].tone == Tone::Threat ? 150.0f : 120.0f;
    }
}

KESTROVA_SCENARIO_CONTENT(AddBillboardContent, 30);
