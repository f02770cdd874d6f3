// Per-frame cost of scrolling a 1000-row list: our table view reusing its cells beside the same table
// rebuilding every shown cell each frame, on the null view and on headless EGL, side by side.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "stage/Director.h"
#include "stage/EglGLView.h"
#include "stage/LayerColor.h"
#include "stage/NullGLView.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/TableView.h"

using namespace stage;

namespace {

constexpr int kWidth = 480, kHeight = 800;  // the game's default window
constexpr int kRows = 1000;
constexpr float kRowHeight = 50;
constexpr float kStep = 7.5f;                                             // travel a frame
constexpr int kFramesDown = int((kRows * kRowHeight - kHeight) / kStep);  // back at the top after these

// A row: a tinted strip and a square marker, two quads. A reused row only gets its new tint.
void fillRow(Node* row, unsigned index) {
    uint8_t shade = uint8_t(40 + index % 5 * 30);
    if (row->getChildrenCount() == 0) {
        row->addChild(LayerColor::create({shade, shade, 80, 255}, kWidth, kRowHeight - 2));
        LayerColor* marker = LayerColor::create({255, 200, 0, 255}, 30, 30);
        marker->setPosition(10, 10);
        row->addChild(marker);
    }
    row->getChildren()[0]->setColor({shade, shade, 80});
}

// Rows for the table; reuse picks whether dequeued cells are taken.
class Rows : public TableViewDataSource {
public:
    explicit Rows(bool reuse) : reuse_(reuse) {}
    unsigned numberOfCellsInTableView(TableView*) override { return kRows; }
    Size cellSizeForTable(TableView*) override { return {float(kWidth), kRowHeight}; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned index) override {
        TableViewCell* cell = reuse_ ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        fillRow(cell, index);
        return cell;
    }
    int made = 0;  // cells made new

private:
    bool reuse_;  // take cells back from dequeueCell
};

// Both tables on one scene, one shown at a time, stepped a frame a run.
class Tables {
public:
    explicit Tables(GLView* view) : view_(view), reusing_(true), rebuilding_(false) {
        Director* director = Director::shared();
        director->reset();
        director->setOpenGLView(view);
        scene_ = Scene::create();
        for (Rows* rows : {&reusing_, &rebuilding_}) {
            TableView* table = TableView::create(rows, {float(kWidth), float(kHeight)});
            scene_->addChild(table);
            tables_.push_back(table);
            starts_.push_back(table->getContentOffset());
        }
        frames_.assign(tables_.size(), 0);
        director->runWithScene(scene_.get());
        director->stepFrame(0);
    }
    ~Tables() {
        tables_.clear();
        scene_ = nullptr;
        Director::shared()->reset();
    }
    // Milliseconds of one frame of table t: scrolled a step (rebuilt first when `rebuild`), updated, drawn.
    double frame(size_t t, bool rebuild) {
        for (size_t i = 0; i < tables_.size(); ++i) tables_[i]->setVisible(i == t);
        TableView* table = tables_[t];
        Vec2 offset = starts_[t] + Vec2(0, kStep * float(++frames_[t] % kFramesDown));
        return bench::millisecondsOf([&] {
            if (rebuild) table->reloadData();
            table->setContentOffset(offset);
            Director::shared()->stepFrame(1.0f / 60);
            // The director draws into a GL view; the null view's pass is run here.
            if (!view_->hasGL()) {
                renderer_.beginFrame(view_);
                scene_->visit(renderer_, AffineTransform::identity());
                renderer_.endFrame();
            }
        });
    }
    // Cells table t's data source has made new.
    int made(size_t t) const { return t == 0 ? reusing_.made : rebuilding_.made; }

private:
    GLView* view_;                    // not owned
    Rows reusing_, rebuilding_;       // data sources of the two tables
    RefPtr<Scene> scene_;             // holds the tables
    std::vector<TableView*> tables_;  // children of scene_: reusing, rebuilding
    std::vector<Vec2> starts_;        // each table's first offset, its first row at the top
    std::vector<int> frames_;         // frames each table has scrolled
    Renderer renderer_;               // the null view's pass
};

// The row of a view: reusing cells against rebuilding every cell each frame.
bench::Row rowOn(Tables& tables, const std::string& where) {
    return bench::Row(
        "1000-row table scrolled, a frame (" + where + ")", [&tables] { return tables.frame(0, false); },
        [&tables] { return tables.frame(1, true); }, 1.0);
}

}  // namespace

int main() {
    NullGLView null(kWidth, kHeight);
    auto nullTables = std::make_unique<Tables>(&null);
    std::vector<bench::Row> rows{rowOn(*nullTables, "null view")};
    bool all = bench::runSideBySide(rows, "every cell rebuilt", 100);
    std::printf("cells made: %d reusing, %d rebuilding\n", nullTables->made(0), nullTables->made(1));
    nullTables.reset();
    EglGLView egl(kWidth, kHeight);
    if (!egl.hasGL()) {
        std::printf("\nno EGL display here: drawn figures skipped\n");
        return all ? 0 : 1;
    }
    Tables eglTables(&egl);
    rows = {rowOn(eglTables, "EGL, drawn and clipped")};
    all = bench::runSideBySide(rows, "every cell rebuilt", 100) && all;
    std::printf("cells made: %d reusing, %d rebuilding\n", eglTables.made(0), eglTables.made(1));
    return all ? 0 : 1;
}
