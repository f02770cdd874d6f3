// The table view: layout per direction and fill order, variable sizes, reuse of cells that scrolled
// out, taps versus scrolls (with a subclass's own threshold), reloads that keep the position, and
// reloads from inside a tap or after a draw.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "ScrollTestSupport.h"
#include "stage/Renderer.h"
#include "stage/TableView.h"
#include "stage/Touch.h"

using namespace stage;

namespace {

// A data source and delegate over a list of row sizes: counts the cells it makes, notes taps.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    unsigned numberOfCellsInTableView(TableView*) override { return unsigned(sizes.size()); }
    Size cellSizeForTable(TableView*) override { return {200, 50}; }
    Size cellSizeForIndex(TableView*, unsigned index) override { return {sizes[index], sizes[index]}; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setObjectID(index);
        return cell;
    }
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
        tapped.push_back(cell->getObjectID());
        if (onTap) onTap(table, cell);
    }

    std::vector<float> sizes;                               // extent of each row
    int made = 0;                                           // cells made new
    std::vector<unsigned> tapped;                           // object ids of tapped cells
    std::function<void(TableView*, TableViewCell*)> onTap;  // extra work on a tap
};

// Like the game's lists: a touch counts as a tap while it stays within a distance of its start.
class ThresholdTable : public TableView {
public:
    ThresholdTable() = default;
    static ThresholdTable* create(TableViewDataSource* rows, const Size& size) {
        return createAutoreleased<ThresholdTable>(rows, size, nullptr);
    }
    bool onTouchBegan(Touch* touch) override {
        far_ = false;
        start_ = touch->getLocation();
        return TableView::onTouchBegan(touch);
    }
    void onTouchMoved(Touch* touch) override {
        TableView::onTouchMoved(touch);
        check(touch);
    }
    void onTouchEnded(Touch* touch) override {
        check(touch);
        if (!far_) setTouchMoved(false);
        TableView::onTouchEnded(touch);
    }

private:
    void check(Touch* touch) {
        if (int(touch->getLocation().distance(start_)) > 10) far_ = true;
    }
    bool far_ = false;  // the touch went farther than 10 points
    Vec2 start_;        // where it began
};

// A 200 x 300 table at (20, 100).
class TableViewTest : public ScrollSceneTest {
protected:
    TableView* makeTable(std::vector<float> sizes, TableView* table = nullptr) {
        rows.sizes = std::move(sizes);
        if (table) {
            table->reloadData();
        } else {
            table = TableView::create(&rows, {200, 300});
        }
        table->setDelegate(&rows);
        table->setPosition(20, 100);
        scene->addChild(table);
        return table;
    }
    // Indices of the cells the table shows, in order.
    static std::vector<unsigned> shown(TableView* table) {
        std::vector<unsigned> indices;
        for (Node* child : table->getContainer()->getChildren())
            indices.push_back(static_cast<TableViewCell*>(child)->getIdx());
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    static std::vector<unsigned> range(unsigned first, unsigned last) {
        std::vector<unsigned> indices;
        for (unsigned i = first; i <= last; ++i) indices.push_back(i);
        return indices;
    }
    // Bottom-left corner of the shown cell at index in world space.
    static Vec2 worldOrigin(TableView* table, unsigned index) {
        return table->cellAtIndex(index)->convertToWorldSpace({0, 0});
    }

    Rows rows;
};

TEST_F(TableViewTest, LaysOutCellsFromTheStartOfEachDirection) {
    struct Case {
        const char* name;
        ScrollViewDirection direction;
        TableViewFillOrder order;
        Size content;        // expected content size
        Vec2 offset;         // expected first offset
        Vec2 firstOrigin;    // world corner of cell 0
        Vec2 secondOrigin;   // world corner of cell 1
        unsigned lastShown;  // last index in view
    };
    const Case cases[] = {
        {"top-down",
         ScrollViewDirection::Vertical,
         TableViewFillOrder::TopDown,
         {200, 500},
         {0, -200},
         {20, 350},
         {20, 300},
         5},
        {"bottom-up",
         ScrollViewDirection::Vertical,
         TableViewFillOrder::BottomUp,
         {200, 500},
         {0, 0},
         {20, 100},
         {20, 150},
         5},
        {"horizontal",
         ScrollViewDirection::Horizontal,
         TableViewFillOrder::TopDown,
         {500, 300},
         {0, 0},
         {20, 100},
         {70, 100},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableView* table = makeTable(std::vector<float>(10, 50));
        table->setDirection(c.direction);
        table->setVerticalFillOrder(c.order);
        EXPECT_EQ(table->getContentSize(), c.content);
        EXPECT_EQ(table->getContentOffset(), c.offset);
        EXPECT_EQ(shown(table), range(0, c.lastShown));
        EXPECT_EQ(worldOrigin(table, 0), c.firstOrigin);
        EXPECT_EQ(worldOrigin(table, 1), c.secondOrigin);
        rows.tapped.clear();
        tap(worldOrigin(table, 1) + Vec2(10, 10));
        EXPECT_EQ(rows.tapped, std::vector<unsigned>{1});
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, VariableSizesPlaceAndHitTheRightCells) {
    TableView* table = makeTable({100, 20, 20, 200, 30, 30, 30, 80});  // 510 in all
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 300 - 510));
    EXPECT_EQ(shown(table), range(0, 3));
    table->setContentOffset({0, 300 - 510 + 130});  // 130 scrolled from the top
    EXPECT_EQ(shown(table), range(2, 6));
    EXPECT_EQ(worldOrigin(table, 3), Vec2(20, 190));  // spans 190..390: 140..340 from the top
    for (auto [y, expected] : {std::pair{395.0f, 2u}, {250.0f, 3u}, {105.0f, 6u}}) {
        rows.tapped.clear();
        tap({100, y});
        EXPECT_EQ(rows.tapped, std::vector<unsigned>{expected}) << y;
    }
    rows.tapped.clear();
    tap({100, 95});   // below the view: not claimed
    tap({230, 200});  // right of it
    EXPECT_TRUE(rows.tapped.empty());
}

TEST_F(TableViewTest, CellsThatScrollOutAreReused) {
    TableView* table = makeTable(std::vector<float>(1000, 50));
    EXPECT_EQ(shown(table), range(0, 5));
    std::set<TableViewCell*> leaving = {table->cellAtIndex(0), table->cellAtIndex(1)};
    EXPECT_EQ(rows.made, 6);

    table->setContentOffset(table->getContentOffset() + Vec2(0, 100));  // content up by 100
    EXPECT_EQ(shown(table), range(2, 7));
    EXPECT_EQ((std::set<TableViewCell*>{table->cellAtIndex(6), table->cellAtIndex(7)}), leaving);
    EXPECT_EQ(rows.made, 6);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    drag({100, 200}, {100, 300}, 4);  // and by a finger
    EXPECT_EQ(shown(table), range(4, 9));
    for (float y = table->getContentOffset().y; y < 0; y += 37) table->setContentOffset({0, y});
    table->setContentOffset({0, 0});
    EXPECT_EQ(shown(table), range(994, 999));
    EXPECT_LE(rows.made, 7);
    EXPECT_NE(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ATapIsATouchThatDidNotMoveTheContentOrStayedWithinASubclassThreshold) {
    struct Case {
        const char* name;
        bool threshold;           // the game-like subclass, else the plain table
        std::vector<Vec2> moves;  // offsets from the start, in order; the touch ends at the last
        bool tapped;
    };
    const Case cases[] = {
        {"still", false, {}, true},
        {"plain table, any move scrolls", false, {{0, 1}}, false},
        {"within 10 points (10.9 counts as 10)", true, {{0, 5}, {0, 10.9f}}, true},
        {"11 points, then back", true, {{0, 11}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableView* table = makeTable(std::vector<float>(20, 50),
                                     c.threshold ? ThresholdTable::create(&rows, {200, 300}) : nullptr);
        rows.tapped.clear();
        Vec2 start(100, 335), at = start;  // in cell 1 (350..300 from 400 down)
        touches()->touchesBegan(1, start.x, start.y);
        for (Vec2 move : c.moves) {
            at = start + move;
            touches()->touchesMoved(1, at.x, at.y);
        }
        touches()->touchesEnded(1, at.x, at.y);
        EXPECT_EQ(rows.tapped, c.tapped ? std::vector<unsigned>{1} : std::vector<unsigned>{});
        EXPECT_EQ(table->isTouchMoved(), !c.moves.empty() && !c.tapped);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ReloadKeepsTheDistanceFromTheFirstCell) {
    TableView* table = makeTable(std::vector<float>(10, 50));
    table->setContentOffset({0, -100});  // 100 from the top
    EXPECT_EQ(shown(table), range(2, 7));
    rows.sizes.resize(20, 50);  // a page appended
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(200, 1000));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -100 + 500 - 1000));
    EXPECT_EQ(shown(table), range(2, 7));

    rows.sizes.resize(3);  // shorter than the view: pinned to the top
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 150));
    EXPECT_EQ(worldOrigin(table, 0), Vec2(20, 350));
    drag({100, 300}, {100, 200}, 2);
    frames(30);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 150));

    // A horizontal strip of 15 square cells: offsets run from 200 - 15 x 60 to 0.
    rows.sizes.assign(15, 60);
    table->setDirection(ScrollViewDirection::Horizontal);
    table->setContentOffset({-800, 0});
    EXPECT_EQ(table->getContentOffset(), Vec2(-700, 0));
    EXPECT_EQ(shown(table), range(11, 14));
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(-700, 0));
}

TEST_F(TableViewTest, DelegateMayReloadOrRemoveTheTableWhileATapIsReported) {
    TableView* table = makeTable(std::vector<float>(10, 50));
    TableViewCell* seen = nullptr;
    rows.onTap = [&](TableView* t, TableViewCell* cell) {
        rows.sizes.resize(2);
        t->reloadData();
        seen = cell;
        EXPECT_EQ(cell->getIdx(), TableViewCell::kInvalidIndex);  // recycled, still alive
    };
    tap({100, 380});
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(shown(table), range(0, 1));

    rows.onTap = [](TableView* t, TableViewCell*) { t->removeFromParent(); };
    tap({100, 380});
    frames(1);  // the pool lets go: the table is gone
    EXPECT_TRUE(scene->getChildren().empty());
}

// The lists' pattern: a model callback only marks the reload; the pane performs it after drawing.
class Pane : public Layer {
public:
    static Pane* create() { return createAutoreleased<Pane>(); }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        Layer::visit(renderer, parentTransform);
        if (!reloadPending) return;
        reloadPending = false;
        table->reloadData();
        ++reloads;
    }
    TableView* table = nullptr;  // child
    bool reloadPending = false;  // the model changed since the last draw
    int reloads = 0;             // reloads performed
};

TEST_F(TableViewTest, ReloadAfterTheDrawTakesEffectOnce) {
    Pane* pane = Pane::create();
    scene->addChild(pane);
    rows.sizes.assign(3, 50);
    pane->table = TableView::create(&rows, {200, 300});
    pane->table->setPosition(0, 100);
    pane->table->setDelegate(&rows);
    pane->addChild(pane->table);
    rows.onTap = [&](TableView*, TableViewCell*) {
        rows.sizes.assign(8, 50);
        pane->reloadPending = true;
    };
    tap({100, 380});
    EXPECT_EQ(shown(pane->table), range(0, 2));

    Renderer renderer;
    renderer.beginFrame(&view);
    scene->visit(renderer, AffineTransform::identity());
    scene->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(pane->reloads, 1);
    EXPECT_EQ(shown(pane->table), range(0, 5));
}

}  // namespace
