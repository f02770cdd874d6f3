// Test fixture for the play panels and scenes: the widget fixture with the play pictures, offline
// audio, a loopback ranking server, and helpers to find buttons and wait for ranking requests.
#pragma once

#include <cstdlib>
#include <string>

#include "AppContext.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "SongItem.h"
#include "core/CatalogueTestSupport.h"
#include "core/WidgetTestFixture.h"
#include "stage/HttpClient.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"

class PlayTest : public WidgetTest {
protected:
    LoopbackServer server;  // stands in for the ranking server
    CommandLog commands;    // the command target unless a test sets its own

    void SetUp() override {
        // The scenes' song player mixes offline.
        setenv("MELVARIN_AUDIO", "offline", 1);
        WidgetTest::SetUp();
        // The built fonts and songs behind the test's own pictures.
        stage::FileUtils::shared()->setSearchPaths({dir, std::string(MELVARIN_ASSET_DIR) + "/"});
        server.start();
        setenv("MELVARIN_RANKING_URL", server.root().c_str(), 1);
        for (const char* name :
             {"selected_box.png", "box_512x512.png", "lock.png", "pause128.png", "medal.png", "favorite.png"})
            writePicture(name, 64, 64);
        writePicture("line_shadow_512x64.png", 512, 64);
        for (int row = 0; row < AppContext::getInstrumentCount(); ++row)
            writePicture(AppContext::getInstrumentIcon(AppContext::getInstrumentByIndex(row)), 64, 64);
        AppContext::sharedContext()->commandTarget = &commands;
    }

    void TearDown() override {
        server.release();
        stage::Director::shared()->reset();
        unsetenv("MELVARIN_RANKING_URL");
        server.stop();
        WidgetTest::TearDown();
    }

    // Makes a song of `title` current, with the lock, stage index and list size given.
    SongItem* makeCurrentSong(const std::string& title, int lock = kLockOpen, int stageIndex = 0,
                              int listCount = 10) {
        SongItem* song = SongItem::create();
        song->title = title;
        song->lock = lock;
        song->stageIndex = stageIndex;
        song->listSongCount = listCount;
        AppContext::sharedContext()->setSongItem(song);
        return song;
    }

    // The message box shown on `layer`, or null.
    static MyMessageBox* shownBox(stage::Node* layer) {
        for (stage::Node* child : layer->getChildren())
            if (auto* box = dynamic_cast<MyMessageBox*>(child)) return box;
        return nullptr;
    }

    // The text of a button's label (TrueType or bitmap font).
    static std::string textOf(const MyButton* button) {
        if (!button) return "";
        if (button->getTrueTypeLabel()) return button->getTrueTypeLabel()->getString();
        return button->getFontLabel() ? button->getFontLabel()->getString() : "";
    }

    // The first direct child button of `parent` whose text is `text`, or null.
    static MyButton* buttonNamed(stage::Node* parent, const std::string& text) {
        for (stage::Node* child : parent->getChildren())
            if (auto* button = dynamic_cast<MyButton*>(child); button && textOf(button) == text)
                return button;
        return nullptr;
    }

    // A 60 x 60 button at `at` in the scene (z `z`) reporting `command` to `receiver`: something
    // that lies under a panel.
    void addButtonUnder(CommandLog& receiver, int command, const stage::Vec2& at, int z) {
        MyButton* button = MyButton::create();
        button->setTarget(&receiver);
        stage::Rect rect(0, 0, 60, 60);
        button->setButton("", 10, rect, "frame_256.png", "frame_256.png", {255, 255, 255}, false, false);
        button->command = command;
        button->setPosition(at);
        scene->addChild(button, z);
    }

    // Taps the centre of a button in world coordinates.
    void tapButton(MyButton* button) {
        ASSERT_NE(button, nullptr);
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    // Requests that reached the ranking server so far, waiting (bounded) for `expected` of them.
    size_t rankingRequests(size_t expected) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.requestCount() < expected && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The answer, so the client is free for the next request.
        while (stage::HttpClient::shared()->requestsPending() > 0 &&
               std::chrono::steady_clock::now() < deadline)
            frames(1);
        return server.requestCount();
    }
};
