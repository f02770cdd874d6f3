// The base of the song book's two lists: a layer holding a table of its whole size, filled top down,
// reloaded on the first draw after it was built, with rows of a separator, a title and a grey line.
#pragma once

#include <string>

#include "stage/Layer.h"
#include "stage/TableView.h"

class AppContextDelegate;
class MyTableView;
struct AppUIDefinition;

class BookListView : public stage::Layer, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    // Reloads the table.
    void refreshUI();
    // Reloads a freshly built table once it has been drawn.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;
    // Every row is the metrics' cell height high.
    stage::Size cellSizeForTable(stage::TableView* table) override;
    // Remembers the tapped row and reports it.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    // A row, its old content dropped, filled by the list.
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned row) override;

    // Who gets the row taps (not owned); null: the current command target.
    void setReceiver(AppContextDelegate* target) { receiver = target; }
    int getSelectIndex() const { return selectedRow; }
    MyTableView* getTable() const { return table; }

protected:
    // The layer of w x h and the shared metrics.
    bool initView(float w, float h);
    // A new table of the whole size, reloaded on the next draw.
    void buildTable();
    // Fills one row of the size.
    virtual void fillRow(stage::TableViewCell* cell, unsigned row, const stage::Size& size) = 0;
    // The command a tapped row sends with its index.
    virtual int rowCommand() const = 0;
    // Who a row tap goes to.
    virtual AppContextDelegate* rowReceiver() const;
    // The faint separator at the bottom of a row.
    void addSeparator(stage::TableViewCell* cell, const stage::Size& size);
    // A left-aligned "Arial" label at x in the upper half (title) or below it (grey, 0.7 the size).
    void addRowText(stage::TableViewCell* cell, const std::string& text, float x, const stage::Size& size,
                    bool title);
    // A white "Arial" text ending at the row's right end.
    void addRowEnd(stage::TableViewCell* cell, const char* text, const stage::Size& size);

    stage::Size size;                        // the view's size
    MyTableView* table = nullptr;            // child
    int selectedRow = -1;                    // the row tapped last
    bool reloadPending = false;              // reload on the next draw
    AppContextDelegate* receiver = nullptr;  // row taps, not owned
    AppUIDefinition* metrics = nullptr;      // shared screen metrics
};
