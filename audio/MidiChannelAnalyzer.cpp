// Melody detection: watches every channel's notes through a song's walk and names the channel that
// carries the tune.
#include "MidiChannelAnalyzer.h"

#include <cstddef>

#include "MelodyCode.h"

void MidiChannelAnalyzer::beginAddNotes() {
    channels.clear();
    melodyChannel = 0;
    closedSlices = 0;
}

void MidiChannelAnalyzer::settle(MidiChannelInfo& info) const {
    info.addNoteEnd(int(closedSlices - info.closedUpTo));
    info.closedUpTo = closedSlices;
}

int MidiChannelAnalyzer::indexOf(int channel) const {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].channel == channel) return int(i);
    }
    return -1;
}

void MidiChannelAnalyzer::addNote(int channel, int note, int program) {
    int index = indexOf(channel);
    if (index < 0) {
        if (int(channels.size()) >= kMaxChannels) return;
        index = int(channels.size());
        channels.push_back(
            MidiChannelInfo{.channel = channel, .program = program, .closedUpTo = closedSlices});
    }
    MidiChannelInfo& info = channels[std::size_t(index)];
    settle(info);
    info.addNote(note);
}

void MidiChannelAnalyzer::addNoteEnd(int slices) {
    // Counted only: each channel closes them at its next note or when it is judged, the same as closing
    // them one by one, since nothing came between.
    if (slices > 0) closedSlices += slices;
}

const MidiChannelInfo* MidiChannelAnalyzer::whoIsMelody() const {
    const MidiChannelInfo* best = nullptr;
    for (const MidiChannelInfo& info : channels) {
        if (!info.isMelodyTrack()) continue;
        if (!best || info.maxNote > best->maxNote ||
            (info.maxNote == best->maxNote && info.minNote > best->minNote)) {
            best = &info;
        }
    }
    return best;
}

void MidiChannelAnalyzer::endAllNotes() {
    for (MidiChannelInfo& info : channels) settle(info);
    // A song on one channel has its melody there, whether or not it looks like one; a song without
    // any takes its melody from track 1.
    if (channels.size() < 2) {
        melodyChannel = channels.empty() ? MelodyCode::kTrackOne : channels.front().channel;
        return;
    }
    const MidiChannelInfo* best = whoIsMelody();
    melodyChannel = best ? best->channel : 0;
}

bool MidiChannelAnalyzer::isMelodayChannel(int channel) const {
    int index = indexOf(channel);
    if (index < 0) return false;
    MidiChannelInfo info = channels[std::size_t(index)];
    settle(info);
    return info.isMelodyTrack();
}
