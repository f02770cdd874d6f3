// The edit box: taps start and end editing, typed text with a maximum length in characters,
// Backspace and Return, the delegate's calls, one focused box, and leaving the stage mid-edit.
#include <string>
#include <vector>

#include "TestPictures.h"
#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/EditBoxDelegate.h"
#include "stage/LabelTTF.h"
#include "stage/Scale9Sprite.h"
#include "stage/Scene.h"
#include "stage/TouchDispatcher.h"

using namespace stage;

namespace {

// Logs the delegate calls as "began", "changed <text>", "ended", "return".
class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        if (removeOn == "changed") box->removeFromParent();
        log.push_back("changed " + text);
    }
    void editBoxReturn(EditBox* box) override {
        if (removeOn == "return") box->removeFromParent();
        log.push_back("return");
    }
    // The log so far, emptied.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;  // calls in order
    std::string removeOn;  // the call in which the delegate takes the box off the stage, as a dialog does
};

using Log = std::vector<std::string>;

// A running scene with a 200 x 40 box centred at (240, 400): it spans x 140..340, y 380..420.
class EditBoxTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Director::shared()->reset();
        writeSolidPng(path("textbox_bg.png"), 12, 12, Color4B{40, 40, 40, 255});
        scene = Scene::create();
        Director::shared()->runWithScene(scene);
        Director::shared()->stepFrame(0);
        box = makeBox(Vec2(240, 400));
    }
    void TearDown() override {
        Director::shared()->reset();
        PictureTest::TearDown();
    }
    EditBox* makeBox(Vec2 at) {
        EditBox* made = EditBox::create(Size(200, 40), Scale9Sprite::create("textbox_bg.png"));
        made->setPosition(at);
        made->setDelegate(&recorder);
        scene->addChild(made);
        return made;
    }
    static void tap(float x, float y, float endX, float endY) {
        TouchDispatcher* touches = Director::shared()->getTouchDispatcher();
        touches->touchesBegan(1, x, y);
        touches->touchesEnded(1, endX, endY);
    }
    static void tap(float x, float y) { tap(x, y, x, y); }
    // The label inside the box.
    LabelTTF* label() const {
        for (Node* child : box->getChildren())
            if (auto* found = dynamic_cast<LabelTTF*>(child)) return found;
        return nullptr;
    }

    Scene* scene = nullptr;  // running
    EditBox* box = nullptr;  // on the scene
    Recorder recorder;       // the box's delegate
};

}  // namespace

TEST_F(EditBoxTest, TapTypeDeleteAndReturn) {
    EXPECT_FALSE(EditBox::handleTextInput("x"));  // nothing focused
    tap(150, 385);
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(EditBox::handleTextInput("ab"));
    EXPECT_TRUE(EditBox::handleTextInput("开"));
    EXPECT_TRUE(EditBox::handleKey(EditKey::Backspace));
    EXPECT_TRUE(EditBox::handleKey(EditKey::Backspace));
    EXPECT_EQ(box->getText(), "a");
    EXPECT_TRUE(EditBox::handleKey(EditKey::Return));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.take(),
              (Log{"began", "changed ab", "changed ab开", "changed ab", "changed a", "ended", "return"}));
    // After Return the host's input goes nowhere.
    EXPECT_FALSE(EditBox::handleTextInput("z"));
    EXPECT_FALSE(EditBox::handleKey(EditKey::Backspace));
    EXPECT_EQ(box->getText(), "a");
}

TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
    box->setMaxLength(3);
    tap(240, 400);
    recorder.take();
    EditBox::handleTextInput("开始游戏");
    EXPECT_EQ(box->getText(), "开始游");
    EditBox::handleTextInput("x");  // full: no change, no call
    EXPECT_EQ(recorder.take(), (Log{"changed 开始游"}));
    EditBox::handleKey(EditKey::Backspace);
    EXPECT_EQ(box->getText(), "开始");
    EditBox::handleKey(EditKey::Backspace);
    EditBox::handleKey(EditKey::Backspace);
    EditBox::handleKey(EditKey::Backspace);  // empty: nothing to delete
    EXPECT_EQ(box->getText(), "");
    // One line: controls and broken bytes are dropped.
    EditBox::handleTextInput(
        "a\n\t\xff"
        "b");
    EXPECT_EQ(box->getText(), "ab");

    box->setText("abcdef");
    EXPECT_EQ(box->getText(), "abc");
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "ab");
    box->setMaxLength(0);
    box->setText("a much longer text than before");
    EXPECT_EQ(box->getText(), "a much longer text than before");
}

TEST_F(EditBoxTest, OnlyATapThatStartsAndEndsOnTheBoxStartsEditing) {
    tap(240, 400, 240, 300);  // slid off the box
    EXPECT_FALSE(box->isEditing());
    tap(100, 400);  // beside it
    EXPECT_FALSE(box->isEditing());
    tap(339, 419);
    EXPECT_TRUE(box->isEditing());
    tap(339, 419);  // a second tap keeps editing
    EXPECT_TRUE(box->isEditing());
    tap(240, 100);  // a tap elsewhere ends it
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.take(), (Log{"began", "ended"}));
}

TEST_F(EditBoxTest, OneBoxHasTheFocus) {
    EditBox* other = makeBox(Vec2(240, 200));
    tap(240, 400);
    tap(240, 200);
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EditBox::handleTextInput("x");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(other->getText(), "x");
    EXPECT_EQ(recorder.take(), (Log{"began", "ended", "began", "changed x"}));
}

TEST_F(EditBoxTest, LeavingTheStageEndsEditing) {
    tap(240, 400);
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(EditBox::handleTextInput("x"));
    EXPECT_EQ(recorder.take(), (Log{"began", "ended"}));

    // A dialog that closes itself from the delegate: the box goes away inside the call.
    for (const char* call : {"return", "changed"}) {
        SCOPED_TRACE(call);
        box = makeBox(Vec2(240, 400));
        tap(240, 400);
        EditBox::handleTextInput("ab");
        Director::shared()->stepFrame(0);  // the pool lets go of the box: the scene holds it alone
        recorder.take();
        recorder.removeOn = call;
        EXPECT_TRUE(recorder.removeOn == "return" ? EditBox::handleKey(EditKey::Return)
                                                  : EditBox::handleKey(EditKey::Backspace));
        EXPECT_EQ(recorder.take(),
                  recorder.removeOn == "return" ? (Log{"ended", "return"}) : (Log{"ended", "changed a"}));
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        EXPECT_FALSE(EditBox::handleKey(EditKey::Return));
        recorder.removeOn.clear();
    }
}

TEST_F(EditBoxTest, ShowsThePlaceholderWhileEmptyAndTheEndOfALongText) {
    ASSERT_NE(label(), nullptr);
    box->setPlaceHolder("Search...");
    box->setPlaceholderFontColor(Color3B{80, 80, 80});
    box->setFontColor(Color3B{255, 255, 255});
    EXPECT_EQ(label()->getString(), "Search...");
    EXPECT_EQ(label()->getColor(), (Color3B{80, 80, 80}));
    box->setText("abc");
    EXPECT_EQ(label()->getString(), "abc");
    EXPECT_EQ(label()->getColor(), (Color3B{255, 255, 255}));

    // Too long for the box: the label shows its right end, inside the box.
    box->setText(std::string(60, 'W'));
    Rect shown = label()->getTextureRect();
    EXPECT_GT(shown.origin.x, 0);
    EXPECT_EQ(shown.maxX(), float(label()->getTexture()->getPixelsWide()));
    EXPECT_LE(label()->getPosition().x + shown.size.width, 200);
    box->setText("");
    EXPECT_EQ(label()->getString(), "Search...");
    EXPECT_EQ(label()->getTextureRect().origin.x, 0);
}
