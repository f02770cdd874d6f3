// The developer entry "solo".
#include "SoloEntry.h"

#include "AppContext.h"
#include "play/PlaySceneSolo2.h"

stage::Scene* createSoloScene(const std::string& args, std::string& error) {
    (void)args, (void)error;
    AppContext::sharedContext()->setSongItem(nullptr);
    return PlaySceneSolo2::scene();
}
