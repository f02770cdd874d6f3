// The free-play scene: the whole instrument of the current instrument to play freely, a recording
// panel whose takes are saved to the recordings list, playback of a song or a recording, and an
// instrument button opening the picker.
#pragma once

#include "MyGameCenterDelegateCmd.h"
#include "PlaySceneSoloBase.h"

namespace stage {
class Scene;
}  // namespace stage

class MyGameCenter;
class PlayerPanel;

class PlaySceneSolo2 : public PlaySceneSoloBase, public MyGameCenterDelegateCmd {
public:
    // A scene holding the layer, laid out and started.
    static stage::Scene* scene();
    // The layer, autoreleased; null when init fails.
    static PlaySceneSolo2* create();
    using PlaySceneSoloBase::init;
    bool init() override;
    ~PlaySceneSolo2() override;

    // Note area, buttons and keyboard; the picker at once without a song.
    void makeLayout() override;
    void startPlay() override;
    void showInstrumentButton();
    // Takes an instrument; switching to or from the drum kit during playback parses the song anew.
    void selectInstrument(int id) override;

    void playCommand(int command, int param) override;
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;

    // --- duel --------------------------------------------------------------------------------
    void onPlaySingleNote(SingleNote* note) override;
    void onPlayCommand(int command, int arg2, int arg3) override;
    void onMatchStarted() override;
    void onMatchEnded() override;

    InstrumentListLayer* getInstrumentList() const { return instrumentList; }
    MyButton* getInstrumentButton() const { return instrumentButton; }

protected:
    // The rectangle of the window's own orientation.
    stage::Rect currentKeyboardRect() const override;
    // Half a button left of and below the record button: the panel's centre on it.
    stage::Vec2 recordPanelOrigin(const stage::Vec2& recordButtonAt) const override;
    const char* saveBoxCancelText() const override;
    void playbackKeyPressed(const MidiEvent& event) override;

private:
    PlaySceneSolo2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    MyGameCenter* gameCenter = nullptr;  // shared duel bridge
    PlayerPanel* duelPanel = nullptr;    // child with duels only
};
