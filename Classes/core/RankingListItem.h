// One row of the ranking the ranking server sends: a player, two lines about them and their score.
#pragma once

#include <string>

#include "stage/Ref.h"

class RankingListItem : public stage::Ref {
public:
    std::string name;        // the player's name
    std::string firstInfo;   // first line about the player
    std::string secondInfo;  // second line about the player
    int score = 0;           // the player's total score

    // A new empty row, autoreleased.
    static RankingListItem* create() { return stage::createAutoreleased<RankingListItem>(); }
    bool init() { return true; }
};
