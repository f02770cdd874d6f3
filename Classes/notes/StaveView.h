// A music staff that scrolls with time: notes travel to its hit line (game, drums, guitar) or are
// written there and drift toward the clef (free play).
#pragma once

#include <memory>
#include <string>

#include "stage/LayerColor.h"
#include "stage/RefArray.h"

namespace stage {
class Sprite;
}  // namespace stage
class FluteKeyboard;
class PianoKeyDelegate;
class PianoKeyboard;
class StaveNoteSprite;
struct AppUIDefinition;

class StaveView : public stage::LayerColor {
public:
    static constexpr int kGame = 0;      // mode: coming notes are hit on the line
    static constexpr int kFreePlay = 1;  // mode: played notes drift to the clef
    static constexpr int kDrums = 2;     // mode: eight drum rows
    static constexpr int kGuitar = 3;    // mode: six strings

    // A staff `width` wide and 16 line spacings high; autoreleased, null on failure.
    static StaveView* create(int lineSpacing, int noteSize, int width, int mode);
    using LayerColor::init;
    bool init(int lineSpacing, int noteSize, int width, int mode);

    // Links the keyboard whose keys the hints point at; in the guitar mode the strings go onto the lines.
    void setKeyboard(PianoKeyboard* linked);
    void setFluteKeyboard(FluteKeyboard* linked) { fluteKeyboard = linked; }
    void setDelegate(PianoKeyDelegate* receiver) { delegate = receiver; }
    // Adds a note reaching the hit line at `timeMs` (negative: now, hit at once).
    StaveNoteSprite* addNote(int note, int unused, int timeMs, int style, const std::string& lyric);
    // Advances the clock and the timer and steps every note, last to first.
    void updateStaveDeltaTime(double seconds);
    // Moves the notes: those not yet hit, then those hit.
    void updateAllNoteSprites(double seconds);
    // The song position the notes are placed by.
    void setCurrentPlayTime(double seconds) { clock = seconds; }
    // Hits every unhit note of that note and time.
    void hitNote(int note, int timeMs, int duration);
    // The first visible unhit note whose square holds one of the n points (view space), or null.
    StaveNoteSprite* getHitInSideNextNote(const stage::Vec2* points, int n) const;
    bool isHitInSideNextNote(const stage::Vec2* points, int n) const;
    // Removes every note from the view and forgets it.
    void removeAllNotes();
    // Whether there is a note at all.
    bool hitCloestNoteInStaveView(const stage::Vec2& point) const;

    const stage::RefArray<StaveNoteSprite>& getNotes() const { return notes; }
    FluteKeyboard* getFluteKeyboard() const { return fluteKeyboard; }
    int getMode() const { return mode; }
    int getDirection() const { return direction; }
    int getLineSpacing() const { return lineSpacing; }
    int getBaseY() const { return baseY; }
    int getHitX() const { return hitX; }
    int getHitLineY() const { return hitLineY; }
    int getClefX() const { return clefX; }
    int getClefWidth() const { return clefWidth; }
    int getSpanMs() const { return spanMs; }
    float getSpeed() const { return speed; }
    double getClock() const { return clock; }
    // Test hook: the clef width the fade near the clef works with.
    void setClefWidth(int width) { clefWidth = width; }

private:
    // Lines, clefs and hit line of the mode.
    void makeLayout();
    // The two five-line staves and their clefs (game and free play).
    void makeStaves();
    // The drum or string lines; the unshown drum picture gives the clef width.
    void makeRows(int count);
    // A line picture `length` by `thickness` (or turned) at a point, opacity given.
    stage::Sprite* addLine(const char* picture, float width, float height, const stage::Vec2& at,
                           uint8_t opacity);
    // The y of a drum note's row.
    int drumRowY(int note) const;
    // Hits one note where it stands.
    void hitNote(StaveNoteSprite* sprite);
    // Shows or hides the star at the note's key for a note `t` ms away.
    void updateHint(StaveNoteSprite* sprite, int t);
    // Whether x lies past the clef's middle, seen from where the notes come.
    bool isPastClef(float x) const;
    // Takes a note out of the view and the array.
    void removeNote(StaveNoteSprite* sprite);
    // The x a note moves to this frame toward the hit line, `t` ms before its time.
    float approach(float x, int t, double dt) const;
    // Notes not yet hit, last to first.
    void updateSpriteBeforeHit(double dt);
    // Notes hit, last to first.
    void updateSpriteAfterHit();
    // The fade of a free-play note near the clef.
    uint8_t clefFade(int x) const;

    int direction = 1;                        // +1: notes move right to left; -1 the other way
    double clock = 0;                         // song position in seconds
    double timer = 0;                         // the view's own running time in seconds
    int centreX = 0;                          // width / 2
    int baseY = 0;                            // middle line of the upper staff
    int lineSpacing = 0;                      // distance between lines
    int rightLimit = 0;                       // width - 10
    int hitLineY = 0;                         // centre of the hit line
    int width = 0;                            // view width
    int hitLineHeight = 0;                    // hit line height
    int clefX = 0;                            // clef place
    int clefHeight = 0;                       // clef height
    int clefWidth = 0;                        // scaled clef width
    int hitX = 0;                             // x of the hit line
    float speed = 0;                          // px per ms, signed by the direction
    stage::RefArray<StaveNoteSprite> notes;   // in the order added
    stage::Sprite* hitLine = nullptr;         // child, null when missing
    int mode = kGame;                         // kGame, kFreePlay, kDrums or kGuitar
    int spanMs = 4000;                        // time a note takes across the width
    PianoKeyboard* keyboard = nullptr;        // the hints' keys; not owned
    FluteKeyboard* fluteKeyboard = nullptr;   // a linked flute keyboard; not owned
    AppUIDefinition* uiDefinition = nullptr;  // UI scale and window width
    PianoKeyDelegate* delegate = nullptr;     // given to the notes; not owned
    int noteSize = 0;                         // height of the note pictures
};
