// The on-screen instrument: a touch layer holding the keys of one layout, the octave buttons, the
// key effect and the geometry queries the note sprites aim with.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "AppContextDelegate.h"
#include "stage/Layer.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

namespace stage {
class Sprite;
class Touch;
}  // namespace stage
struct AppUIDefinition;
class KeyEffect;
class MyButton;
class PianoKey;
class PianoKeyDelegate;

class PianoKeyboard : public stage::Layer, public AppContextDelegate {
public:
    static constexpr int kNoteBaseButtons = 5;  // octave buttons "C2" to "C6"
    static constexpr int kStepRows = 8;         // drum rows of the step sequencer
    static constexpr int kStepColumns = 24;     // steps of the sequencer's loop

    static PianoKeyboard* create();
    ~PianoKeyboard() override;
    bool init() override;

    // --- the plain piano and the key set ---------------------------------------
    // Builds the plain piano of `whiteKeys` white keys around `centre` in `rect` (centre and size).
    void setKeyboardRectEx(const stage::Rect& rect, int whiteKeys, int centre);
    // Only stores the rectangle.
    void setKeyboardRectEx(const stage::Rect& rect);
    const stage::Rect& getKeyboardRect() const { return keyboardRect; }
    // Stores the receiver and hands it to every key.
    void setDelegate(PianoKeyDelegate* receiver);
    PianoKeyDelegate* getDelegate() const { return delegate; }
    const stage::RefArray<PianoKey>* getKeys() const { return keys.get(); }
    int getWhiteKeyCount() const { return whiteKeyCount; }
    int getBlackKeyCount() const { return blackKeyCount; }
    // Note-base buttons off, scrolling layout off, key effects on, indicate-only off.
    void resetKeyboard();
    // Refreshes the lowest and highest key notes (1000 and 0 without keys).
    void updateMaxMinNoteValue();
    int getMinNote() const { return minNote; }
    int getMaxNote() const { return maxNote; }
    int getLayoutIndex() const { return layoutIndex; }

    // --- layouts: each (rectangle, fly-in start point, fly-in flag) -----------------
    // The next layout of the current instrument; unchanged for an instrument without one.
    void switchLayoutEx(const stage::Vec2& pointA, const stage::Vec2& pointB, bool flyIn);
    // The first layout of the current instrument.
    void showKeyboardDefault(const stage::Vec2& pointA, const stage::Vec2& pointB, bool flyIn);
    // The game's one octave 72..83 under the falling notes, with a stop line and indicator buttons.
    void setPianoPlayLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Keys 70..85 across the area, octave buttons above them.
    void setAccordionLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Six fretted strings over the guitar's body, string buttons and a stop line.
    void setGuitartLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Four fretted strings over the violin's body.
    void setViolinLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Six strings of seven zones, the last silent (first-generation game).
    void setGuitarPlayLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // 21 vertical strings 60..95 in C major; the upper half of each sounds its sharp.
    void setHarpLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // 15 horizontal pentatonic strings 60..93; the left half of each sounds its flat.
    void setZitherLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // The nine pads of the drum kit.
    void setDrumLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Twelve holes 72..83 on a diagonal over the flute family's picture.
    void setFluteLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Twelve rings 72..83 in two rows over the ocarina family's picture.
    void setOcarinaLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Arrangements of the plain-piano keys:
    // A straight keyboard, keys 1.3 times as high, flying in from `from` when flyIn.
    void doAnimationLayoutEx1(const stage::Vec2& from, bool flyIn);
    // A straight keyboard bent into a V, keys skewed outward.
    void doAnimationLayoutEx2(const stage::Vec2& from);
    // A ring of keys around `centre`, tops inward (free play's piano).
    void doAnimationLayoutEx3(const stage::Vec2& centre, const stage::Vec2& from);
    // A spiral of growing keys around `centre`.
    void doAnimationLayoutEx4(const stage::Vec2& centre, const stage::Vec2& from);
    // Two columns of sideways keys along the left and right edges.
    void doAnimationLayoutEx5(const stage::Vec2& centre, const stage::Vec2& from);
    // Two rows of double-width keys.
    void doAnimationLayoutEx6(const stage::Vec2& centre, const stage::Vec2& from);

    // --- touches (all of the layer's, as a standard multi-touch handler) -----------
    // Each new finger presses the key under it (and toggles a sequencer cell for the drum kit).
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    // A finger entering another key releases the one it left and presses the new one.
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    // A lifted finger releases the key under its previous point.
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    // As a lifted finger.
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // Presses the first key at the point that is not down (black keys first); answers its note, 0 for none.
    int pressKeyByPoint(const stage::Vec2& point, int holdMs);
    // Releases the first key at the point that is down (black keys first), ending the key effect.
    void releaseKeyByPoint(const stage::Vec2& point);

    // --- song-driven presses ------------------------------------------------------
    // Presses the first key including the note for holdMs, tagging it; no delegate call.
    void pressKeyByNote(int note, int tag, int holdMs);
    // Releases the key the press of that note and tag went to; no delegate call.
    void releaseKeyByNote(int note, int tag);
    // Shows the keys of that note down and every other up, telling the delegate.
    void pressKeyDown(int note);
    // Releases every key, with a pianoKeyUp for each one that was down.
    void releaseAllKeys();

    // --- octave shift ----------------------------------------------------------------
    // Stores the base and sets it on every key.
    void setNoteBase(int base);
    int getNoteBase() const { return noteBase; }
    // Rebuilds the five buttons "C2".."C6", the current one green.
    void showNoteBaseButton();
    bool areNoteBaseButtonsShown() const { return noteBaseButtonsShown; }
    MyButton* getNoteBaseButton(int index) const;
    // The buttons only show the octave, smaller, and ignore taps.
    void enableNoteBaseIndicateOnly(bool indicateOnly);
    bool isNoteBaseIndicateOnly() const { return noteBaseIndicateOnly; }
    // Shifts the octave so that the keys reach the note (only with the buttons shown).
    void adjustNoteBaseByNote(int note);
    // Stores a base of -2..2 and redraws the buttons; false otherwise.
    bool setNoteBaseAndRefreshButton(int base);
    // 102: a note-base button; 101: a chord button; others ignored.
    void playCommand(int command, int param) override;

    // --- queries --------------------------------------------------------------------
    stage::Vec2 getNotePosition(int note) const;
    // Where a falling note of the song aims on the current layout.
    stage::Vec2 getNormalizeKeyCenterPosition(int note, bool exact) const;
    const stage::Vec2& getKeyBoardStopLine() const { return stopLine; }
    stage::Rect getKeyRectByNote(int note) const;
    stage::Vec2 getKeyCenterPosByNote(int note) const;
    stage::Vec2 getKeyPositionByNote(int note) const;
    stage::Vec2 getKeyLocatonByNote(int note) const;
    PianoKey* getKeyByNote(int note) const;
    // Folds General MIDI drum notes onto the kit's pads while the drum kit is current.
    static int convertToPlaybaleNote(int note);
    // Distance from b to a in white-key widths (positive when a is higher).
    float getKeyDistanceByNotes(int a, int b) const;
    // Whether a note is a black key by its pitch class.
    static bool isBlackNote(int note);

    // --- labels ------------------------------------------------------------------------
    // A note-name label tagged with the note, a third of the rectangle's height below (x, y).
    void addLabel(int note, float x, float y, const stage::Rect& rect);
    // Moves, anchors and rotates the label of the note, if present.
    void setLabelPosition(int note, const stage::Vec2& at, float rotation, const stage::Vec2& anchor);
    // The label of the note, or null.
    stage::Node* setLabelPosition(int note, int unused) const;

    // --- key effect ----------------------------------------------------------------------
    // Lights the effect of the current instrument at the key (while key effects are enabled).
    void fireKeyEffect(int durationMs, PianoKey* key, const stage::Vec2& point);
    // The held effect while it is still on the keyboard, else null.
    KeyEffect* getKeyEffect() const;
    void setKeyEffectsEnabled(bool enabled) { keyEffectsEnabled = enabled; }
    bool areKeyEffectsEnabled() const { return keyEffectsEnabled; }

    // --- step sequencer, chord buttons, scrolling keyboard -------------------------------
    // The drum step sequencer's touch; acts only while it is shown.
    void addDrumByPosition(float x, float y, int unused);
    // Advances the step sequencer while it is shown for the drum kit.
    void update(float dt) override;
    // The sequencer of eight drum rows by 24 steps in `rect` (centre and size); clears every step.
    void setDrumAutoBeatLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);
    // Plays the set steps of the current column: their cells flash, the delegate gets the row notes.
    void autoHitDrumByBeatIndex();
    int getStepColumn() const { return steps.column; }
    int getStepElapsedMs() const { return steps.elapsedMs; }
    bool isStepSet(int row, int column) const { return steps.grid[row][column] != 0; }
    int getStepRowY(int row) const { return steps.rowY[row]; }
    int getStepColumnWidth() const { return steps.columnWidth; }
    int getStepRowSpacing() const { return steps.rowSpacing; }
    int getStepFirstColumnX() const { return steps.firstColumnX; }
    int getStepFirstRowY() const { return steps.firstRowY; }
    int getStepPadSize() const { return steps.padSize; }
    const stage::RefArray<stage::Node>& getCellSprites() const { return *cellSprites; }
    stage::Sprite* getPlayHead() const { return playHead.get(); }
    // Eight chord buttons at the left edge, sending the chord command with their index.
    void buildGuitarChordButton();
    // The scrolling piano: a key for every note from low to high.
    void setSmartPianoKey(const stage::Rect& rect, int low, int high);
    // Shows `visibleKeys` white keys at once around `centre` (the note above for a black one).
    void setSmartKeyLayout(int visibleKeys, int centre, const stage::Vec2& from, bool flyIn);
    // Scrolls every key and label by `steps` white keys (positive: right).
    void moveSmartKeyLayout(int steps, bool animate);
    // Scrolls the first key of the note into view, by whole keys.
    void makeSmartKeyVisible(int note, bool unused);
    int getSmartKeyCount() const { return scrolling.visibleKeys; }
    bool isSmartLayout() const { return scrolling.built; }
    // A bass drum and a crash, squares of the rectangle's height at its two ends.
    void setDrumSimpleLayout(const stage::Rect& rect, const stage::Vec2& from, bool flyIn);

private:
    // The drum step sequencer: 8 drum rows by 24 steps played in a loop.
    struct StepSequencer {
        std::array<std::array<int, kStepColumns>, kStepRows> grid{};          // 1 where a step is set
        std::array<int, kStepRows> rowNotes{46, 42, 38, 40, 35, 43, 47, 50};  // drum note of each row
        int stepMs = 333;                                                     // time of one step
        int column = 0;                                                       // column that plays next
        int elapsedMs = 0;                  // time gathered toward the next step
        int padSize = 0;                    // pad size
        std::array<int, kStepRows> rowY{};  // y of each row
        int columnWidth = 0;                // width of a column
        int rowSpacing = 0;                 // distance between rows
        int firstColumnX = 0;               // x of the first column
        int firstRowY = 0;                  // y of the first row
    };
    // The scrolling piano keyboard.
    struct ScrollingKeys {
        int visibleKeys = 0;  // white keys visible at once
        bool built = false;   // the scrolling keyboard is built
    };

    // Which keys a point search accepts.
    enum class KeyState { any, up, down };
    // The first key at the point in that state, black keys before white ones; null for none.
    PianoKey* findKeyAt(const stage::Vec2& point, KeyState state) const;
    // The current instrument id.
    static int instrument();
    // Replaces the key set: empties the array and removes every child.
    void clearKeys();
    // Makes a key of the given pictures and note and adds it to the set at its z.
    PianoKey* addKey(int note, bool isBlack, const char* up, const char* down, bool useFrames, int keyStyle,
                     const stage::Rect& rect, int z);
    // Counts white and black keys.
    void countKeys();
    // Piano keys for every note from low to high from the sheet, labels on the Cs.
    void addPianoKeys(int low, int high);
    // The scrolling keyboard's white width: its width over the visible keys; 0 without them.
    int smartKeyWidth() const;
    // Chord `chord` (0 to 7) onto the first six strings there are.
    void applyChord(int chord);
    // The cell sprite of a set step, or null.
    stage::Node* cellSprite(int row, int column) const;
    // Common start of a layout: reset, store the rectangle, drop the old keys (and stop the
    // sequencer's update when stopUpdate).
    void beginLayout(const stage::Rect& rect, bool stopUpdate);
    // Common end of a layout: counts, the delegate and the note range.
    void finishLayout();
    // Places a key at its final point, fading in there or flying in from `from` (delay index x 0.02 s).
    void flyKeyIn(PianoKey* key, int index, const stage::Vec2& to, const stage::Vec2& from, bool flyIn,
                  uint8_t opacity);
    // Tints every key along the keyboard from yellow toward orange.
    void tintAlongKeyboard();
    // Tints string-like keys yellow; a press flashes them white.
    void tintStrings();
    // Moves the label of the key's note under the key's final point.
    void placeLabel(PianoKey* key, const stage::Vec2& at);
    // A decoration picture of width x height (0 height: fitted to the width) at a point; null when missing.
    stage::Sprite* addPicture(const char* name, const stage::Vec2& at, int width, int height, int z);
    // The instrument body fitted to `height` at the centre.
    stage::Sprite* addBody(const char* name, int height);
    // The orange line where falling notes end, across the keys or along their right edge.
    stage::Sprite* addStopLine(const stage::Vec2& at, bool vertical);
    // Fret lines across the first string: vertical lines along x, else horizontal along y.
    void addFretLines(int count, bool vertical);
    // One-octave keys from `low` (white width, heights) placed as piano keys counting x from 0.
    void buildPianoRow(int low, int high, float whiteWidth, float height, float blackHeight, int keyStyle,
                       const stage::Vec2& from, bool flyIn);
    // Strings of the guitar and violin with eight one-semitone zones, fret lines, buttons, stop line.
    void buildFrettedStrings(const int* openNotes, const char* const* titles, int count, const char* body,
                             const stage::Vec2& from, bool flyIn);
    // The harp's vertical or the zither's horizontal strings with balls, markers and frame bars.
    void buildPluckedStrings(bool vertical, int count, const int* scale, int scaleSize,
                             const stage::Vec2& from, bool flyIn);
    // Holes or rings for notes 72..83 at white point c and black point after c.
    void buildHoles(const char* up, const char* down, int keyStyle, const stage::Size& size,
                    const std::function<stage::Vec2(int, bool)>& place, const stage::Vec2& from, bool flyIn);
    // The plain-piano keys' layout for an arrangement: stops their actions and sizes them.
    void resizePianoKeys(const stage::Size& white, const stage::Size& black, const stage::Vec2& whiteAnchor,
                         const stage::Vec2& blackAnchor);
    // Straight keyboard of the plain-piano keys: white width, heights, y, V lift and skew.
    void arrangeStraight(float whiteWidth, float height, float blackHeight, float y, bool vShape,
                         const stage::Vec2& from, bool flyIn);
    // Ring or spiral of the plain-piano keys around centre, coming from `from`.
    void arrangeRing(const stage::Vec2& centre, const stage::Vec2& from, int stepDegrees, bool grow);
    // The piano's next arrangement in the cycle.
    void showPianoArrangement(const stage::Vec2& pointA, const stage::Vec2& pointB);
    // Moves, turns and fades a piano key to its place in 0.3 s from `from` after `delay`.
    void moveKeyTo(PianoKey* key, const stage::Vec2& to, const stage::Vec2& from, float rotation,
                   float delay);
    // Makes or reuses the held effect of that kind and lights it at the point.
    void lightKeyEffect(int diameter, int kind, int durationMs, const stage::Vec2& at);
    // Where note-base button `index` of width x height stands in the current mode.
    stage::Vec2 noteBaseButtonPlace(int index, int width, int height) const;
    // Ends and forgets the held key effect.
    void endKeyEffect();

    PianoKeyDelegate* delegate = nullptr;             // receiver of touch presses; not owned
    stage::Rect keyboardRect;                         // layout area: origin is its centre
    std::unique_ptr<stage::RefArray<PianoKey>> keys;  // draw and search order; null before a layout
    int whiteKeyCount = 0;                            // white keys of the set
    int blackKeyCount = 0;                            // keys less the white ones
    int centreNote = 66;                              // centre of the plain piano
    int layoutIndex = 0;                              // layout-cycle index; 1 also marks the sequencer
    AppUIDefinition* uiDefinition = nullptr;          // UI scale and orientation
    StepSequencer steps;                              // the drum step sequencer's state
    std::unique_ptr<stage::RefArray<stage::Node>> cellSprites;  // the sequencer's cell sprites
    stage::RefPtr<stage::Sprite> playHead;  // sequencer play head (a child, retained); null when none
    stage::RefPtr<KeyEffect> keyEffect;     // the held key's effect, retained: it may leave on its own
    int noteBase = 0;                       // octave shift of all keys, -2 to 3
    bool noteBaseButtonsShown = false;      // the five buttons are on screen
    std::array<MyButton*, kNoteBaseButtons> noteBaseButtons{};  // children, or null
    int minNote = 1000;                                         // lowest key note
    int maxNote = 0;                                            // highest key note
    ScrollingKeys scrolling;                                    // the scrolling keyboard's state
    stage::Vec2 stopLine;                                       // where falling notes reach the keys
    bool keyEffectsEnabled = true;                              // presses fire a key effect
    bool noteBaseIndicateOnly = false;                          // the octave buttons only indicate
};
