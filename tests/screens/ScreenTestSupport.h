// Test support for the screens: the widget fixture over the real assets, offline audio, a loopback
// server for both online services, generated songs, and label searches in a node tree.
#pragma once

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "ImportTestSupport.h"
#include "MyButton.h"
#include "WidgetTestFixture.h"
#include "stage/Application.h"
#include "stage/HttpClient.h"
#include "stage/LabelTTF.h"
#include "stage/Node.h"
#include "stage/TableView.h"
#include "stage/TableViewCell.h"

// An application that says it runs on Android, as the game's builds do.
class PhoneApplication : public stage::Application {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    stage::TargetPlatform getTargetPlatform() override { return stage::TargetPlatform::Android; }
};

// The text the localisation table gives `key` (the key itself when it has none).
inline std::string localised(const char* key) {
    return AppContext::LOCALIZE_STRING(key, key);
}

// Every TrueType label text under `node` (none under null), depth first.
inline void collectLabels(stage::Node* node, std::vector<std::string>& texts) {
    if (!node) return;
    if (auto* label = dynamic_cast<stage::LabelTTF*>(node)) texts.push_back(label->getString());
    for (stage::Node* child : node->getChildren()) collectLabels(child, texts);
}

inline std::vector<std::string> labelsOf(stage::Node* node) {
    std::vector<std::string> texts;
    collectLabels(node, texts);
    return texts;
}

// The first node under `node` of type T that `match` accepts, depth first; null when none (or no node).
template <class T>
T* findNode(
    stage::Node* node, const std::function<bool(T*)>& match = [](T*) { return true; }) {
    if (!node) return nullptr;
    if (auto* typed = dynamic_cast<T*>(node); typed && match(typed)) return typed;
    for (stage::Node* child : node->getChildren())
        if (T* found = findNode<T>(child, match)) return found;
    return nullptr;
}

class ScreenTest : public WidgetTest {
protected:
    LoopbackServer server;

    void SetUp() override {
        WidgetTest::SetUp();
        setenv("MELVARIN_AUDIO", "offline", 1);
        stage::FileUtils::shared()->setSearchPaths({dir, std::string(MELVARIN_ASSET_DIR) + "/"});
        server.startAsBothHosts();
    }

    void TearDown() override {
        server.stopAsBothHosts(stepFramesUntil);
        WidgetTest::TearDown();
    }

    bool runUntil(const std::function<bool()>& done) { return stepFramesUntil(done); }

    // Taps the middle of the button's hit rectangle.
    void press(MyButton* button) {
        stage::Rect rect = button->getRect();
        tap(button->getParent()->convertToWorldSpace(
            stage::Vec2(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2)));
    }

    // Taps the middle of row `index` of `table`, whose rows are `size`, then steps a frame.
    void tapTableRow(stage::TableView* table, unsigned index, const stage::Size& size) {
        stage::TableViewCell* cell = table->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        tap(cell->getParent()->convertToWorldSpace(
            stage::Vec2(cell->getPosition().x + size.width / 2, cell->getPosition().y + size.height / 2)));
        frames(1);
    }

    // Writes `bytes` as the file `name` of the test directory; answers its full path.
    std::string writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string path = dir + name;
        EXPECT_TRUE(AppContext::writeFileReplacing(path, bytes.data(), bytes.size()));
        return path;
    }

    // A song on `channels` (one track each), program `programs[i]` on channels[i], four notes a
    // channel, written to `name`; answers its full path.
    std::string writeSong(const std::string& name, const std::vector<int>& channels,
                          const std::vector<int>& programs) {
        importtest::SongFile song(static_cast<int>(channels.size()));
        for (size_t i = 0; i < channels.size(); ++i) {
            int track = static_cast<int>(i);
            if (i < programs.size()) song.program(track, channels[i], programs[i]);
            for (int n = 0; n < 4; ++n) song.note(track, channels[i], 60 + n + 2 * track, 200 + 400 * n, 300);
        }
        return writeBytes(name, song.bytes());
    }
};
