// The start menu's slide show: the instruments' icons cross over one after another every 6 s, with
// a caption drifting in beside each one.
#pragma once

#include "AppContextDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class LabelTTF;
}

class MySpriteEx;
struct AppUIDefinition;

class InstrumentSlideShow : public stage::LayerColor, public AppContextDelegate {
public:
    static constexpr int kCaptions = 7;  // entries of the caption table

    // A show that makes each shown instrument the current one when `setsInstrument`, autoreleased.
    static InstrumentSlideShow* create(bool setsInstrument);
    using LayerColor::init;
    bool init() override;

    // Nothing: the show takes no commands.
    void playCommand(int command, int param) override;
    // Where the icon rests (origin: its centre) and how high it is.
    void setDisplayRect(const stage::Rect& rect) { displayRect = rect; }
    // Shows the next icon and keeps cycling.
    void start();
    // Stops after the icon now coming in.
    void stop() { stopped = true; }
    // Shows the instrument's icon at once, quickly.
    void moveToInstrument(int instrument);
    // Nothing: the show lays itself out as the icons come.
    void makeLayout() {}
    // The icon at `index` (negative: the next one) comes in; `fast` crosses over in 1 s instead of 3.
    void showNextInstrument(int index, bool fast);

    int getInstrumentIndex() const { return instrumentIndex; }
    MySpriteEx* getCurrentIcon() const { return currentIcon; }
    stage::LabelTTF* getCurrentCaption() const { return currentCaption; }
    bool isStopped() const { return stopped; }

private:
    InstrumentSlideShow() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // The leaving icon and caption go; unless stopped, the next icon comes.
    void slideOut();
    // The old icon and caption start leaving.
    void retireCurrent(float seconds);
    // The index the show moves to for the argument of showNextInstrument.
    int nextIndex(int index) const;
    // The caption of an automatic advance.
    void showCaption(float seconds);

    bool setsInstrument = false;                    // each shown instrument becomes the current one
    AppUIDefinition* metrics = nullptr;             // shared screen metrics
    MySpriteEx* currentIcon = nullptr;              // child: the icon shown, or null
    MySpriteEx* leavingIcon = nullptr;              // child: the icon going, or null
    stage::LabelTTF* currentCaption = nullptr;      // child: the caption shown, or null
    stage::LabelTTF* leavingCaption = nullptr;      // child: the caption going, or null
    stage::Rect displayRect{-100, -100, 100, 100};  // the icon's centre and size
    int instrumentIndex = -1;                       // row of the instrument table shown, -1 before the first
    bool stopped = false;                           // no further icon comes
    int captionCounter = 0;                         // next caption, 0 to 6
    bool cycling = false;                           // the show moves on by itself
};
