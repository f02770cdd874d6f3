// The sound test.
#include "TutorialScene.h"

#include <algorithm>
#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/EqVisualizerSprite.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/TouchDispatcher.h"

namespace {

// Plays a demonstration song on the shared player, feeds its notes to a level meter and asks
// whether the music is heard. init stores the requested size and the shared metrics before
// setMenuSize builds the children, since the layout reads both. Buttons and keys arrive as numbers
// in playCommand, which changes the question, leaves for the menu or moves the pager; the end of a
// touch moves the pager too. Every such move goes through adjustScrollView, which scrolls and then
// lets updateUIByFocusIndex set the buttons. focusIndex is the page a move starts from, so it must
// be current before adjustScrollView runs.
constexpr stage::Color3B kButtonColour{255, 255, 128};
constexpr stage::Color3B kTitleColour{0, 255, 255};

const char* localised(const char* key, const char* text) {
    return AppContext::LOCALIZE_STRING(key, text);
}

}  // namespace

TutorialScene* TutorialScene::create(int w, int h, bool full) {
    return stage::createAutoreleased<TutorialScene>(w, h, full);
}

stage::Scene* TutorialScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (TutorialScene* layer = create(0, 0, true)) scene->addChild(layer);
    return scene;
}

bool TutorialScene::init(int w, int h, bool full) {
    // Stored before anything else because getWinSize, called a few lines down, decides by them.
    requestedWidth = w;
    requestedHeight = h;
    fullScreen = full;
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    setContentSize(getWinSize());
    // No page is numbered -1, so the updateUIByFocusIndex(0) at the end of setMenuSize passes its
    // "same page" test and really sets the buttons up.
    focusIndex = -1;
    AppContext* context = AppContext::sharedContext();
    context->commandTarget = this;
    ui = context->sharedAppUIDef();
    snapSpeed = static_cast<int>(800 * ui->uiScale);
    // Embedded in another screen, the layer itself takes neither touches nor keys; the pager still
    // has its own touch handling switched on.
    if (fullScreen) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    onePage = true;
    setMenuSize();
    scheduleUpdate();
    return true;
}

stage::Size TutorialScene::getWinSize() const {
    // One missing side is enough to drop both: a request of 400 x 0 yields the whole window, not a
    // 400 wide strip.
    if (requestedWidth == 0 || requestedHeight == 0) return stage::Director::shared()->getWinSize();
    return stage::Size(static_cast<float>(requestedWidth), static_cast<float>(requestedHeight));
}

MyButton* TutorialScene::addButton(const char* text, float w, float h, int font, const stage::Color3B& colour,
                                   bool underline, const stage::Vec2& at, int command, int z) {
    MyButton* button = MyButton::create();
    button->setTarget(this);
    stage::Rect size(0, 0, w, h);
    button->setButton(text, font, size, nullptr, nullptr, colour, underline, false);
    button->setPosition(at);
    button->command = command;
    addChild(button, z);
    return button;
}

void TutorialScene::setButtonText(MyButton* button, const char* text, int command) {
    button->setText(text);
    button->command = command;
}

void TutorialScene::setMenuSize() {
    removeAllChildrenWithCleanup(true);
    // These two are made just for a full screen. Left pointing at removed children, they would
    // make showBackKey think a button exists and let setTitle write to a dead one.
    titleButton = backButton = nullptr;
    stage::Size size = getWinSize();
    width = static_cast<int>(size.width);
    height = static_cast<int>(size.height);
    float s = ui->uiScale, W = size.width, H = size.height;
    int T = static_cast<int>(70 * s), Tf = static_cast<int>(35 * s);
    float Bw = static_cast<float>(static_cast<int>(185 * 1.1 * s)),
          Bh = static_cast<float>(static_cast<int>(42 * s));
    // At a scale of 1, F is 30 and f is 24. In a window 600 high, ys is then 600 - 70 - 42 = 488,
    // which puts Yes at 440 and No at 392, while yb is int(66.25 + 42) = 108.
    int F = static_cast<int>(20 * s * 1.5), f = static_cast<int>(0.8 * F);
    if (fullScreen)
        titleButton = addButton(localised("Tutorial", "Tutorial"), W, static_cast<float>(T), Tf, kTitleColour,
                                true, stage::Vec2(W / 2, H - 1.2f * (T / 2)), -1, 0);
    float ys = static_cast<float>(static_cast<int>(H - T - Bh));
    subtitle = MyButton::create();
    subtitle->useTrueType = true;
    subtitle->setTarget(this);
    stage::Rect line(0, 0, 0.9f * W, Bh);
    subtitle->setButton(localised("SubTitle_TestSound", "Sound Testing: Can you hear the music?"), f, line,
                        nullptr, nullptr, kButtonColour, false, false);
    // The hint is longer than a line of a phone's width: it wraps in the line's width.
    if (stage::LabelTTF* label = subtitle->getTrueTypeLabel()) {
        label->setDimensions(stage::Size(0.9f * W, 0));
        label->setHorizontalAlignment(stage::TextAlignment::Center);
    }
    subtitle->setPosition(static_cast<float>(width / 2), ys);
    addChild(subtitle, 1);
    float yb = static_cast<float>(static_cast<int>(0.125 * (H - T) + Bh));
    // The two paging buttons stand an eighth of the width in from either side: at 100 and 700 in a
    // width of 800.
    previousButton = addButton(localised("<< Previous", "<< Previous"), Bw, Bh, f, kButtonColour, true,
                               stage::Vec2(static_cast<float>(width / 8), yb), 25, 0);
    nextButton = addButton(localised("Next >>", "Next >>"), Bw, Bh, f, kButtonColour, true,
                           stage::Vec2(static_cast<float>(width - width / 8), yb), 26, 0);
    int answerFont = static_cast<int>(0.9 * f);
    yesButton = addButton(localised(">> Yes", ">> Yes"), Bw, Bh, answerFont, kButtonColour, true,
                          stage::Vec2(static_cast<float>(width / 2), ys - 2 * f), 34, 0);
    noButton = addButton(localised(">> No", ">> No"), Bw, Bh, answerFont, kButtonColour, true,
                         stage::Vec2(static_cast<float>(width / 2), ys - 4 * f), 35, 0);
    if (fullScreen) showBackKey(true);
    // Has to come before updateUIByFocusIndex, which restarts the song on the player that
    // createKeyboard fetches.
    addTutorialItems();
    updateUIByFocusIndex(0);
}

void TutorialScene::addTutorialItems() {
    pageWidth = width;
    pageHeight = height;
    stage::Node* content = stage::Layer::create();
    content->setAnchorPoint(stage::Vec2(0, 0));
    content->setPosition(0, 0);
    createKeyboard(content);
    pageCount = 1;
    // The content is as wide as all pages together while the view shows one page, so an offset of
    // -i * pageWidth brings page i into view.
    content->setContentSize(
        stage::Size(static_cast<float>(pageCount * pageWidth), static_cast<float>(pageHeight)));
    pager = stage::ScrollView::create(
        stage::Size(static_cast<float>(pageWidth), static_cast<float>(pageHeight)), content);
    pager->setDirection(stage::ScrollViewDirection::Horizontal);
    pager->setContentSize(content->getContentSize());
    pager->setPosition(0, 0);
    pager->setContentOffset(stage::Vec2(0, 0));
    pager->setTouchEnabled(true);
    pager->setDelegate(this);
    addChild(pager);
}

void TutorialScene::createKeyboard(stage::Node* layer) {
    AppContext* context = AppContext::sharedContext();
    player = context->sharePianoPlayer();
    // The player is shared and may still hang on another node. A node can have just one parent, so
    // it is detached before being added here. It joins the scene rather than the page, so it does
    // not scroll.
    player->removeFromParentAndCleanup(true);
    addChild(player);
    context->commandTarget = this;
    // Set before loading and starting, so the scene is already listening when the song begins.
    player->delegate = this;
    player->loadMusic("demo-piano.sht", false, 0, 99, false);
    player->setAutoPlay(PlayModeDemo);
    player->startPlay(false);
    int c = static_cast<int>(0.125f * height);
    levelMeter = EqVisualizerSprite::create(1);
    // Without a meter the test still works: the song is playing by now, and playNoteNotify and
    // update both check the pointer.
    if (!levelMeter) return;
    levelMeter->setDisplayRect(
        stage::Rect(width / 2.0f, height / 3.0f + c / 2, 0.8f * width, static_cast<float>(c)));
    layer->addChild(levelMeter);
}

void TutorialScene::updateUIByFocusIndex(int i) {
    if (i == focusIndex) return;
    if (i == 0) {
        // After a "No" this button reads "Retry" and sends 36, so page 0 gives it back its first
        // text and command. The startPlay below is what makes a retry play the song again.
        setButtonText(noButton, localised(">> No", ">> No"), 35);
        previousButton->setVisible(false);
        player->startPlay(false);
        yesButton->setVisible(true);
        noButton->setVisible(true);
        subtitle->setText(localised("SubTitle_TestSound", "Sound Testing: Can you hear the music?"));
        setButtonText(nextButton, localised("Next >>", "Next >>"), 26);
    }
    // With a single page, page 0 is also the last one, so the "Next >>" set just above turns into
    // "Done >>" with command 27.
    if (i == pageCount - 1)
        setButtonText(nextButton, localised("Done >>", "Done >>"), 27);
    else
        setButtonText(nextButton, localised("Next >>", "Next >>"), 26);
    nextButton->setVisible(true);
    previousButton->setVisible(i > 0 && pageCount > 1);
}

int TutorialScene::getCurrentFocusItemIndex() const {
    int x = static_cast<int>(pager->getContentOffset().x);
    // Rounds to the nearest page by shifting half a page before the truncating division. With
    // pages 800 wide, an offset of -399 gives -799 / 800 = 0 and -400 gives -800 / 800 = -1, so
    // page 1. pageWidth must not be 0.
    return std::abs((x - pageWidth / 2) / pageWidth);
}

void TutorialScene::adjustScrollView(int i) {
    int c = static_cast<int>(pager->getContentOffset().x);
    int d = focusIndex, p = pageWidth, o = -d * p;
    int m = std::abs(c - o);
    // A drag turns the page when it is longer than a fifth of the width but shorter than a whole
    // page. From page 0 with width 800, an offset of -200 is past 160 and to the left, so page 1
    // is chosen; at -100 the pager returns to page 0.
    bool farEnough = 0.2 * p < m && m < p;
    if (i < 0) i = farEnough ? (c > o ? d - 1 : d + 1) : d;
    // Keeps a drag past either end on an existing page. pageCount must be at least 1, since clamp
    // needs its lower bound not to exceed the upper.
    i = std::clamp(i, 0, pageCount - 1);
    // The distance still to go: the drag itself when snapping back, the rest of the page when
    // moving on. At 800 points per second, a 200 point drag takes 0.25 s back or 600 / 800 = 0.75
    // s onwards.
    int travel = i == d ? m : std::abs(p - m);
    lastSnapSeconds = static_cast<float>(travel) / static_cast<float>(snapSpeed);
    pager->setContentOffsetInDuration(stage::Vec2(static_cast<float>(-i * p), pager->getContentOffset().y),
                                      lastSnapSeconds);
    // The buttons change at once, while the scroll may still be running.
    updateUIByFocusIndex(i);
}

void TutorialScene::showBackKey(bool show) {
    if (!show) {
        if (backButton) backButton->removeFromParentAndCleanup(true);
        // Cleared so that a later showBackKey(true) builds a new button instead of returning
        // early.
        backButton = nullptr;
        return;
    }
    if (backButton) return;
    const stage::Rect& back = ui->backKeyRect;
    backButton = MyButton::create();
    backButton->setTarget(this);
    stage::Rect size(0, 0, back.size.width, back.size.height);
    backButton->setButton("", 10, size, ui->backPicture.c_str(), ui->backPicture.c_str(), kButtonColour,
                          false, false);
    // The rectangle's y counts down from the top, while node positions count up from the bottom:
    // 30 in a height of 600 becomes 570.
    backButton->setPosition(back.origin.x, height - back.origin.y);
    backButton->command = 27;
    addChild(backButton, 10);
}

void TutorialScene::setTitle(const char* text) {
    if (titleButton) titleButton->setText(text);
}

bool TutorialScene::isHitInside(stage::Touch* touch) const {
    stage::Vec2 at = convertToNodeSpace(touch->getLocation());
    return at.x >= 0 && at.y >= 0 && at.x <= width && at.y <= height;
}

void TutorialScene::playCommand(int command, int param) {
    (void)param;
    switch (command) {
        case 25:
        case 26:
            // Read again from the offset, so the step starts from the page on view. On the first
            // or last page the tests below drop the command.
            focusIndex = getCurrentFocusItemIndex();
            if (command == 25 && focusIndex > 0) adjustScrollView(focusIndex - 1);
            if (command == 26 && focusIndex < pageCount - 1) adjustScrollView(focusIndex + 1);
            break;
        case 27:
            SceneManager::startMenu(8);
            break;
        case 34:
            subtitle->setText(
                localised("tutorial_sound_good", "Please press [Next] to next step of tutorial"));
            // The question is answered, so both answers go and the paging buttons remain.
            noButton->setVisible(false);
            yesButton->setVisible(false);
            break;
        case 35:
            subtitle->setText(
                localised("tutorial_sound_no",
                          "Please check if the mute button is disabled on the side of your device."));
            yesButton->setVisible(false);
            setButtonText(noButton, localised("Retry", "Retry"), 36);
            break;
        case 36:
            // Lets updateUIByFocusIndex(0) through although page 0 is already shown. In
            // adjustScrollView the start then counts as one page away, so from offset 0 the travel
            // is |800 - 800| = 0 and nothing slides.
            focusIndex = -1;
            adjustScrollView(0);
            break;
        default:
            break;
    }
}

void TutorialScene::playNoteNotify(MidiEvent* event) {
    if (event && levelMeter) levelMeter->fireNote(event->note, 0, event->velocity, true);
}

void TutorialScene::update(float dt) {
    // dt is in seconds and is passed on a thousandfold: 0.016 becomes 16.
    if (levelMeter) levelMeter->updateDeltaTime(dt * 1000.0);
}

void TutorialScene::registerWithTouchDispatcher() {
    // Claims every touch but lets it on, so the pager and the buttons still follow it.
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

bool TutorialScene::onTouchBegan(stage::Touch* touch) {
    outsideTouch = !isHitInside(touch);
    // Fixes the page the drag starts from; adjustScrollView measures direction and distance
    // against it when the finger lifts.
    focusIndex = getCurrentFocusItemIndex();
    return true;
}

void TutorialScene::onTouchMoved(stage::Touch* touch) {
    (void)touch;
}

void TutorialScene::onTouchEnded(stage::Touch* touch) {
    (void)touch;
    adjustScrollView(-1);
}

void TutorialScene::onTouchCancelled(stage::Touch* touch) {
    // A cancelled touch snaps as well, or the pager could stay between two pages.
    onTouchEnded(touch);
}
