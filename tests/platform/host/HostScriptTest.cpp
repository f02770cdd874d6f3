// Host scripts: parsing, expansion of taps and drags, errors by line, and replay through the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../TempDir.h"
#include "HostApp.h"
#include "HostScript.h"
#include "stage/Director.h"
#include "stage/Layer.h"
#include "stage/Scene.h"
#include "stage/Touch.h"

using namespace host;

namespace {

// Records what a script delivers as one line per call, e.g. "5 began 0 (10,20)".
class Recorder : public InputSink {
public:
    void touch(TouchPhase phase, int id, float x, float y) override {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        char text[96];
        std::snprintf(text, sizeof text, "%u %s %d (%g,%g)", frame, names[int(phase)], id, x, y);
        log.push_back(text);
    }
    void key(HostKey key) override {
        log.push_back(std::to_string(frame) + (key == HostKey::Back ? " back" : " menu"));
    }
    void text(const char* utf8) override { log.push_back(std::to_string(frame) + " text [" + utf8 + "]"); }
    unsigned frame = 0;            // frame being played
    std::vector<std::string> log;  // everything delivered
};

// Plays the script frame by frame up to lastFrame, logging input and screenshots.
std::vector<std::string> play(HostScript& script, unsigned lastFrame) {
    Recorder recorder;
    for (recorder.frame = 0; recorder.frame <= lastFrame; ++recorder.frame) {
        for (size_t n = script.takeContextLosses(recorder.frame); n > 0; --n)
            recorder.log.push_back(std::to_string(recorder.frame) + " lose-context");
        script.deliverInput(recorder.frame, recorder);
        for (const std::string& file : script.takeScreenshots(recorder.frame))
            recorder.log.push_back(std::to_string(recorder.frame) + " screenshot " + file);
        for (const std::string& file : script.takeDumps(recorder.frame))
            recorder.log.push_back(std::to_string(recorder.frame) + " dump " + file);
    }
    return recorder.log;
}

std::vector<std::string> parseAndPlay(const std::string& text) {
    HostScript script;
    std::string error;
    EXPECT_TRUE(script.parse(text, error)) << error;
    return play(script, script.lastFrame());
}

TEST(HostScriptTest, CommandsBecomeTouchesKeysAndScreenshots) {
    struct Case {
        const char* script;
        std::vector<std::string> expected;
    } cases[] = {
        {"at 3 tap 240 400", {"3 began 0 (240,400)", "4 ended 0 (240,400)"}},
        {"at 2 down 1 10 20\nat 4 move 1 15.5 25\nat 6 up 1 30 40\nat 5 down 2 1 1\nat 7 cancel 2 1 1",
         {"2 began 1 (10,20)", "4 moved 1 (15.5,25)", "5 began 2 (1,1)", "6 ended 1 (30,40)",
          "7 cancelled 2 (1,1)"}},
        {"at 1 drag 0 0 40 80 4",
         {"1 began 0 (0,0)", "2 moved 0 (10,20)", "3 moved 0 (20,40)", "4 moved 0 (30,60)",
          "5 moved 0 (40,80)", "5 ended 0 (40,80)"}},
        {"at 9 key back\nat 9 key menu\nat 9 screenshot out.png\nat 9 dump tree.txt",
         {"9 back", "9 menu", "9 screenshot out.png", "9 dump tree.txt"}},
        // A context loss comes before the frame's input.
        {"at 3 key back\nat 3 lose-context\nat 6 lose-context", {"3 lose-context", "3 back", "6 lose-context"}},
        // Lines without "at" follow the last "at", moved on by "wait"; lines may come out of order.
        {"# warm up\n\nat 10 key back   # trailing comment\nwait 5\ntap 1 2\nat 2 key menu",
         {"2 menu", "10 back", "15 began 0 (1,2)", "16 ended 0 (1,2)"}},
        // Text is the rest of the line, one pair of quotes taken off.
        {"at 4 text \"My  tune\"\nat 5 text 李小龙 x", {"4 text [My tune]", "5 text [李小龙 x]"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseAndPlay(c.script), c.expected) << c.script;
}

TEST(HostScriptTest, BadLinesAreNamedByNumber) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"at 1 tap 1 2\njump 3", "line 2: unknown command \"jump\""},
        {"at x tap 1 2", "line 1: expected \"at FRAME command ...\""},
        {"at 5", "line 1: expected \"at FRAME command ...\""},
        {"tap 1", "line 1: tap: expected a coordinate at the end of the line"},
        {"tap 1 2 3", "line 1: tap: expected the end of the line, found \"3\""},
        {"down -1 2 3", "line 1: down: touch ids are 0 or more"},
        {"move a 2 3", "line 1: move: expected a touch id, found \"a\""},
        {"drag 1 2 3 4 0", "line 1: drag: a drag lasts at least 1 frame"},
        {"\n\nkey home", "line 3: key: unknown key \"home\" (back or menu)"},
        {"screenshot", "line 1: screenshot: expected an argument at the end of the line"},
        {"wait -2", "line 1: wait: expected a frame count, found \"-2\""},
        {"text", "line 1: text: expected the text to type"},
        {"lose-context now", "line 1: lose-context: expected the end of the line, found \"now\""},
        {"at 99999999 tap 1 1", "line 1: expected \"at FRAME command ...\""},
        // Touches are checked in the order they play, whatever the order of the lines.
        {"at 1 down 3 1 1\nat 2 up 3 1 1\nat 3 move 3 1 1", "line 3: touch 3 is not down"},
        {"at 5 up 1 1 1\nat 2 down 1 1 1\nat 1 up 1 1 1", "line 3: touch 1 is not down"},
        {"cancel 2 1 1", "line 1: touch 2 is not down"},
        {"down 4 1 1\nwait 3\ndown 4 2 2", "line 3: touch 4 is already down"},
        {"at 3 down 0 1 1\nat 1 drag 0 0 9 9 5", "line 1: touch 0 is already down"},
    };
    for (const Case& c : cases) {
        HostScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_TRUE(script.events().empty());
    }
}

TEST(HostScriptTest, LateCallsCatchUpAndNothingIsDeliveredTwice) {
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.parse("at 1 key back\nat 3 key menu\nat 3 screenshot a.png\nat 4 dump t.txt", error));
    EXPECT_EQ(script.pendingEvents(), 4u);
    Recorder recorder;
    recorder.frame = 5;
    script.deliverInput(5, recorder);
    script.deliverInput(5, recorder);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"5 back", "5 menu"}));
    EXPECT_EQ(script.pendingEvents(), 2u);
    EXPECT_EQ(script.takeScreenshots(5), std::vector<std::string>{"a.png"});
    EXPECT_TRUE(script.takeScreenshots(6).empty());
    EXPECT_EQ(script.pendingEvents(), 1u);
    EXPECT_EQ(script.takeDumps(5), std::vector<std::string>{"t.txt"});
    EXPECT_EQ(script.pendingEvents(), 0u);
}

// A layer that logs the touches and keys the engine hands it, in GL points.
class LoggingLayer : public stage::Layer {
public:
    static LoggingLayer* create() { return stage::createAutoreleased<LoggingLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override { logTouch("began", touches); }
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override { logTouch("ended", touches); }
    void keyMenuClicked() override { log.push_back("menu"); }
    void keyBackClicked() override { stage::Director::shared()->end(); }

    static inline std::vector<std::string> log;  // what arrived, across the run

private:
    void logTouch(const char* what, const std::vector<stage::Touch*>& touches) {
        for (stage::Touch* touch : touches) {
            char text[96];
            std::snprintf(text, sizeof text, "%u %s %d (%g,%g)", stage::Director::shared()->getTotalFrames(),
                          what, touch->getID(), touch->getLocation().x, touch->getLocation().y);
            log.push_back(text);
        }
    }
};

// The whole host, headless: script input reaches the scene with y flipped, screenshots are written,
// and the back key ends the run before the requested frame count.
TEST(HostScriptTest, ReplaysThroughTheEngineHeadless) {
    TempDir dir;
    std::ofstream(dir.path() + "play.txt")
        << "at 2 tap 100 200\nat 4 key menu\nat 5 screenshot " << dir.path() << "mid.png\nat 8 key back\n";
    HostOptions options;
    options.headless = true;
    options.width = 200;
    options.height = 300;
    options.frames = 100;
    options.script = dir.path() + "play.txt";
    options.screenshot = dir.path() + "last.png";
    options.writable = dir.path();
    LoggingLayer::log.clear();
    int rc = runHost(options, [](stage::GLView& view) {
        stage::Director::shared()->setOpenGLView(&view);
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(LoggingLayer::create());
        stage::Director::shared()->runWithScene(scene);
    });
    EXPECT_EQ(rc, 0);
    // Input of frame n arrives before frame n is stepped, when n frames have run.
    EXPECT_EQ(LoggingLayer::log,
              (std::vector<std::string>{"2 began 0 (100,100)", "3 ended 0 (100,100)", "menu"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "mid.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "last.png"));
}

TEST(HostScriptTest, HostRefusesABadScriptWithCode2) {
    TempDir dir;
    std::ofstream(dir.path() + "bad.txt") << "at 1 tap 1 1\nat 2 fly\n";
    HostOptions options;
    options.headless = true;
    options.script = dir.path() + "bad.txt";
    options.writable = dir.path();
    bool started = false;
    EXPECT_EQ(runHost(options, [&](stage::GLView&) { started = true; }), 2);
    EXPECT_FALSE(started);
    options.script = dir.path() + "missing.txt";
    EXPECT_EQ(runHost(options, [&](stage::GLView&) { started = true; }), 2);
}

}  // namespace
