// The strip of list buttons at the left of the online song browser: local albums, downloaded
// songs and the server lists; it lights the button of the list asked for and passes the command on.
#pragma once

#include <array>

#include "AppContextDelegate.h"
#include "stage/Layer.h"

class MyButton;
struct AppUIDefinition;

class SongToolbar : public stage::Layer, public AppContextDelegate {
public:
    // Commands of the list buttons, in slot order.
    static constexpr std::array<int, 7> kCommands{66, 67, 69, 75, 78, 87, 88};
    static constexpr int kUnlit = 87;  // its button lights nothing

    // A toolbar of width x height, autoreleased; null on failure.
    static SongToolbar* create(int width, int height);
    using Layer::init;
    bool init() override;

    // The buttons report to the toolbar, which passes their commands on to `receiver` (not owned).
    void setCommandDeletegate(AppContextDelegate* receiver);
    // Lights the button of `command` alone, then hands the command on.
    void playCommand(int command, int param) override;

    // The button of `command`, or null when the toolbar has none.
    MyButton* getButton(int command) const;

private:
    SongToolbar() = default;

    // Lays out the captions, the list buttons, the separator and the star.
    void setupUI();
    // A list button at the slot of `command`.
    void makeListButton(const char* key, const char* text, int command, float y);
    // An inert cyan caption.
    void makeCaption(const char* key, float y);
    // A button of the toolbar's size with `text` at (x, y).
    MyButton* makeButton(const char* text, int fontSize, const stage::Color3B& colour, bool underline,
                         float x, float y);

    int width = 0;                                      // size given to create
    int height = 0;                                     // size given to create
    std::array<MyButton*, kCommands.size()> buttons{};  // children, by slot of kCommands; null until made
    AppUIDefinition* metrics = nullptr;                 // shared screen metrics
    AppContextDelegate* delegate = nullptr;             // the scene; not owned
    int fontSize = 0;                                   // f: int(30 x UI scale), x 0.85 in English
    int buttonWidth = 0;                                // bw
    int buttonHeight = 0;                               // bh
};
