// One suggested search keyword and the number the server sends with it.
#pragma once

#include <string>

#include "stage/Ref.h"

class KeyWordItem : public stage::Ref {
public:
    std::string word;  // the keyword
    int number = 0;    // the server's number for it

    // A new empty item, autoreleased.
    static KeyWordItem* create() { return stage::createAutoreleased<KeyWordItem>(); }
    bool init() { return true; }
};
