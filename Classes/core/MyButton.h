// The clickable control of every screen: a text and a picture (or a thin bar) that light up while
// pressed and send a command to the receiver that was current when the button was made.
#pragma once

#include <string>
#include <vector>

#include "stage/Layer.h"
#include "stage/Ref.h"

namespace stage {
class LabelBMFont;
class LabelTTF;
}  // namespace stage

class AppContextDelegate;
class MySpriteEx;

class MyButton : public stage::Layer {
public:
    int command = -1;          // sent on a tap; below 0 the button is inert and touches pass through
    int param = 0;             // second argument sent with the command
    bool useTrueType = false;  // set before setButton for a TrueType label instead of a bitmap font

    // A new button reporting to the current command target, autoreleased.
    static MyButton* create();
    bool init() override;
    // An inert title of `size` with the metrics' title colour and the thin bar under the text.
    static MyButton* createTitle(const char* text, int fontSize, const stage::Size& size, bool trueType);
    // The back arrow of windows and boxes, at the metrics' back-key place, sending `command`.
    static MyButton* createBackKey(int command);

    // Builds the button: text (null for none), font size (0: the metrics' button size), size (its
    // height becomes 2.5 x the font size for a text without a normal picture), pictures of the normal
    // and pressed states, text colour, a thin bar under a picture-less text, text below the button.
    void setButton(const char* text, int fontSize, stage::Rect& rect, const char* normalPicture,
                   const char* highlightPicture, const stage::Color3B& colour, bool underline,
                   bool textBelow);
    // Replaces the label's text; a plain button's bar follows the number of lines.
    void setText(const char* text);
    // Bitmap font file for the next setButton (null: the language's default).
    void setButtonFont(const char* file);
    // With a normal picture, stores both pictures; then shows the normal state.
    void setButtonImageFile(const char* normal, const char* highlight);
    // Shows the pressed (true) or normal state without a touch.
    void setHightlight(bool highlight);
    // Once per button: a square icon of 0.6 x the button height at the button's left.
    void setPreButtonImage(const char* picture);
    // Anchor point of the TrueType label.
    void setButtonTextAlign(const stage::Vec2& anchor);
    // Anchor point of the background, the labels and the button.
    void setAnchorPoint(const stage::Vec2& anchor) override;
    // Colour of the labels.
    void setColor(const stage::Color3B& colour) override;
    // Remembers the position as the button's home and moves there.
    void setPosition(const stage::Vec2& position) override;
    using Layer::setPosition;
    // True moves the button home; false moves it out of sight by one window size.
    void showButton(bool show);
    // Slides in from beyond the right (side above 0) or left edge to where it stands, fading in.
    void moveInAnimation(int side);
    // Scales the background to the button (a plain button's bar to a thin strip).
    void resizeButtonImageBySize();
    // The hit rectangle in the parent's coordinates.
    stage::Rect getRect() const;
    // Whether the touch lies inside the button.
    bool isHitInside(stage::Touch* touch) const;
    // Sends command and param to the receiver, if any.
    void fireButtonPress();
    // Replaces the receiver (not owned).
    void setTarget(AppContextDelegate* receiver) { target = receiver; }
    AppContextDelegate* getTarget() const { return target; }

    MySpriteEx* getBackground() const { return background.get(); }
    stage::LabelTTF* getTrueTypeLabel() const { return trueTypeLabel; }
    stage::LabelBMFont* getFontLabel() const { return fontLabel; }
    MySpriteEx* getIcon() const { return icon; }
    const stage::Rect& getButtonRect() const { return buttonRect; }
    const stage::Vec2& getHomePosition() const { return homePosition; }

    // A targeted handler of priority 0 that swallows the touches it claims.
    void registerWithTouchDispatcher() override;
    // Claims a touch inside an active button and lights it up.
    bool onTouchBegan(stage::Touch* touch) override;
    // Fires when the touch that began inside ends inside.
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

private:
    // Shows the pressed or the normal picture and colours.
    void setButtonImage(bool pressed);
    // Makes the label of `text` for setButton; answers its size for the text-below placement.
    float makeLabel(const char* text, const stage::Rect& rect);
    // Puts a plain button's bar under the lines of `text`.
    void placeBar(const char* text);
    // The background's and labels' nodes, for anchors and fades.
    std::vector<stage::Node*> faces() const;

    int textPlacement = 2;                     // 1: the text sits under the button, else centred
    stage::LabelTTF* trueTypeLabel = nullptr;  // child, when useTrueType was set
    stage::LabelBMFont* fontLabel = nullptr;   // child, otherwise
    stage::RefPtr<MySpriteEx> background;      // picture or thin bar; null without "eq_block128.png"
    std::string normalPicture;                 // picture of the normal state
    std::string highlightPicture;              // picture of the pressed state
    stage::Rect buttonRect;                    // the button's size (origin unused)
    bool pressed = false;                      // the current touch began inside
    bool plainBackground = false;              // no normal picture: the background is the bar
    AppContextDelegate* target = nullptr;      // receiver of the command; not owned
    stage::Color3B textColour;                 // label colour in the normal state
    stage::Vec2 homePosition;                  // last position given to setPosition
    int fontSize = 0;                          // as given to setButton
    std::string fontFile;                      // bitmap font chosen by setButtonFont
    MySpriteEx* icon = nullptr;                // child before the text, or null
};
