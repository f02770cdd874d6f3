// The localisation table: key to text pairs loaded from one JSON file per language.
#pragma once

#include "StringItem.h"
#include "stage/RefArray.h"

class LocalizationTool {
public:
    LocalizationTool() = default;
    LocalizationTool(const LocalizationTool&) = delete;
    LocalizationTool& operator=(const LocalizationTool&) = delete;

    // Replaces the table with the file's members in document order (a leading UTF-8 byte-order mark
    // is skipped); a missing or invalid file leaves the table empty and answers false.
    bool loadStrings(const char* fileName);
    // Text of the first item whose key equals `key` byte for byte; null when none does.
    const char* getLocalizateString(const char* key) const;
    // Number of items in the table.
    size_t count() const { return items_.count(); }

private:
    stage::RefArray<StringItem> items_;  // key/text pairs in file order
};
