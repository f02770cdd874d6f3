// The speaker meter: one row of 7 blocks lit by note velocity, with a marker that slides back along it.
#pragma once

#include <array>

#include "LevelMeter.h"

class SpeakerSprite : public LevelMeter {
public:
    static constexpr int kBlocks = 7;

    // A meter (the type is only stored) that advances itself every frame, autoreleased.
    static SpeakerSprite* create(int type);
    using LevelMeter::init;
    bool init(int type);

    // Lays the row out in `rect` (origin is its centre).
    void setDisplayRect(const stage::Rect& rect);
    // Raises the level to the velocity's (the note, the int and the bool are not used).
    void fireNote(int note, int channel, int velocity, bool on);
    // Calls updateDeltaTime with the frame time.
    void update(float dt) override;

    int getLevel() const { return level; }
    int getPeakLevel() const { return peakLevel; }
    stage::Sprite* getBlock(int i) const { return blocks[i]; }
    stage::Sprite* getPeakSprite() const { return peakSprite; }

private:
    // x of cell i's centre.
    float cellX(double i) const;
    void fallStep() override;
    void peakStep() override;

    std::array<stage::Sprite*, kBlocks> blocks{};  // left to right (null without the picture)
    stage::Sprite* peakSprite = nullptr;           // the marker, or null
    int level = 0;                                 // 0 to 7
    int peakLevel = 0;                             // tenths, 0 to 70
};
