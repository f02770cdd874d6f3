// Reading the JSON documents of album and play lists, plain or packed, with or without a byte-order mark.
#include "ListDocument.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "AppContext.h"

nlohmann::json readListDocument(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (name.find(".txt") != std::string::npos)
        AppContext::readDataFromAsset(name, bytes);
    else if (name.size() >= 4)
        AppContext::readPackedDataFromAsset(name.substr(0, name.size() - 4) + ".pls", bytes);
    size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    return nlohmann::json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), nullptr,
                                 false);
}

std::string jsonText(const nlohmann::json& object, const char* key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : fallback;
}

int jsonInt(const nlohmann::json& object, const char* key, int fallback) {
    if (!object.is_object()) return fallback;
    auto member = object.find(key);
    if (member == object.end() || !member->is_number()) return fallback;
    // Clamped in double, so a huge or fractional number cannot overflow the conversion.
    return static_cast<int>(std::clamp(member->get<double>(), double(INT_MIN), double(INT_MAX)));
}
