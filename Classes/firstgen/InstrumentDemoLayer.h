// The instrument demonstration screen: a horizontal instrument list over the current instrument's
// icon; each pick plays that instrument's demonstration song with its notes as sprites.
#pragma once

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "stage/LayerColor.h"

namespace stage {
class Scene;
}

class InstrumentListLayer;
class MySpriteEx;
class NoteSpriteManager;
class PianoPlayer;
struct AppUIDefinition;

// One row of the demonstration songs.
struct DemoSong {
    const char* file;  // asset name
    int melodyCode;    // melody channel code (99: the notes of track 1)
};

class InstrumentDemoLayer : public stage::LayerColor, public PianoPlayerDelegate, public AppContextDelegate {
public:
    // The scene holding a laid-out, silent layer.
    static stage::Scene* scene();
    static InstrumentDemoLayer* create();
    using LayerColor::init;
    bool init() override;
    ~InstrumentDemoLayer() override;

    // The panel, title, "Exit", the instrument's icon and the instrument list.
    void makeLayout();
    // The player reports to the layer in demonstration mode, paused: nothing sounds until a pick.
    void startPlay();
    // Takes the instrument and plays its demonstration song.
    void selectInstrument(int instrument);
    // The instrument's demonstration song, time-limited, from its first melody note.
    void playDemoSong();
    // The icon of the current instrument.
    void setCurrentInstrumentIcon();
    // Nothing to remove: the screen has no overlays.
    void removeAllMenu() {}
    // The song and melody code of an instrument's demonstration.
    static DemoSong demoSongFor(int instrument);

    // Moves the note sprites by the player's clock.
    void update(float dt) override;
    void playCommand(int command, int param) override;
    // Coming notes fall; a sounding melody note hits its sprites.
    void playComingNoteNotify(MidiEvent* event) override;
    void playNoteNotify(MidiEvent* event) override;
    // The song's end pauses the player.
    void playComplete();
    // Completion pauses; other events are not shown.
    void playEvent(int type, int a, int b) override;
    // The start menu, moving in from the right.
    void keyBackClicked() override;

    NoteSpriteManager* getNoteManager() const { return noteManager; }
    InstrumentListLayer* getInstrumentList() const { return instrumentList; }
    MySpriteEx* getInstrumentIcon() const { return instrumentIcon; }

private:
    InstrumentDemoLayer() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    PianoPlayer* player = nullptr;                  // the shared player, a child of the layer
    NoteSpriteManager* noteManager = nullptr;       // retained
    AppUIDefinition* ui = nullptr;                  // shared metrics
    InstrumentListLayer* instrumentList = nullptr;  // child
    MySpriteEx* instrumentIcon = nullptr;           // child: the current instrument's picture
};
