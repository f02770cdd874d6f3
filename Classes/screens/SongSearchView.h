// The search panel of the online song browser: an edit box, "Search" and buttons for the keywords
// the song-database server suggests; it hands the chosen keyword to the scene as a command.
#pragma once

#include <string>
#include <vector>

#include "FramedPanel.h"
#include "OnlineSongDelegate.h"
#include "stage/EditBoxDelegate.h"
#include "stage/Ref.h"

namespace stage {
class EditBox;
}

class MyButton;
class SongSearchKeyWordList;

class SongSearchView : public FramedPanel, public stage::EditBoxDelegate, public OnlineSongDelegate {
public:
    static constexpr int kSearch = 74;       // "Search", to the scene
    static constexpr int kBack = 73;         // back arrow, to the scene
    static constexpr int kKeyword = 620;     // keyword button i sends 620 + i to the panel, 620 to the scene
    static constexpr int kLastKeyword = 60;  // highest keyword index that does anything
    static constexpr int kMaxLength = 15;    // characters the edit box takes

    // A panel of width x height, autoreleased; null on failure.
    static SongSearchView* create(int width, int height);
    using LayerColor::init;
    bool init() override;
    // Stops hearing the keyword list.
    ~SongSearchView() override;

    // Shows the list's keywords (fetching them first when they are not there yet); the panel holds it.
    void setSongSearchKeyWordList(SongSearchKeyWordList* list);
    // Receiver of the panel's commands; nothing sets it.
    void setCommandDeletegate(AppContextDelegate* receiver) { delegate = receiver; }
    // With `fromEditBox` the keyword becomes the edit box's text first; answers the keyword.
    std::string getSearchKeyword(bool fromEditBox);

    // 620 + i takes keyword i and sends 620 to the scene.
    void playCommand(int command, int param) override;
    // Keywords ready (5) build their buttons; the rest is ignored.
    void songEventNotify(int event, int value) override;
    // The return key presses "Search".
    void editBoxReturn(stage::EditBox* box) override;

    // Modal: claims every touch at priority 0.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;

    stage::EditBox* getEditBox() const { return editBox; }
    MyButton* getSearchButton() const { return searchButton; }
    const std::vector<MyButton*>& getKeywordButtons() const { return keywordButtons; }

private:
    SongSearchView() = default;

    // The edit box, "Search" and the back arrow.
    void setupUI();
    // One button a keyword, three to a row from 6 button heights below the top.
    void setupKeywordButtons();

    stage::RefPtr<SongSearchKeyWordList> keywordList;  // the scene's list; held so it outlives the panel
    int width = 0;                                     // size given to create
    int height = 0;                                    // size given to create
    stage::EditBox* editBox = nullptr;                 // child
    MyButton* searchButton = nullptr;                  // child
    AppContextDelegate* delegate = nullptr;            // set by setCommandDeletegate; not owned
    std::string keyword;                               // last keyword taken; empty at first
    std::vector<MyButton*> keywordButtons;             // children, in keyword order
    int buttonWidth = 0;                               // bw
    int buttonHeight = 0;                              // bh
    int fontSize = 0;                                  // f: int(30 x UI scale)
};
