// Import with melody detection of generated 16-channel songs against libsmf's load alone of the same
// bytes, including a song with one note that is never closed among its thousands.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "MelodyCode.h"
#include "MidiParserEx.h"
#include "SideBySide.h"
#include "SongGenerator.h"

// Last: the glib headers it pulls in need the C++ headers already seen outside its extern "C".
#include <smf.h>

namespace {

// The songs: 4 and 10 minutes, and 10 minutes with a note-on that no note-off ends.
enum SongKind { kFourMinutes, kTenMinutes, kOpenNote };
const char* const kSongNames[] = {"4 min", "10 min", "10 min + open note"};

// song with one more track holding a lone note-on at clock 0.
midibench::Song withOpenNote(midibench::Song song) {
    const unsigned char track[] = {'M',  'T',  'r', 'k', 0,    0,    0,    8,
                                   0x00, 0x93, 100, 64,  0x00, 0xFF, 0x2F, 0x00};
    song.bytes.insert(song.bytes.end(), std::begin(track), std::end(track));
    int tracks = (song.bytes[10] << 8 | song.bytes[11]) + 1;
    song.bytes[10] = static_cast<unsigned char>(tracks >> 8);
    song.bytes[11] = static_cast<unsigned char>(tracks);
    ++song.notes;
    return song;
}

const midibench::Song& songOf(int kind) {
    static std::map<int, midibench::Song> songs;
    auto it = songs.find(kind);
    if (it != songs.end()) return it->second;
    midibench::Song song = midibench::GenerateSong(kind == kFourMinutes ? 4 : 10);
    return songs.emplace(kind, kind == kOpenNote ? withOpenNote(song) : song).first->second;
}

// Sends the importer's time-signature lines to /dev/null while it is timed.
class QuietStdout {
public:
    QuietStdout() : saved(dup(1)) {
        std::fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }

private:
    int saved;  // the real standard output
};

// What the song player does with a song whose melody is not known: detection, then import; the parser's
// destruction is outside the timing, like libsmf's.
double importMs(const midibench::Song& song) {
    auto parser = std::make_unique<MidiParserEx>();
    bool parsed = false;
    QuietStdout quiet;
    double ms = bench::millisecondsOf(
        [&] { parsed = parser->parseMidiBuffer(song.bytes, MelodyCode::kDetect, false, false) == 1; });
    // Counting walks the lists: outside the timing.
    if (!parsed || parser->getEventMan().length() <= 0) std::abort();
    return ms;
}

double libsmfMs(const midibench::Song& song) {
    smf_t* smf = nullptr;
    double ms =
        bench::millisecondsOf([&] { smf = smf_load_from_memory(song.bytes.data(), int(song.bytes.size())); });
    if (!smf) std::abort();
    smf_delete(smf);
    return ms;
}

}  // namespace

int main() {
    std::vector<bench::Row> rows;
    for (int kind : {kFourMinutes, kTenMinutes, kOpenNote}) {
        const midibench::Song& song = songOf(kind);
        rows.push_back({std::string("import + detection, ") + kSongNames[kind] + ", " +
                            std::to_string(song.notes) + " notes",
                        [&song] { return importMs(song); }, [&song] { return libsmfMs(song); }, 2.0});
    }
    bool holds = bench::runSideBySide(rows, "libsmf load");
    std::printf("goal: import with melody detection <= 2.0 x libsmf's load: %s\n",
                holds ? "holds" : "MISSED");
    return 0;
}
