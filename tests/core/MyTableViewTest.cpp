// The list tap rule: a touch is a tap on a cell unless it got farther than 10 x (window height / 480)
// points from its start, at any move or at the end, in any direction.
#include "MyTableView.h"
#include "WidgetTestFixture.h"

namespace {

// Twenty cells of 300 x 50 that remember which ones were tapped.
class Cells : public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    std::vector<unsigned> tapped;  // indexes, in order

    unsigned numberOfCellsInTableView(stage::TableView*) override { return 20; }
    stage::Size cellSizeForTable(stage::TableView*) override { return {300, 50}; }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned) override {
        stage::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : stage::TableViewCell::create();
    }
    void tableCellTouched(stage::TableView*, stage::TableViewCell* cell) override {
        tapped.push_back(cell->getIdx());
    }
};

class MyTableViewTest : public WidgetTest {};

TEST_F(MyTableViewTest, TapThresholdScalesWithTheWindowHeight) {
    struct Case {
        float width, height;
        std::vector<stage::Vec2> moves;  // finger offsets from the start; the last is where it lifts
        bool tap;
    };
    const Case cases[] = {
        {800, 480, {{0, 10.9f}}, true},  // the distance is truncated to 10
        {800, 480, {{0, 11}}, false},
        {800, 480, {{0, 11}, {0, 0}}, false},  // went too far, even though it came back
        {800, 480, {{11, 0}}, false},          // across the table's axis counts too
        {800, 480, {{6, 8}}, true},            // 10 points diagonally
        {480, 800, {{0, 16.6f}}, true},        // threshold 16.67
        {480, 800, {{0, 17}}, false},
        {800, 1280, {{0, 26.6f}}, true},  // threshold 26.67
        {800, 1280, {{0, 27}}, false},
        {480, 800, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " moves " +
                     std::to_string(c.moves.size()));
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
        runScene(c.width, c.height);
        Cells cells;
        MyTableView* table = MyTableView::create(&cells, {300, 400});
        table->setDelegate(&cells);
        scene->addChild(table);
        stage::Vec2 start(100, 225);  // on cell 3 from the top
        std::vector<stage::Vec2> path;
        for (const stage::Vec2& move : c.moves) path.push_back(start + move);
        drag(start, path);
        EXPECT_EQ(cells.tapped.size(), c.tap ? 1u : 0u);
        table->removeFromParent();
    }
}

}  // namespace
