// The base of the song book's two lists.
#include "BookListView.h"

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "stage/LabelTTF.h"

namespace {

// Runs a scrolling list whose rows a subclass fills. initView must come before buildTable, because
// the table takes its size, and later its row height, from what initView stored. The table then
// asks back for cells, each passing through fillRow, where the add helpers can place a separator
// and labels. A tap leaves as the subclass's command with the row index.
constexpr stage::Color3B kGrey{200, 200, 200};

}  // namespace

bool BookListView::initView(float w, float h) {
    if (!Layer::init()) return false;
    size = stage::Size(w, h);
    setContentSize(size);
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    return true;
}

void BookListView::buildTable() {
    if (table) table->removeFromParentAndCleanup(true);
    table = MyTableView::create(this, size);
    table->setDelegate(this);
    table->setVerticalFillOrder(stage::TableViewFillOrder::TopDown);
    table->setPosition(0, 0);
    addChild(table);
    selectedRow = -1;
    // The table stays unloaded here; visit sees the flag after the next draw and fills it then.
    reloadPending = true;
}

void BookListView::refreshUI() {
    // Cleared before the reload, so a buildTable call made during it keeps its own request.
    reloadPending = false;
    if (table) table->reloadData();
}

void BookListView::visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) {
    Layer::visit(renderer, parentTransform);
    if (reloadPending) refreshUI();
}

stage::Size BookListView::cellSizeForTable(stage::TableView* view) {
    return stage::Size(view->getViewSize().width, static_cast<float>(metrics->cellHeight));
}

stage::TableViewCell* BookListView::tableCellAtIndex(stage::TableView* view, unsigned row) {
    // A recycled cell still carries the children of the row it showed before, so they are dropped
    // before filling.
    stage::TableViewCell* cell = view->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = stage::TableViewCell::create();
    fillRow(cell, row, cellSizeForTable(view));
    return cell;
}

void BookListView::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    selectedRow = static_cast<int>(cell->getIdx());
    if (AppContextDelegate* target = rowReceiver()) target->playCommand(rowCommand(), selectedRow);
}

AppContextDelegate* BookListView::rowReceiver() const {
    // Looked up at each tap, so a changed command target is followed; with neither set, the tap is
    // only remembered.
    return receiver ? receiver : AppContext::sharedContext()->commandTarget;
}

void BookListView::addSeparator(stage::TableViewCell* cell, const stage::Size& row) {
    MySpriteEx* line = MySpriteEx::create("lighting_h.png");
    if (!line) return;
    line->setSize(static_cast<int>(row.width), 4);
    line->setPosition(row.width / 2, 2);
    line->setOpacity(128);
    cell->addChild(line);
}

void BookListView::addRowText(stage::TableViewCell* cell, const std::string& text, float x,
                              const stage::Size& row, bool title) {
    float fontSize = static_cast<float>(metrics->cellFontSize) * (title ? 1.0f : 0.7f);
    stage::LabelTTF* label = stage::LabelTTF::create(text, "Arial", fontSize);
    if (!label) return;
    label->setAnchorPoint({0, 0.5f});
    // In a row 100 high the title is centred at 70 and the grey line at 30.
    label->setPosition(x, row.height * (title ? 0.7f : 0.3f));
    if (!title) label->setColor(kGrey);
    cell->addChild(label, 1);
}

void BookListView::addRowEnd(stage::TableViewCell* cell, const char* text, const stage::Size& row) {
    stage::LabelTTF* label =
        stage::LabelTTF::create(text, "Arial", static_cast<float>(metrics->cellFontSize));
    if (!label) return;
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(0.95f * row.width, row.height / 2);
    cell->addChild(label, 1);
}
