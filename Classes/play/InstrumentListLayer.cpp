// The instrument picker of every screen.
#include "InstrumentListLayer.h"

#include <algorithm>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "stage/Director.h"
#include "stage/TouchDispatcher.h"

namespace {

constexpr stage::Color3B kTint{255, 128, 128};
constexpr uint8_t kShadowOpacity = 140;

// A picture of side x side centred at `at` in `parent`; null when the picture is missing.
MySpriteEx* addPicture(stage::Node* parent, const char* file, int side, const stage::Vec2& at) {
    // A null file name is accepted, so an instrument without an icon simply gets no picture.
    MySpriteEx* sprite = file ? MySpriteEx::create(file) : nullptr;
    if (!sprite) return nullptr;
    sprite->setSize(side, side);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

InstrumentListLayer* InstrumentListLayer::create(const stage::Size& size, const stage::Vec2& origin,
                                                 bool withOk, uint8_t alpha) {
    return stage::createAutoreleased<InstrumentListLayer>(size, origin, withOk, alpha);
}

bool InstrumentListLayer::init(const stage::Size& size, const stage::Vec2& origin, bool ok, uint8_t alpha) {
    // The strip's size and place are stored first because makeLayout builds everything from them.
    listSize = size;
    listOrigin = origin;
    withOk = ok;
    if (!LayerColor::init(stage::Color4B{0, 0, 0, alpha})) return false;
    okButton = nullptr;
    makeLayout();
    return true;
}

// The layer serves as the table's data source and delegate: the table asks it for cells and
// reports touches to tableCellTouched. The metrics must be fetched before showButton, which sizes
// the button by them.
void InstrumentListLayer::makeLayout() {
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    table = MyTableView::create(this, listSize);
    table->setDirection(stage::ScrollViewDirection::Horizontal);
    table->setDelegate(this);
    table->setPosition(listOrigin);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    addChild(table);
    if (withOk) showButton(true);
    float h = listSize.height;
    MySpriteEx* shadow = MySpriteEx::create("line_shadow_512x64.png");
    // A missing shadow ends the layout here, so anything that must appear regardless belongs above
    // this point.
    if (!shadow) return;
    // The shadow overlaps the strip on all sides: a 600 x 100 strip gets one of 630 x 125 around
    // the same centre.
    shadow->setSize(static_cast<int>(listSize.width + 0.3 * h), static_cast<int>(1.25 * h));
    shadow->setOpacity(kShadowOpacity);
    shadow->setPosition(listOrigin.x + listSize.width / 2, listOrigin.y + h / 2);
    addChild(shadow);
}

void InstrumentListLayer::showButton(bool show) {
    if (!show) {
        if (okButton) okButton->removeFromParent();
        // The pointer is cleared with the removal, so a later showButton(true) builds a new button
        // instead of returning early.
        okButton = nullptr;
        return;
    }
    if (okButton) return;
    okButton = MyButton::create();
    okButton->setTarget(this);
    stage::Rect rect(0, 0, static_cast<float>(metrics->menuButtonWidth),
                     static_cast<float>(metrics->menuButtonHeight));
    okButton->setButton(AppContext::LOCALIZE_STRING("OK", "OK"), 0, rect, "frame_256.png", "frame_256.png",
                        metrics->buttonTextColour, true, false);
    // The button's target is this layer, so its 98 arrives in playCommand, which passes it on as
    // 100. The 98 that receivers see comes from selectItem instead.
    okButton->command = 98;
    // The button is placed half a strip height below the strip's lower edge.
    okButton->setPosition(static_cast<float>(static_cast<int>(listOrigin.x + listSize.width / 2)),
                          static_cast<float>(static_cast<int>(listOrigin.y - listSize.height / 2)));
    addChild(okButton);
}

void InstrumentListLayer::setListSelectedIndex(int index) {
    selectedIndex = index;
    float h = listSize.height;
    // With a 600 wide strip and 100 px cells, row 8 gives 300 - 800 = -500. Row 1 would give 200
    // and is held at 0, so no gap opens before the first cell.
    float offset = std::min(static_cast<float>(static_cast<int>(listSize.width * 0.5 - h * index)), 0.0f);
    // This holds the far end: 15 cells of 100 in a 600 strip allow no less than -900, so row 14,
    // at -1100, stops there.
    offset = std::max(offset, listSize.width - AppContext::getInstrumentCount() * h);
    setListContentOffset(stage::Vec2(offset, 0));
    // The cells read selectedIndex when they are built, so the reload moves the tint and the box
    // to the new row.
    refreshUI();
}

void InstrumentListLayer::setListContentOffset(const stage::Vec2& offset) {
    if (table) table->setContentOffset(offset);
}

stage::Vec2 InstrumentListLayer::getListContentOffset() const {
    return table ? table->getContentOffset() : stage::Vec2();
}

void InstrumentListLayer::refreshUI() {
    if (table) table->reloadData();
}

// Neither the selection nor the lock is looked at here; the receiver gets the instrument of
// whatever row was passed.
void InstrumentListLayer::selectItem(int index) {
    report(98, AppContext::getInstrumentByIndex(index));
}

void InstrumentListLayer::playCommand(int command, int param) {
    (void)param;
    // The instrument comes from the selected row, which is 0 until a pick or setListSelectedIndex
    // changes it. Other commands are dropped.
    if (command == 98) report(100, AppContext::getInstrumentByIndex(selectedIndex));
}

void InstrumentListLayer::report(int command, int param) {
    // The command target is looked up at each report, so a change of target is followed without
    // telling the picker. With neither receiver the command is lost.
    AppContextDelegate* receiver = delegate ? delegate : AppContext::sharedContext()->commandTarget;
    if (receiver) receiver->playCommand(command, param);
}

bool InstrumentListLayer::isInstrumentLocked(int id) {
    AppContext* context = AppContext::sharedContext();
    return !context->isInstruemntUnlocked(id, context->getUserScore(), context->language);
}

bool InstrumentListLayer::isRowLocked(int row) {
    // Row 0 is settled first, so it counts as open whatever its instrument's state.
    return row != 0 && isInstrumentLocked(AppContext::getInstrumentByIndex(row));
}

unsigned InstrumentListLayer::numberOfCellsInTableView(stage::TableView* view) {
    (void)view;
    return static_cast<unsigned>(AppContext::getInstrumentCount());
}

stage::Size InstrumentListLayer::cellSizeForTable(stage::TableView* view) {
    (void)view;
    // setListSelectedIndex computes its offsets with this same cell width, so the two must change
    // together.
    return stage::Size(listSize.height, listSize.height);
}

stage::TableViewCell* InstrumentListLayer::tableCellAtIndex(stage::TableView* view, unsigned index) {
    (void)view;
    int row = static_cast<int>(index);
    float h = listSize.height;
    stage::TableViewCell* cell = stage::TableViewCell::create();
    cell->setContentSize(stage::Size(h, h));
    // The row travels in the cell's id, and tableCellTouched reads it back from there.
    cell->setObjectID(index);
    // The centre is raised by 5 %: at h 100 an 80 px icon spans y 15 to 95, and the 20 px lock
    // sits at (90, 20) over its lower right corner.
    stage::Vec2 centre(h / 2, h / 2 + 0.05f * h);
    int iconSide = static_cast<int>(0.8 * h);
    const char* icon = AppContext::getInstrumentIcon(AppContext::getInstrumentByIndex(row));
    // This can be null. The box and the lock are added to the cell itself, so they still appear
    // without an icon.
    MySpriteEx* sprite = addPicture(cell, icon, iconSide, centre);
    if (row == selectedIndex) {
        if (sprite) sprite->setColor(kTint);
        addPicture(cell, "box_512x512.png", iconSide, centre);
    }
    if (isRowLocked(row)) {
        MySpriteEx* lock = addPicture(cell, "lock.png", static_cast<int>(0.2 * h), {h - 0.1f * h, 0.2f * h});
        if (lock) {
            lock->setColor(kTint);
            lock->setOpacity(255);
        }
    }
    return cell;
}

void InstrumentListLayer::tableCellTouched(stage::TableView* view, stage::TableViewCell* cell) {
    (void)view;
    int row = static_cast<int>(cell->getObjectID());
    AppContext* context = AppContext::sharedContext();
    // The scroll place is kept in the shared context for every touch, locked rows included, and is
    // read before the table reloads.
    context->instrumentListOffset = getListContentOffset();
    // A locked row leaves the earlier choice standing, both here and in the context, but it is
    // still reported below, so the receiver must check the lock itself.
    if (!isRowLocked(row)) {
        selectedIndex = row;
        refreshUI();
        context->instrumentListIndex = row;
    }
    selectItem(row);
}

void InstrumentListLayer::registerWithTouchDispatcher() {
    if (withOk) stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool InstrumentListLayer::onTouchBegan(stage::Touch* touch) {
    (void)touch;
    return true;
}
