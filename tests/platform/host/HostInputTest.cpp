// Host input: window-to-GL mapping, SDL mouse/finger/key translation and the command line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "EngineInput.h"
#include "HostOptions.h"
#include "SdlInput.h"

using namespace host;

namespace {

TEST(HostInputTest, WindowPointsMapToGLPointsWithYFlippedAndScaled) {
    struct Case {
        float x, y;
        stage::Size window, frame;
        stage::Vec2 expected;
    } cases[] = {
        {0, 0, {480, 800}, {480, 800}, {0, 800}},      // top-left corner
        {480, 800, {480, 800}, {480, 800}, {480, 0}},  // bottom-right
        {100, 200, {480, 800}, {480, 800}, {100, 600}},
        {100, 200, {240, 400}, {480, 800}, {200, 400}},  // frame twice the window (HiDPI)
        {10, 10, {0, 0}, {480, 800}, {10, 790}},         // minimised window: no division by zero
    };
    for (const Case& c : cases) {
        stage::Vec2 p = windowToGL(c.x, c.y, c.window, c.frame);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

// Logs what SdlInput sends, one line per call.
class Recorder : public InputSink {
public:
    void touch(TouchPhase phase, int id, float x, float y) override {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(std::string(names[int(phase)]) + " " + std::to_string(id) + " " +
                      std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void key(HostKey key) override { log.push_back(key == HostKey::Back ? "back" : "menu"); }
    void text(const char* utf8) override { log.push_back(std::string("text ") + utf8); }
    bool textKey(TextKey key) override {
        log.push_back(key == TextKey::Backspace ? "backspace" : "return");
        return editing;
    }
    bool editing = false;          // answer of textKey: an edit box has the focus
    std::vector<std::string> log;  // everything received
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1, e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event keyDown(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym, e.key.repeat = repeat;
    return e;
}

TEST(HostInputTest, MouseIsTouchZeroWhileTheLeftButtonIsDown) {
    Recorder out;
    SdlInput input(out, [] { return stage::Size(400, 800); });
    for (const SDL_Event& e :
         {mouseMotion(5, 5),  // hover: nothing
          mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
          mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),   // ignored
          mouseMotion(15, 25), mouseMotion(16, 26, SDL_TOUCH_MOUSEID),  // copy of a finger
          mouseButton(SDL_MOUSEBUTTONUP, 30, 40), mouseMotion(50, 50)})
        EXPECT_TRUE(input.handle(e));
    EXPECT_EQ(out.log, (std::vector<std::string>{"began 0 10,20", "moved 0 15,25", "ended 0 30,40"}));
}

TEST(HostInputTest, FingersKeepStableIdsAndReuseFreedOnes) {
    Recorder out;
    SdlInput input(out, [] { return stage::Size(400, 800); });
    for (const SDL_Event& e :
         {finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 12, 0.25f, 0.25f),
          finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f), finger(SDL_FINGERUP, 77, 0.5f, 0.75f),
          finger(SDL_FINGERDOWN, 99, 1.0f, 1.0f), finger(SDL_FINGERUP, 5, 0, 0)})  // unknown
        EXPECT_TRUE(input.handle(e));
    EXPECT_EQ(out.log, (std::vector<std::string>{"began 1 200,400", "began 2 100,200", "moved 1 200,600",
                                                 "ended 1 200,600", "began 1 400,800"}));

    out.log.clear();
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 3, 4));
    input.cancelAll();
    input.cancelAll();
    EXPECT_EQ(out.log, (std::vector<std::string>{"began 0 3,4", "cancelled 0 3,4", "cancelled 1 400,800",
                                                 "cancelled 2 100,200"}));
}

TEST(HostInputTest, EscapeIsBackAndF1IsMenu) {
    Recorder out;
    SdlInput input(out, [] { return stage::Size(1, 1); });
    for (const SDL_Event& e :
         {keyDown(SDLK_ESCAPE), keyDown(SDLK_ESCAPE, 1), keyDown(SDLK_F1), keyDown(SDLK_a)})
        EXPECT_TRUE(input.handle(e));
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.handle(other));
    EXPECT_EQ(out.log, (std::vector<std::string>{"back", "menu"}));
}

TEST(HostInputTest, TypedTextAndEditingKeysGoToTheEditBoxFirst) {
    Recorder out;
    SdlInput input(out, [] { return stage::Size(1, 1); });
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "é");
    EXPECT_TRUE(input.handle(typed));
    out.editing = true;
    input.handle(keyDown(SDLK_BACKSPACE));
    input.handle(keyDown(SDLK_RETURN));
    out.editing = false;  // no box: Return is an ordinary key and Escape still means back
    input.handle(keyDown(SDLK_KP_ENTER));
    input.handle(keyDown(SDLK_ESCAPE));
    EXPECT_EQ(out.log, (std::vector<std::string>{"text é", "backspace", "return", "return", "back"}));
}

TEST(HostInputTest, CommandLineOptions) {
    const char* argv[] = {"melvarin",     "--size", "800x1280", "--headless", "--frames", "120",
                          "--screenshot", "o.png",  "--script", "s.txt",      "--assets", "A",
                          "--writable",   "W",      "--lang",   "cht",        "--midi",   "m.mid",
                          "--user-name",  "Ann Lee"};
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parseHostOptions(std::size(argv), argv, o, error)) << error;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot + o.script + o.assets + o.writable + o.lang + o.midi, "o.pngs.txtAWchtm.mid");
    EXPECT_EQ(o.userName, "Ann Lee");

    HostOptions defaults;
    ASSERT_TRUE(parseHostOptions(1, argv, defaults, error));
    EXPECT_EQ(defaults.width, 480);
    EXPECT_EQ(defaults.height, 800);
    EXPECT_FALSE(defaults.headless);

    struct Bad {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {{"melvarin", "--fly"}, "unknown option --fly"},
        {{"melvarin", "--size"}, "--size needs a value"},
        {{"melvarin", "--size", "480"}, "bad value for --size: 480"},
        {{"melvarin", "--size", "0x800"}, "bad value for --size: 0x800"},
        {{"melvarin", "--size", "480x800px"}, "bad value for --size: 480x800px"},
        {{"melvarin", "--frames", "-3"}, "bad value for --frames: -3"},
        {{"melvarin", "--script", ""}, "--script needs a value"},
        {{"melvarin", "--user-name"}, "--user-name needs a value"},
    };
    for (const Bad& b : bad) {
        HostOptions options;
        EXPECT_FALSE(parseHostOptions(int(b.args.size()), b.args.data(), options, error)) << b.error;
        EXPECT_EQ(error, b.error);
    }
}

}  // namespace
