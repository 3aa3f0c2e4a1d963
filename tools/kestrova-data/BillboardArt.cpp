// The generated scenarios' billboard art: a lettered banner for each of the twenty level events, coloured by what
// the event means to the player, and the radio line spoken with it.
#include "BillboardContent.h"

#include "Canvas.h"
#include "ContentFile.h"
#include "InterfacePainter.h"
#include "Preview.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"
#include "TextStamp.h"

#include <string>
#include <vector>

namespace {

using namespace billboards;

constexpr const char* kBold = "DejaVu Sans:bold";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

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
SpritePicture Paint(const EventBanner& banner)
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
        banners.push_back(Paint(Banner(event)));
        const std::string name = std::string("Billboard ") + Banner(event).title;
        if (!file.AddSheet(kFirstSpriteID + event, name.c_str(), {banners.back()}))
            return false;
    }
    if (Preview::Enabled())
        (void)Preview::WriteGrid("billboards", banners, 4);
    // The voices are the same in both scenarios; synthesised once per run.
    static std::vector<std::vector<int16_t>> voices;
    if (voices.empty()) {
        for (uint32_t event = 0; event < kEvents; ++event)
            voices.push_back(scenariosounds::RadioLine(Banner(event).line, 95 + 5 * (event % 3)));
    }
    uint32_t next = kFirstVoiceID;
    return scenariosounds::AddCategory(file, kVoiceCategoryID, "Billboard voice", voices, &next);
}

} // namespace

KESTROVA_SCENARIO_CONTENT(AddBillboardContent, 30);
