// The earlier free-play scene: the instrument the context holds, played freely, with the recording
// panel; a landscape keyboard in every orientation, a drum kit switch in the top row for the drum
// kit, and no instrument picker.
#pragma once

#include "play/PlaySceneSoloBase.h"

namespace stage {
class Scene;
}  // namespace stage

class PlaySceneSolo : public PlaySceneSoloBase {
public:
    // A scene holding the layer, laid out and started.
    static stage::Scene* scene();
    // The layer, autoreleased; null when init fails.
    static PlaySceneSolo* create();

    // Note area, the top-row buttons and the keyboard.
    void makeLayout() override;
    // Loads the song before taking the player's events, then starts it.
    void startPlay() override;
    // 50 saves the take at once under the current name, 51 stops it unsaved; the rest as in free
    // play (the picker's commands go unanswered).
    void playCommand(int command, int param) override;

    // The drum kit / step sequencer switch, shown only for the drum kit; null otherwise.
    MyButton* getDrumButton() const { return drumButton; }

protected:
    // The landscape rectangle, whatever the orientation.
    stage::Rect currentKeyboardRect() const override;
    // The record button's own place.
    stage::Vec2 recordPanelOrigin(const stage::Vec2& recordButtonAt) const override;
    const char* saveBoxCancelText() const override;

private:
    PlaySceneSolo() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    MyButton* drumButton = nullptr;  // child with the drum kit only
};
