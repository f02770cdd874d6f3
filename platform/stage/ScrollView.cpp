// The scroll view: dragging, gliding, springing back, animated offsets and clipping.
#include "ScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "Director.h"
#include "GLState.h"
#include "Renderer.h"
#include "Touch.h"
#include "TouchDispatcher.h"

namespace stage {

namespace {

constexpr char kTickKey[] = "scroll_view_tick";
constexpr float kOverscrollFollow =
    0.5f;                              // share of the finger's travel beyond the range that moves the content
constexpr float kGlideDamping = 4.0f;  // a glide's speed falls by e^-4 a second
constexpr float kStopSpeed = 20.0f;    // points a second: slower flicks don't glide, glides end
constexpr float kSpringSeconds = 0.2f;  // time to spring back into range

// The content's next position on one axis when the finger moves it by delta within lo..hi.
float dragAxis(float offset, float delta, float lo, float hi) {
    float next = offset + delta;
    if (next > hi && delta > 0) {
        float edge = std::max(offset, hi);
        return edge + (next - edge) * kOverscrollFollow;
    }
    if (next < lo && delta < 0) {
        float edge = std::min(offset, lo);
        return edge + (next - edge) * kOverscrollFollow;
    }
    return next;
}

// The smallest rectangle holding the four corners of rect after transform.
Rect transformedBounds(const Rect& rect, const AffineTransform& transform) {
    Vec2 corners[] = {transform.apply(rect.origin), transform.apply({rect.maxX(), rect.minY()}),
                      transform.apply({rect.minX(), rect.maxY()}),
                      transform.apply({rect.maxX(), rect.maxY()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setAnchorPoint({0, 0});
    viewSize_ = viewSize;
    container_ = container ? container : Node::create();
    if (!container) container_->setContentSize(viewSize);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_.get());
    Node::setContentSize(container_->getContentSize());
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (!container_) return;  // Layer::init sets a size before the container exists
    container_->setContentSize(size);
    moveContainer(clampOffset(getContentOffset()));
}

void ScrollView::setContentOffset(const Vec2& offset) {
    gliding_ = animating_ = false;
    moveContainer(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    gliding_ = false;
    animating_ = true;
    animationFrom_ = getContentOffset();
    animationTo_ = clampOffset(offset);
    animationTime_ = 0;
    animationDuration_ = seconds;
    startTicking();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    Vec2 high = maxContainerOffset();
    return {std::min(viewSize_.width - content.width * container_->getScaleX(), high.x),
            std::min(viewSize_.height - content.height * container_->getScaleY(), high.y)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::registerWithTouchDispatcher() {
    Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (touchId_ != -1 || !isRunning() || !hasVisibleAncestors()) return false;
    if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
    touchId_ = touch->getID();
    dragging_ = true;
    touchMoved_ = false;
    gliding_ = animating_ = false;
    velocity_ = dragSinceTick_ = Vec2();
    startTicking();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getID() != touchId_) return;
    Vec2 delta = touch->getDelta();
    if (direction_ == ScrollViewDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollViewDirection::Vertical) delta.x = 0;
    if (delta == Vec2()) return;
    touchMoved_ = true;
    Vec2 offset = getContentOffset(), lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 next(dragAxis(offset.x, delta.x, lo.x, hi.x), dragAxis(offset.y, delta.y, lo.y, hi.y));
    dragSinceTick_ = dragSinceTick_ + (next - offset);
    moveContainer(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getID() == touchId_) endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getID() == touchId_) endDrag();
}

void ScrollView::onExit() {
    touchId_ = -1;
    dragging_ = false;
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible() || !GLState::hasContext()) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    Rect clip = transformedBounds(Rect(Vec2(), viewSize_), nodeToParentTransform().concat(parentTransform));
    // Quads queued so far were meant for the old clip.
    renderer.flush();
    bool wasClipping = glIsEnabled(GL_SCISSOR_TEST);
    GLint outer[4];
    glGetIntegerv(GL_SCISSOR_BOX, outer);
    float x0 = std::floor(clip.minX()), y0 = std::floor(clip.minY());
    float x1 = std::ceil(clip.maxX()), y1 = std::ceil(clip.maxY());
    if (wasClipping) {  // a scroll view inside another one: clip to both
        x0 = std::max(x0, float(outer[0]));
        y0 = std::max(y0, float(outer[1]));
        x1 = std::min(x1, float(outer[0] + outer[2]));
        y1 = std::min(y1, float(outer[1] + outer[3]));
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(x0), GLint(y0), GLsizei(std::max(0.0f, x1 - x0)), GLsizei(std::max(0.0f, y1 - y0)));
    Layer::visit(renderer, parentTransform);
    renderer.flush();
    if (wasClipping) {
        glScissor(outer[0], outer[1], outer[2], outer[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void ScrollView::scrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Rect ScrollView::viewRectInWorld() const {
    return transformedBounds(Rect(Vec2(), viewSize_), nodeToWorldTransform());
}

void ScrollView::moveContainer(const Vec2& offset) {
    if (container_->getPosition() == offset) return;
    container_->setPosition(offset);
    scrolled();
}

// A fast enough flick inside the range glides on; otherwise the content springs back into range.
// An animation that a subclass started while the touch ended is left to run.
void ScrollView::endDrag() {
    touchId_ = -1;
    dragging_ = false;
    if (animating_) return;
    if (velocity_.length() >= kStopSpeed && clampOffset(getContentOffset()) == getContentOffset()) {
        gliding_ = true;
        startTicking();
        return;
    }
    springBack();
}

void ScrollView::springBack() {
    Vec2 inRange = clampOffset(getContentOffset());
    if (!(inRange == getContentOffset())) setContentOffsetInDuration(inRange, kSpringSeconds);
}

void ScrollView::startTicking() {
    if (!isScheduled(kTickKey)) schedule([this](float dt) { tick(dt); }, 0, kTickKey);
}

void ScrollView::tick(float dt) {
    if (dragging_) {
        // The finger's speed over the last frame; a finger held still has none.
        velocity_ = dt > 0 ? dragSinceTick_ * (1 / dt) : Vec2();
        dragSinceTick_ = Vec2();
        return;
    }
    if (animating_) {
        animationTime_ += dt;
        float t = std::min(1.0f, animationTime_ / animationDuration_);
        if (t >= 1) animating_ = false;
        moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * t);
    } else if (gliding_) {
        glide(dt);
    }
    if (!dragging_ && !animating_ && !gliding_) unschedule(kTickKey);
}

// Moves on at the flick's speed, slowing down; an end of the range is passed by one step, then
// the content springs back.
void ScrollView::glide(float dt) {
    Vec2 next = getContentOffset() + velocity_ * dt;
    velocity_ = velocity_ * std::exp(-kGlideDamping * dt);
    if (velocity_.length() < kStopSpeed) gliding_ = false;
    moveContainer(next);
    if (!(clampOffset(next) == next)) {
        gliding_ = false;
        springBack();
    }
}

bool ScrollView::hasVisibleAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace stage
