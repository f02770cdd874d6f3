// A cell of the drum step sequencer: the drum picture of its note and a bubble that pops when it plays.
#pragma once

#include "stage/Layer.h"

namespace stage {
class Sprite;
}

class MySpriteEx;

class NoteBeatSprite : public stage::Layer {
public:
    stage::Vec2 cell;  // row and column in the step sequencer

    // A plain drum pad with a hidden bubble, autoreleased.
    static NoteBeatSprite* create();
    bool init() override;

    // Shows the drum picture of `note`.
    void setNote(int note);
    // Fits both pictures to w wide (h is not used).
    void setSize(float w, float h);
    // Pops the bubble for ms.
    void fireBeatNote(int ms);
    // Hides the bubble.
    void fireComplete();
    // Grows and fades the bubble.
    void update(float dt) override;

    // The drum picture of a note: kit pieces by General MIDI number, else the plain pad.
    static const char* pictureForNote(int note);
    MySpriteEx* getPadSprite() const { return padSprite; }
    stage::Sprite* getBubbleSprite() const { return bubbleSprite; }

private:
    MySpriteEx* padSprite = nullptr;        // drum picture (child), or null
    stage::Sprite* bubbleSprite = nullptr;  // bubble picture (child), or null
    float bubbleScale = 1;                  // bubble scale at the pop's start
    int durationMs = 0;                     // pop length; 0 when idle
    int elapsedMs = 0;                      // since the pop
    float width = 0;                        // width set, 0 before setSize
};
