// The command interface through which widgets, panels and platform callbacks report to scenes.
#pragma once

class AppContextDelegate {
public:
    // Handles a command; every receiver gives the codes its own meaning.
    virtual void playCommand(int command, int param) = 0;
    // Receives an edit box's text before the matching playCommand; ignored by default.
    virtual void playCommandEx(int command, const char* text) {
        (void)command;
        (void)text;
    }

protected:
    // Receivers are never deleted through this interface.
    ~AppContextDelegate() = default;
};
