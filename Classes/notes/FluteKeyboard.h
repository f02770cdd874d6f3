// A multi-touch flute: a body picture, a strip and sixteen finger holes for the naturals 72 to 98 in
// two rows, reporting presses and releases to a key delegate.
#pragma once

#include <memory>
#include <vector>

#include "stage/Layer.h"
#include "stage/RefArray.h"

namespace stage {
class Touch;
}  // namespace stage
class FluteKey;
class MySpriteEx;
class PianoKeyDelegate;

class FluteKeyboard : public stage::Layer {
public:
    static constexpr int kLowNote = 72;   // first hole
    static constexpr int kHighNote = 98;  // last hole
    static constexpr int kLabelZ = 60;    // octave labels
    static constexpr int kKeyZ = 9;       // holes

    // An empty touch layer; autoreleased, null on failure.
    static FluteKeyboard* create();
    bool init() override;

    // Stores the receiver and hands it to every hole.
    void setDelegate(PianoKeyDelegate* receiver);
    // Builds the body, the strip, the holes and their labels; `mirror` is the second layout's mirror point
    // (the hole count is fixed: every natural from 72 to 98).
    void setKeyboardRectEx(const stage::Rect& rect, const stage::Vec2& mirror, int count, int centre);
    // The other of the two layouts, flying in from the point.
    void switchLayoutEx(const stage::Vec2& from);
    // Two rows, the second below the first about y 0.
    void doAnimationLayoutEx1(const stage::Vec2& from, bool fromPoint);
    // Two rows, the second mirrored about the mirror point's y.
    void doAnimationLayoutEx2(const stage::Vec2& from, bool fromPoint);
    // An octave label "C<n>" tagged with the note, just under (x, y).
    void addLabel(int note, float x, float y, const stage::Rect& rect);
    // Moves, turns and anchors the label of the note, if present.
    void setLabelPosition(int note, const stage::Vec2& at, float rotation, const stage::Vec2& anchor);

    FluteKey* getKeyByNote(int note) const;
    stage::Vec2 getKeyLocatonByNote(int note) const;
    stage::Vec2 getKeyPositionByNote(int note) const;
    // Where a note of the hole aims, (0, 0) without one.
    stage::Vec2 getKeyCenterPosByNote(int note) const;

    // Holes of the note down, every other up, telling the delegate.
    void pressKeyDown(int note);
    // The holes of the note take the owner; the first not down goes down silently for holdMs (0: until
    // released).
    void pressKeyByNote(int note, int owner, int holdMs);
    // The first down hole of the note and owner comes up silently.
    void releaseKeyByNote(int note, int owner);
    // Every hole up, telling the delegate.
    void releaseAllKeys();
    // The first hole at the point that is up goes down, telling the delegate.
    void pressKeyByPoint(const stage::Vec2& point);
    // The first hole at the point that is down comes up, telling the delegate.
    void releaseKeyByPoint(const stage::Vec2& point);
    // Whether the same hole (or none) lies under both points.
    bool isSameKeyInPoint(const stage::Vec2& a, const stage::Vec2& b) const;

    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    const stage::RefArray<FluteKey>& getKeys() const { return *keys; }
    int getWhiteCount() const { return whiteCount; }
    int getBlackCount() const { return blackCount; }
    int getCentreNote() const { return centreNote; }
    MySpriteEx* getBackground() const { return background; }
    MySpriteEx* getStrip() const { return strip; }

private:
    // Which holes a point search accepts.
    enum class KeyState { any, up, down };
    // The first hole at the point in that state, sharps first; null for none.
    FluteKey* findKeyAt(const stage::Vec2& point, KeyState state) const;
    // Both layouts: the second row, the body and the strip at `lowerY`.
    void layoutRows(int lowerY, const stage::Vec2& from, bool fromPoint);
    // A picture sized to the rectangle's width and height, or with the body's scale.
    MySpriteEx* addPicture(const char* name, const stage::Vec2& at);

    PianoKeyDelegate* delegate = nullptr;             // receiver of touch presses; not owned
    stage::Rect keyboardRect;                         // as given to setKeyboardRectEx
    std::unique_ptr<stage::RefArray<FluteKey>> keys;  // the holes, low to high
    int whiteCount = 0;                               // natural holes
    int blackCount = 0;                               // holes less the natural ones
    int centreNote = 66;                              // as given to setKeyboardRectEx
    bool layoutToggle = true;                         // the next switch shows the first layout
    MySpriteEx* background = nullptr;                 // the body (child), null when missing
    MySpriteEx* strip = nullptr;                      // the strip (child), null when missing
    stage::Vec2 mirrorPoint;                          // the second layout mirrors about its y
};
