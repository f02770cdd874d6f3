// Nodes: transforms, space conversion, z order, life cycle, cleanup and removal inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventLog.h"
#include "stage/ActionManager.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Renderer.h"
#include "stage/Scheduler.h"
#include "stage/Sequence.h"

using stage::AffineTransform;
using stage::Director;
using stage::Node;
using stage::Rect;
using stage::RefPtr;
using stage::Size;
using stage::Vec2;

namespace {

// Checks nodes from plain geometry up to their life cycle, mostly without a scene: a test enters
// or exits a root by hand, and steps the shared director where timers and actions must run. Log
// nodes write into the list that this reference names, so the order of entries is the order of
// callbacks. New nodes belong to the autorelease pool until a frame or a drain lets go of them, so
// roots sit in a RefPtr and children rely on their parent.
std::vector<std::string>& events = eventLog();

// The director is used for its frames and has no scene here. Resetting it after each test keeps
// timers and actions from running on into the next one.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { Director::shared()->reset(); }
    // A quarter of a second is also the delay used by the action case further down, so a few
    // frames are enough to finish it.
    void frame(float dt = 0.25f) { Director::shared()->stepFrame(dt); }
    // Starts from the identity, so the root's parent space is the world.
    void visit(Node* root) { root->visit(renderer, AffineTransform::identity()); }

    stage::Renderer renderer;  // never touches GL: the log nodes draw nothing
};

// The tolerance is needed because sines and cosines of angles such as 90 degrees are not exact in
// floats.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, NodeToParentTransformPlacesAnchorScalesRotatesAndSkews) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation, skewX, skewY;
        bool ignoreAnchor;
        Vec2 local, parent;  // a point in node space and where it lands in the parent
    };
    // Points are taken relative to the anchor, scaled, rotated, then moved to the position. An
    // anchor of (2, -1) on a 10 by 10 node is the point (20, -10), so the origin lands at (-20,
    // 10). With scale 2 by 3 about (50, 25), the corner (100, 50) is (50, 25) away and lands at
    // (100, 75). Scaling before rotating matters: (1, 0) becomes (2, 0), then (0, -2), where the
    // other order would give (0, -1).
    const Case cases[] = {
        {"position only", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, 0, 0, false, {0, 0}, {10, 20}},
        {"anchor sits at the position",
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         0,
         0,
         false,
         {50, 25},
         {10, 20}},
        {"anchor outside 0..1", {0, 0}, {2, -1}, {10, 10}, 1, 1, 0, 0, 0, false, {0, 0}, {-20, 10}},
        {"ignored anchor places the origin",
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         0,
         0,
         true,
         {0, 0},
         {10, 20}},
        {"scale x and y about the anchor",
         {0, 0},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         0,
         0,
         false,
         {100, 50},
         {100, 75}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, 0, false, {1, 0}, {0, -1}},
        {"rotation about the anchor",
         {50, 50},
         {0.5f, 0.5f},
         {100, 100},
         1,
         1,
         90,
         0,
         0,
         false,
         {100, 50},
         {50, 0}},
        {"ignored anchor still centres rotation",
         {0, 0},
         {0.5f, 0.5f},
         {100, 100},
         1,
         1,
         180,
         0,
         0,
         true,
         {0, 0},
         {100, 100}},
        {"scale then rotate", {0, 0}, {0, 0}, {10, 10}, 2, 1, 90, 0, 0, false, {1, 0}, {0, -2}},
        {"skew x leans the top right", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, 0, false, {0, 10}, {10, 10}},
        {"skew y lifts the right side", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 45, false, {10, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node per case, so no setting carries over from the case before.
        RefPtr<Node> node(Node::create());
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        // Ignoring the anchor changes placement only; rotation and scale still turn about it.
        // Rotated by 180 degrees about (50, 50), the origin therefore lands at (100, 100).
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(node->nodeToParentTransform().apply(c.local), c.parent);
    }
}

TEST_F(NodeTest, SpaceConversionsThroughNestedNodes) {
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);

    // The child's origin is 10 points left and below its position, in the parent's units.
    expectNear(child->convertToWorldSpace({0, 0}), {100, 100});
    // The point (11, 11) is the same in the parent's units, because the child's origin coincides
    // with the parent's. The parent doubles it and adds 100, giving 122.
    expectNear(child->convertToWorldSpace({11, 11}), {122, 122});
    expectNear(child->convertToNodeSpace({122, 122}), {11, 11});
    // The AR variants measure from the anchor instead of the origin. The anchor is (10, 10) in the
    // child, so it lands at 100 + 2 * 10 = 120.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {120, 120});
    expectNear(child->convertToNodeSpaceAR({120, 120}), {0, 0});

    parent->setRotation(90);
    Vec2 world = child->convertToWorldSpace({3, 7});
    // A round trip, so it holds whichever way the rotation turns, provided the two conversions are
    // inverses.
    expectNear(child->convertToNodeSpace(world), {3, 7});
}

TEST_F(NodeTest, BoundingBoxCoversTheTransformedContent) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setRotation(90);
    // A plain node's anchor is its origin, so the clockwise quarter turn swings the content below
    // it: (100, 0) goes to (0, -100) and (0, 50) goes to (50, 0).
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-3f);
    EXPECT_NEAR(box.origin.y, -100, 1e-3f);
    EXPECT_NEAR(box.size.width, 50, 1e-3f);
    EXPECT_NEAR(box.size.height, 100, 1e-3f);

    node->setRotation(0);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    node->setScale(2);
    // The doubled size of 200 by 100 is centred on (200, 300), hence the corner (100, 250).
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 250, 200, 100));
}

// Negative z before the parent, the rest after it; equal z keeps insertion order, and
// reorderChild moves a child behind the others of its new z.
TEST_F(NodeTest, VisitDrawsInZOrderWithInsertionOrderTies) {
    RefPtr<LogNode> root(LogNode::create("root"));
    const std::pair<const char*, int> children[] = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    for (auto [name, z] : children) root->addChild(LogNode::create(name), z);
    visit(root.get());
    EXPECT_EQ(events,
              (std::vector<std::string>{"draw b", "draw e", "draw root", "draw a", "draw d", "draw c"}));

    events.clear();
    // Visiting has sorted the children, so these indices follow draw order and not the order of
    // insertion. Although a already has z 0, it moves behind d. The second call can still use
    // index 4, because c has the highest z and stays last.
    root->reorderChild(root->getChildren()[2], 0);   // a (sorted: b e a d c)
    root->reorderChild(root->getChildren()[4], -1);  // c
    visit(root.get());
    EXPECT_EQ(events,
              (std::vector<std::string>{"draw b", "draw e", "draw c", "draw root", "draw d", "draw a"}));

    events.clear();
    root->getChildren()[0]->setVisible(false);  // b
    // Hiding a node hides its subtree: neither b nor this new child may appear in the log.
    root->getChildren()[0]->addChild(LogNode::create("under b"));
    visit(root.get());
    EXPECT_EQ(events, (std::vector<std::string>{"draw e", "draw c", "draw root", "draw d", "draw a"}));
    // Destroys the tree within this test. Clearing the RefPtr is not enough, since no frame has
    // run and the pool still holds the nodes.
    root = nullptr;
    stage::AutoreleasePool::shared().drain();
}

TEST_F(NodeTest, TagsAndBadAdditions) {
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    root->addChild(a, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);

    RefPtr<Node> other(Node::create());
    // This and the next three calls must be ignored without changing anything, which the parent
    // and the counts below confirm.
    other->addChild(a);       // a already has a parent
    a->addChild(root.get());  // would make a cycle
    a->addChild(a);
    root->addChild(nullptr);
    EXPECT_EQ(a->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 0u);

    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Reading a after its removal is valid because the pool still holds it; no frame has run in
    // this test.
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    RefPtr<LogNode> root(LogNode::create("root"));
    LogNode* a = LogNode::create("a");
    root->addChild(a);
    a->addChild(LogNode::create("a1"));
    root->onEnter();
    // Parents are logged before their children. There is no "finish" entry, because calling
    // onEnter() by hand does not send that second notice, while joining a running parent does.
    EXPECT_EQ(events, (std::vector<std::string>{"enter root", "enter a", "enter a1"}));
    EXPECT_TRUE(a->getChildren()[0]->isRunning());

    events.clear();
    root->addChild(LogNode::create("late"));  // joins a running parent: enters at once
    root->onExit();
    EXPECT_EQ(events, (std::vector<std::string>{"enter late", "finish late", "exit root", "exit a", "exit a1",
                                                "exit late"}));
    EXPECT_FALSE(a->isRunning());
}

// Without cleanup the node's timers and actions pause off stage and resume when it comes back;
// with cleanup they are gone.
TEST_F(NodeTest, RemovalWithAndWithoutCleanup) {
    // Each round takes the parent out and puts it back, and watches the child, to show that
    // pausing and cleanup reach below the removed node.
    for (bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        RefPtr<Node> root(Node::create());
        root->onEnter();
        // Needs its own reference: once removed from the root, the parent would otherwise die in
        // the frames run off stage.
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        root->addChild(parent.get());
        int ticks = 0;
        child->schedule([&](float) { ++ticks; }, 0, "t");
        // Long enough to be unfinished throughout: the five frames of a round add up to 1.25
        // seconds.
        child->runAction(stage::DelayTime::create(100));
        // A timer's first frame only starts it, so two frames give one tick.
        frame();  // arms
        frame();
        EXPECT_EQ(ticks, 1);

        parent->removeFromParentAndCleanup(cleanup);
        EXPECT_FALSE(child->isRunning());
        frame();
        frame();
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(child->isScheduled("t"), !cleanup);
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);

        root->addChild(parent.get());
        frame();
        // A resumed timer keeps its state and fires on the first frame back, without being armed
        // again.
        EXPECT_EQ(ticks, cleanup ? 1 : 2);
        root->onExit();
        // In the round without cleanup the timer is still scheduled and refers to ticks, a local
        // of this round, so it is cancelled before ticks goes away.
        root->cleanup();
    }
}

// Removing a node from inside its own timer, action or update is safe: it dies once the
// callback has returned.
TEST_F(NodeTest, NodeMayRemoveItselfFromItsOwnCallbacks) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the outer lambdas capture nothing; the
        // callbacks inside them capture the node.
        void (*start)(LogNode* node);
    };
    const Case cases[] = {
        {"timer",
         [](LogNode* node) {
             node->schedule(
                 [node](float) {
                     node->removeFromParent();
                     // Reads the node after its removal, which works only if something still keeps
                     // it alive during its own callback.
                     events.push_back(node->isRunning() ? "running" : "off stage");
                 },
                 0, "t");
         }},
        {"one-shot",
         [](LogNode* node) {
             node->scheduleOnce(
                 [node](float) {
                     // Removed without cleanup, yet the node must still die: a timer that has had
                     // its single run may not keep it alive.
                     node->removeFromParentAndCleanup(false);
                     events.push_back(node->isRunning() ? "running" : "off stage");
                 },
                 0, "t");
         }},
        {"action",
         [](LogNode* node) {
             node->runAction(
                 stage::Sequence::create({stage::DelayTime::create(0.25f), stage::CallFunc::create([node] {
                                              node->removeFromParent();
                                              events.push_back(node->isRunning() ? "running" : "off stage");
                                          })}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        RefPtr<Node> root(Node::create());
        root->onEnter();
        LogNode* node = LogNode::create("node");
        root->addChild(node);
        c.start(node);
        // The first frame arms the timers and lets the pool go of the node, leaving the tree as
        // its holder. The remaining frames give the timer or the quarter-second delay time to
        // fire.
        for (int i = 0; i < 4; ++i) frame();
        // One list serves all the cases. "off stage" before "~node" shows that destruction waits
        // until the callback has finished using the node.
        EXPECT_EQ(events, (std::vector<std::string>{"enter node", "finish node", "leaving node", "exit node",
                                                    "off stage", "~node"}));
        EXPECT_EQ(root->getChildrenCount(), 0u);
        root->onExit();
    }
}

TEST_F(NodeTest, DyingNodeLeavesNoTimersActionsOrChildrenBehind) {
    // No RefPtr and no parent, so the pool is the sole owner.
    auto* node = LogNode::create("node");
    node->addChild(LogNode::create("child"));
    node->schedule([](float) { events.push_back("timer"); }, 0, "t");
    node->scheduleUpdate();
    frame();  // the pool lets go of both: the node dies with its child
    // The node logs first because a destructor's own body runs before its base class lets go of
    // the children.
    EXPECT_EQ(events, (std::vector<std::string>{"~node", "~child"}));
    // The timer's callback does not use the node, so one left behind would add "timer" to the log
    // in these frames and the count would exceed two.
    frame();
    frame();
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
