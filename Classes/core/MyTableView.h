// The table view of every list: a touch is a tap on a cell unless it moved more than
// 10 x (window height / 480) points from where it began.
#pragma once

#include <string>

#include "stage/TableView.h"

namespace stage {
class LabelTTF;
}

class MyTableView : public stage::TableView {
public:
    // A vertical table of viewSize over container (null: an empty node), loaded at once, autoreleased.
    static MyTableView* create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize,
                               stage::Node* container = nullptr);

    // A cell that scrolled out, emptied, else a new one: for tableCellAtIndex to fill.
    stage::TableViewCell* freshCell();
    // The faint line along the bottom of a row `width` wide.
    static void addSeparator(stage::Node* cell, float width);
    // A TrueType label of `font` added to `cell` with its middle at `at`: its left end there for
    // anchorX 0, its right end for 1.
    static stage::LabelTTF* addLabel(stage::Node* cell, const std::string& text, const std::string& font,
                                     float size, const stage::Color3B& colour, const stage::Vec2& at,
                                     float anchorX);

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    // Decides between tap and scroll by the distance alone, then lets the table report a tap.
    void onTouchEnded(stage::Touch* touch) override;

private:
    // Marks the touch as a scroll once it is farther than the threshold from its start.
    void checkIsMoved(stage::Touch* touch);

    bool touchMoved = false;  // the current touch went too far to be a tap
    float tapScale = 1;       // window height / 480, when the touch began
    stage::Vec2 touchStart;   // where the current touch began, window coordinates
};
