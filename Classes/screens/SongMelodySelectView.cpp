// The melody-track picker: lists the channels of an imported song with a level meter each, plays it
// as a demonstration, mutes channels on request and stores the chosen channel as the melody code.
#include "SongMelodySelectView.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "GeneralMidiNames.h"
#include "LoadingSprite.h"
#include "MidiEvent.h"
#include "MidiParserEx.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "PianoPlayer.h"
#include "ProgressSprite.h"
#include "ScreenNotice.h"
#include "SongItem.h"
#include "UploadSongLayer.h"
#include "notes/SpeakerSprite.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/TouchDispatcher.h"

namespace {

// Lets the player choose which channel of a song carries the melody while the song plays as a
// demonstration. init parses the file, makes one meter per channel, hands the song to the shared
// player and lays out the table. The player's events come back through playEvent and
// playNoteNotify, which move the progress bar and the meters. Touching a row writes
// song->melodyCode, and until a code is set the play button only shows a notice. The player is
// borrowed: releasePlayer should run before the view is removed, as replace does.
constexpr int kShade = 230;
// MIDI channels run from 0 to 15, so neither this code nor kSingleTrack can be mistaken for a real
// channel.
constexpr int kUnchosen = 98;     // melody code of a song whose melody is not chosen
constexpr int kSingleTrack = 99;  // melody code of a song of one channel
// General MIDI keeps this channel, number 10 when counted from 1, for percussion.
constexpr int kDrumChannel = 9;
constexpr int kCloseBox = 619;
constexpr int kRowZ = 2;
constexpr int kRowOpacity = 128;
const stage::Color3B kSelectedColour{255, 0, 0};

}  // namespace

SongMelodySelectView::SongMelodySelectView() : parser(std::make_unique<MidiParserEx>()) {}

SongMelodySelectView* SongMelodySelectView::create(SongItem* song, int width, int height) {
    SongMelodySelectView* view = new SongMelodySelectView();
    view->song = song;
    view->panelSize = stage::Size(static_cast<float>(width), static_cast<float>(height));
    // The song and the size are set first because init uses both. A null song is refused here,
    // before init would read its path.
    if (!song || !view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

void SongMelodySelectView::replace(SongMelodySelectView*& slot, FramedPanel* owner, SongItem* song, int z) {
    if (slot) {
        // The player is handed to the owner before the view goes, or it would leave the screen
        // together with the view.
        slot->releasePlayer(owner);
        slot->removeFromParent();
        slot = nullptr;
    }
    // A null song just closes the open picker and leaves the slot null.
    if (!song) return;
    stage::Size window = owner->getWinSize();
    slot = create(song, static_cast<int>(window.width), static_cast<int>(window.height));
    if (!slot) return;
    // Set after create, so no command can reach the owner while init is still running.
    slot->commandTarget = owner;
    owner->addChild(slot, z);
}

SongMelodySelectView::~SongMelodySelectView() {
    // player can be null when init failed early. The comparison leaves the delegate alone if
    // another object has taken over the player since.
    if (player && player->delegate == this) player->delegate = nullptr;
}

bool SongMelodySelectView::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kShade}, panelSize.width, panelSize.height)) return false;
    setTouchEnabled(true);
    float s = metrics->uiScale;
    // With a uiScale of 1 this gives 70, and topMargin below becomes 30 * 1.4 = 42.
    barAllowance = static_cast<int>(70 * s);
    topMargin = static_cast<int>(static_cast<int>(30 * s) * 1.4f);
    progressBar = ProgressSprite::create();
    progressBar->setReceiver(this);
    addChild(progressBar);
    showTitle(true, AppContext::LOCALIZE_STRING("Select Melody Track", "Select Melody Track"));
    showBackKey(true, kClose);
    // Back goes to this view first, so playCommand decides whether the command is passed on to
    // commandTarget.
    backButton->setTarget(this);
    int channels = parseSong();
    for (int row = 0; row < channels; ++row) {
        // Each row has its own meter in meters, and channelMeters finds the same meter by channel
        // when a note arrives. A channel outside the array still gets its row, but no notes light
        // it.
        SpeakerSprite* meter = SpeakerSprite::create(0);
        meters.add(meter);
        int channel = parser->getChannelValue(row);
        if (channel >= 0 && channel < static_cast<int>(channelMeters.size()))
            channelMeters[static_cast<size_t>(channel)] = meter;
    }
    player = AppContext::sharedContext()->sharePianoPlayer();
    // The delegate is set before startSong, so events are heard from the first note. The pause
    // stops whatever the shared player was playing before.
    player->delegate = this;
    player->pausePlay();
    startSong(channels);
    loading = LoadingSprite::create(stage::Vec2(panelSize.width / 2, panelSize.height / 2),
                                    static_cast<int>(100 * s));
    loading->setString(AppContext::LOCALIZE_STRING("Waiting...", "Waiting..."));
    loading->setVisible(false);
    addChild(loading);
    // The table asks for its rows through meters and parser, so the layout comes after both are
    // filled.
    makeLayout();
    selectedRow = -1;
    return true;
}

int SongMelodySelectView::parseSong() {
    std::vector<uint8_t> file;
    AppContext::readSongFile(song->getLocalPath(), file);
    // An earlier choice is dropped each time the picker opens, even if the file then turns out to
    // be unreadable.
    song->melodyCode = kUnchosen;
    if (file.empty() || parser->parseMidiBuffer(file, kUnchosen, false, false) == 0) return 0;
    return parser->getChannelCount();
}

void SongMelodySelectView::startSong(int channels) {
    // Without channels the player is neither loaded nor moved here; releasePlayer allows for this
    // by checking the player's parent.
    if (channels == 0) {
        showScreenNotice(this, this, "Invalid Midi", "This file isn't a valid MIDI", kClose);
        return;
    }
    // With one channel there is nothing to choose, so play works at once. This must come before
    // loadMusic, which is given the code.
    if (channels == 1) song->melodyCode = kSingleTrack;
    player->setAutoPlay(PlayModeDemo);
    player->loadMusic(song->getLocalPath().c_str(), false, 0, song->melodyCode, false);
    player->startPlay(false);
    // A node has one parent at a time, so the player leaves its old one before it joins this view.
    player->removeFromParentAndCleanup(false);
    addChild(player);
}

void SongMelodySelectView::makeLayout() {
    float s = metrics->uiScale;
    float width = panelSize.width;
    float height = panelSize.height;
    float hb = static_cast<float>(barAllowance);
    // With a height of 640 and a uiScale of 1 this is 384 - 42 - 70 = 272, and the bar starts at
    // (640 - 272) / 2 + 42 = 226.
    int barHeight = static_cast<int>(0.6f * height - static_cast<float>(topMargin) - hb);
    progressBar->setDisplayRect(stage::Rect(40 * s, (height - static_cast<float>(barHeight)) / 2 + topMargin,
                                            static_cast<float>(static_cast<int>(30 * s)),
                                            static_cast<float>(barHeight)));
    // The margin counts for the bar alone, which has just used it. A second call would therefore
    // give a taller bar.
    topMargin = 0;
    int tableWidth = static_cast<int>(width - static_cast<int>(80 * s) * 1.5f);
    int tableHeight = static_cast<int>(height - hb);
    table = MyTableView::create(this,
                                stage::Size(static_cast<float>(tableWidth), static_cast<float>(tableHeight)));
    table->setDelegate(this);
    // Shifting down by half the allowance puts the free strip at the top: with a height of 640 and
    // a uiScale of 1 the table is 570 high and starts at 320 - 285 - 35 = 0.
    table->setPosition(
        width / 2 - static_cast<float>(tableWidth / 2),
        height / 2 - static_cast<float>(tableHeight / 2) - static_cast<float>(barAllowance / 2));
    addChild(table);
    float side = static_cast<float>(static_cast<int>(80 * s * 0.8f));
    float buttonX = static_cast<float>(static_cast<int>(width - 0.6f * side));
    // Play sends the close command too; its parameter 1 is what makes playCommand insist on a
    // chosen melody.
    playButton = makeButton(this, "play2.png", side, {buttonX, height / 2 + side}, kClose, 1);
    shareButton = makeButton(this, "share_128.png", side, {buttonX, height / 2 - side}, kShare, 1);
    float info = static_cast<float>(static_cast<int>(70 * s));
    infoButton = makeButton(this, "info.png", info * 0.8f, {info / 2, info / 2}, kHint, 0);
}

MyButton* SongMelodySelectView::makeButton(stage::Node* parent, const char* picture, float side,
                                           const stage::Vec2& at, int command, int param) {
    MyButton* button = MyButton::create();
    stage::Rect rect(0, 0, side, side);
    button->setButton(nullptr, 0, rect, picture, nullptr, metrics->buttonTextColour, false, false);
    button->command = command;
    button->param = param;
    // All these buttons report to this view, including the mute buttons, whose parent is a table
    // cell.
    button->setTarget(this);
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

void SongMelodySelectView::playCommand(int command, int param) {
    switch (command) {
        case kSeek:
            player->seek(param);
            break;
        case kMute:
            setMuteChannel(param);
            break;
        case kClose:
            // Only parameter 1 needs a melody; closing with another value passes on even when
            // nothing is chosen.
            if (param == 1 && song->melodyCode == kUnchosen) {
                showScreenNotice(this, this, "Select Melody Track to play", "Please set Melody track to play",
                                 kCloseBox);
            } else if (commandTarget) {
                commandTarget->playCommand(command, param);
            }
            break;
        case kHint:
            showScreenNotice(this, this, "Select Melody Hint",
                             "- Select the melody track to play\n- You can mute/unmute the track to find the "
                             "melody\n- Marked with star maybe a melody track",
                             kCloseBox);
            break;
        case kShare:
            addChild(UploadSongLayer::create(song), 1);
            break;
        default:
            break;
    }
}

void SongMelodySelectView::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool SongMelodySelectView::onTouchBegan(stage::Touch*) {
    // Claiming each touch, with a registration that swallows it, keeps the screens beneath from
    // reacting.
    return true;
}

void SongMelodySelectView::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    FramedPanel::visit(renderer, parentTransform);
    if (reloadPending) refreshUI();
}

// --- table ---------------------------------------------------------------------------

unsigned SongMelodySelectView::numberOfCellsInTableView(stage::TableView*) {
    // One row per meter, which means one per parsed channel; an invalid file gives an empty table.
    return static_cast<unsigned>(meters.count());
}

stage::Size SongMelodySelectView::cellSizeForTable(stage::TableView* view) {
    return stage::Size(view->getViewSize().width,
                       static_cast<float>(static_cast<int>(60 * metrics->uiScale)));
}

stage::TableViewCell* SongMelodySelectView::tableCellAtIndex(stage::TableView* view, unsigned row) {
    stage::TableViewCell* cell = view->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = stage::TableViewCell::create();
    fillCell(cell, row, view->getViewSize().width);
    return cell;
}

void SongMelodySelectView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    setMelodyChannel(static_cast<int>(cell->getIdx()));
}

void SongMelodySelectView::addRowPictures(stage::TableViewCell* cell, int channel, bool selected,
                                          float width) {
    // fillCell and cellSizeForTable work out the same height on their own, so a change to the
    // factor 60 must be made in all three.
    float height = static_cast<float>(static_cast<int>(60 * metrics->uiScale));
    float y = static_cast<float>(static_cast<int>(height / 2));
    float x0 = static_cast<float>(static_cast<int>(width * 0.1f));
    MySpriteEx* back = MySpriteEx::create(selected ? "selected_shadow.png" : "lighting_h.png");
    if (back) {
        if (selected) {
            back->setSize(static_cast<int>(0.8f * width), static_cast<int>(height - 4));
            back->setPosition(width / 2, height / 2);
        } else {
            back->setSize(static_cast<int>(width), 4);
            back->setPosition(width / 2, 0);
        }
        back->setOpacity(kRowOpacity);
        cell->addChild(back, kRowZ);
    }
    if (parser->isMelodyChannel(channel)) {
        if (MySpriteEx* star = MySpriteEx::create("star_glow_red_128.png")) {
            int side = static_cast<int>(0.5f * height);
            // With a width of 840 and a height of 60 the icon's centre is at 84 and the star's at
            // 84 - 48 = 36, to the left of it.
            star->fitToRect(stage::Rect(0, 0, static_cast<float>(side), static_cast<float>(side)));
            star->setPosition(x0 - 0.8f * height, y);
            cell->addChild(star);
        }
    }
    int program = parser->getChannelInstrument(channel);
    if (MySpriteEx* icon = MySpriteEx::create(getInstrumentIcon(program, channel))) {
        int side = static_cast<int>(0.8f * height);
        icon->fitToRect(stage::Rect(0, 0, static_cast<float>(side), static_cast<float>(side)));
        icon->setPosition(x0, y);
        cell->addChild(icon);
    }
}

void SongMelodySelectView::fillCell(stage::TableViewCell* cell, unsigned row, float width) {
    int channel = parser->getChannelValue(static_cast<int>(row));
    bool selected = static_cast<int>(row) == selectedRow;
    float height = static_cast<float>(static_cast<int>(60 * metrics->uiScale));
    float y = static_cast<float>(static_cast<int>(height / 2));
    float x0 = static_cast<float>(static_cast<int>(width * 0.1f));
    // The pictures are drawn from the channel, not the row; the two differ when a song skips
    // channels, say row 1 showing channel 3.
    addRowPictures(cell, channel, selected, width);
    char text[128];
    std::snprintf(text, sizeof text, "(CH: %d) %s ", channel, getmidiInstrument(channel));
    stage::LabelTTF* label =
        stage::LabelTTF::create(text, AppContext::sharedContext()->fontName,
                                static_cast<float>(static_cast<int>(25 * metrics->uiScale)));
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(x0 + height / 2, y);
    label->setColor(selected ? kSelectedColour : metrics->buttonTextColour);
    cell->addChild(label);
    float side = static_cast<float>(static_cast<int>(0.8f * height));
    float muteX = static_cast<float>(static_cast<int>(0.85f * width)) - side / 2;
    // A long program name shrinks to end short of the mute button instead of running under it.
    float room = muteX - side / 2 - 0.1f * height - label->getPosition().x;
    float textWidth = label->getContentSize().width;
    // With a width of 840 and a uiScale of 1 the label starts at 114 and muteX is 690, which
    // leaves 690 - 24 - 6 - 114 = 546; a text of 600 shrinks to 0.91. On a table too narrow for
    // any room the text keeps its size.
    if (room > 0 && textWidth > room) label->setScale(room / textWidth);
    bool muted = player->isChannelMute(channel);
    // The button carries the row, and setMuteChannel turns it into a channel.
    makeButton(cell, muted ? "audio_mute.png" : "audio_speaker.png", side, {muteX, y}, kMute,
               static_cast<int>(row));
    SpeakerSprite* meter = meters.at(row);
    if (!meter) return;
    meter->setDisplayRect(stage::Rect(static_cast<float>(static_cast<int>(0.85f * width)) + 0.4f * height, y,
                                      0.7f * height, static_cast<float>(static_cast<int>(0.5f * height))));
    meter->setTag(channel);
    // A meter lives as long as the view and moves from cell to cell, so it may still hang in the
    // cell that showed this row before.
    meter->removeFromParentAndCleanup(false);
    cell->addChild(meter);
    // Scheduled on each fill, because the meter may have been taken out of its former cell in the
    // meantime.
    meter->scheduleUpdate();
}

void SongMelodySelectView::refreshUI() {
    reloadPending = false;
    if (table) table->reloadData();
}

// --- channels --------------------------------------------------------------------------

const char* SongMelodySelectView::getInstrumentIcon(int program, int channel) {
    // On this channel the program number does not name a melodic instrument, so it is not used for
    // the icon, nor for the name in getmidiInstrument.
    if (channel == kDrumChannel) return "music_drum.png";
    // Programs without a picture of their own get the one for their family.
    if (const char* icon = AppContext::getInstrumentIcon(program)) return icon;
    return generalMidiFamilyIcon(program);
}

const char* SongMelodySelectView::getmidiInstrument(int channel) const {
    int language = AppContext::sharedContext()->language;
    bool chinese = language == 1 || language == 2;
    if (channel == kDrumChannel) return chinese ? "鼓" : "Drum";
    return generalMidiProgramName(parser->getChannelInstrument(channel), chinese);
}

void SongMelodySelectView::setMelodyChannel(int row) {
    selectedRow = row;
    player->setAutoPlay(PlayModeDemo);
    // A song of one channel keeps the same code that startSong gave it, instead of its channel
    // number.
    song->melodyCode = parser->getChannelCount() < 2 ? kSingleTrack : parser->getChannelValue(row);
    // Reloads at once so that the highlight moves to the new row. The song itself is not loaded
    // again, so the demonstration is not restarted here.
    refreshUI();
}

void SongMelodySelectView::setMuteChannel(int row) {
    player->setAutoPlay(PlayModeDemo);
    int channel = parser->getChannelValue(row);
    // Flips the present state, so the same button mutes and unmutes; the reload then swaps its
    // picture.
    player->setChannelMute(channel, !player->isChannelMute(channel));
    refreshUI();
}

void SongMelodySelectView::releasePlayer(stage::Node* owner) {
    player->pausePlay();
    if (player->delegate == this) player->delegate = nullptr;
    // The player is not a child of this view when the file was invalid, and it then stays where it
    // is.
    if (player->getParent() != this) return;
    player->removeFromParentAndCleanup(false);
    // Without an owner the player is left with no parent until someone adds it again.
    if (owner) owner->addChild(player);
}

// --- player events -----------------------------------------------------------------------

void SongMelodySelectView::playEvent(int type, int a, int) {
    if (type == PlayerEventProgress) progressBar->setProgress(a);
}

void SongMelodySelectView::playNoteNotify(MidiEvent* event) {
    int channel = event->channel;
    // The range is checked before the channel is used as an index, and muted channels leave their
    // meters still.
    if (channel < 0 || channel >= static_cast<int>(channelMeters.size()) || player->isChannelMute(channel))
        return;
    SpeakerSprite* meter = channelMeters[static_cast<size_t>(channel)];
    if (!meter) return;
    meter->fireNote(event->note, channel, event->velocity, true);
    // Moves the meter a small step right away instead of leaving the first change to its scheduled
    // update.
    meter->updateDeltaTime(0.01);
}
