// The search panel of the online song browser: an edit box, "Search" and buttons for the keywords
// the song-database server suggests; it hands the chosen keyword to the scene as a command.
#include "SongSearchView.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "KeyWordItem.h"
#include "MyButton.h"
#include "SongSearchKeyWordList.h"
#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/Scale9Sprite.h"
#include "stage/TouchDispatcher.h"

namespace {

// A keyword reaches the scene by two routes. Typed text stays in the edit box until
// getSearchKeyword(true) fetches it, while a tap on a keyword button comes to playCommand, which
// stores the word and then notifies the shared command target. The keyword buttons depend on
// setSongSearchKeyWordList: a ready list is shown at once, otherwise a download starts and
// songEventNotify builds the buttons when the words arrive. The panel is registered as listener of
// the list it holds, so changing the list or destroying the panel has to end that registration.
constexpr uint8_t kShade = 235;
const stage::Color3B kYellow{255, 255, 128};
const stage::Color3B kKeywordGrey{180, 180, 180};
const stage::Color3B kPlaceholderGrey{80, 80, 80};
const stage::Color3B kWhite{255, 255, 255};

}  // namespace

SongSearchView* SongSearchView::create(int width, int height) {
    SongSearchView* panel = new SongSearchView();
    // The size must be stored before init, which uses it for the layer and for the whole layout.
    panel->width = width;
    panel->height = height;
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool SongSearchView::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kShade}, static_cast<float>(width),
                          static_cast<float>(height)))
        return false;
    setTouchEnabled(true);
    setupUI();
    return true;
}

SongSearchView::~SongSearchView() {
    // The list can live on with other holders; without this it would keep a pointer to a destroyed
    // panel and could report to it.
    if (keywordList) keywordList->clearOnlineSongDelegate(this);
}

void SongSearchView::setupUI() {
    float s = metrics->uiScale;
    // At UI scale 1 a button is 203 x 42 and the font 30, fractions being cut. In a panel 768 high
    // the edit box is then centred at 729 - 84 = 645 and "Search" at 561.
    buttonWidth = static_cast<int>(185 * 1.1 * s);
    buttonHeight = static_cast<int>(42 * s);
    fontSize = static_cast<int>(30 * s);
    float middle = static_cast<float>(width / 2);
    float boxY = static_cast<float>(static_cast<int>(height * 0.95f) - 2 * buttonHeight);
    stage::Size boxSize(2.0f * static_cast<float>(buttonWidth), 2.0f * static_cast<float>(buttonHeight));
    editBox = stage::EditBox::create(boxSize, stage::Scale9Sprite::create("textbox_bg.png"));
    editBox->setPlaceHolder(AppContext::LOCALIZE_STRING("Search...", "Search..."));
    editBox->setPlaceholderFontColor(kPlaceholderGrey);
    editBox->setFontColor(kWhite);
    editBox->setMaxLength(kMaxLength);
    editBox->setReturnType(stage::EditBox::ReturnType::Done);
    editBox->setTouchPriority(0);
    editBox->setText("");
    editBox->setDelegate(this);
    editBox->setAnchorPoint({0.5f, 0.5f});
    editBox->setPosition(middle, boxY);
    addChild(editBox);
    searchButton = MyButton::create();
    searchButton->useTrueType = true;
    stage::Rect rect(0, 0, static_cast<float>(buttonWidth), static_cast<float>(buttonHeight));
    searchButton->setButton(AppContext::LOCALIZE_STRING("Search", "Search"),
                            static_cast<int>(fontSize * 0.9f), rect, nullptr, nullptr, kYellow, true, false);
    searchButton->command = kSearch;
    searchButton->setPosition(middle, boxY - 2.0f * static_cast<float>(buttonHeight));
    addChild(searchButton);
    showBackKey(true, kBack);
}

void SongSearchView::setSongSearchKeyWordList(SongSearchKeyWordList* list) {
    // The old list is told first, while keywordList still holds it. A null list ends here, with
    // the panel detached and any buttons already built left in place.
    if (keywordList) keywordList->clearOnlineSongDelegate(this);
    keywordList = list;
    if (!list) return;
    // Registering comes before the download starts, so that the ready event finds its listener
    // however soon it is sent.
    list->setOnlineSongDelegate(this);
    if (list->isReady())
        setupKeywordButtons();
    else
        list->downloadKeyWordList();
}

void SongSearchView::setupKeywordButtons() {
    // Old buttons go first, so a second ready event replaces the set instead of stacking another
    // on top. keywordList must be set by now, as the loop below reads it unchecked.
    for (MyButton* button : keywordButtons) button->removeFromParent();
    keywordButtons.clear();
    float step = 2.0f * static_cast<float>(buttonHeight);
    // Starts at the height of "Search"; the first keyword then moves it down one step, to 561 - 84
    // = 477 in a panel 768 high at scale 1.
    float y = static_cast<float>(static_cast<int>(height * 0.95f) - 4 * buttonHeight);
    int spread = static_cast<int>(width * 0.85f);
    int font = static_cast<int>(static_cast<int>(fontSize * 0.8f) * 0.9f);
    stage::Rect rect(0, 0, static_cast<float>(buttonWidth), static_cast<float>(buttonHeight));
    int index = 0;
    for (KeyWordItem* item : keywordList->keywords) {
        int column = index % 3;
        // Every third keyword opens a row, so an empty word leaves its own place free.
        if (column == 0) y -= step;
        if (!item->word.empty()) {
            MyButton* button = MyButton::create();
            button->useTrueType = true;
            button->setButton(item->word.c_str(), font, rect, nullptr, nullptr, kKeywordGrey, true, false);
            button->command = kKeyword + index;
            button->setTarget(this);
            // Columns 0, 1 and 2 lie a third of the spread apart around the middle. A width of
            // 1000 gives a spread of 850 and x values of 217, 500 and 783.
            button->setPosition(static_cast<float>(width / 2 + spread * (column - 1) / 3), y);
            addChild(button);
            keywordButtons.push_back(button);
        }
        // Counts empty words too, which keeps the button's command equal to the word's position in
        // the list: with the second of three words empty, the buttons send 620 and 622.
        ++index;
    }
}

std::string SongSearchView::getSearchKeyword(bool fromEditBox) {
    if (fromEditBox) keyword = editBox->getText();
    return keyword;
}

void SongSearchView::playCommand(int command, int) {
    // Command 625 means keyword 5. Numbers below 620, such as 74 for "Search", come out negative
    // and are ignored, as are indexes above 60 or past the end of the current list.
    int index = command - kKeyword;
    if (index < 0 || index > kLastKeyword || !keywordList ||
        index >= static_cast<int>(keywordList->keywords.count()))
        return;
    // The scene removes the panel on the command.
    stage::RefPtr<SongSearchView> hold(this);
    // Stored before the command goes out, because 620 does not say which word was tapped; the
    // receiver can ask with getSearchKeyword(false).
    keyword = keywordList->keywords.at(static_cast<size_t>(index))->word;
    if (AppContextDelegate* target = AppContext::sharedContext()->commandTarget)
        target->playCommand(kKeyword, 0);
}

void SongSearchView::songEventNotify(int event, int) {
    if (event == kKeywordsReady) setupKeywordButtons();
}

void SongSearchView::editBoxReturn(stage::EditBox*) {
    // The scene removes the panel on "Search".
    stage::RefPtr<SongSearchView> hold(this);
    // Goes through the button so that the return key and a tap take the same path.
    searchButton->fireButtonPress();
}

void SongSearchView::registerWithTouchDispatcher() {
    stage::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool SongSearchView::onTouchBegan(stage::Touch*) {
    return true;
}
