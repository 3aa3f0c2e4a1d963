// What "Texts.kstv" holds: the game reads the same IDs (display/ApplicationTexts.h).
#pragma once

#include "display/ApplicationTexts.h"

#include <cstdint>

namespace TextsContent {

inline constexpr const char* kFileName = ApplicationTexts::kFileName;
inline constexpr int16_t kHelpTextID = ApplicationTexts::kHelpTextID;
inline constexpr int16_t kCreditNamesID = ApplicationTexts::kCreditNamesID;
inline constexpr int32_t kHelpTipCount = 12;
inline constexpr int32_t kCreditNameCount = ApplicationTexts::kCreditNameCount;
inline constexpr int32_t kCreditThanksCount = ApplicationTexts::kCreditThanksCount;

} // namespace TextsContent
