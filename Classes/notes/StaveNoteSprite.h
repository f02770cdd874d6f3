// One note written on the staff: its picture, tint, lyric and hint star.
#pragma once

#include <string>

#include "StaveSpriteBase.h"
#include "stage/Geometry.h"

namespace stage {
class LabelTTF;
class Sprite;
}  // namespace stage
class MySpriteEx;
class PianoKeyDelegate;
struct AppUIDefinition;

class StaveNoteSprite : public StaveSpriteBase {
public:
    static constexpr int kStemUp = 1;   // style: stem up
    static constexpr int kSelfHit = 2;  // style: stem down, green, hits itself on time
    static constexpr int kDrum = 5;     // style: a drum picture
    static constexpr int kFireMs = 10;  // delay of an armed touch event

    static StaveNoteSprite* create();
    bool init() override;

    // Shows the picture of the style and note fitted `size` high, tinted; a lyric waits for the hit.
    void setNote(int note, int unused, int timeMs, int size, int style, const std::string& lyric);
    // Moves the picture (the layer stays at the view's origin) and records the point.
    void setPosition(const stage::Vec2& at) override;
    const stage::Vec2& getPosition() const { return position; }
    // Base scale times `factor`.
    void setScale(float factor) override;
    void setOpacity(uint8_t opacity) override;
    // Records the hit time and place, hides the hint and shows the lyric.
    void hit(double seconds, int x, int y);
    // Shows the star at `at` (view space) with `strength` 0..110, or removes it.
    void displayHint(bool show, const stage::Vec2& at, int strength);
    // Whether the point lies in the note's square of noteSize centred on it.
    bool isHitInSrite(float x, float y) const;
    // Counts an armed touch event down.
    void updateDeltaTime(double seconds) override;
    // Arms the touch event; the delay is only stored, the event follows after about 10 ms.
    void fireNoteWithDelay(int delayMs);
    // The delegate's touch event (1, note, 0).
    void fireNote();

    void setDelegate(PianoKeyDelegate* receiver) { delegate = receiver; }
    int getTime() const { return time; }
    void setTime(int ms) { time = ms; }
    int getNote() const { return note; }
    int getStyle() const { return style; }
    bool isHit() const { return hitFlag; }
    double getHitTime() const { return hitTime; }
    int getStartX() const { return startX; }
    int getNoteSize() const { return noteSize; }
    int getFireDelayMs() const { return fireDelayMs; }
    MySpriteEx* getNoteSprite() const { return noteSprite; }
    stage::LabelTTF* getLyricLabel() const { return lyricLabel; }
    stage::Sprite* getHintSprite() const { return hintSprite; }

private:
    // The picture of a style and note.
    static const char* pictureFor(int style, int note);
    // Places the lyric over the note.
    void placeLyric();

    int time = 0;                             // song time in ms at which it reaches the hit line
    double hitTime = 0;                       // the staff's timer at the hit
    int startX = 0;                           // x at the hit
    int startY = 0;                           // y at the hit
    int note = 0;                             // MIDI note
    int style = 0;                            // 1 up, 2 self-hit, 5 drum, else by pitch
    MySpriteEx* noteSprite = nullptr;         // the picture (child), null when missing
    float baseScale = 1;                      // the picture's fitted scale
    bool hitFlag = false;                     // hit
    stage::Vec2 position;                     // last point given to setPosition
    stage::LabelTTF* lyricLabel = nullptr;    // child shown on the hit, or null
    stage::Sprite* hintSprite = nullptr;      // the star (child), or null
    AppUIDefinition* uiDefinition = nullptr;  // UI scale
    PianoKeyDelegate* delegate = nullptr;     // receiver of the touch event; not owned
    int fireCounterMs = 0;                    // ms counted since armed; 0 = not armed
    int fireDelayMs = 0;                      // the asked delay, stored only
    int noteSize = 0;                         // height the picture is fitted to
};
