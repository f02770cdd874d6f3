// A scroll view listing cells from a data source: only the visible cells exist, and cells that
// scroll out wait to be filled again.
#pragma once

#include <map>
#include <vector>

#include "ScrollView.h"
#include "TableViewCell.h"

namespace stage {

class TableView;

// Where a vertical table's first cell goes.
enum class TableViewFillOrder { TopDown, BottomUp };

// Says what the table holds.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // How many cells there are.
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
    // The size of every cell that cellSizeForIndex doesn't answer for itself.
    virtual Size cellSizeForTable(TableView* table) = 0;
    // The size of the cell at index: its height counts in a vertical table, its width in a horizontal one.
    virtual Size cellSizeForIndex(TableView* table, unsigned /*index*/) { return cellSizeForTable(table); }
    // The cell to show at index: table->dequeueCell() filled anew, or a new (autoreleased) cell;
    // null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned index) = 0;
};

// Hears of taps on cells (and, as a scroll-view delegate, of scrolling).
class TableViewDelegate : public ScrollViewDelegate {
public:
    // The touch ended on cell without the content having moved (see ScrollView::isTouchMoved).
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

// Vertical (the default) or horizontal. The data source is asked for the count and the sizes on
// reloadData only, and for a cell whenever one comes into view. A top-down table starts showing
// its first cell at the top; a horizontal or bottom-up one at the left or bottom edge.
class TableView : public ScrollView {
public:
    // A vertical, top-down table of viewSize over container (null: an empty node), loaded at once.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    using ScrollView::init;
    bool init(TableViewDataSource* dataSource, const Size& viewSize, Node* container);

    // Not retained; call reloadData after a change.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Not retained; also gets the scroll notifications.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // Horizontal lays the cells out left to right, anything else vertically. Changing the
    // direction or the fill order reloads and goes back to the first cell.
    void setDirection(ScrollViewDirection direction) override;
    // Where a vertical table's first cell goes (default top-down).
    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source anew for everything. The distance scrolled from the first cell stays
    // as far as the new content allows, so rows appended at the end don't move the rows in view.
    void reloadData();
    // A cell that scrolled out, for tableCellAtIndex to fill again; null when none waits.
    TableViewCell* dequeueCell();
    // The cell shown at index, or null.
    TableViewCell* cellAtIndex(unsigned index) const;

    // A top-down table shorter than its view keeps its first cell at the top.
    Vec2 maxContainerOffset() const override;
    // Reports a tap on the cell under the touch (when the touch didn't move), then ends the drag.
    void onTouchEnded(Touch* touch) override;

protected:
    TableView() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    // Shows the cells that came into view and recycles those that left it.
    void scrolled() override;

private:
    bool isHorizontal() const { return getDirection() == ScrollViewDirection::Horizontal; }
    unsigned cellCount() const { return unsigned(positions_.size() - 1); }
    void measure();
    float distanceFromStart() const;
    Vec2 offsetAtDistance(float distance) const;
    Vec2 cellOrigin(unsigned index) const;
    // The index of the cell under a point in world space, or kInvalidIndex.
    unsigned indexAtLocation(const Vec2& worldPoint) const;
    void layoutCells();
    void showCell(unsigned index);
    void recycle(unsigned index);
    void relayout(bool keepDistance);

    TableViewDataSource* dataSource_ = nullptr;                   // what to show
    TableViewDelegate* tableDelegate_ = nullptr;                  // told of taps
    TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;  // where a vertical table starts
    std::vector<float> positions_ = {0};                          // cell i spans [i], [i + 1] from the start
    std::map<unsigned, RefPtr<TableViewCell>> shown_;             // cells in view, by index
    std::vector<RefPtr<TableViewCell>> reusable_;                 // cells waiting for dequeueCell
};

}  // namespace stage
