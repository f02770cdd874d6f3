// The process-wide context: shared services, player settings, levels, instruments and packed files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/Geometry.h"

class AppContextDelegate;
struct AppUIDefinition;
class LocalizationTool;
class MyGameCenter;
class MyHttpClient;
class PianoPlayer;
class SongItem;

// Extension of the language in server requests: "EN" (language 0) and "CN" (1 and 2).
extern const char* const LANGUAGE_EXTENTION[2];

class AppContext {
public:
    std::string soundBankPath;                    // DLS sound bank in the writable directory
    std::string appTitle;                         // app title, used by message boxes
    std::string fontName = "greenm03.ttf";        // TrueType font of all labels
    bool onlineFeatures = true;                   // light points and downloaded songs offered
    SongItem* currentSong = nullptr;              // the song to play; retained while held
    int selectedSongMelody = 0;                   // melody code of the selected recording
    int autoPlayMode = 1;                         // play mode of a single-player run
    int noteLeadTime = 3000;                      // ms a note is shown before it is due
    bool tallNoteArea = true;                     // note area 0.7 of the height instead of 0.6
    bool skipPreludeOnLoad = false;               // skip-prelude argument of the player's load
    int previewLength = 35000;                    // ms limit of the time-limited demonstration
    int language = 0;                             // 0 English, 1 simplified, 2 traditional Chinese
    bool keyboardShown = false;                   // the game scene shows its keyboard
    int unlockMode = 3;                           // 3: instruments and songs open by score level
    bool reviewMode = false;                      // song-review mode of the first-generation lists
    bool firstStartScreen = true;                 // the start screen has not laid out yet
    bool adsEnabled = true;                       // showAds does nothing while clear
    int keyboardCentreNote = 66;                  // centre note of every keyboard layout
    int keyboardWhiteKeys = 22;                   // white-key count of every keyboard layout
    bool cameFromMenu = false;                    // the globe was opened from the start screen
    int ratePromptCount = 0;                      // rate prompts shown in this run
    int appId = 10;                               // app number sent as "&appid="
    int maxLocalSongs = 50;                       // most songs kept in the downloaded list
    AppContextDelegate* commandTarget = nullptr;  // the current scene's command receiver; not owned
    int keyboardPlayStyle = 0;                    // 0 tap falling notes, 1 keyboard or drum pads
    int selectedSongIndex = -1;                   // song the globe picked
    stage::Vec2 instrumentListOffset;             // instrument list scroll offset at the last pick
    int instrumentListIndex = 0;                  // row last picked in the instrument list
    bool lyricsOn = true;                         // lyrics display switch
    bool instrumentChoice = true;                 // the instrument choice is offered
    bool songTestMode = false;                    // test lists and no lyrics
    int competitionMode = 0;                      // 1 during a competition run

    virtual ~AppContext();

    // --- shared services ---------------------------------------------------
    // The one context, built on first use.
    static AppContext* sharedContext();
    // Deletes the context, if any.
    static void releaseSharedContext();
    // The shared song player, made on first use and kept (retained) for the life of the context.
    PianoPlayer* sharePianoPlayer();
    // The screen metrics, computed on first use from the window size.
    AppUIDefinition* sharedAppUIDef();
    // The online-services client, made on first use with the HTTP time-outs of 15 s to connect and
    // 20 s for a transfer.
    MyHttpClient* sharedMyHttpClient();
    // The game-center bridge, made on first use.
    MyGameCenter* sharedGameCenter();
    // The localisation table loaded for the language.
    LocalizationTool* getLocalization() const { return localization.get(); }
    // The key's text in the localisation table, else `defaultText`.
    static const char* LOCALIZE_STRING(const char* key, const char* defaultText);
    // The key's text for use as a printf format: the translation only when its conversions match
    // those of `defaultFormat` one for one, else `defaultFormat`.
    static const char* LOCALIZE_FORMAT(const char* key, const char* defaultFormat);
    // Lines of a text: 0 for null, else 1 plus its line feeds.
    static int getLinesOfString(const char* text);

    // --- song and instrument ----------------------------------------------
    // Makes `song` current (retained; null clears).
    void setSongItem(SongItem* song);
    // Makes `song` current and, when there is one, opens the game scene.
    void playSong(SongItem* song);
    // Stores the current instrument id.
    void setInstrument(int id);
    int getInstrument() const { return instrument; }
    // Instrument voicing the melody while the player has the drum kit.
    void setInstrumentMelody(int id) { instrumentMelody = id; }
    int getInstrumentMelody() const { return instrumentMelody; }
    // Instrument of songs and lists that name none: the piano.
    static int getDefaultInstrument() { return 0; }
    // Sustained sampled instruments (ids 130 and up).
    static bool isFluteStyle(int id);
    // Instruments playing from their own sample sets (130 and up, and 108).
    static bool isSoundBank(int id);
    bool isCurrentFluteStyle() const { return isFluteStyle(instrument); }
    bool isCurrentInstrumentFluteStyle() const { return isFluteStyle(instrument); }
    bool isCurrentSoundBank() const { return isSoundBank(instrument); }
    // Rows of the instrument table.
    static int getInstrumentCount();
    // The row's id; 0 outside the table.
    static int getInstrumentByIndex(int row);
    // The id's row; 0 when the id is not in the table.
    static int getIndexByInstrument(int id);
    // The id's icon picture; null when the id is not in the table.
    static const char* getInstrumentIcon(int id);
    // The row's name; empty outside the table.
    static const char* getInstrumentNameByIndex(int row);
    // Number of unlock groups.
    static int getInstrumentGroupCount();
    // Table rows of unlock group g (empty for no such group).
    static std::vector<int> getInstrumentGroupByIndex(int g);
    // Level at which group g opens: 2g + 6 in Chinese, else 2g + 4.
    static int getInstrumentGroupLevel(int chinese, int g);
    // Whether the instrument is open at `score`.
    bool isInstruemntUnlocked(int id, int score, int chinese) const;
    // Opens the song browser on a file handed over from outside; null or empty does nothing.
    void openMidiFile(const char* path);
    void clearOpenMidiFile() { openMidiPath.clear(); }
    const std::string& getOpenMidiFile() const { return openMidiPath; }
    // The part after the last "/".
    static std::string getFileName(const std::string& path);
    // Full path of the recordings list.
    static std::string getRecordSongFileList();
    bool isNonStopPlay() const { return nonStopPlay; }
    // Always on in the game; off only where a developer scene shows the pages it hides.
    void setNonStopPlay(bool on) { nonStopPlay = on; }
    // Leaves song test mode off.
    void checkifSongInTestMode() { songTestMode = false; }

    // --- scores, levels and stage counter ------------------------------------
    // Total score ("key100").
    int getUserScore() const;
    // Stores and saves the total score.
    void setUserScore(int total);
    // Adds int(points x 1.2 x factor / 20) to the total, saves it and answers the new total.
    int addUserScore(int points, int factor);
    // Score at which `level` begins.
    int getScoreByLevel(int level) const;
    // Level 0 to 10 of `score`.
    int getCurrentLevelByScore(int score) const;
    bool isLevelIncrease(int oldScore, int newScore) const;
    // Score that opens song `index` of `count` in level `level`'s album.
    int getScoreByLevelAndSongindex(int level, int index, int count) const;
    bool isScoreEnoughToPlaySong(int level, int index, int count) const;
    // First locked song at `score`: 0 below the level, -1 when all are open.
    int getFirstLockSongIndexByScore(int level, int score, int count) const;
    // Names the song that rising from oldScore to newScore opened; false when none or the level rose.
    bool getNextUnlockedSong(std::string& title, int oldScore, int newScore) const;
    // Localised title of the level.
    static std::string getLevelName(int level);
    // Stage counter: hundreds the album (from 1), units the song.
    int getCurrentLevel() const;
    // Stores and saves the stage counter.
    void setCurrentLevel(int counter);
    // Moves the counter on by `steps` songs of an album of `songCount` songs.
    void increaseCurrentLevel(int steps, int songCount);

    // --- user and device ----------------------------------------------------
    bool isUserNameSet() const;
    // Stores and saves the user name.
    void setUserName(const std::string& name);
    // The stored name, else a default built from the device id (not stored).
    std::string getUserName();
    // The device id, fetched once.
    const std::string& getDeviceId();
    // The stored advertising id, else the built-in default.
    std::string getAdsPublishId() const;
    // Stores and saves the advertising id.
    void setAdsPublishId(const std::string& id);
    // Shows or hides the advertising banner while ads are enabled.
    void showAds(bool show);
    // Query tail of the song-database requests.
    std::string getHttpAppendInfo() const;
    // The platform's number in server requests: 1 Android, 2 iPad, 3 iPhone, 0 any other.
    static int getPlatformCode();
    const char* getLanguageExt() const;
    // Monotonic clock in seconds, for touch and effect timing (the test clock while one is set).
    static double getCurrentTimeFloat();
    // Makes getCurrentTimeFloat answer `clock()` instead of the steady clock (null restores it): headless
    // frames outrun real time, so tests drive effect lifetimes from their own clock.
    static void setProcessClockForTesting(double (*clock)());
    // The platform's clock in seconds.
    static double getCurrentTimeFloatEx();
    // Milliseconds since the epoch by the wall clock: names that must differ across launches.
    static long long getWallClockMillis();
    // Writes a line to the log under `tag`.
    static void printLog(const char* tag, const char* text);

    // --- packed files ---------------------------------------------------------
    // Packs the payload to `path` with ".sht" in place of its 4-character extension; 1 or 0.
    static int packAndSaveDataToFile(const void* data, size_t length, const std::string& path);
    // Packs the payload to `directory` + `name` with `extension` in place of the last 4 characters.
    static int packAndSaveDataToFileEx(const void* data, size_t length, const std::string& name,
                                       const std::string& directory, const std::string& extension);
    // Unpacks a packed file held in memory; answers the payload length, 0 on failure.
    static int unPackedData(const uint8_t* data, size_t length, std::vector<uint8_t>& payload);
    // Reads and unpacks the file at a full path.
    static int readPackedDataFromFile(const std::string& path, std::vector<uint8_t>& payload);
    // Reads and unpacks the file through the engine's asset search.
    static int readPackedDataFromAsset(const std::string& name, std::vector<uint8_t>& payload);
    // Reads a plain file through the engine's asset search; answers its length.
    static int readDataFromAsset(const std::string& name, std::vector<uint8_t>& data);
    // Reads a song file: its packed ".sht" twin, its plain ".mid" twin, then the path as given; a file
    // is plain when it opens with "MThd", else packed, and a ".mid" file that does not unpack is taken
    // as it is. Answers the song's length, 0 when none reads.
    static int readSongFile(const std::string& path, std::vector<uint8_t>& data);
    // Reads a plain file at a full path; answers its length (data untouched on failure).
    static int readDataFromPath(const std::string& path, std::vector<uint8_t>& data);
    // Replaces the file at `path` whole: a temporary file beside it, flushed, renamed over it.
    static bool writeFileReplacing(const std::string& path, const void* data, size_t length);
    // Asked when the new copy is written but not yet in place; true ends the write there, as a crash
    // would (tests set it to check that no moment of a save leaves the file lost).
    static bool (*interruptWrite)(const std::string& path);

    // --- developer packing tools (outDir ends in "/") ---------------------------
    // Packs a ".mid" asset to outDir under its relative name with ".sht".
    static bool encryptSong(const std::string& path, const std::string& outDir);
    // Packs every song of a play-list asset.
    static bool encryptSongInPlaylist(const std::string& list, const std::string& outDir);
    // Packs the list as ".pls"; unless listOnly, its songs too.
    static bool encryptPlayList(const std::string& name, bool listOnly, const std::string& outDir);
    // Packs the shipped album lists and play lists.
    static bool encryptAllPlayList(const std::string& outDir);

private:
    AppContext();
    // Sends the new total to the ranking server.
    void reportScore(int total);

    PianoPlayer* player = nullptr;                   // shared song player; retained
    std::unique_ptr<AppUIDefinition> uiDefinition;   // screen metrics
    int instrument = 0;                              // current instrument id
    int instrumentMelody = 131;                      // melody voice while playing the drum kit
    std::unique_ptr<LocalizationTool> localization;  // localisation table
    std::string deviceIdCache;                       // device id fetched once
    MyHttpClient* servicesClient = nullptr;          // online-services client; retained
    std::string openMidiPath;                        // file opened from outside, while the browser is built
    bool nonStopPlay = true;                         // gives autoPlayMode 2
    std::unique_ptr<MyGameCenter> gameCenter;        // game-center bridge
};
