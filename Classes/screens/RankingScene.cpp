// The ranking panel: a title, the list of the best players, "[Achievement]" and a back arrow; a
// screen of its own or an overlay over the globe.
#include "RankingScene.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LabelFit.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "RankingListView.h"
#include "SceneManager.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/LabelBMFont.h"
#include "stage/Scene.h"

namespace {

// Covers the window with a title bar, a ranking list, a caption button and a back arrow. create
// and scene both go through build and differ in whether the panel first makes itself the shared
// command target, which decides where its buttons report. init then builds the title, list and
// arrow, next the caption, and fits the title last because that needs the positions of the others.
// The destructor gives up the command target if the panel still holds it.
constexpr float kSwitchSeconds = 0.4f;
constexpr int kBackArrowZ = 10;
constexpr int kAchievementZ = 50;
const stage::Color3B kCyan{0, 255, 255};

int whole(double value) {
    return static_cast<int>(value);
}

stage::Size windowSize() {
    return stage::Director::shared()->getWinSize();
}

}  // namespace

RankingScene* RankingScene::create(const stage::Color4B& colour) {
    return build(colour, false);
}

stage::Scene* RankingScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    // If the panel can't be built, the caller still gets a scene, an empty one.
    if (RankingScene* panel = build(stage::Color4B{0, 0, 0, 255}, true)) scene->addChild(panel);
    return scene;
}

RankingScene* RankingScene::build(const stage::Color4B& colour, bool commandTarget) {
    RankingScene* panel = new RankingScene();
    // Buttons report to the target current when they are made: on a screen of its own that must be
    // the panel, not the scene it replaces (which is freed after the switch).
    if (commandTarget) AppContext::sharedContext()->commandTarget = panel;
    // On failure the destructor also takes back the command target set above, so no pointer to the
    // deleted panel stays there. The target becomes null, not the earlier one.
    if (!panel->init(colour)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

RankingScene::~RankingScene() {
    AppContext* context = AppContext::sharedContext();
    // Another object may have become the target since; it must keep its place.
    if (context->commandTarget == this) context->commandTarget = nullptr;
}

bool RankingScene::init(const stage::Color4B& colour) {
    stage::Size window = windowSize();
    if (!initPanel(static_cast<int>(window.width), static_cast<int>(window.height))) return false;
    setColor(stage::Color3B{colour.r, colour.g, colour.b});
    setOpacity(colour.a);
    modal = true;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // These three calls depend on their order: fitTitleBar uses the title and arrow made by
    // showRankingList and reads achievementButton without a null check.
    showRankingList(false);
    addAchievementButton();
    fitTitleBar();
    AppContext* context = AppContext::sharedContext();
    if (!context->isUserNameSet()) myextapis::MyExtAPIs::inputUserNameDialog("");
    return true;
}

void RankingScene::addAchievementButton() {
    stage::Size window = windowSize();
    float s = metrics->uiScale;
    // At uiScale 1 this is 0.85 * 30 = 25.5, cut to 25, which puts the button's centre 50 below
    // the window's top.
    int fontSize = whole(0.85 * whole(30 * s));
    stage::Rect rect(0, 0, static_cast<float>(1.5 * whole(1.5 * whole(203.5 * s))),
                     static_cast<float>(whole(42 * s)));
    achievementButton = MyButton::create();
    // No target is set on this button, so it reports to the shared command target, which build has
    // already chosen by now.
    achievementButton->setButton(AppContext::LOCALIZE_STRING("[Achievement]", "[Achievement]"), fontSize,
                                 rect, nullptr, nullptr, metrics->menuTextColour, false, false);
    achievementButton->command = kAchievement;
    achievementButton->setPosition(0.85f * window.width, window.height - 2.0f * static_cast<float>(fontSize));
    addChild(achievementButton, kAchievementZ);
}

void RankingScene::fitTitleBar() {
    stage::Size window = windowSize();
    float gap = static_cast<float>(whole(10 * metrics->uiScale));
    float captionX = achievementButton->getPosition().x;
    stage::Node* caption = achievementButton->getFontLabel();
    if (!caption) return;
    // The limits are relative to the button's position, not to the window. In a window 800 wide
    // with a gap of 10 the button is at 680, so the caption may span -670 to 110.
    LabelFit::fitInto(caption, gap - captionX, window.width - gap - captionX);
    stage::Node* title = titleButton ? titleButton->getFontLabel() : nullptr;
    if (!title) return;
    float left = backArrow ? backArrow->getRect().maxX() + gap : gap;
    // Measured after the caption was fitted, and turned into a window coordinate by adding
    // captionX. Fitting the title first would use a stale edge.
    float right = captionX + LabelFit::drawnSpan(*caption).left - gap;
    float titleX = titleButton->getPosition().x;
    LabelFit::fitInto(title, left - titleX, right - titleX);
}

void RankingScene::showRankingList(bool animate) {
    stage::Size window = windowSize();
    float s = metrics->uiScale;
    int barHeight = whole(70 * s);
    // The title is made once; later calls replace just the list.
    if (!titleButton) {
        titleButton = MyButton::create();
        stage::Rect rect(0, 0, window.width, static_cast<float>(barHeight));
        titleButton->setButton(AppContext::LOCALIZE_STRING("Ranking List", "Global Vellum Ranking"),
                               whole(35 * s), rect, nullptr, nullptr, kCyan, true, false);
        titleButton->setPosition(window.width / 2, window.height - 1.2f * static_cast<float>(barHeight) / 2);
        addChild(titleButton);
    }
    stage::Rect area = getListRect();
    RankingListView* list = RankingListView::create(area.size.width, area.size.height);
    // The old list is still in place here, so a failed creation leaves the panel as it was.
    if (!list) return;
    // The new list registers with the HTTP client before the old one goes, and the old one's
    // destructor then calls clearDelegate with its own pointer.
    list->loadRankingList();
    if (listView) listView->removeFromParent();
    listView = list;
    addChild(list);
    // The old list is already removed, so there is no layer to slide out.
    switchView(list, nullptr, false, animate);
    showBackKey(true);
}

void RankingScene::showBackKey(bool show) {
    if (!show) {
        if (backArrow) backArrow->removeFromParent();
        // The parent may have held the last reference, so the pointer is dropped; null also lets a
        // later call make a new arrow.
        backArrow = nullptr;
        return;
    }
    if (backArrow) return;
    backArrow = MyButton::createBackKey(kBack);
    addChild(backArrow, kBackArrowZ);
}

stage::Rect RankingScene::getListRect() const {
    stage::Size window = windowSize();
    // The 70 must match the bar height in showRankingList. A window 600 high at uiScale 1 leaves
    // 530 for the list, from the bottom up.
    return stage::Rect(0, 0, window.width, window.height - static_cast<float>(whole(70 * metrics->uiScale)));
}

void RankingScene::switchView(stage::Node* newLayer, stage::Node* oldLayer, bool fromLeft, bool animate) {
    stage::Rect area = getListRect();
    stage::Vec2 home = area.origin;
    float side = fromLeft ? -area.size.width : area.size.width;
    // The old layer leaves on the side opposite to the new one's entry. With width 800 and
    // fromLeft false, the new layer moves from 800 to 0 and the old one from 0 to -800. The old
    // layer is moved but not removed; that is left to the caller.
    stage::Vec2 away(home.x - side, home.y);
    if (!animate) {
        if (newLayer) newLayer->setPosition(home);
        if (oldLayer) oldLayer->setPosition(away);
        return;
    }
    if (newLayer) {
        newLayer->setPosition(home.x + side, home.y);
        newLayer->runAction(stage::Spawn::create(
            {stage::MoveTo::create(kSwitchSeconds, home), stage::FadeIn::create(kSwitchSeconds)}));
    }
    if (oldLayer) oldLayer->runAction(stage::MoveTo::create(kSwitchSeconds, away));
}

void RankingScene::playCommand(int command, int param) {
    (void)param;
    if (command == kBack) SceneManager::startMenu(8);
}

void RankingScene::keyBackClicked() {
    SceneManager::startPianoGameMode(8, false);
}
