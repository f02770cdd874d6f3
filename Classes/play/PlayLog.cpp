// The play log for host checks.
#include "PlayLog.h"

#include <cstdio>
#include <cstdlib>

#include "stage/Director.h"

namespace {

// The log file, opened on first use; null when the log is off or cannot be opened.
std::FILE* logFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("MELVARIN_PLAY_LOG");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

}  // namespace

bool PlayLog::isOn() {
    return logFile() != nullptr;
}

void PlayLog::write(const std::string& text) {
    std::FILE* file = logFile();
    if (!file) return;
    // The director counts a frame once it is done, so during frame N (from 0, as scripts count) it says N.
    std::fprintf(file, "%u %s\n", stage::Director::shared()->getTotalFrames(), text.c_str());
    std::fflush(file);
}
