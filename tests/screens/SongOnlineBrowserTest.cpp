// The online song browser over a loopback song server: the toolbar's lists and highlights, server
// pages at both ends, searches from the edit box and the keyword buttons, the downloaded songs, the
// upload prompt, and what a failed list or keyword request leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "MyMessageBox.h"
#include "MyTableView.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListManager.h"
#include "play/PlayScene2.h"
#include "screens/SongListView.h"
#include "screens/SongOnlineScene.h"
#include "screens/SongSearchView.h"
#include "screens/SongToolbar.h"
#include "stage/EditBox.h"
#include "stage/FileUtils.h"
#include "stage/KeypadDispatcher.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

const char* const kListPath = "/piano/band_db/song_list_ex.php";
const char* const kKeywordPath = "/piano/band_db/word_list_ex.php";
// The tests compare with the unlit colour alone: a label of any other colour counts as lit.
const stage::Color3B kUnlit{255, 255, 128};

// A server page of `rows` songs "Song 1".. of `count` in all, 20 a page, each of level 2.
std::string serverPage(int rows, int count) {
    // The rows sent and the total are independent: serverPage(20, 45) sends 20 songs and claims
    // 45, which makes three pages of 20, 20 and 5. The first row comes out as "s1.mid", "Song 1",
    // "Artist", the numbers and "s1.mid" again.
    std::string songs;
    for (int i = 1; i <= rows; ++i)
        songs += (i > 1 ? "," : "") + std::string("[\"s") + std::to_string(i) + ".mid\",\"Song " +
                 std::to_string(i) + "\",\"Artist\",0,0,0,12,0,0,\"s" + std::to_string(i) + ".mid\"]";
    return "{\"count\":" + std::to_string(count) + ",\"limitNum\":20,\"songs\":[" + songs + "]}";
}

// The page label's text for page `page` of `total`.
std::string pageText(int page, int total) {
    // The format comes from the same localisation as the app's label, so the comparison holds in
    // whichever language is set.
    char text[64];
    std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT("Page/Total:", "Page/Total: %d/%d"), page,
                  total);
    return text;
}

// A keyword answer of these words (the server's four leading bytes first).
std::string keywordAnswer(const std::vector<std::string>& words) {
    std::string list;
    // Each word becomes an array of the word and 1, put in without escaping, so words must hold no
    // quotes or backslashes. An empty word still gets its entry, which is how gaps between the
    // buttons are tested.
    for (const std::string& word : words) list += (list.empty() ? "[\"" : ",[\"") + word + "\",1]";
    // The four bytes are the UTF-8 byte order mark and a newline, which the reader has to get past
    // before the JSON starts.
    return "\xEF\xBB\xBF\n{\"songs\":[" + list + "]}";
}

// The usual order is to set the server's replies, open the browser, send a command, and wait with
// listAnswered or runUntil before reading the table. Replies may be changed midway, as the refresh
// test does.
class SongOnlineBrowserTest : public ScreenTest {
protected:
    SongOnlineScene* browser = nullptr;
    SongListView* table = nullptr;

    void openBrowser(float width = 480, float height = 800) {
        // The window gets its size before the scene is built, so the layout is made for it. A
        // second call in the same test shows a new scene and sets both pointers afresh; pointers
        // taken from the earlier scene must not be used after it.
        view.setFrameSize(width, height);
        SceneManager::showScene(SongOnlineScene::scene(SongOnlineScene::kOnlineMode, false), 0);
        frames(3);
        browser = findNode<SongOnlineScene>(stage::Director::shared()->getRunningScene());
        ASSERT_NE(browser, nullptr);
        table = browser->getSongListView();
    }
    unsigned rowCount() { return table->numberOfCellsInTableView(table->getTable()); }
    std::vector<std::string> row(unsigned index) {
        // A frame runs first so that the table can build its rows; cellAtIndex gives null for a
        // row that is not built.
        frames(1);
        return labelsOf(table->getTable()->cellAtIndex(index));
    }
    void tapRow(unsigned index) {
        frames(1);
        tapTableRow(table->getTable(), index, table->cellSizeForTable(table->getTable()));
    }
    MyButton* toolbarButton(int command) { return browser->getToolbar()->getButton(command); }
    // The list targets the song server was asked for, in order.
    std::vector<std::string> listRequests() {
        // Keyword and song downloads go to the same server, so only targets that begin with the
        // list path are counted.
        std::vector<std::string> targets;
        for (const LoopbackServer::Seen& seen : server.requests())
            if (seen.target.starts_with(kListPath)) targets.push_back(seen.target);
        return targets;
    }
    // Waits until `count` list requests were answered and the table shows what came.
    bool listAnswered(size_t count) {
        // The server notes a request before its answer is worked through, so the count alone would
        // be too early. The client must also have nothing pending and the loading sprite must be
        // gone. The count runs over the whole test, which is why callers pass ++asked.
        return runUntil([&] {
            return listRequests().size() >= count && stage::HttpClient::shared()->requestsPending() == 0 &&
                   table->getLoadingSprite() == nullptr;
        });
    }
    std::string pageLabel() {
        frames(1);
        // A label that is missing and one that is hidden both read as the empty string.
        return table->getPageLabel() && table->getPageLabel()->isVisible()
                   ? table->getPageLabel()->getString()
                   : "";
    }
    // Opens the search panel as its command does.
    SongSearchView* openSearch() {
        // The panel is asked for again at each opening, as a search closes it and getSearchView
        // then gives null.
        browser->playCommand(SongOnlineScene::kShowSearch, 0);
        frames(1);
        return browser->getSearchView();
    }
    // Taps the panel's edit box, so typing goes to it.
    void focusEditBox(SongSearchView* panel) {
        stage::EditBox* box = panel->getEditBox();
        // The box's position is in its parent's coordinates, so the parent does the conversion to
        // the world.
        tap(box->getParent()->convertToWorldSpace(box->getPosition()));
        frames(1);
        ASSERT_TRUE(box->isEditing());
    }
};

TEST_F(SongOnlineBrowserTest, OpensOnTheLocalAlbumsBesideTheToolbar) {
    openBrowser();
    EXPECT_EQ(labelsOf(browser->getToolbar()),
              (std::vector<std::string>{"Local", localised("Selected"), localised("MyDownloaded"), "Online",
                                        "Newest", "Most Downloaded"}));
    EXPECT_NE(toolbarButton(SongOnlineScene::kAlbums)->getTrueTypeLabel()->getColor(), kUnlit);
    EXPECT_EQ(toolbarButton(SongOnlineScene::kNewest)->getTrueTypeLabel()->getColor(), kUnlit);
    // Buttons 185 x 1.1 by 42 from the top: the caption at 800 - 30 - 42, then steps of two heights.
    EXPECT_EQ(toolbarButton(SongOnlineScene::kAlbums)->getPosition(), stage::Vec2(110, 644));
    // The caption stands at 728, and two heights of 42 below it give 728 - 84 = 644 for the albums
    // button. The x of 110 is the middle of the 220 wide toolbar.
    EXPECT_EQ(toolbarButton(SongOnlineScene::kNewest)->getPosition(), stage::Vec2(110, 400));
    EXPECT_EQ(table->getPosition(), stage::Vec2(220, 0));
    // The table takes what the toolbar leaves of the window: 480 - 220 = 260.
    EXPECT_EQ(table->getTable()->getViewSize().width, 260);
    // Album rows: title and description; no page bar, no delete switch, nothing asked of the server.
    ASSERT_TRUE(table->getSongList()->isAlbumList);
    ASSERT_GT(rowCount(), 1u);
    std::vector<std::string> first = row(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(pageLabel(), "");
    EXPECT_EQ(table->getDeleteModeButton(), nullptr);
    EXPECT_TRUE(listRequests().empty());
    // A tap on an album lists its songs.
    tapRow(0);
    // Both halves are needed: the list must have changed from albums to songs and must have rows
    // before row(0) can be read.
    ASSERT_TRUE(runUntil([&] { return !table->getSongList()->isAlbumList && rowCount() > 0; }));
    EXPECT_EQ(browser->getListManager()->getListStyle(), 11);
    EXPECT_TRUE(row(0).at(0).starts_with("1. "));
    EXPECT_EQ(row(0).at(1), localised("Play >>"));
}

TEST_F(SongOnlineBrowserTest, TheToolbarLightsTheButtonOfTheCommandAlone) {
    struct Case {
        bool review;  // AppContext's reviewMode
        int command;  // pressed
        // Pressing 87 is the case with no button lit, so a press has to darken the others even
        // when it lights none itself.
        int lit;      // the button lit afterwards; 0 none
    };
    const Case cases[] = {{false, 66, 66}, {false, 67, 67}, {false, 88, 88}, {false, 75, 75},
                          {true, 78, 78},  {true, 66, 66},  {true, 87, 0}};
    runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The mode is set before create so that the toolbar is built under it. Each case has a new
        // toolbar, which keeps the light of one case out of the next.
        AppContext::sharedContext()->reviewMode = c.review;
        SongToolbar* toolbar = SongToolbar::create(220, 770);
        CommandLog log;
        toolbar->setCommandDeletegate(&log);
        scene->addChild(toolbar);
        frames(1);
        press(toolbar->getButton(c.command));
        EXPECT_EQ(log.calls, std::vector<std::string>{std::to_string(c.command) + " 0"});
        for (int command : SongToolbar::kCommands) {
            MyButton* button = toolbar->getButton(command);
            // Not every command has a button in both modes, so missing ones are skipped.
            if (!button) continue;
            // Comparing the two truths checks both directions at once: the pressed button must be
            // lit and each other one unlit. With lit at 0 no command matches, so none may be lit.
            EXPECT_EQ(button->getTrueTypeLabel()->getColor() != kUnlit, command == c.lit) << command;
        }
        toolbar->removeFromParent();
    }
}

TEST_F(SongOnlineBrowserTest, EnglishCaptionsAreSmaller) {
    runScene();
    // Language, list-button font: int(int(30 x 0.85) x 0.9) in English, which the button's label
    // draws at 0.9 of that as every button's does.
    const std::pair<int, float> cases[] = {{0, 22 * 0.9f}, {1, 27 * 0.9f}};
    // In English 30 x 0.85 is cut to 25, 25 x 0.9 to 22, and the label draws at 19.8. In language
    // 1 the first step falls away: 30 x 0.9 is 27, drawn at 24.3.
    for (const auto& [language, font] : cases) {
        AppContext::sharedContext()->language = language;
        SongToolbar* toolbar = SongToolbar::create(220, 770);
        EXPECT_FLOAT_EQ(toolbar->getButton(SongOnlineScene::kAlbums)->getTrueTypeLabel()->getFontSize(),
                        font);
    }
}

TEST_F(SongOnlineBrowserTest, EachListAsksTheServerForItsStyle) {
    // One reply serves every list, so the rows look alike and only the request's target tells
    // which list was asked for.
    server.reply(kListPath, 200, serverPage(20, 45));
    openBrowser();
    struct Case {
        int command;        // scene command
        const char* style;  // in the request
    };
    const Case cases[] = {{66, "listStyle=0&startPage=0"},
                          {67, "listStyle=1&startPage=0"},
                          {68, "listStyle=2&startPage=0"},
                          {87, "listStyle=3&startPage=0"},
                          {78, "listStyle=0&startPage=0"}};  // style 5 goes out as 0
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        browser->playCommand(c.command, 0);
        // The counter rises with each command, so an answer to an earlier list cannot end the
        // wait.
        ASSERT_TRUE(listAnswered(++asked));
        EXPECT_NE(listRequests().back().find(c.style), std::string::npos) << listRequests().back();
        ASSERT_EQ(rowCount(), 20u);
        EXPECT_EQ(row(0), (std::vector<std::string>{"1. Song 1", localised("Play >>"), "LV: 2"}));
        EXPECT_EQ(pageLabel(), pageText(1, 3));
        // The delete switch may be missing or hidden; either is right for a server list.
        EXPECT_FALSE(table->getDeleteModeButton() && table->getDeleteModeButton()->isVisible());
    }
    // From the toolbar too.
    press(toolbarButton(SongOnlineScene::kMostDownloaded));
    ASSERT_TRUE(listAnswered(++asked));
    EXPECT_NE(listRequests().back().find("listStyle=1&"), std::string::npos);
}

TEST_F(SongOnlineBrowserTest, PagesStepWithinTheirEnds) {
    server.reply(kListPath, 200, serverPage(20, 45));
    openBrowser();
    press(toolbarButton(SongOnlineScene::kNewest));
    ASSERT_TRUE(listAnswered(1));
    // Before the first page there is none.
    press(table->getPrevButton());
    // Nothing should happen here, so there is no answer to wait for; a few frames give an unwanted
    // request the chance to show up in the count.
    frames(5);
    EXPECT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(pageLabel(), pageText(1, 3));
    // The request counts pages from 0 and the label from 1. With page at 1 the second request asks
    // for startPage=1, the label reads 2 of 3 and the first row is numbered 21; with page at 2 it
    // is numbered 41. The title stays "Song 1" because the server sends the same rows each time.
    for (int page = 1; page < 3; ++page) {
        press(table->getNextButton());
        ASSERT_TRUE(listAnswered(static_cast<size_t>(page) + 1));
        EXPECT_NE(listRequests().back().find("startPage=" + std::to_string(page)), std::string::npos);
        EXPECT_EQ(pageLabel(), pageText(page + 1, 3));
        EXPECT_EQ(row(0).at(0), std::to_string(page * 20 + 1) + ". Song 1");
    }
    // Past the last page there is none; back again comes from the pages kept.
    press(table->getNextButton());
    frames(5);
    // Three requests are the first page and the two steps forward. The count must stay there
    // through the press past the end and the step back.
    EXPECT_EQ(listRequests().size(), 3u);
    press(table->getPrevButton());
    frames(5);
    EXPECT_EQ(listRequests().size(), 3u);
    EXPECT_EQ(pageLabel(), pageText(2, 3));
    EXPECT_EQ(row(0).at(0), "21. Song 1");
}

TEST_F(SongOnlineBrowserTest, PageButtonsStayInsideANarrowTable) {
    struct Case {
        float width, height;  // window
        float prev, next;     // the buttons' x in the table
    };
    // Landscape keeps 150 from the middle; portrait leaves the table 260 wide for 100-wide buttons.
    const Case cases[] = {{800, 480, 140, 440}, {480, 800, 50, 210}};
    // The server outlives both windows, so the count of requests goes on from the first case to
    // the second.
    server.reply(kListPath, 200, serverPage(20, 45));
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        openBrowser(c.width, c.height);
        press(toolbarButton(SongOnlineScene::kNewest));
        ASSERT_TRUE(listAnswered(++asked));
        // In landscape the table is 800 - 220 = 580 wide, and 290 less and plus 150 gives 140 and
        // 440. In portrait the middle is 130, and the same distance would give -20 and 280,
        // outside the table. The buttons stand half their width from the edges instead, at 50 and
        // 260 - 50 = 210.
        EXPECT_EQ(table->getPrevButton()->getPosition().x, c.prev);
        EXPECT_EQ(table->getNextButton()->getPosition().x, c.next);
    }
}

TEST_F(SongOnlineBrowserTest, TheLevelLineEndsBeforeTheActionLabel) {
    struct Case {
        float width, height;  // window
        bool moved;           // the level line left its place at 0.65 of the table
    };
    const Case cases[] = {{800, 480, false}, {480, 800, true}};
    server.reply(kListPath, 200, serverPage(20, 45));
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        openBrowser(c.width, c.height);
        press(toolbarButton(SongOnlineScene::kNewest));
        ASSERT_TRUE(listAnswered(++asked));
        frames(1);
        stage::LabelTTF* level = nullptr;
        stage::LabelTTF* action = nullptr;
        // The labels are found by their text, since their positions are needed and not just their
        // strings. Children that are not labels come out of the cast as null and are passed over.
        for (stage::Node* child : table->getTable()->cellAtIndex(0)->getChildren()) {
            auto* label = dynamic_cast<stage::LabelTTF*>(child);
            if (label && label->getString() == "LV: 2") level = label;
            if (label && label->getString() == localised("Play >>")) action = label;
        }
        ASSERT_TRUE(level && action);
        float width = table->getTable()->getViewSize().width;
        // The level line is measured to the right from its position and the action label to the
        // left, so this compares the end of one with the start of the other.
        EXPECT_LT(level->getPosition().x + level->getContentSize().width,
                  action->getPosition().x - action->getContentSize().width);
        // The usual place is 0.65 of the width, cut to a whole number: 377 of 580 in landscape,
        // where it is kept, and 169 of 260 in portrait, where the line must have moved.
        EXPECT_EQ(level->getPosition().x != static_cast<float>(static_cast<int>(width * 0.65f)), c.moved);
    }
}

TEST_F(SongOnlineBrowserTest, SearchesSendTheTypedKeywordEncoded) {
    server.reply(kListPath, 200, serverPage(3, 3));
    // Opening the panel asks for keywords too, and listAnswered waits until the client has nothing
    // pending, so that request needs an answer as well.
    server.reply(kKeywordPath, 200, keywordAnswer({}));
    openBrowser();
    struct Case {
        const char* typed;     // into the edit box (empty: nothing)
        bool returnKey;        // the return key instead of "Search"
        const char* expected;  // the request's search part; empty: none
    };
    // A space goes out as %20, and the Chinese character as its three UTF-8 bytes, each escaped.
    // The two empty cases try both ways of sending, the return key and the button.
    const Case cases[] = {{"a b", false, "&searchValue=a%20b&"},
                          {"李", true, "&searchValue=%E6%9D%8E&"},
                          {"", true, ""},
                          {"", false, ""}};
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SongSearchView* panel = openSearch();
        ASSERT_NE(panel, nullptr);
        focusEditBox(panel);
        if (*c.typed) stage::EditBox::handleTextInput(c.typed);
        // The panel goes inside its own callback: it holds itself till that returns.
        if (c.returnKey)
            stage::EditBox::handleKey(stage::EditKey::Return);
        else
            press(panel->getSearchButton());
        // No frame runs in between: the browser must have let go of the panel by the time the key
        // or press returns.
        EXPECT_EQ(browser->getSearchView(), nullptr);
        ASSERT_TRUE(listAnswered(++asked));
        std::string target = listRequests().back();
        EXPECT_NE(target.find("listStyle=4&"), std::string::npos);
        // An empty keyword leaves the parameter out of the request altogether instead of sending
        // it without a value.
        if (*c.expected)
            EXPECT_NE(target.find(c.expected), std::string::npos) << target;
        else
            EXPECT_EQ(target.find("searchValue"), std::string::npos) << target;
        EXPECT_EQ(rowCount(), 3u);
    }
    // A list of the toolbar after a search is not filtered by it.
    openSearch();
    focusEditBox(browser->getSearchView());
    // The keyword is sent once as a search, so the browser has one it could wrongly carry over
    // into the next list.
    stage::EditBox::handleTextInput("waltz");
    press(browser->getSearchView()->getSearchButton());
    ASSERT_TRUE(listAnswered(++asked));
    press(toolbarButton(SongOnlineScene::kNewest));
    ASSERT_TRUE(listAnswered(++asked));
    EXPECT_EQ(listRequests().back().find("searchValue"), std::string::npos) << listRequests().back();
}

TEST_F(SongOnlineBrowserTest, TheEditBoxTakesFifteenCharactersAndTheBackKeyClosesThePanel) {
    server.reply(kKeywordPath, 200, keywordAnswer({}));
    openBrowser();
    SongSearchView* panel = openSearch();
    focusEditBox(panel);
    stage::EditBox::handleTextInput("abcdefghijklmnopqrstuvwxyz");
    // Of the 26 letters given in one go the first fifteen stay, a to o; the input is cut and not
    // refused.
    EXPECT_EQ(panel->getEditBox()->getText(), "abcdefghijklmno");
    // The panel takes every touch: the toolbar under it hears nothing.
    press(toolbarButton(SongOnlineScene::kNewest));
    frames(2);
    EXPECT_EQ(browser->getSearchView(), panel);
    EXPECT_TRUE(listRequests().empty());
    stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(stage::KeypadKey::Back);
    frames(1);
    EXPECT_EQ(browser->getSearchView(), nullptr);
    // The first check only shows that the browser forgot the panel; this one shows that the node
    // has left the tree too.
    EXPECT_EQ(findNode<SongSearchView>(browser), nullptr);
    // The browser is still in the running scene, so the key closed the panel and went no further.
    // Without a panel the same key leaves for the game.
    EXPECT_EQ(stage::Director::shared()->getRunningScene()->getChildren().front(), browser);
}

TEST_F(SongOnlineBrowserTest, TheSceneCanGoWithThePanelOpen) {
    server.reply(kKeywordPath, 200, keywordAnswer({"w0"}));
    openBrowser();
    SongSearchView* panel = openSearch();
    // The wait makes sure the panel has heard from the keyword list before the scene is replaced.
    ASSERT_TRUE(runUntil([&] { return !panel->getKeywordButtons().empty(); }));
    // The scene's keyword list goes with the scene, before the panel that hears it.
    SceneManager::startPianoGameMode(0, false);
    // Several frames pass so that the old scene and its panel can be torn down and the new scene
    // run before it is looked for.
    frames(5);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(SongOnlineBrowserTest, KeywordButtonsStandThreeARowAndSearch) {
    server.reply(kListPath, 200, serverPage(2, 2));
    server.reply(kKeywordPath, 200, keywordAnswer({"w0", "w1", "w2", "w3", "", "w5", "", "w7", "w8", "w9"}));
    openBrowser();
    SongSearchView* panel = openSearch();
    ASSERT_TRUE(runUntil([&] { return !panel->getKeywordButtons().empty(); }));
    // Rows from int(800 x 0.95) - 6 x 42, columns 408 / 3 apart; an empty word leaves its place
    // free, at a row's start too.
    const std::vector<std::pair<std::string, stage::Vec2>> expected = {
        {"w0", {104, 508}}, {"w1", {240, 508}}, {"w2", {376, 508}}, {"w3", {104, 424}},
        {"w5", {376, 424}}, {"w7", {240, 340}}, {"w8", {376, 340}}, {"w9", {104, 256}}};
    // The first row is at 760 - 252 = 508 and the next ones 84 lower each; columns are 136 apart
    // from 104. A word's place follows its index in the answer: w5 is in row 1, column 2, at 376
    // and 424, and w7 in row 2, column 1, at 240 and 340. Ten words with two empty ones leave
    // eight buttons.
    ASSERT_EQ(panel->getKeywordButtons().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The list of buttons has no gaps, unlike the places on the panel, so index 4 is w5.
        MyButton* button = panel->getKeywordButtons()[i];
        EXPECT_EQ(button->getTrueTypeLabel()->getString(), expected[i].first);
        EXPECT_EQ(button->getPosition(), expected[i].second) << expected[i].first;
    }
    press(panel->getKeywordButtons()[4]);
    EXPECT_EQ(browser->getSearchView(), nullptr);
    ASSERT_TRUE(listAnswered(1));
    EXPECT_NE(listRequests().back().find("listStyle=4&"), std::string::npos);
    EXPECT_NE(listRequests().back().find("&searchValue=w5&"), std::string::npos);
    // The keywords are fetched once: the next panel has its buttons at once.
    panel = openSearch();
    // There is no wait here: the buttons must be there as soon as the panel is opened.
    EXPECT_EQ(panel->getKeywordButtons().size(), expected.size());
    size_t keywordRequests = 0;
    for (const LoopbackServer::Seen& seen : server.requests())
        keywordRequests += seen.target.starts_with(kKeywordPath);
    EXPECT_EQ(keywordRequests, 1u);
}

TEST_F(SongOnlineBrowserTest, KeywordCommandsBeyondSixtyOrTheListDoNothing) {
    std::vector<std::string> words;
    for (int i = 0; i < 62; ++i) words.push_back("k" + std::to_string(i));
    server.reply(kListPath, 200, serverPage(2, 2));
    server.reply(kKeywordPath, 200, keywordAnswer(words));
    openBrowser();
    SongSearchView* panel = openSearch();
    // All 62 words get a button, though the command of the last one is beyond the limit.
    ASSERT_TRUE(runUntil([&] { return panel->getKeywordButtons().size() == 62; }));
    // Command 620 + n means word n. 681 is k61, which exists but lies over sixty; 682 is past the
    // end of the list; 619 is one below the first word. The panel has to stay open for each.
    for (int command : {620 + 61, 620 + 62, 619}) {
        panel->playCommand(command, 0);
        frames(2);
        EXPECT_EQ(browser->getSearchView(), panel) << command;
    }
    EXPECT_TRUE(listRequests().empty());
    // 680 is the last command that counts, and it searches for k60.
    panel->playCommand(620 + 60, 0);
    EXPECT_EQ(browser->getSearchView(), nullptr);
    ASSERT_TRUE(listAnswered(1));
    EXPECT_NE(listRequests().back().find("&searchValue=k60&"), std::string::npos);
}

TEST_F(SongOnlineBrowserTest, AFailedListShowsRefreshWhichAsksAgain) {
    server.reply(kListPath, 500, "");
    openBrowser();
    press(toolbarButton(SongOnlineScene::kNewest));
    ASSERT_TRUE(
        runUntil([&] { return table->getRefreshButton() && table->getRefreshButton()->isVisible(); }));
    EXPECT_EQ(table->getLoadingSprite(), nullptr);
    EXPECT_EQ(rowCount(), 0u);
    // The new reply takes the place of the failing one for the same path, so only a second request
    // can bring rows.
    server.reply(kListPath, 200, serverPage(5, 5));
    press(table->getRefreshButton());
    // The failed request is in the server's log as well, so the repeat is the second.
    ASSERT_TRUE(listAnswered(2));
    ASSERT_TRUE(runUntil([&] { return rowCount() == 5; }));
    EXPECT_FALSE(table->getRefreshButton()->isVisible());
    // A local list never offers it.
    press(toolbarButton(SongOnlineScene::kAlbums));
    // The button still exists after the list has changed and is only hidden, so the check is on
    // its visibility.
    frames(10);
    EXPECT_FALSE(table->getRefreshButton()->isVisible());
}

TEST_F(SongOnlineBrowserTest, WithoutKeywordsThePanelHoldsOnlyTheEditBoxAndSearch) {
    server.reply(kKeywordPath, 500, "");
    openBrowser();
    SongSearchView* panel = openSearch();
    // The browser opens on local albums and asks the server for nothing, so the one request
    // counted is the one for keywords.
    ASSERT_TRUE(runUntil(
        [&] { return server.requestCount() == 1 && stage::HttpClient::shared()->requestsPending() == 0; }));
    frames(20);
    EXPECT_TRUE(panel->getKeywordButtons().empty());
    EXPECT_EQ(labelsOf(panel), (std::vector<std::string>{localised("Search..."), localised("Search")}));
    EXPECT_NE(panel->getEditBox(), nullptr);
}

TEST_F(SongOnlineBrowserTest, DownloadedSongsCanBeDeletedFromTheirList) {
    stage::RefPtr<SongList> stored(SongList::create());
    for (const char* title : {"Kept", "Gone"}) {
        SongItem* item = SongItem::create();
        // Saving and deleting are tested on the file, so the songs are stored before the browser
        // opens and reads its list.
        item->setSongId(std::string(title) + ".mid");
        item->title = title;
        stored->addSongItem(item, -1);
    }
    ASSERT_EQ(stored->savePlayList(), 1);
    openBrowser();
    press(toolbarButton(SongOnlineScene::kDownloaded));
    frames(2);
    ASSERT_EQ(rowCount(), 2u);
    ASSERT_NE(table->getDeleteModeButton(), nullptr);
    EXPECT_TRUE(table->getDeleteModeButton()->isVisible());
    // Delete mode stays on after a deletion: the second tap further down gets its prompt without
    // this button being pressed again.
    press(table->getDeleteModeButton());
    // Songs were added in order, so row 1 is "Gone". In this mode a tap asks for confirmation
    // before it removes anything.
    tapRow(1);
    MyMessageBox* prompt = findNode<MyMessageBox>(browser);
    ASSERT_NE(prompt, nullptr);
    press(prompt->getFirstButton());
    frames(2);
    EXPECT_EQ(rowCount(), 1u);
    // A new list is loaded from the file, so this checks what was written and not what the table
    // holds in memory.
    stage::RefPtr<SongList> saved(SongList::create());
    saved->loadPlayList();
    ASSERT_EQ(saved->songs.count(), 1u);
    EXPECT_EQ(saved->songs.at(0)->title, "Kept");
    // A list that cannot be rewritten keeps the row and says so.
    std::string path = stage::FileUtils::shared()->getWritablePath() + "mydownloaded.pls";
    // A directory under the file's name makes writing fail without relying on file permissions.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    tapRow(0);
    press(findNode<MyMessageBox>(browser)->getFirstButton());
    frames(2);
    EXPECT_EQ(rowCount(), 1u);
    // The prompt is gone after its button was pressed, so the box found now is the one that
    // reports the failure.
    ASSERT_NE(findNode<MyMessageBox>(browser), nullptr);
    EXPECT_EQ(findNode<MyMessageBox>(browser)->getMessageLabel()->getString(), localised("Save Failed"));
}

TEST_F(SongOnlineBrowserTest, TheUploadPromptHandsTheServerAddressToTheActivity) {
    openBrowser();
    browser->playCommand(SongOnlineScene::kUploadPrompt, 0);
    frames(1);
    MyMessageBox* prompt = findNode<MyMessageBox>(browser);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getTitleButton()->getTrueTypeLabel()->getString(), localised("Upload Piano Song"));
    EXPECT_EQ(prompt->getMessageLabel()->getString(), localised("Upload tips"));
    // Calls made while the browser opened are dropped, so the comparison covers only what the
    // second button causes.
    host.calls.clear();
    press(prompt->getSecondButton());
    frames(2);
    EXPECT_EQ(host.calls, std::vector<std::string>{"uploadSong " + server.root() +
                                                   "/piano/user_song_db/song_receive_process_ex.php"});
}

TEST_F(SongOnlineBrowserTest, ATappedServerSongDownloadsThenPlaysInTheGame) {
    std::vector<unsigned char> song;
    // The song is written to a file and read back as bytes to become the server's answer. Building
    // the string from both ends of the buffer keeps its zero bytes.
    AppContext::readDataFromPath(writeSong("tune.mid", {0}, {0}), song);
    server.reply("/piano/band_db/songs/s1.mid", 200, std::string(song.begin(), song.end()));
    server.reply(kListPath, 200, serverPage(2, 2));
    // In review mode the melody-track picker comes first; its play command goes on to the game.
    for (bool review : {false, true}) {
        SCOPED_TRACE(review);
        // The mode is set before the browser opens. Opening it again also replaces the game scene
        // of the first pass, so the search for the game below cannot be met by the old one.
        AppContext::sharedContext()->reviewMode = review;
        openBrowser();
        press(toolbarButton(SongOnlineScene::kNewest));
        ASSERT_TRUE(runUntil([&] { return rowCount() == 2; }));
        tapRow(0);
        if (review) {
            // The picker appears only some time after the tap, as the song has to be downloaded
            // first. The command is then sent to the browser directly, with 1 for play.
            ASSERT_TRUE(runUntil([&] { return browser->getMelodyView() != nullptr; }));
            browser->playCommand(SongOnlineScene::kPickerDone, 1);
        }
        ASSERT_TRUE(
            runUntil([] { return findNode<PlayScene2>(stage::Director::shared()->getRunningScene()); }));
        ASSERT_NE(AppContext::sharedContext()->currentSong, nullptr);
        EXPECT_EQ(AppContext::sharedContext()->currentSong->title, "Song 1");
    }
}

TEST_F(SongOnlineBrowserTest, TheBackKeyWithoutThePanelOpensTheGameScene) {
    openBrowser();
    stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(stage::KeypadKey::Back);
    // The scene change is given 40 frames to happen before the running scene is searched.
    frames(40);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);
}

}  // namespace
