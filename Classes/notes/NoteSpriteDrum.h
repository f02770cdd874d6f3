// The drum kit's note: the picture of its drum falling in that drum's column, or waiting on its pad while
// its bubble grows.
#pragma once

#include <string>

#include "NoteSprite.h"
#include "NoteTrack.h"

struct AppUIDefinition;
class MySpriteEx;

class NoteSpriteDrum : public NoteSprite {
public:
    static constexpr int kShowDuration = 800;  // ms of flight after the hit

    // A new autoreleased drum note; null when its pictures cannot be loaded.
    static NoteSpriteDrum* create();
    ~NoteSpriteDrum() override;

    bool init() override;
    bool initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                    const stage::Vec2& point) override;
    void hitSprite() override;
    void resetSprite() override;
    bool isHit() override { return hit; }
    void setLyricsWord(const char*) override {}
    void addDrumEffect(int weight) override { drumWeight = weight; }
    bool isHitInSrite(int x, int y) override;
    void updateSprite(float dt, float tick) override;

    // Moves the picture and the bubble together.
    void setPosition(const stage::Vec2& point) override;
    using stage::Node::setPosition;

    // The column of a pad without keyboard, for the current play mode.
    static int columnOfPad(int pad);

    const NoteTrack& getTrack() const { return track; }
    MySpriteEx* getPicture() const { return picture; }
    MySpriteEx* getBubble() const { return bubble; }
    const std::string& getPictureName() const { return pictureName; }

protected:
    NoteSpriteDrum() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

private:
    // The flight and fade after the hit; removes the sprite at 800 ms.
    void afterHitStep(float dt);

    float scaleUp = 0.5f;                     // how much the bubble grows in the last 800 ms
    NoteTrack track;                          // start, end, position and look-ahead
    MySpriteEx* picture = nullptr;            // the drum picture, retained
    MySpriteEx* bubble = nullptr;             // the (transparent until hit) bubble, retained
    float bubbleBaseScale = 0.75f;            // the bubble's scale at rest; the fitted scale after a fit
    float pictureScale = 1;                   // the picture's scale at rest
    bool hit = false;                         // hitSprite ran since the reset
    AppUIDefinition* uiDefinition = nullptr;  // shared metrics; not owned
    stage::Vec2 afterHitVelocity{0, -10};     // drift after the hit, points per ms
    int drumWeight = 0;                       // value given to addDrumEffect
    stage::Vec2 hitPosition;                  // where the note was hit
    float afterHitElapsed = 0;                // ms since the hit
    std::string pictureName = "drum128_bass1.png";  // the drum picture of the last note that named one
};
