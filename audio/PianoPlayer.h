// The one song player: loads a song, runs its millisecond clock from a 10 ms timer, announces coming
// melody notes, stages and sounds chords, judges taps, records free play and reports to its delegate.
#pragma once

#include <array>
#include <memory>

#include "MidiEventList.h"
#include "PianoPlayerDelegate.h"
#include "stage/Node.h"
#include "stage/RefArray.h"

class AppContext;
class MidiParserEx;
class MyGameCenter;
class SongLyrics;
class TWMidiPlayEngine;

// The player's mode, set by setAutoPlay.
enum PlayMode : int {
    PlayModeWait = 1,        // waits for the player at each chord holding melody
    PlayModeNonStop = 2,     // every chord plays by itself when due
    PlayModeDemo = 4,        // demonstration
    PlayModeDemoSilent = 5,  // demonstration with the melody rendered silent
    PlayModePreview = 6,     // demonstration that ends previewLength after the first melody note
    PlayModeFree = 7,        // free play: the clock runs free, no song chords
    PlayModePlayback = 8,    // playback of a song or recording
    PlayModeRecording = 9,   // recording
};

class PianoPlayer : public stage::Node {
public:
    static constexpr int kChannelSlots = 40;    // channels that can be muted
    static constexpr int kMaxMelodyNotes = 10;  // melody notes remembered of the chord played last
    static constexpr int kJudgeWindowMs = 350;  // a chord further away than this is early or late
    static constexpr int kTickMs = 10;          // the timer's interval

    PianoPlayerDelegate* delegate = nullptr;  // the one listener, not owned; scenes assign it
    int playTime = 0;                         // the song clock, ms
    int songLength = 0;                       // ms; in recording the recording's length
    int firstMelodyTime = 0;                  // ms of the first melody note
    int playMode = PlayModeWait;              // a PlayMode
    int noteOffset = 0;                       // base-note offset of the current instrument
    bool lyricsLoaded = false;                // the song has lyrics
    bool showLyrics = true;                   // announced melody notes carry lyrics
    bool melodySilenced = false;              // melody rendered silent; set by scenes, cleared by a load

    // No parser or chord yet; the engine stays silent until init.
    explicit PianoPlayer(AppContext* context);
    ~PianoPlayer() override;

    using stage::Node::init;
    // Starts the sound engine with the sound bank and resets the play state.
    void init(const char* soundBankPath);

    // Schedules the 10 ms timer whenever the player joins a scene.
    void onEnter() override;

    // --- loading and play control ---------------------------------------------------
    // Loads a song (a null path with keepFileLengths reuses the loaded one); 0 when it cannot be read or
    // parsed.
    int loadMusic(const char* path, bool keepFileLengths, long tag, int melodyCode, bool skipPrelude);
    // Starts the clock, from the start unless resuming.
    void startPlay(bool resume);
    // Stands the clock still and fades the sampled voices.
    void pausePlay();
    // Sets the PlayMode and tells the delegate.
    void setAutoPlay(int mode);
    // Moves the clock to ms; 0 when there is no song.
    int seekToTime(long ms);
    // Moves the clock to a per cent (0-100) of the song; 0 outside.
    int seek(int percent);
    // Seeks to the clock itself, which re-announces the coming notes.
    int seektoCurrent() { return seekToTime(playTime); }
    // Moves a clock still before the melody to it (toLead: half the lead time before it).
    void skipPrelude(bool toLead);
    // Toggles the lyrics of announced notes.
    void lyricsSwitch();
    // Remembers the clock of a swipe.
    void swipeAct() { swipeMark = playTime; }
    // The 10 ms tick.
    void timerUpdate(float seconds);

    // --- channels, instrument and volume ---------------------------------------------
    // Mutes or unmutes channel 0-39; other channels are ignored.
    void setChannelMute(int channel, bool mute);
    // True for a muted channel 0-39.
    bool isChannelMute(int channel) const;
    // Unmutes every channel.
    void resetAllChannelMute() { channelMute.fill(false); }
    // Takes the base-note offset of the current instrument; answers it.
    int adjustBaseNoteByInstrument();
    // The engine's base volume of the sampled voices.
    void setBaseVolume(float volume);
    // Moves that volume by step x 0.01.
    void changeVolumeBySpeed(float step);
    // A rating 1-5 of a hit rate 0-1.
    static int playRateByHitPercent(float rate);

    // --- chords and taps ------------------------------------------------------------
    // Stages the next chord unless one waits; the arguments have no effect.
    void prepareNextNote(int = 0, bool = false);
    // Plays the prepared chord; the arguments have no effect.
    int hit(int = 0, bool = false) { return playReadyNote(); }
    // The player's tap with a window in ms (0: 1000); the chord's score, -101 late, 101 early, else 0.
    int playNextNote(int unused, int windowMs);
    // True when the prepared chord holds no melody.
    bool checkNextisAutoPlay() const;
    // Copies the melody notes of the chord played last (up to 10); answers their count.
    int getLastPlayMelody(int* out) const;
    // Summed drum weights of the drum notes of the chord at t.
    int getDrumFactorByTime(long t) const;

    // --- notes sounded by scenes and sprites -------------------------------------------
    // Sounds one note now.
    void playNote(int note, int instrument, int velocity, int durationMs, bool stopOthers);
    // Sounds a block of notes the player hit.
    void playMidiEvents(const stage::RefArray<MidiEvent>& events, int instrument);
    // Sounds one drum-kit note.
    void playDrumNote(int note, int velocity, int durationMs);
    // Releases the sustained voices of note.
    void stopNote(int note, int untilMs, int minimumMs);
    // Releases every sustained voice.
    void stopAllNote(int unused, int untilMs, int minimumMs);

    // --- recording ------------------------------------------------------------------
    // Empties the song and starts recording from 0.
    void recordNoteStart();
    // Records a note at the clock (PlayMode 9 only).
    void recordNote(int note, int program, int velocity, int durationMs);
    // Leaves recording for free play.
    void recordNoteEnd() { playMode = PlayModeFree; }
    // Writes the recorded melody packed to path; 0 when nothing was written.
    int saveRecordNotesToMidi(const char* path);

    // --- duel clock alignment ---------------------------------------------------------
    // The peer's clock: the offset still to catch up.
    void setServerPlayTime(long peerMs);
    // Turns the alignment on or off.
    void enableAlignWithServerTime(bool on) { alignToServer = on; }

    // --- tables -------------------------------------------------------------------
    // Beat weight of a General MIDI drum note (0 outside 35-50).
    static int getDrumNoteFactor(int note);
    // Base-note offset of an instrument.
    static int getBaseNoteByInstrument(int instrument);

    // --- state for scenes and tests --------------------------------------------------
    // The time the clock may not pass.
    int getHoldTime() const { return holdTime; }
    // The clock as it would run without holding.
    int getFreeClock() const { return freeClock; }
    // True while the clock stands still.
    bool isPaused() const { return paused; }
    // True while a chord is prepared and not yet played.
    bool isChordPrepared() const { return preparedChord != nullptr; }
    // Start of the chord played last.
    int getLastChordTime() const { return lastChordTime; }
    // The melody's lowest and highest note (200 and 0 without melody).
    int getMinMelodyNote() const { return minMelodyNote; }
    int getMaxMelodyNote() const { return maxMelodyNote; }
    // The tag given to the last load (0 when it reused the song).
    long getSongTag() const { return songTag; }
    // True when a note was recorded since the reset.
    bool hasRecording() const { return hasRecordedNotes; }
    // The song parser, null before the first load or recording.
    MidiParserEx* getParser() const { return parser.get(); }
    // The sound engine; silent until init.
    TWMidiPlayEngine* getEngine() const { return engine.get(); }

private:
    // Reads and parses the song at path (null: an empty song); false when it cannot be read or parsed.
    bool importSong(const char* path, bool keepFileLengths, int melodyCode, bool skip);
    // Runs the first tick's heavy parts once, their results dropped, so the first tick of play is short.
    void warmFirstTick();
    // Takes the melody range, length and first melody time from the song.
    void copySongFacts();
    // Clears the clock, cursors, scores and the prepared chord.
    void resetPlayStatus();
    // Drops the staged sound and the prepared chord.
    void dropPreparedChord();
    // Moves the clock and the free clock by ms.
    void advanceClock(float ms);
    // Announces the notes coming within the lead time when due.
    void announceStep();
    // Progress or play-time event when due.
    void progressStep();
    // The mode's own step of a tick.
    void modeStep();
    // Announces the notes starting in [comingCursor, playTime + leadTime).
    void shootComingNotes();
    // Sends one announced melody note of the coming notes.
    void announceMelodyNote(MidiEventSet& set, const MidiEventList& coming);
    // Adds one note of the chord to the engine's clip.
    void stageNote(const MidiEventSet& set);
    // Plays the prepared chord; answers as hit.
    int playReadyNote();
    // Notifies every note of the chord; answers its drum sum and whether it holds a drum-mode melody.
    int notifyChordNotes(const MidiEventList& chord, bool& drumMelody);
    // Sounds the melody on the sampled voice after the clip.
    void sustainMelody(const MidiEventList& chord, bool drumMelody);
    // The highest melody note of the chord for the sustained voice, or null.
    const MidiEventSet* highestMelodyNote(const MidiEventList& chord) const;
    // Judges a chord holding melody; answers its score, -101 late or 101 early.
    int judgeChord(int holdMs);
    // Beat events of a played chord.
    void chordBeat(const MidiEventList& chord, int drumSum, bool holdsMelody);
    // The tap on a chord without melody: jumps to the coming melody chord.
    int tapAccompaniment(int windowMs);
    // The beat step of a tick.
    void beatIt();
    // Sounds one note of a hit block and sends it to the duel peer.
    void playBlockNote(int note, int instrument, int durationMs);
    // Announces a beat at t.
    void shootTempoEvent(long t);
    // The duel step of a tick.
    void alignPlayTime(long dtMs);
    // Completes the song.
    void playComplete();
    // Sends an event to the delegate, if any.
    void sendEvent(int type, int a = 0, int b = 0);
    // The clock as per cent of the song, within 0-100.
    int progressOf(long ms) const;
    // A note on one of the melody channels of the last load.
    bool onMelodyChannel(int channel) const;
    // The parser, made when first needed.
    MidiParserEx& ensureParser();

    bool tapped = false;                           // the prepared chord is being played by a tap
    double beatClock = 0;                          // start of the current beat, ms
    int defaultHalfBeat = 300;                     // beat unit when the song gives none
    int holdTime = 0;                              // the clock may not pass this (the prepared chord's start)
    int swipeMark = 0;                             // clock of the last swipeAct
    int completed = 0;                             // the song has completed
    int minMelodyNote = 200, maxMelodyNote = 0;    // the melody's note range
    int previewLength = 35000;                     // ms of PlayMode 6 after the first melody note
    AppContext* context;                           // not owned
    std::unique_ptr<TWMidiPlayEngine> engine;      // the sound engine
    std::unique_ptr<MidiParserEx> parser;          // made by the first load
    int melodyChannel = 0;                         // the last load's melody channel
    int secondMelodyChannel = -1;                  // its second melody channel, -1 for none
    std::unique_ptr<SongLyrics> lyrics;            // the song's lyrics
    int lyricIndex = 0;                            // next lyric character to hand out
    int lastRecordedTime = 0;                      // clock of the last recorded note
    int preparedCount = 0;                         // chords prepared since the reset
    int lastChordTime = 0;                         // start of the chord played last
    int lastProgressTime = 0;                      // clock of the last progress event
    int chordCursor = 0;                           // the next chord is looked for from here
    bool paused = false;                           // the clock stands still
    int lastComingTime = 0;                        // clock of the last announcement pass
    int comingCursor = 0;                          // notes before this have been announced
    int announcedCount = 0;                        // note sets announced since the reset
    int leadTime = 3000;                           // ms notes are announced ahead
    int freeClock = 0;                             // the clock without holding, at most playTime + 2500
    int judgedCount = 0;                           // chords holding melody judged since the reset
    int scoreSum = 0;                              // sum of their scores
    long songTag = 0;                              // the tag of the last load, opaque to the player
    bool lastNotePlayed = false;                   // no chord is left to prepare
    std::unique_ptr<MidiEventList> preparedChord;  // the chord staged and not yet played, or null
    int preparedStart = 0;                         // its earliest note start
    std::array<bool, kChannelSlots> channelMute{};       // per-channel mute flags
    int lastRecordedMelodyTime = 0;                      // start of the last recorded note
    int lastMelodyCount = 0;                             // melody notes of the chord played last
    std::array<int, kMaxMelodyNotes> lastMelodyNotes{};  // their notes
    MyGameCenter* gameCenter = nullptr;                  // the duel bridge, taken at each load
    bool alignToServer = false;                          // duel clock alignment is on
    int serverOffset = 0;                                // ms still to catch up with the peer
    bool hasRecordedNotes = false;                       // a note was recorded since the reset
};
