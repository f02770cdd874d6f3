// A clipped window onto a larger container node that a finger drags, with deceleration and bounce.
#pragma once

#include "Geometry.h"
#include "Layer.h"

namespace stage {

class ScrollView;

// Which ways the content may move.
enum class ScrollViewDirection { Horizontal, Vertical, Both };

// Told whenever the content offset changes.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

// Shows the view rectangle (0, 0, view width, view height) of its own space; the container lies
// inside at the content offset (its position: (0, 0) shows the container's bottom-left corner, and
// offsets run from view - content size up to 0). The node's content size is the container's. One
// finger drags the content (a targeted touch handler of priority 0 that does not swallow); beyond
// the range it follows at half speed and springs back when let go; a flick glides to a halt.
class ScrollView : public Layer {
public:
    // A scroll view of viewSize over container (null: an empty node of the view's size).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    using Layer::init;
    bool init(const Size& viewSize, Node* container);

    // Size of the visible rectangle.
    const Size& getViewSize() const { return viewSize_; }
    // The scrolled node (retained, a child of the view).
    Node* getContainer() const { return container_.get(); }
    // Default Both; the other axis stays put while dragging.
    virtual void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Sets the scrolled content's size (this node's and the container's).
    void setContentSize(const Size& size) override;
    // Moves the content at once, clamped into range; stops any glide or animation.
    void setContentOffset(const Vec2& offset);
    // Moves the content there (clamped) evenly over seconds; a new touch stops it.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // The container's position.
    Vec2 getContentOffset() const;
    // The range of the content offset: lowest and highest (per axis).
    virtual Vec2 minContainerOffset() const;
    virtual Vec2 maxContainerOffset() const;

    // True once the current (or last) touch has moved the content; a subclass may clear it before
    // the touch ends to have the end count as a tap.
    bool isTouchMoved() const { return touchMoved_; }
    void setTouchMoved(bool moved) { touchMoved_ = moved; }

    // A targeted handler of priority 0 that doesn't swallow.
    void registerWithTouchDispatcher() override;
    // Claims one touch at a time that begins inside the visible view rectangle; stops any motion.
    bool onTouchBegan(Touch* touch) override;
    // Moves the content with the finger (at half speed beyond the range).
    void onTouchMoved(Touch* touch) override;
    // Lets go: a flick glides on, content beyond the range springs back.
    void onTouchEnded(Touch* touch) override;
    // Lets go like onTouchEnded.
    void onTouchCancelled(Touch* touch) override;
    // Forgets the touch (the dispatcher drops the claim as the layer unregisters).
    void onExit() override;
    // Draws the children clipped to the view rectangle (when a GL context exists).
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    ScrollView() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    // Called after every change of the offset; tells the delegate.
    virtual void scrolled();
    // The view rectangle in world space.
    Rect viewRectInWorld() const;
    // The nearest offset within the range.
    Vec2 clampOffset(const Vec2& offset) const;

private:
    void moveContainer(const Vec2& offset);
    void endDrag();
    void springBack();
    void startTicking();
    void tick(float dt);
    void glide(float dt);
    bool hasVisibleAncestors() const;

    Size viewSize_;                                              // visible rectangle's size
    RefPtr<Node> container_;                                     // what is scrolled
    ScrollViewDirection direction_ = ScrollViewDirection::Both;  // allowed movement
    ScrollViewDelegate* delegate_ = nullptr;                     // told of offset changes
    int touchId_ = -1;                                           // id of the claimed touch, -1 none
    bool dragging_ = false;                                      // a finger holds the content
    bool touchMoved_ = false;                                    // the touch moved the content
    Vec2 dragSinceTick_;                                         // finger travel since the last tick
    Vec2 velocity_;                                    // points a second, while dragging and gliding
    bool gliding_ = false;                             // moving on after a flick
    bool animating_ = false;                           // setContentOffsetInDuration runs
    Vec2 animationFrom_, animationTo_;                 // its start and end offsets
    float animationTime_ = 0, animationDuration_ = 0;  // seconds run and in all
};

}  // namespace stage
