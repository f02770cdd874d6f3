// One note of a song: its note-on, the note-off once it arrived, and the link to the next note of its list.
#include "MidiEventSet.h"

#include <algorithm>

namespace {

constexpr int kLongNoteMs = 2000;      // a sampled note longer than this keeps its played length
constexpr int kShortestSampled = 500;  // sampled notes sound at least this long
constexpr int kDefaultMs = 360;        // length of a note without a note-off

}  // namespace

MidiEventSet::~MidiEventSet() {
    on->release();
    if (off) off->release();
}

MidiEventSet* MidiEventSet::clone() const {
    auto* copy = new MidiEventSet(on->clone());
    if (off) copy->off = off->clone();
    return copy;
}

int MidiEventSet::getDuration(bool sampled) const {
    int played = off ? off->time - on->time : 0;
    int written = on->duration;
    if (!sampled || on->channel == 9) return played > 0 ? played : kDefaultMs;
    if (played < written && (played > kLongNoteMs || written > kLongNoteMs)) {
        return std::max(played, kLongNoteMs);
    }
    return std::max(written, kShortestSampled);
}
