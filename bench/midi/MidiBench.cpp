// Our MIDI library against libsmf's loader on 1-, 4- and 10-minute songs and a 65535-track file: our parse
// alone, and our parse with the sequencer's walk, each beside libsmf's load alone (its free, whose cost grows
// with the square of the events, is left out of the timing).

#include <map>
#include <memory>
#include <string>

#include "MidiTestSupport.h"
#include "SideBySide.h"
#include "SongGenerator.h"
#include "midi/MIDISequencer.h"

// Last: the glib headers it pulls in need the C++ headers already seen outside its extern "C".
#include <smf.h>

using namespace tonwell;

namespace {

const int kMinutes[] = {1, 4, 10};
constexpr int kWideTracks = 65535;  // the most a file's header can count

const midibench::Song& SongOf(int minutes) {
    static std::map<int, midibench::Song> songs;
    auto it = songs.find(minutes);
    if (it == songs.end()) it = songs.emplace(minutes, midibench::GenerateSong(minutes)).first;
    return it->second;
}

// Events the sequencer delivers walking the whole multitrack.
long Walk(MIDIMultiTrack& mt) {
    MIDISequencer seq(&mt);
    seq.GoToTimeMs(0);
    long events = 0;
    int track;
    MIDITimedBigMessage msg;
    while (seq.GetNextEvent(&track, &msg)) ++events;
    return events;
}

// What the game does with a song: a block the stream takes over and the multitrack reader; then, when
// asked, the full walk. The multitrack's destruction is outside the timing, like libsmf's.
double OursMs(const std::vector<unsigned char>& file, bool walk) {
    auto mt = std::make_unique<MIDIMultiTrack>();
    long events = 0;
    double ms = bench::millisecondsOf([&] {
        if (!miditest::Read(file, mt.get()).ok) std::abort();
        if (walk) events = Walk(*mt);
    });
    if (walk && events <= 0) std::abort();
    return ms;
}

// libsmf's load of the file, freed after the timing unless `keep` (its free then stays for the exit).
double LibsmfMs(const std::vector<unsigned char>& file, bool keep = false) {
    smf_t* smf = nullptr;
    double ms = bench::millisecondsOf([&] { smf = smf_load_from_memory(file.data(), int(file.size())); });
    if (!smf) std::abort();
    if (!keep) smf_delete(smf);
    return ms;
}

}  // namespace

int main() {
    std::vector<bench::Row> rows;
    for (int minutes : kMinutes) {
        const std::vector<unsigned char>& file = SongOf(minutes).bytes;
        const std::string song =
            std::to_string(minutes) + " min, " + std::to_string(SongOf(minutes).notes) + " notes";
        rows.push_back({"parse, " + song, [&file] { return OursMs(file, false); },
                        [&file] { return LibsmfMs(file); }, 1.0});
        rows.push_back({"parse + walk, " + song, [&file] { return OursMs(file, true); },
                        [&file] { return LibsmfMs(file); }, 2.0});
    }
    // Many tracks: the walk's choice of the next event must not grow with the track count.
    const midibench::Song wide = midibench::GenerateWideSong(kWideTracks);
    if (wide.bytes.empty()) std::abort();
    const std::string song =
        std::to_string(kWideTracks) + " tracks, " + std::to_string(wide.notes) + " notes";
    rows.push_back({"parse + walk, " + song, [&wide] { return OursMs(wide.bytes, true); },
                    // libsmf's free looks at every track for each event it removes: hours on this file.
                    [&wide] { return LibsmfMs(wide.bytes, true); }, 2.0});
    bool holds = bench::runSideBySide(rows, "libsmf load");
    std::printf("goals: parse <= 1.0 x libsmf's load, parse + walk <= 2.0 x: %s\n",
                holds ? "hold" : "MISSED");
    return 0;
}
