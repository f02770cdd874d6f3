// The one song player: loads a song, runs its millisecond clock from a 10 ms timer, announces coming
// melody notes, stages and sounds chords, judges taps, records free play and reports to its delegate.
#include "PianoPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "AppContext.h"
#include "MatchPacket.h"
#include "MelodyCode.h"
#include "MidiParserEx.h"
#include "MyExtAPIs.h"
#include "MyGameCenter.h"
#include "SongLyrics.h"
#include "SongPath.h"
#include "TWMidiPlayEngine.h"
#include "stage/FileUtils.h"

namespace {

constexpr int kDrumKit = 128;           // instrument id of the drum kit
constexpr int kDrumChannel = 9;         // General MIDI percussion channel
constexpr int kStrongBeatWeight = 99;   // a drum sum above this is a strong beat
constexpr int kFreeClockLeadMs = 2500;  // the free clock runs at most this far ahead of the held one
constexpr int kCompleteAfterMs = 2000;  // the song completes this long after its last chord
constexpr int kRecordingTailMs = 2000;  // a recording's clock runs this far past its last note
constexpr int kAnnounceStepMs = 200;    // announcements run when the clock moved on by more than this
constexpr int kProgressStepMs = 1000;   // progress events come this often
constexpr int kCursorBackMs = 10;       // a seek looks for chords from this much before its time
constexpr int kKitMelodyMs = 350;       // length of a melody note in a drum-kit clip
constexpr int kBlockNoteMs = 480;       // length of a block note of a melodic instrument
constexpr int kLoudVelocity = 255;      // velocity of the notes the player hits
constexpr int kPeerVelocity = 250;      // velocity sent to the duel peer
constexpr int kBeatCommand = 101;       // duel command carrying the clock at a beat
constexpr int kMinBeatUnit = 350;       // shorter beat units are stretched past 400 ms
constexpr int kChordSpanMs = 24;        // notes this close after a chord's first belong to it

// Beat weights of the General MIDI drum notes 35 to 50.
constexpr int8_t drumNoteFactors[16] = {100, 100, 10, 50, 1, 50, 25, 0, 25, 0, 25, 0, 25, 25, 0, 25};

bool isMelodyRole(int role) {
    return role == NoteRoleMelody || role == NoteRoleTrackMelody;
}

// Modes whose clock is never held by the first announced note.
bool isDemoMode(int mode) {
    return mode == PlayModeDemo || mode == PlayModeDemoSilent || mode == PlayModePreview ||
           mode == PlayModePlayback;
}

// Modes in which every chord plays by itself when due.
bool playsEveryChord(int mode) {
    return mode == PlayModeNonStop || isDemoMode(mode);
}

int drumSumOf(const MidiEventList& chord) {
    int sum = 0;
    for (const MidiEventSet* set = chord.getHead(); set; set = set->next) {
        if (set->on->channel == kDrumChannel) sum += PianoPlayer::getDrumNoteFactor(set->on->note);
    }
    return sum;
}

}  // namespace

PianoPlayer::PianoPlayer(AppContext* context)
    : context(context),
      engine(std::make_unique<TWMidiPlayEngine>()),
      lyrics(std::make_unique<SongLyrics>()) {}

PianoPlayer::~PianoPlayer() = default;

void PianoPlayer::init(const char* soundBankPath) {
    engine->initEngine(soundBankPath);
    resetPlayStatus();
}

void PianoPlayer::onEnter() {
    stage::Node::onEnter();
    schedule([this](float dt) { timerUpdate(dt); }, kTickMs / 1000.0f, "PianoPlayer.timer");
}

// --- loading -------------------------------------------------------------------------

int PianoPlayer::loadMusic(const char* path, bool keepFileLengths, long tag, int melodyCode, bool skip) {
    alignToServer = false;
    serverOffset = 0;
    MelodyCode code = MelodyCode::decode(melodyCode);
    melodyChannel = code.channel;
    secondMelodyChannel = code.secondChannel;
    paused = false;
    ensureParser();
    resetAllChannelMute();
    if (!path && keepFileLengths) {
        songTag = 0;
        copySongFacts();
        lyricsLoaded = false;
    } else {
        songTag = tag;
        if (!importSong(path, keepFileLengths, melodyCode, skip)) return 0;
        warmFirstTick();
    }
    dropPreparedChord();
    swipeMark = 0;
    gameCenter = context->sharedGameCenter();
    return 1;
}

bool PianoPlayer::importSong(const char* path, bool keepFileLengths, int melodyCode, bool skip) {
    std::vector<uint8_t> data;
    if (path && AppContext::readSongFile(path, data) == 0) return false;
    previewLength = context->previewLength;
    bool drumMode = context->getInstrument() == kDrumKit;
    // Without a path nothing parses and the song is left empty.
    if (!parser->parseMidiBuffer(data, melodyCode, skip, drumMode) && path) return false;
    parser->getEventMan().adjustMelodyNoteLengthByFlute(!keepFileLengths, melodyCode, drumMode);
    // Loading, not the first tick, walks the whole song.
    parser->getEventMan().buildTimeIndexes();
    copySongFacts();
    const char* lyricsEnding = context->language == 2 ? "_t.txt" : ".txt";
    lyricsLoaded = path && lyrics->loadLyrics(replaceLastFour(path, lyricsEnding));
    melodySilenced = false;
    return true;
}

void PianoPlayer::warmFirstTick() {
    // The first tick announces a whole lead time of notes and stages two chords. Doing that work once now
    // and dropping it leaves the allocator and the caches ready, so the first tick of play stays short.
    const MidiEventMan& song = parser->getEventMan();
    song.getMidiEventListByTime(0, context->noteLeadTime + kChordSpanMs + 1);
    for (int i = 0, from = 0; i < 2; ++i) {
        std::unique_ptr<MidiEventList> chord = song.getPlayingMidiEventListByTime(from);
        if (!chord) break;
        from = chord->getEndEventTick() + 1;
        engine->addNoteBegin();
        for (const MidiEventSet* set = chord->getHead(); set; set = set->next) stageNote(*set);
        engine->prepareSoundAllNotes();
    }
    engine->releaseReadySound();
}

void PianoPlayer::copySongFacts() {
    const MidiEventMan& song = parser->getEventMan();
    minMelodyNote = song.getMinMelodyNote();
    maxMelodyNote = song.getMaxMelodyNote();
    songLength = song.getLastEventTime();
    firstMelodyTime = song.getFirstMelodyTime();
}

MidiParserEx& PianoPlayer::ensureParser() {
    if (!parser) parser = std::make_unique<MidiParserEx>();
    return *parser;
}

// --- play control ----------------------------------------------------------------------

void PianoPlayer::resetPlayStatus() {
    playTime = preparedCount = lastComingTime = comingCursor = lastChordTime = announcedCount = 0;
    chordCursor = freeClock = completed = scoreSum = judgedCount = 0;
    beatClock = 0;
    lastNotePlayed = false;
    lastProgressTime = lyricIndex = lastRecordedTime = 0;
    hasRecordedNotes = false;
    leadTime = holdTime = context->noteLeadTime;
    dropPreparedChord();
}

void PianoPlayer::dropPreparedChord() {
    engine->releaseReadySound();
    preparedChord.reset();
}

void PianoPlayer::startPlay(bool resume) {
    swipeMark = 0;
    if (!resume) {
        resetPlayStatus();
    } else if (completed) {
        return;
    }
    paused = false;
    if (preparedCount == 0) {
        sendEvent(PlayerEventStart, songLength);
        completed = 0;
        lastNotePlayed = false;
    }
    myextapis::MyExtAPIs::keepBacklight(true);
}

void PianoPlayer::pausePlay() {
    paused = true;
    engine->stopAllNoteFlute(0, 0);
    myextapis::MyExtAPIs::keepBacklight(false);
}

void PianoPlayer::setAutoPlay(int mode) {
    playMode = mode;
    sendEvent(PlayerEventMode);
}

int PianoPlayer::seekToTime(long ms) {
    if (songLength <= 0) return 0;
    // Far past any song yet clear of overflow in the clock's sums.
    int to = int(std::clamp(ms, 0L, long(std::numeric_limits<int>::max() / 2)));
    dropPreparedChord();
    playTime = comingCursor = holdTime = to;
    beatClock = to;
    chordCursor = to - kCursorBackMs;
    // Both belong to the old position: a free clock ahead would judge the next chord late, and a last
    // chord already staged would complete the song at once.
    freeClock = to;
    lastNotePlayed = false;
    lastProgressTime = lastComingTime = 0;
    lyricIndex = parser ? parser->getEventMan().getMelodyNumBeforeTime(to) : 0;
    sendEvent(PlayerEventProgress, progressOf(to));
    return 1;
}

int PianoPlayer::seek(int percent) {
    if (percent < 0 || percent > 100) return 0;
    return seekToTime(long(percent) * songLength / 100);
}

void PianoPlayer::skipPrelude(bool toLead) {
    int target = toLead ? firstMelodyTime - leadTime / 2 : firstMelodyTime;
    // A clock already past the prelude keeps its prepared chord, which would otherwise be lost.
    if (playTime >= target) return;
    dropPreparedChord();
    playTime = target;
    chordCursor = firstMelodyTime - kCursorBackMs;
    holdTime = firstMelodyTime;
}

void PianoPlayer::lyricsSwitch() {
    showLyrics = !showLyrics;
    seekToTime(playTime);
}

int PianoPlayer::progressOf(long ms) const {
    if (songLength <= 0) return 0;
    return int(std::clamp(int64_t(ms) * 100 / songLength, int64_t(0), int64_t(100)));
}

// --- the tick -------------------------------------------------------------------------

void PianoPlayer::timerUpdate(float seconds) {
    engine->noteUpdateFlute(seconds);
    if (paused) return;
    // In float, as the engine measures frames: a 15 ms frame is 15 ms, a 16.7 ms frame 16.
    advanceClock(seconds * 1000.0f);
    if (lastNotePlayed) {
        if (freeClock > playTime + kCompleteAfterMs) playComplete();
        return;
    }
    announceStep();
    progressStep();
    prepareNextNote();
    modeStep();
}

void PianoPlayer::advanceClock(float ms) {
    double x = ms;
    if (playMode == PlayModeFree) {
        playTime = int(playTime + x);
    } else if (playMode == PlayModeRecording) {
        playTime = int(std::min(playTime + x, double(lastRecordedTime + kRecordingTailMs)));
        songLength = playTime;
    } else {
        // A chord that started before the clock holds it there, never sets it back.
        playTime = int(std::min(playTime + x, double(std::max(holdTime, playTime))));
    }
    alignPlayTime(long(x));
    freeClock = std::min(int(freeClock + x), playTime + kFreeClockLeadMs);
}

void PianoPlayer::announceStep() {
    if (lastComingTime == 0) {
        shootComingNotes();
        lastComingTime = kAnnounceStepMs;
    } else if (playTime - lastComingTime > kAnnounceStepMs) {
        shootComingNotes();
        lastComingTime = playTime;
    }
}

void PianoPlayer::progressStep() {
    if (playMode == PlayModePlayback || playMode == PlayModeRecording) {
        sendEvent(PlayerEventPlayTime, playTime);
    } else if (playTime - lastProgressTime > kProgressStepMs) {
        lastProgressTime = playTime;
        if (songLength > 0) sendEvent(PlayerEventProgress, progressOf(playTime));
    }
}

void PianoPlayer::modeStep() {
    if (playMode == PlayModeWait) {
        if (preparedChord && playTime >= preparedStart && !preparedChord->isIncludeMelody()) playReadyNote();
        beatIt();
    } else if (playMode == PlayModeFree) {
        beatIt();
    } else if (playsEveryChord(playMode)) {
        if (!preparedChord || playTime >= preparedStart) playReadyNote();
        beatIt();
    }
}

void PianoPlayer::playComplete() {
    completed = 1;
    int n = judgedCount;
    sendEvent(PlayerEventComplete, n ? scoreSum / n : 100, n);
    resetPlayStatus();
}

void PianoPlayer::sendEvent(int type, int a, int b) {
    if (delegate) delegate->playEvent(type, a, b);
}

// --- announcements ---------------------------------------------------------------------

void PianoPlayer::shootComingNotes() {
    long end = long(playTime) + leadTime;
    long from = comingCursor;
    comingCursor = int(end);
    if (!parser || end <= from) return;
    // One chord span more, so that the drums under the last notes are at hand.
    std::unique_ptr<MidiEventList> coming =
        parser->getEventMan().getMidiEventListByTime(from, end + kChordSpanMs + 1 - from);
    if (!coming) return;
    for (MidiEventSet* set = coming->getHead(); set; set = set->next) {
        if (set->getTime() >= end) continue;
        // The first note set holds the clock until the chord preparation moves it.
        if (announcedCount == 0 && !isDemoMode(playMode)) holdTime = set->getTime();
        if (isMelodyRole(set->on->role)) announceMelodyNote(*set, *coming);
        ++announcedCount;
    }
}

void PianoPlayer::announceMelodyNote(MidiEventSet& set, const MidiEventList& coming) {
    int word = lyricIndex++;
    if (!delegate) return;
    MidiEvent& on = *set.on;
    // A song without lyrics hands out "" while lyrics are shown.
    on.lyricWord = showLyrics ? lyrics->getLyricsWord(word) : nullptr;
    // The chord at a melody note's time is every note starting within one chord span of it.
    if (on.role == NoteRoleMelody) {
        on.drumWeight = 0;
        for (const MidiEventSet* other = coming.getHead(); other; other = other->next) {
            int after = other->getTime() - on.time;
            if (after >= 0 && after <= kChordSpanMs && other->on->channel == kDrumChannel)
                on.drumWeight += getDrumNoteFactor(other->on->note);
        }
    }
    on.duration = set.getDuration(context->isCurrentSoundBank());
    delegate->playComingNoteNotify(&on);
}

// --- chords ---------------------------------------------------------------------------

void PianoPlayer::prepareNextNote(int, bool) {
    // A chord prepared and not yet played stays, whether or not the engine could stage its sound.
    if (preparedChord || !parser) return;
    std::unique_ptr<MidiEventList> chord = parser->getEventMan().getPlayingMidiEventListByTime(chordCursor);
    if (!chord) {
        if (preparedCount > 0) lastNotePlayed = true;
        return;
    }
    chordCursor = chord->getEndEventTick() + 1;
    if (playMode == PlayModePreview && playTime > firstMelodyTime + previewLength) {
        lastNotePlayed = true;
        return;
    }
    preparedStart = holdTime = chord->getStartEventTick();
    engine->addNoteBegin();
    for (const MidiEventSet* set = chord->getHead(); set; set = set->next) stageNote(*set);
    engine->prepareSoundAllNotes();
    preparedChord = std::move(chord);
    ++preparedCount;
    tapped = false;
}

void PianoPlayer::stageNote(const MidiEventSet& set) {
    const MidiEvent& on = *set.on;
    bool muted = isChannelMute(on.channel);
    if (!isMelodyRole(on.role)) {
        engine->addNote(on.note, muted ? 0 : on.velocity, on.program, set.getDuration(false), on.channel,
                        muted ? 0 : on.volume, false);
        return;
    }
    bool kit = context->getInstrument() == kDrumKit;
    if (kit && melodySilenced) return;
    int velocity = playMode == PlayModeDemoSilent ? 0 : 2 * on.velocity;
    int volume = 127;
    // A sampled instrument sounds the melody on its own voice when the chord is hit.
    if (context->isCurrentSoundBank() || melodySilenced || muted) velocity = volume = 0;
    int program = kit ? 0 : context->getInstrument();
    long duration = kit ? kKitMelodyMs : set.getDuration(context->isCurrentFluteStyle());
    engine->addNote(on.note + noteOffset, velocity, program, duration, on.channel, volume, true);
}

int PianoPlayer::playReadyNote() {
    lastMelodyCount = 0;
    if (!preparedChord) return 0;
    if (delegate) delegate->playNoteStart();
    bool drumMelody = false;
    int drumSum = notifyChordNotes(*preparedChord, drumMelody);
    engine->playReadySound();
    lastChordTime = preparedStart;
    std::unique_ptr<MidiEventList> chord = std::move(preparedChord);
    sustainMelody(*chord, drumMelody);
    int hold = holdTime;
    int result = 0;
    bool holdsMelody = chord->isIncludeMelody();
    bool strongSent = false;
    if (holdsMelody) {
        result = judgeChord(hold);
        if (delegate) delegate->playNoteEnd();
        sendEvent(PlayerEventHitDone, 1);
        sendEvent(PlayerEventBeat);
        strongSent = chord->length() > 4 && drumSum > kStrongBeatWeight;
        if (strongSent) sendEvent(PlayerEventBeat, 1);
    }
    if (!strongSent) chordBeat(*chord, drumSum, holdsMelody);
    playTime = std::max(playTime, hold);
    freeClock = playTime;
    // Staged at once, the next chord frees the held clock in the coming tick: waiting for that tick's own
    // preparation would hold it one tick longer at every chord and drag the tempo.
    prepareNextNote();
    return result;
}

int PianoPlayer::notifyChordNotes(const MidiEventList& chord, bool& drumMelody) {
    int instrument = context->getInstrument();
    for (MidiEventSet* set = chord.getHead(); set; set = set->next) {
        MidiEvent& on = *set->on;
        if (isMelodyRole(on.role)) {
            if (lastMelodyCount < kMaxMelodyNotes) lastMelodyNotes[size_t(lastMelodyCount++)] = on.note;
            on.program = instrument;
        }
        if (instrument == kDrumKit && onMelodyChannel(on.channel)) drumMelody = true;
        if (delegate) delegate->playNoteNotify(&on);
        if (playMode == PlayModePlayback) sendEvent(PlayerEventNote, on.note);
    }
    return drumSumOf(chord);
}

void PianoPlayer::sustainMelody(const MidiEventList& chord, bool drumMelody) {
    int instrument = context->getInstrument();
    int melodyInstrument = context->getInstrumentMelody();
    bool kit = instrument == kDrumKit;
    bool sustained = (chord.isIncludeMelody() && AppContext::isSoundBank(instrument) && !melodySilenced) ||
                     (kit && drumMelody && AppContext::isSoundBank(melodyInstrument));
    if (!sustained) return;
    engine->stopAllNoteFlute(0, 0);
    sendEvent(PlayerEventStopNotes);
    if (AppContext::isFluteStyle(kit ? melodyInstrument : instrument)) {
        // A sustained voice sounds the melody's top note only.
        const MidiEventSet* top = highestMelodyNote(chord);
        if (!top) return;
        int offset = kit ? getBaseNoteByInstrument(melodyInstrument) : noteOffset;
        playNote(top->on->note + offset, kit ? melodyInstrument : instrument, top->on->velocity,
                 top->getDuration(true), false);
    } else if (!kit) {
        for (const MidiEventSet* set = chord.getHead(); set; set = set->next) {
            const MidiEvent& on = *set->on;
            if (!isMelodyRole(on.role) || isChannelMute(on.channel)) continue;
            playNote(on.note + noteOffset, instrument, on.velocity, set->getDuration(false), false);
        }
    }
}

const MidiEventSet* PianoPlayer::highestMelodyNote(const MidiEventList& chord) const {
    bool kit = context->getInstrument() == kDrumKit;
    const MidiEventSet* top = nullptr;
    for (const MidiEventSet* set = chord.getHead(); set; set = set->next) {
        const MidiEvent& on = *set->on;
        if (on.channel == kDrumChannel) continue;
        bool melody = kit ? onMelodyChannel(on.channel) : isMelodyRole(on.role);
        if (melody && (!top || on.note > top->on->note)) top = set;
    }
    return top;
}

int PianoPlayer::judgeChord(int hold) {
    bool late = freeClock > hold;
    int distance = late ? freeClock - hold : hold - playTime;
    ++judgedCount;
    if (distance >= kJudgeWindowMs) {
        sendEvent(late ? PlayerEventLate : PlayerEventEarly);
        return late ? -101 : 101;
    }
    int s = int(100.0 - distance * 100.0 / kJudgeWindowMs);
    int score = s > 90 ? 100 : s * 100 / 90;
    sendEvent(PlayerEventHitScore, score);
    scoreSum += score;
    return score;
}

void PianoPlayer::chordBeat(const MidiEventList& chord, int drumSum, bool holdsMelody) {
    int notes = chord.length();
    if ((notes > 2 && drumSum > 49) || (notes > 4 && playTime < firstMelodyTime)) {
        sendEvent(PlayerEventBeat, 0, 1);
    } else if (holdsMelody || notes > 4 || drumSum > 0) {
        sendEvent(PlayerEventBeat);
    }
}

bool PianoPlayer::onMelodyChannel(int channel) const {
    return channel == melodyChannel || (secondMelodyChannel > 0 && channel == secondMelodyChannel);
}

bool PianoPlayer::checkNextisAutoPlay() const {
    return preparedChord && !preparedChord->isIncludeMelody();
}

int PianoPlayer::getLastPlayMelody(int* out) const {
    if (out) std::copy_n(lastMelodyNotes.begin(), lastMelodyCount, out);
    return lastMelodyCount;
}

int PianoPlayer::getDrumFactorByTime(long t) const {
    if (!parser) return 0;
    std::unique_ptr<MidiEventList> chord = parser->getEventMan().getPlayingMidiEventListByTime(int(t));
    return chord ? drumSumOf(*chord) : 0;
}

// --- taps -----------------------------------------------------------------------------

int PianoPlayer::playNextNote(int, int windowMs) {
    int window = windowMs == 0 ? 1000 : windowMs;
    prepareNextNote();
    if (preparedChord && !preparedChord->isIncludeMelody()) return tapAccompaniment(window);
    if (holdTime >= 0 && holdTime - playTime < window) {
        tapped = true;
        return playReadyNote();
    }
    sendEvent(PlayerEventEarly);
    return 0;
}

int PianoPlayer::tapAccompaniment(int window) {
    int next = parser->getEventMan().findNextMelodyEventTime(playTime);
    if (next - playTime < window) {
        // The tap goes for the coming melody chord; the chords before it are skipped.
        dropPreparedChord();
        if (next != 0) chordCursor = next;
        prepareNextNote();
        return playReadyNote();
    }
    if (preparedCount <= 1) {
        tapped = true;
        return playReadyNote();
    }
    sendEvent(PlayerEventEarly);
    return 0;
}

// --- beats ----------------------------------------------------------------------------

void PianoPlayer::beatIt() {
    if (playMode != PlayModeWait && playMode != PlayModeNonStop && playMode != PlayModeDemo) return;
    int unit = parser ? parser->getFirstBeatTime() / 2 : 0;
    if (unit <= 0) unit = defaultHalfBeat;
    if (unit < kMinBeatUnit) unit *= 400 / unit + 1;
    int beat = playTime / unit;
    if (beat <= int(beatClock / unit)) return;
    beatClock = double(unit) * beat;
    if (std::abs(playTime - beatClock) >= 50) return;
    shootTempoEvent(long(beatClock) + 8L * unit);
    if (!alignToServer && gameCenter) gameCenter->sendCommand(kBeatCommand, playTime, 0);
}

void PianoPlayer::shootTempoEvent(long t) {
    if (!delegate) return;
    MidiEvent beat(MidiEvent::Beat);
    beat.time = int(t);
    beat.note = 1;
    delegate->playComingNoteNotify(&beat);
}

// --- single notes ---------------------------------------------------------------------

void PianoPlayer::playNote(int note, int instrument, int velocity, int durationMs, bool stopOthers) {
    MidiEvent on(MidiEvent::NoteOn);
    on.note = note;
    on.velocity = velocity;
    on.program = instrument;
    on.duration = durationMs;
    if (delegate) delegate->playNoteNotify(&on);
    sendEvent(PlayerEventNote, note);
    if (!AppContext::isSoundBank(instrument)) {
        engine->playMidiNote(note, velocity, durationMs, instrument,
                             instrument == kDrumKit ? kDrumChannel : 0);
        return;
    }
    long duration = durationMs;
    if (AppContext::isFluteStyle(instrument)) {
        if (stopOthers) {
            engine->stopAllNoteFlute(0, 0);
            sendEvent(PlayerEventStopNotes, note);
        }
        // A held clock lets the note ring until the player moves on.
        if (playMode == PlayModeWait || playMode == PlayModeNonStop) {
            duration = (duration + 1000) * 2;
        } else if ((playMode == PlayModeDemo || playMode == PlayModePreview) && duration <= 1000) {
            duration += 100;
        }
    }
    std::string samples = stage::FileUtils::shared()->fullPathForFilename("flute.wav");
    engine->playNoteFlute(instrument, note, samples.c_str(), duration);
}

void PianoPlayer::playMidiEvents(const stage::RefArray<MidiEvent>& events, int instrument) {
    if (instrument <= 129) {
        for (MidiEvent* event : events) playBlockNote(event->note, instrument, kBlockNoteMs);
        return;
    }
    const MidiEvent* top = nullptr;
    for (MidiEvent* event : events) {
        if (!top || event->note > top->note) top = event;
    }
    if (top) playBlockNote(top->note, instrument, top->duration);
}

void PianoPlayer::playBlockNote(int note, int instrument, int durationMs) {
    playNote(note, instrument, kLoudVelocity, durationMs, true);
    SingleNote peer{note, kPeerVelocity, instrument, durationMs};
    if (gameCenter) gameCenter->sendPlaySingleNote(&peer);
}

void PianoPlayer::playDrumNote(int note, int velocity, int durationMs) {
    MidiEvent on(MidiEvent::NoteOn);
    on.note = note;
    on.velocity = velocity;
    on.channel = kDrumChannel;
    on.duration = durationMs;
    if (delegate) delegate->playNoteNotify(&on);
    sendEvent(PlayerEventBeat, getDrumNoteFactor(note) > kStrongBeatWeight ? 1 : 0);
    engine->playMidiNote(note, velocity, durationMs, 0, kDrumChannel);
}

void PianoPlayer::stopNote(int note, int untilMs, int minimumMs) {
    if (!context->isCurrentFluteStyle() || !context->isCurrentSoundBank()) return;
    engine->stopNoteFlute(note, untilMs, minimumMs);
    if (playMode == PlayModeRecording && parser) {
        parser->getEventMan().setLastMelodyNoteDuration(playTime - lastRecordedMelodyTime);
    }
}

void PianoPlayer::stopAllNote(int, int untilMs, int minimumMs) {
    engine->stopAllNoteFlute(untilMs, minimumMs);
    sendEvent(PlayerEventStopNotes);
}

// --- recording --------------------------------------------------------------------------

void PianoPlayer::recordNoteStart() {
    playMode = PlayModeRecording;
    ensureParser().getEventMan().removeAllEvent();
    resetPlayStatus();
    playTime = freeClock = 0;
}

void PianoPlayer::recordNote(int note, int program, int velocity, int durationMs) {
    if (playMode != PlayModeRecording) return;
    MidiEventMan& song = ensureParser().getEventMan();
    for (int type : {MidiEvent::NoteOn, MidiEvent::NoteOff}) {
        auto* event = new MidiEvent(type);
        event->time = type == MidiEvent::NoteOn ? playTime : playTime + durationMs;
        event->note = note - noteOffset;
        event->role = NoteRoleTrackMelody;
        event->program = program;
        event->velocity = velocity;
        event->duration = type == MidiEvent::NoteOn ? durationMs : 0;
        if (!song.insertEvent(event)) event->release();
    }
    lastRecordedMelodyTime = lastRecordedTime = playTime;
    hasRecordedNotes = true;
}

int PianoPlayer::saveRecordNotesToMidi(const char* path) {
    if (!parser || !path) return 0;
    std::vector<uint8_t> file = parser->saveCurrentEventListToMidi(context->getInstrument() == kDrumKit);
    if (file.empty()) return 0;
    return AppContext::packAndSaveDataToFile(file.data(), file.size(), path);
}

// --- duel alignment ---------------------------------------------------------------------

void PianoPlayer::setServerPlayTime(long peerMs) {
    serverOffset = int(peerMs - playTime);
    std::printf("\nserver time %ld-%d-%d", peerMs, playTime, serverOffset);
}

void PianoPlayer::alignPlayTime(long dtMs) {
    if (!alignToServer) return;
    long distance = std::labs(serverOffset);
    long rate = std::min(distance * 1000 / 1500, 1000L);
    long step = std::min(dtMs * rate / 1000, distance);
    if (serverOffset < 0) step = -step;
    serverOffset -= int(step);
    playTime += int(step);
    std::printf("\n%ldppp%d", rate, serverOffset);
}

// --- channels, instrument, volume and tables ----------------------------------------------------

void PianoPlayer::setChannelMute(int channel, bool mute) {
    if (channel >= 0 && channel < kChannelSlots) channelMute[size_t(channel)] = mute;
}

bool PianoPlayer::isChannelMute(int channel) const {
    return channel >= 0 && channel < kChannelSlots && channelMute[size_t(channel)];
}

int PianoPlayer::adjustBaseNoteByInstrument() {
    noteOffset = getBaseNoteByInstrument(context->getInstrument());
    return noteOffset;
}

void PianoPlayer::setBaseVolume(float volume) {
    engine->setBaseVolume(volume);
}

void PianoPlayer::changeVolumeBySpeed(float step) {
    engine->changeVolumeBySpeed(step);
}

int PianoPlayer::playRateByHitPercent(float rate) {
    if (rate > 0.98f) return 5;
    if (rate > 0.93f) return 4;
    if (rate > 0.87f) return 3;
    if (rate > 0.82f) return 2;
    return 1;
}

int PianoPlayer::getDrumNoteFactor(int note) {
    return note >= 35 && note <= 50 ? drumNoteFactors[note - 35] : 0;
}

int PianoPlayer::getBaseNoteByInstrument(int instrument) {
    switch (instrument) {
        case 24:   // guitar
        case 26:   // electric guitar
        case 137:  // saxophone
        case 139:  // harmonica
            return -12;
        case 138:  // trumpet
            return -18;
        default:
            return 0;
    }
}
