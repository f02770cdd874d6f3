// The duel's status box: one row per player (player 0 above) with the instrument icon, the name and
// a level meter or, for panel type 2, a score.
#pragma once

#include <array>

#include "stage/Layer.h"

namespace stage {
class LabelTTF;
}  // namespace stage

class MySpriteEx;
class SpeakerSprite;
struct AppUIDefinition;

class PlayerPanel : public stage::Layer {
public:
    // A panel of `type` (2: scores, else level meters), autoreleased; null on failure.
    static PlayerPanel* create(int type);
    using Layer::init;
    bool init(int type);

    // Names row 0 or 1 and gives it the instrument's icon when it has one; other rows are ignored.
    void setPlayer(int index, const char* name, int instrument);
    // A short pulse on the row's meter.
    void playNoteStart(int index, int instrument);
    void playNoteEnd(int index, int instrument) { (void)index, (void)instrument; }
    // The row's score, for type 2.
    void setPlayerScore(int index, int score);
    void refreshStatus() {}

    stage::LabelTTF* getNameLabel(int index) const { return names[static_cast<size_t>(index)]; }
    MySpriteEx* getIcon(int index) const { return icons[static_cast<size_t>(index)]; }
    stage::LabelTTF* getScoreLabel(int index) const { return scores[static_cast<size_t>(index)]; }
    SpeakerSprite* getMeter(int index) const { return meters[static_cast<size_t>(index)]; }

private:
    PlayerPanel() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // One row at height y: icon, score or meter, and the name `rise` above them.
    void addRow(int index, float y, float rise, int c, float m, float textX, float width);
    // Whether index names a row.
    static bool isRow(int index) { return index == 0 || index == 1; }

    std::array<stage::LabelTTF*, 2> names = {};   // children, player 0 and 1
    std::array<MySpriteEx*, 2> icons = {};        // children
    std::array<stage::LabelTTF*, 2> scores = {};  // children for type 2
    std::array<SpeakerSprite*, 2> meters = {};    // children for other types
    AppUIDefinition* ui = nullptr;                // shared screen metrics
    int type = 0;                                 // the argument of create
    stage::Size panelSize;                        // the framed box
};
