// Reading the JSON documents of album and play lists, plain or packed, with or without a byte-order mark.
#include "ListDocument.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "AppContext.h"

namespace {

// A JSON number as an int, clamped in double so a huge or fractional number cannot overflow.
int clampedInt(const nlohmann::json& number) {
    // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2, while 1e12 stops at
    // 2147483647.
    return static_cast<int>(std::clamp(number.get<double>(), double(INT_MIN), double(INT_MAX)));
}

}  // namespace

nlohmann::json readListDocument(const std::string& name) {
    std::vector<uint8_t> bytes;
    // The search finds ".txt" anywhere in the name, not just at its end. A name without it and
    // shorter than 4 characters reads nothing; the size test keeps the subtraction from wrapping
    // round.
    if (name.find(".txt") != std::string::npos)
        AppContext::readDataFromAsset(name, bytes);
    else if (name.size() >= 4)
        AppContext::readPackedDataFromAsset(name.substr(0, name.size() - 4) + ".pls", bytes);
    return parseListText(bytes.data(), bytes.size());
}

nlohmann::json parseListText(const uint8_t* data, size_t length) {
    if (!data) return nlohmann::json(nlohmann::json::value_t::discarded);
    size_t start = 0;
    if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) start = 3;
    // The last argument turns exceptions off, so bad text, or no bytes at all after a failed read,
    // gives a discarded value instead of a throw.
    return nlohmann::json::parse(data + start, data + length, nullptr, false);
}

std::string jsonText(const nlohmann::json& object, const char* key, const std::string& fallback) {
    // A discarded document is not an object either, so callers may pass one on and get the
    // fallback.
    if (!object.is_object()) return fallback;
    auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : fallback;
}

int jsonInt(const nlohmann::json& object, const char* key, int fallback) {
    if (!object.is_object()) return fallback;
    auto member = object.find(key);
    if (member == object.end() || !member->is_number()) return fallback;
    return clampedInt(*member);
}

std::string jsonTextAt(const nlohmann::json& array, size_t index, const std::string& fallback) {
    // The order of the tests matters: indexing a const array past its end is undefined, so the
    // size is checked before the element's type.
    if (!array.is_array() || index >= array.size() || !array[index].is_string()) return fallback;
    return array[index].get<std::string>();
}

int jsonIntAt(const nlohmann::json& array, size_t index, int fallback) {
    if (!array.is_array() || index >= array.size() || !array[index].is_number()) return fallback;
    return clampedInt(array[index]);
}
