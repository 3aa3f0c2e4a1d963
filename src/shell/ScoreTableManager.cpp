// The high-score tables: defaults, ranking per game type, insertion, the scenario list and the high-score file.
#include "shell/ScoreTableManager.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/PropertyRecordFamily.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ThumbnailManager.h"

#include <cstdio>
#include <cstring>
#include <new>

// Set by the constructor and cleared by the destructor only while it still points at the object
// being destroyed, so a newer instance stays registered.
ScoreTableManager* ScoreTableManager::scoreTableManager = nullptr;

// kLastPhotographID is kFirstPhotographID + kCapacity × kPlaceCount − 1; this check at compile
// time makes IsPhotographID's range lie inside the thumbnail store's score IDs.
static_assert(ThumbnailManager::kFirstScoreID <= ScoreTableManager::kFirstPhotographID
        && ThumbnailManager::kLastScoreID >= ScoreTableManager::kLastPhotographID,
    "the thumbnail store keeps a photograph for every place of every table");

// The first 37 are the tables' traditional names.
const char* const ScoreTableManager::defaultNames[kDefaultNameCount] = {
    "Morva", "R. von Rozadorizar", "The Margrave", "B. von Rozadorizar", "M. Voreru", "N. Doridevor", "I. Rurur",
    "L. Duvur", "Michel", "Nastassia", "Isobel", "Lance", "Ruzudodo", "Blasa", "Cerulean", "Vermilion", "Viridian",
    "Astro", "Bacon", "Black Lightning", "Cobra", "Copperhead", "Varuvi", "Doradezo", "Reginald", "Shada", "Smiles",
    "Tiger", "Viper", "White Knight", "Rodivad", "Pteranodon", "Zeb", "Vix", "Monty", "Herb", "Monbot",
    "Kestrel", "Old Brannock", "Q. Tamsin", "Sable", "Juniper", "Falconet", "E. Marrisk", "Corvin", "Nightjar",
    "Tallow", "Osprey", "Wren", "Halden",
};

namespace {

// Creator and file type codes that SaveHighScoreTables writes into the high-score file.
constexpr uint32_t kCreatorCode = MResource::MakeType("KSTV");
constexpr uint32_t kFileTypeCode = MResource::MakeType("SCOR");
// How many characters of the scenario file name go into a new table's resource description; the
// buffer for it has one more byte for the terminator.
constexpr uint32_t kDescriptionNameLength = 36;
// The bottom place: RankResult compares against it first and InsertResult pushes it out.
constexpr uint32_t kLastPlace = ScoreTableManager::kPlaceCount - 1;
// Only the first places keep their photographs when a table comes from a file of the other byte order.
constexpr uint32_t kPlacesWithConvertedPhotographs = 5;

// Clears the field and copies as much of the text as fits with its terminator.
void CopyText(char* field, size_t size, const char* text)
{
    // Zeroing the whole field first leaves every byte after the text zero, so the field is always
    // terminated; size must be at least 1.
    memset(field, 0, size);
    if (text == nullptr)
        return;
    // At most size − 1 bytes are copied: with size 8, "Operation" becomes "Operati" plus a
    // terminator.
    const size_t length = strnlen(text, size - 1);
    memcpy(field, text, length);
}

// A text compared with a table's field as the table would keep it.
bool SameText(const char* field, size_t size, const char* text)
{
    if (text == nullptr)
        return false;
    // The text is cut exactly as CopyText would cut it, so a name longer than the field still
    // matches the stored prefix; the field's own length is bounded by size, so an unterminated
    // field is never read past its end. A null text never matches.
    const size_t length = strnlen(text, size - 1);
    return strnlen(field, size) == length && memcmp(field, text, length) == 0;
}

// Points per second; 0 for no time.
double RateOf(uint32_t score, float time)
{
    // Float division, then widened; zero or negative time gives 0, so an empty place rates
    // nothing. Example: 300 points in 60 s gives 5.
    return time > 0.0f ? static_cast<double>(static_cast<float>(score) / time) : 0.0;
}

} // namespace

ScoreTableManager::ScoreTableManager()
{
    // Registers the singleton at construction, before Initialize has run.
    scoreTableManager = this;
}

ScoreTableManager::~ScoreTableManager()
{
    initialized = 0;
    if (scoreTableManager == this)
        scoreTableManager = nullptr;
}

bool ScoreTableManager::Initialize()
{
    LOG_FUNCTION();
    // A second Initialize is refused without taking the singletons again.
    if (initialized != 0) {
        LOG_MESSAGE("ScoreTableManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    general = General::general;
    if (general == nullptr) {
        LOG_MESSAGE("The General singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    gameControl = GameControl::gameControl;
    if (gameControl == nullptr) {
        LOG_MESSAGE("The GameControl singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    thumbnails = ThumbnailManager::thumbnailManager;
    if (thumbnails == nullptr) {
        LOG_MESSAGE("The ThumbnailManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    scenario = Scenario::scenario;
    if (scenario == nullptr) {
        LOG_MESSAGE("The Scenario singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Sets up the base store for 'SCOR' records from kFirstID with room for kCapacity tables;
    // without it no table can be added or read.
    if (!ResourceManager::Initialize(ScoreTablePropertiesResource::kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %d score table.", kCapacity);
        return LOG_FAILURE(false);
    }
    initialized = 1;
    LOG_RETURN(true);
}

ScoreTablePropertiesResource* ScoreTableManager::GetScoreTable(uint32_t index) const
{
    // Views the bytes of the record at index as a table; null when there is no such record.
    return RecordLayout::View<ScoreTablePropertiesResource>(PropertyRecordReader::Record(*this, index));
}

uint32_t ScoreTableManager::FindScoreTable(const char* scenarioFileName, uint32_t gameType, uint32_t difficulty) const
{
    // Linear search in store order, first match wins; the file name is compared by the part a
    // table keeps.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const ScoreTablePropertiesResource* table = GetScoreTable(index);
        if (table != nullptr && table->gameType == gameType && table->difficulty == difficulty
            && SameText(table->scenarioFileName, kTextSize, scenarioFileName))
            return index;
    }
    return kNoIndex;
}

bool ScoreTableManager::ScoreTableExists(const char* scenarioFileName, uint32_t gameType, uint32_t difficulty) const
{
    return FindScoreTable(scenarioFileName, gameType, difficulty) != kNoIndex;
}

void ScoreTableManager::InitializeDefaultScoreTable(ScoreTablePropertiesResource* table, const char* scenarioFileName,
                                                    const char* scenarioName, uint32_t gameType, uint32_t difficulty)
{
    // Zeroing clears every field not set below, such as each place's levelIndex and playTime, so
    // timed rankings see every default place as having no time.
    memset(table, 0, sizeof(*table));
    table->header =
        ResourceVersionHeader::Make(ScoreTablePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    CopyText(table->scenarioFileName, kTextSize, scenarioFileName);
    CopyText(table->scenarioName, kTextSize, scenarioName);
    table->gameType = gameType;
    table->difficulty = difficulty;
    const DateTimeRecord now = DateTimeRecord::Now();
    for (uint32_t place = 0; place < kPlaceCount; ++place) {
        ScoreTablePlace& entry = table->places[place];
        // One step of the generator per place: the integer part of state x 50 / 2^32.
        const uint32_t state = RandomNumber::Crank();
        // The multiply and shift maps the 32-bit state onto 0..49: state 2^31 gives 25. The %
        // below only guards the array index.
        const uint32_t drawn = static_cast<uint32_t>((static_cast<uint64_t>(state) * kDefaultNameCount) >> 32);
        CopyText(entry.pilotName, ScoreTablePlace::kNameSize, defaultNames[drawn % kDefaultNameCount]);
        // Each place is 100 below the one above: place 0 gets 2000, place 5 gets 1500.
        entry.score = 2000 - 100 * place;
        entry.date = now;
        entry.photographID = kNoResourceID;
    }
}

uint32_t ScoreTableManager::CreateNewDefaultScoreTable(const char* scenarioFileName, const char* scenarioName,
                                                       uint32_t gameType, uint32_t difficulty)
{
    LOG_FUNCTION();
    // A duplicate identity returns 0, the same value as a table at index 0, so
    // GetScoreTableResource looks the table up again instead of using this result.
    if (ScoreTableExists(scenarioFileName, gameType, difficulty)) {
        LOG_TEXT("Score table for \"%s\" already exists.", scenarioFileName);
        LOG_RETURN(0);
    }
    // Both are allocated with nothrow; if either fails, both are deleted (deleting null does
    // nothing).
    ScoreTablePropertiesResource* table = new (std::nothrow) ScoreTablePropertiesResource;
    auto* resource = new (std::nothrow) MResource;
    if (table == nullptr || resource == nullptr) {
        LOG_MESSAGE("Could not create a new score table resource.");
        delete table;
        delete resource;
        return LOG_FAILURE(0u);
    }
    InitializeDefaultScoreTable(table, scenarioFileName, scenarioName, gameType, difficulty);
    char shortName[kDescriptionNameLength + 1];
    CopyText(shortName, sizeof(shortName), scenarioFileName);
    // The description is up to 36 characters of the file name, then one letter each for game type
    // and difficulty counted from 'A': game type 2 at difficulty 0 gives "… CA". snprintf cuts it
    // to kDescriptionSize.
    char description[MResource::kDescriptionSize];
    snprintf(description, sizeof(description), "%s %c%c", shortName, static_cast<char>('A' + gameType),
        static_cast<char>('A' + difficulty));
    // The new record takes the next unused ID from kFirstID on.
    const bool created = resource->CreateResource(ScoreTablePropertiesResource::kType,
        GetNextUnusedResourceID(kFirstID), description, sizeof(*table), reinterpret_cast<const uint8_t*>(table));
    // The temporary table is released whether or not the resource was made.
    delete table;
    if (!created) {
        LOG_MESSAGE("Could not create the resource data for the new score table.");
        delete resource;
        return LOG_FAILURE(0u);
    }
    uint32_t index = 0;
    // AddResourceSorted reports where the record went; when it fails, the resource is deleted
    // here.
    if (!AddResourceSorted(resource, &index)) {
        LOG_MESSAGE("Could not add new score table resource to score table list.");
        delete resource;
        return LOG_FAILURE(0u);
    }
    LOG_VALUE("Number of score table resources now %d.", GetResourceCount());
    LOG_RETURN(index);
}

bool ScoreTableManager::CreateAllScoreTables(const char* scenarioFileName, const char* scenarioName)
{
    LOG_FUNCTION();
    // Four game types × five difficulties make 20 tables per scenario; identities that already
    // exist are skipped inside CreateNewDefaultScoreTable, and a creation that fails is ignored.
    for (uint32_t gameType = 0; gameType < kGameTypeCount; ++gameType) {
        for (uint32_t difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
            (void)CreateNewDefaultScoreTable(scenarioFileName, scenarioName, gameType, difficulty);
    }
    LOG_RETURN(true);
}

ScoreTablePropertiesResource* ScoreTableManager::GetScoreTableResource(const char* scenarioFileName,
                                                                       const char* scenarioName, uint32_t gameType,
                                                                       uint32_t difficulty)
{
    LOG_FUNCTION();
    // A failed creation is only logged; the second lookup decides whether null is returned.
    if (!ScoreTableExists(scenarioFileName, gameType, difficulty)) {
        LOG_TEXT("Creating new score table for scenario \"%s\".", scenarioFileName);
        (void)CreateNewDefaultScoreTable(scenarioFileName, scenarioName, gameType, difficulty);
    }
    const uint32_t index = FindScoreTable(scenarioFileName, gameType, difficulty);
    LOG_RETURN(index != kNoIndex ? GetScoreTable(index) : nullptr);
}

ScoreTablePropertiesResource* ScoreTableManager::GetCurrentScoreTable()
{
    // Before Initialize the singletons are not set, so nothing is looked up.
    if (initialized == 0)
        return nullptr;
    // The identity comes from the loaded scenario and the current settings; a missing table is
    // created here.
    return GetScoreTableResource(scenario->fileName.Data(), scenario->name.Data(), general->gameType,
        general->difficulty);
}

uint32_t ScoreTableManager::GetScoreRank(uint32_t score, uint32_t level, float time)
{
    const ScoreTablePropertiesResource* table = GetCurrentScoreTable();
    // level is not used in ranking; only the game type chooses the order.
    return table != nullptr ? RankResult(*table, general->gameType, score, time) : kNotRanked;
}

bool ScoreTableManager::PlayerIsTopAce(uint32_t score, uint32_t level, float time)
{
    // Any place above kNotRanked counts.
    return GetScoreRank(score, level, time) < kNotRanked;
}

uint32_t ScoreTableManager::AddScoreToTable(const char* name, uint32_t score, uint32_t level, float time,
                                            const Thumbnail* picture)
{
    LOG_FUNCTION();
    ScoreTablePropertiesResource* table = GetCurrentScoreTable();
    // Ranked before storing the photograph, so a result that does not enter never adds one to the
    // thumbnail store.
    if (table == nullptr || RankResult(*table, general->gameType, score, time) >= kNotRanked)
        LOG_RETURN(kNotRanked);
    // The photograph is stored first so its ID can go into the new place.
    const uint32_t photographID = StorePhotograph(picture);
    uint32_t droppedPhotographID = kNoResourceID;
    const uint32_t place =
        InsertResult(table, general->gameType, name, score, level, time, photographID, &droppedPhotographID);
    // Removes the photograph of the place pushed out; kNoResourceID is outside the photograph
    // range and is ignored.
    RemovePhotograph(droppedPhotographID);
    LOG_RETURN(place);
}

uint32_t ScoreTableManager::StorePhotograph(const Thumbnail* picture)
{
    if (picture == nullptr || thumbnails == nullptr)
        return kNoResourceID;
    // The ID returned is checked against the photograph range before a place may keep it.
    const uint32_t id = thumbnails->AddThumbnailResource(kNoResourceID, picture, kFirstPhotographID);
    if (id == kNoResourceID)
        return kNoResourceID;
    // 0 is the store's "could not be stored"; an ID beyond the file's range would not be written.
    if (!IsPhotographID(id)) {
        LOG_VALUE("Could not store the photograph of the new high score (%d).", id);
        // ID 0 was never stored, so only a real ID outside the range is deleted.
        if (id != 0)
            (void)thumbnails->DeleteResource(id, true);
        return kNoResourceID;
    }
    return id;
}

// Deletes only IDs in the photograph range, so pilots' photographs and kNoResourceID are never
// touched.
void ScoreTableManager::RemovePhotograph(uint32_t photographID)
{
    // Photographs belong to exactly one place: the reader drops a second reference to the same one.
    if (thumbnails != nullptr && IsPhotographID(photographID))
        (void)thumbnails->DeleteResource(photographID, true);
}

uint32_t ScoreTableManager::RankResult(const ScoreTablePropertiesResource& table, uint32_t gameType, uint32_t score,
                                       float time)
{
    const ScoreTablePlace* places = table.places;
    // Example for game type 2: bottom 1000 points in 100 s rates 10; a result of 1500 in 100 s
    // rates 15 and takes the first place rating below 15.
    if (gameType == 2) {
        // Timed score: points per second; a result without time never enters.
        const double rate = time != 0.0f ? static_cast<double>(static_cast<float>(score) / time) : 0.0;
        // Strictly greater: a result rating equal to the bottom place does not enter.
        if (!(rate > RateOf(places[kLastPlace].score, places[kLastPlace].playTime)))
            return kNotRanked;
        // The first place rating strictly lower wins, so an equal rate stays below the older
        // result.
        for (uint32_t place = 0; place < kPlaceCount; ++place) {
            if (RateOf(places[place].score, places[place].playTime) < rate)
                return place;
        }
        return kNotRanked;
    }
    if (gameType == 3) {
        // Timed level: the quickest first; a place with less than a second of time is still empty.
        const float last = places[kLastPlace].playTime;
        // Accepts a result quicker than the bottom place, or any result when the bottom place
        // holds less than a second.
        if (!(time < last || last < 1.0f))
            return kNotRanked;
        for (uint32_t place = 0; place < kPlaceCount; ++place) {
            const float held = places[place].playTime;
            // Takes the first place that is slower or has no positive time; an equal time stays
            // below the older result.
            if (held > time || !(held > 0.0f))
                return place;
        }
        return kNotRanked;
    }
    // Campaign, survival and anything else: the highest score first; an equal score stays below the older one.
    if (score <= places[kLastPlace].score)
        return kNotRanked;
    // A strictly lower score is needed: with a bottom score of 100, a result of 100 does not enter
    // and 101 does.
    for (uint32_t place = 0; place < kPlaceCount; ++place) {
        if (places[place].score < score)
            return place;
    }
    return kNotRanked;
}

uint32_t ScoreTableManager::InsertResult(ScoreTablePropertiesResource* table, uint32_t gameType, const char* name,
                                         uint32_t score, uint32_t level, float time, uint32_t photographID,
                                         uint32_t* droppedPhotographID)
{
    // Reset first, so every early return reports that no photograph left the table.
    if (droppedPhotographID != nullptr)
        *droppedPhotographID = kNoResourceID;
    if (table == nullptr)
        return kNotRanked;
    // The rank is worked out again here, so the place is always the one RankResult gives.
    const uint32_t place = RankResult(*table, gameType, score, time);
    if (place >= kNotRanked)
        return kNotRanked;
    // Taken before memmove overwrites the bottom place; when the result lands on the bottom place,
    // that place's own photograph is what leaves.
    if (droppedPhotographID != nullptr)
        *droppedPhotographID = table->places[kLastPlace].photographID;
    // memmove because source and destination overlap; kLastPlace − place entries move down one,
    // which is none at the bottom place.
    memmove(&table->places[place + 1], &table->places[place], (kLastPlace - place) * sizeof(ScoreTablePlace));
    ScoreTablePlace& entry = table->places[place];
    // Clears the entry so no field of the place moved down survives in the new one.
    memset(&entry, 0, sizeof(entry));
    CopyText(entry.pilotName, ScoreTablePlace::kNameSize, name);
    entry.score = score;
    entry.levelIndex = level;
    entry.playTime = time;
    entry.date = DateTimeRecord::Now();
    entry.photographID = photographID;
    return place;
}

void ScoreTableManager::IdentifyScenarios()
{
    // Rebuilt from scratch each time it is called.
    memset(scenarioFileNames, 0, sizeof(scenarioFileNames));
    numberScenarioFileNames = 0;
    // At most kCapacity names; tables with the same stored file name are listed once.
    for (uint32_t index = 0; index < GetResourceCount() && numberScenarioFileNames < kCapacity; ++index) {
        const ScoreTablePropertiesResource* table = GetScoreTable(index);
        if (table == nullptr)
            continue;
        bool listed = false;
        for (uint32_t name = 0; name < numberScenarioFileNames && !listed; ++name)
            listed = SameText(scenarioFileNames[name], kTextSize, table->scenarioFileName);
        if (!listed)
            CopyText(scenarioFileNames[numberScenarioFileNames++], kTextSize, table->scenarioFileName);
    }
}

const char* ScoreTableManager::GetFirstScenarioFileName(const char* preferred)
{
    // Names are collected only while the list is empty, so tables added later appear only after
    // IdentifyScenarios is called again.
    if (numberScenarioFileNames == 0)
        IdentifyScenarios();
    if (numberScenarioFileNames == 0)
        return nullptr;
    // A null or unknown preferred name falls back to the first listed name.
    for (uint32_t name = 0; name < numberScenarioFileNames; ++name) {
        if (SameText(scenarioFileNames[name], kTextSize, preferred))
            return scenarioFileNames[name];
    }
    return scenarioFileNames[0];
}

const char* ScoreTableManager::GetNextScenarioFileName(const char* current)
{
    if (numberScenarioFileNames == 0)
        IdentifyScenarios();
    if (numberScenarioFileNames == 0)
        return nullptr;
    // Wraps from the last name to the first; an unknown current name is returned unchanged.
    for (uint32_t name = 0; name < numberScenarioFileNames; ++name) {
        if (SameText(scenarioFileNames[name], kTextSize, current))
            return scenarioFileNames[(name + 1) % numberScenarioFileNames];
    }
    return current;
}

bool ScoreTableManager::CheckIndex(uint32_t index) const
{
    // Checks the index, the resource and that its data holds a whole table, so later views of the
    // record stay in bounds.
    if (index >= GetResourceCount()) {
        LOG_VALUE("The score table resource index %d is too large.", index);
        LOG_VALUE("There are only %d score table resources.", GetResourceCount());
        return false;
    }
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Unexpectedly found resource for score table resource %d was NULL.", index);
        return false;
    }
    // A record shorter than a table is refused as well as a missing one.
    if (resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < sizeof(ScoreTablePropertiesResource)) {
        LOG_VALUE("Unexpectedly found resource data for score table resource %d was NULL.", index);
        return false;
    }
    return true;
}

bool ScoreTableManager::FlipNecessaryPhotographs(uint32_t index)
{
    ScoreTablePropertiesResource* table = GetScoreTable(index);
    if (table == nullptr)
        return false;
    // With a file of the other byte order, places from kPlacesWithConvertedPhotographs down lose
    // their photograph IDs; the first five keep theirs.
    if (MFile::OrdersDiffer()) {
        for (uint32_t place = kPlacesWithConvertedPhotographs; place < kPlaceCount; ++place)
            table->places[place].photographID = kNoResourceID;
    }
    return true;
}

bool ScoreTableManager::FlipNecessaryBytes(uint32_t index)
{
    // Flips the fields after the version header by the record layout, then applies the photograph
    // rule.
    if (!CheckIndex(index))
        return false;
    (void)recordLayout<ScoreTablePropertiesResource>.FlipBytes(PropertyRecordReader::Record(*this, index),
        ResourceVersionHeader::kSize);
    return FlipNecessaryPhotographs(index);
}

// Only reports whether the record exists; no conversion is made.
bool ScoreTableManager::UpdateScoreTableResource(uint32_t index)
{
    // No older layout exists: a table of an earlier version is read as it is.
    return index < GetResourceCount() && GetResource(index) != nullptr;
}

bool ScoreTableManager::UpdateExternalReferences()
{
    // Only logs missing records or data; the result is always true.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        if (GetResource(index) == nullptr)
            LOG_VALUE("Could not obtain score table resource %d.", index);
        else if (GetResourceDataPointer(index) == nullptr)
            LOG_VALUE("Could not obtain score table resource data pointer %d.", index);
    }
    return true;
}

bool ScoreTableManager::ValidateScoreTableProperties(uint32_t index)
{
    if (!CheckIndex(index))
        return false;
    // Validate counts what it had to change; the result says whether anything changed, not whether
    // the record was valid.
    uint32_t corrections = 0;
    (void)recordLayout<ScoreTablePropertiesResource>.Validate(PropertyRecordReader::Record(*this, index), &corrections);
    return corrections > 0;
}

// Describes the 'SCOR' records to the shared reader: ID range, record size, layout, log texts, and
// the update, flip and resolve steps it calls for each record.
const PropertyRecordFamily<ScoreTableManager> ScoreTableManager::family {
    .type = ScoreTablePropertiesResource::kType,
    .firstID = kFirstID,
    .lastID = kLastID,
    .recordSize = sizeof(ScoreTablePropertiesResource),
    .layout = &recordLayout<ScoreTablePropertiesResource>,
    .notInitializedMessage = "ScoreTableManager object is not initialized.",
    .loadFailedMessage = "Could not load score table resources from the resource file.",
    .referencesFailedMessage = "There were problems finding all the external references for the score table.",
    .update = &ScoreTableManager::UpdateScoreTableResource,
    .flip = &ScoreTableManager::FlipNecessaryPhotographs,
    .resolve = &ScoreTableManager::UpdateExternalReferences,
};

void ScoreTableManager::ProcessScoreTableResources()
{
    PropertyRecordReader::ProcessRecords(*this, family);
}

bool ScoreTableManager::ReadScoreTableResources(MResourceFile* file)
{
    LOG_FUNCTION();
    // When the records cannot be read, this fails; photographs that cannot be read are only
    // logged, and the result is still true.
    if (!PropertyRecordReader::ReadRecords(*this, family, file, nullptr))
        return LOG_FAILURE(false);
    bool photographs = true;
    // The call comes before the &&, so every table's photographs are read even after an earlier
    // failure.
    for (uint32_t index = 0; index < GetResourceCount(); ++index)
        photographs = LoadScoreTableThumbnails(file, index) && photographs;
    if (!photographs)
        LOG_MESSAGE("Some high score photographs could not be read.");
    LOG_RETURN(true);
}

bool ScoreTableManager::SaveHighScoreTables()
{
    LOG_FUNCTION();
    // An empty store is never written, so it cannot replace a file that holds tables.
    if (GetResourceCount() == 0) {
        LOG_MESSAGE("There are no high scores to save.");
        return LOG_FAILURE(false);
    }
    // The same preferences folder that ReadHighScoreTables opens.
    MPath folder;
    if (!folder.InitializePathToPreferencesDirectory()) {
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        return LOG_FAILURE(false);
    }
    MResourceFile file;
    // The codes are set before CreateResourceFile creates the file.
    file.creatorCode = kCreatorCode;
    file.fileTypeCode = kFileTypeCode;
    if (!file.CreateResourceFile(&folder, kFileName)) {
        LOG_MESSAGE("Could not create new high scores resource file.");
        return LOG_FAILURE(false);
    }
    // An unfinished container is abandoned with `file`, leaving the old high-score file in place.
    if (!AddResourcesToResourceFile(&file)) {
        LOG_MESSAGE("Could not add high scores resource to resource file.");
        return LOG_FAILURE(false);
    }
    // Photographs go into the file after the tables, and only those in the photograph ID range.
    if (!AddPhotographsToFile(&file)) {
        LOG_MESSAGE("Could not add the high score photographs to the resource file.");
        return LOG_FAILURE(false);
    }
    // The file is written only when it closes.
    if (!file.CloseResourceFile()) {
        LOG_MESSAGE("Could not write the high scores resource file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool ScoreTableManager::ReadHighScoreTables()
{
    LOG_FUNCTION();
    MPath folder;
    if (!folder.InitializePathToPreferencesDirectory()) {
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        return LOG_FAILURE(false);
    }
    MResourceFile file;
    if (!file.OpenResourceFile(&folder, kFileName)) {
        LOG_MESSAGE("Could not open existing high scores resource file.");
        return LOG_FAILURE(false);
    }
    (void)ReadScoreTableResources(&file);
    (void)file.CloseResourceFile();
    // Restores the host byte order after reading, so later file work does not go on in the byte
    // order of the file just read.
    MFile::currentEndianness = MFile::hostEndianness;
    LOG_RETURN(true);
}

// With a thumbnail store that is missing or never initialized, there are no photographs to add,
// and this returns true.
bool ScoreTableManager::AddPhotographsToFile(MResourceFile* file) const
{
    // A store that was never set up holds no photographs.
    if (thumbnails == nullptr || !thumbnails->IsInitialized())
        return true;
    // Only IDs kFirstPhotographID..kLastPhotographID are written, never the pilots' photographs.
    return thumbnails->AddResourcesToResourceFile(file, kFirstPhotographID, kLastPhotographID);
}

bool ScoreTableManager::LoadScoreTableThumbnails(MResourceFile* file, uint32_t index)
{
    LOG_FUNCTION();
    if (!CheckIndex(index))
        return LOG_FAILURE(false);
    ScoreTablePropertiesResource* table = GetScoreTable(index);
    bool allRead = true;
    // Every place with a photograph ID gets one of four outcomes: an ID outside the range is
    // dropped, a missing thumbnail store drops it, a photograph already in the store is dropped
    // without counting as a failure, and a failed read drops it.
    for (ScoreTablePlace& place : table->places) {
        const uint32_t id = place.photographID;
        if (id == kNoResourceID)
            continue;
        // Checked before the store is asked, so a table can never make the store read a picture
        // outside its photograph range.
        if (!IsPhotographID(id)) {
            // Other IDs belong to the pilots' photographs, which a table must never replace.
            LOG_VALUE("The high score photograph %d is not a score photograph.", id);
            place.photographID = kNoResourceID;
            allRead = false;
        } else if (thumbnails == nullptr || !thumbnails->IsInitialized()) {
            LOG_VALUE("There is no thumbnail store for the high score photograph %d.", id);
            place.photographID = kNoResourceID;
            allRead = false;
        } else if (thumbnails->ResourceExists(id)) {
            // One photograph belongs to one place only, so a second reference to a picture already
            // in the store is dropped.
            place.photographID = kNoResourceID;
        } else if (!thumbnails->ReadThumbnailResource(file, id)) {
            // A photograph that cannot be read leaves its place without one, and the table reports
            // false.
            place.photographID = kNoResourceID;
            allRead = false;
        }
    }
    if (!allRead)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}
