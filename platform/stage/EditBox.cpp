// The edit box: focus, typing through the host, and the label that shows the text.
#include "EditBox.h"

#include <SDL.h>

#include <algorithm>

#include "Director.h"
#include "EditBoxDelegate.h"
#include "LabelTTF.h"
#include "Scale9Sprite.h"
#include "Touch.h"
#include "TouchDispatcher.h"
#include "Utf8.h"

namespace stage {

namespace {

// Keeps one line of text per box and routes the host's typing to whichever box holds the focus. A
// touch that begins and ends on a box moves the file-wide focus pointer to it. handleTextInput and
// handleKey then edit that box's text_, and updateLabel brings the label in line with it. Changes
// to text, font, colour or size also end in updateLabel. Since the pointer holds no reference, a
// box has to give up the focus when it leaves the stage or is destroyed.
EditBox* focused = nullptr;  // the box being edited, not retained (a box clears it when it leaves)

// Both factors scale with the box height: a box 40 high gets margins of 8 and a font size of 20.
constexpr float kPadding = 0.2f;   // left and right margin of the text, in box heights
constexpr float kFontSize = 0.5f;  // default font size, in box heights

// The desktop's text input: switched only when SDL runs a video subsystem (the host's window).
void setTextInput(bool on) {
    // With no video subsystem the call does nothing, yet focus and editing still work through
    // handleTextInput and handleKey.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace

EditBox::EditBox() {
    anchor_ = Vec2(0.5f, 0.5f);
}

EditBox::~EditBox() {
    // The focus is dropped without calling the delegate, which would otherwise be handed a box
    // already being destroyed.
    if (focused != this) return;
    focused = nullptr;
    setTextInput(false);
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    if (!box->initWithSize(size, background)) {
        delete box;
        return nullptr;
    }
    // The caller has to add the box to a parent or retain it before the pool drains at the end of
    // the frame.
    box->autorelease();
    return box;
}

// Background and label are made before setContentSize is called, because that override stretches
// the one and lays out the other.
bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    background_ = background;
    if (background_) addChild(background_, 0);
    label_ = LabelTTF::create("", "", std::max(size.height * kFontSize, 1.0f));
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_, 1);
    setContentSize(size);
    return true;
}

void EditBox::setText(const std::string& text) {
    // The limit counts characters, not bytes: with a limit of 3, "héllo" becomes "hél", which is 4
    // bytes.
    text_ = maxLength_ > 0 ? Utf8::prefix(text, size_t(maxLength_)) : text;
    updateLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    updateLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    updateLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    updateLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
    updateLabel();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    // Running the current text through setText again cuts it to the new limit; raising the limit
    // later does not bring the lost characters back.
    setText(text_);
}

bool EditBox::isEditing() const {
    return focused == this;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    // label_ is null until initWithSize has made it, so a size set earlier skips the layout.
    if (label_) updateLabel();
}

// True means a box had the focus, not that its text changed: input made up of control characters
// alone still returns true, without a delegate call.
bool EditBox::handleTextInput(const char* utf8) {
    if (!focused || !utf8) return false;
    RefPtr<EditBox> box(focused);  // the delegate may remove the box
    if (box->insertText(utf8) && box->delegate_) box->delegate_->editBoxTextChanged(box.get(), box->text_);
    return true;
}

bool EditBox::handleKey(EditKey key) {
    if (!focused) return false;
    RefPtr<EditBox> box(focused);  // the delegate may remove the box
    if (key == EditKey::Return) {
        // Editing ends first, so the delegate hears editBoxEditingDidEnd before editBoxReturn. A
        // backspace on empty text is consumed without a report.
        box->endEditing();
        if (box->delegate_) box->delegate_->editBoxReturn(box.get());
    } else if (!box->text_.empty()) {
        box->text_ = Utf8::dropLast(box->text_);
        box->updateLabel();
        if (box->delegate_) box->delegate_->editBoxTextChanged(box.get(), box->text_);
    }
    return true;
}

void EditBox::onEnter() {
    Node::onEnter();
    // The priority is read here, which is why a later setTouchPriority waits for the next enter.
    Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

void EditBox::onExit() {
    // Runs before Node::onExit, so the delegate hears about the end before the base class handles
    // the exit.
    endEditing();
    Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

bool EditBox::onTouchBegan(Touch* touch) {
    if (contains(touch)) return true;
    // A touch elsewhere takes the focus away but is not claimed, so other handlers can still
    // receive it.
    endEditing();
    return false;
}

void EditBox::onTouchEnded(Touch* touch) {
    // Editing starts on release, and a finger that slid off the box before lifting starts nothing.
    if (contains(touch)) beginEditing();
}

void EditBox::beginEditing() {
    if (focused == this) return;
    // The old box ends first, so its delegate hears the end before this one's hears the beginning.
    // The focus is set before the delegate call, so isEditing() is already true inside it.
    if (focused) focused->endEditing();
    focused = this;
    setTextInput(true);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (focused != this) return;
    // Cleared before the delegate call, so a nested endEditing from the callback returns at once
    // instead of reporting twice.
    focused = nullptr;
    setTextInput(false);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

bool EditBox::insertText(const std::string& utf8) {
    // Counted once and then kept in step with each append. With a limit of 5 and text "abc",
    // typing "d", a line feed and "ef" adds d, skips the line feed, adds e and stops before f.
    size_t length = Utf8::length(text_);
    bool changed = false;
    for (char32_t c : Utf8::decode(utf8)) {
        if (maxLength_ > 0 && length >= size_t(maxLength_)) break;
        // One line only: line feeds, tabs and other controls, and undecodable bytes are dropped.
        if (c < 0x20 || c == 0x7F || c == Utf8::kReplacement) continue;
        Utf8::append(text_, c);
        ++length;
        changed = true;
    }
    if (changed) updateLabel();
    return changed;
}

void EditBox::updateLabel() {
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
    float padding = contentSize_.height * kPadding;
    label_->setPosition(padding, contentSize_.height / 2);
    // A text wider than the box shows its end, where the typing happens.
    Texture2D* texture = label_->getTexture();
    // Without a texture or a visible width there is nothing to cut.
    if (!texture || label_->getTextureRect().size.width <= 0) return;
    float full = float(texture->getPixelsWide()), room = std::max(contentSize_.width - 2 * padding, 0.0f);
    // For a box 200 by 40 the padding is 8 and the room 184; a texture 300 wide gets a cut of 116,
    // so its last 184 pixels show. A text that fits has a cut of 0.
    float cut = std::max(full - room, 0.0f);
    label_->setTextureRect(Rect(cut, 0, full - cut, float(texture->getPixelsHigh())));
}

bool EditBox::contains(Touch* touch) const {
    // The touch is taken into the box's own space, so the test is against a plain rectangle
    // starting at (0, 0).
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(Vec2(), contentSize_).containsPoint(p);
}

}  // namespace stage
