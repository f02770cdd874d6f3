// The song-sharing panel: sends one song under a typed name, or every album song in turn, to the
// shared song database.
#include "UploadSongLayer.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyHttpClient.h"
#include "ScreenNotice.h"
#include "ServiceHosts.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/Scale9Sprite.h"
#include "stage/Scene.h"
#include "stage/TouchDispatcher.h"
#include "stage/Utf8.h"

namespace {

// Runs in one of two modes, fixed by whether singleSong is set when init() runs. Single mode sends
// that song under the name typed in the edit box. Batch mode walks the local album list:
// uploadNext() sends one song, and onMyHttpEvent() shows its result, moves the index on and calls
// uploadNext() again, so one upload is in flight at a time. currentSong marks that upload and must
// be cleared before the next can start. The panel is the HTTP client's delegate from init() until
// its destructor.
constexpr int kShade = 245;
constexpr int kBackZ = 10;
constexpr int kNameLength = 50;
constexpr int kAlbumListStyle = 10;
constexpr int kCloseBox = 619;
const stage::Color3B kLineColour{0, 255, 255};
const stage::Color3B kButtonColour{255, 255, 128};
const char* const kSinglePath = "/piano/user_song_db/song_receive_process_ex.php";
const char* const kBatchPath = "/piano/band_db/song_receive_process_ex.php";

}  // namespace

UploadSongLayer* UploadSongLayer::create(SongItem* song) {
    UploadSongLayer* panel = new UploadSongLayer();
    // Must come before init(), which reads singleSong to choose the mode. If init() fails, the
    // destructor gives the reference back.
    hold(panel->singleSong, song);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

stage::Scene* UploadSongLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(create(nullptr));
    return scene;
}

template <class T>
void UploadSongLayer::hold(T*& slot, T* value) {
    // Retained before the old value is released: when both are the same object with a count of 1,
    // the other order would destroy it before it was stored again. A null value just empties the
    // slot.
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

bool UploadSongLayer::init() {
    stage::Size window = getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kShade}, window.width, window.height)) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    showTitle(true, AppContext::LOCALIZE_STRING("Upload Song", "Upload Song"));
    AppContext::sharedContext()->sharedMyHttpClient()->setDelegate(this);
    // Only batch mode needs the album list; in single mode albumList stays null.
    if (!singleSong) prepareUploadSongList();
    makeLayout();
    return true;
}

UploadSongLayer::~UploadSongLayer() {
    // The client would otherwise be left with a pointer to a destroyed panel.
    AppContext::sharedContext()->sharedMyHttpClient()->clearDelegate(this);
    hold(singleSong, static_cast<SongItem*>(nullptr));
    hold(currentSong, static_cast<SongItem*>(nullptr));
    hold(albumList, static_cast<SongList*>(nullptr));
    hold(albumSongs, static_cast<SongList*>(nullptr));
}

void UploadSongLayer::makeLayout() {
    stage::Size window = getWinSize();
    float s = metrics->uiScale;
    // Set before any line or button is made, because makeLine() and makeButton() read it. Both
    // cuts to whole numbers count: a uiScale of 1.5 gives 45, then 40.5, then 40.
    fontSize = static_cast<int>(static_cast<int>(30 * s) * 0.9f);
    float f = static_cast<float>(fontSize);
    float middle = window.width / 2;
    float half = static_cast<float>(static_cast<int>(window.height / 2));
    float buttonY = static_cast<float>(static_cast<int>(window.height / 2 - 6 * f));
    backButton = MyButton::createBackKey(kClose);
    backButton->setTarget(this);
    addChild(backButton, kBackZ);
    // In single mode the line moves up from one to three text heights above the middle, since the
    // name box takes the lower place.
    statusLine = makeLine(static_cast<int>(0.9f * f), {middle, half + (singleSong ? 3 : 1) * f});
    resultLine = makeLine(static_cast<int>(0.8f * f), {middle, half - f});
    if (!singleSong) {
        // The gap equals a button's width, so the two centres stand two widths apart with one
        // width free between them: at a uiScale of 1.5, 305 to each side of the middle.
        float gap = static_cast<float>(static_cast<int>(203.5f * s));
        actionButton = makeButton("Upload", kBatchUpload, {middle - gap, buttonY});
        stopButton = makeButton("Stop", kBatchStop, {middle + gap, buttonY});
        return;
    }
    statusLine->setText(singleSong->title.c_str());
    stage::Size boxSize(2.0f * static_cast<int>(203.5f * s), 2.0f * static_cast<int>(42 * s));
    nameBox = stage::EditBox::create(boxSize, stage::Scale9Sprite::create("textbox_bg.png"));
    nameBox->setPlaceHolder(AppContext::LOCALIZE_STRING("Input Song Name...", "Input Song Name..."));
    nameBox->setPlaceholderFontColor({80, 80, 80});
    nameBox->setFontColor({255, 255, 255});
    nameBox->setMaxLength(kNameLength);
    nameBox->setReturnType(stage::EditBox::ReturnType::Done);
    nameBox->setAnchorPoint({0.5f, 0.5f});
    nameBox->setPosition(middle, half + f);
    addChild(nameBox);
    actionButton = makeButton("Upload", kSingleUpload, {middle, buttonY});
}

MyButton* UploadSongLayer::makeLine(int size, const stage::Vec2& at) {
    float s = metrics->uiScale;
    stage::Rect rect(0, 0, static_cast<int>(203.5f * s) * 2.5f, 2.0f * static_cast<float>(fontSize));
    MyButton* line = MyButton::create();
    line->useTrueType = true;
    line->setButton("", size, rect, nullptr, nullptr, kLineColour, false, false);
    line->setTarget(this);
    line->setPosition(at);
    addChild(line);
    return line;
}

MyButton* UploadSongLayer::makeButton(const char* text, int command, const stage::Vec2& at) {
    float s = metrics->uiScale;
    stage::Rect rect(0, 0, static_cast<float>(static_cast<int>(203.5f * s)),
                     static_cast<float>(static_cast<int>(42 * s)));
    MyButton* button = MyButton::create();
    button->setButton(AppContext::LOCALIZE_STRING(text, text), fontSize, rect, nullptr, nullptr,
                      kButtonColour, true, false);
    button->command = command;
    button->setTarget(this);
    button->setPosition(at);
    addChild(button);
    return button;
}

void UploadSongLayer::playCommand(int command, int) {
    switch (command) {
        case kClose: {
            // Closed from its own button or key: held until the call returns.
            stage::RefPtr<UploadSongLayer> hold(this);
            removeFromParent();
            break;
        }
        case kBatchUpload:
            // Without restart, a press after Stop goes on where the run left off. A press during
            // an upload starts no second one, because uploadNext() does nothing while currentSong
            // is set.
            startUpload(false);
            break;
        case kBatchStop:
            // The upload in flight is not cancelled. Its result is still shown and the index still
            // moves on; then uploadNext() sees the flag and sends nothing more.
            stopUpload();
            break;
        case kSingleUpload:
            checkUploadSongName();
            break;
        default:
            break;
    }
}

void UploadSongLayer::keyBackClicked() {
    playCommand(kClose, 0);
}

void UploadSongLayer::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// Claims each touch, which the swallow flag given at registration then keeps from the layers
// below; the two empty handlers that follow have nothing left to do.
bool UploadSongLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void UploadSongLayer::onTouchEnded(stage::Touch*) {}

void UploadSongLayer::onTouchCancelled(stage::Touch*) {}

void UploadSongLayer::setSong(SongItem* song) {
    currentSong = song;
}

void UploadSongLayer::checkUploadSongName() {
    const std::string& name = nameBox ? nameBox->getText() : std::string();
    // Counted in characters, not bytes: a name of two Chinese characters takes six bytes in UTF-8
    // and is still refused, while "abc" passes.
    if (stage::Utf8::length(name) > 2) {
        uploadSingleSong(name.c_str());
        return;
    }
    showScreenNotice(this, this, "Song name cannot be empty...",
                     "Song name cannot be empty or too less letter...", kCloseBox);
}

void UploadSongLayer::uploadSingleSong(const char* name) {
    sendSong(singleSong, name, kSinglePath);
}

void UploadSongLayer::sendSong(SongItem* song, const char* name, const char* path) {
    std::string url = ServiceHosts::songDatabaseServer() + path;
    // Batch mode passes a null name, which also turns the last argument false. Any return but 1
    // leaves the text lines as they were.
    if (AppContext::sharedContext()->sharedMyHttpClient()->uploadSong(url, song, name, name != nullptr) != 1)
        return;
    // Single mode writes to the result line because its status line holds the song's title. Batch
    // mode uses the status line, so the previous song's result stays readable below.
    std::string line = song->title + " Uploading.....";
    (singleSong ? resultLine : statusLine)->setText(line.c_str());
}

void UploadSongLayer::showResult(SongItem* song, const char* key) {
    std::string line = song->title + " " + AppContext::LOCALIZE_STRING(key, key);
    resultLine->setText(line.c_str());
}

void UploadSongLayer::onMyHttpEvent(int code, int value) {
    if (code != kHttpUploadAccepted && code != kHttpUploadFailed) return;
    // A failure with value 2 means the server already has the song, so it gets its own message and
    // in single mode counts as done.
    bool before = code == kHttpUploadFailed && value == 2;
    const char* key = code == kHttpUploadAccepted ? "Uploaded successfully..."
                      : before                    ? "has been uploaded before..."
                                                  : "uploaded failed...";
    if (!singleSong) {
        // With no upload under way the event belongs to no song and must not move the index.
        if (!currentSong) return;
        showResult(currentSong, key);
        // Cleared after showResult() has used the title and before uploadNext(), whose loop does
        // not run while a song is set. A failed song is passed over too, not sent again.
        hold(currentSong, static_cast<SongItem*>(nullptr));
        ++songIndex;
        uploadNext();
        return;
    }
    showResult(singleSong, key);
    // Once the song is on the server the button turns into Close. After any other failure it stays
    // Upload, so the user can press it again.
    if (code == kHttpUploadAccepted || before) {
        actionButton->setText(AppContext::LOCALIZE_STRING("Close", "Close"));
        actionButton->command = kClose;
    }
}

void UploadSongLayer::prepareUploadSongList() {
    SongListManager* pages = SongListManager::create();
    pages->setListStyle(kAlbumListStyle);
    // Retained so that the list lasts for the whole run, whatever becomes of the local manager.
    hold(albumList, pages->getSongListByPageIndex(0, true));
    if (albumList) albumList->downloadSongList(true, false);
    albumIndex = 0;
    songIndex = 0;
}

void UploadSongLayer::startUpload(bool restart) {
    if (restart) {
        hold(albumSongs, static_cast<SongList*>(nullptr));
        hold(currentSong, static_cast<SongItem*>(nullptr));
        songIndex = 0;
    }
    stopped = false;
    uploadNext();
}

void UploadSongLayer::uploadNext() {
    // Leaves the loop once a song is set as current, the run is stopped or the albums are used up.
    // With a first album of no songs and a second of two, the first pass closes album 0, and the
    // second opens album 1 and sends its song 0.
    while (!stopped && albumList && !currentSong) {
        if (!albumSongs) {
            // albumIndex stays at the end, so another press of Upload only shows this text again.
            if (albumIndex >= static_cast<int>(albumList->songs.count())) {
                statusLine->setText("Upload Finish!!");
                return;
            }
            hold(albumSongs, SongList::create());
            albumSongs->setHttpUrl(albumList->songs.at(albumIndex)->localPath, false);
            albumSongs->downloadSongList(true, false);
            songIndex = 0;
        }
        // The count is read right after downloadSongList(), so the songs must be in the list when
        // that call returns. An album that shows none is passed over like a finished one.
        if (songIndex >= static_cast<int>(albumSongs->songs.count())) {
            hold(albumSongs, static_cast<SongList*>(nullptr));
            ++albumIndex;
            songIndex = 0;
            continue;
        }
        // Set before sendSong(), so that a result event finds the song it belongs to.
        hold(currentSong, albumSongs->songs.at(songIndex));
        sendSong(currentSong, nullptr, kBatchPath);
    }
}
