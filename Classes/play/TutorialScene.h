// The sound test: a pager of tutorial pages (one here) that plays a test song as a demonstration,
// lights a level meter with its notes and asks whether the music can be heard.
#pragma once

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "notes/PianoKeyDelegate.h"
#include "stage/LayerColor.h"
#include "stage/ScrollView.h"

namespace stage {
class Scene;
}  // namespace stage

class EqVisualizerSprite;
class MyButton;
class PianoPlayer;
struct AppUIDefinition;

class TutorialScene : public stage::LayerColor,
                      public AppContextDelegate,
                      public stage::ScrollViewDelegate,
                      public PianoPlayerDelegate,
                      public PianoKeyDelegate {
public:
    // A sound test of w x h (0: the window) embedded in a screen, or on its own with `full`.
    static TutorialScene* create(int w, int h, bool full);
    // A scene holding a full-screen sound test.
    static stage::Scene* scene();
    using LayerColor::init;
    bool init(int w, int h, bool full);

    // The requested size, or the window's when a side is 0.
    stage::Size getWinSize() const;
    // Lays out the title, subtitle, buttons and the pages.
    void setMenuSize();
    // The pager and its one page.
    void addTutorialItems();
    // The test song and its level meter on `layer`.
    void createKeyboard(stage::Node* layer);
    // Sets the buttons up for page i.
    void updateUIByFocusIndex(int i);
    // Snaps to page i, or after a drag (i below 0) to the page the drag reached.
    void adjustScrollView(int i);
    // The page the scroll offset stands on.
    int getCurrentFocusItemIndex() const;
    void showBackKey(bool show);
    void setTitle(const char* text);
    bool isHitInside(stage::Touch* touch) const;

    void playCommand(int command, int param) override;
    void playNoteNotify(MidiEvent* event) override;
    void pianoKeyDown(int note) override { (void)note; }
    void pianoKeyUp(int note) override { (void)note; }
    void keyBackClicked() override { playCommand(27, 0); }
    void keyMenuClicked() override { playCommand(27, 0); }
    void update(float dt) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getBackButton() const { return backButton; }
    MyButton* getPreviousButton() const { return previousButton; }
    MyButton* getNextButton() const { return nextButton; }
    MyButton* getYesButton() const { return yesButton; }
    MyButton* getNoButton() const { return noButton; }
    MyButton* getSubtitle() const { return subtitle; }
    stage::ScrollView* getPager() const { return pager; }
    int getSnapSpeed() const { return snapSpeed; }
    // The duration of the last snap, seconds.
    float getLastSnapSeconds() const { return lastSnapSeconds; }

private:
    TutorialScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // One of the scene's buttons, commanding the scene.
    MyButton* addButton(const char* text, float w, float h, int font, const stage::Color3B& colour,
                        bool underline, const stage::Vec2& at, int command, int z);
    // A button's text and command.
    static void setButtonText(MyButton* button, const char* text, int command);

    bool outsideTouch = false;                    // the touch began outside the scene
    MyButton* titleButton = nullptr;              // child when full screen
    MyButton* backButton = nullptr;               // child when full screen
    MyButton* previousButton = nullptr;           // child
    MyButton* nextButton = nullptr;               // child: "Next >>" or "Done >>"
    MyButton* yesButton = nullptr;                // child
    MyButton* noButton = nullptr;                 // child: ">> No" or "Retry"
    MyButton* subtitle = nullptr;                 // child: the question or the hint
    int width = 0, height = 0;                    // the scene's size
    AppUIDefinition* ui = nullptr;                // shared screen metrics
    stage::ScrollView* pager = nullptr;           // child
    int snapSpeed = 800;                          // points per second
    int focusIndex = -1;                          // the page the buttons are set up for
    int pageCount = 1;                            // pages in the pager
    int pageWidth = 0, pageHeight = 0;            // one page
    PianoPlayer* player = nullptr;                // the shared player, a child while the scene lives
    EqVisualizerSprite* levelMeter = nullptr;     // on the page
    bool onePage = true;                          // always
    int requestedWidth = 0, requestedHeight = 0;  // 0: the window's
    bool fullScreen = false;                      // shown on its own
    float lastSnapSeconds = 0;                    // duration of the last snap
};
