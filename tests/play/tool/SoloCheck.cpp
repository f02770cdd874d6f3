// The helper of the free-play, sound-test, competition and duel host checks: reads the recordings
// list, take files, settings, play logs and node dumps the runs left. Every failed check prints why;
// exit 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../TakeReader.h"
#include "AppContext.h"
#include "MyUserDataUtils.h"
#include "PlayLogReader.h"
#include "SongItem.h"
#include "SongList.h"
#include "stage/FileUtils.h"
#include "stage/UserDefault.h"

namespace {

int failures = 0;

// Notes a failed check.
void check(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << "solo check: " << what << "\n";
    ++failures;
}

// Whether the dump file holds `text` (a label text in quotes, or a class name).
bool dumpShows(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

// Three takes: distinct files of three notes each, listed newest first with their titles.
int checkTakes(const std::string& dir, const std::string& out) {
    stage::FileUtils::shared()->setWritablePath(dir + "/");
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("record_", 0) == 0 && entry.path().extension() == ".sht") files.insert(name);
    }
    check(files.size() == 3, std::to_string(files.size()) + " take files, not 3");
    SongList* list = SongList::create();
    list->retain();
    list->loadPlayList(AppContext::getRecordSongFileList());
    std::vector<std::string> titles;
    for (SongItem* item : list->songs) {
        titles.push_back(item->title);
        int notes = takeNotes(item->getLocalPath());
        check(notes == 3, item->getSongId() + " holds " + std::to_string(notes) + " notes, not 3");
    }
    check(titles == std::vector<std::string>{"Take two", "Take two", "Take one"},
          "the list's titles are not Take two, Take two, Take one");
    list->release();
    check(dumpShows(out + "/solo_saved.txt", "\"Saved successfully\""), "the first save was not confirmed");
    check(dumpShows(out + "/solo_leave_box.txt", "\"Do you want to save your playing?\""),
          "the back key left without the save box");
    check(dumpShows(out + "/solo_left.txt", "StartScene2"), "the run did not leave for the start menu");
    return 0;
}

// Whether the dump shows the button label `text` (shown or hidden as `shown`).
bool dumpShowsButton(const std::string& path, const std::string& text, bool shown) {
    return dumpShows(path, std::string(shown ? " 1 " : " 0 ") + "\"" + text + "\"");
}

// The sound test's texts after No, Retry and Yes, and Done leading to the start menu.
int checkTutorial(const std::string& out) {
    const std::string no = out + "/tutorial_no.txt", retry = out + "/tutorial_retry.txt",
                      yes = out + "/tutorial_yes.txt";
    check(dumpShows(no, "mute switch") && dumpShowsButton(no, "Retry", true) &&
              dumpShowsButton(no, ">> Yes", false),
          "No does not show the hint and Retry alone");
    check(dumpShowsButton(retry, ">> Yes", true) && dumpShowsButton(retry, ">> No", true) &&
              dumpShows(retry, "can you hear the music?"),
          "Retry does not ask again with both answers");
    check(dumpShowsButton(yes, ">> Yes", false) && dumpShowsButton(yes, ">> No", false) &&
              dumpShowsButton(yes, "Done >>", true),
          "Yes does not leave only Done");
    check(dumpShows(out + "/tutorial_done.txt", "StartScene2"), "Done does not open the start menu");
    return 0;
}

// The competition without taps: the NEXT box first, no note before it closes, life 39 down to 0,
// then the failed result and a total of 0.
int checkCompetition(const std::string& dir, const std::string& out) {
    const std::string next = out + "/competition_next.txt";
    check(dumpShows(next, "\"NEXT\"") && dumpShows(next, "\"筷子华尔兹\""), "no NEXT box for the first song");
    std::vector<LogLine> log = readLog(out + "/competition.log");
    int boxClosed = 0, lives = 40, ends = 0;
    for (const LogLine& line : log) {
        if (line.kind == "note" && boxClosed == 0) boxClosed = line.frame;
        if (line.kind == "score") {
            int life = line.values.size() == 3 ? std::stoi(line.values[2]) : -1;
            check(life == lives - 1, "life " + std::to_string(life) + " after " + std::to_string(lives));
            lives = life;
        }
        if (line.kind == "end") {
            ++ends;
            check(!line.values.empty() && line.values[0] == "failed", "the run did not end failed");
        }
    }
    // The box lasts 3.5 s (210 frames) from the tap at frame 10.
    check(boxClosed >= 220, "a note sounded at frame " + std::to_string(boxClosed) + " under the NEXT box");
    check(lives == 0 && ends == 1, "the run did not end once at life 0");
    check(dumpShows(out + "/competition_end.txt", "FAILED"), "no failed result panel");
    stage::FileUtils::shared()->setWritablePath(dir + "/");
    MyUserDataUtils::readSettingsFromFile();
    int total = stage::UserDefault::shared()->getIntegerForKey("key100", -1);
    check(total == 0, "key100 is " + std::to_string(total));
    return 0;
}

// The duel lobby, the invitation PLAY brings without a match, and the box gone 3.5 s later.
int checkDuel(const std::string& out) {
    // The English table writes "invite" in lower case.
    const std::string invite = "a player to play the game\"";
    check(dumpShows(out + "/duel_lobby.txt", "\"Invite\"") &&
              dumpShows(out + "/duel_lobby.txt", "\"PLAY\"") && dumpShows(out + "/duel_lobby.txt", "\"ME\""),
          "the lobby does not show ME, Invite and PLAY");
    check(dumpShows(out + "/duel_invite.txt", invite), "PLAY does not ask for an invitation");
    check(!dumpShows(out + "/duel_after.txt", invite), "the invitation box stays after 3.5 s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 2;
    if (args.size() == 3 && args[0] == "takes") status = checkTakes(args[1], args[2]);
    if (args.size() == 2 && args[0] == "tutorial") status = checkTutorial(args[1]);
    if (args.size() == 3 && args[0] == "competition") status = checkCompetition(args[1], args[2]);
    if (args.size() == 2 && args[0] == "duel") status = checkDuel(args[1]);
    if (status == 2)
        std::cerr << "usage: solo_check takes WRITABLE OUTDIR | tutorial OUTDIR | competition WRITABLE "
                     "OUTDIR | duel OUTDIR\n";
    return failures > 0 ? 1 : status;
}
