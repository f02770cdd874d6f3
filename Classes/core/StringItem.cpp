// One key/text pair of the localisation table.
#include "StringItem.h"

StringItem* StringItem::create() {
    return stage::createAutoreleased<StringItem>();
}

bool StringItem::init() {
    key.clear();
    text.clear();
    return true;
}
