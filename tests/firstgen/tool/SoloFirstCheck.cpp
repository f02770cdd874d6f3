// The helper of the earlier free play's host run: the one take the run saved must be listed under its
// title as a drum take and hold the pads played. Every failed check prints why; exit 1.
#include <filesystem>
#include <iostream>
#include <string>

#include "AppContext.h"
#include "MidiEventList.h"
#include "MidiParserEx.h"
#include "SongItem.h"
#include "SongList.h"
#include "stage/FileUtils.h"

namespace {

int failures = 0;

// Notes a failed check.
void check(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << "solo-first check: " << what << "\n";
    ++failures;
}

// Melody notes of a packed drum take; -1 when it cannot be read.
int drumTakeNotes(const std::string& path) {
    std::vector<uint8_t> file;
    if (!AppContext::readPackedDataFromFile(path, file)) return -1;
    MidiParserEx parser;
    if (!parser.parseMidiBuffer(file, 9, false, true)) return -1;
    return parser.getEventMan().getMelodyList()->length();
}

}  // namespace

// Arguments: the writable directory, the take's title, the number of notes it holds.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: solo_first_check DIR TITLE NOTES\n";
        return 2;
    }
    std::string dir = argv[1];
    stage::FileUtils::shared()->setWritablePath(dir + "/");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        files += name.rfind("record_", 0) == 0 && entry.path().extension() == ".sht";
    }
    check(files == 1, std::to_string(files) + " take files, not 1");
    SongList* list = SongList::create();
    list->retain();
    list->loadPlayList(AppContext::getRecordSongFileList());
    check(list->songs.count() == 1, std::to_string(list->songs.count()) + " listed takes, not 1");
    for (SongItem* item : list->songs) {
        check(item->title == argv[2], "the take is called \"" + item->title + "\"");
        check(item->melodyCode == 9 && item->instrument == 128, "the take is no drum take");
        int notes = drumTakeNotes(item->getLocalPath());
        check(notes == std::stoi(argv[3]),
              item->getSongId() + " holds " + std::to_string(notes) + " notes, not " + argv[3]);
    }
    list->release();
    return failures ? 1 : 0;
}
