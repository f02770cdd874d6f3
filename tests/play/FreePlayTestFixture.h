// Test fixture for the free-play scenes: their pictures, the scene opened in a window, takes recorded
// key by key, and the recordings list and take files they leave in the writable directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AppUIDefinition.h"
#include "PianoPlayer.h"
#include "SongList.h"
#include "play/PlayTestFixture.h"

template <class Scene>
class FreePlayTest : public PlayTest {
protected:
    Scene* solo = nullptr;           // the layer of the running scene
    stage::RefPtr<SongList> stored;  // the list storedRecordings read

    void SetUp() override {
        PlayTest::SetUp();
        for (const char* name :
             {"playlist.png", "solo_record.png", "solo_pause.png", "play.png", "drum128_bass1.png"})
            writePicture(name, 64, 64);
        AppContext::sharedContext()->setInstrument(0);
        AppContext::sharedContext()->setSongItem(nullptr);
    }

    // Opens the scene in a window of width x height.
    void openScene(float width = 480, float height = 800) {
        view.setFrameSize(width, height);
        AppContext::sharedContext()->sharedAppUIDef()->setScreenSize(int(width), int(height));
        stage::Director::shared()->runWithScene(Scene::scene());
        frames(1);
        solo = dynamic_cast<Scene*>(stage::Director::shared()->getRunningScene()->getChildren()[0]);
        ASSERT_NE(solo, nullptr);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }

    // The record button (recording at once), then `notes` keys a few frames apart.
    void recordNotes(const std::vector<int>& notes) {
        solo->playCommand(48, 0);
        ASSERT_EQ(player()->playMode, PlayModeRecording);
        for (int note : notes) {
            frames(6);
            solo->pianoKeyDown(note);
            solo->pianoKeyUp(note);
        }
        frames(3);
    }

    // The recordings list as stored (the demo entries left out).
    std::vector<SongItem*> storedRecordings() {
        stored = SongList::create();
        stored->loadPlayList(AppContext::getRecordSongFileList());
        std::vector<SongItem*> items;
        for (SongItem* item : stored->songs) items.push_back(item);
        return items;
    }

    // The take files in the writable directory.
    std::vector<std::string> takeFiles() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("record_", 0) == 0)
                files.push_back(entry.path().string());
        return files;
    }
};
