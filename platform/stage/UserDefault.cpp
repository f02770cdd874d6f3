// The typed key/value settings store, kept in an XML file in the writable directory.
#include "UserDefault.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <sstream>

#include "FileUtils.h"

namespace stage {

namespace {

constexpr const char* kFileName = "game2.lib";
constexpr const char* kRootName = "userDefaultRoot";
// Values come back byte for byte: one made only of spaces is kept, and line ends are not rewritten.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

// Keys become element names, so only XML names are accepted (anything else would corrupt the file).
bool isValidKey(const std::string& key) {
    auto isStart = [](unsigned char c) {
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c >= 0x80;
    };
    auto isInner = [&](unsigned char c) {
        return isStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    if (key.empty() || !isStart(static_cast<unsigned char>(key[0]))) return false;
    for (unsigned char c : key)
        if (!isInner(c)) return false;
    return true;
}

// Parses the whole text as a number; false when it is not one (or out of range).
template <class T>
bool parseNumber(const char* text, T& value) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && ptr != text;
}

// Shortest text that reads back as the same value.
template <class T>
std::string formatNumber(T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

template <class T>
T numberOr(const char* text, T defaultValue) {
    T value{};
    return text && parseNumber(text, value) ? value : defaultValue;
}

}  // namespace

UserDefault* UserDefault::shared() {
    if (!instance()) instance().reset(new UserDefault());
    return instance().get();
}

void UserDefault::purgeSharedUserDefault() {
    instance().reset();
}

std::string UserDefault::getXMLFilePath() {
    return FileUtils::shared()->getWritablePath() + kFileName;
}

// A missing or unreadable file, or one of another shape, reads as an empty store.
UserDefault::UserDefault() {
    std::vector<uint8_t> bytes;
    bool loaded = FileUtils::shared()->readFile(getXMLFilePath(), bytes) &&
                  doc_.load_buffer(bytes.data(), bytes.size(), kParseOptions) && doc_.child(kRootName);
    if (!loaded) {
        doc_.reset();
        doc_.append_child(kRootName);
    }
    root_ = doc_.child(kRootName);
}

const char* UserDefault::findValue(const std::string& key) const {
    pugi::xml_node node = root_.child(key.c_str());
    return node ? node.child_value() : nullptr;
}

void UserDefault::setValue(const std::string& key, const std::string& text) {
    if (!isValidKey(key)) {
        std::fprintf(stderr, "stage: settings key \"%s\" is not usable, value dropped\n", key.c_str());
        return;
    }
    pugi::xml_node node = root_.child(key.c_str());
    if (!node) node = root_.append_child(key.c_str());
    node.text().set(text.c_str());
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const char* text = findValue(key);
    if (!text) return defaultValue;
    std::string value(text);
    if (value == "true") return true;
    if (value == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return numberOr(findValue(key), defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return numberOr(findValue(key), defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return numberOr(findValue(key), defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const char* text = findValue(key);
    return text ? std::string(text) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setValue(key, formatNumber(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setValue(key, formatNumber(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setValue(key, formatNumber(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}

bool UserDefault::flush() {
    // A declaration naming the encoding keeps even an empty store's file at 50 bytes or more, the least a
    // packed copy of it may hold.
    if (doc_.first_child().type() != pugi::node_declaration) {
        pugi::xml_node declaration = doc_.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
    }
    std::ostringstream xml;
    doc_.save(xml, "    ", pugi::format_default, pugi::encoding_utf8);
    std::string text = xml.str();
    bool ok =
        FileUtils::shared()->writeFile(getXMLFilePath(), std::vector<uint8_t>(text.begin(), text.end()));
    if (!ok) std::fprintf(stderr, "stage: cannot write %s\n", getXMLFilePath().c_str());
    return ok;
}

}  // namespace stage
