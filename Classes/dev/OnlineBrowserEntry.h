// The developer entry of the online song browser, which nothing live opens.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// "songs-online": the browser over the local albums; "songs-online:69" opens its search panel too.
stage::Scene* createOnlineBrowserScene(const std::string& args, std::string& error);
