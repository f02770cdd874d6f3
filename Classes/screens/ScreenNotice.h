// The one-button notices of the screens: a localised text, filled with the app's name, and "OK".
#pragma once

class AppContextDelegate;
namespace stage {
class Node;
}

// Shows over `parent` a modal box with the text of `key` (else `defaultText`, a format taking the
// localised app name) and "OK" reporting `command` to `receiver`.
void showScreenNotice(stage::Node* parent, AppContextDelegate* receiver, const char* key,
                      const char* defaultText, int command);
