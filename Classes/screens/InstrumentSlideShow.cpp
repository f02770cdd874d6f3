// The start menu's slide show: the instruments' icons cross over one after another every 6 s, with
// a caption drifting in beside each one.
#include "InstrumentSlideShow.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "stage/ActionFade.h"
#include "stage/ActionMove.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/LabelTTF.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"

namespace {

constexpr float kRestSeconds = 3;
constexpr int kLastInstrument = 140;  // after it the show starts over
// Each text serves both as the localization key and as the fallback, so changing one here also
// changes the key that translations must use.
const char* const kCaptionTable[InstrumentSlideShow::kCaptions] = {
    "Real music instrument sound",
    "The Best Music Game",
    "15+ music instrument",
    "Great songs and melody",
    "Easy to play",
    "Funny, Easy, Joyful",
    "Lumen Play Style",
};

// Apps whose show moves on by itself.
bool cyclesFor(int appId) {
    // For other apps nothing is scheduled and no caption appears; the show just displays the
    // context's current instrument.
    return appId == 4 || appId == 5 || appId == 10;
}

}  // namespace

InstrumentSlideShow* InstrumentSlideShow::create(bool setsInstrument) {
    InstrumentSlideShow* show = new InstrumentSlideShow();
    show->setsInstrument = setsInstrument;
    if (!show->init()) {
        delete show;
        return nullptr;
    }
    show->autorelease();
    return show;
}

bool InstrumentSlideShow::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 0})) return false;
    metrics = AppContext::sharedContext()->sharedAppUIDef();
    cycling = cyclesFor(AppContext::sharedContext()->appId);
    return true;
}

void InstrumentSlideShow::playCommand(int, int) {}

// An index of -1 asks nextIndex to choose. displayRect must be set by now, because the icon's
// position and height are taken from it.
void InstrumentSlideShow::start() {
    stopped = false;
    showNextInstrument(-1, false);
}

// Uses the fast 1 s crossing and shows no caption. In an app that does not cycle, nextIndex
// replaces the index given here with that of the context's instrument.
void InstrumentSlideShow::moveToInstrument(int instrument) {
    showNextInstrument(AppContext::getIndexByInstrument(instrument), true);
}

// The end-of-rest callback of an icon's action sequence. It clears the pair that has left, then
// starts the next crossing, which schedules this method again; setting `stopped` breaks that loop.
void InstrumentSlideShow::slideOut() {
    if (leavingIcon) leavingIcon->removeFromParent();
    leavingIcon = nullptr;
    if (leavingCaption) leavingCaption->removeFromParent();
    leavingCaption = nullptr;
    if (!stopped) showNextInstrument(-1, false);
}

void InstrumentSlideShow::retireCurrent(float seconds) {
    // At most one icon is on its way out: an earlier one still leaving is dropped at once to make
    // room for the current one.
    if (leavingIcon) leavingIcon->removeFromParent();
    leavingIcon = currentIcon;
    currentIcon = nullptr;
    if (leavingIcon) {
        // Ends an arrival still under way, which would pull against the move out, and cancels the
        // first icon's own pending slideOut, so that two timers do not run side by side.
        leavingIcon->stopAllActions();
        // Icons travel from left to right: with the origin at x = 400 and a UI scale of 2, one
        // enters at 100, rests at 400 and leaves towards 700.
        stage::Vec2 away = displayRect.origin + stage::Vec2(150 * metrics->uiScale, 0);
        stage::FiniteTimeAction* leave =
            stage::Spawn::create({stage::FadeOut::create(seconds), stage::MoveTo::create(seconds, away)});
        // The leaving icon carries the show's timer: 3 s of moving plus 3 s of rest make a step of
        // 6 s, or 4 s after a fast crossing.
        if (cycling)
            leavingIcon->runAction(
                stage::Sequence::create({leave, stage::DelayTime::create(kRestSeconds),
                                         stage::CallFunc::create([this] { slideOut(); })}));
        else
            leavingIcon->runAction(stage::Sequence::create({leave, stage::DelayTime::create(kRestSeconds)}));
    }
    if (leavingCaption) leavingCaption->removeFromParent();
    leavingCaption = currentCaption;
    currentCaption = nullptr;
    if (leavingCaption)
        leavingCaption->runAction(stage::Spawn::create(
            {stage::FadeOut::create(1), stage::MoveBy::create(1, stage::Vec2(350 * metrics->uiScale, 0))}));
}

// A negative index means the one after the current, going back to 0 after kLastInstrument even if
// the table continues. An index past the end also becomes 0: with 20 instruments, 19 + 1 gives 0.
int InstrumentSlideShow::nextIndex(int index) const {
    int next = index;
    if (index < 0)
        next = AppContext::getInstrumentByIndex(instrumentIndex) == kLastInstrument ? 0 : instrumentIndex + 1;
    if (next >= AppContext::getInstrumentCount()) next = 0;
    if (!cycling) next = AppContext::getIndexByInstrument(AppContext::sharedContext()->getInstrument());
    return next;
}

void InstrumentSlideShow::showNextInstrument(int index, bool fast) {
    float seconds = fast ? 1 : 3;
    // Must be read before retireCurrent, which clears currentIcon. It is also true after an
    // instrument that had no icon.
    bool first = currentIcon == nullptr;
    retireCurrent(seconds);
    instrumentIndex = nextIndex(index);
    int instrument = AppContext::getInstrumentByIndex(instrumentIndex);
    if (const char* picture = AppContext::getInstrumentIcon(instrument))
        currentIcon = MySpriteEx::create(picture);
    if (currentIcon) {
        currentIcon->setOpacity(0);
        currentIcon->setPosition(displayRect.origin + stage::Vec2(-150 * metrics->uiScale, 0));
        currentIcon->fitToHeight(static_cast<int>(displayRect.size.height));
        addChild(currentIcon);
        stage::FiniteTimeAction* arrive = stage::Spawn::create(
            {stage::FadeIn::create(seconds), stage::MoveTo::create(seconds, displayRect.origin)});
        // With no icon leaving, nothing else would call slideOut, so the first icon carries the
        // timer itself.
        if (first && cycling)
            currentIcon->runAction(
                stage::Sequence::create({arrive, stage::DelayTime::create(kRestSeconds),
                                         stage::CallFunc::create([this] { slideOut(); })}));
        else
            currentIcon->runAction(arrive);
    }
    if (setsInstrument) {
        AppContext::sharedContext()->setInstrument(instrument);
        AppContext::sharedContext()->sharePianoPlayer()->adjustBaseNoteByInstrument();
    }
    // Only automatic steps bring a caption; a jump to a chosen instrument just sends the old one
    // away.
    if (index < 0 && cycling) showCaption(seconds);
    // Advances on every step, with or without a caption, so a jump skips one text; the modulo
    // keeps the counter inside the table.
    captionCounter = (captionCounter + 1) % kCaptions;
}

void InstrumentSlideShow::showCaption(float seconds) {
    float s = metrics->uiScale;
    const char* key = kCaptionTable[captionCounter];
    currentCaption = stage::LabelTTF::create(AppContext::LOCALIZE_STRING(key, key),
                                             AppContext::sharedContext()->fontName, 14 * s);
    currentCaption->setColor({128, 128, 0});
    currentCaption->setOpacity(0);
    // The caption rests up and to the left of the icon and sinks into place: for an origin of
    // (400, 300), a size of 200 x 100 and a UI scale of 1, it moves from (330, 370) to (330, 330).
    stage::Vec2 rest(displayRect.origin.x - 0.35f * displayRect.size.width,
                     displayRect.origin.y + 0.3f * displayRect.size.height);
    currentCaption->setPosition(rest + stage::Vec2(0, 40 * s));
    addChild(currentCaption, 1);
    currentCaption->runAction(
        stage::Spawn::create({stage::FadeIn::create(seconds), stage::MoveTo::create(seconds, rest)}));
}
