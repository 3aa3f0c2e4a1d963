// The program's own texts (help page, credits names): the content file that holds them, kept open for the text
// renderer's resource form of ReadTextBlock.
#pragma once

#include <cstdint>
#include <cstddef>

class MResourceFile;

// One container for the run, opened at start-up with the text renderer and closed at exit; without the file the
// help page and the credits names are simply missing. Main thread only.
class ApplicationTexts {
public:
    static constexpr const char* kFileName = "Texts.kstv";
    // 'TEXT' resources of the file.
    static constexpr int16_t kHelpTextID = 8000;
    static constexpr int16_t kCreditNamesID = 27000;
    // The credits names: one per line (carriage returns), the names first, then the lines of thanks.
    static constexpr int32_t kCreditNameCount = 24;
    static constexpr int32_t kCreditThanksCount = 4;

    ApplicationTexts() = delete;

    // Opens the file in the data folder and hands it to the text renderer; false (logged) when it cannot be opened.
    static bool Open();
    static void Close();
    // The text of a 'TEXT' resource of the file, cut to the buffer; false (and the buffer empty) when the file or
    // the resource is missing.
    static bool CopyText(int16_t resourceID, char* buffer, size_t size);
    [[nodiscard]] static MResourceFile* File();
};
