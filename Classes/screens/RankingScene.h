// The ranking panel: a title, the list of the best players, "[Achievement]" and a back arrow; a
// screen of its own or an overlay over the globe.
#pragma once

#include "AppContextDelegate.h"
#include "play/OverlayPanel.h"

namespace stage {
class Scene;
}
class MyButton;
class RankingListView;

class RankingScene : public OverlayPanel, public AppContextDelegate {
public:
    static constexpr int kAchievement = 54;  // "[Achievement]"
    static constexpr int kBack = 57;         // the back arrow

    // A new panel of `colour` over the window, autoreleased; null on failure. Its buttons report to
    // the command target current now.
    static RankingScene* create(const stage::Color4B& colour);
    // An engine scene holding an opaque black panel that is the command target, so its own buttons
    // report to it.
    static stage::Scene* scene();
    using LayerColor::init;
    bool init(const stage::Color4B& colour);
    // Forgets the command target when it is still the panel.
    ~RankingScene() override;

    // 57 opens the start menu.
    void playCommand(int command, int param) override;
    // Opens the game scene.
    void keyBackClicked() override;
    // The menu key means nothing here.
    void keyMenuClicked() override {}

    // The title across the top, a new list (loading) and the back arrow.
    void showRankingList(bool animate);
    // Adds the back arrow (once) or removes it.
    void showBackKey(bool show);
    // Where the list goes: the window less the title bar.
    stage::Rect getListRect() const;
    // Brings `newLayer` to the list's place from one side while `oldLayer` (may be null) leaves to
    // the other; at once without `animate`.
    void switchView(stage::Node* newLayer, stage::Node* oldLayer, bool fromLeft, bool animate);

    MyButton* getTitleButton() const { return titleButton; }
    RankingListView* getListView() const { return listView; }
    MyButton* getBackArrow() const { return backArrow; }
    MyButton* getAchievementButton() const { return achievementButton; }

private:
    RankingScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // A panel of `colour`; with `commandTarget` it becomes the command target before it builds.
    static RankingScene* build(const stage::Color4B& colour, bool commandTarget);
    // The "[Achievement]" caption at the top right.
    void addAchievementButton();
    // Keeps the caption inside the window and the title between the back arrow and the caption.
    void fitTitleBar();

    MyButton* titleButton = nullptr;        // child: the title across the top
    RankingListView* listView = nullptr;    // child: the list
    MyButton* backArrow = nullptr;          // child while shown, else null
    MyButton* achievementButton = nullptr;  // child: "[Achievement]"
};
