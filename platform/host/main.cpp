// The desktop program: parses the options and starts the game library as the Java side would.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "HostApp.h"
#include "HostEntry.h"
#include "HostOptions.h"
#include "activity/DesktopActivity.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Scheduler.h"

namespace {

// The game reads its sound bank only from the writable directory: put the shipped one there once.
void installSoundBank() {
    stage::FileUtils* files = stage::FileUtils::shared();
    const std::string target = files->getWritablePath() + "qelimg.tad";
    if (files->isFileExist(target)) return;
    const std::string source = files->fullPathForFilename("qelimg.tad");
    std::error_code error;
    if (source == "qelimg.tad" || !std::filesystem::copy_file(source, target, error))
        std::fprintf(stderr, "melvarin: no sound bank installed (%s)\n",
                     error ? error.message().c_str() : "qelimg.tad is not among the assets");
}

// The dialog's answer comes back on the next frame, as a dialog's answer comes after the call that
// opened it.
void answerNameDialog(const std::string& name) {
    static int key;  // owner of the one-frame function
    stage::Scheduler* scheduler = stage::Director::shared()->getScheduler();
    scheduler->scheduleUpdateFunction(
        &key,
        [scheduler, name](float) {
            std::string answer = name;  // the function goes with its entry
            scheduler->unscheduleUpdateFunction(&key);
            melvarinSetUserName(answer);
        },
        0);
}

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "melvarin: %s\n%s", error.c_str(), host::hostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostUsage(), stdout);
        return 0;
    }
    if (!options.open.empty() && !melvarinCheckDeveloperScene(options.open, error)) {
        std::fprintf(stderr, "melvarin: %s\n", error.c_str());
        return 2;
    }
    bool opened = true;  // false when the developer scene refused its arguments
    std::unique_ptr<activity::DesktopActivity> desktop;
    auto start = [&](stage::GLView& view) {
        installSoundBank();
        desktop = std::make_unique<activity::DesktopActivity>(stage::FileUtils::shared()->getWritablePath(),
                                                              options.lang);
        desktop->setFileHandler(melvarinOpenMidi);
        if (!options.userName.empty()) desktop->setUserNameAnswer(options.userName, answerNameDialog);
        melvarinHostStart(&view, desktop.get());
        if (!options.midi.empty()) desktop->fileChosen(options.midi);
        if (!options.open.empty() && !melvarinOpenDeveloperScene(options.open, error)) {
            std::fprintf(stderr, "melvarin: %s\n", error.c_str());
            opened = false;
            stage::Director::shared()->end();
        }
    };
    auto dropped = [&](const std::string& path) {
        if (desktop) desktop->fileChosen(path);
    };
    // As the platform's renderer does when its surface comes back with a new context.
    auto contextReplaced = [] {
        stage::Size size = stage::Director::shared()->getWinSize();
        melvarinSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));
    };
    int code = host::runHost(options, start, dropped, contextReplaced);
    return opened ? code : 2;
}
