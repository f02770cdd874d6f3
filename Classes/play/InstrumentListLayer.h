// The instrument picker of every screen: a horizontal strip of instrument icons, the choice tinted
// and boxed, instruments not yet earned marked with a lock; reports 98 on a pick and 100 on "OK".
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"
#include "stage/TableView.h"

class MyButton;
class MyTableView;
struct AppUIDefinition;

class InstrumentListLayer : public stage::LayerColor,
                            public stage::TableViewDataSource,
                            public stage::TableViewDelegate,
                            public AppContextDelegate {
public:
    // A window-sized picker of (0, 0, 0, alpha) with a strip of `size` whose lower left corner is
    // `origin`, and an "OK" button below it with `withOk`; autoreleased, null on failure.
    static InstrumentListLayer* create(const stage::Size& size, const stage::Vec2& origin, bool withOk,
                                       uint8_t alpha);
    using LayerColor::init;
    bool init(const stage::Size& size, const stage::Vec2& origin, bool withOk, uint8_t alpha);
    // The table, the OK button and the shadow.
    void makeLayout();
    // Adds the OK button (once) or removes it.
    void showButton(bool show);
    // Selects row `index` and scrolls its left edge to the strip's middle, within the list's ends.
    void setListSelectedIndex(int index);
    void setListContentOffset(const stage::Vec2& offset);
    stage::Vec2 getListContentOffset() const;
    // Reloads the table.
    void refreshUI();
    // Reports 98 with the row's instrument to the delegate, else to the current command target.
    void selectItem(int index);
    // 98 (the OK button) reports 100 with the selected row's instrument.
    void playCommand(int command, int param) override;

    // Receiver of the picker's commands; null: the current command target. Not owned.
    void setDelegate(AppContextDelegate* receiver) { delegate = receiver; }
    int getSelectedIndex() const { return selectedIndex; }
    MyTableView* getTableView() const { return table; }
    MyButton* getOkButton() const { return okButton; }

    // 15 square cells of the strip's height.
    unsigned numberOfCellsInTableView(stage::TableView* view) override;
    stage::Size cellSizeForTable(stage::TableView* view) override;
    // The row's icon, tinted and boxed when selected, with a lock when not yet earned.
    stage::TableViewCell* tableCellAtIndex(stage::TableView* view, unsigned index) override;
    // A pick: an open row becomes the selection; every row reports 98.
    void tableCellTouched(stage::TableView* view, stage::TableViewCell* cell) override;

    // Whether the instrument is still locked at the user's total score; openers ignore a pick of one.
    static bool isInstrumentLocked(int id);

    // Only with "OK": one swallowing handler of priority 0 that claims every touch (modal).
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;

private:
    InstrumentListLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Whether the row's instrument is locked (row 0 never shows a lock).
    static bool isRowLocked(int row);
    // Sends a command to the delegate, else to the current command target.
    void report(int command, int param);

    AppUIDefinition* metrics = nullptr;      // shared screen metrics; not owned
    MyTableView* table = nullptr;            // child
    int selectedIndex = 0;                   // row shown as chosen
    AppContextDelegate* delegate = nullptr;  // receiver; not owned
    stage::Size listSize;                    // the strip's size
    stage::Vec2 listOrigin;                  // the strip's lower left corner
    MyButton* okButton = nullptr;            // child, or null
    bool withOk = false;                     // the picker has "OK" and is modal
};
