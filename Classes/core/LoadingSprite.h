// The busy indicator of the lists: ten stars turning on a circle, with an optional caption.
#pragma once

#include <vector>

#include "stage/Layer.h"

namespace stage {
class LabelTTF;
class Sprite;
class SpriteBatchNode;
}  // namespace stage

// The layer stands at the circle's centre, so its position is the centre.
class LoadingSprite : public stage::Layer {
public:
    // An indicator turning around `centre`, autoreleased.
    static LoadingSprite* create(const stage::Vec2& centre, int radius);
    using Layer::init;
    bool init(const stage::Vec2& centre, int radius);

    // Shows `text` at the centre (the caption is made on first use); null removes the caption.
    void setString(const char* text);
    // Turns the stars on by the frame time.
    void update(float dt) override;

    double getSpinTime() const { return spinTime; }
    const std::vector<stage::Sprite*>& getStars() const { return stars; }
    stage::LabelTTF* getCaption() const { return caption; }

private:
    // Places the stars for the current spin time.
    void layoutStars();

    stage::SpriteBatchNode* starBatch = nullptr;  // child holding the stars; null without the picture
    std::vector<stage::Sprite*> stars;            // children of starBatch
    double spinTime = 0;                          // seconds since the indicator was made
    int radius = 0;                               // of the circle, in points
    stage::LabelTTF* caption = nullptr;           // child, or null
};
