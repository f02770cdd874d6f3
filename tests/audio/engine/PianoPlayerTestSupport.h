// Helpers for the song player's tests: a delegate that logs every call, songs built note by note or as
// MIDI files, and a fixture with a fresh context, asset directory and player.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppContext.h"
#include "FreshAppTest.h"
#include "MidiParserEx.h"
#include "MidiTestSupport.h"
#include "PianoPlayer.h"
#include "SoundRecipes.h"
#include "activity/FakeActivity.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/NullGLView.h"
#include "stage/UserDefault.h"

namespace playertest {

// The fields of a note handed to the delegate.
struct NoteCopy {
    int type = 0, time = 0, note = 0, velocity = 0, channel = 0, role = 0, program = 0, duration = 0;
    int drumWeight = 0;
    std::string word;     // the lyric character, "" for none
    bool noWord = false;  // the lyric character was null, not even ""
};

// One delegate call as the log keeps it.
struct PlayerCall {
    enum Kind { Start, End, Note, Coming, Event };
    Kind kind;           // which delegate method
    int clock;           // the player's clock during the call
    int hold;            // the time the clock may not pass (a prepared chord's start)
    int type = 0;        // the event's code
    int a = 0, b = 0;    // the event's arguments
    NoteCopy note = {};  // the note handed over (Note, Coming)
};

// Logs every call with the player's clock.
class PlayerLog : public PianoPlayerDelegate {
public:
    PianoPlayer* player = nullptr;  // whose clock is logged
    std::vector<PlayerCall> calls;  // in order

    void playNoteStart() override { add(PlayerCall::Start); }
    void playNoteEnd() override { add(PlayerCall::End); }
    void playNoteNotify(MidiEvent* event) override { addNote(PlayerCall::Note, *event); }
    void playComingNoteNotify(MidiEvent* event) override { addNote(PlayerCall::Coming, *event); }
    void playEvent(int type, int a, int b) override {
        PlayerCall& call = add(PlayerCall::Event);
        call.type = type, call.a = a, call.b = b;
    }

    // The (a, b) of every event of type.
    std::vector<std::pair<int, int>> events(int type) const {
        std::vector<std::pair<int, int>> out;
        for (const PlayerCall& c : calls)
            if (c.kind == PlayerCall::Event && c.type == type) out.emplace_back(c.a, c.b);
        return out;
    }
    // The a of every event of type.
    std::vector<int> eventValues(int type) const {
        std::vector<int> out;
        for (auto [a, b] : events(type)) out.push_back(a);
        return out;
    }
    // The clock at each chord start.
    std::vector<int> chordClocks() const {
        std::vector<int> out;
        for (const PlayerCall& c : calls)
            if (c.kind == PlayerCall::Start) out.push_back(c.clock);
        return out;
    }
    // Times of the announced notes (beats left out).
    std::vector<int> comingTimes() const {
        std::vector<int> out;
        for (const PlayerCall& c : calls)
            if (c.kind == PlayerCall::Coming && c.note.type == MidiEvent::NoteOn) out.push_back(c.note.time);
        return out;
    }
    // The notes handed to playNoteNotify.
    std::vector<NoteCopy> sounded() const {
        std::vector<NoteCopy> out;
        for (const PlayerCall& c : calls)
            if (c.kind == PlayerCall::Note) out.push_back(c.note);
        return out;
    }
    void clear() { calls.clear(); }

private:
    PlayerCall& add(PlayerCall::Kind kind) {
        calls.push_back({kind, player ? player->playTime : 0, player ? player->getHoldTime() : 0});
        return calls.back();
    }
    void addNote(PlayerCall::Kind kind, const MidiEvent& e) {
        add(kind).note = {e.type,
                          e.time,
                          e.note,
                          e.velocity,
                          e.channel,
                          e.role,
                          e.program,
                          e.duration,
                          e.drumWeight,
                          e.lyricWord ? e.lyricWord : "",
                          e.lyricWord == nullptr};
    }
};

// A note of a generated file.
struct FileNote {
    int time;         // ms
    int note;         // MIDI note
    int length;       // ms
    int channel = 0;  // MIDI channel
};

// A format-1 file at one clock per ms (120 bpm, 500 clocks a beat): a conductor track, then the notes of
// each channel on a track of their own, in channel order.
inline miditest::Bytes songFile(const std::vector<FileNote>& notes) {
    using miditest::At;
    std::vector<int> channels;
    for (const FileNote& n : notes)
        if (std::find(channels.begin(), channels.end(), n.channel) == channels.end())
            channels.push_back(n.channel);
    std::sort(channels.begin(), channels.end());
    tonwell::MIDIMultiTrack song(int(channels.size()) + 1);
    song.SetClksPerBeat(500);
    song.GetTrack(0)->PutEvent(At(0, miditest::Tempo(500000)));
    for (const FileNote& n : notes) {
        int track = int(std::find(channels.begin(), channels.end(), n.channel) - channels.begin()) + 1;
        song.GetTrack(track)->PutEvent(
            At(tonwell::MIDIClockTime(n.time), miditest::NoteOn(n.channel, n.note, 100)));
        song.GetTrack(track)->PutEvent(
            At(tonwell::MIDIClockTime(n.time + n.length), miditest::NoteOff(n.channel, n.note, 0)));
    }
    song.SortEventsOrder();
    return miditest::Write(song, song.GetNumTracks());
}

// How the player under test can sound.
enum class Sound {
    None,     // never initialised: no sound system at all
    Refused,  // an offline system whose sound bank is missing, so every clip is refused
    Bank,     // an offline system with the General MIDI bank
};

// A fresh writable and asset directory, context and director for every test, and one player.
class PlayerTest : public FreshAppTest {
protected:
    AppContext* context = nullptr;
    PianoPlayer* player = nullptr;  // one reference held by the test
    PlayerLog log;

    void SetUp() override {
        FreshAppTest::SetUp();
        setenv("MELVARIN_AUDIO", "offline", 1);
        context = AppContext::sharedContext();
        makePlayer(Sound::Refused);
    }

    void TearDown() override {
        if (player) player->release();
        player = nullptr;
        FreshAppTest::TearDown();
    }

    // Replaces the player by one that sounds as asked, logging to log.
    void makePlayer(Sound sound) {
        if (player) player->release();
        player = new PianoPlayer(context);
        if (sound != Sound::None)
            player->init(sound == Sound::Bank ? soundtest::kBankPath : (dir + "missing.sf2").c_str());
        player->delegate = &log;
        log.player = player;
        log.clear();
    }

    // --- songs built note by note: beginSong, addNote in time order, endSong ------------
    void beginSong() { ASSERT_EQ(player->loadMusic(nullptr, false, 0, 0, false), 1); }

    // A note with its note-off; role 1 is the melody.
    void addNote(int time, int note, int length, int role = NoteRoleMelody, int channel = 0,
                 int velocity = 50) {
        MidiEventMan& song = player->getParser()->getEventMan();
        for (int type : {MidiEvent::NoteOn, MidiEvent::NoteOff}) {
            auto* event = new MidiEvent(type);
            event->time = type == MidiEvent::NoteOn ? time : time + length;
            event->note = note, event->role = role, event->channel = channel, event->velocity = velocity;
            if (!song.insertEvent(event)) event->release();
        }
    }

    // Makes the song built so far the player's song, with its melody code.
    void endSong(int melodyCode = 0) { ASSERT_EQ(player->loadMusic(nullptr, true, 0, melodyCode, false), 1); }

    // A song of melody chords (note 60 + i) at the times given.
    void melodySong(const std::vector<int>& times, int length = 200) {
        beginSong();
        for (size_t i = 0; i < times.size(); ++i) addNote(times[i], 60 + int(i % 12), length);
        endSong();
    }

    // Writes a file into the asset directory.
    void writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        ASSERT_TRUE(AppContext::writeFileReplacing(dir + name, bytes.data(), bytes.size()));
    }

    // Starts the song from its beginning in mode.
    void start(int mode) {
        player->setAutoPlay(mode);
        player->startPlay(false);
        log.clear();
    }

    // n ticks of ms each.
    void tick(float ms, int n = 1) {
        for (int i = 0; i < n; ++i) player->timerUpdate(ms / 1000.0f);
    }

    // 10 ms ticks until the clock reaches ms (or 20000 ticks have run).
    void tickUntil(int ms) {
        for (int i = 0; i < 20000 && player->playTime < ms; ++i) tick(10);
    }

    // 10 ms ticks until the song completes; false when it does not within maxMs of ticks.
    bool playToCompletion(int maxMs = 600000) {
        for (int t = 0; t < maxMs; t += 10) {
            tick(10);
            if (!log.events(PlayerEventComplete).empty()) return true;
        }
        return false;
    }
};

}  // namespace playertest
