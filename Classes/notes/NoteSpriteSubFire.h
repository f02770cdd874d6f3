// The fire of a held note: sparks streaming sideways from the note in both directions, bursting outwards
// as they fade once stopped.
#pragma once

#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

class NoteSpriteSubFire : public stage::Layer {
public:
    static constexpr int kSparks = 32;      // sparks, in pairs
    static constexpr int kPeriodMs = 2500;  // each pair streams out once in this time
    static constexpr int kFadeMs = 800;     // the fade after the stop

    // A new autoreleased fire at the point with sparks `size` points high; null without its picture.
    static NoteSpriteSubFire* create(const stage::Vec2& point, int size);
    using stage::Layer::init;
    bool init(const stage::Vec2& point, int size);

    // Starts the fade once; the fire removes itself when it ends. The argument is ignored.
    void stopFire(bool now);
    // Burns again.
    void startFire();
    // Advances the sparks or the fade.
    void update(float dt) override;

    stage::SpriteBatchNode* getBatch() const { return batch; }
    bool isStopped() const { return stopped; }

protected:
    NoteSpriteSubFire() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

private:
    // Places every spark for the current time and fade.
    void layout();

    stage::SpriteBatchNode* batch = nullptr;  // one batch of the spark picture (a child)
    stage::Sprite* sparks[kSparks] = {};      // the sparks, children of the batch
    double fadeTime = 0;                      // seconds of fade, 0 while burning
    double elapsed = 0;                       // seconds of burning
    float size = 0;                           // spark height, points
    int baseOpacity = 128;                    // opacity of a fresh spark
    bool stopped = false;                     // stopFire has run
};
