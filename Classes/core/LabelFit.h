// Fitting a label into the room its neighbours leave it on a line.
#pragma once

namespace stage {
class Node;
}

// Moves and shrinks labels so that narrow windows keep them apart; a label that fits stays as it is.
class LabelFit {
public:
    // The drawn span of a label along x, in its parent's space.
    struct Span {
        float left = 0;   // left edge of the text
        float right = 0;  // right edge of the text
    };

    // What `label` draws: a bitmap-font label's laid-out lines, else its content, both scaled about
    // the anchor.
    static Span drawnSpan(const stage::Node& label);
    // Keeps what `label` draws within left..right of its parent's space: wider than that room it
    // shrinks about its anchor to the room's width, then it moves the least way into the room.
    static void fitInto(stage::Node* label, float left, float right);
};
