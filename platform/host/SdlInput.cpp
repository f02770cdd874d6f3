// Turns SDL mouse, finger and key events into host touches and keys.
#include "SdlInput.h"

#include <SDL.h>

namespace host {

// Stops at the first handler that claims the event. A handler answers true for every event of its
// kind, even one it swallows without telling the sink.
bool SdlInput::handle(const SDL_Event& event) {
    return handleMouse(event) || handleFinger(event) || handleText(event) || handleKey(event);
}

bool SdlInput::handleMouse(const SDL_Event& event) {
    bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    if (!button && event.type != SDL_MOUSEMOTION) return false;
    // SDL copies finger events as mouse events; the finger events already carry them.
    if ((button ? event.button.which : event.motion.which) == SDL_TOUCH_MOUSEID) return true;
    // Other buttons are claimed but dropped, so they can't start or end touch 0.
    if (button && event.button.button != SDL_BUTTON_LEFT) return true;
    // SDL_Event is a union, so the position must be read from the member that matches the event
    // type.
    Point at = button ? Point{float(event.button.x), float(event.button.y)}
                      : Point{float(event.motion.x), float(event.motion.y)};
    // mouseDown_ keeps touch 0 in sequence: a press counts only while it is up, and moves and
    // releases only while it is down. Plain hovering sends nothing.
    if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        sink_.touch(TouchPhase::Began, 0, at.x, at.y);
    } else if (event.type == SDL_MOUSEMOTION && mouseDown_) {
        sink_.touch(TouchPhase::Moved, 0, at.x, at.y);
    } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        sink_.touch(TouchPhase::Ended, 0, at.x, at.y);
    }
    // Remembered for cancelAll, which has no event to take a position from.
    if (mouseDown_) mouse_ = at;
    return true;
}

bool SdlInput::handleFinger(const SDL_Event& event) {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP)
        return false;
    const SDL_TouchFingerEvent& finger = event.tfinger;
    FingerKey key{finger.touchId, finger.fingerId};
    stage::Size window = windowSize_();
    // SDL gives finger positions as fractions of the window, so 0.5 in a window 480 wide becomes
    // 240.
    Point at{finger.x * window.width, finger.y * window.height};
    auto known = fingerIds_.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (known != fingerIds_.end()) return true;
        // fingerId looks for free ids in fingerPoints_, so the point must be stored before another
        // finger asks for one.
        int id = fingerId(key);
        fingerPoints_[id] = at;
        sink_.touch(TouchPhase::Began, id, at.x, at.y);
        return true;
    }
    // After cancelAll a finger still on the glass is unknown, and its moves and lift are ignored
    // until it goes down again.
    if (known == fingerIds_.end()) return true;
    int id = known->second;
    if (event.type == SDL_FINGERMOTION) {
        fingerPoints_[id] = at;
        sink_.touch(TouchPhase::Moved, id, at.x, at.y);
    } else {
        fingerIds_.erase(known);
        fingerPoints_.erase(id);
        sink_.touch(TouchPhase::Ended, id, at.x, at.y);
    }
    return true;
}

bool SdlInput::handleText(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT) return false;
    sink_.text(event.text.text);
    return true;
}

bool SdlInput::handleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    SDL_Keycode code = event.key.keysym.sym;
    // The editing keys are offered before the repeat test, so holding Backspace keeps deleting.
    if (code == SDLK_BACKSPACE && sink_.textKey(TextKey::Backspace)) return true;
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && sink_.textKey(TextKey::Return)) return true;
    // A held Escape or F1 reaches the sink once, not at the keyboard's repeat rate.
    if (event.key.repeat) return true;
    if (event.key.keysym.sym == SDLK_ESCAPE) sink_.key(HostKey::Back);
    if (event.key.keysym.sym == SDLK_F1) sink_.key(HostKey::Menu);
    return true;
}

// With fingers 1 and 2 down, lifting 1 makes the next finger 1 again. Counting starts at 1 because
// 0 is the mouse.
int SdlInput::fingerId(const FingerKey& finger) {
    int id = 1;
    while (fingerPoints_.count(id)) ++id;
    fingerIds_[finger] = id;
    return id;
}

// Forgetting the touches as well as cancelling them means a late button or finger release sends no
// second end.
void SdlInput::cancelAll() {
    if (mouseDown_) sink_.touch(TouchPhase::Cancelled, 0, mouse_.x, mouse_.y);
    mouseDown_ = false;
    for (const auto& [id, at] : fingerPoints_) sink_.touch(TouchPhase::Cancelled, id, at.x, at.y);
    fingerIds_.clear();
    fingerPoints_.clear();
}

}  // namespace host
