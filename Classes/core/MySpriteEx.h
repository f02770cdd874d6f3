// A sprite of a picture file that can be sized exactly or fitted into a width, a height or a rectangle.
#pragma once

#include <string>

#include "stage/Sprite.h"

class MySpriteEx : public stage::Sprite {
public:
    // A sprite of the picture, autoreleased; null when it cannot be loaded.
    static MySpriteEx* create(const char* file);

    // Scales to exactly width x height points; nothing happens while the picture has no size.
    void setSize(int width, int height);
    // One scale for both axes so the width fits; answers it (1 when the picture has no width).
    float fitToWidth(int width);
    // One scale for both axes so the height fits; answers it (1 when the picture has no height).
    float fitToHeight(int height);
    // Fits the picture into the rectangle's size keeping its proportions; the position stays.
    void fitToRect(const stage::Rect& rect);
    // Plays the frames "<name>01.png" to "<name>08.png" of the sheet "<name>.plist" once, then shows
    // the sprite's own picture again; the numbers are ignored.
    void runAnimationFrames(const char* name, int, float);
    // Removes the sprite from its parent, if it has one.
    void removeFromParent2();
    // Shows another picture file at its own size; false (nothing changes) when it cannot be loaded.
    bool changePicture(const std::string& file);

    int getTargetWidth() const { return targetWidth; }
    int getTargetHeight() const { return targetHeight; }

private:
    int targetWidth = 0;   // width last asked of setSize
    int targetHeight = 0;  // height last asked of setSize
};
