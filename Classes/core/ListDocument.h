// Reading the JSON documents of album and play lists, plain or packed, with or without a byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// The parsed document: plain text for a name containing ".txt", else the packed asset with ".pls" in
// place of the last 4 characters. A leading UTF-8 byte-order mark is dropped. Discarded when it cannot
// be read or parsed.
nlohmann::json readListDocument(const std::string& name);
// The document held in `length` bytes at `data`, a leading UTF-8 byte-order mark dropped; discarded
// when it is not valid JSON.
nlohmann::json parseListText(const uint8_t* data, size_t length);
// The member's text, or `fallback` when it is absent or not a string.
std::string jsonText(const nlohmann::json& object, const char* key, const std::string& fallback = "");
// The member's integer, or `fallback` when it is absent or not a number.
int jsonInt(const nlohmann::json& object, const char* key, int fallback);
// The array's element at `index` as text, or `fallback` when it is absent or not a string.
std::string jsonTextAt(const nlohmann::json& array, size_t index, const std::string& fallback = "");
// The array's element at `index` as an integer, or `fallback` when it is absent or not a number.
int jsonIntAt(const nlohmann::json& array, size_t index, int fallback);
