// The modal list of the maker's other apps: picture, title and description a row; a tap opens the
// app's store page on the platforms that have one.
#include "AppListView.h"

#include <algorithm>
#include <cstdint>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "SceneManager.h"
#include "stage/Application.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/TableViewCell.h"
#include "stage/TouchDispatcher.h"

namespace {

// Shows a list of apps over the whole window: a backdrop picture, a table, a title and a close
// button, sized from the window and the ui scale. The static table feeds both the rows, through
// fillCell, and the store lookup, through storeIdentifier. The table view asks this class for the
// number, size and content of its cells and reports taps to tableCellTouched. Taps, the close
// button and the back key all end in playCommand, which opens a store page or takes the panel down
// and tells the opener.
constexpr uint8_t kBackdropOpacity = 180;
const stage::Color3B kCyan{0, 255, 255};
const stage::Color3B kWhite{255, 255, 255};

// Store identifiers (platforms 3, 6, 7), picture and title key, stored column by column.
const char* const kAppTable[5 * AppListView::kRows] = {
    "com.melvarin.ostrel",  "com.melvarin.drumly",   "com.melvarin.stringa",
    "com.melvarin.choirlo", "com.melvarin.notebook", "id600100101",
    "id600100102",          "id600100103",           "id600100104",
    "id600100105",          "id700100101",           "id700100102",
    "id700100103",          "id700100104",           "id700100105",
    "app_icon_ostrel.png",  "app_icon_drumly.png",   "app_icon_stringa.png",
    "app_icon_choirlo.png", "app_icon_notebook.png", "app_ostrel",
    "app_drumly",           "app_stringa",           "app_choirlo",
    "app_notebook",
};

// Columns 0 to 2 hold the store identifiers, reached as kStoreFirst plus 0, 1 or 2; a further
// store column would have to shift the two after it.
enum Column { kStoreFirst = 0, kPicture = 3, kTitleKey = 4 };

// The table's entry of `row` in `column`.
const char* entry(int row, int column) {
    // Row 1 of column 3 is entry 3 * 5 + 1 = 16, "app_icon_drumly.png". Nothing is checked here,
    // so callers must have tested the row.
    return kAppTable[column * AppListView::kRows + row];
}

// A label of the default TrueType font, left-aligned at `at` by its middle.
stage::LabelTTF* addLabel(stage::Node* cell, const std::string& text, float size,
                          const stage::Color3B& colour, const stage::Vec2& at, float anchorX) {
    stage::LabelTTF* label = stage::LabelTTF::create(text, AppContext::sharedContext()->fontName, size);
    // An anchorX of 0 starts the text at the given point and 1 ends it there, as the " >>" mark
    // needs; 0.5 centres it vertically.
    label->setAnchorPoint({anchorX, 0.5f});
    label->setColor(colour);
    label->setPosition(at);
    cell->addChild(label);
    return label;
}

}  // namespace

AppListView* AppListView::create() {
    AppListView* panel = new AppListView();
    if (!panel->init()) {
        // No one holds the panel yet when init fails, so it is freed at once; otherwise the
        // autorelease pool holds it until a parent or caller does.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

stage::Scene* AppListView::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (AppListView* panel = create()) scene->addChild(panel);
    return scene;
}

bool AppListView::init() {
    stage::Size window = stage::Director::shared()->getWinSize();
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 220}, window.width, window.height)) return false;
    // Must be set before makeLayout, which takes the scale and the text colour from it.
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    makeLayout();
    return true;
}

const char* AppListView::storeIdentifier(int row, int platformCode) {
    // Guards entry against a row outside the table. For a good row the platform picks the column:
    // row 2 on platform 6 is entry 1 * 5 + 2 = 7, "id600100103". Other platforms give null, which
    // playCommand takes as nothing to open.
    if (row < 0 || row >= kRows) return nullptr;
    switch (platformCode) {
        case 3:
            return entry(row, kStoreFirst);
        case 6:
            return entry(row, kStoreFirst + 1);
        case 7:
            return entry(row, kStoreFirst + 2);
        default:
            return nullptr;
    }
}

void AppListView::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    float s = metrics->uiScale;
    float bw = static_cast<float>(static_cast<int>(203.5f * s));
    float bh = static_cast<float>(static_cast<int>(42 * s));
    float f = static_cast<float>(static_cast<int>(0.9f * static_cast<float>(static_cast<int>(30 * s))));
    float hb = static_cast<float>(static_cast<int>(0.95 * window.height));
    // Sized by the height, but never wider than the window allows (a tall window is narrow).
    int widest = static_cast<int>(0.95 * window.width);
    // In a window of 600 x 1000, hb is 950, so the box would be 1092 wide and the table 1050; both
    // are held to 570.
    int boxWidth = std::min(static_cast<int>(1.15 * hb), widest);
    int tableWidth = std::min(static_cast<int>(1.05 * window.height), widest);
    int tableHeight = static_cast<int>(0.7 * window.height);
    float centreX = static_cast<float>(static_cast<int>(window.width / 2));
    float centreY = static_cast<float>(static_cast<int>(window.height / 2));
    // Added first, so it is drawn behind the table and the buttons. If the picture cannot be
    // loaded, the list simply has no backdrop.
    if (MySpriteEx* box = MySpriteEx::create("box_512x512.png")) {
        box->setSize(boxWidth, static_cast<int>(hb));
        box->setPosition(centreX, centreY);
        box->setOpacity(kBackdropOpacity);
        addChild(box);
    }
    table = MyTableView::create(this,
                                stage::Size(static_cast<float>(tableWidth), static_cast<float>(tableHeight)));
    table->setDelegate(this);
    // Puts row 0 at the top.
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    float t = static_cast<float>(tableHeight);
    // The position is the table's lower left corner, centred sideways and set a little below the
    // middle: with a window 600 high and a table of 420 it is 300 - 210 - 10.5, cut to 79.
    table->setPosition(
        static_cast<float>(static_cast<int>(window.width / 2 - static_cast<float>(tableWidth) / 2)),
        static_cast<float>(static_cast<int>(window.height / 2 - t / 2 - 0.05f * t / 2)));
    addChild(table);
    // The title hangs 1.5 font sizes below the backdrop's top edge, and the close button stands
    // 1.3 above its bottom edge, so both follow hb.
    addButton(AppContext::sharedContext()->appTitle.c_str(), 1.8f * bw, bh, 1.3f * f,
              {centreX, window.height / 2 + hb / 2 - 1.5f * f}, -1);
    closeButton = addButton(AppContext::LOCALIZE_STRING("Close", "Close"), bw, bh, f,
                            {centreX, window.height / 2 - hb / 2 + 1.3f * f}, kClose);
}

MyButton* AppListView::addButton(const char* text, float width, float height, float fontSize,
                                 const stage::Vec2& at, int command) {
    MyButton* button = MyButton::create();
    button->useTrueType = true;
    stage::Rect rect(0, 0, width, height);
    button->setButton(text, static_cast<int>(fontSize), rect, nullptr, nullptr, metrics->buttonTextColour,
                      true, false);
    button->command = command;
    // Sends the button's command to this panel's own playCommand instead of leaving the target
    // unset.
    button->setTarget(this);
    button->setPosition(at);
    addChild(button);
    return button;
}

void AppListView::playCommand(int command, int param) {
    if (command == kViewApp) {
        stage::Application* application = stage::Application::shared();
        // Without a running application there is no platform to look up, so the tap is dropped.
        if (!application) return;
        int platform = static_cast<int>(application->getTargetPlatform());
        // param is the row. A null address, from an unlisted platform or a row out of range,
        // leaves the list open with nothing launched.
        if (const char* address = storeIdentifier(param, platform)) myextapis::MyExtAPIs::viewApp(address);
        return;
    }
    if (command != kClose) return;
    // The opener may drop the last reference while this call still runs.
    retain();
    // The panel leaves its parent before the opener is told, so the opener finds it already gone
    // when it handles kClose.
    removeFromParent();
    if (opener) opener->playCommand(kClose, 0);
    // Has to stay last: it may destroy the panel, and opener is a member read just before.
    release();
}

void AppListView::keyBackClicked() {
    // Takes the same path as the close button, so the opener hears of both alike.
    playCommand(kClose, 0);
}

void AppListView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    // A cell's index equals its row in the app table, which is what playCommand expects as its
    // param.
    playCommand(kViewApp, static_cast<int>(cell->getIdx()));
}

stage::Size AppListView::cellSizeForTable(stage::TableView* view) {
    // Rows span the view and are 100 units high at a scale of 1; fillCell places everything from
    // this size.
    return stage::Size(view->getViewSize().width, 100 * metrics->uiScale);
}

unsigned AppListView::numberOfCellsInTableView(stage::TableView*) {
    return static_cast<unsigned>(rowCount);
}

stage::TableViewCell* AppListView::tableCellAtIndex(stage::TableView* view, unsigned index) {
    // The cast holds as long as the table made in makeLayout is the sole one using this class as
    // its source. fillCell only adds children, so it must be given an empty cell.
    stage::TableViewCell* cell = static_cast<MyTableView*>(view)->freshCell();  // the view is ours
    fillCell(cell, index, cellSizeForTable(view));
    return cell;
}

void AppListView::fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    // A row beyond the table leaves its cell blank instead of reading past the array.
    if (row >= static_cast<unsigned>(kRows)) return;
    int r = static_cast<int>(row);
    float w = size.width;
    float h = size.height;
    float s = metrics->uiScale;
    // At a scale of 1 the row is 100 high, so p is 80 and m is 15: the picture's centre lies at x
    // = 55 and the text starts at 110.
    int p = static_cast<int>(0.8f * h);
    int m = static_cast<int>(15 * s);
    float fontSize = static_cast<float>(static_cast<int>(25 * s));
    MyTableView::addSeparator(cell, w);
    // A picture that fails to load leaves a gap; the text's x does not depend on it, so the rows
    // stay aligned.
    if (MySpriteEx* picture = MySpriteEx::create(entry(r, kPicture))) {
        picture->fitToRect(stage::Rect(0, 0, static_cast<float>(p), static_cast<float>(p)));
        picture->setPosition(static_cast<float>(m + p / 2), static_cast<float>(static_cast<int>(h / 2)));
        cell->addChild(picture);
    }
    std::string titleKey = entry(r, kTitleKey);
    // The description's key is built from the title's: "app_drumly" gives "app_drumly_des". A new
    // row therefore needs both texts.
    std::string descriptionKey = titleKey + "_des";
    float textX = static_cast<float>(m + p + m);
    // The title's height is 31 + 2 * 18 = 67 in a row of 100, each part cut to a whole number
    // first; the description sits at 18.
    addLabel(cell, AppContext::LOCALIZE_STRING(titleKey.c_str(), ""), fontSize * 0.75f, kCyan,
             {textX, static_cast<float>(static_cast<int>(0.3125f * h) + 2 * static_cast<int>(0.1875f * h))},
             0);
    addLabel(cell, AppContext::LOCALIZE_STRING(descriptionKey.c_str(), ""), fontSize * 0.5f, kWhite,
             {textX, static_cast<float>(static_cast<int>(0.1875f * h))}, 0);
    addLabel(
        cell, AppContext::LOCALIZE_STRING(" >>", " >>"), fontSize * 0.45f, metrics->buttonTextColour,
        {static_cast<float>(static_cast<int>(0.95f * w)), static_cast<float>(static_cast<int>(0.1875f * h))},
        1);
}

void AppListView::registerWithTouchDispatcher() {
    // The last argument makes the panel swallow the touches it claims, so they do not reach
    // targeted delegates behind it.
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool AppListView::onTouchBegan(stage::Touch*) {
    // Claiming each touch offered, wherever it falls, is what makes the list modal.
    return true;
}
