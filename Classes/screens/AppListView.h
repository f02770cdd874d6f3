// The modal list of the maker's other apps: picture, title and description a row; a tap opens the
// app's store page on the platforms that have one.
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"
#include "stage/TableView.h"

namespace stage {
class Scene;
}
class MyButton;
class MyTableView;
struct AppUIDefinition;

class AppListView : public stage::LayerColor,
                    public AppContextDelegate,
                    public stage::TableViewDataSource,
                    public stage::TableViewDelegate {
public:
    static constexpr int kClose = 37;     // Close, the back arrow and the back key
    static constexpr int kViewApp = 105;  // a row tap, with the row
    static constexpr int kRows = 5;       // apps in the table

    // A new panel, autoreleased.
    static AppListView* create();
    // An engine scene holding a new panel.
    static stage::Scene* scene();
    using LayerColor::init;
    bool init() override;

    // The row's store identifier for the platform of `platformCode` (3, 6 or 7); null for others.
    static const char* storeIdentifier(int row, int platformCode);

    // 105 opens the row's store page; 37 removes the panel and tells the opener.
    void playCommand(int command, int param) override;
    void keyBackClicked() override;

    // Table: rows of 100 x UI scale, a tap sends 105.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned index) override;
    unsigned numberOfCellsInTableView(stage::TableView* table) override;

    // Claims and swallows every touch, so nothing under the panel answers.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;

    MyTableView* getTable() const { return table; }
    MyButton* getCloseButton() const { return closeButton; }

    AppContextDelegate* opener = nullptr;  // receives 37 when the panel closes; not owned

private:
    AppListView() = default;

    // Backdrop, table, caption and Close, fitted into the window's width.
    void makeLayout();
    // A TrueType button in the panel's colours at `at`, sending `command` to the panel (below 0 none).
    MyButton* addButton(const char* text, float width, float height, float fontSize, const stage::Vec2& at,
                        int command);
    // Fills the cell of `row`: separator, picture, title, description and " >>".
    void fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size);

    AppUIDefinition* metrics = nullptr;  // shared screen metrics
    int rowCount = kRows;                // rows the table shows
    MyTableView* table = nullptr;        // child
    MyButton* closeButton = nullptr;     // child
};
