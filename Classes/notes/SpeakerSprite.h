// The speaker meter: one row of 7 blocks lit by note velocity, with a marker that slides back along it.
#pragma once

#include <array>

#include "MeterTimer.h"
#include "stage/Layer.h"

namespace stage {
class Sprite;
class SpriteBatchNode;
}  // namespace stage

class SpeakerSprite : public stage::Layer {
public:
    static constexpr int kBlocks = 7;

    // A meter (the type is only stored) that advances itself every frame, autoreleased.
    static SpeakerSprite* create(int type);
    using Layer::init;
    bool init(int type);

    // Lays the row out in `rect` (origin is its centre).
    void setDisplayRect(const stage::Rect& rect);
    const stage::Rect& getDisplayRect() const { return displayRect; }
    // Raises the level to the velocity's (the note, the int and the bool are not used).
    void fireNote(int note, int channel, int velocity, bool on);
    // Advances the fall (every 50 ms) and the marker (every 10 ms).
    void updateDeltaTime(double ms);
    // Calls updateDeltaTime with the frame time.
    void update(float dt) override;

    int getLevel() const { return level; }
    int getPeakLevel() const { return peakLevel; }
    int getType() const { return type; }
    stage::Sprite* getBlock(int i) const { return blocks[i]; }
    stage::Sprite* getPeakSprite() const { return peakSprite; }

private:
    // x of cell i's centre.
    float cellX(double i) const;
    // Shows the blocks up to the level, then lowers it by one.
    void fallStep();
    // Sinks the marker by a tenth while above the level and slides it.
    void peakStep();

    stage::SpriteBatchNode* blockBatch = nullptr;  // child holding the blocks, or null
    stage::SpriteBatchNode* peakBatch = nullptr;   // child holding the marker, or null
    stage::Rect displayRect{64, 120, 720, 120};    // origin is the centre
    stage::Rect cellRect;                          // size of one block cell
    std::array<stage::Sprite*, kBlocks> blocks{};  // left to right (null without the picture)
    stage::Sprite* peakSprite = nullptr;           // the marker, or null
    int level = 0;                                 // 0 to 7
    int peakLevel = 0;                             // tenths, 0 to 70
    MeterTimer fallTimer{50, 50};                  // fall clock, starts full
    MeterTimer peakTimer{10, 100};                 // marker clock, starts full
    int type = 0;                                  // stored only
};
