// The one-button notices of the screens: a localised text, filled with the app's name, and "OK".
#include "ScreenNotice.h"

#include <cstdio>

#include "AppContext.h"
#include "MyMessageBox.h"

void showScreenNotice(stage::Node* parent, AppContextDelegate* receiver, const char* key,
                      const char* defaultText, int command) {
    char text[512];
    std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT(key, defaultText),
                  AppContext::LOCALIZE_STRING("app_name", "Fenwis Air"));
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), command);
    box->setMessage(text);
    box->receiver = receiver;
    box->show(parent, false);
}
