// The save-game screen.
#include "screens/SaveGameScreen.h"

#include "screens/MenuScreen.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MString.h"
#include "foundation/MResource.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"
#include "shell/SavedGameManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int16_t kSaveControl = 0;
constexpr int16_t kCancelControl = 1;
constexpr int16_t kNameControl = 4;
constexpr const char* kDefaultName = "Saved game 1";
constexpr double kMessageGap = 30.0;

char saveFailedString[256] = {};
bool saveFailed = false;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of decimal digits plus one, as long as it needs to be, without leading zeros.
std::string AddOne(const std::string& digits)
{
    size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0')
        ++first;
    std::string number = digits.substr(first);
    for (size_t at = number.size(); at-- > 0;) {
        if (number[at] != '9') {
            ++number[at];
            return number;
        }
        number[at] = '0';
    }
    return "1" + number;
}

// The typed name with blanks cut at both ends.
MString StrippedName()
{
    MString name(GetEditItemText(kNameControl));
    name.Strip(' ', MString::kStripBoth);
    return name;
}

// Stores the running game under the typed name. A failed write leaves the old file; the game it added is taken
// out of the store again, so the list never shows a game the file does not hold.
bool SaveUnderTypedName()
{
    LOG_FUNCTION();
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    const char* typed = GetEditItemText(kNameControl);
    if (saves == nullptr)
        return LOG_FAILURE(false);
    const uint32_t before = saves->GetResourceCount();
    if (saves->SaveGameInformation(typed))
        return true;
    if (saves->GetResourceCount() > before) {
        MResource* added = saves->GetResource(saves->GetResourceCount() - 1);
        if (added != nullptr)
            (void)saves->DeleteResource(added->GetResourceID(), true);
    }
    LOG_TEXT("The game \"%s\" could not be saved.", typed);
    return LOG_FAILURE(false);
}

void RecordSavedName()
{
    std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", GetEditItemText(kNameControl));
}

void DrawMessage()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (!saveFailed || renderer == nullptr || !renderer->IsInitialized())
        return;
    ControlRectangle field;
    GetDialogControlRectangle(kNameControl, &field);
    renderer->DrawTextString(saveFailedString, kMediumFont, (field.left + field.right) / 2.0,
        field.bottom - kMessageGap, kScreenCoordinates, kJustifyCenter, 1.0, 0.3, 0.3, 0.0, 1.0);
}

} // namespace

bool IncrementGameName(char* name, size_t size)
{
    if (name == nullptr || size == 0)
        return false;
    std::string text(name, strnlen(name, size));
    if (text.empty()) {
        text = "Saved Game 1";
    } else {
        size_t end = text.size();
        while (end > 1 && text[end - 1] == ' ')
            --end;
        text.resize(end);
        if (IsDigit(text.back())) {
            size_t start = text.size();
            while (start > 0 && IsDigit(text[start - 1]))
                --start;
            text = text.substr(0, start) + AddOne(text.substr(start));
        } else {
            text += " 1";
        }
    }
    if (text.size() + 1 > size)
        return false;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

void SaveGameScreenIncrement()
{
    if (!IncrementGameName(lastGameNameUsed, sizeof(lastGameNameUsed)))
        LOG_MESSAGE("The next name of the series is too long; the last name is proposed again.");
}

void SaveGameScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    StartMenuBackground(kBackgroundPlainColor, 0);
    SetDefaultOkayButton(kSaveControl);
    SetDefaultCancelButton(kCancelControl);
    // The name in use before the proposal advances, put back on cancel.
    std::snprintf(lastGameNameSaved, sizeof(lastGameNameSaved), "%s", lastGameNameUsed);
    if (lastGameNameUsed[0] != 0) {
        SaveGameScreenIncrement();
        SetEditItemText(kNameControl, lastGameNameUsed);
    } else {
        SetEditItemText(kNameControl, kDefaultName);
    }
    SetEditItemSelection(kNameControl);
    CopyScreenText("The game could not be saved: the saved games file cannot be written.", saveFailedString,
        sizeof(saveFailedString));
    saveFailed = false;
}

void SaveGameScreen()
{
    BeginMenuScreenFrame();
    const MString name = StrippedName();
    SetDialogControlActive(kSaveControl, name.Length() > 0 && !name.IsWhite());
    DrawMessage();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        if (activated == kSaveControl) {
            saveFailed = !SaveUnderTypedName();
            if (!saveFailed) {
                RecordSavedName();
                LeaveMenuScreen(kBriefingMode);
            }
        } else if (activated == kCancelControl) {
            std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", lastGameNameSaved);
            LeaveMenuScreen(kBriefingMode);
        }
    }
    EndMenuScreenFrame();
}

void SaveGameScreenEnd()
{
    LOG_FUNCTION();
    if (SaveUnderTypedName())
        RecordSavedName();
}

const char* GetSaveGameScreenMessage()
{
    return saveFailed ? saveFailedString : "";
}
