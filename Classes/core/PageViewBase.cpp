// A horizontal pager over the scroll view: a drag of more than a fifth of a page turns the page.
#include "PageViewBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"

namespace {

constexpr float kTurnShare = 0.2f;  // share of a page a drag must pass to turn it
constexpr float kSpeed = 800;       // points a second on a 480-point screen

}  // namespace

PageViewBase* PageViewBase::create(const stage::Size& viewSize, stage::Node* container) {
    auto* view = new PageViewBase();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool PageViewBase::initWithViewSize(const stage::Size& viewSize, stage::Node* container) {
    if (!ScrollView::init(viewSize, container)) return false;
    pageWidth = static_cast<int>(viewSize.width);
    focusAtTouch = -1;
    pagingSpeed = static_cast<int>(AppContext::sharedContext()->sharedAppUIDef()->uiScale * kSpeed);
    return true;
}

// Integer division rounds the offset to the nearest page.
int PageViewBase::getCurrentFocusItemIndex() const {
    if (pageWidth <= 0) return 0;
    return std::abs((static_cast<int>(getContentOffset().x) - pageWidth / 2) / pageWidth);
}

bool PageViewBase::onTouchBegan(stage::Touch* touch) {
    focusAtTouch = getCurrentFocusItemIndex();
    return ScrollView::onTouchBegan(touch);
}

void PageViewBase::onTouchEnded(stage::Touch* touch) {
    adjustScrollView();
    ScrollView::onTouchEnded(touch);
}

void PageViewBase::onTouchCancelled(stage::Touch* touch) {
    adjustScrollView();
    ScrollView::onTouchCancelled(touch);
}

// Pages are bounded by the pages the container holds.
void PageViewBase::adjustScrollView() {
    if (pageWidth <= 0 || pagingSpeed <= 0) return;
    int focus = std::max(focusAtTouch, 0);
    float width = static_cast<float>(pageWidth);
    int offset = static_cast<int>(getContentOffset().x);
    int focusOffset = -focus * pageWidth;
    int drift = std::abs(offset - focusOffset);
    int page = focus;
    if (static_cast<float>(drift) > kTurnShare * width && drift < pageWidth)
        page = offset > focusOffset ? focus - 1 : focus + 1;
    int lastPage =
        std::max(0, static_cast<int>(std::ceil(getContainer()->getContentSize().width / width)) - 1);
    page = std::clamp(page, 0, lastPage);
    float target = -static_cast<float>(page) * width;
    float seconds = std::abs(target - static_cast<float>(offset)) / static_cast<float>(pagingSpeed);
    setContentOffsetInDuration(stage::Vec2(target, getContentOffset().y), seconds);
    if (page != focus && pageDelegate) pageDelegate->pageViewFocusChanged(this, page);
}
