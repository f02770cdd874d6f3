// The moderator's melody tool.
#include "SongMelodyView.h"

#include <cstdio>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LoadingSprite.h"
#include "MidiParserEx.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "ProgressSprite.h"
#include "SongItem.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/TouchDispatcher.h"

namespace {

constexpr int kDrumChannel = 9;
constexpr int kTrackMelody = 99;  // the notes of track 1 are the melody
// Milliseconds an answer box stays up before it closes by itself, unless its button is tapped
// first.
constexpr int kAnswerMs = 3500;
constexpr char kWorking[] = "操作中...";

// The General MIDI programs by number.
const char* const kMidiInstrument[128] = {
    "钢琴",
    "明亮的钢琴",
    "电子大钢琴",
    "夜总会钢琴",
    "电钢琴1",
    "电钢琴2",
    "大键琴",
    "击弦古钢琴",
    "钢片",
    "钟琴",
    "音乐盒",
    "颤音",
    "木琴",
    "木琴",
    "管状贝尔",
    "扬琴",
    "风琴",
    "打击型风琴",
    "摇滚风琴",
    "教堂风琴",
    "簧风琴",
    "手风琴",
    "口琴",
    "探戈手风琴",
    "尼龙吉他",
    "钢弦吉他",
    "爵士电吉他",
    "清音电吉他",
    "静音电吉他",
    "驱动音效吉他",
    "失真吉他",
    "低音吉他",
    "原声贝司",
    "指拨电贝司",
    "拨片拨电贝司",
    "无品贝司",
    "击弦贝司1",
    "击弦贝司2",
    "合成贝司1",
    "合成贝司2",
    "小提琴",
    "中提琴",
    "大提琴",
    "低音",
    "颤音弦乐",
    "拨弦弦",
    "管弦乐竖琴",
    "定音鼓",
    "弦乐合奏",
    "弦乐合奏2",
    "合成弦乐1",
    "合成弦乐2",
    "合唱啊音",
    "人声嘟音",
    "合成人声",
    "乐队打击乐",
    "小号",
    "长号",
    "大号",
    "静音小号",
    "圆号",
    "黄铜乐团",
    "SYN黄铜1",
    "SYN黄铜2",
    "高音萨克斯管",
    "中音萨克斯",
    "次中音萨克斯",
    "低音萨克斯",
    "双簧管",
    "英国管",
    "巴松管",
    "单簧管",
    "短笛",
    "长笛",
    "竖笛",
    "排笛",
    "吹瓶",
    "尺八",
    "口哨",
    "洋埙",
    "方波同步",
    "波",
    "SYN SYN锯汽笛风琴",
    "SYN Chiff",
    "SYN Charang",
    "SYN语音",
    "SYN五度锯",
    "SYN铜和铅",
    "幻想曲",
    "暖垫",
    "多元合成",
    "空间Vox的",
    "弓形玻璃",
    "金属垫",
    "晕垫",
    "扫垫",
    "冰雨",
    "原声",
    "水晶",
    "大气",
    "亮度",
    "妖精",
    "回声滴",
    "科幻",
    "西塔",
    "班卓琴",
    "三味线",
    "江东",
    "卡林巴",
    "袋管",
    "小提琴",
    "山隘",
    "叮当声钟声",
    "阿戈戈",
    "钢鼓",
    "木版",
    "太鼓",
    "汤姆旋律",
    "SYN鼓",
    "反向钹",
    "吉他烦恼噪音",
    "呼吸声",
    "海滨",
    "鸟",
    "电话",
    "直升机",
    "掌声",
    "枪击",
};

// The review status as the melody label says it.
const char* statusText(int status) {
    // Codes 0 and 2 read the same, so a song taken down with 下架 (status 2) looks like one not yet
    // checked. A code outside the list gives an empty text and the label ends at its dash.
    switch (status) {
        case 0:
        case 2:
            return "还没验证";
        case 1:
            return "太差";
        case 10:
            return "免费";
        case 20:
            return "付费";
        default:
            return "";
    }
}

}  // namespace

SongMelodyView::SongMelodyView() = default;

// The entry is retained before init, because init reads its path and melody code. Should init
// fail, delete runs the destructor, which gives that reference back, so no separate release is
// needed here.
SongMelodyView* SongMelodyView::create(SongItem* entry, float w, float h) {
    if (!entry) return nullptr;
    SongMelodyView* view = new SongMelodyView();
    view->song = entry;
    entry->retain();
    view->panelSize = stage::Size(w, h);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The order matters: the metrics and barHeight come first because all the layout below uses them,
// the parser is filled before the table that counts its channels, and the label is made by
// buildButton before updateMelodyInfo writes to it.
bool SongMelodyView::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 200})) return false;
    setContentSize(panelSize);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    ui = context->sharedAppUIDef();
    // Truncated twice, to whole points: at a UI scale of 1 this is 30, then 42.
    barHeight = static_cast<int>(static_cast<int>(30 * ui->uiScale) * 1.4);
    buildProgressBar();
    parser = std::make_unique<MidiParserEx>();
    std::vector<uint8_t> file;
    const std::string& path = song->getLocalPath();
    AppContext::readSongFile(path, file);
    // An unreadable or empty file skips the parse and the panel still opens.
    if (!file.empty()) parser->parseMidiBuffer(file, song->melodyCode, false, false);
    player = context->sharePianoPlayer();
    // The delegate is set before playback starts, so progress events reach the bar, which already
    // exists by then.
    player->delegate = this;
    player->pausePlay();
    player->setAutoPlay(PlayModeDemo);
    player->loadMusic(path.c_str(), false, 0, song->melodyCode, false);
    player->startPlay(false);
    // The player is shared and may still hang under another screen's node. A node has one parent
    // at a time, so it is taken out there before it becomes a child here.
    player->removeFromParentAndCleanup(true);
    addChild(player);
    buildSongMelodyView();
    buildButton();
    updateMelodyInfo();
    selectedRow = -1;
    return true;
}

// Detaching comes before the release, since detach still uses the song. Both steps also work after
// an init that stopped early, when the player is still null.
SongMelodyView::~SongMelodyView() {
    detach();
    if (song) song->release();
}

void SongMelodyView::onExit() {
    detach();
    LayerColor::onExit();
}

// Runs from onExit and again from the destructor, so it must stand being repeated. The player's
// delegate is cleared only while it is still this panel; another screen that has taken the shared
// player over keeps its registration.
void SongMelodyView::detach() {
    if (song) song->clearOnlineSongDelegate(this);
    if (player && player->delegate == this) player->delegate = nullptr;
}

void SongMelodyView::buildProgressBar() {
    // The bar takes nine tenths of the panel height less one button row. For a height of 600 and a
    // barHeight of 42, b is 498 and the bar starts at (600 - 498) / 2 + 42 = 93, ending at 591.
    int b = static_cast<int>(panelSize.height * 0.9f - barHeight);
    progressBar = ProgressSprite::create();
    progressBar->setDisplayRect(stage::Rect(40 * ui->uiScale, (panelSize.height - b) / 2 + barHeight,
                                            static_cast<float>(static_cast<int>(120 * ui->uiScale)),
                                            static_cast<float>(b)));
    progressBar->setReceiver(this);
    addChild(progressBar, 2);
}

// Replaces a table built earlier and drops the selection with it. The rows are not loaded here:
// reloadPending leaves that to the end of the next visit.
void SongMelodyView::buildSongMelodyView() {
    if (table) table->removeFromParentAndCleanup(true);
    reloadPending = true;
    selectedRow = -1;
    int a = static_cast<int>(50 * ui->uiScale), b = barHeight;
    float width = static_cast<float>(static_cast<int>(panelSize.width - a));
    float height = static_cast<float>(static_cast<int>(panelSize.height) - 2 * b);
    table = stage::TableView::create(this, stage::Size(width, height));
    table->setDelegate(this);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    table->setPosition(
        a + panelSize.width / 2 - width / 2,
        panelSize.height / 2 - static_cast<float>((static_cast<int>(panelSize.height) - b) / 2) + b);
    addChild(table, 1);
}

void SongMelodyView::buildButton() {
    int bw = static_cast<int>(85 * ui->uiScale), bh = static_cast<int>(42 * ui->uiScale);
    int small = static_cast<int>(30 * ui->uiScale * 0.8f);
    int fontSize = static_cast<int>(small * 0.9f);
    // 弹奏 (29) and 返回 (81) go to the command target current when the panel is built, so playCommand
    // here has no case for them. The other five buttons send their commands to the panel itself.
    AppContextDelegate* opener = AppContext::sharedContext()->commandTarget;
    struct Spec {
        const char* text;  // caption
        int command;       // sent on a tap
        float steps;       // button widths right of the previous one
        bool toOpener;     // to the screen that opened the panel
    } specs[] = {{"弹奏", 29, 0, true},        {"返回", 81, 1, true},  {"上架", 83, 1, false},
                 {"下架", 84, 1, false},       {"太差", 85, 1, false}, {"设置旋律", 80, 1, false},
                 {"纯钢琴曲", 86, 1.5f, false}};
    // x is the centre of the first button, and each entry moves it on by its steps before placing.
    // At a UI scale of 1, bw is 85 and x starts at 51, so the centres are 51, 136, 221, 306, 391,
    // 476 and, after a step of 1.5, 603.5.
    float x = static_cast<float>(static_cast<int>(bw * 0.6f));
    for (const Spec& spec : specs) {
        x += spec.steps * bw;
        MyButton* button = MyButton::create();
        button->useTrueType = true;
        stage::Rect rect(0, 0, static_cast<float>(bw), static_cast<float>(bh));
        button->setButton(spec.text, fontSize, rect, nullptr, nullptr, {255, 255, 128}, true, false);
        button->setPosition(x, barHeight / 2.0f);
        button->command = spec.command;
        button->setTarget(spec.toOpener ? opener : this);
        addChild(button, 3);
        if (spec.command == 29) playButton = button;
        if (spec.command == 81) backButton = button;
        if (spec.command == 80) setMelodyButton = button;
    }
    melodyLabel = stage::LabelTTF::create("", "", small * 0.75f);
    melodyLabel->setAnchorPoint({0, 0.5f});
    melodyLabel->setPosition(5, barHeight / 2.0f + barHeight);
    addChild(melodyLabel, 3);
}

const char* SongMelodyView::programName(int program) {
    // Guards the table of 128 names against any number outside 0 to 127, negative ones included.
    if (program < 0 || program > 127) return "【空】";
    return kMidiInstrument[program];
}

const char* SongMelodyView::getmidiInstrument(int channel) const {
    // Channels count from 0, so 9 is the General MIDI percussion channel. Its program chooses a
    // drum kit, and looking it up in the instrument table would give a misleading name.
    if (channel == kDrumChannel) return "鼓";
    return programName(parser->getChannelInstrument(channel));
}

void SongMelodyView::updateMelodyInfo() {
    char text[128];
    // Melody code 3 with status 20 reads "旋律:3-付费". The label is a snapshot, so whatever changes
    // the code or the status has to call this again.
    std::snprintf(text, sizeof text, "旋律:%d-%s", song->melodyCode, statusText(song->status));
    melodyLabel->setString(text);
}

void SongMelodyView::refreshUI() {
    // Cleared before the reload, so a direct call also settles a reload that visit would otherwise
    // do.
    reloadPending = false;
    if (table) table->reloadData();
}

void SongMelodyView::showLoadingUI(bool show) {
    // Hiding resets the pointer to null, which makes a second hide harmless and lets the next
    // request create a new indicator. Showing twice keeps the one already there.
    if (!show) {
        if (loading) loading->removeFromParentAndCleanup(true);
        loading = nullptr;
        return;
    }
    if (loading) return;
    loading = LoadingSprite::create(stage::Vec2(panelSize.width / 2, panelSize.height / 2),
                                    static_cast<int>(100 * ui->uiScale));
    loading->setString(AppContext::LOCALIZE_STRING(kWorking, kWorking));
    addChild(loading, 10);
}

// --- commands and answers ---------------------------------------------------------------------

void SongMelodyView::afterRequest(int sent) {
    // Any other result means no request is under way, so no answer would come to take the
    // indicator down again.
    if (sent == 0) showLoadingUI(true);
}

void SongMelodyView::playCommand(int command, int param) {
    switch (command) {
        case 22:
            // The parameter is the seek position, passed on to the player unchanged.
            player->seek(param);
            break;
        case 80:
            // The panel registers before it sends, so that the answer finds its receiver. What is
            // sent is the code last chosen by a row tap or by 86, or the song's own if neither was
            // used.
            song->setOnlineSongDelegate(this);
            afterRequest(song->setChannel(song->melodyCode));
            break;
        case 83:
        case 84:
        case 85:
            song->setOnlineSongDelegate(this);
            // 上架 (83) sends 20, paid; 下架 (84) sends 2, not yet checked; 太差 (85) sends 1, too poor.
            afterRequest(song->setVerifyStatus(command == 83 ? 20 : command == 84 ? 2 : 1));
            break;
        case 86:
            // Changes only the entry in memory and the label. The server learns of it when 设置旋律
            // (80) is tapped.
            song->melodyCode = kTrackMelody;
            updateMelodyInfo();
            break;
        default:
            break;
    }
}

void SongMelodyView::showAnswer(const char* key, const char* defaultText) {
    // The box goes on the panel's parent, or on the panel itself when it has none. The button and
    // the timeout both end with kBackArrow, so the box closes the same way in either case.
    stage::Node* parent = getParent() ? getParent() : this;
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(AppContext::LOCALIZE_STRING(key, defaultText));
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), MyMessageBox::kBackArrow);
    box->setAutoTimeOut(kAnswerMs, MyMessageBox::kBackArrow);
    box->show(parent, false);
}

void SongMelodyView::songEventNotify(int event, int value) {
    (void)value;
    switch (event) {
        case kSongChannelSet:
        case kSongChannelFailed:
            // Success and failure both take the indicator down before the box opens; otherwise it
            // would stay over the panel after a failed request.
            showLoadingUI(false);
            if (event == kSongChannelSet)
                showAnswer("melodySetSuccess", "设置旋律成功");
            else
                showAnswer("melodySetFailed", "设置旋律失败, 请重试");
            break;
        case kSongStatusSet:
        case kSongStatusFailed:
            showLoadingUI(false);
            if (event == kSongStatusSet)
                showAnswer("melodySetSuccess", "设置状态成功");
            else
                showAnswer("melodySetFailed", "设置状态失败, 请重试");
            // The label is written again so that it shows the status the song holds after the
            // answer.
            updateMelodyInfo();
            break;
        default:
            break;
    }
}

void SongMelodyView::playEvent(int type, int a, int b) {
    (void)b;
    // Other player events are ignored.
    if (type == PlayerEventProgress && progressBar) progressBar->setProgress(a);
}

// --- the table -------------------------------------------------------------------------------------

unsigned SongMelodyView::numberOfCellsInTableView(stage::TableView*) {
    return static_cast<unsigned>(parser->getChannelCount());
}

stage::Size SongMelodyView::cellSizeForTable(stage::TableView* view) {
    return stage::Size(view->getViewSize().width, static_cast<float>(static_cast<int>(60 * ui->uiScale)));
}

stage::TableViewCell* SongMelodyView::tableCellAtIndex(stage::TableView* view, unsigned row) {
    // A reused cell still carries the line and labels of its former row, so they are removed
    // before new ones are added.
    stage::TableViewCell* cell = view->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = stage::TableViewCell::create();
    stage::Size size = cellSizeForTable(view);
    float w = size.width, h = size.height;
    if (MySpriteEx* line = MySpriteEx::create("lighting_h.png")) {
        line->setSize(static_cast<int>(w), 4);
        line->setPosition(w / 2, 0);
        line->setOpacity(128);
        cell->addChild(line, 2);
    }
    // A row number is not a channel number. The parser maps one to the other, and the program, the
    // name and the mute flag are all looked up by channel.
    int channel = parser->getChannelValue(static_cast<int>(row));
    char text[256];
    std::snprintf(text, sizeof text, "频道：%d 乐器：%d - %s", channel, parser->getChannelInstrument(channel),
                  getmidiInstrument(channel));
    float fontSize = static_cast<float>(static_cast<int>(25 * ui->uiScale));
    bool selected = static_cast<int>(row) == selectedRow;
    stage::LabelTTF* label = stage::LabelTTF::create(text, "Arial", fontSize);
    label->setAnchorPoint({0, 0.5f});
    // Places the text above the middle of the row: for h = 60 the sum is 18.75 + 2 x 11 = 40.75,
    // cut to 40.
    label->setPosition(static_cast<float>(static_cast<int>(w * 0.1f)),
                       static_cast<float>(static_cast<int>(h * 0.3125f + 2 * static_cast<int>(h * 0.1875f))));
    label->setColor(selected ? stage::Color3B{255, 0, 0} : stage::Color3B{255, 255, 128});
    label->setTag(1);
    cell->addChild(label);
    // The selected row is marked with ">>" as well as in red; if its channel is muted too, the
    // text is ">>静音".
    std::string end = selected ? ">>" : "";
    end += player->isChannelMute(channel) ? "静音" : "    ";
    stage::LabelTTF* mute = stage::LabelTTF::create(end, AppContext::sharedContext()->fontName, fontSize);
    mute->setAnchorPoint({1, 0.5f});
    mute->setPosition(static_cast<float>(static_cast<int>(w * 0.85f)),
                      static_cast<float>(static_cast<int>(h / 2)));
    cell->addChild(mute);
    return cell;
}

// One tap selects the row, makes its channel the melody and flips its mute flag. A second tap on
// the same row brings the sound back but leaves the melody as it is. Nothing is sent to the server
// until command 80.
void SongMelodyView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    selectedRow = static_cast<int>(cell->getIdx());
    player->setAutoPlay(PlayModeDemo);
    int channel = parser->getChannelValue(selectedRow);
    song->melodyCode = channel;
    player->setChannelMute(channel, !player->isChannelMute(channel));
    updateMelodyInfo();
    // Selection and mute state are written into the cells when they are filled, so only a reload
    // shows the change, on the newly chosen row and on the one left.
    refreshUI();
}

// --- touches and drawing ---------------------------------------------------------------------------

void SongMelodyView::registerWithTouchDispatcher() {
    // The last argument makes the panel swallow the touches it claims, and onTouchBegan claims
    // every one, so they do not pass to targets behind it.
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool SongMelodyView::onTouchBegan(stage::Touch*) {
    return true;
}

void SongMelodyView::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    LayerColor::visit(renderer, parentTransform);
    // Reloading after the base class has drawn keeps the rows from being replaced while they are
    // being visited. The new rows therefore appear one frame later.
    if (reloadPending) refreshUI();
}
