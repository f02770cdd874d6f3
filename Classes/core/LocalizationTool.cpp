// The localisation table.
#include "LocalizationTool.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "stage/FileUtils.h"

namespace {

using Json = nlohmann::json;
using Pair = std::pair<std::string, std::string>;

// The text after a UTF-8 byte-order mark, or the whole text when it has none.
std::string_view withoutByteOrderMark(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

// The value as shown text: a string as it stands, anything else as JSON.
std::string textOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The root's children in document order, duplicates kept (a tree would keep only one of them);
// false when the text is not valid JSON.
bool parsePairs(std::string_view text, std::vector<Pair>& pairs) {
    std::string key;  // name of the child being read; empty inside an array
    auto collect = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth != 1) return true;
        if (event == Json::parse_event_t::key) {
            key = parsed.get<std::string>();
        } else if (event == Json::parse_event_t::value || event == Json::parse_event_t::object_end ||
                   event == Json::parse_event_t::array_end) {
            pairs.emplace_back(std::exchange(key, {}), textOf(parsed));
        }
        return true;
    };
    return !Json::parse(text, collect, false).is_discarded();
}

}  // namespace

bool LocalizationTool::loadStrings(const char* fileName) {
    items_.clear();
    std::vector<uint8_t> bytes;
    if (!fileName || !stage::FileUtils::shared()->readFile(fileName, bytes)) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<Pair> pairs;
    if (!parsePairs(withoutByteOrderMark(text), pairs)) return false;
    for (auto& [key, value] : pairs) {
        StringItem* item = StringItem::create();
        item->key = std::move(key);
        item->text = std::move(value);
        items_.add(item);
    }
    return true;
}

const char* LocalizationTool::getLocalizateString(const char* key) const {
    if (!key) return nullptr;
    for (size_t i = 0; i < items_.count(); ++i) {
        StringItem* item = items_.at(i);
        if (item->key == key) return item->text.c_str();
    }
    return nullptr;
}
