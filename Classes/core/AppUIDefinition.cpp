// Screen metrics and picture names, computed once from the window size.
#include "AppUIDefinition.h"

#include <algorithm>

#include "stage/Director.h"

namespace {

// The values that differ between the normal and the "-hd" picture sets, before scaling.
struct PictureSet {
    float bubbleScale, bubbleShrink, bubbleScaleSmall;   // bubble note sprite
    float noteSpriteScale, noteSpriteScaleLarge;         // note sprites and their end glow
    const char* pictureSuffix;                           // inserted before ".png"
    float hitSpriteScale;                                // hit effect and flute sprites
    int infoFontSize;                                    // info sprite text
    stage::Rect backKeyRect;                             // back arrow, origin at its centre
    float blurScaleB, blurSizeB, blurScaleC, blurSizeC;  // simple note sprites
    float noteBlockScale;                                // block, star and flute note sprites
};

// The values are matched to PictureSet's fields by position alone, so a field added or moved there
// must be added or moved in both tables.
constexpr PictureSet kNormalSet = {
    1.5f, 0.95f, 0.8f, 1.0f, 2.5f, "", 2.3f, 16, stage::Rect(37.5f, 37.5f, 50, 50),
    0.4f, 1.0f,  0.4f, 0.7f, 0.9f};
constexpr PictureSet kHdSet = {
    0.525f, 0.9f, 0.275f, 0.5f,  1.0f, "-hd", 0.75f, 13, stage::Rect(36, 36, 48, 48),
    0.2f,   0.5f, 0.2f,   0.35f, 0.75f};

// "name" + suffix + ".png".
std::string picture(const char* name, const char* suffix) {
    // The first operand has to be a std::string, because two character pointers cannot be joined
    // with +.
    return std::string(name) + suffix + ".png";
}

// int(value x scale) through a float product.
int scaled(int value, float scale) {
    // The cast drops the fraction instead of rounding: 35 at a scale of 1.5 is 52.5 and becomes
    // 52.
    return static_cast<int>(static_cast<float>(value) * scale);
}

// The "-hd" set serves windows whose shorter side is 800 or more, square ones excepted.
bool usesHdSet(int width, int height) {
    // 1280 x 800 takes the "-hd" set, while 1024 x 768 and 800 x 800 take the normal one.
    return (height >= 800 && height < width) || (width < height && width >= 800);
}

}  // namespace

void scaleRect(stage::Rect& rect, float factor) {
    rect.origin.x *= factor;
    rect.origin.y *= factor;
    rect.size.width *= factor;
    rect.size.height *= factor;
}

void AppUIDefinition::init() {
    stage::Size size = stage::Director::shared()->getWinSize();
    setScreenSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

void AppUIDefinition::setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    // Nearly all metrics below derive from this, so it comes first; a 1280 x 720 window gives 720
    // / 480 = 1.5.
    uiScale = static_cast<float>(std::min(width, height)) / static_cast<float>(baseSize);
    fontFactor = 1.5f;
    double s = uiScale;
    // This switch needs a shorter side of 960 (2 x 480), not the 800 of usesHdSet, so a 1280 x 800
    // window pairs "-hd" note pictures with the normal spin picture.
    spinPicture = uiScale >= 2 ? "spinex-hd.png" : "spinex.png";
    // The factor 0.5 goes with the "-hd" picture. The result is whole: a scale of 2 gives 1.5,
    // stored as 1.
    spinScale = uiScale >= 2 ? static_cast<int>(s * 1.5 * 0.5) : static_cast<int>(s * 1.5);
    spinSize = 40 * uiScale;

    const PictureSet& set = usesHdSet(width, height) ? kHdSet : kNormalSet;
    bubbleScale = set.bubbleScale * uiScale;
    // A ratio, so it is the one number of the set that is not multiplied by uiScale.
    bubbleShrink = set.bubbleShrink;
    bubbleScaleSmall = set.bubbleScaleSmall * uiScale;
    noteSpriteScale = set.noteSpriteScale * uiScale;
    noteSpriteScaleLarge = set.noteSpriteScaleLarge * uiScale;
    // The position here is the index into notePictures. The loop runs to that array's size, so
    // both must keep the same length.
    const char* noteNames[5] = {"ball_yellow", "ball_green", "lighting", "blur_sun", "bubble"};
    for (size_t i = 0; i < notePictures.size(); ++i)
        notePictures[i] = picture(noteNames[i], set.pictureSuffix);
    hitSpriteScale = set.hitSpriteScale * uiScale;
    infoFontSize = scaled(set.infoFontSize, uiScale);
    visualPicture = "bubble-hd.png";
    lineWidthThin = 2 * uiScale;
    lineWidthThick = 4 * uiScale;
    // Font factor and UI scale multiply before the truncation: at 1.5 this is 20 x 2.25 = 45.
    buttonFontSize = scaled(20, uiScale * fontFactor);
    titleBarHeight = scaled(70, uiScale);
    titleFontSize = scaled(35, uiScale);
    cellFontSize = scaled(25, uiScale);
    cellHeight = scaled(60, uiScale);
    backPicture = "back128.png";
    backKeyRect = set.backKeyRect;
    // Scaling works on a fresh copy from the table, so calling setScreenSize again does not
    // compound it. At a scale of 2 the "-hd" arrow has its centre at (72, 72) and measures 96 x
    // 96.
    scaleRect(backKeyRect, uiScale);
    backKeyRectCopy = backKeyRect;
    smallFontSize = scaled(14, uiScale);
    listMargin = scaled(30, uiScale);
    largeCellHeight = scaled(100, uiScale);
    pausePicture = "pause128.png";
    // Kept in double until the end so that the half of 203.5 counts: at 1.5 it gives 305, whereas
    // cutting the base to 203 first would give 304.
    menuButtonWidth = static_cast<int>(185 * 1.1 * s);
    menuButtonHeight = scaled(42, uiScale);
    menuItemGapCopy = scaled(20, uiScale);
    menuItemGap = scaled(20, uiScale);
    menuPanelMargin = scaled(60, uiScale);
    buttonTextColour = {255, 255, 128};
    startMenuFontSize = scaled(40, uiScale * fontFactor);
    startMenuWidth = scaled(static_cast<int>(480 * 0.8), uiScale);
    titleColour = {0, 255, 255};
    menuTextColour = {255, 255, 128};
    // Follows the window's width rather than uiScale, so 1024 gives 716; the menu's height below
    // still depends on the shorter side.
    mainMenuWidth = static_cast<int>(width * 0.7);
    mainMenuHeight = scaled(static_cast<int>(480 * 0.6), uiScale);
    startMenuItemWidth = scaled(230, uiScale);
    startMenuItemHeight = scaled(55, uiScale);
    startMenuFontSmall = scaled(25, uiScale);
    startMenuGap = scaled(60, uiScale);
    blurPictureB = picture("note_blur_b", set.pictureSuffix);
    blurScaleB = set.blurScaleB * uiScale;
    blurSizeB = set.blurSizeB * uiScale;
    blurPictureC = picture("note_blur_c", set.pictureSuffix);
    blurScaleC = set.blurScaleC * uiScale;
    blurSizeC = set.blurSizeC * uiScale;
    scaledFontSize = scaled(25, uiScale);
    keyboardAreaHeight = static_cast<int>(height * 0.35);
    noteBlockScale = set.noteBlockScale * uiScale;
}

bool AppUIDefinition::isLandscapeMode() const {
    return screenWidth >= screenHeight;
}
