// The table view: cell positions from the data source's sizes, cells made as they come into view
// and recycled as they leave it, taps on cells.
#include "TableView.h"

#include <algorithm>

#include "Touch.h"

namespace stage {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return createAutoreleased<TableView>(dataSource, viewSize, container);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    if (!ScrollView::init(viewSize, container)) return false;
    dataSource_ = dataSource;
    ScrollView::setDirection(ScrollViewDirection::Vertical);
    relayout(false);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(ScrollViewDirection direction) {
    ScrollView::setDirection(direction);
    relayout(false);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    fillOrder_ = order;
    relayout(false);
}

void TableView::reloadData() {
    relayout(true);
}

TableViewCell* TableView::dequeueCell() {
    if (reusable_.empty()) return nullptr;
    TableViewCell* cell = reusable_.back().get();
    // The caller gets it like a new cell: autoreleased.
    cell->retain();
    cell->autorelease();
    reusable_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.get();
}

Vec2 TableView::maxContainerOffset() const {
    Vec2 high = ScrollView::maxContainerOffset();
    if (!isHorizontal() && fillOrder_ == TableViewFillOrder::TopDown)
        high.y = std::max(high.y, getViewSize().height - getContainer()->getContentSize().height);
    return high;
}

void TableView::onTouchEnded(Touch* touch) {
    // Held, so that the delegate may reload the table (and recycle the cell) while it is told.
    RefPtr<TableViewCell> tapped;
    if (!isTouchMoved() && viewRectInWorld().containsPoint(touch->getLocation()))
        tapped = cellAtIndex(indexAtLocation(touch->getLocation()));
    ScrollView::onTouchEnded(touch);
    if (tapped && tableDelegate_) tableDelegate_->tableCellTouched(this, tapped.get());
}

void TableView::scrolled() {
    layoutCells();
    ScrollView::scrolled();
}

// Asks for the count and the sizes; the content is as long as the cells together.
void TableView::measure() {
    unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    positions_.assign(1, 0);
    positions_.reserve(size_t(count) + 1);
    for (unsigned i = 0; i < count; ++i) {
        Size size = dataSource_->cellSizeForIndex(this, i);
        positions_.push_back(positions_.back() + std::max(0.0f, isHorizontal() ? size.width : size.height));
    }
    const Size& view = getViewSize();
    Size content =
        isHorizontal() ? Size(positions_.back(), view.height) : Size(view.width, positions_.back());
    // Not setContentSize: that would clamp the offset to the new size before relayout places it.
    Node::setContentSize(content);
    getContainer()->setContentSize(content);
}

// How far the view's leading edge (top, bottom or left) lies from the first cell's.
float TableView::distanceFromStart() const {
    Vec2 offset = getContentOffset();
    if (isHorizontal()) return -offset.x;
    if (fillOrder_ == TableViewFillOrder::BottomUp) return -offset.y;
    return getContainer()->getContentSize().height + offset.y - getViewSize().height;
}

Vec2 TableView::offsetAtDistance(float distance) const {
    Vec2 offset = getContentOffset();
    if (isHorizontal()) return {-distance, offset.y};
    if (fillOrder_ == TableViewFillOrder::BottomUp) return {offset.x, -distance};
    return {offset.x, getViewSize().height - getContainer()->getContentSize().height + distance};
}

Vec2 TableView::cellOrigin(unsigned index) const {
    if (isHorizontal()) return {positions_[index], 0};
    if (fillOrder_ == TableViewFillOrder::BottomUp) return {0, positions_[index]};
    return {0, getContainer()->getContentSize().height - positions_[index + 1]};
}

unsigned TableView::indexAtLocation(const Vec2& worldPoint) const {
    Vec2 p = getContainer()->convertToNodeSpace(worldPoint);
    float distance = isHorizontal() ? p.x
                     : fillOrder_ == TableViewFillOrder::BottomUp
                         ? p.y
                         : getContainer()->getContentSize().height - p.y;
    if (distance < 0 || distance >= positions_.back()) return TableViewCell::kInvalidIndex;
    return unsigned(std::upper_bound(positions_.begin(), positions_.end(), distance) - positions_.begin()) -
           1;
}

// Cells overlapping the view: the first whose far edge lies past the view's leading edge, up to
// the last whose near edge lies before the view's far edge.
void TableView::layoutCells() {
    float lo = distanceFromStart();
    float hi = lo + (isHorizontal() ? getViewSize().width : getViewSize().height);
    auto first =
        unsigned(std::upper_bound(positions_.begin() + 1, positions_.end(), lo) - positions_.begin() - 1);
    auto end = unsigned(std::lower_bound(positions_.begin(), positions_.end() - 1, hi) - positions_.begin());
    std::vector<unsigned> leaving;
    for (const auto& [index, cell] : shown_)
        if (index < first || index >= end) leaving.push_back(index);
    for (unsigned index : leaving) recycle(index);
    // The data source may reload the table while it is asked: recheck the count each time.
    for (unsigned i = first; i < end && i < cellCount(); ++i)
        if (!shown_.count(i)) showCell(i);
}

void TableView::showCell(unsigned index) {
    TableViewCell* cell = dataSource_ ? dataSource_->tableCellAtIndex(this, index) : nullptr;
    if (!cell || index >= cellCount()) return;
    cell->setIdx(index);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellOrigin(index));
    if (cell->getParent() != getContainer()) {
        cell->removeFromParent();
        getContainer()->addChild(cell);
    }
    shown_[index] = cell;
}

void TableView::recycle(unsigned index) {
    auto it = shown_.find(index);
    if (it == shown_.end()) return;
    RefPtr<TableViewCell> cell = it->second;
    shown_.erase(it);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    reusable_.push_back(cell);
}

// Recycles every cell, measures anew and shows the cells at the kept (or the first) position.
void TableView::relayout(bool keepDistance) {
    float distance = keepDistance ? distanceFromStart() : 0;
    while (!shown_.empty()) recycle(shown_.begin()->first);
    measure();
    setContentOffset(offsetAtDistance(distance));
    layoutCells();
}

}  // namespace stage
