// Screen metrics and picture names, computed once from the window size.
#pragma once

#include <array>
#include <string>

#include "stage/Geometry.h"

// Multiplies the rectangle's origin and size by `factor` in place.
void scaleRect(stage::Rect& rect, float factor);

struct AppUIDefinition {
    int spinScale = 0;                        // glow scale of the spin sprite
    std::string spinPicture;                  // glow picture of the note manager
    float spinSize = 0;                       // size of the spin sprites
    float bubbleScale = 0;                    // bubble note sprite scale
    float bubbleShrink = 0;                   // bubble shrink factor (unscaled)
    float bubbleScaleSmall = 0;               // small bubble scale
    float noteSpriteScale = 0;                // bubble, circle, fly and star note sprites
    float noteSpriteScaleLarge = 0;           // glow that ends a hit effect
    std::array<std::string, 5> notePictures;  // note sprite and hit effect pictures
    float hitSpriteScale = 0;                 // hit effect and flute sprites
    int infoFontSize = 0;                     // text of the info sprites
    std::string visualPicture;                // note visualiser picture
    float lineWidthThin = 0;                  // start scale of the note visualiser
    float lineWidthThick = 0;                 // end scale of the note visualiser
    int buttonFontSize = 0;                   // buttons, message boxes, panels
    int titleBarHeight = 0;                   // window title bars and panel headers
    int titleFontSize = 0;                    // titles and panel buttons
    int cellFontSize = 0;                     // base font size of list cells
    int cellHeight = 0;                       // list cell height
    std::string backPicture;                  // back arrow picture
    stage::Rect backKeyRect;                  // back arrow place (origin is its centre) and size
    stage::Rect backKeyRectCopy;              // copy of backKeyRect after scaling
    int smallFontSize = 0;                    // first-generation song scene
    int listMargin = 0;                       // list margin
    int largeCellHeight = 0;                  // song list cells
    std::string pausePicture;                 // pause button of the game scenes
    int menuButtonWidth = 0;                  // menu and message-box buttons
    int menuButtonHeight = 0;                 // menu and message-box buttons
    int menuItemGap = 0;                      // gap between menu items
    int menuPanelMargin = 0;                  // play-mode menu and result panel
    stage::Color3B buttonTextColour;          // text colour of most buttons
    int startMenuFontSize = 0;                // first-generation start menus
    int startMenuWidth = 0;                   // first-generation start menus
    stage::Color3B titleColour;               // titles of windows, boxes and panels
    stage::Color3B menuTextColour;            // start menus, globe and ranking captions
    int mainMenuWidth = 0;                    // first-generation main menu
    int mainMenuHeight = 0;                   // first-generation main menu
    int startMenuItemWidth = 0;               // start menus and globe
    int startMenuItemHeight = 0;              // start menus and globe
    int startMenuFontSmall = 0;               // start menus and globe
    int startMenuGap = 0;                     // first-generation start menus
    std::string blurPictureB;                 // simple note sprite picture
    float blurScaleB = 0;                     // simple note sprite scale
    float blurSizeB = 0;                      // simple note sprite size
    std::string blurPictureC;                 // second simple note sprite picture
    float blurScaleC = 0;                     // second simple note sprite scale
    float blurSizeC = 0;                      // second simple note sprite size
    int scaledFontSize = 0;                   // first-generation song scene
    int keyboardAreaHeight = 0;               // 0.35 of the window height
    float uiScale = 0;                        // shorter window side / baseSize
    float fontFactor = 0;                     // factor of the button and start-menu fonts
    int menuItemGapCopy = 0;                  // menuItemGap scaled, for the skip-prelude button
    float noteBlockScale = 0;                 // block, star and flute note sprites
    int screenWidth = 0;                      // window width in points
    int screenHeight = 0;                     // window height in points
    int baseSize = 480;                       // divisor of the UI scale

    // Computes every metric from the director's window size.
    void init();
    // Computes every metric for a window of width x height points.
    void setScreenSize(int width, int height);
    // True when the window is at least as wide as it is high.
    bool isLandscapeMode() const;
};
