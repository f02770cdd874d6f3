// The light beam a falling note draws from the spin point in its last moments.
#pragma once

#include <string>

#include "stage/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

class NoteBeam {
public:
    int beamTime = 600;               // ms before the note time the beam is shot
    int elapsed = 0;                  // ms since the beam was shot, 0 when none
    float scaleX = 1;                 // horizontal scale of the beam
    stage::Size size;                 // the picture's size
    stage::Sprite* sprite = nullptr;  // the beam picture, retained; a child of the note only while shown

    NoteBeam() = default;
    NoteBeam(const NoteBeam&) = delete;
    NoteBeam& operator=(const NoteBeam&) = delete;
    ~NoteBeam();

    // Makes the picture at opacity 50 with the given horizontal scale; false when it cannot be loaded.
    bool init(const std::string& picture, float horizontalScale);
    // Removes the beam and sets the look: opacity 70 and 150 ms with the demo look, else 50 and 600 ms
    // (or `normalTime`).
    void reset(bool demoLook, int normalTime, const stage::Color3B& colour);
    // Puts the beam on `note` at `origin`, pointing down and still short.
    void shoot(stage::Node* note, const stage::Vec2& origin);
    // Takes the frame's ms and aims the beam from `origin` at `target`, stretched to reach it.
    void aim(int frameMs, const stage::Vec2& target, const stage::Vec2& origin, bool hit, bool demoLook);
    // Takes the beam off the note (no cleanup).
    void remove();
};
