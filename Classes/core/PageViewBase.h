// A horizontal pager over the scroll view: a drag of more than a fifth of a page turns the page.
#pragma once

#include "stage/ScrollView.h"

class PageViewBase;

// Told when the focused page changes.
class PageViewBaseDelegate {
public:
    virtual ~PageViewBaseDelegate() = default;
    // The pager now shows page `index`.
    virtual void pageViewFocusChanged(PageViewBase* view, int index) = 0;
};

// Pages are as wide as the view and stand side by side in the container, page 0 at the left.
class PageViewBase : public stage::ScrollView {
public:
    // A pager of viewSize over container (null: an empty node of the view's size), autoreleased.
    static PageViewBase* create(const stage::Size& viewSize, stage::Node* container = nullptr);
    bool initWithViewSize(const stage::Size& viewSize, stage::Node* container);

    // The page nearest to the content offset.
    int getCurrentFocusItemIndex() const;
    // Not owned.
    void setDelegate(PageViewBaseDelegate* delegate) { pageDelegate = delegate; }
    PageViewBaseDelegate* getDelegate() const { return pageDelegate; }

    // Remembers the page that had the focus.
    bool onTouchBegan(stage::Touch* touch) override;
    // Settles on a page, then lets go.
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

private:
    // Moves to the page the drag chose and tells the delegate when it changed.
    void adjustScrollView();

    PageViewBaseDelegate* pageDelegate = nullptr;  // not owned
    int pageWidth = 0;                             // the view width
    int focusAtTouch = -1;                         // page focused when the touch began
    int pagingSpeed = 0;                           // points a second while settling
};
