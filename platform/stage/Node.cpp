// The scene-graph node.
#include "Node.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <numbers>

#include "ActionManager.h"
#include "Director.h"
#include "Scheduler.h"

namespace stage {

namespace {

// Keeps a tree in which a node holds a reference on each child, while the child points back
// without retaining its parent. Enter, exit and cleanup calls run down the tree through
// forEachChild, and running_ decides whether new actions and timers start paused. Transform
// setters just store values; the matrices are rebuilt on request, so nothing has to be
// invalidated. Changes of z order mark the child array dirty, and visit sorts it before drawing.
unsigned nextOrderOfArrival = 0;  // stamps children so z ties keep insertion order

Scheduler* scheduler() {
    return Director::shared()->getScheduler();
}
ActionManager* actionManager() {
    return Director::shared()->getActionManager();
}

// Calls fn on each child of parent as it is now. The children are retained meanwhile, and one
// that has left parent before its turn is skipped, so fn may add or remove children.
template <class Fn>
void forEachChild(Node* parent, Fn fn) {
    std::vector<RefPtr<Node>> children(parent->getChildren().begin(), parent->getChildren().end());
    for (RefPtr<Node>& child : children)
        if (child->getParent() == parent) fn(child.get());
}

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // The scheduler and action manager know this node as a target, so both are told to drop it
    // before its memory goes.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared before the
        // release.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- transform ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) in a 100 by 40 node gives (50, 20).
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    float w = contentSize_.width, h = contentSize_.height;
    // All four corners are needed, as rotation or a negative scale can make a different one the
    // extreme. A 100 by 40 node turned by 90 degrees gets a box 40 wide and 100 high, in the
    // parent's space.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        std::fprintf(stderr, "stage: addChild of a node that already has a parent; ignored\n");
        return;
    }
    // The walk begins at this node itself, so adding a node to itself is refused as well.
    for (Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            std::fprintf(stderr, "stage: addChild would make a cycle; ignored\n");
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    // A child joining a running tree has missed the enter calls, so it gets both here, after
    // parent_ is set and it can reach its parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    children_.push_back(child);
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first in array order wins, and that order can change when the
    // children are sorted.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so this node can be gone when the call returns;
    // nothing here may use it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Held until the end: the child's onExit may drop the last other reference.
    RefPtr<Node> hold(child);
    if (running_) {
        // The exit calls come while parent_ is still set, so the child can still reach its parent
        // from them.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers remain, paused by onExit, and go on when the node
    // enters again.
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // its onExit already removed it
    child->parent_ = nullptr;
    std::erase(children_, child);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    forEachChild(this, [&](Node* child) { removeChild(child, cleanup); });
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh stamp moves the child behind its siblings of equal z, even when zOrder is the value
    // it already had.
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Lower z comes first, then the older stamp: (z 0, stamp 5), (z 0, stamp 3), (z -1, stamp
        // 9) become stamps 9, 3, 5.
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- life cycle --------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added during their onEnter is not in forEachChild's
    // copy, so addChild has to see a running parent and enter it itself.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(this, [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(this, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(this, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    forEachChild(this, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(this, [](Node* child) { child->cleanup(); });
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action given to a node that is not running starts paused, and onEnter resumes it.
    if (action) actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this)));
}

// --- scheduling --------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, -1, 0, key);
}

void Node::schedule(TimerCallback callback, float interval, int repeat, float delay, const std::string& key) {
    // The count excludes the first run: repeat 0 runs once, as scheduleOnce uses it, and 2 runs
    // three times. A negative repeat becomes the largest count.
    unsigned runsAfterFirst = repeat < 0 ? UINT_MAX : static_cast<unsigned>(repeat);
    scheduler()->schedule(std::move(callback), this, interval, runsAfterFirst, delay, !running_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- coordinates -------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // p' = R S K (p - anchor) + origin: skew K, scale S, clockwise rotation R about the anchor.
    float radians = rotation_ * std::numbers::pi_v<float> / 180;
    float cosR = std::cos(radians), sinR = std::sin(radians);
    // With y up, the negative sine in b makes positive degrees turn clockwise: at 90 degrees and
    // scale 1, the point (1, 0) goes to (0, -1).
    AffineTransform t{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
    if (skewX_ != 0 || skewY_ != 0) {
        float kx = std::tan(skewX_ * std::numbers::pi_v<float> / 180);
        float ky = std::tan(skewY_ * std::numbers::pi_v<float> / 180);
        // Multiplies the skew in on the right, so it acts before scale and rotation. The new
        // transform is built whole from the old entries; assigning them one at a time would feed a
        // changed t.a into the third.
        t = {t.a + t.c * ky, t.b + t.d * ky, t.a * kx + t.c, t.b * kx + t.d, 0, 0};
    }
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // Picks the translation that puts the anchor on origin. For a 100 by 40 node at (200, 100),
    // anchor in the middle and scale 2, tx is 200 - 100 = 100 and ty is 100 - 40 = 60, so (50, 20)
    // maps to (200, 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The node's own transform acts first, then each ancestor's up to the root. The chain is
    // recomputed on every call, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor: with the anchor at (50, 20), the node-space point (60, 20) is
    // answered as (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hides the whole subtree, but actions and timers are not paused by it.
    if (!visible_) return;
    AffineTransform transform = nodeToParentTransform().concat(parentTransform);
    // Must precede the loops, which rely on negative z coming first. Children with z -1, 0 and 2
    // draw as -1, this node, 0, 2, the second loop going on from where i stopped.
    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform);
}

}  // namespace stage
