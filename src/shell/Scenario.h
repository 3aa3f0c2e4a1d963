// The descriptor of the scenario being loaded or played: its file, texts, dates, units and starting money.
#pragma once

#include "foundation/MPath.h"
#include "foundation/MString.h"
#include "foundation/RecordLayout.h"

#include <cstdint>

// One object for the run, the global `scenario`; Scenario::scenario points at it. The scenario loader fills it
// (file name and fingerprint when the file opens, texts and units from the first two load items); saved games,
// score tables and the screens read it. Main thread only.
class Scenario {
public:
    // A scenario's 'DATE' resources hold this 12-byte record in the file's byte order.
#pragma pack(push, 1)
    struct ScenarioDate {
        uint16_t year;
        uint16_t month;
        uint16_t day;
        uint16_t hour;
        uint16_t minute;
        uint16_t second;
    };
#pragma pack(pop)

    static constexpr const char* kUnknown = "Unknown";
    static constexpr const char* kFileExtension = ".kstv";
    static constexpr double kDefaultDistanceUnitScale = 256.0;
    static constexpr uint32_t kDefaultStartingMoney = 100;

    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Both dates become now, the edit count and the fingerprint 0, name, author and version empty; the other texts,
    // the units and the starting money keep their values. Always true.
    bool InitializeNewScenario();
    // Clears the flag, both dates (every field 0), the edit count and the fingerprint.
    void Clear();
    // An empty name becomes "Untitled.kstv".
    void SetScenarioFileName(const MString& newFileName);
    void SetScenarioPathAndFileName(const MPath& newPath, const MString& newFileName);
    void SetModificationDate();

    // "%4d/%02d/%02d %02d:%02d:%02d". The formatting operations leave their text in the text buffer and return a
    // copy, which stays valid after the next call.
    [[nodiscard]] MString FormatDateString(const ScenarioDate* date);
    [[nodiscard]] MString GetCreationDate();
    [[nodiscard]] MString GetModificationDate();
    // The time from creation to modification as "%0.1f days"; the seconds are subtracted as unsigned 32-bit numbers.
    [[nodiscard]] MString GetCreationPeriod();
    [[nodiscard]] MString GetScenarioDistanceUnitScaleString();
    [[nodiscard]] MString GetScenarioStartingMoneyString();
    [[nodiscard]] MString GetNumberEditsString();

    // The local date and time now.
    [[nodiscard]] static ScenarioDate CurrentDate();
    // Seconds from 1970-01-01 00:00:00 to the date taken as universal time (only differences are shown).
    [[nodiscard]] static int64_t DateToSeconds(const ScenarioDate& date);

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }

    MString fileName;
    MPath path;
    MString name;
    MString author;
    MString version;
    ScenarioDate creationDate = {};
    ScenarioDate modificationDate = {};
    uint32_t numberEdits = 0;
    MString shortDescription;
    MString longDescription;
    MString changes;
    MString distanceUnitName;
    double distanceUnitScale = kDefaultDistanceUnitScale; // game units per distance unit, never negative
    MString singleMonetaryUnit;
    MString pluralMonetaryUnit;
    uint32_t startingMoney = kDefaultStartingMoney;
    uint32_t fingerprint = 0; // MResourceFile::GetFileResourceInfo of the file when it was opened for loading

    static Scenario* scenario;

private:
    MString Keep(const char* text);

    uint8_t initialized = 0;
    MString textBuffer;
};

inline constexpr FieldDescriptor scenarioDateFields[] = {
    RECORD_FIELD(Scenario::ScenarioDate, year),
    RECORD_FIELD(Scenario::ScenarioDate, month),
    RECORD_FIELD(Scenario::ScenarioDate, day),
    RECORD_FIELD(Scenario::ScenarioDate, hour),
    RECORD_FIELD(Scenario::ScenarioDate, minute),
    RECORD_FIELD(Scenario::ScenarioDate, second),
};

template <>
inline constexpr RecordLayout recordLayout<Scenario::ScenarioDate> =
    RecordLayout::Describe<Scenario::ScenarioDate>("ScenarioDate", scenarioDateFields);

static_assert(sizeof(Scenario::ScenarioDate) == 12);

extern Scenario scenario;
