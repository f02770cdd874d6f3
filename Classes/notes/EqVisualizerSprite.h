// The equaliser meter: 24 bands of up to 10 levels lit by the notes that sound, with a marker per band
// that sinks slowly behind its band.
#pragma once

#include <array>

#include "LevelMeter.h"

class EqVisualizerSprite : public LevelMeter {
public:
    static constexpr int kBands = 24;
    static constexpr int kLevels = 10;

    // Type 1: blocks and block markers; type 2: red star markers; others: star markers. Autoreleased.
    static EqVisualizerSprite* create(int type);
    using LevelMeter::init;
    bool init(int type);

    // Lays the meter out in `rect` (origin is its centre).
    void setDisplayRect(const stage::Rect& rect);
    // Raises the band of `note` to the velocity's level (the int and the bool are not used).
    void fireNote(int note, int channel, int velocity, bool on);

    // Band of a note: notes 40 to 85 spread over 24 bands, others clamped.
    static int bandOfNote(int note);
    int getBandLevel(int band) const { return bandLevels[band]; }
    int getPeakLevel(int band) const { return peakLevels[band]; }
    // Block (band, level) of type 1; null for the other types.
    stage::Sprite* getBlock(int band, int level) const;
    stage::Sprite* getPeak(int band) const { return peaks[band]; }

private:
    // The 240 blocks of type 1.
    void buildBlocks();
    // The 24 markers of `picture` at `opacity`.
    void buildPeaks(const char* picture, int opacity);
    void fallStep() override;
    void peakStep() override;
    // Moves marker b to its level.
    void placePeak(int band);
    // x of the cells of band b.
    float peakX(int band) const;
    // Leftmost x and bottom y of the display rectangle.
    float left() const;
    float bottom() const;

    std::array<stage::Sprite*, kBands * kLevels> blocks{};  // band-major; type 1 only
    std::array<stage::Sprite*, kBands> peaks{};             // one marker a band (null without the picture)
    std::array<int, kBands> bandLevels{};                   // 0 to 10
    std::array<int, kBands> peakLevels{};                   // tenths of a level, 0 to 100
    int blockOffset = 0;                                    // x inset of the first cell, doubled
};
