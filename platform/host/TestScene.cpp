// The host's built-in scene, shown until the game's start menu exists.
#include "TestScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestPictures.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/LayerColor.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/Touch.h"

namespace host {

namespace {

constexpr stage::Color4B kBackground{24, 26, 40, 255};
constexpr stage::Color3B kBackgroundAlt{70, 24, 40};  // after the menu key

// The scene's content: touches leave marks, keys end the program or tint the background.
class TestLayer : public stage::Layer {
public:
    static TestLayer* create(const TestPictures& pictures) {
        return stage::createAutoreleased<TestLayer>(pictures);
    }
    using Layer::init;

    bool init(const TestPictures& pictures) {
        if (!Layer::init()) return false;
        pictures_ = pictures;
        stage::Size win = getContentSize();
        background_ = stage::LayerColor::create(kBackground);
        addChild(background_);
        addMovers(win);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }

    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override {
        for (stage::Touch* touch : touches) addMark(touch->getLocation());
    }
    void keyBackClicked() override { stage::Director::shared()->end(); }
    void keyMenuClicked() override {
        alternate_ = !alternate_;
        stage::Color3B to =
            alternate_ ? kBackgroundAlt : stage::Color3B{kBackground.r, kBackground.g, kBackground.b};
        background_->runAction(stage::TintTo::create(0.3f, to.r, to.g, to.b));
    }

private:
    // A sprite of the picture at a position, or null (with a note) when it cannot be loaded.
    stage::Sprite* addSprite(const std::string& picture, stage::Vec2 at) {
        stage::Sprite* sprite = stage::Sprite::create(picture);
        if (!sprite) {
            std::fprintf(stderr, "melvarin: cannot load %s\n", picture.c_str());
            return nullptr;
        }
        sprite->setPosition(at);
        addChild(sprite);
        return sprite;
    }

    void addMovers(stage::Size win) {
        float w = win.width, h = win.height;
        if (stage::Sprite* s = addSprite(pictures_.circle, {w * 0.2f, h * 0.75f})) {
            s->runAction(forever(
                {stage::MoveBy::create(1.5f, {w * 0.6f, 0}), stage::MoveBy::create(1.5f, {-w * 0.6f, 0})}));
        }
        if (stage::Sprite* s = addSprite(pictures_.square, {w * 0.5f, h * 0.5f})) {
            s->runAction(stage::RepeatForever::create(stage::RotateBy::create(4.0f, 360)));
        }
        if (stage::Sprite* s = addSprite(pictures_.ring, {w * 0.5f, h * 0.25f})) {
            s->runAction(forever({stage::ScaleTo::create(0.8f, 1.4f), stage::ScaleTo::create(0.8f, 1.0f)}));
            s->runAction(stage::RepeatForever::create(stage::RotateBy::create(3.0f, -360)));
        }
        if (stage::Sprite* s = addSprite(pictures_.square, {w * 0.15f, h * 0.35f})) {
            s->setScale(0.5f);
            s->runAction(forever(
                {stage::MoveBy::create(2.0f, {0, h * 0.3f}), stage::MoveBy::create(2.0f, {0, -h * 0.3f})}));
            s->runAction(stage::RepeatForever::create(stage::RotateBy::create(2.0f, 360)));
        }
        if (stage::Sprite* s = addSprite(pictures_.circle, {w * 0.85f, h * 0.35f})) {
            s->runAction(forever({stage::FadeTo::create(1.0f, 60), stage::FadeTo::create(1.0f, 255)}));
        }
    }

    static stage::RepeatForever* forever(std::initializer_list<stage::FiniteTimeAction*> steps) {
        return stage::RepeatForever::create(stage::Sequence::create(steps));
    }

    // A ring that grows and fades where the touch landed, then removes itself.
    void addMark(stage::Vec2 at) {
        stage::Sprite* mark = addSprite(pictures_.ring, at);
        if (!mark) return;
        mark->setScale(0.5f);
        mark->runAction(stage::Sequence::create(
            {stage::Spawn::create({stage::ScaleTo::create(0.5f, 1.5f), stage::FadeOut::create(0.5f)}),
             stage::CallFunc::create([mark] { mark->removeFromParent(); })}));
    }

    TestPictures pictures_;                    // where the pictures are
    stage::LayerColor* background_ = nullptr;  // child; tinted by the menu key
    bool alternate_ = false;                   // background shows the other colour
};

// A folder of the program's own for the pictures, removed at exit: the player's writable directory
// holds only the player's files. Empty when none could be made.
const std::string& picturesFolder() {
    struct Folder {
        std::string path;  // ends in "/"
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "melvarin-pictures-XXXXXX").string();
            if (::mkdtemp(pattern.data())) path = pattern + "/";
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    return folder.path;
}

}  // namespace

stage::Scene* createHostScene() {
    TestPictures pictures;
    if (picturesFolder().empty() || !writeTestPictures(picturesFolder(), pictures))
        std::fprintf(stderr, "melvarin: cannot write the test pictures\n");
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(TestLayer::create(pictures));
    return scene;
}

}  // namespace host
