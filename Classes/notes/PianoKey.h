// One key, pad, string or hole of the on-screen instrument: its picture, zones, hit test and press.
#pragma once

#include <array>
#include <string>

#include "stage/Layer.h"

namespace stage {
class Sprite;
}
class PianoKeyDelegate;

class PianoKey : public stage::Layer {
public:
    static constexpr int kMaxZones = 10;  // zones a string can be divided into

    // A key of `rect` (zero size: sized later) with the four pictures (null: the defaults), from the
    // keyboard sheet when useFrames; keyStyle 0 pad or piano key, 1 vertical string, 2 horizontal.
    static PianoKey* create(const stage::Rect& rect, bool isBlack, const char* whiteUp, const char* whiteDown,
                            const char* blackUp, const char* blackDown, bool useFrames, int keyStyle);
    ~PianoKey() override;
    // Builds the picture sprite, the pictures and the size; starts the per-frame update.
    bool initWithFrame(const stage::Rect& rect, bool isBlack, const char* whiteUp, const char* whiteDown,
                       const char* blackUp, const char* blackDown, bool useFrames);
    // Picks the up and down pictures (white or black pair) and shows the up one.
    void setKeyTexture(const char* whiteUp, const char* whiteDown, const char* blackUp, const char* blackDown,
                       bool useFrames);
    // Stores the rectangle and scales the picture to the key's drawn size.
    void setKeyRect(const stage::Rect& rect);
    const stage::Rect& getKeyRect() const { return keyRect; }
    float getActualWidthF() const { return keyRect.size.width; }
    float getActualHeightF() const { return keyRect.size.height; }
    int getActualWidth() const { return static_cast<int>(keyRect.size.width); }
    int getActualHeight() const { return static_cast<int>(keyRect.size.height); }

    // --- the picture sprite --------------------------------------------------
    void setKeyPosition(const stage::Vec2& at);
    void setKeyOpacity(uint8_t opacity);
    void setKeyAnchorPoint(const stage::Vec2& anchor);
    void setKeyRotation(float degrees);
    void setKeySkewY(float degrees);
    void setKeyColor(const stage::Color3B& colour);
    stage::Vec2 getKeyPosition() const;
    float getKeyScaleX() const;
    float getKeyScaleY() const;
    stage::Sprite* getKeySprite() const { return sprite; }
    // Records the point and moves the picture there (the key layer itself stays put).
    void setPosition(const stage::Vec2& at) override;
    using Layer::setPosition;

    // --- notes and zones -----------------------------------------------------
    void setNote(int value) { note = value; }
    void setNoteBase(int base) { noteBase = base; }
    int getNoteBase() const { return noteBase; }
    // The sounding note: note + 12 x noteBase.
    int getNote() const { return note + noteBase * 12; }
    // Divides the key into `count` (at most 10) zones along x, or y when `vertical`; a zone note
    // below 1 is silent.
    void setKeyDivideArray(const float* widths, const int* notes, int count, int vertical);
    int getZoneCount() const { return zoneCount; }
    bool areZonesVertical() const { return zonesVertical != 0; }

    // --- geometry --------------------------------------------------------------
    // The unrotated hit rectangle around the picture's position by its anchor.
    stage::Rect getRect() const;
    // Whether the point lies on the key, tested in the key's own (rotated) frame.
    bool isHitSpriteByRect(const stage::Vec2& point) const;
    // Where a falling note aims: a quarter up a white key, the middle of a black one.
    stage::Vec2 getKeyCenterPoint() const;
    // The note a touch at the point sounds: the key's own, a zone's, or -1 (outside or silent).
    int getNoteByPoint(const stage::Vec2& point) const;
    // Whether a press of note `n` belongs to this key (its own note or a sounding zone's).
    bool isIncludeNote(int n) const;
    // The middle of the last zone sounding `n` (the key position without zones); (0, 0) for none.
    stage::Vec2 getNotePosition(int n) const;

    // --- pressing --------------------------------------------------------------
    // Shows the key down or up, telling the delegate when `notify`; a press releases itself after
    // holdMs (0: stays down). `note` is the note to report: 0 the key's own, -1 nothing.
    void displayKeyPress(bool down, bool notify, int holdMs, int note);
    // Counts the hold time of a key pressed for a while.
    void update(float dt) override;
    bool isPressed() const { return pressed; }
    bool isBlackKey() const { return isBlack; }
    int getKeyStyle() const { return keyStyle; }
    void setDelegate(PianoKeyDelegate* receiver) { delegate = receiver; }
    PianoKeyDelegate* getDelegate() const { return delegate; }
    void setPressTag(int tag) { pressTag = tag; }
    int getPressTag() const { return pressTag; }
    void setShowHitEffect(bool show) { showHitEffect = show; }
    bool getShowHitEffect() const { return showHitEffect; }
    // Tints of the up and down states of a key whose two pictures are one.
    void setTintColours(const stage::Color3B& normal, const stage::Color3B& down);
    bool isTintOnPress() const { return tintOnPress; }
    const std::string& getUpPicture() const { return *upPicture; }
    const std::string& getDownPicture() const { return *downPicture; }
    int getHoldMs() const { return holdMs; }

private:
    // Shows a picture by name, from the sheet or a file.
    void showPicture(const std::string& name);
    // Shows the up or down state: its picture, or the tint when both pictures are one.
    void showState(bool down);
    // Rotates a point about the picture's position by `degrees` (clockwise positive).
    stage::Vec2 rotateAboutSprite(const stage::Vec2& point, float degrees) const;
    // Adds the flash of a touched string, pad or hole.
    void addHitFlash();

    int pressTag = 0;                               // tag of the last song-driven press
    int note = 0;                                   // own note at octave base 0
    int noteBase = 0;                               // octave shift
    stage::Rect keyRect;                            // drawn size (and the rectangle given)
    bool isBlack = false;                           // black piano key: hit first, drawn on top
    PianoKeyDelegate* delegate = nullptr;           // receiver of touch presses; not owned
    bool pressed = false;                           // shown down
    stage::Vec2 position;                           // last point given to setPosition
    std::array<std::string, 4> pictures;            // white up, white down, black up, black down
    const std::string* upPicture = &pictures[0];    // the pair in use: up
    const std::string* downPicture = &pictures[1];  // the pair in use: down
    bool tintOnPress = false;                       // one picture for both states: a press tints
    bool useFrames = false;                         // pictures are frames of the keyboard sheet
    stage::Sprite* sprite = nullptr;                // the picture; child, retained
    int keyStyle = 0;                               // 0 pad or piano key, 1 vertical string, 2 horizontal
    bool showHitEffect = false;                     // a touch press adds a flash
    int heldMs = 0;                                 // time down since the press
    int holdMs = 0;                                 // self-release time (0: none)
    std::array<float, kMaxZones> zoneWidths{};      // stored zone widths (hit tests use equal zones)
    std::array<int, kMaxZones> zoneNotes{};         // note of each zone; below 1 silent
    int zoneCount = 0;                              // zones in use
    int zonesVertical = 0;                          // nonzero: zones run along y
    stage::Color3B normalColour{255, 255, 255};     // up tint of a tinting key
    stage::Color3B pressedColour{255, 255, 0};      // down tint of a tinting key
};
