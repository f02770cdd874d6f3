// One key/text pair of the localisation table.
#pragma once

#include <string>

#include "stage/Ref.h"

class StringItem : public stage::Ref {
public:
    std::string key;   // lookup key, often the English text itself
    std::string text;  // text shown for the key

    // A new autoreleased item with both strings empty.
    static StringItem* create();
    // Empties both strings.
    bool init();
};
