// The process-wide context: shared services, player settings, levels, instruments and packed files.
#include "AppContext.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "AlbumList.h"
#include "AppUIDefinition.h"
#include "LocalizationTool.h"
#include "MyExtAPIs.h"
#include "MyGameCenter.h"
#include "MyHttpClient.h"
#include "MyUserDataUtils.h"
#include "PianoPlayer.h"
#include "PlayList.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongPath.h"
#include "stage/Application.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/UserDefault.h"
#include "stage/ZipUtils.h"

// Builds one context on first use and creates its player, screen metrics, HTTP client and
// game-center bridge when each is first asked for. Scores, the stage counter and the user name
// live in the user-default store rather than in fields: setters write the store and then save the
// settings file. Song and instrument unlocking both rest on getScoreByLevel, which turns a level
// into a score. packPayload and unPackedData are the two halves of one file layout and must change
// together; packed output reaches the disk through writeFileReplacing.
const char* const LANGUAGE_EXTENTION[2] = {"EN", "CN"};

namespace {

using myextapis::MyExtAPIs;

AppContext* gSharedContext = nullptr;  // the one context, built on first use

// One row of the instrument table.
struct InstrumentRow {
    int id;            // instrument id
    const char* icon;  // icon picture
    const char* name;  // display name (no screen reads it)
};

// The order of the rows carries meaning: getInstrumentGroupByIndex cuts the rows after the first
// into consecutive unlock groups, so moving a row changes the level at which its instrument opens.
// Rows 0 and 1 are open from the start.
constexpr InstrumentRow kInstruments[] = {
    {0, "music_piano.png", "Piano"},           {131, "music_flute.png", "Flute"},
    {128, "music_drum.png", "Drum"},           {24, "music_guitar.png", "Guitar"},
    {132, "music_pan_flute.png", "Pan Flute"}, {137, "music_sax.png", "Sax"},
    {134, "music_dizi.png", "Piccolo"},        {26, "music_guitar_e.png", "Electric Guitar"},
    {135, "music_ocarina.png", "Ocarina"},     {46, "music_harp.png", "Harp"},
    {139, "music_harmonica.png", "Harmonica"}, {140, "music_accordion.png", "Accordion"},
    {133, "music_violin.png", "Violin"},       {136, "music_xiao.png", "Shakuhachi"},
    {138, "music_trumpet.png", "Trumpet"},
};
constexpr int kInstrumentCount = static_cast<int>(std::size(kInstruments));
// Four groups of 2, 3, 4 and 5 rows cover rows 1 to 14, which is the whole table except row 0. A
// longer table needs this count and the group sizes checked again.
constexpr int kInstrumentGroupCount = 4;

constexpr const char* kKeyScore = "key100";
constexpr const char* kKeyStage = "key200";
constexpr const char* kKeyUserName = "key_userName";
constexpr const char* kKeyPublisher = "key_pub";

constexpr size_t kMinPayload = 50;     // shorter payloads are refused
constexpr size_t kPayloadFiller = 48;  // filler before the payload inside the gzip member
constexpr size_t kFileFiller = 29;     // filler before the gzip member in the file
// Most a packed file may inflate to: songs and lists are well under 4 MiB, so more is a damaged or hostile
// file.
constexpr size_t kMaxPackedContent = (size_t(64) << 20) + kPayloadFiller;

stage::UserDefault* store() {
    return stage::UserDefault::shared();
}

// `count` bytes of `source` from `offset`, zero-filled where the source ends first.
std::vector<uint8_t> fillerFrom(const uint8_t* source, size_t sourceLength, size_t offset, size_t count) {
    std::vector<uint8_t> filler(count, 0);
    // The test comes first because sourceLength - offset is unsigned and would wrap for a short
    // source. A 60-byte payload read from offset 48 gives 12 copied bytes and 36 zeros.
    if (offset < sourceLength)
        std::copy_n(source + offset, std::min(count, sourceLength - offset), filler.begin());
    return filler;
}

// The packed file bytes of a payload; empty when it is too short or does not compress into one buffer.
std::vector<uint8_t> packPayload(const void* data, size_t length) {
    if (!data || length < kMinPayload) return {};
    const auto* payload = static_cast<const uint8_t*>(data);
    // The compressed content is 48 filler bytes followed by the payload, so 60 payload bytes make
    // 108 bytes of content. The reader skips the filler by count and never looks at it, so what it
    // holds does not matter but its length does.
    std::vector<uint8_t> content = fillerFrom(payload, length, kPayloadFiller, kPayloadFiller);
    content.insert(content.end(), payload, payload + length);
    std::vector<uint8_t> member;
    int rc = stage::ZipUtils::deflateMemory(content.data(), content.size(), member);
    if (rc <= 0 || member.size() > stage::ZipUtils::kBufferSize) return {};
    // The second filler stays outside the compressed data: 29 bytes copied from further inside the
    // member, then the member itself. unPackedData starts inflating at byte 29.
    std::vector<uint8_t> file = fillerFrom(member.data(), member.size(), kFileFiller, kFileFiller);
    file.insert(file.end(), member.begin(), member.end());
    return file;
}

// Whether the name ends in ".mid" in any case.
bool hasMidiEnding(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which plain chars above 127 can be.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ending == ".mid";
}

// Writes the packed payload over `target`; 1 when written.
int packTo(const void* data, size_t length, const std::string& target) {
    std::vector<uint8_t> file = packPayload(data, length);
    // An empty result is how packPayload reports refusal, so the old target file is left as it
    // was.
    if (file.empty()) return 0;
    return AppContext::writeFileReplacing(target, file.data(), file.size()) ? 1 : 0;
}

// Reads the whole file at a full path with the system's file functions.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread answers 0 both at the end of the file and on an error, and only ferror tells them
    // apart. After an error `out` keeps its old content instead of receiving part of the file.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok) out = std::move(bytes);
    return ok;
}

// Creates the directories leading to `path`, so the tools can write nested asset names.
void makeParentDirectories(const std::string& path) {
    // The error_code form does not throw. A directory that could not be made shows up later, when
    // opening the file in it fails.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

// The arguments a printf format consumes, one token each (length modifier and kind; "h" and "hh"
// promote to int); none for a format that numbers its arguments, writes through %n or is cut off.
std::optional<std::string> formatArguments(const char* format) {
    if (!format) return std::nullopt;
    std::string arguments;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        // Steps past the percent sign, and past a literal "%%", which consumes nothing.
        if (*++c == '%') continue;
        while (*c && std::strchr("-+ #0'", *c)) ++c;
        for (int part = 0; part < 2; ++part) {  // width, then precision
            if (part == 1 && *c != '.') break;
            if (part == 1) ++c;
            if (*c == '*') {
                arguments += "* ";
                ++c;
            }
            while (*c >= '0' && *c <= '9') ++c;
        }
        std::string length;
        while (*c && std::strchr("hlLqjzt", *c)) length += *c++;
        char kind = *c;
        // The test of `kind` before each strchr matters: strchr also finds the terminating zero,
        // so a format cut off after "%" would otherwise pass as an integer. Signed and unsigned
        // kinds share the token "i", so "%u" may stand for "%d". A "$" or an "n" matches no set
        // and ends in nullopt.
        if (kind && std::strchr("diouxX", kind))
            arguments += (length == "h" || length == "hh" ? std::string() : length) + "i ";
        else if (kind && std::strchr("fFeEgGaA", kind))
            arguments += length + "f ";
        else if (kind && std::strchr("csp", kind))
            arguments += length + kind + " ";
        else
            return std::nullopt;
    }
    return arguments;
}

}  // namespace

// --- construction and shared services ---------------------------------------

AppContext::AppContext() {
    autoPlayMode = isNonStopPlay() ? 2 : 1;
    int answer = MyExtAPIs::getCurrentLanguage();
    // Answers other than 0 and 2 become 1, which keeps `language` within 0 to 2 as the index into
    // stringFiles below. It must be set before the strings are loaded.
    language = (answer == 0 || answer == 2) ? answer : 1;
    stage::FileUtils::shared()->setPopupNotify(false);
    soundBankPath = stage::FileUtils::shared()->getWritablePath() + "/" + "qelimg.tad";
    localization = std::make_unique<LocalizationTool>();
    const char* stringFiles[3] = {"strings_en.txt", "strings_chs.txt", "strings_cht.txt"};
    localization->loadStrings(stringFiles[language]);
    checkifSongInTestMode();
}

AppContext::~AppContext() {
    if (servicesClient) {
        // Answers still on their way must not reach a client whose context is gone.
        stage::HttpClient::shared()->cancel(servicesClient);
        servicesClient->release();
    }
    // Goes through the setter so that the reference held on the current song is given back.
    setSongItem(nullptr);
    if (player) player->release();
}

AppContext* AppContext::sharedContext() {
    // The pointer is set only after the constructor has returned. Code run by the constructor must
    // therefore not call sharedContext, directly or through LOCALIZE_STRING, or it would find null
    // and start building another context.
    if (!gSharedContext) gSharedContext = new AppContext();
    return gSharedContext;
}

void AppContext::releaseSharedContext() {
    // While the destructor runs, the pointer still names the dying context, so a call to
    // sharedContext from there does not build a new one. Clearing it afterwards lets the next call
    // start afresh.
    delete gSharedContext;
    gSharedContext = nullptr;
}

PianoPlayer* AppContext::sharePianoPlayer() {
    if (!player) {
        // No retain follows, because the reference that comes with `new` is the one the destructor
        // releases. The client in sharedMyHttpClient comes from create() instead and is retained
        // explicitly.
        player = new PianoPlayer(this);
        player->init(soundBankPath.c_str());
        player->adjustBaseNoteByInstrument();
    }
    return player;
}

AppUIDefinition* AppContext::sharedAppUIDef() {
    if (!uiDefinition) {
        uiDefinition = std::make_unique<AppUIDefinition>();
        uiDefinition->init();
    }
    return uiDefinition.get();
}

MyHttpClient* AppContext::sharedMyHttpClient() {
    if (!servicesClient) {
        servicesClient = MyHttpClient::create();
        servicesClient->retain();
        // The time-outs are set on the shared HTTP client, not on this services client, and only
        // when the services client is first made.
        stage::HttpClient::shared()->setConnectTimeout(15);
        stage::HttpClient::shared()->setTransferTimeout(20);
    }
    return servicesClient;
}

MyGameCenter* AppContext::sharedGameCenter() {
    if (!gameCenter) gameCenter = std::make_unique<MyGameCenter>();
    return gameCenter.get();
}

const char* AppContext::LOCALIZE_STRING(const char* key, const char* defaultText) {
    if (!key) return defaultText;
    const char* text = sharedContext()->localization->getLocalizateString(key);
    return text ? text : defaultText;
}

const char* AppContext::LOCALIZE_FORMAT(const char* key, const char* defaultFormat) {
    const char* text = LOCALIZE_STRING(key, defaultFormat);
    // LOCALIZE_STRING hands back the same pointer when there is no translation, so comparing
    // addresses is enough to skip the parsing.
    if (text == defaultFormat) return defaultFormat;
    std::optional<std::string> wanted = formatArguments(defaultFormat);
    // When the default format itself cannot be analysed, `wanted` is empty and the translation is
    // refused, even if the two texts are alike.
    return wanted && formatArguments(text) == wanted ? text : defaultFormat;
}

int AppContext::getLinesOfString(const char* text) {
    if (!text) return 0;
    return 1 + static_cast<int>(std::count(text, text + std::strlen(text), '\n'));
}

// --- song and instrument ------------------------------------------------------

void AppContext::setSongItem(SongItem* song) {
    // Retaining before releasing keeps the object alive when the song passed in is already the
    // current one and this holds its last reference.
    if (song) song->retain();
    if (currentSong) currentSong->release();
    currentSong = song;
}

void AppContext::playSong(SongItem* song) {
    setSongItem(song);
    if (currentSong) SceneManager::startPianoGameMode(8, false);
}

void AppContext::setInstrument(int id) {
    instrument = id;
    // A player made later takes the base note when it is made.
    if (player) player->adjustBaseNoteByInstrument();
}

bool AppContext::isFluteStyle(int id) {
    return id >= 130;
}

bool AppContext::isSoundBank(int id) {
    return id >= 130 || id == 108;
}

int AppContext::getInstrumentCount() {
    return kInstrumentCount;
}

int AppContext::getInstrumentByIndex(int row) {
    return row >= 0 && row < kInstrumentCount ? kInstruments[row].id : 0;
}

int AppContext::getIndexByInstrument(int id) {
    for (int row = 0; row < kInstrumentCount; ++row)
        if (kInstruments[row].id == id) return row;
    // Row 0 is also the piano's real row, so a caller that must tell an unknown id apart has to
    // compare the row's id with its own, as isInstruemntUnlocked does.
    return 0;
}

const char* AppContext::getInstrumentIcon(int id) {
    for (const InstrumentRow& row : kInstruments)
        if (row.id == id) return row.icon;
    return nullptr;
}

const char* AppContext::getInstrumentNameByIndex(int row) {
    return row >= 0 && row < kInstrumentCount ? kInstruments[row].name : "";
}

int AppContext::getInstrumentGroupCount() {
    return kInstrumentGroupCount;
}

std::vector<int> AppContext::getInstrumentGroupByIndex(int g) {
    std::vector<int> rows;
    if (g < 0 || g >= kInstrumentGroupCount) return rows;
    // Group g holds g + 2 consecutive rows after the rows of the groups before it.
    int first = 1;
    // For g = 2 the start moves from 1 by 2 and then 3 to row 6, and the group is rows 6 to 9.
    for (int k = 0; k < g; ++k) first += k + 2;
    for (int row = first; row < first + g + 2; ++row) rows.push_back(row);
    return rows;
}

int AppContext::getInstrumentGroupLevel(int chinese, int g) {
    return chinese ? 2 * g + 6 : 2 * g + 4;
}

// The order of the tests decides the outcome. Piano and flute are open in every unlock mode; in
// modes other than 3 everything else is closed; in mode 3 the score of the group's level decides.
// The drum, row 2, is in group 0, so outside Chinese it needs level 4, which is 331200 points when
// `language` is 0.
bool AppContext::isInstruemntUnlocked(int id, int score, int chinese) const {
    if (id == kInstruments[0].id || id == kInstruments[1].id) return true;
    if (unlockMode != 3) return false;
    int row = getIndexByInstrument(id);
    // An id missing from the table came back as row 0, whose id differs from it. Such an id
    // belongs to no group and counts as open; 108 is one example.
    if (kInstruments[row].id != id) return true;
    for (int g = 0; g < kInstrumentGroupCount; ++g) {
        std::vector<int> rows = getInstrumentGroupByIndex(g);
        if (std::find(rows.begin(), rows.end(), row) != rows.end())
            return score >= getScoreByLevel(getInstrumentGroupLevel(chinese, g));
    }
    return true;
}

void AppContext::openMidiFile(const char* path) {
    if (!path || !*path) return;
    // The path has to be in place before the browser starts, since it is handed over through this
    // field and not as an argument. It is cleared straight afterwards so that a later opening of
    // the browser does not find it again.
    openMidiPath = path;
    SceneManager::startSongOnline(0, 0, false);
    openMidiPath.clear();
}

std::string AppContext::getFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AppContext::getRecordSongFileList() {
    return stage::FileUtils::shared()->getWritablePath() + "recordsong.pls";
}

// --- scores, levels and stage counter -------------------------------------------

int AppContext::getUserScore() const {
    return store()->getIntegerForKey(kKeyScore, 0);
}

void AppContext::setUserScore(int total) {
    store()->setIntegerForKey(kKeyScore, total);
    // The store is written first so that the saved settings and the report both follow the new
    // total.
    MyUserDataUtils::saveSettingsToFile();
    reportScore(total);
}

int AppContext::addUserScore(int points, int factor) {
    // The product is computed in double from left to right, so the division by 20 loses nothing
    // until the cast drops the fraction of the gain: 7 points at factor 10 make 4.2 and add 4.
    int total = getUserScore() + static_cast<int>(points * 1.2 * factor / 20);
    setUserScore(total);
    return total;
}

void AppContext::reportScore(int total) {
    sharedMyHttpClient()->sendMyScoreAndGetRanking(total);
}

int AppContext::getScoreByLevel(int level) const {
    if (level <= 0) return 0;
    long long base = language == 0 ? 6000 : 12000;
    // level * (level - 1) / 2 is 0, 1, 3, 6 and so on, so each level spans more points than the
    // one before. In English, levels 1, 2 and 3 begin at 7200, 61200 and 169200. The long long
    // arithmetic keeps the product from overflowing an int on the way.
    long long points = base + static_cast<long long>(level) * (level - 1) / 2 * 45000;
    return static_cast<int>(static_cast<double>(points) * 1.2);
}

// Finds the first level whose start is still above the score and answers the one below it: in
// English 7199 is level 0 and 7200 is level 1. The result stops at 10 however high the score.
int AppContext::getCurrentLevelByScore(int score) const {
    for (int level = 1; level <= 10; ++level)
        if (score < getScoreByLevel(level)) return level - 1;
    return 10;
}

bool AppContext::isLevelIncrease(int oldScore, int newScore) const {
    return getCurrentLevelByScore(newScore) > getCurrentLevelByScore(oldScore);
}

// Spreads the songs of an album over the points between the start of its level and the next. In
// English level 0 with 10 songs, index 2 gives 0, index 3 gives 1028 and index 9 gives 7200, the
// start of level 1. Albums of fewer than 4 songs are free in level 0, which also keeps count - 3
// from being zero.
int AppContext::getScoreByLevelAndSongindex(int level, int index, int count) const {
    int d = getScoreByLevel(level);
    int e = getScoreByLevel(level + 1);
    // An empty album has no songs to share the span, and the division below needs a count above
    // zero.
    if (count == 0) return d;
    // In the first level the first two songs are free and the rest share the span.
    if (level == 0) return (count < 4 || index < 2) ? 0 : d + (index - 2) * (e - d) / (count - 3);
    // English level 1 runs from 7200 to 61200, so with 10 songs each step is 5400: index 0 opens
    // at 7200, index 1 at 12600 and index 9 at 55800.
    return d + index * (e - d) / count;
}

bool AppContext::isScoreEnoughToPlaySong(int level, int index, int count) const {
    return getUserScore() >= getScoreByLevelAndSongindex(level, index, count);
}

// Thresholds do not fall as the index grows, so the first one above the score separates open songs
// from locked ones. A score equal to the threshold already opens the song.
int AppContext::getFirstLockSongIndexByScore(int level, int score, int count) const {
    if (score < getScoreByLevel(level)) return 0;
    for (int i = 0; i < count; ++i)
        if (getScoreByLevelAndSongindex(level, i, count) > score) return i;
    return -1;
}

// Compares the first locked song before and after the gain. In English level 1 with 10 songs,
// going from 10000 to 13000 moves it from index 1 to index 2, so the title of index 1 is returned.
// If one gain opens several songs, the last of them is named.
bool AppContext::getNextUnlockedSong(std::string& title, int oldScore, int newScore) const {
    if (isLevelIncrease(oldScore, newScore)) return false;
    int level = getCurrentLevelByScore(oldScore);
    AlbumList albums;
    // The result can be ignored because a failed load leaves the list empty, and the count test
    // below then returns false.
    albums.loadAlbumList();
    if (static_cast<int>(albums.albums.count()) <= level) return false;
    PlayList list;
    if (!list.loadPlaylist(albums.albums.at(level)->path, level)) return false;
    int count = static_cast<int>(list.items.count());
    if (count == 0) return false;
    int before = getFirstLockSongIndexByScore(level, oldScore, count);
    int after = getFirstLockSongIndexByScore(level, newScore, count);
    // `after` must be positive before it is used, since after - 1 becomes the index of the song to
    // name and getFirstLockSongIndexByScore can answer -1.
    if (after >= count || before >= after || after <= 0) return false;
    title = list.items.at(after - 1)->title;
    return true;
}

std::string AppContext::getLevelName(int level) {
    // Clamping keeps the key within pianolevel0 to pianolevel11 for a level outside that range.
    level = std::clamp(level, 0, 11);
    char key[32];
    std::snprintf(key, sizeof key, "pianolevel%d", level);
    return LOCALIZE_STRING(key, "Vellum Keys");
}

int AppContext::getCurrentLevel() const {
    // The store holds the counter less 100, so a missing value reads as 100, album 1 with no song
    // passed. Negative stored values count as 0.
    return std::max(store()->getIntegerForKey(kKeyStage, 0), 0) + 100;
}

void AppContext::setCurrentLevel(int counter) {
    // Undoes the offset that getCurrentLevel adds: 203 is stored as 103 and read back as 203. A
    // value below 100 is taken as already reduced, so 5 is stored as 5 and read back as 105.
    store()->setIntegerForKey(kKeyStage, counter >= 100 ? counter - 100 : counter);
    MyUserDataUtils::saveSettingsToFile();
}

void AppContext::increaseCurrentLevel(int steps, int songCount) {
    // With 8 songs the limit is 10, and counter 107 plus one step gives 8 units, which reaches the
    // song count and moves on to 200. With 20 songs the album changes at 19 units, and with no
    // song count at 9. Steps beyond the change are dropped, not carried into the next album.
    int limit = songCount > 9 ? songCount : 10;
    int counter = getCurrentLevel();
    int album = counter / 100;
    int units = counter % 100 + steps;
    // Short albums open the next one once every song is passed, not only at the limit.
    if (units >= limit - 1 || (songCount > 0 && units >= songCount)) {
        album += 1;
        units = 0;
    }
    setCurrentLevel(album * 100 + units);
}

// --- user and device ------------------------------------------------------------

bool AppContext::isUserNameSet() const {
    return !store()->getStringForKey(kKeyUserName, "").empty();
}

void AppContext::setUserName(const std::string& name) {
    store()->setStringForKey(kKeyUserName, name);
    MyUserDataUtils::saveSettingsToFile();
}

std::string AppContext::getUserName() {
    if (isUserNameSet()) return store()->getStringForKey(kKeyUserName, "");
    const std::string& device = getDeviceId();
    unsigned hash = MyExtAPIs::generateHash(device.c_str(), static_cast<unsigned>(device.size()));
    return std::string(LOCALIZE_STRING("Vellum Keys", "Vellum Keys")) + " " + std::to_string(hash);
}

const std::string& AppContext::getDeviceId() {
    // An empty answer is not kept as a result, so the next call asks the platform again.
    if (deviceIdCache.empty()) deviceIdCache = MyExtAPIs::getDeviceId();
    return deviceIdCache;
}

std::string AppContext::getAdsPublishId() const {
    std::string id = store()->getStringForKey(kKeyPublisher, "");
    // Ids shorter than 10 characters count as not set, which also covers the empty text read when
    // nothing is stored.
    return id.size() < 10 ? MELVARIN_ADS_PUBLISHER_ID : id;
}

void AppContext::setAdsPublishId(const std::string& id) {
    store()->setStringForKey(kKeyPublisher, id);
    MyUserDataUtils::saveSettingsToFile();
}

void AppContext::showAds(bool show) {
    // Hiding is skipped too while ads are disabled, so a visible banner has to be hidden before
    // adsEnabled is cleared.
    if (adsEnabled) MyExtAPIs::showAds(show, getAdsPublishId().c_str());
}

int AppContext::getPlatformCode() {
    stage::Application* app = stage::Application::shared();
    // Without a running application object the platform the program was built for decides.
    switch (app ? app->getTargetPlatform() : stage::Application::builtPlatform()) {
        case stage::TargetPlatform::Android:
            return 1;
        case stage::TargetPlatform::IPad:
            return 2;
        case stage::TargetPlatform::IPhone:
            return 3;
        default:
            return 0;
    }
}

std::string AppContext::getHttpAppendInfo() const {
    char text[160];
    // The random tail keeps caches from answering.
    std::snprintf(text, sizeof text, "language=%s&device=%d&version=%d&remove=%d&appid=%d", getLanguageExt(),
                  getPlatformCode(), 206, static_cast<int>(lrand48() % 10), appId);
    return text;
}

const char* AppContext::getLanguageExt() const {
    return LANGUAGE_EXTENTION[language == 0 ? 0 : 1];
}

namespace {
double (*processClockForTesting)() = nullptr;  // replaces the steady clock while set
}  // namespace

double AppContext::getCurrentTimeFloat() {
    if (processClockForTesting) return processClockForTesting();
    using namespace std::chrono;
    // The steady clock has no fixed starting date, so only differences between two readings mean
    // anything. Readings taken before and after switching to a test clock cannot be compared.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AppContext::setProcessClockForTesting(double (*clock)()) {
    processClockForTesting = clock;
}

double AppContext::getCurrentTimeFloatEx() {
    // Scales the millisecond tick to seconds. The test clock has no effect here.
    return static_cast<double>(MyExtAPIs::getSystemTick()) / 1000.0;
}

long long AppContext::getWallClockMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void AppContext::printLog(const char* tag, const char* text) {
    std::fprintf(stderr, "I/%s: %s\n", tag ? tag : "", text ? text : "");
}

// --- packed files -------------------------------------------------------------------

int AppContext::packAndSaveDataToFile(const void* data, size_t length, const std::string& path) {
    // The last four characters are cut whatever they are: "songs/a.mid" becomes "songs/a.sht". The
    // length test keeps the subtraction from wrapping below zero.
    if (path.size() < 4) return 0;
    return packTo(data, length, path.substr(0, path.size() - 4) + ".sht");
}

int AppContext::packAndSaveDataToFileEx(const void* data, size_t length, const std::string& name,
                                        const std::string& directory, const std::string& extension) {
    if (name.size() < 4) return 0;
    // Directory and name are joined without a separator, so a directory has to bring its own
    // trailing "/". Folders inside the name must already exist, which is why the packing tools
    // create them first.
    return packTo(data, length, directory + name.substr(0, name.size() - 4) + extension);
}

int AppContext::unPackedData(const uint8_t* data, size_t length, std::vector<uint8_t>& payload) {
    // The output is emptied before the input is read, so `data` must not point into `payload`.
    payload.clear();
    if (!data || length <= kFileFiller) return 0;
    std::vector<uint8_t> content;
    if (stage::ZipUtils::inflateMemory(data + kFileFiller, length - kFileFiller, content, kMaxPackedContent) <
        0)
        printLog("AppContext", "packed file refused: its content inflates past 64 MiB");
    // Content shorter than the filler has no payload, and the iterator below would run past its
    // end. Content of exactly 48 bytes gives an empty payload and the answer 0, the same as a
    // failure.
    if (content.size() < kPayloadFiller) return 0;
    payload.assign(content.begin() + kPayloadFiller, content.end());
    return static_cast<int>(payload.size());
}

int AppContext::readPackedDataFromFile(const std::string& path, std::vector<uint8_t>& payload) {
    std::vector<uint8_t> file;
    if (path.empty() || !readWholeFile(path, file)) {
        payload.clear();
        return 0;
    }
    return unPackedData(file.data(), file.size(), payload);
}

int AppContext::readPackedDataFromAsset(const std::string& name, std::vector<uint8_t>& payload) {
    std::vector<uint8_t> file;
    if (!stage::FileUtils::shared()->readFile(name, file)) {
        payload.clear();
        return 0;
    }
    return unPackedData(file.data(), file.size(), payload);
}

int AppContext::readDataFromAsset(const std::string& name, std::vector<uint8_t>& data) {
    // A missing file and an empty one both end as empty data and 0, so callers cannot tell them
    // apart.
    if (!stage::FileUtils::shared()->readFile(name, data)) data.clear();
    return static_cast<int>(data.size());
}

int AppContext::readSongFile(const std::string& path, std::vector<uint8_t>& data) {
    static constexpr char kMidiHeader[] = "MThd";
    // The order is the preference: when both twins exist, the packed one is used and the plain one
    // is not opened.
    for (const std::string& name : {replaceLastFour(path, ".sht"), replaceLastFour(path, ".mid"), path}) {
        std::vector<uint8_t> file;
        if (name.empty() || !stage::FileUtils::shared()->readFile(name, file)) continue;
        if (file.size() >= 4 && std::memcmp(file.data(), kMidiHeader, 4) == 0) {
            data = std::move(file);
            return static_cast<int>(data.size());
        }
        // Unpacking goes from `file` into `data`, and a failed attempt clears only `data`, so the
        // raw bytes are still whole for the fallback below. A name without the ".mid" ending that
        // does not unpack falls through to the next candidate.
        if (unPackedData(file.data(), file.size(), data) > 0) return static_cast<int>(data.size());
        // A ".mid" name that is neither is handed to the MIDI reader as it is, to judge.
        if (hasMidiEnding(name)) {
            data = std::move(file);
            return static_cast<int>(data.size());
        }
    }
    data.clear();
    return 0;
}

int AppContext::readDataFromPath(const std::string& path, std::vector<uint8_t>& data) {
    if (path.empty() || !readWholeFile(path, data)) return 0;
    return static_cast<int>(data.size());
}

bool (*AppContext::interruptWrite)(const std::string& path) = nullptr;

bool AppContext::writeFileReplacing(const std::string& path, const void* data, size_t length) {
    // The temporary file sits in the target's own directory so that the rename stays within one
    // file system, where it can replace the target in a single step. The fixed name means one
    // write per path at a time.
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, length, file) == length;
    // Each call stands before `&& ok`, so it runs even after an earlier failure. The file is thus
    // closed on every path, while one error is enough to prevent the rename.
    ok = std::fflush(file) == 0 && ok;
    // Flushing only hands the bytes to the system; fsync asks for them to reach the disk before
    // the rename makes them the current copy.
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // This return leaves the temporary file behind, as a real interruption would. The next write
    // to the same path opens it with "wb" and starts it over.
    if (interruptWrite && interruptWrite(path)) return false;
    // Renaming over the old file keeps either the old or the new copy, whatever happens in between.
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

// --- developer packing tools -------------------------------------------------------

bool AppContext::encryptSong(const std::string& path, const std::string& outDir) {
    if (path.find(".mid") == std::string::npos) return false;
    std::vector<uint8_t> song;
    if (readDataFromAsset(path, song) == 0) return false;
    // The asset name may contain folders, and opening a file for writing does not create them.
    makeParentDirectories(outDir + path);
    return packAndSaveDataToFileEx(song.data(), song.size(), path, outDir, ".sht") == 1;
}

bool AppContext::encryptSongInPlaylist(const std::string& list, const std::string& outDir) {
    // Read as the song browser reads it, so a song's own folder counts and "name" may be absent.
    SongList* songs = SongList::create();
    if (!songs->loadLocalPlaylist(list, true)) return false;
    bool ok = true;
    // The call stands before `&& ok` so that one failed song does not stop the rest from being
    // packed. A list without songs answers true.
    for (SongItem* item : songs->songs) ok = encryptSong(item->localPath, outDir) && ok;
    return ok;
}

bool AppContext::encryptPlayList(const std::string& name, bool listOnly, const std::string& outDir) {
    std::vector<uint8_t> text;
    if (readDataFromAsset(name, text) == 0) return false;
    makeParentDirectories(outDir + name);
    // "playlist_start.txt" comes out as "playlist_start.pls" under outDir. A list shorter than 50
    // bytes is refused by packPayload and makes this false.
    bool ok = packAndSaveDataToFileEx(text.data(), text.size(), name, outDir, ".pls") == 1;
    // The songs are found through the plain list under its original name, not through the packed
    // copy just written.
    if (!listOnly) ok = encryptSongInPlaylist(name, outDir) && ok;
    return ok;
}

bool AppContext::encryptAllPlayList(const std::string& outDir) {
    static const char* const albumLists[] = {
        "albumlist_1.txt",       "albumlist_1_t.txt",      "albumlist_1_en.txt", "albumlist_flute.txt",
        "albumlist_flute_t.txt", "albumlist_flute_en.txt", "albumlist_drum.txt", "albumlist_drum_en.txt"};
    static const char* const playLists[] = {
        "playlist_en_1.txt",        "playlist_en_2.txt",           "playlist_en_3.txt",
        "playlist_en_4.txt",        "playlist_en_5.txt",           "playlist_classic_1.txt",
        "playlist_jingxuan.txt",    "playlist_jingge_1.txt",       "playlist_jingge_2.txt",
        "playlist_jingge_3.txt",    "playlist_jingge_4.txt",       "playlist_jingge_5.txt",
        "playlist_minzufeng_1.txt", "playlist_old_1.txt",          "playlist_rockband_1.txt",
        "playlist_romantic_1.txt",  "playlist_classic_1_t.txt",    "playlist_jingxuan_t.txt",
        "playlist_jingge_1_t.txt",  "playlist_jingge_2_t.txt",     "playlist_jingge_3_t.txt",
        "playlist_jingge_4_t.txt",  "playlist_jingge_5_t.txt",     "playlist_minzufeng_1_t.txt",
        "playlist_old_1_t.txt",     "playlist_rockband_1_t.txt",   "playlist_romantic_1_t.txt",
        "playlist_solo_sample.txt", "playlist_solo_sample_en.txt", "playlist_start.txt"};
    bool ok = true;
    // Album lists are packed alone, since their entries name play lists and not songs. The play
    // lists in the next loop bring their songs along, and a song named by several lists is simply
    // written again to the same place.
    for (const char* name : albumLists) ok = encryptPlayList(name, true, outDir) && ok;
    for (const char* name : playLists) ok = encryptPlayList(name, false, outDir) && ok;
    return ok;
}
