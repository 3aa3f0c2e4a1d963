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

// A 'SCAT' sound category of the given ID with one 'SEFF' effect per sample list, numbered from *nextEffectID on
// (advanced past them) and named after the category.
bool AddCategory(ContentFile& file, uint32_t categoryID, const char* name,
                 const std::vector<std::vector<int16_t>>& effects, uint32_t* nextEffectID);

} // namespace scenariosounds
