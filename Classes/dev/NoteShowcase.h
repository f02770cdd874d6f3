// Developer showcase of the falling notes: a song played by the shared player under a chosen instrument,
// play mode, play style and keyboard, its notes shown by the note manager as free play shows them, one
// printed line per handled event.
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "notes/PianoKeyDelegate.h"
#include "stage/Layer.h"

class NoteSpriteManager;
class PianoKeyboard;
class PianoPlayer;
namespace stage {
class Scene;
}

class NoteShowcase : public stage::Layer,
                     public PianoPlayerDelegate,
                     public PianoKeyDelegate,
                     public AppContextDelegate {
public:
    // What the arguments choose ("instrument=131,mode=4,style=0,keys=1,song=twinkle.mid,melody=0").
    struct Options {
        int instrument = 0;      // current instrument id
        int mode = 4;            // the player's PlayMode
        int style = 0;           // AppContext's keyboardPlayStyle
        std::string keys = "0";  // "0" no keyboard, "1" the instrument's own, "octave" one-octave keys
        std::string song = "twinkle.mid";  // song asset
        int melody = 0;                    // melody code of the load
    };

    // Reads the arguments; false with a message for an unknown name or a bad number.
    static bool parseOptions(const std::string& args, Options& options, std::string& error);
    // The scene of the showcase; null with a message for bad arguments or a song that does not load.
    static stage::Scene* createScene(const std::string& args, std::string& error);
    ~NoteShowcase() override;

    using stage::Layer::init;
    bool init(const Options& options, std::string& error);
    void onExit() override;
    // The clock to the manager, then the manager's frame.
    void update(float dt) override;

    void playComingNoteNotify(MidiEvent* event) override;
    void playNoteNotify(MidiEvent* event) override;
    void playEvent(int type, int a, int b) override;
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;
    void playCommand(int command, int param) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    NoteSpriteManager* getManager() const { return manager; }

protected:
    NoteShowcase() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

private:
    static constexpr int kReportFrames = 30;  // the sprites on screen are listed every 30 frames

    // The keyboard of the free-play scene for the instrument, or the one-octave keys.
    void makeKeyboard(const std::string& keys);
    // Lists the clock and every note sprite on screen with its place.
    void reportSprites();

    NoteSpriteManager* manager = nullptr;  // the note manager, retained
    PianoKeyboard* keyboard = nullptr;     // a child, or null
    PianoPlayer* player = nullptr;         // the shared player, a child while the showcase runs
    stage::Vec2 spinPoint;                 // centre of the note area
    int frame = 0;                         // frames run so far
};
