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

// A family's sound category and the effects it picks from.
struct Category {
    uint32_t id;
    const char* name;
    std::vector<std::vector<int16_t>> effects;
};
// Each category's 'SCAT' record, then its effects as 'SEFF' IDs from `firstEffectID` on, named "<category> <n>".
bool AddCategories(ContentFile& file, const std::vector<Category>& categories, uint32_t firstEffectID);

} // namespace scenariosounds
