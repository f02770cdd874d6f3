// The earlier song scene.
#include "PlayScene.h"

#include <algorithm>
#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "PianoPlayer.h"
#include "PlayDoneMenu.h"
#include "ProgressSprite.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/NoteSpriteManager.h"
#include "notes/PianoKeyboard.h"
#include "notes/StaveView.h"
#include "play/OverlayPanel.h"
#include "play/PlayLog.h"
#include "play/PlayRules.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/Touch.h"
#include "stage/UserDefault.h"

namespace {

// Runs a song on screen. init takes the player and the note manager; makeLayout then builds the
// views, sets laidOut, starts the song and schedules update. The player announces coming notes,
// which go to the stave, the note manager or both, and reports its progress through playEvent.
// Taps and keys answer with playNextNote. Guitar, drum kit and Hard style decide which views exist
// and whether a tap or a key is judged. finished closes a run: playComplete sets it, and keys,
// taps and resuming are refused until startPlay or command 6 clears it.
constexpr int kDrumKit = 128;
constexpr long kInfoMs = 800;
constexpr int kStaveFreeNote = 3;      // style of a key's own note on the stave
constexpr int kStaveNoteMs = 200;      // how long a coming drum note falls beside the stave
constexpr int kPlainDrumNoteMs = 350;  // the same without a stave
constexpr stage::Color3B kLabelColour{255, 255, 200};

// Whether the event belongs to the melody.
bool isMelody(const MidiEvent* event) {
    return event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
}

}  // namespace

stage::Scene* PlayScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    PlayScene* layer = create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (!layer) return scene;
    scene->addChild(layer);
    layer->showPlayModeMenu();
    return scene;
}

PlayScene* PlayScene::create() {
    return stage::createAutoreleased<PlayScene>();
}

bool PlayScene::init() {
    if (!initScene()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    spinPoint = stage::Vec2(0.5f * winWidth, 0.7f * winHeight);
    noteManager = NoteSpriteManager::create(false);
    if (!noteManager) return false;
    // A hold of the scene's own, given back in the destructor.
    noteManager->retain();
    noteManager->setLayer(this);
    float areaHeight = (context->tallNoteArea ? 0.7f : 0.6f) * winHeight;
    noteManager->setDisplayRect(stage::Rect(0.5f * winWidth, 0.7f * winHeight, winWidth, areaHeight));
    noteManager->addSpinSprite(spinPoint);
    takePlayer();
    player->delegate = this;
    // Quiets whatever was playing before; the song itself starts in startPlay.
    player->pausePlay();
    context->commandTarget = this;
    return true;
}

PlayScene::~PlayScene() {
    AppContext* context = AppContext::sharedContext();
    // Another scene may have registered itself before this one is destroyed. Clearing the target
    // or the delegate without the check would cut that scene off.
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (player && player->delegate == this) player->delegate = nullptr;
    if (noteManager) noteManager->release();
    // Matches the retain in refreshLyricsButton; the pointer is null whenever that hold has been
    // given back.
    if (lyricsButton) lyricsButton->release();
}

PlayDoneMenu* PlayScene::getResultMenu() const {
    // The cast is unchecked and relies on the result panel being a PlayDoneMenu, the kind
    // playComplete hands to showResultPanel.
    return static_cast<PlayDoneMenu*>(resultPanel);
}

// --- rules ------------------------------------------------------------------------------------

int PlayScene::tapWindow(int instrument, bool hard) {
    // Only the drum kit is timed tightly, and Hard halves its window. Other instruments get 1000
    // in either style.
    if (instrument != kDrumKit) return 1000;
    return hard ? 225 : 450;
}

bool PlayScene::keySoundsAlone(int note, const int* melody, int count) {
    // Notes whole octaves apart count as the same: for key 72, melody note 60 gives -12 % 12 = 0,
    // so the key belongs to the chord, while key 61 gives -1 and sounds alone. An empty chord
    // makes any key sound alone.
    for (int i = 0; i < count; ++i)
        if ((melody[i] - note) % 12 == 0) return false;
    return true;
}

const char* PlayScene::modeText(int playMode, bool hard) {
    if (playMode == PlayModeDemo) return AppContext::LOCALIZE_STRING("learn_mode", "Mode: Learn");
    return hard ? AppContext::LOCALIZE_STRING("hard_mode", "Mode: Hard")
                : AppContext::LOCALIZE_STRING("easy_mode", "Mode: Easy");
}

bool PlayScene::isDrumKit() {
    return AppContext::sharedContext()->getInstrument() == kDrumKit;
}

bool PlayScene::isGuitar() {
    int instrument = AppContext::sharedContext()->getInstrument();
    return instrument == 24 || instrument == 26;
}

bool PlayScene::isHard() {
    return AppContext::sharedContext()->keyboardPlayStyle > 0;
}

// --- layout -----------------------------------------------------------------------------------

MyButton* PlayScene::addButton(const char* text, const char* picture, const stage::Vec2& at,
                               const stage::Size& size, int command) {
    MyButton* button = MyButton::create();
    stage::Rect rect(0, 0, size.width, size.height);
    button->setButton(text, static_cast<int>(ui->scaledFontSize), rect, picture, picture,
                      ui->buttonTextColour, false, false);
    button->setPosition(at);
    button->command = command;
    addChild(button, kButtonZ);
    return button;
}

void PlayScene::makeLayout() {
    AppContext* context = AppContext::sharedContext();
    if (context->songTestMode) context->lyricsOn = false;
    // The exact opposite of the condition for the keyboard further down, so the screen gets either
    // the click line or keys.
    if (!isGuitar() && !isHard()) noteManager->addClickLine();
    float i = static_cast<float>(static_cast<int>(24 * ui->uiScale));
    modeLabel = stage::LabelTTF::create("", context->fontName, 0.8f * i);
    scoreLabel = stage::LabelTTF::create("", context->fontName, 0.8f * i);
    for (stage::LabelTTF* label : {modeLabel, scoreLabel}) {
        // Anchored at the right edge, so longer text grows to the left and stays inside the
        // window.
        label->setAnchorPoint({1, 0.5f});
        label->setColor(kLabelColour);
        addChild(label, kButtonZ);
    }
    modeLabel->setPosition(winWidth - 0.5f * i, winHeight - i);
    scoreLabel->setPosition(winWidth - 0.5f * i, winHeight - 2 * i);
    const stage::Rect& back = ui->backKeyRect;
    stage::Size icon(back.size.width, back.size.height);
    // The metric measures from the top edge while positions count from the bottom: origin y 20 in
    // a window 320 high becomes 300.
    addButton("", ui->pausePicture.c_str(), {back.origin.x, winHeight - back.origin.y}, icon, 11);
    if (context->onlineFeatures)
        addButton("", "earth128.png", {back.origin.x + 1.2f * icon.width, winHeight - back.origin.y}, icon,
                  44);
    stage::LabelTTF* title = stage::LabelTTF::create(OverlayPanel::currentSongTitle(), context->fontName,
                                                     0.8f * ui->titleFontSize);
    title->setPosition(winWidth / 2, 0.85f * winHeight);
    title->setOpacity(35);
    addChild(title);
    int instrument = context->getInstrument();
    if (instrument == 0 || instrument == 140) {
        static const stage::Color3B tints[] = {
            {255, 255, 255}, {255, 220, 220}, {220, 255, 220}, {220, 220, 255}, {255, 255, 200}};
        if (stage::Sprite* strip = stage::Sprite::create("pianokeyboard_3d.png")) {
            // The lower limit of 1 keeps a picture without a size from causing a division by zero.
            // A window 960 wide and a picture of 480 give a scale of 2.
            strip->setScaleX(winWidth / std::max(1.0f, strip->getContentSize().width));
            strip->setScaleY(0.25f * winHeight / std::max(1.0f, strip->getContentSize().height));
            strip->setPosition(winWidth / 2, 0.125f * winHeight);
            strip->setOpacity(180);
            // lrand48 is never negative, so the index is 0 to 4. The 5 has to follow the number of
            // tints.
            strip->setColor(tints[lrand48() % 5]);
            addChild(strip);
        }
    }
    int barHeight = static_cast<int>(0.3f * winHeight);
    float barX = static_cast<float>(static_cast<int>(1.5 * ui->scaledFontSize));
    progress = ProgressSprite::create();
    progress->setDisplayRect(stage::Rect(barX, 0.65f * winHeight - barHeight / 2,
                                         static_cast<float>(ui->scaledFontSize),
                                         static_cast<float>(barHeight)));
    progress->setReceiver(this);
    addChild(progress, 2);
    timeLabel = stage::LabelTTF::create("", "greenm03.ttf", 14 * ui->uiScale);
    timeLabel->setPosition(barX, 0.65f * winHeight + 0.6f * barHeight);
    timeLabel->setOpacity(180);
    addChild(timeLabel, 2);
    if (isDrumKit()) {
        // Drum play turns lyrics off in the shared context, so the choice stays off after this
        // scene.
        context->lyricsOn = false;
        if (isHard()) addStave();
    }
    // Copied only after test mode and the drum kit have had their chance to switch lyrics off;
    // copied earlier, the player would keep the old choice.
    player->showLyrics = context->lyricsOn;
    addLevelMeter();
    if (isGuitar() || isHard()) buildKeyboard();
    if (context->instrumentChoice) {
        const char* picture = AppContext::getInstrumentIcon(instrument);
        instrumentButton =
            addButton("", picture, {winWidth - back.origin.x, winHeight - 2.675f * back.origin.y}, icon, 99);
    }
    if (context->getUserScore() > 500) context->showAds(true);
    // Without a stored value this is false, and a tap in Easy play must then hit a note to count.
    tapAnywhere = stage::UserDefault::shared()->getIntegerForKey("key001", 0) != 0;
    // Touches and commands 4, 6, 11 and 55 are refused until this is set. The song starts after
    // it, when the labels, bar and keyboard its events draw into have been made.
    laidOut = true;
    startPlay();
    scheduleUpdate();
}

void PlayScene::addStave() {
    // A window 320 high gives 8: the view then stands at 216 and its lowest line at 232, which is
    // 8 above the pads' edge at 224.
    int spacing = static_cast<int>(winHeight / 40);
    stave = StaveView::create(spacing, 2 * spacing, static_cast<int>(winWidth), StaveView::kDrums);
    if (!stave) return;
    // The lowest of its eight lines (two spacings up the view) just above the pads' top edge.
    stave->setPosition(0, 0.7f * winHeight - static_cast<float>(spacing));
    stave->setDelegate(this);
    addChild(stave, 2);
}

void PlayScene::addLevelMeter() {
    levelMeter = EqVisualizerSprite::create(1);
    if (!levelMeter) return;
    // The drum kit's meter sits under the note area; the others' along the top of the keyboard strip.
    float y = isDrumKit() ? 0.3f * winHeight : 0.27f * winHeight;
    levelMeter->setDisplayRect(stage::Rect(winWidth / 2, y, 0.9f * winWidth, 0.05f * winHeight));
    addChild(levelMeter);
}

void PlayScene::buildKeyboard() {
    keyboard = PianoKeyboard::create();
    // Without a keyboard, play goes on and taps are judged by where they land.
    if (!keyboard) return;
    stage::Vec2 from(winWidth / 2, 0);
    if (isGuitar()) {
        keyboardRect = stage::Rect(winWidth / 2, 0.45f * winHeight, 0.75f * winWidth, 0.7f * winHeight);
        keyboard->setKeyboardRectEx(keyboardRect);
        keyboard->setGuitarPlayLayout(keyboardRect, from, false);
    } else if (isDrumKit()) {
        // The rectangle's first two values are its centre: 0.35 with a height of 0.7 covers the
        // window from the bottom to 70 percent. The piano's 0.2 and 0.4 cover the lowest 40
        // percent in the same way.
        keyboardRect = stage::Rect(winWidth / 2, 0.35f * winHeight, winWidth, 0.7f * winHeight);
        keyboard->setKeyboardRectEx(keyboardRect);
        keyboard->setDrumLayout(keyboardRect, from, false);
    } else {
        keyboardRect = stage::Rect(winWidth / 2, 0.2f * winHeight, winWidth, 0.4f * winHeight);
        keyboard->setKeyboardRectEx(keyboardRect, 8, 60);
        keyboard->setPianoPlayLayout(keyboardRect, from, false);
    }
    keyboard->setDelegate(this);
    noteManager->setKeyboard(keyboard);
    addChild(keyboard, 3);
}

void PlayScene::startPlay() {
    AppContext* context = AppContext::sharedContext();
    SongItem* song = context->currentSong;
    // Kept in a local so that the character pointer passed below stays valid during the call. With
    // no current song the player gets a null path and melody code 0.
    std::string path = song ? song->getLocalPath() : std::string();
    player->loadMusic(song ? path.c_str() : nullptr, false, 0, song ? song->melodyCode : 0,
                      context->skipPreludeOnLoad);
    player->delegate = this;
    player->melodySilenced = context->isNonStopPlay();
    // Demo is tested first and wins over non-stop play; waiting for the user is what remains.
    player->setAutoPlay(context->autoPlayMode == PlayModeDemo ? PlayModeDemo
                        : context->isNonStopPlay()            ? PlayModeNonStop
                                                              : PlayModeWait);
    // Cleared before the player starts, so that the end of this run can be booked again.
    finished = false;
    player->startPlay(false);
    // Comes after loadMusic because it reads whether lyrics were loaded.
    refreshLyricsButton();
}

void PlayScene::update(float dt) {
    // Sprites follow the player's clock rather than a sum of frame times, which keeps them with
    // the sound. The clock is set before they move, so they use this frame's time.
    noteManager->setPlayTickTime(static_cast<float>(player->playTime));
    noteManager->updateSprites(dt);
    if (stave) {
        stave->updateStaveDeltaTime(dt);
        // The stave takes seconds while playTime counts milliseconds; the level meter below takes
        // its frame time in milliseconds.
        stave->setCurrentPlayTime(player->playTime / 1000.0);
        stave->updateAllNoteSprites(dt);
    }
    if (levelMeter) levelMeter->updateDeltaTime(dt * 1000.0);
}

void PlayScene::showInfo(const std::string& text, float dy, long ms) {
    lastInfo = text;
    noteManager->displayInfoSprite(text.c_str(), spinPoint.x, spinPoint.y + dy, ms);
}

void PlayScene::refreshModeLabel() {
    if (modeLabel) modeLabel->setString(modeText(player->playMode, isHard()));
}

void PlayScene::refreshLyricsButton() {
    AppContext* context = AppContext::sharedContext();
    bool wanted = player->lyricsLoaded && !isDrumKit() && !context->songTestMode;
    if (!wanted) {
        if (lyricsButton) {
            // Leaving the parent drops the parent's hold and the release drops this scene's own,
            // so both are needed to free the button.
            lyricsButton->removeFromParentAndCleanup(true);
            lyricsButton->release();
        }
        lyricsButton = nullptr;
        return;
    }
    // An existing button is left alone; making another would lose the first and its retain.
    if (lyricsButton) return;
    const stage::Rect& back = ui->backKeyRect;
    lyricsButton = addButton(AppContext::LOCALIZE_STRING("lyricsInfo", "L"), nullptr,
                             {winWidth - back.origin.x, winHeight - 4 * back.origin.y},
                             {back.size.width, back.size.height}, 23);
    // Keeps the pointer valid even if the button is taken off the layer elsewhere.
    lyricsButton->retain();
}

// --- the shared player ------------------------------------------------------------------------------

void PlayScene::playComingNoteNotify(MidiEvent* event) {
    if (!event) return;
    bool onStave = stave && addStaveNote(*event);
    // Beside the stave only Hard drum play lets the notes fall too.
    if (!onStave || (isDrumKit() && isHard())) {
        // The duration is changed on a copy, so the player's own event stays as it was. The copy
        // is released here once it has been handed over.
        MidiEvent* copy = event->clone();
        // Drum notes fall for a fixed time, 200 ms with a stave and 350 ms without; beat events
        // keep their own duration.
        if (isDrumKit() && copy->type != MidiEvent::Beat)
            copy->duration = stave ? kStaveNoteMs : kPlainDrumNoteMs;
        noteManager->addNote(copy);
        copy->release();
    }
    if (keyboard && isMelody(event)) followClosestNote();
}

bool PlayScene::addStaveNote(const MidiEvent& event) {
    // The range check keeps the role difference passed on below from going negative: the melody
    // role gives 0 and later roles count up from there. False sends the event to the falling notes
    // instead.
    if (event.type != MidiEvent::NoteOn || event.role < NoteRoleMelody || event.role > NoteRoleOtherTrack)
        return false;
    stave->addNote(event.note, 0, event.time, event.role - NoteRoleMelody,
                   event.lyricWord ? event.lyricWord : "");
    return true;
}

void PlayScene::followClosestNote() {
    if (!keyboard) return;
    // Zero or less means there is no note to follow, and the keys stay put. A closest note of 60
    // with an offset of 12 moves them to 72.
    int closest = noteManager->getTheClosestNote(static_cast<float>(player->playTime));
    if (closest > 0) keyboard->adjustNoteBaseByNote(closest + player->noteOffset);
}

void PlayScene::playNoteNotify(MidiEvent* event) {
    if (!event) return;
    int instrument = AppContext::sharedContext()->getInstrument();
    noteManager->hitSpriteByNote(event->note, event->time, touchPoints, touchCount);
    // Only a demo presses keys by itself, and only for melody notes of the chosen instrument. Drum
    // notes are first mapped to a playable pad and held for 100; others are held for 250, or for
    // their full length on flute-style instruments.
    if (player->playMode == PlayModeDemo && keyboard && isMelody(event) && event->program == instrument &&
        !isGuitar()) {
        if (isDrumKit())
            keyboard->pressKeyByNote(keyboard->convertToPlaybaleNote(event->note), event->time, 100);
        else
            keyboard->pressKeyByNote(event->note, event->time,
                                     AppContext::isFluteStyle(instrument) ? event->duration : 250);
    }
    if (levelMeter) levelMeter->fireNote(event->note, 0, event->velocity, true);
    if (stave && isMelody(event)) stave->hitNote(event->note, event->time, event->duration);
    if (isMelody(event))
        PlayLog::write("note " + std::to_string(event->time) + " " + std::to_string(event->note));
}

void PlayScene::playEvent(int type, int a, int b) {
    AppContext* context = AppContext::sharedContext();
    int lead = context->noteLeadTime;
    switch (type) {
        case PlayerEventEarly:
        case PlayerEventLate:
            // With a keyboard on screen these hints are left out, as are the percentages of the
            // score event.
            if (!keyboard)
                showInfo(type == PlayerEventEarly ? AppContext::LOCALIZE_STRING("too_fast", "Too Fast")
                                                  : AppContext::LOCALIZE_STRING("too_slow", "Too Slow"),
                         0, kInfoMs);
            break;
        case PlayerEventStart:
            // Forgets touch points left from before the song, which would otherwise count towards
            // the first tap.
            touchCount = 0;
            refreshModeLabel();
            if (scoreLabel) scoreLabel->setString(std::to_string(context->getUserScore()));
            showInfo(OverlayPanel::currentSongTitle(), 20, 7000);
            if (PlayRules::showsSkipPrelude(player->songLength, player->firstMelodyTime, lead))
                showSkipPrelude(true);
            if (timeLabel) timeLabel->setString(PlayRules::totalTimeText(a));
            break;
        case PlayerEventMode:
            refreshModeLabel();
            break;
        case 7:
            showInfo(AppContext::LOCALIZE_STRING("perfect_play", "Excellent"), 0, kInfoMs);
            break;
        case 8:
            showInfo("x" + std::to_string(a), 0, kInfoMs);
            break;
        case PlayerEventHitDone:
            noteManager->fireSimpleNoteSpriteX(spinPoint.x, spinPoint.y, 0, 0, -1);
            break;
        case PlayerEventHitScore:
            if (player->playMode != PlayModeDemo && !keyboard) showInfo(std::to_string(a) + "%", 0, kInfoMs);
            break;
        case PlayerEventComplete:
            playComplete(a, b);
            break;
        case PlayerEventBeat:
            // With a above 0 the beat is strong; a 0 and b 1 use the second kind of sprite; with
            // both 0 the plain sprite is fired as a weak beat.
            if (a <= 0 && b > 0)
                noteManager->fireDrumNoteSprite2(spinPoint.x, spinPoint.y, 0, 0, 0, true);
            else
                noteManager->fireDrumNoteSprite(spinPoint.x, spinPoint.y, 0, 0, 0, a > 0);
            break;
        case PlayerEventProgress:
            if (progress) progress->setProgress(a);
            // The progress event doubles as the timer that takes the skip button away once the
            // prelude has passed.
            if (skipPreludeButton && PlayRules::preludeOver(player->firstMelodyTime, player->playTime, lead))
                showSkipPrelude(false);
            break;
        case 17:
            showInfo(AppContext::LOCALIZE_STRING("key_error", "Error"), -30 * ui->uiScale, kInfoMs);
            break;
        default:
            break;
    }
}

void PlayScene::showSkipPrelude(bool show) {
    if (!show) {
        // The layer holds the button and this scene has no retain on it, so the pointer must be
        // cleared together with the removal.
        if (skipPreludeButton) skipPreludeButton->removeFromParentAndCleanup(true);
        skipPreludeButton = nullptr;
        return;
    }
    // A repeated start event must not stack a second button over the first.
    if (skipPreludeButton) return;
    const char* text = AppContext::LOCALIZE_STRING("skip_prelude", "Playing Prelude... Skip >>");
    float g = static_cast<float>(static_cast<int>(20 * ui->uiScale));
    // The width is estimated at 0.6 of g per byte: the 26 characters of the English text at g 20
    // give 312. Characters of several bytes make the button wider, up to the window's width.
    float width = std::min(winWidth, 0.6f * g * static_cast<float>(std::string(text).size()));
    skipPreludeButton = addButton(text, nullptr, {winWidth / 2, winHeight / 2}, {width, 1.5f * g}, 18);
}

// --- keyboard ---------------------------------------------------------------------------------------

void PlayScene::pianoKeyDown(int note) {
    if (finished) return;
    followClosestNote();
    // Plays the next chord first, because the check below compares the key with the melody played
    // last.
    player->playNextNote(1, 0);
    // Guitar is tested first, so a guitar string is not checked and does not sound a wrong note. A
    // key outside the chord marks the match as -1, other keys as 100.
    noteManager->setMatchRate(!isGuitar() && soundKeyTheChordLacks(note) ? -1 : 100);
    if (stave) stave->addNote(note, 150, -1, kStaveFreeNote, "");
}

bool PlayScene::soundKeyTheChordLacks(int note) {
    int melody[10];
    int count = player->getLastPlayMelody(melody);
    // A key that belongs to the chord, in whatever octave, adds no sound of its own because the
    // chord has just been played.
    if (!keySoundsAlone(note, melody, count)) return false;
    int instrument = AppContext::sharedContext()->getInstrument();
    bool flute = AppContext::isFluteStyle(instrument);
    // The flute sounds one note at a time here: the others are stopped before the wrong one
    // starts. Its long 7200 leaves the end of the note to pianoKeyUp, while other instruments get
    // a short 360.
    if (flute) player->stopAllNote(0, 0, 0);
    player->playNote(note, instrument, 255, flute ? 7200 : 360, false);
    showInfo(AppContext::LOCALIZE_STRING("key_error", "Error"), 0, kInfoMs);
    return true;
}

void PlayScene::pianoKeyUp(int note) {
    player->stopNote(note, 0, 200);
}

void PlayScene::fireKeyTouchEvent(int a, int b, int c) {
    (void)a, (void)b, (void)c;
    // Which pad was struck makes no difference; a touch simply plays the next drum note.
    if (!finished && isDrumKit()) player->playNextNote(1, 0);
}

// --- touches ----------------------------------------------------------------------------------------

void PlayScene::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (finished || !laidOut) return;
    for (stage::Touch* touch : touches) {
        stage::Vec2 at = touch->getLocation();
        // Shown even for touches beyond the tenth; onTouchesEnded finds the sprite again by the
        // same touch.
        noteManager->displayHitSprite(touch, static_cast<int>(at.x), static_cast<int>(at.y), 0);
        // Points past the array's end are dropped: the first ten judge the tap.
        if (touchCount >= kMaxTouchPoints) continue;
        touchPoints[touchCount][0] = static_cast<int>(at.x);
        touchPoints[touchCount][1] = static_cast<int>(at.y);
        // Fingers put down one after another add up: the second tap is judged with 2 points as
        // long as nothing was lifted in between.
        ++touchCount;
    }
    // With a stave the notes to aim at are on it, so the points are tested there and not among the
    // falling notes.
    hit = stave ? isStaveNoteTouched() : noteManager->isHitInSideNextNote(touchPoints, touchCount);
    bool counted = hit;
    // Guitar keeps the plain result, so a tap there must hit a note. Hard drum play counts a tap
    // anywhere, Easy only a hit unless tapAnywhere is set.
    if (!isGuitar()) {
        if (isDrumKit())
            counted = counted || isHard() || tapAnywhere;
        else if (keyboard)
            counted = false;  // the keys judge themselves
        else
            counted = counted || tapAnywhere;
    }
    // A tap that does not count plays nothing, but its points stay recorded until a finger is
    // lifted.
    if (!counted) return;
    followClosestNote();
    int score =
        player->playNextNote(touchCount, tapWindow(AppContext::sharedContext()->getInstrument(), isHard()));
    // The score of the chord just played decides how the note manager shows the match.
    noteManager->setMatchRate(score);
    PlayLog::write("tap " + std::to_string(score));
}

bool PlayScene::isStaveNoteTouched() const {
    stage::Vec2 points[kMaxTouchPoints];
    // Touches arrive in window coordinates, while the stave tests positions within its own view.
    for (int i = 0; i < touchCount; ++i)
        points[i] = stave->convertToNodeSpace(
            stage::Vec2(static_cast<float>(touchPoints[i][0]), static_cast<float>(touchPoints[i][1])));
    return stave->isHitInSideNextNote(points, touchCount);
}

void PlayScene::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
    // Lifting one finger ends the sounding notes and forgets the points of the fingers still down
    // as well.
    player->stopAllNote(500, 500, 150);
    touchCount = 0;
    lastTouchEnd = player->playTime;
}

void PlayScene::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    // An interrupted touch needs the same clean-up, or its hit sprite and points would stay
    // behind.
    onTouchesEnded(touches);
}

// --- commands and panels -------------------------------------------------------------------------------

void PlayScene::keyBackClicked() {
    // Number 5 has no case in the switch of playCommand, so it depends on playSharedCommand taking
    // it.
    playCommand(5, 0);
}

void PlayScene::keyMenuClicked() {
    playCommand(11, 0);
}

void PlayScene::playCommand(int command, int param) {
    // Shared commands come first; a number taken there does not reach the switch, even if it has a
    // case below.
    if (playSharedCommand(command, param)) return;
    AppContext* context = AppContext::sharedContext();
    switch (command) {
        case 2:
            SceneManager::startPianoGameMode(3, false);
            break;
        case 3:
            removeAllMenu();
            player->pausePlay();
            setTouchEnabled(false);
            SceneManager::startSongOnline(7, -1, false);
            break;
        case 4:
        case 55:
            // A finished run stays finished: its result is booked and nothing resumes it.
            if (finished || !laidOut) break;
            removeAllMenu();
            player->startPlay(true);
            break;
        case 6:
            if (!laidOut) break;
            removeAllMenu();
            // Notes on screen were announced for the mode being left. They are cleared, and
            // seeking to the current time lets the player announce them afresh.
            if (player->playMode != PlayModeDemo) {
                clearNotes();
                player->seekToTime(player->playTime);
            }
            // Non-stop play may have silenced the melody, which a demo has to sound.
            player->melodySilenced = false;
            player->setAutoPlay(PlayModeDemo);
            // Unlike command 4, this one may follow a finished run, so the mark is taken back
            // before playing.
            finished = false;
            player->startPlay(true);
            refreshModeLabel();
            break;
        case 11:
            if (playModeMenu || finished || !laidOut) break;
            // A second press of the pause button closes the menu and resumes.
            if (pauseMenu) return playCommand(4, 0);
            player->pausePlay();
            setTouchEnabled(false);
            pausePlayMenu();
            break;
        case 15:
            toggleKeyboard();
            break;
        case 18:
            player->skipPrelude(true);
            break;
        case 22:
            // Targets below 1 are ignored, and the notes on screen then stay.
            if (param >= 1) {
                clearNotes();
                player->seek(param);
            }
            break;
        case 23:
            context->lyricsOn = !context->lyricsOn;
            player->showLyrics = context->lyricsOn;
            clearNotes();
            // Seeking to the same moment brings the cleared notes back with or without their
            // words.
            player->seekToTime(player->playTime);
            break;
        case 79:
            if (!finished) player->playNextNote(1, 0);
            break;
        default:
            break;
    }
}

void PlayScene::toggleKeyboard() {
    if (!keyboard) return;
    bool show = !keyboard->isVisible();
    keyboard->setVisible(show);
    // A hidden keyboard is detached, so the note manager stops working with keys nobody can see.
    noteManager->setKeyboard(show ? keyboard : nullptr);
    AppContext::sharedContext()->keyboardShown = show;
}

void PlayScene::playComplete(int average, int judged) {
    // The player may report the end again (a resumed or re-seeked song): a run is booked once.
    if (finished) return;
    finished = true;
    player->pausePlay();
    removeAllMenu();
    clearNotes();
    // A demo earns no score, so its end opens the pause menu. As finished is set, command 4 does
    // nothing there, while command 6 can start the demo again.
    if (player->playMode == PlayModeDemo) return pausePlayMenu();
    AppContext* context = AppContext::sharedContext();
    PlayDoneMenu* resultMenu = PlayDoneMenu::create(static_cast<int>(winWidth), static_cast<int>(winHeight));
    if (!resultMenu) return;
    // Books the run, so it must come before the new total is logged and before the score is read
    // again below.
    resultMenu->setPlayAccurateRate(average, judged);
    resultMenu->setTitle(OverlayPanel::currentSongTitle());
    PlayLog::write("end " + std::to_string(average) + " " + std::to_string(judged) + " " +
                   std::to_string(resultMenu->getNewTotal()));
    showResultPanel(resultMenu);
    // Read after booking, so the very run that lifts the total above 500 already shows the ads.
    if (context->getUserScore() > 500) context->showAds(true);
}

// --- instruments --------------------------------------------------------------------------------------

stage::Size PlayScene::instrumentListSize() const {
    return stage::Size(0.9f * winWidth, 0.275f * winHeight);
}

void PlayScene::clearNotes() {
    // In Hard drum play the same note can be on the stave and falling beside it, so both places
    // are emptied together.
    noteManager->removeAllNote();
    if (stave) stave->removeAllNotes();
}
