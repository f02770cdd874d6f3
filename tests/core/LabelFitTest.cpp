// Fitting a label into its room: left as it is when it fits, moved the least way in, shrunk about
// its anchor when wider than the room.
#include <gtest/gtest.h>

#include "LabelFit.h"
#include "stage/Node.h"
#include "stage/Ref.h"

namespace {

TEST(LabelFitTest, MovesTheLeastWayInAndShrinksOnlyWhatIsTooWide) {
    struct Case {
        const char* what;
        float x;            // position
        float anchorX;      // anchor along x
        float width;        // content width at scale 1
        float left, right;  // the room
        float fittedX, scale;
    };
    const Case cases[] = {
        {"fits", 10, 0, 50, 0, 100, 10, 1},
        {"past the right edge", 80, 0, 50, 0, 100, 50, 1},
        {"right-anchored past the left edge", 30, 1, 50, 0, 100, 50, 1},
        {"centred past the right edge", 90, 0.5f, 40, 0, 100, 80, 1},
        {"wider than the room", 20, 0, 100, 10, 60, 10, 0.5f},
        {"centred and wider than the room", 50, 0.5f, 200, 0, 80, 40, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage::RefPtr<stage::Node> label(stage::Node::create());
        label->setContentSize({c.width, 20});
        label->setAnchorPoint({c.anchorX, 0.5f});
        label->setPosition(c.x, 7);
        LabelFit::fitInto(label.get(), c.left, c.right);
        EXPECT_FLOAT_EQ(label->getPosition().x, c.fittedX);
        EXPECT_EQ(label->getPosition().y, 7);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale);
        LabelFit::Span span = LabelFit::drawnSpan(*label);
        EXPECT_GE(span.left, c.left - 1e-3f);
        EXPECT_LE(span.right, c.right + 1e-3f);
    }
    stage::AutoreleasePool::shared().drain();
}

}  // namespace
