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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Control ids in the save dialog: Save button, Cancel button and the name field.
constexpr int16_t kSaveControl = 0;
constexpr int16_t kCancelControl = 1;
constexpr int16_t kNameControl = 4;
constexpr const char* kDefaultName = "Saved game 1";
// Distance subtracted from the bottom of the name field to place the failure message.
constexpr double kMessageGap = 30.0;

// Localized in Start. saveFailed is reset there and set by each Save press whose write fails.
char saveFailedString[256] = {};
bool saveFailed = false;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of `digits` (`count` of them) plus one, written to `out` without leading zeros; the number of
// characters written (at most count + 1).
size_t AddOne(const char* digits, size_t count, char* out)
{
    size_t first = 0;
    while (first + 1 < count && digits[first] == '0')
        ++first;
    size_t length = count - first;
    std::memcpy(out + 1, digits + first, length);
    size_t at = length;
    while (at > 0 && out[at] == '9')
        out[at--] = '0';
    if (at > 0) {
        ++out[at];
        std::memmove(out, out + 1, length);
        return length;
    }
    out[0] = '1';
    return length + 1;
}

// The typed name with blanks cut at both ends.
MString StrippedName()
{
    // The blank check in SaveGameScreen uses this stripped copy, while saving uses the raw typed
    // text.
    MString name(GetEditItemText(kNameControl));
    name.Strip(' ', MString::kStripBoth);
    return name;
}

// Stores the running game under the typed name. A failed write leaves the old file; the game it added is taken
// out of the store again, so the list never shows a game the file does not hold.
bool SaveUnderTypedName()
{
    // The resource count is compared before and after the attempt. After a failure, the last
    // resource is taken to be the one the attempt added. A missing manager fails at once.
    LOG_FUNCTION();
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    const char* typed = GetEditItemText(kNameControl);
    if (saves == nullptr)
        return LOG_FAILURE(false);
    const uint32_t before = saves->GetResourceCount();
    if (saves->SaveGameInformation(typed))
        LOG_RETURN(true);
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
    // The typed text, cut to the buffer, becomes the series base; the next Start proposes its
    // successor.
    std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", GetEditItemText(kNameControl));
}

void DrawMessage()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    // Drawn only after a failed save and with an initialized renderer. The message is centred on
    // the name field in a reddish colour.
    if (!saveFailed || renderer == nullptr || !renderer->IsInitialized())
        return;
    ControlRectangle field;
    GetDialogControlRectangle(kNameControl, &field);
    renderer->DrawTextString(saveFailedString, kMediumFont, (field.left + field.right) / 2.0,
        field.bottom - kMessageGap, kScreenCoordinates, kJustifyCenter, 1.0, 0.3, 0.3, 0.0, 1.0);
}

} // namespace

// The name is trimmed, then either its trailing number is incremented or " 1" is appended.
// "Mission 9  " becomes "Mission 10" and "Alpha" becomes "Alpha 1". An unterminated name counts as
// size characters.
bool IncrementGameName(char* name, size_t size)
{
    if (name == nullptr || size == 0)
        return false;
    // Plain character buffers: the result may be one character longer than the name, or two with " 1".
    const size_t length = strnlen(name, size);
    static constexpr char kFirstName[] = "Saved Game 1";
    // A scratch buffer large enough for two added characters plus the terminator, and at least
    // large enough for "Saved Game 1".
    std::vector<char> next(std::max(length + 3, sizeof(kFirstName)), 0);
    size_t used = 0;
    if (length == 0) {
        used = sizeof(kFirstName) - 1;
        std::memcpy(next.data(), kFirstName, used);
    } else {
        size_t end = length;
        while (end > 1 && name[end - 1] == ' ')
            --end;
        if (IsDigit(name[end - 1])) {
            size_t start = end;
            while (start > 0 && IsDigit(name[start - 1]))
                --start;
            std::memcpy(next.data(), name, start);
            used = start + AddOne(name + start, end - start, next.data() + start);
        } else {
            std::memcpy(next.data(), name, end);
            next[end] = ' ';
            next[end + 1] = '1';
            used = end + 2;
        }
    }
    // The name is written only after this check, so a false return leaves it intact.
    if (used + 1 > size)
        return false;
    std::memcpy(name, next.data(), used);
    name[used] = 0;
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
    // The proposal is selected so that typing replaces it.
    SetEditItemSelection(kNameControl);
    CopyScreenText("The game could not be saved: the saved games file cannot be written.", saveFailedString,
        sizeof(saveFailedString));
    saveFailed = false;
    LOG_EXIT();
}

void SaveGameScreen()
{
    BeginMenuScreenFrame();
    const MString name = StrippedName();
    // Save stays inactive while the name is empty or blank after stripping.
    SetDialogControlActive(kSaveControl, name.Length() > 0 && !name.IsWhite());
    DrawMessage();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        if (activated == kSaveControl) {
            // A failed save keeps the screen open with the message; only success records the name
            // and leaves.
            saveFailed = !SaveUnderTypedName();
            if (!saveFailed) {
                RecordSavedName();
                LeaveMenuScreen(kBriefingMode);
            }
        } else if (activated == kCancelControl) {
            // Cancel puts back the name held before the proposal advanced.
            std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", lastGameNameSaved);
            LeaveMenuScreen(kBriefingMode);
        }
    }
    EndMenuScreenFrame();
}

void SaveGameScreenEnd()
{
    LOG_FUNCTION();
    // Another save under the currently typed name. The name is recorded only when that save
    // succeeds.
    if (SaveUnderTypedName())
        RecordSavedName();
    LOG_EXIT();
}

const char* GetSaveGameScreenMessage()
{
    return saveFailed ? saveFailedString : "";
}
