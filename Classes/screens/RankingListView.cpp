// The list of the best players the ranking server sends, with a "Connecting" bar while it is asked
// and "Refresh" after a failure.
#include "RankingListView.h"

#include <cstdio>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LabelFit.h"
#include "MyButton.h"
#include "MyHttpClient.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

// Asks the shared HTTP client for the ranking and shows the answer as table rows. loadRankingList
// makes the view the client's delegate, builds the children and sends the request; the answer
// returns through onMyHttpEvent, which either shows the error and the button or schedules updateUI
// to rebuild the children. Rows are not loaded while building: initData sets reloadPending, and
// visit reloads the table after drawing. The list behind the rows belongs to the client, so its
// size is checked again for each cell.
constexpr const char* kBarKey = "connecting_bar";
constexpr const char* kRebuildKey = "ranking_rebuild";
constexpr const char* kRowFont = "Arial";  // name and info lines
const stage::Color3B kStatusColour{128, 255, 255};
const stage::Color3B kGrey{128, 128, 128};
const stage::Color3B kWhite{255, 255, 255};

MyHttpClient* client() {
    return AppContext::sharedContext()->sharedMyHttpClient();
}

// Cuts the fraction off, toward zero. Nested calls cut at each step: 1.5 * whole(203.5) is 1.5 *
// 203 = 304.5, which becomes 304.
int whole(double value) {
    return static_cast<int>(value);
}

// The info line: the second text and " , " when it has one, then the first.
std::string infoLine(const RankingListItem& item) {
    std::string line = item.secondInfo;
    if (!line.empty()) line += " , ";
    return line + item.firstInfo;
}

}  // namespace

RankingListView* RankingListView::create(float width, float height) {
    RankingListView* view = new RankingListView();
    // A failed init deletes the view here. The destructor then calls clearDelegate for a view that
    // was not yet registered.
    if (!view->init(width, height)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool RankingListView::init(float width, float height) {
    if (!Layer::init()) return false;
    size = stage::Size(width, height);
    setContentSize(size);
    // initData and the row methods read metrics without a check, so init has to succeed before
    // loadRankingList is called.
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

RankingListView::~RankingListView() {
    // loadRankingList gave the client a raw pointer to this view; it must not outlive the view.
    client()->clearDelegate(this);
}

std::string RankingListView::connectingBar(int step) {
    std::string bar;
    // Step 8 gives 8 % 6 = 2, so places 0 to 2 are ">" and the other three are blank; step 12
    // starts again with one ">".
    for (int place = 0; place < kBarPlaces; ++place) bar += place <= step % kBarPlaces ? ">" : "  ";
    return bar;
}

std::string RankingListView::levelText(int level) {
    if (AppContext::sharedContext()->language != 0) return AppContext::getLevelName(level);
    char text[64];
    std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT("level", "level : %d"), level);
    return text;
}

void RankingListView::loadRankingList() {
    // The order matters: the delegate is set before a request can be answered, and initData
    // creates the label and button that startGetRanking may use at once.
    client()->setDelegate(this);
    items = &client()->getRankingList();
    initData();
    startGetRanking();
}

void RankingListView::startGetRanking() {
    MyHttpClient* http = client();
    // With a ranking already there, nothing is sent; the reload that initData left pending shows
    // it.
    if (http->isRankingReceived()) return;
    int sent = http->sendMyScoreAndGetRanking(0);
    // Asked after the send, so the bar also runs for a request that was already on its way.
    if (http->isRankingBusy()) {
        showConnectionMessage(true);
        return;
    }
    // No request went out and none is on its way (no network): say so rather than show nothing.
    if (sent == 0) showFailure();
}

void RankingListView::initData() {
    // This drops the label, button and table together, so the member pointers are stale until they
    // are set again below.
    removeAllChildren();
    table = nullptr;
    // The new table gets its rows from refreshUI, which visit calls after the next draw.
    reloadPending = true;
    float s = metrics->uiScale;
    float w = size.width;
    float h = size.height;
    statusLabel =
        stage::LabelTTF::create("", AppContext::sharedContext()->fontName, static_cast<float>(whole(25 * s)));
    statusLabel->setColor(kStatusColour);
    statusLabel->setPosition(w / 2, 0.6f * h);
    addChild(statusLabel, 1);
    refreshButton = MyButton::create();
    // The view is the button's own target, so kRefresh comes to playCommand here whatever the
    // shared command target is.
    refreshButton->setTarget(this);
    stage::Rect rect(0, 0, static_cast<float>(whole(1.5 * whole(203.5 * s))),
                     static_cast<float>(whole(42 * s)));
    refreshButton->setButton(AppContext::LOCALIZE_STRING("Refresh", "Refresh"), whole(30 * s), rect, nullptr,
                             nullptr, metrics->buttonTextColour, true, false);
    refreshButton->command = kRefresh;
    refreshButton->setPosition(w / 2, 0.4f * h);
    refreshButton->showButton(false);
    addChild(refreshButton, 1);
    table = MyTableView::create(this, stage::Size(static_cast<float>(whole(w)), h));
    table->setDelegate(this);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    // Centres the table, whose width is cut to a whole number: for w 800.5 the x is 400.25 - 400 =
    // 0.25.
    table->setPosition(w / 2 - static_cast<float>(whole(w)) / 2, 0);
    addChild(table);
}

void RankingListView::refreshUI() {
    // Cleared even when there is no table, so visit does not try again on each draw.
    reloadPending = false;
    if (table) table->reloadData();
}

void RankingListView::updateUI(float dt) {
    (void)dt;
    // Building everything anew also clears the label's text and hides "Refresh" again.
    initData();
}

void RankingListView::showConnectionMessage(bool show) {
    if (!show) {
        // Stopping leaves the last text on the label until showFailure overwrites it or initData
        // replaces the label.
        unschedule(kBarKey);
        return;
    }
    statusLabel->setVisible(true);
    // The text changes in advanceBar alone, so until the first tick the label keeps what it had,
    // such as the error before a retry.
    schedule([this](float dt) { advanceBar(dt); }, kStepSeconds, kBarKey);
}

void RankingListView::advanceBar(float dt) {
    (void)dt;
    // Counted before drawing, so the very first tick shows two ">". The count is not reset between
    // requests.
    step += 1;
    char text[96];
    // The bar has 6 to 11 characters (one ">" and five double blanks make 11), which leaves most
    // of the buffer for the translated words. A translation must keep exactly one %s.
    std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT("Connecting %s", "Connecting %s"),
                  connectingBar(step).c_str());
    statusLabel->setString(text);
}

void RankingListView::showFailure() {
    statusLabel->setString(AppContext::LOCALIZE_STRING("Get ranking error", "Unable to get ranking list"));
    statusLabel->setVisible(true);
    refreshButton->showButton(true);
}

void RankingListView::onMyHttpEvent(int code, int value) {
    (void)value;
    // The client also reports light-point answers (the start menu's request may land here): they
    // say nothing of the ranking, so they neither stop the bar nor clear an error.
    if (code == kHttpLightsFailed || code == kHttpLightsReceived) return;
    // The bar stops before the error is written; otherwise its next tick would overwrite the
    // error.
    showConnectionMessage(false);
    if (code == kHttpRankingFailed) {
        showFailure();
        return;
    }
    items = &client()->getRankingList();
    // The children are replaced a moment later from the scheduler, not inside the client's
    // callback.
    scheduleOnce([this](float dt) { updateUI(dt); }, kRebuildSeconds, kRebuildKey);
}

void RankingListView::playCommand(int command, int param) {
    (void)param;
    if (command == kRefresh) startGetRanking();
}

void RankingListView::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    // Drawing comes first, so a rebuilt table is drawn once without rows and shows them from the
    // following draw.
    Layer::visit(renderer, parentTransform);
    if (reloadPending) refreshUI();
}

void RankingListView::tableCellTouched(stage::TableView* view, stage::TableViewCell* cell) {
    (void)view, (void)cell;
}

stage::Size RankingListView::cellSizeForTable(stage::TableView* view) {
    // fillCell computes the same row height for its layout, so change both together. A cellHeight
    // of 100 gives rows of 80.
    return stage::Size(view->getViewSize().width - 8, metrics->cellHeight * rowHeightFactor);
}

unsigned RankingListView::numberOfCellsInTableView(stage::TableView* view) {
    (void)view;
    // items is null until loadRankingList has run; the table is then simply empty.
    return items ? static_cast<unsigned>(items->count()) : 0;
}

stage::TableViewCell* RankingListView::tableCellAtIndex(stage::TableView* view, unsigned index) {
    stage::TableViewCell* cell = static_cast<MyTableView*>(view)->freshCell();  // the view is ours
    // The client may have replaced its ranking since the table counted the rows.
    if (items && index < items->count()) fillCell(cell, *items->at(index), index, view->getViewSize().width);
    // An index past the end yields a bare cell, not null.
    return cell;
}

void RankingListView::fillCell(stage::TableViewCell* cell, const RankingListItem& item, unsigned row,
                               float w) {
    float s = metrics->uiScale;
    float h = metrics->cellHeight * rowHeightFactor;
    float x0 = static_cast<float>(whole(0.1 * w));
    float middle = static_cast<float>(whole(h / 2));
    float font = static_cast<float>(whole(25 * s));
    const std::string& trueType = AppContext::sharedContext()->fontName;
    MyTableView::addSeparator(cell, w);
    std::string name = std::to_string(row + 1) + ". " + item.name;
    // For h 80 the name sits at 25 + 2 * 15 = 55 and the info line below it at 15.
    MyTableView::addLabel(cell, name, kRowFont, font * 0.75f, metrics->buttonTextColour,
                          {x0, static_cast<float>(whole(0.3125 * h) + 2 * whole(0.1875 * h))}, 0);
    MyTableView::addLabel(cell, infoLine(item), kRowFont, font * 0.6f, kGrey,
                          {x0 + 0.3f * h, static_cast<float>(whole(0.1875 * h))}, 0);
    // If the picture can't be made, the row goes without a medal.
    if (MySpriteEx* medal = MySpriteEx::create("medal.png")) {
        medal->setSize(whole(h / 2), whole(h / 2));
        medal->setPosition(w / 2, middle);
        cell->addChild(medal);
    }
    // The level is worked out from the score here; it is not read from the item.
    int level = AppContext::sharedContext()->getCurrentLevelByScore(item.score);
    stage::LabelTTF* levelLabel = MyTableView::addLabel(cell, levelText(level), trueType, font * 0.6f,
                                                        kStatusColour, {0.55f * w, middle}, 0);
    std::string score =
        std::string(AppContext::LOCALIZE_STRING("Score", "Score")) + ": " + std::to_string(item.score);
    stage::LabelTTF* scoreLabel = MyTableView::addLabel(cell, score, trueType, font * 0.8f, kWhite,
                                                        {static_cast<float>(whole(0.9 * w)), middle}, 1);
    // In a narrow table the level would run into the score: it ends before it, right of the medal.
    float gap = font * 0.3f;
    // Both labels must exist, because the score's drawn left edge sets the level's right limit.
    // With w 400, h 80 and uiScale 1 the left limit is 200 + 20 + 7.5 = 227.5.
    if (levelLabel && scoreLabel)
        LabelFit::fitInto(levelLabel, w / 2 + static_cast<float>(whole(h / 2)) / 2 + gap,
                          LabelFit::drawnSpan(*scoreLabel).left - gap);
}
