// The scenario descriptor: initial state, file name rules and the texts the menu screens show.
#include "shell/Scenario.h"

#include "foundation/Logger.h"

#include <cstdio>
#include <ctime>

// Constant-initialized to null, so it already holds null before the global below runs its
// constructor, which points it at that global.
Scenario* Scenario::scenario = nullptr;
Scenario scenario;

Scenario::Scenario()
{
    scenario = this;
}

// The static pointer is cleared only while it still names this object; a Scenario constructed
// later has already taken it over.
Scenario::~Scenario()
{
    initialized = 0;
    if (scenario == this)
        scenario = nullptr;
}

bool Scenario::InitializeNewScenario()
{
    LOG_FUNCTION();
    creationDate = CurrentDate();
    modificationDate = creationDate;
    numberEdits = 0;
    fingerprint = 0;
    name.Clear();
    author.Clear();
    version.Clear();
    initialized = 1;
    LOG_RETURN(true);
}

void Scenario::Clear()
{
    initialized = 0;
    creationDate = {};
    modificationDate = {};
    numberEdits = 0;
    fingerprint = 0;
}

// The two pieces join to "Untitled.kstv", the same extension as kFileExtension.
void Scenario::SetScenarioFileName(const MString& newFileName)
{
    if (newFileName.Length() == 0) {
        fileName = "Untitled.";
        fileName += "kstv";
    } else {
        fileName = newFileName;
    }
}

void Scenario::SetScenarioPathAndFileName(const MPath& newPath, const MString& newFileName)
{
    path = newPath;
    SetScenarioFileName(newFileName);
}

void Scenario::SetModificationDate()
{
    modificationDate = CurrentDate();
}

MString Scenario::Keep(const char* text)
{
    textBuffer = text;
    return textBuffer;
}

// A null date gives an empty text, kept in the buffer like any other result.
MString Scenario::FormatDateString(const ScenarioDate* date)
{
    if (date == nullptr)
        return Keep("");
    char text[64];
    snprintf(text, sizeof(text), "%4d/%02d/%02d %02d:%02d:%02d", date->year, date->month, date->day, date->hour,
             date->minute, date->second);
    return Keep(text);
}

MString Scenario::GetCreationDate()
{
    return FormatDateString(&creationDate);
}

MString Scenario::GetModificationDate()
{
    return FormatDateString(&modificationDate);
}

// Both dates go through DateToSeconds the same way, so only their gap matters: a modification
// 129600 seconds after creation divides by 60, 60 and 24 into 1.5 and prints "1.5 days".
MString Scenario::GetCreationPeriod()
{
    const uint32_t created = static_cast<uint32_t>(DateToSeconds(creationDate));
    const uint32_t modified = static_cast<uint32_t>(DateToSeconds(modificationDate));
    const double days = static_cast<double>(modified - created) / 60.0 / 60.0 / 24.0;
    char text[64];
    snprintf(text, sizeof(text), "%0.1f days", days);
    return Keep(text);
}

MString Scenario::GetScenarioDistanceUnitScaleString()
{
    char text[64];
    snprintf(text, sizeof(text), "%0.2f", distanceUnitScale);
    return Keep(text);
}

MString Scenario::GetScenarioStartingMoneyString()
{
    char text[32];
    snprintf(text, sizeof(text), "%d", static_cast<int32_t>(startingMoney));
    return Keep(text);
}

MString Scenario::GetNumberEditsString()
{
    char text[32];
    snprintf(text, sizeof(text), "%d", static_cast<int32_t>(numberEdits));
    return Keep(text);
}

// A failed local-time conversion gives the all-zero date that Clear also uses.
Scenario::ScenarioDate Scenario::CurrentDate()
{
    const time_t now = time(nullptr);
    tm local {};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
        static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
        static_cast<uint16_t>(local.tm_min), static_cast<uint16_t>(local.tm_sec)};
}

// The fields go into a tm with the year counted from 1900 and the month from 0; timegm normalises
// out-of-range fields, so a month of 13 rolls into the next year.
int64_t Scenario::DateToSeconds(const ScenarioDate& date)
{
    tm broken {};
    broken.tm_year = static_cast<int>(date.year) - 1900;
    broken.tm_mon = static_cast<int>(date.month) - 1;
    broken.tm_mday = date.day;
    broken.tm_hour = date.hour;
    broken.tm_min = date.minute;
    broken.tm_sec = date.second;
    return static_cast<int64_t>(timegm(&broken));
}
