// The duel lobby: the two players with their instruments, "Invite" until a match runs, and "PLAY",
// which is passed on to the delegate.
#pragma once

#include <array>

#include "AppContextDelegate.h"
#include "stage/Layer.h"

class MyButton;
class MySpriteEx;
struct AppUIDefinition;

class MultiplayerStartLayer : public stage::Layer, public AppContextDelegate {
public:
    AppContextDelegate* delegate = nullptr;  // receives PLAY (14); not owned

    // A lobby over the window, autoreleased; null on failure.
    static MultiplayerStartLayer* create(int type);
    using Layer::init;
    bool init(int type);

    // Names row 0 or 1 and gives it the instrument's icon when it has one; other rows are ignored.
    void setPlayer(int index, const char* name, int instrument);
    // A started match hides "Invite" and names player 1 "HERO"; else "Invite" stands for player 1.
    void refreshPlayer();
    // 14 goes to the delegate; 119 sets up a match, or authenticates first.
    void playCommand(int command, int param) override;

    MyButton* getNameButton(int index) const { return names[static_cast<size_t>(index)]; }
    MySpriteEx* getIcon(int index) const { return icons[static_cast<size_t>(index)]; }
    MyButton* getInviteButton() const { return inviteButton; }
    MyButton* getPlayButton() const { return playButton; }
    const stage::Rect& getTitleRect() const { return titleRect; }
    const stage::Rect& getClientRect() const { return clientRect; }

private:
    MultiplayerStartLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The frame, its title strip and client area.
    void addFrame();
    // A lobby button of `text` (null: none) and font size at `at`, z 1.
    MyButton* addButton(const char* text, int fontSize, const char* picture, const stage::Vec2& at,
                        int command);

    std::array<MyButton*, 2> names = {};      // children, player 0 and 1
    std::array<MySpriteEx*, 2> icons = {};    // children
    MyButton* inviteButton = nullptr;         // child: shown while no match runs
    MyButton* playButton = nullptr;           // child
    stage::Rect titleRect;                    // title strip, origin its centre
    stage::Rect clientRect;                   // the rest of the frame, origin its centre
    AppUIDefinition* ui = nullptr;            // shared screen metrics
    int type = 0;                             // the argument of create
    float buttonWidth = 0, buttonHeight = 0;  // name, Invite and PLAY buttons
};
