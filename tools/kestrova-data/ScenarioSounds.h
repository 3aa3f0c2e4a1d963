// The generated scenarios' sound helpers shared by the families' contributions: sample clipping and one effect.
#pragma once

#include <cstdint>
#include <vector>

class ContentFile;

namespace scenariosounds {

// The sample rate of every generated scenario sound.
inline constexpr uint32_t kRate = 11025;

// -1..1 to a 16-bit sample, clipped.
int16_t Clip(double value);
// A 'SEFF' sound effect of 16-bit mono samples at kRate in one sound category.
bool AddEffect(ContentFile& file, uint32_t id, const char* name, uint32_t categoryID, const std::vector<int16_t>& samples);
// A sound category and the effects it plays at random.
struct CategoryPlan {
    uint32_t id;
    const char* name;
    std::vector<std::vector<int16_t>> effects;
};
// Each category's 'SCAT' record, then its effects named "<category> <n>" under consecutive IDs from firstEffectID.
bool AddCategories(ContentFile& file, const std::vector<CategoryPlan>& categories, uint32_t firstEffectID);
// A line spoken over the radio at kRate (SpeechSynthesis.cpp): the speech synthesiser's voice, band-limited and a
// little overdriven; a rising two-tone call sign where the synthesiser is missing. The same on every run. `text`
// holds letters, digits, spaces and ".,!?'-" only.
std::vector<int16_t> RadioLine(const char* text, uint32_t pitch);

// A 'SCAT' sound category of the given ID with one 'SEFF' effect per sample list, numbered from *nextEffectID on
// (advanced past them) and named after the category.
bool AddCategory(ContentFile& file, uint32_t categoryID, const char* name,
                 const std::vector<std::vector<int16_t>>& effects, uint32_t* nextEffectID);

} // namespace scenariosounds
