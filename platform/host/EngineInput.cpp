// Delivers host input to the engine: window pixels become GL points, keys go to the keypad.
#include "EngineInput.h"

#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/KeypadDispatcher.h"
#include "stage/TouchDispatcher.h"

namespace host {

stage::Vec2 windowToGL(float x, float y, const stage::Size& window, const stage::Size& frame) {
    // A window of no size (minimised) maps one to one rather than dividing by zero.
    float sx = window.width > 0 ? frame.width / window.width : 1.0f;
    float sy = window.height > 0 ? frame.height / window.height : 1.0f;
    return stage::Vec2(x * sx, frame.height - y * sy);
}

void EngineInput::touch(TouchPhase phase, int id, float x, float y) {
    stage::Director* director = stage::Director::shared();
    stage::Vec2 p = windowToGL(x, y, windowSize_(), director->getWinSize());
    // The dispatcher's entry point for each phase, in TouchPhase order.
    using Entry = void (stage::TouchDispatcher::*)(int, float, float);
    static constexpr Entry kEntries[] = {
        &stage::TouchDispatcher::touchesBegan, &stage::TouchDispatcher::touchesMoved,
        &stage::TouchDispatcher::touchesEnded, &stage::TouchDispatcher::touchesCancelled};
    Entry entry = kEntries[static_cast<size_t>(phase)];
    stage::TouchDispatcher* touches = director->getTouchDispatcher();
    (touches->*entry)(id, p.x, p.y);
}

void EngineInput::key(HostKey key) {
    stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(
        key == HostKey::Back ? stage::KeypadKey::Back : stage::KeypadKey::Menu);
}

void EngineInput::text(const char* utf8) {
    stage::EditBox::handleTextInput(utf8);
}

bool EngineInput::textKey(TextKey key) {
    return stage::EditBox::handleKey(key == TextKey::Backspace ? stage::EditKey::Backspace
                                                               : stage::EditKey::Return);
}

}  // namespace host
