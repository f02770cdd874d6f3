// The desktop host's answers.
#include "DesktopActivity.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

namespace activity {

namespace {

const char* const kDeviceIdFile = "device_id.txt";  // in the data directory

// The first non-empty of the locale variables, in the order the C library honours them.
std::string localeVariable() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0]) return value;
    }
    return {};
}

// 16 random hexadecimal digits.
std::string makeDeviceId() {
    // The distribution includes both ends, so 0 to 15 covers exactly the 16 characters of the
    // literal indexed below.
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(source)];
    return id;
}

// An empty directory stays empty, so the id file's path is then relative to the working directory
// instead of landing in "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

DesktopActivity::DesktopActivity(std::string dataDir, const std::string& langOption)
    : dataDir_(withSlash(std::move(dataDir))), language_(languageForOption(langOption)) {
    // An empty option falls through to the locale silently; only a non-empty one that
    // languageForOption doesn't know is reported.
    if (!langOption.empty() && language_.empty())
        std::fprintf(stderr, "activity: unknown --lang %s (en, chs, cht); using the locale\n",
                     langOption.c_str());
    if (language_.empty()) language_ = languageFromEnvironment();
}

std::string DesktopActivity::languageForOption(const std::string& option) {
    if (option == "en") return "en_US";
    if (option == "chs") return "zh_CN";
    if (option == "cht") return "zh_TW";
    return {};
}

std::string DesktopActivity::languageFromEnvironment() {
    std::string locale = localeVariable();
    // Without either character the search gives npos and substr keeps the whole text;
    // "de_DE.UTF-8@euro" becomes "de_DE".
    locale = locale.substr(0, locale.find_first_of(".@"));  // drop ".UTF-8" and "@modifier"
    // Tested after the cut, so that "C.UTF-8" counts as "C" too.
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    return locale;
}

// The steady clock has no fixed epoch: only differences between ticks mean anything, and setting
// the system time doesn't disturb them.
int64_t DesktopActivity::getSystemTick() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::string DesktopActivity::getDeviceId() {
    if (!deviceId_.empty()) return deviceId_;
    std::string path = dataDir_ + kDeviceIdFile;
    std::ifstream in(path);
    // Reads one word, without the newline written below; a missing or blank file fails here and
    // leads to a new id.
    if (in >> deviceId_) return deviceId_;
    deviceId_ = makeDeviceId();
    std::ofstream out(path, std::ios::trunc);
    out << deviceId_ << '\n';
    // The id still serves this object from deviceId_, but a later run that finds no file draws a
    // different one.
    if (!out) std::fprintf(stderr, "activity: cannot keep the device id in %s\n", path.c_str());
    return deviceId_;
}

void DesktopActivity::notifyBeforeExitApp() {
    std::printf("Press back again to exit.\n");
}

void DesktopActivity::openMidiBrowser(bool web) {
    if (web) return;
    std::printf("Drop a MIDI file on the window, or start with --midi FILE.\n");
}

// The handler runs before this call returns, so setUserNameAnswer must have supplied both name and
// handler earlier.
void DesktopActivity::inputUserNameDialog(const std::string& current) {
    (void)current;
    if (userName_.empty() || !nameHandler_) {
        std::printf("There is no name dialog on the desktop: start with --user-name NAME.\n");
        return;
    }
    nameHandler_(userName_);
}

void DesktopActivity::setUserNameAnswer(std::string name, NameHandler handler) {
    userName_ = std::move(name);
    nameHandler_ = std::move(handler);
}

// A path arriving before a handler is set is dropped, not kept for later.
void DesktopActivity::fileChosen(const std::string& path) {
    if (fileHandler_ && !path.empty()) fileHandler_(path);
}

}  // namespace activity
