// The program's doorway to its host, and text utilities for requests.
#include "MyExtAPIs.h"

#include "activity/Activity.h"

namespace myextapis {

namespace {
// Forwards language, clock, device, advertising, dialog and push calls to one shared host object,
// fetched through this helper at each call, so no state is held here. Calls whose text the host
// needs drop a null pointer before forwarding. The text helpers work byte by byte without the
// host: percent coding builds on the hex pair, while Base64 and the hash stand alone.
activity::Activity* host() {
    return activity::Activity::shared();
}
// ASCII only, whatever the process locale.
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isLetterOrDigit(unsigned char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

int MyExtAPIs::getCurrentLanguage() {
    std::string locale = host()->getCurrentLanguage();
    // The order of these tests matters: "zh_TW" also contains "zh", so the traditional check must
    // precede the general one. A locale that matches nothing, such as "fr_FR", falls through to 0.
    if (locale.find("en_") != std::string::npos) return 0;
    if (locale.find("zh_T") != std::string::npos) return 2;
    if (locale.find("zh") != std::string::npos) return 1;
    return 0;
}

int64_t MyExtAPIs::getSystemTick() {
    return host()->getSystemTick();
}

bool MyExtAPIs::isNetworkAvailable() {
    return host()->isNetworkAvailable();
}

std::string MyExtAPIs::getDeviceId() {
    std::string id = host()->getDeviceId();
    return id.empty() ? "melvarin" : id;
}

std::string MyExtAPIs::getLocalDeviceId() {
    return getDeviceId();
}

bool MyExtAPIs::isGcmEnable() {
    return host()->isGcmEnable();
}

void MyExtAPIs::notifyBeforeExitApp() {
    host()->notifyBeforeExitApp();
}

void MyExtAPIs::rateApp(const char*) {
    host()->rateApp();
}

void MyExtAPIs::inputUserNameDialog(const char* current) {
    if (current) host()->inputUserNameDialog(current);
}

void MyExtAPIs::showAds(bool show, const char* publisherId) {
    if (publisherId) host()->showAds(show, publisherId);
}

void MyExtAPIs::uploadSong(const char* url) {
    if (url) host()->uploadSong(url);
}

void MyExtAPIs::openMidiBrowser(bool web) {
    host()->openMidiBrowser(web);
}

void MyExtAPIs::setGcmEnable(bool enable) {
    host()->setGcmEnable(enable);
}

void MyExtAPIs::keepBacklight(bool) {}

void MyExtAPIs::viewApp(const char*) {}

char MyExtAPIs::toHex(unsigned char value) {
    return "0123456789ABCDEF"[value & 15];
}

unsigned char MyExtAPIs::fromHex(unsigned char c) {
    return isDigit(c) ? c - '0' : c - 55;
}

std::string MyExtAPIs::URLEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (isLetterOrDigit(c)) {
            out += char(c);
        } else {
            // A space (hex 20) becomes "%20" and "+" becomes "%2B", so URLDecode does not turn an
            // encoded plus into a space.
            out += '%';
            out += toHex(c >> 4);
            out += toHex(c & 15);
        }
    }
    return out;
}

std::string MyExtAPIs::URLDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both hex characters must exist: "%41" passes (0 + 2 < 3) and gives 4 x 16 + 1 = 65, "A";
        // "%4" fails and its "%" is copied.
        if (c == '%' && i + 2 < text.size()) {
            out += char(fromHex(text[i + 1]) * 16 + fromHex(text[i + 2]));
            i += 2;
        } else {
            out += c == '+' ? ' ' : c;
        }
    }
    return out;
}

std::string MyExtAPIs::encodeToBase64(const unsigned char* data, unsigned int length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (unsigned int i = 0; i < length; i += 3) {
        unsigned int left = length - i;
        // A lone byte 77 gives the group 0x4D0000, hence indexes 19 and 16 and the text "TQ==".
        // The tests on `left` keep reads inside the data.
        uint32_t group = uint32_t(data[i]) << 16;
        if (left > 1) group |= uint32_t(data[i + 1]) << 8;
        if (left > 2) group |= data[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

uint32_t MyExtAPIs::generateHash(const char* text, unsigned int length) {
    uint32_t h = 0;
    // The cast keeps bytes above 127 from counting as negative where char is signed. "AB" gives 65
    // x 65599 + 66 = 4264001; folding in its upper half, 65, gives 4263936.
    for (unsigned int i = 0; i < length; ++i) h = h * 65599u + static_cast<unsigned char>(text[i]);
    return h ^ (h >> 16);
}

}  // namespace myextapis
