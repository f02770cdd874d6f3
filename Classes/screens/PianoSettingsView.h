// The options screen: with non-stop play the sound test alone, else a page menu of the sound test,
// the tap option and the notification switch.
#pragma once

#include "FramedPanel.h"

namespace stage {
class Layer;
class Scene;
}  // namespace stage

class PianoSettingsView : public FramedPanel {
public:
    static constexpr int kBack = 19;                  // back arrow, back key and menu key
    static constexpr int kSoundTest = 113;            // the sound test page
    static constexpr int kNotification = 114;         // 0 the page, 1 allow, 2 not allow
    static constexpr int kTapOption = 115;            // 0 the page, 1 tap inside, 2 tap anywhere
    static constexpr const char* kTapKey = "key001";  // 0: notes sound only when tapped inside

    // An engine scene holding a new options screen.
    static stage::Scene* scene();
    // A new options screen, autoreleased.
    static PianoSettingsView* create();
    using LayerColor::init;
    bool init() override;
    ~PianoSettingsView() override;

    void playCommand(int command, int param) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // The sound test in the page area.
    void showTestSound();
    // Builds the tap-option page, then its marks.
    void showTapPlayButton();
    void updateButtonTapPlay();
    // Builds the notification page, then its marks.
    void showNotificationSettings();
    void updateButtonNotification();

    stage::Layer* getContent() const { return content; }
    MyButton* getFirstChoice() const { return firstChoice; }
    MyButton* getSecondChoice() const { return secondChoice; }
    MyButton* getDescription() const { return description; }

private:
    PianoSettingsView() = default;

    // Places the page area and, without non-stop play, the page menu and its separator.
    void makeLayout();
    // The page menu's caption font: int(30 x UI scale), smaller in English.
    float captionFont() const;
    // A TrueType button of bw x bh at `at` sending `command`, `param` to the screen.
    MyButton* addTextButton(stage::Node* parent, const char* text, float fontSize,
                            const stage::Color3B& colour, bool underline, const stage::Vec2& at, int command,
                            int param);
    // Empties the page area and builds a page: the description and two choices sending `command`.
    void buildChoicePage(const char* descriptionText, int command);
    // Marks the choices: the first one when `firstOn`.
    void markChoices(bool firstOn, const char* firstText, const char* secondText);

    stage::Layer* content = nullptr;   // child holding the current page
    int menuWidth = 0;                 // page menu width; 0 with non-stop play
    int contentWidth = 0;              // window width less the menu
    int contentHeight = 0;             // window height less the title bar
    MyButton* description = nullptr;   // the page's description, or null
    MyButton* firstChoice = nullptr;   // "Allow" or "inside", or null
    MyButton* secondChoice = nullptr;  // "Not Allow" or "anywhere", or null
};
