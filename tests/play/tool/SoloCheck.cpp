// The helper of the free-play host check: reads the recordings list and the take files a run left
// in its writable directory, and the node dumps it wrote. Every failed check prints why; exit 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../TakeReader.h"
#include "AppContext.h"
#include "SongItem.h"
#include "SongList.h"
#include "stage/FileUtils.h"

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 2;
    if (args.size() == 3 && args[0] == "takes") status = checkTakes(args[1], args[2]);
    if (status == 2) std::cerr << "usage: solo_check takes WRITABLE OUTDIR\n";
    return failures > 0 ? 1 : status;
}
