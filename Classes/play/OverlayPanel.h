// The base of the play scenes' overlay panels: a dark layer with a framed picture that slides in
// from one side and out to the other, and its buttons.
#pragma once

#include <cstddef>

#include "stage/LayerColor.h"

class AppContextDelegate;
class MyButton;
struct AppUIDefinition;

// One button of a panel's layout.
struct PanelButton {
    const char* text = "";                 // shown text (already localised); null for none
    stage::Size size;                      // button size
    const char* picture = nullptr;         // normal and pressed picture; null for the underline bar
    stage::Vec2 at;                        // centre in the panel
    int command = -1;                      // sent on a tap; below 0 inert
    int fontSize = 0;                      // 0: the metrics' button font
    bool trueType = false;                 // a TrueType label instead of the bitmap font
    bool titleColour = false;              // the title colour instead of the button text colour
    AppContextDelegate* target = nullptr;  // receiver; null: the current command target
    bool underline = true;                 // the bar under a picture-less text
};

class OverlayPanel : public stage::LayerColor {
public:
    // Whether the touch point, in the panel's coordinates, lies in (0, 0, width, height).
    bool isHitInside(stage::Touch* touch) const;
    // Slides in to the current position from beyond the right (direction > 0) or left edge.
    void moveInAnimation(int direction);
    // Slides out beyond the right (direction > 0) or left edge, then removes the panel.
    void moveOutAnimationAndDelete(int direction);
    // Removes the panel from its parent with cleanup.
    void OnEndAnimation();

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // One targeted handler of priority 0 that swallows the touches it claims.
    void registerWithTouchDispatcher() override;
    // Claims a touch that begins outside (and, for a modal panel, every touch).
    bool onTouchBegan(stage::Touch* touch) override;
    // A claimed touch that began and ended outside is a tap outside.
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

    // Font size of a title of `length` bytes from the base size: shrinking from 18 bytes on.
    static int titleFontSize(int base, size_t length);
    // The title of the current song; empty without one.
    static const char* currentSongTitle();

protected:
    // The colour layer (black, opacity 160), the size and the shared metrics.
    bool initPanel(int w, int h);
    // Adds "frame_256.png" centred in the window: landscape min(0.8 W, H) wide and
    // landscapeHeight x H high, else 0.9 W wide and portraitHeight x that width high.
    stage::Size addFrame(double landscapeHeight, double portraitHeight);
    // Adds a button of the layout.
    MyButton* addButton(const PanelButton& spec);
    // Sends `command` with parameter 0 to the current command target, if any.
    static void sendToCommandTarget(int command);
    // Called for a tap that began and ended outside; nothing by default.
    virtual void onTapOutside() {}

    int width = 0;                       // panel size given to create
    int height = 0;                      // panel size given to create
    bool outsideTouch = false;           // a touch that began outside is in progress
    bool modal = false;                  // claims every touch, so nothing under it reacts
    AppUIDefinition* metrics = nullptr;  // shared screen metrics; not owned
};
