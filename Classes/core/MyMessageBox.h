// The dialog of every screen: a darkened window with a framed panel, title, message, up to two
// buttons, an optional edit box, picture, back arrow and time-out; it reports the chosen command.
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class EditBox;
class LabelTTF;
}  // namespace stage

class MyButton;
class MySpriteEx;
struct AppUIDefinition;

class MyMessageBox : public stage::LayerColor, public AppContextDelegate {
public:
    // Commands the box's own buttons and back arrow send to the box.
    static constexpr int kFirstButton = 30;
    static constexpr int kSecondButton = 31;
    static constexpr int kBackArrow = 37;

    AppContextDelegate* receiver = nullptr;  // set by the creator; null: the command target at closing

    // A box with 0, 1 or 2 buttons and an optional edit box, laid out, autoreleased.
    static MyMessageBox* create(int buttons, bool withEditBox);
    using LayerColor::init;
    bool init(int buttons, bool withEditBox);

    // Text and command of button 0 (first) or 1 (second); other indexes are ignored.
    void setButton(int index, const char* text, int command);
    void setMessage(const char* text);
    // The title's text (a null text keeps it); the title is made once, in the first call's font kind.
    void setTitle(const char* text, bool trueType);
    // A picture above the message, fitted into 0.8 x 0.5 of the window.
    void setPicture(const char* picture);
    // Closes the box with `command` once more than `ms` milliseconds passed; 0 or less: never.
    void setAutoTimeOut(int ms, int command);
    // Shows or removes the back arrow; a command below 0 stands for 37.
    void setBackKey(bool show, int command);
    // Adds the box to `parent` at z 500; a modal box takes every touch so nothing under it reacts.
    void show(stage::Node* parent, bool nonModal);
    // The box's buttons: 30 and 31 close with their commands, 37 closes silently.
    void playCommand(int command, int param) override;
    // Removes the box and, for a command of 0 or more, reports it (the edit-box text first).
    void exitMessageBox(int command);
    // Counts the time-out down.
    void update(float dt) override;

    // A modal box registers a swallowing handler of priority 0; a non-modal one none.
    void registerWithTouchDispatcher() override;
    // Claims every touch.
    bool onTouchBegan(stage::Touch* touch) override;

    MyButton* getFirstButton() const { return firstButton; }
    MyButton* getSecondButton() const { return secondButton; }
    MyButton* getTitleButton() const { return titleButton; }
    MyButton* getBackButton() const { return backButton; }
    stage::LabelTTF* getMessageLabel() const { return messageLabel; }
    stage::EditBox* getEditBox() const { return editBox; }
    MySpriteEx* getPicture() const { return picture; }
    // Title bar and client area of the panel; their origins are their centres.
    const stage::Rect& getTitleRect() const { return titleRect; }
    const stage::Rect& getClientRect() const { return clientRect; }

private:
    // Lays out the panel, message, buttons and edit box.
    void makeLayout();
    // The panel and its title bar and client area.
    void addFrame();
    // One of the two buttons, sending `code` to the box.
    MyButton* makeButton(const char* text, int code, stage::Rect rect, int fontSize, const stage::Vec2& at);

    MyButton* firstButton = nullptr;          // left (or only) button, or null
    int firstCommand = -1;                    // reported for the first button
    MyButton* secondButton = nullptr;         // right button, or null
    int secondCommand = -1;                   // reported for the second button
    stage::LabelTTF* messageLabel = nullptr;  // the message, centred in the client area
    MyButton* titleButton = nullptr;          // inert title
    MyButton* backButton = nullptr;           // back arrow, or null
    stage::EditBox* editBox = nullptr;        // one-line input, or null
    MySpriteEx* picture = nullptr;            // picture, or null
    AppUIDefinition* metrics = nullptr;       // shared screen metrics
    int timeOut = 0;                          // ms; 0 or less: none
    float elapsed = 0;                        // seconds since the time-out was set
    int timeOutCommand = -1;                  // reported at the time-out
    int buttonCount = 0;                      // 0, 1 or 2
    bool withEditBox = false;                 // the box has an edit box
    bool nonModal = false;                    // as given to show
    stage::Rect titleRect;                    // title bar, origin at its centre
    stage::Rect clientRect;                   // client area, origin at its centre
};
