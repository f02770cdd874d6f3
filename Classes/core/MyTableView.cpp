// The table view of every list: a touch is a tap on a cell unless it moved more than
// 10 x (window height / 480) points from where it began.
#include "MyTableView.h"

#include <cstdint>

#include "MySpriteEx.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"
#include "stage/Touch.h"

namespace {

constexpr float kTapDistance = 10;  // points on a window 480 points high
constexpr uint8_t kSeparatorOpacity = 128;
constexpr float kReferenceHeight = 480;

}  // namespace

MyTableView* MyTableView::create(stage::TableViewDataSource* dataSource, const stage::Size& viewSize,
                                 stage::Node* container) {
    return stage::createAutoreleased<MyTableView>(dataSource, viewSize, container);
}

bool MyTableView::onTouchBegan(stage::Touch* touch) {
    touchMoved = false;
    bool claimed = TableView::onTouchBegan(touch);
    tapScale = stage::Director::shared()->getWinSize().height / kReferenceHeight;
    touchStart = touch->getLocation();
    return claimed;
}

void MyTableView::onTouchMoved(stage::Touch* touch) {
    TableView::onTouchMoved(touch);
    checkIsMoved(touch);
}

// The table's own test counts any movement along its axis as a scroll; the distance decides here,
// in either direction.
void MyTableView::onTouchEnded(stage::Touch* touch) {
    checkIsMoved(touch);
    setTouchMoved(touchMoved);
    TableView::onTouchEnded(touch);
}

// The distance is truncated to whole points before the comparison.
void MyTableView::checkIsMoved(stage::Touch* touch) {
    int distance = static_cast<int>(touch->getLocation().distance(touchStart));
    if (static_cast<float>(distance) > kTapDistance * tapScale) touchMoved = true;
}

stage::TableViewCell* MyTableView::freshCell() {
    stage::TableViewCell* cell = dequeueCell();
    if (!cell) return stage::TableViewCell::create();
    cell->removeAllChildren();
    return cell;
}

void MyTableView::addSeparator(stage::Node* cell, float width) {
    MySpriteEx* line = MySpriteEx::create("lighting_h.png");
    if (!line) return;
    line->setSize(static_cast<int>(width), 4);
    line->setPosition(width / 2, 0);
    line->setOpacity(kSeparatorOpacity);
    cell->addChild(line, 2);
}

stage::LabelTTF* MyTableView::addLabel(stage::Node* cell, const std::string& text, const std::string& font,
                                       float size, const stage::Color3B& colour, const stage::Vec2& at,
                                       float anchorX) {
    stage::LabelTTF* label = stage::LabelTTF::create(text, font, size);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setColor(colour);
    label->setPosition(at);
    cell->addChild(label);
    return label;
}
