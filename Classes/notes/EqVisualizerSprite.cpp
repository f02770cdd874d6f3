// The equaliser meter: 24 bands of up to 10 levels with sinking markers.
#include "EqVisualizerSprite.h"

#include <algorithm>

#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

constexpr char kBlockPicture[] = "eq_block128.png";
constexpr int kLowestNote = 40;  // notes below share the first band
constexpr int kNoteSpan = 45;    // notes above 40 + 45 share the last band
// Block markers keep this opacity, while star markers start at theirs and brighten with their
// height in placePeak.
constexpr int kBlockMarkerOpacity = 120;
constexpr int kStarMarkerOpacity = 10;

}  // namespace

EqVisualizerSprite* EqVisualizerSprite::create(int type) {
    return stage::createAutoreleased<EqVisualizerSprite>(type);
}

// The type must be stored first, since the building and the layout both branch on it. Type 1 has
// columns of blocks with block markers; other types show star markers only.
bool EqVisualizerSprite::init(int meterType) {
    if (!LevelMeter::init()) return false;
    type = meterType;
    if (type == 1) {
        buildBlocks();
        buildPeaks(kBlockPicture, kBlockMarkerOpacity);
    } else {
        buildPeaks(type == 2 ? "red_star32.png" : "star2_64.png", kStarMarkerOpacity);
    }
    // Runs after the markers exist, because the layout takes its scale from the first marker's
    // picture width.
    setDisplayRect(displayRect);
    return true;
}

void EqVisualizerSprite::buildBlocks() {
    blockBatch = stage::SpriteBatchNode::create(kBlockPicture, kBands * kLevels);
    if (!blockBatch) return;
    addChild(blockBatch);
    // Blocks are stored band by band from the bottom level up, so band 3, level 4 is at index 34.
    for (int b = 0; b < kBands; ++b)
        for (int l = 0; l < kLevels; ++l) blocks[b * kLevels + l] = addBlock(blockBatch, l, kLevels);
}

void EqVisualizerSprite::buildPeaks(const char* picture, int opacity) {
    peakBatch = stage::SpriteBatchNode::create(picture, kBands);
    if (!peakBatch) return;
    addChild(peakBatch);
    for (stage::Sprite*& peak : peaks) peak = addMarker(peakBatch, opacity);
}

stage::Sprite* EqVisualizerSprite::getBlock(int band, int level) const {
    return blocks[band * kLevels + level];
}

// The display rectangle's origin is its centre, not a corner: a centre of 200 and a width of 120
// put the left edge at 140.
float EqVisualizerSprite::left() const {
    return displayRect.origin.x - displayRect.size.width / 2;
}

float EqVisualizerSprite::bottom() const {
    return displayRect.origin.y - displayRect.size.height / 2;
}

void EqVisualizerSprite::setDisplayRect(const stage::Rect& rect) {
    displayRect = rect;
    stage::Size cell(rect.size.width / kBands, rect.size.height / kLevels);
    cellRect = stage::Rect(0, 0, cell.width, cell.height);
    stage::Sprite* sample = peaks[0];
    float pictureWidth = sample ? sample->getContentSize().width : 0;
    // Without a marker picture there is nothing to scale by; the new rectangle and cell size are
    // kept, but no sprite moves.
    if (pictureWidth <= 0) return;
    if (type == 1) {
        blockOffset = static_cast<int>(cell.width * cell.width / pictureWidth);
        for (stage::Sprite* block : blocks) scaleToCell(block, cell);
        for (stage::Sprite* peak : peaks) scaleToCell(peak, cell);
        for (int b = 0; b < kBands; ++b)
            for (int l = 0; l < kLevels; ++l)
                if (stage::Sprite* block = getBlock(b, l))
                    block->setPosition(peakX(b), bottom() + static_cast<float>(l) * cell.height);
    } else {
        float scale = cell.width / pictureWidth;
        blockOffset = static_cast<int>(cell.width * scale);
        for (stage::Sprite* peak : peaks) peak->setScale(scale);
    }
    // Block markers wait on top of the full column, star markers on the middle line, until they move.
    float y = type == 1 ? bottom() + kLevels * cell.height : rect.origin.y;
    for (int b = 0; b < kBands; ++b) peaks[b]->setPosition(peakX(b), y);
}

// Half of blockOffset is an integer division: an offset of 3 adds 1, so band 2 with cells 10 wide
// lies 21 right of the left edge.
float EqVisualizerSprite::peakX(int band) const {
    return left() + static_cast<float>(blockOffset / 2) + static_cast<float>(band) * cellRect.size.width;
}

// Marker levels count tenths of a cell, so 35 stands three and a half cells above the bottom. For
// stars it also gives an opacity of 80; the highest level, 100, gives 210, which still fits the
// byte.
void EqVisualizerSprite::placePeak(int band) {
    stage::Sprite* peak = peaks[band];
    if (!peak) return;
    peak->setPosition(peakX(band),
                      bottom() + static_cast<float>(peakLevels[band]) / 10 * cellRect.size.height);
    if (type != 1) peak->setOpacity(static_cast<uint8_t>(kStarMarkerOpacity + peakLevels[band] * 2));
}

int EqVisualizerSprite::bandOfNote(int note) {
    // Scales 46 clamped steps onto 24 bands: note 60 gives 20 * 24 / 45 = 10. Note 85 and above
    // would give 24, hence the cap at 23 on the next line.
    int band = std::clamp(note - kLowestNote, 0, kNoteSpan) * kBands / kNoteSpan;
    return std::min(band, kBands - 1);
}

void EqVisualizerSprite::fireNote(int note, int, int velocity, bool) {
    int band = bandOfNote(note);
    // Velocity 100 gives level 7 and 127 gives 9, while anything below 13 rounds down to 0 and
    // leaves the band as it was.
    int level = std::clamp(velocity * kLevels / 128, 0, kLevels);
    bandLevels[band] = std::max(level, bandLevels[band]);
    peakLevels[band] = std::max(peakLevels[band], bandLevels[band] * 10);
}

void EqVisualizerSprite::fallStep() {
    for (int b = 0; b < kBands; ++b) {
        // Drawn before the level drops, so a new note shows its full height for one step. Levels
        // sink for the star types too, as peakStep compares against them.
        if (type == 1) showUpTo(&blocks[b * kLevels], kLevels, bandLevels[b]);
        if (bandLevels[b] > 0) --bandLevels[b];
    }
}

void EqVisualizerSprite::peakStep() {
    for (int b = 0; b < kBands; ++b) {
        // A marker sinks a tenth of a level per step and rests on its column: at 70 over a band
        // level of 6 it takes ten steps to reach 60.
        if (peakLevels[b] > 10 * bandLevels[b]) --peakLevels[b];
        placePeak(b);
    }
}
