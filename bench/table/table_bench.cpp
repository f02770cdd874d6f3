// Per-frame cost of scrolling a 1000-row list for 600 frames: our table view reusing its cells,
// the same table making a new cell for every row that comes into view, and a plain scroll view
// holding all 1000 rows. Prints one table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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
constexpr int kRows = 1000, kFrames = 600, kWarmupFrames = 30;
constexpr float kRowHeight = 50;
constexpr float kStep = (kRows * kRowHeight - kHeight) / (kFrames + kWarmupFrames);  // travel a frame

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

// Microseconds since start.
double usSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Figures of one list.
struct Result {
    double median = 0, mean = 0, worst = 0;  // microseconds a frame
    int made = 0;                            // row nodes made over the run
};

// Scrolls `scroll` from its first row towards its last, a step a frame, drawing each frame.
Result scrollThrough(ScrollView* scroll, GLView* view, const std::function<int()>& made) {
    Director* director = Director::shared();
    Scene* scene = Scene::create();
    scene->addChild(scroll);
    director->runWithScene(scene);
    director->stepFrame(0);
    Renderer renderer;  // the null view's pass; a GL view is drawn by the director
    std::vector<double> times;
    for (int frame = 0; frame < kWarmupFrames + kFrames; ++frame) {
        auto start = std::chrono::steady_clock::now();
        scroll->setContentOffset(scroll->getContentOffset() + Vec2(0, kStep));
        director->stepFrame(1.0f / 60);
        if (!view->hasGL()) {
            renderer.beginFrame(view);
            scene->visit(renderer, AffineTransform::identity());
            renderer.endFrame();
        }
        if (frame >= kWarmupFrames) times.push_back(usSince(start));
    }
    Result result;
    result.made = made();
    for (double t : times) result.mean += t / times.size();
    result.worst = *std::max_element(times.begin(), times.end());
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    result.median = times[times.size() / 2];
    director->reset();
    director->setOpenGLView(view);
    return result;
}

Result benchTable(bool reuse, GLView* view) {
    Rows rows(reuse);
    TableView* table = TableView::create(&rows, {float(kWidth), float(kHeight)});
    return scrollThrough(table, view, [&] { return rows.made; });
}

// Every row a child of the container from the start; the view clips but draws them all.
Result benchAllRows(GLView* view) {
    Node* content = Node::create();
    content->setContentSize({float(kWidth), kRows * kRowHeight});
    for (int i = 0; i < kRows; ++i) {
        Node* row = Node::create();
        fillRow(row, unsigned(i));
        row->setPosition(0, (kRows - 1 - i) * kRowHeight);
        content->addChild(row);
    }
    ScrollView* scroll = ScrollView::create({float(kWidth), float(kHeight)}, content);
    scroll->setDirection(ScrollViewDirection::Vertical);
    scroll->setContentOffset({0, kHeight - kRows * kRowHeight});  // first row at the top
    return scrollThrough(scroll, view, [] { return kRows; });
}

// The three lists on view, each scrolled through once.
struct Results {
    Result reused, fresh, all;  // table reusing cells, table making new ones, scroll view of every row
};
Results benchAll(GLView* view) {
    Director::shared()->reset();
    Director::shared()->setOpenGLView(view);
    Results results{benchTable(true, view), benchTable(false, view), benchAllRows(view)};
    Director::shared()->reset();
    return results;
}

void print(const Results& results, const char* where) {
    std::printf("\n%d rows of %.0f pt in a %dx%d view, scrolled %.1f pt a frame for %d frames (%s)\n", kRows,
                kRowHeight, kWidth, kHeight, kStep, kFrames, where);
    std::printf("%-40s %10s %10s %10s %11s\n", "list", "median us", "mean us", "worst us", "rows made");
    auto line = [](const char* name, const Result& r) {
        std::printf("%-40s %10.1f %10.1f %10.1f %11d\n", name, r.median, r.mean, r.worst, r.made);
    };
    line("table view, cells reused", results.reused);
    line("table view, a new cell per row shown", results.fresh);
    line("scroll view holding all rows", results.all);
}

}  // namespace

// Each view is scrolled through twice; the first pass only warms up.
int main() {
    NullGLView null(kWidth, kHeight);
    benchAll(&null);
    print(benchAll(&null), "null view: layout, visit and quads, no GL");
    EglGLView egl(kWidth, kHeight);
    if (!egl.hasGL()) {
        std::printf("\nno EGL display here: drawn figures skipped\n");
        return 0;
    }
    benchAll(&egl);
    print(benchAll(&egl), "EGL surfaceless, drawn and clipped");
    return 0;
}
