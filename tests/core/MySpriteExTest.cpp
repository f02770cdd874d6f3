// Sized sprites: exact sizes, fitting into a width, a height or a rectangle, the frame animation,
// and pictures that cannot be loaded.
#include <fstream>

#include "MySpriteEx.h"
#include "WidgetTestFixture.h"
#include "stage/Action.h"

namespace {

// Works on picture files of known size and reads each result back as scale factors, content size
// or the number of running actions. The sizing cases all share one sprite, so each fit must
// replace the scale left by the one before it. The animation case needs a running scene, because
// its frames advance only as the fixture steps time.
class MySpriteExTest : public WidgetTest {};

TEST_F(MySpriteExTest, SizesAndFits) {
    writePicture("wide.png", 100, 50);
    MySpriteEx* sprite = MySpriteEx::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(10, 20);

    // The two axes are scaled independently: 30 / 100 gives 0.3 and 20 / 50 gives 0.4. The target
    // getters return the requested points, not the scales.
    sprite->setSize(30, 20);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.4f);
    EXPECT_EQ(sprite->getTargetWidth(), 30);
    EXPECT_EQ(sprite->getTargetHeight(), 20);

    struct Case {
        const char* name;
        std::function<float()> fit;
        float scale;
    };
    const Case cases[] = {
        {"width", [&] { return sprite->fitToWidth(25); }, 0.25f},
        {"height", [&] { return sprite->fitToHeight(25); }, 0.5f},
        {"square rect: by the width",
         [&] {
             // The smaller ratio wins: 40 / 100 = 0.4 against 40 / 50 = 0.8. The lambda returns
             // the expected value itself, so for the rectangle cases the real checks are the two
             // scale getters below.
             sprite->fitToRect({0, 0, 40, 40});
             return 0.4f;
         },
         0.4f},
        {"flat rect: by the height",
         [&] {
             // Here 10 / 50 = 0.2 beats 400 / 100 = 4. The rectangle's origin (5, 5) must not move
             // the sprite, which stays at (10, 20).
             sprite->fitToRect({5, 5, 400, 10});
             return 0.2f;
         },
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.fit(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
        EXPECT_EQ(sprite->getPosition(), (stage::Vec2{10, 20}));
    }
}

TEST_F(MySpriteExTest, MissingPicturesGiveNullOrChangeNothing) {
    EXPECT_EQ(MySpriteEx::create("missing.png"), nullptr);
    EXPECT_EQ(MySpriteEx::create(nullptr), nullptr);
    MySpriteEx* sprite = MySpriteEx::create("back128.png");
    ASSERT_NE(sprite, nullptr);
    stage::Texture2D* texture = sprite->getTexture();
    EXPECT_FALSE(sprite->changePicture("missing.png"));
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_TRUE(sprite->changePicture("frame_256.png"));
    EXPECT_EQ(sprite->getContentSize(), (stage::Size{256, 256}));

    stage::Node* parent = stage::Node::create();
    parent->addChild(sprite);
    sprite->removeFromParent2();
    EXPECT_EQ(sprite->getParent(), nullptr);
    sprite->removeFromParent2();  // no parent: nothing happens
}

TEST_F(MySpriteExTest, AnimationPlaysEightFramesOnceAndRestoresThePicture) {
    runScene();
    writePicture("fx.png", 64, 32);
    std::string frames;
    // Eight frames of 8 x 32 lie side by side and fill the 64 x 32 sheet: fx01.png starts at x =
    // 0, fx08.png at 56.
    for (int i = 1; i <= 8; ++i) {
        frames += "<key>fx0" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string((i - 1) * 8) +
                  ",0},{8,32}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/><key>sourceSize</key><string>{8,32}</string></dict>";
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the animation reads it.
    std::ofstream(dir + "fx.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        << frames
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>fx.png</string></dict></dict></plist>";
    MySpriteEx* sprite = MySpriteEx::create("back128.png");
    scene->addChild(sprite);
    sprite->runAnimationFrames("fx", 0, 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // The local string hides the fixture's method of the same name, hence the explicit this.
    this->frames(1, 0.1f);
    EXPECT_EQ(sprite->getContentSize(), (stage::Size{8, 32}));
    this->frames(8, 0.1f);  // 0.64 s in all
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), (stage::Size{128, 128}));

    // Without a sheet no action may be started.
    sprite->runAnimationFrames("nosheet", 0, 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace
