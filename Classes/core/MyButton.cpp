// The clickable control of every screen: a text and a picture (or a thin bar) that light up while
// pressed and send a command to the receiver that was current when the button was made.
#include "MyButton.h"

#include <algorithm>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "stage/Actions.h"
#include "stage/Director.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"
#include "stage/Touch.h"
#include "stage/TouchDispatcher.h"

namespace {

constexpr stage::Color3B kWhite{255, 255, 255};
constexpr stage::Color3B kPressedTint{255, 128, 128};  // background without a pressed picture
constexpr stage::Color3B kPressedText{255, 128, 39};
constexpr uint8_t kBarOpacity = 120;
constexpr float kBitmapFontSize = 38;  // size the bitmap fonts are drawn at
constexpr char kEnglishFont[] = "font_title_en.fnt";

stage::Size windowSize() {
    return stage::Director::shared()->getWinSize();
}

}  // namespace

MyButton* MyButton::create() {
    return stage::createAutoreleased<MyButton>();
}

bool MyButton::init() {
    if (!Layer::init()) return false;
    target = AppContext::sharedContext()->commandTarget;
    // Held by a RefPtr because it has no parent until setButton adds it as a child.
    background = MySpriteEx::create("eq_block128.png");
    setTouchEnabled(true);
    return true;
}

MyButton* MyButton::createTitle(const char* text, int fontSize, const stage::Size& size, bool trueType) {
    MyButton* title = create();
    // Must come before setButton, whose makeLabel chooses the kind of label by it.
    title->useTrueType = trueType;
    // A named variable, because setButton takes the rectangle by reference and may change its
    // height: with font size 20 a title becomes 50 high, whatever `size` says.
    stage::Rect rect(stage::Vec2(), size);
    AppUIDefinition* metrics = AppContext::sharedContext()->sharedAppUIDef();
    title->setButton(text, fontSize, rect, nullptr, nullptr, metrics->titleColour, true, false);
    return title;
}

MyButton* MyButton::createBackKey(int command) {
    MyButton* arrow = create();
    AppUIDefinition* metrics = AppContext::sharedContext()->sharedAppUIDef();
    // Carries just the size; the origin of the metrics' rectangle is used below as the place on
    // screen.
    stage::Rect rect(stage::Vec2(), metrics->backKeyRect.size);
    arrow->setButton(nullptr, 0, rect, metrics->backPicture.c_str(), nullptr, metrics->buttonTextColour,
                     false, false);
    arrow->command = command;
    const stage::Vec2& place = metrics->backKeyRect.origin;
    // The metrics measure y from the top of the window: 40 in a window 640 high becomes 600.
    arrow->setPosition(place.x, windowSize().height - place.y);
    return arrow;
}

void MyButton::setButton(const char* text, int size, stage::Rect& rect, const char* normal,
                         const char* highlight, const stage::Color3B& colour, bool underline, bool below) {
    if (below) textPlacement = 1;
    // Settled first, since the button's height, the label and the bar are all worked out from it.
    if (size == 0) size = AppContext::sharedContext()->sharedAppUIDef()->buttonFontSize;
    if (text && *text && !normal) rect.size.height = static_cast<float>(size) * 2.5f;
    fontSize = size;
    // The old label goes before a new one is made, so setButton can be called again and at most
    // one of the two pointers is set.
    if (trueTypeLabel) trueTypeLabel->removeFromParent();
    if (fontLabel) fontLabel->removeFromParent();
    trueTypeLabel = nullptr;
    fontLabel = nullptr;
    textColour = colour;
    if (text) {
        float labelSize = makeLabel(text, rect);
        stage::Node* label = trueTypeLabel ? static_cast<stage::Node*>(trueTypeLabel) : fontLabel;
        if (label) {
            // The label's centre drops by half the button and 0.3 of the text size: size 20 under
            // a button 60 high gives -36.
            if (textPlacement == 1) label->setPosition(0, -labelSize * 0.3f - rect.size.height * 0.5f);
            addChild(label, 2);
        }
    }
    // Must be known before setButtonImage and resizeButtonImageBySize run, as both treat the bar
    // and a real picture differently.
    plainBackground = !normal || !*normal;
    if (!plainBackground) {
        normalPicture = normal;
    } else if (underline) {
        normalPicture = "lighting_h.png";
    }
    // Null keeps the pressed picture stored earlier, unlike setButtonImageFile, which clears it
    // when given a new normal picture.
    if (highlight) highlightPicture = highlight;
    buttonRect = rect;
    // Comes after the pictures and buttonRect are stored, because it loads the one and scales to
    // the other.
    setButtonImage(false);
    if (!background) return;
    // A plain button without the underline hides the background here, so the bar opacity set below
    // does not show.
    background->setVisible(!plainBackground || underline);
    background->setPosition(0, 0);
    if (plainBackground) {
        placeBar(text);
        background->setOpacity(kBarOpacity);
    } else {
        background->setAnchorPoint({0.5f, 0.5f});
    }
    // On a repeated setButton the background already has a parent and must not be added twice.
    if (!background->getParent()) addChild(background.get(), 1);
    resizeButtonImageBySize();
}

// The English bitmap font is drawn at 0.9 of the size, which also places a text below the button.
float MyButton::makeLabel(const char* text, const stage::Rect& rect) {
    AppContext* context = AppContext::sharedContext();
    float size = static_cast<float>(fontSize);
    if (useTrueType) {
        trueTypeLabel = stage::LabelTTF::create(text, context->fontName, size * 0.9f);
        trueTypeLabel->setColor(textColour);
        // Answers the full size although the label is drawn at 0.9 of it; the bitmap path below
        // answers the reduced size.
        return size;
    }
    std::string file = fontFile;
    // A file chosen by setButtonFont wins over the language; language 0 takes the English font.
    if (file.empty()) file = context->language != 0 ? "font_bold_title.fnt" : kEnglishFont;
    // Compares the file name, so the English font is reduced even when chosen by hand: 38 becomes
    // 34 and the scale below 34 / 38.
    if (file == kEnglishFont) size = static_cast<float>(static_cast<int>(size * 0.9f));
    // The width applies before the scale below: at size 19 the scale is 0.5, and twice the
    // button's width comes out as the button's width.
    fontLabel = stage::LabelBMFont::create(text, file, rect.size.width * 2, stage::TextAlignment::Center);
    if (fontLabel) {
        fontLabel->setScale(size / kBitmapFontSize);
        fontLabel->setColor(textColour);
    }
    return size;
}

void MyButton::placeBar(const char* text) {
    // Counts at least one line, so an empty text still keeps the bar below the centre. Size 20
    // with two lines puts it at -24.
    int lines = std::max(1, AppContext::getLinesOfString(text));
    background->setPosition(0, -static_cast<float>(fontSize) * static_cast<float>(lines) * 0.6f);
}

void MyButton::setText(const char* text) {
    const char* shown = text ? text : "";
    if (trueTypeLabel) trueTypeLabel->setString(shown);
    if (fontLabel) fontLabel->setString(shown);
    if (plainBackground && background) placeBar(shown);
}

void MyButton::setButtonFont(const char* file) {
    fontFile = file ? file : "";
}

void MyButton::setButtonImageFile(const char* normal, const char* highlight) {
    // With a null normal picture the highlight is ignored too. plainBackground is left alone, so a
    // button built with a bar still sizes the new picture as a bar.
    if (normal) {
        normalPicture = normal;
        highlightPicture = highlight ? highlight : "";
    }
    setButtonImage(false);
}

void MyButton::setHightlight(bool highlight) {
    setButtonImage(highlight);
}

// A picture missing from the assets leaves the background as it was.
void MyButton::setButtonImage(bool down) {
    if (trueTypeLabel) trueTypeLabel->setColor(down ? kPressedText : textColour);
    if (fontLabel) fontLabel->setColor(down ? kPressedText : textColour);
    if (!background) return;
    const std::string& picture = down && !highlightPicture.empty() ? highlightPicture : normalPicture;
    // Without a pressed picture the normal one stays and is tinted; with one, the picture is
    // swapped and drawn in its own colours.
    background->setColor(down && highlightPicture.empty() ? kPressedTint : kWhite);
    if (down && highlightPicture.empty()) return;
    // Reached with an empty name just in the normal state, since a press without a highlight
    // picture has returned above.
    if (picture.empty()) {
        background->setOpacity(0);
        return;
    }
    if (!background->changePicture(picture)) return;
    // The new picture may have another size, so the scale is worked out again to keep the button's
    // size.
    resizeButtonImageBySize();
    if (!down) background->setOpacity(plainBackground ? kBarOpacity : 255);
}

void MyButton::setPreButtonImage(const char* picture) {
    // A failed load leaves `icon` null, so a later call may try again.
    if (icon) return;
    icon = MySpriteEx::create(picture);
    if (!icon) return;
    int side = static_cast<int>(buttonRect.size.height * 0.6f);
    icon->setSize(side, side);
    // Centres the icon in a square at the left end: a button 200 x 50 gets a 30-point icon at x =
    // -75.
    icon->setPosition(buttonRect.size.height * 0.5f - buttonRect.size.width * 0.5f, 0);
    addChild(icon, 1);
}

void MyButton::setButtonTextAlign(const stage::Vec2& anchor) {
    if (trueTypeLabel) trueTypeLabel->setAnchorPoint(anchor);
}

void MyButton::setAnchorPoint(const stage::Vec2& anchor) {
    Layer::setAnchorPoint(anchor);
    // The faces take the same anchor as the layer, so what is drawn moves along with the hit
    // rectangle, which getRect derives from the layer's anchor.
    for (stage::Node* face : faces()) face->setAnchorPoint(anchor);
}

void MyButton::setColor(const stage::Color3B& colour) {
    // textColour is not changed, so the next change of state through setButtonImage brings the old
    // colour back.
    if (trueTypeLabel) trueTypeLabel->setColor(colour);
    if (fontLabel) fontLabel->setColor(colour);
}

void MyButton::setPosition(const stage::Vec2& position) {
    homePosition = position;
    Layer::setPosition(position);
}

void MyButton::showButton(bool show) {
    stage::Size window = windowSize();
    // Goes through Layer so that homePosition survives: home (100, 200) in a 960 x 640 window
    // hides at (-860, -440).
    Layer::setPosition(show ? homePosition : homePosition - stage::Vec2(window.width, window.height));
}

// Fades every face back to the opacity it had, so a hidden background stays hidden.
void MyButton::moveInAnimation(int side) {
    // The slide ends where the button stands now, which need not be homePosition. The Layer call
    // below leaves the stored home alone.
    stage::Vec2 home = getPosition();
    float width = buttonRect.size.width;
    Layer::setPosition(stage::Vec2(side > 0 ? windowSize().width + width : -width, home.y));
    for (stage::Node* face : faces()) {
        // Read before it is zeroed, because the fade has to end at this value.
        uint8_t opacity = face->getOpacity();
        face->setOpacity(0);
        face->runAction(stage::FadeTo::create(0.6f, opacity));
    }
    runAction(stage::MoveTo::create(0.4f, home));
}

// A plain button's bar is uiScale x 3 points high, within 3 and 12.
void MyButton::resizeButtonImageBySize() {
    if (!background) return;
    const stage::Size& picture = background->getContentSize();
    // Guards the divisions below against a picture without a size.
    if (picture.width <= 0 || picture.height <= 0) return;
    float height = buttonRect.size.height;
    if (plainBackground)
        height = std::clamp(AppContext::sharedContext()->sharedAppUIDef()->uiScale * 3, 3.0f, 12.0f);
    background->setScaleX(buttonRect.size.width / picture.width);
    background->setScaleY(height / picture.height);
}

stage::Rect MyButton::getRect() const {
    // Scaled sides are cut to whole points: 101 wide at scale 1.5 gives 151. The origin then steps
    // back by the anchor's share, half the width for 0.5.
    float width = static_cast<float>(static_cast<int>(getScaleX() * buttonRect.size.width));
    float height = static_cast<float>(static_cast<int>(getScaleY() * buttonRect.size.height));
    const stage::Vec2& anchor = getAnchorPoint();
    return stage::Rect(getPosition().x - anchor.x * width, getPosition().y - anchor.y * height, width,
                       height);
}

bool MyButton::isHitInside(stage::Touch* touch) const {
    stage::Rect rect = getRect();
    // getRect answers in the parent's space; taking the position off makes the rectangle relative
    // to the button, like the converted touch.
    rect.origin = rect.origin - getPosition();
    return rect.containsPoint(convertToNodeSpace(touch->getLocation()));
}

void MyButton::fireButtonPress() {
    if (target) target->playCommand(command, param);
}

void MyButton::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool MyButton::onTouchBegan(stage::Touch* touch) {
    // An inert button answers false, which leaves the touch to other handlers.
    pressed = command >= 0 && isHitInside(touch);
    if (pressed) setButtonImage(true);
    return pressed;
}

void MyButton::onTouchEnded(stage::Touch* touch) {
    // Worked out before `pressed` is cleared. The command is sent last, after the normal look is
    // back, so no member is used once the receiver has run.
    bool fire = pressed && isHitInside(touch);
    pressed = false;
    if (command >= 0) setButtonImage(false);
    if (fire) fireButtonPress();
}

void MyButton::onTouchCancelled(stage::Touch*) {
    pressed = false;
    if (command >= 0) setButtonImage(false);
}

// The icon is not among the faces, so it slides with the button but neither fades nor takes a new
// anchor.
std::vector<stage::Node*> MyButton::faces() const {
    std::vector<stage::Node*> nodes;
    if (background) nodes.push_back(background.get());
    if (trueTypeLabel) nodes.push_back(trueTypeLabel);
    if (fontLabel) nodes.push_back(fontLabel);
    return nodes;
}
