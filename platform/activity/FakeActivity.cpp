// A scripted host for tests.
#include "FakeActivity.h"

namespace activity {

namespace {
// Every override first records its name and arguments as one line through note, and a query then
// returns the matching public field as it stands. A test therefore sets the answers beforehand and
// reads `calls` afterwards, in call order.
const char* flag(bool value) {
    return value ? "1" : "0";
}
}  // namespace

std::string FakeActivity::getCurrentLanguage() {
    note("getCurrentLanguage");
    return language;
}

int64_t FakeActivity::getSystemTick() {
    note("getSystemTick");
    return tick;
}

bool FakeActivity::isNetworkAvailable() {
    note("isNetworkAvailable");
    return network;
}

std::string FakeActivity::getDeviceId() {
    note("getDeviceId");
    return deviceId;
}

void FakeActivity::notifyBeforeExitApp() {
    note("notifyBeforeExitApp");
}

void FakeActivity::rateApp() {
    note("rateApp");
}

void FakeActivity::inputUserNameDialog(const std::string& current) {
    note("inputUserNameDialog " + current);
}

void FakeActivity::showAds(bool show, const std::string& publisherId) {
    // For true and "abc" the line reads "showAds 1 abc"; an empty id leaves a trailing space.
    note(std::string("showAds ") + flag(show) + " " + publisherId);
}

void FakeActivity::uploadSong(const std::string& url) {
    note("uploadSong " + url);
}

void FakeActivity::openMidiBrowser(bool web) {
    note(std::string("openMidiBrowser ") + flag(web));
}

void FakeActivity::setGcmEnable(bool enable) {
    // Leaves `gcm` alone, so isGcmEnable keeps answering what the test set.
    note(std::string("setGcmEnable ") + flag(enable));
}

bool FakeActivity::isGcmEnable() {
    note("isGcmEnable");
    return gcm;
}

}  // namespace activity
