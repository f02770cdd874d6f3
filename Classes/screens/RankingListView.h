// The list of the best players the ranking server sends, with a "Connecting" bar while it is asked
// and "Refresh" after a failure.
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "MyHttpClientDelegate.h"
#include "RankingListItem.h"
#include "stage/Layer.h"
#include "stage/RefArray.h"
#include "stage/TableView.h"

namespace stage {
class LabelTTF;
}
class MyButton;
class MyTableView;
struct AppUIDefinition;

class RankingListView : public stage::Layer,
                        public stage::TableViewDataSource,
                        public stage::TableViewDelegate,
                        public MyHttpClientDelegate,
                        public AppContextDelegate {
public:
    static constexpr int kRefresh = 58;             // "Refresh", sent to the view
    static constexpr float kStepSeconds = 0.5f;     // one more ">" on the bar
    static constexpr float kRebuildSeconds = 0.1f;  // from an answer to the rows
    static constexpr int kBarPlaces = 6;            // places of the "Connecting" bar

    // A new view of width x height, autoreleased; null on failure.
    static RankingListView* create(float width, float height);
    using Layer::init;
    bool init(float width, float height);
    // Stops being the HTTP client's receiver.
    ~RankingListView() override;

    // Becomes the HTTP client's receiver, shows its ranking and asks for a new one if it has none.
    void loadRankingList();
    // Asks for the ranking unless one arrived; animates the bar while the request is out.
    void startGetRanking();
    // Empties the view and builds the label, the hidden "Refresh" and an empty table.
    void initData();
    // Reloads the table at once.
    void refreshUI();
    // The rebuild after an answer: the rows of the client's ranking, no label.
    void updateUI(float dt);
    // Shows the label and starts the bar, or stops the bar.
    void showConnectionMessage(bool show);

    // The bar after `step` ticks: places 0 to step % 6 are ">", the others two blanks.
    static std::string connectingBar(int step);
    // The level as the lists show it: "Level N" in English, the level's name in Chinese.
    static std::string levelText(int level);

    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;
    // A failure (4) shows the error and "Refresh"; any other answer but the light points' rebuilds
    // the rows shortly.
    void onMyHttpEvent(int code, int value) override;
    // "Refresh" asks again.
    void playCommand(int command, int param) override;
    // A pending reload runs once after the view is drawn.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    MyTableView* getTable() const { return table; }
    stage::LabelTTF* getStatusLabel() const { return statusLabel; }
    MyButton* getRefreshButton() const { return refreshButton; }
    int getStep() const { return step; }

private:
    RankingListView() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // One more tick of the "Connecting" bar.
    void advanceBar(float dt);
    // The error text and "Refresh".
    void showFailure();
    // Fills the cell of `row` in a table `width` wide: separator, name, info line, medal, level and score.
    void fillCell(stage::TableViewCell* cell, const RankingListItem& item, unsigned row, float width);

    MyTableView* table = nullptr;                             // child
    bool reloadPending = false;                               // the table reloads after the next draw
    const stage::RefArray<RankingListItem>* items = nullptr;  // the HTTP client's ranking; not owned
    stage::Size size;                                         // the view's size
    AppUIDefinition* metrics = nullptr;                       // shared screen metrics
    float rowHeightFactor = 0.8f;                             // rows are this part of a list cell
    MyButton* refreshButton = nullptr;                        // child, hidden until a failure
    stage::LabelTTF* statusLabel = nullptr;                   // child: the bar or the error
    int step = 0;                                             // ticks of the bar so far
};
